#pragma once

#include "entry/forms/TSettlementForm.h"

// The loan screen: every loan of one loan account (300 or 310) with its interest and payments, receiving either
// repayments (100 to the loan account) or accrued interest (the loan account to 420) against one loan at a time.
class TTranLoanCreditForm : public TSettlementForm {
    Q_OBJECT
public:
    TTranLoanCreditForm(Tdm &dm, int loanAccount, AccountPair posted, const QString &caption, const QString &listTitle,
                        QWidget *parent = nullptr);
};
