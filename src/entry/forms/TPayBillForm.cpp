#include "entry/forms/TPayBillForm.h"

namespace {
SettlementSpec specOf(SettlementSpec::Kind kind)
{
    switch (kind) {
    case SettlementSpec::Kind::PayDebt:
        return SettlementSpec::payDebt();
    case SettlementSpec::Kind::ReceiveCredit:
        return SettlementSpec::receiveCredit();
    default:
        break;
    }
    return SettlementSpec::payBill();
}

QString objectNameOf(SettlementSpec::Kind kind)
{
    switch (kind) {
    case SettlementSpec::Kind::PayDebt:
        return QStringLiteral("PayDebtForm");
    case SettlementSpec::Kind::ReceiveCredit:
        return QStringLiteral("ReceiveCreditForm");
    default:
        break;
    }
    return QStringLiteral("PayBillForm");
}
} // namespace

TPayBillForm::TPayBillForm(Tdm &dm, SettlementSpec::Kind kind, QWidget *parent)
    : TSettlementForm(dm, specOf(kind), parent)
{
    setObjectName(objectNameOf(spec().kind));
}
