/*
 * The committee loan repayment screen: the shared settlement form with the committeeLoanRepayment
 * setup.
 */
#include "entry/forms/TTranCommitteeLoanRepaymentsForm.h"

TTranCommitteeLoanRepaymentsForm::TTranCommitteeLoanRepaymentsForm(Tdm &dm, QWidget *parent)
    : TSettlementForm(dm, SettlementSetup::committeeLoanRepayment(), parent)
{
    setObjectName(QStringLiteral("TranCommitteeLoanRepaymentsForm"));
}
