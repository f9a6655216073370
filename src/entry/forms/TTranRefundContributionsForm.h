#pragma once

#include "entry/forms/TSettlementForm.h"

// The refund screen: the names with contributions of one account in the current cycle, with their totals and
// what is left after refunds, refunding one name at a time (or recording money a committee returned to us).
class TTranRefundContributionsForm : public TSettlementForm {
    Q_OBJECT
public:
    TTranRefundContributionsForm(Tdm &dm, int contributionAccount, const QString &caption, const QString &listTitle,
                                 QWidget *parent = nullptr);
};
