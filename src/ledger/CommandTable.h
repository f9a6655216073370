#pragma once

#include "ledger/Accounts.h"
#include "ledger/TransactionKinds.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The special entry screens that main-window commands open instead of the multi-kind screen.
enum class SpecialScreen {
    None, // the command opens a transaction kind
    PreviousSurplus,
    PayDebt,
    Refund,
    PayBill,
    ReceiveCredit,
    InKindExpenditure,
    Loan,
    CommitteeLoanRepayment,
};

// One item of the Transactions menu and what it opens.
struct TransactionCommand {
    QString objectName;
    QStringList captionPath; // menu captions from "&Transactions" down to the item's own
    bool hidden = false;

    std::optional<TransactionKind> kind; // opened in new mode; unset when a special screen opens
    SpecialScreen screen = SpecialScreen::None;

    // Special screens only.
    int account = 0;                       // refund: the contribution account; loan: the loan account
    QString windowCaption;                 // refund and loan screens
    QString listTitle;                     // refund and loan screens
    std::optional<AccountPair> listedPair; // the masters (or contributions) listed; unset: no list
    AccountPair postedPair;
    bool linksMaster = false; // posted rows carry the listed row's TRANSID as MASTERTRANSID, else their own
    QString emptyMessage;     // shown instead of the screen when its list is empty

    bool hasList() const { return listedPair.has_value(); }
};

// The Transactions menu in menu order.
const std::vector<TransactionCommand> &transactionCommands();
// nullptr for an unknown object name.
const TransactionCommand *transactionCommand(const QString &objectName);

struct RefundPairs {
    AccountPair listed; // the contributions the refund screen lists
    AccountPair posted; // the refund it posts
};
// The refund screen's pairs for contribution account c: an incoming account (210, 211, 220..225) lists
// c to 100 and posts 100 to c; an outgoing one (810, 811, 812) lists 100 to c and posts c to 100. Unset for
// any other account.
std::optional<RefundPairs> refundPairs(int contributionAccount);
