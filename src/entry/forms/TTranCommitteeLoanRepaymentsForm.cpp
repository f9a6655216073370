#include "entry/forms/TTranCommitteeLoanRepaymentsForm.h"

TTranCommitteeLoanRepaymentsForm::TTranCommitteeLoanRepaymentsForm(Tdm &dm, QWidget *parent)
    : TSettlementForm(dm, SettlementSpec::committeeLoanRepayment(), parent)
{
    setObjectName(QStringLiteral("TranCommitteeLoanRepaymentsForm"));
}
