#include "entry/forms/TTranInKindExpenditureForm.h"

TTranInKindExpenditureForm::TTranInKindExpenditureForm(Tdm &dm, QWidget *parent)
    : TSettlementForm(dm, SettlementSpec::inKindExpenditure(), parent)
{
    setObjectName(QStringLiteral("TranInKindExpenditureForm"));
}
