/*
 * The settlement form set up for one loan account, with its posted account pair, caption and list
 * title.
 */
#include "entry/forms/TTranLoanCreditForm.h"

TTranLoanCreditForm::TTranLoanCreditForm(Tdm &dm, int loanAccount, AccountPair posted, const QString &caption,
                                         const QString &listTitle, QWidget *parent)
    : TSettlementForm(dm, SettlementSetup::loan(loanAccount, posted, caption, listTitle), parent)
{
    setObjectName(QStringLiteral("TranLoanCreditForm"));
}
