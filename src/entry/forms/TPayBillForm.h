#pragma once

#include "entry/forms/TSettlementForm.h"

// Pay Bill, Pay Transferred Debt and Receive Credit: the open bills or taken-over debts, settled one at a time by
// payments or vendor credits.
class TPayBillForm : public TSettlementForm {
    Q_OBJECT
public:
    // `kind` is PayBill, PayDebt or ReceiveCredit; any other kind gives Pay Bill.
    TPayBillForm(Tdm &dm, SettlementSetup::Kind kind, QWidget *parent = nullptr);
};
