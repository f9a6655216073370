/*
 * Builds the bill-settlement screen for one of three kinds. The helpers below map the kind to its
 * SettlementSetup and to an object name, and the base settlement form does all the rest.
 */
#include "entry/forms/TPayBillForm.h"

namespace {
SettlementSetup setupOf(SettlementSetup::Kind kind)
{
    switch (kind) {
    case SettlementSetup::Kind::PayDebt:
        // Any kind other than PayDebt or ReceiveCredit falls through to Pay Bill's setup.
        return SettlementSetup::payDebt();
    case SettlementSetup::Kind::ReceiveCredit:
        return SettlementSetup::receiveCredit();
    default:
        break;
    }
    return SettlementSetup::payBill();
}

QString objectNameOf(SettlementSetup::Kind kind)
{
    switch (kind) {
    case SettlementSetup::Kind::PayDebt:
        return QStringLiteral("PayDebtForm");
    case SettlementSetup::Kind::ReceiveCredit:
        return QStringLiteral("ReceiveCreditForm");
    default:
        break;
    }
    return QStringLiteral("PayBillForm");
}
} // namespace

TPayBillForm::TPayBillForm(Tdm &dm, SettlementSetup::Kind kind, QWidget *parent)
    : TSettlementForm(dm, setupOf(kind), parent)
{
    // The name comes from the kind stored in the setup the base actually holds, so it follows that
    // setup even when `kind` fell to the default.
    setObjectName(objectNameOf(setup().kind));
}
