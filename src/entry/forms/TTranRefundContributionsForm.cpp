/*
 * The refund screen: the settlement form set up for one contribution account, with the given
 * caption and list title, under its own object name.
 */
#include "entry/forms/TTranRefundContributionsForm.h"

TTranRefundContributionsForm::TTranRefundContributionsForm(Tdm &dm, int contributionAccount, const QString &caption,
                                                           const QString &listTitle, QWidget *parent)
    : TSettlementForm(dm, SettlementSetup::refund(contributionAccount, caption, listTitle), parent)
{
    setObjectName(QStringLiteral("TranRefundContributionsForm"));
}
