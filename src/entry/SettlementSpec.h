#pragma once

#include "entry/MasterListModel.h"
#include "ledger/Accounts.h"

#include <QString>
#include <optional>

struct TransactionCommand;

// What makes one settlement screen: its texts, the masters it lists, the pair it posts and how Next ends.
struct SettlementSpec {
    enum class Kind { PayBill, PayDebt, ReceiveCredit, Loan, CommitteeLoanRepayment };

    Kind kind = Kind::PayBill;
    QString caption;
    QString listTitle;
    QString entryGroup; // the group box around the entry fields; empty: none
    QString dateLabel;
    QString mainButton;
    QString mainButtonHint;
    QString textLabel; // the text field: "Check#" (the reference number) or "&Memo"
    int textMaxLength = 0;
    MasterListModel::Spec list;
    AccountPair posted;
    QString earlyDateMessage;      // the entered date is before the master's
    QString emptiedMessage;        // Next left nothing in the list
    QString reloadStatus;          // shown while Next re-reads the list; empty: no status box
    bool amountFollowsRow = false; // the amount field takes the selected row's Balance

    bool isPayment() const { return kind == Kind::PayBill || kind == Kind::PayDebt; }
    // Whether the screen lists Close before Next.
    bool closeBeforeNext() const { return kind == Kind::Loan || kind == Kind::CommitteeLoanRepayment; }

    static SettlementSpec payBill();
    static SettlementSpec payDebt();
    static SettlementSpec receiveCredit();
    // The loan screen for loans of account `loanAccount` (300 or 310) to cash, posting `posted`: 100 to the
    // loan account for repayments, the loan account to 420 for interest.
    static SettlementSpec loan(int loanAccount, AccountPair posted, const QString &caption, const QString &listTitle);
    static SettlementSpec committeeLoanRepayment();
    // The screen a Transactions-menu item opens; nothing for items that open no settlement screen.
    static std::optional<SettlementSpec> forCommand(const TransactionCommand &command);
};
