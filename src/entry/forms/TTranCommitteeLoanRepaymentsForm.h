#pragma once

#include "entry/forms/TSettlementForm.h"

// "Receive Committee Loan Repayment": the loans the committee made, with their repayments, receiving money back
// on one at a time.
class TTranCommitteeLoanRepaymentsForm : public TSettlementForm {
    Q_OBJECT
public:
    explicit TTranCommitteeLoanRepaymentsForm(Tdm &dm, QWidget *parent = nullptr);
};
