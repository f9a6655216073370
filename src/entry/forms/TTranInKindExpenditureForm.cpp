/*
 * The in-kind expenditure screen: the settlement form with the inKindExpenditure setup.
 */
#include "entry/forms/TTranInKindExpenditureForm.h"

TTranInKindExpenditureForm::TTranInKindExpenditureForm(Tdm &dm, QWidget *parent)
    : TSettlementForm(dm, SettlementSetup::inKindExpenditure(), parent)
{
    setObjectName(QStringLiteral("TranInKindExpenditureForm"));
}
