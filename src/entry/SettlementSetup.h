#pragma once

#include "entry/MasterListModel.h"
#include "ledger/Accounts.h"

#include <QString>
#include <optional>

struct TransactionCommand;

// What makes one settlement screen: its texts, the masters (or contributors) it lists, the pair it posts and how
// Next ends.
struct SettlementSetup {
    enum class Kind { PayBill, PayDebt, ReceiveCredit, Loan, CommitteeLoanRepayment, Refund, InKindExpenditure };

    Kind kind = Kind::PayBill;
    QString caption;
    QString listTitle;
    QString entryGroup; // the group box around the entry fields; empty: none
    QString dateLabel;
    QString mainButton;
    QString mainButtonHint;
    QString textLabel; // the text field: "Check#" (the reference number) or "&Memo"
    int textMaxLength = 0;
    MasterListModel::Setup list;
    AccountPair posted;
    QString earlyDateMessage;      // the entered date is before the master's
    QString emptiedMessage;        // Next left nothing in the list; empty: the screen stays open
    QString reloadStatus;          // shown while Next re-reads the list; empty: no status box
    bool amountFollowsRow = false; // the amount field takes the selected row's Balance
    bool hasAmount = true;         // false: the screen posts the listed row's own amount and shows no field

    bool isPayment() const { return kind == Kind::PayBill || kind == Kind::PayDebt; }
    // Whether the screen lists Close before Next, and asks for the date before the amount.
    bool closeBeforeNext() const { return !isPayment() && kind != Kind::ReceiveCredit; }
    // Whether the date field starts with today's date, and Next puts today's date back.
    bool datesToday() const { return kind == Kind::Refund || kind == Kind::InKindExpenditure; }

    static SettlementSetup payBill();
    static SettlementSetup payDebt();
    static SettlementSetup receiveCredit();
    // The loan screen for loans of account `loanAccount` (300 or 310) to cash, posting `posted`: 100 to the
    // loan account for repayments, the loan account to 420 for interest.
    static SettlementSetup loan(int loanAccount, AccountPair posted, const QString &caption, const QString &listTitle);
    static SettlementSetup committeeLoanRepayment();
    // The refund screen of contribution account `account`: the names with contributions in the current cycle,
    // refunded one at a time. An account without refund pairs gives a screen that lists nothing.
    static SettlementSetup refund(int account, const QString &caption, const QString &listTitle);
    // The in-kind contributions not fully expended yet, each expended in full.
    static SettlementSetup inKindExpenditure();
    // The screen a Transactions-menu item opens; nothing for items that open no settlement screen.
    static std::optional<SettlementSetup> forCommand(const TransactionCommand &command);
};
