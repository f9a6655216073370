#pragma once

#include "Currency.h"
#include "TransactionRecord.h"

#include <QDate>
#include <QString>

class Tdm;

// Every write to TRANSACT that more than one screen needs: keys, adding, posting a screen's row,
// deleting only what nothing links to, bill and debt payments keeping the master's PAID flag true to its
// balance, and sums by account pair. Acts on the current committee; refreshes the ledger views after
// each change.
class TransactionStore {
public:
    enum class Outcome { NothingToDo, Done };

    explicit TransactionStore(Tdm &dm) : m_dm(dm) {}

    int nextId(const QString &table, const QString &column);

    // A new row from arguments; masterId 0 links the row to itself. An amount of 0 writes nothing.
    Outcome addTransaction(int nameId, int source, int destination, const QDate &date, Currency amount,
                           int masterId, const QString &memo, const QString &refNo, int *newId = nullptr);
    // Completes a screen's new row (committee, accounts, key, creation time) and posts it; an edited row
    // is posted as it is, its accounts untouched.
    bool postNewTransaction(TransactionRow &row, int source, int destination, int *newId = nullptr);
    // Applies a screen's row when it holds changes; false when applying failed (the row keeps its edits).
    bool postTransaction(TransactionRow &row);
    void deleteTransaction(int transId);

    Currency billBalance(int billId);
    void setPaidFlag(int transId, bool paid);
    void refreshBillPaid(int transId);
    Outcome payBillTransaction(int billId, int nameId, const QString &refNo, const QString &memo, Currency amount,
                               const QDate &date, int *newId = nullptr);
    void deleteBillPayment(int transId);

    Currency debtBalance(int debtId);
    Outcome payDebtTransaction(int debtId, int nameId, const QString &refNo, const QString &memo, Currency amount,
                               const QDate &date, int *newId = nullptr);
    void deleteDebtPayment(int transId);

    // Sum of AMOUNT of a committee's rows from source (0 = any) to destination (0 = any) dated from
    // `from` through the whole of `to`.
    Currency sumTransactions(const QString &filerId, int source, int destination, const QDate &from, const QDate &to);

private:
    QString filer() const;
    TransactionRecord newRecord(int transId) const;
    Outcome payMaster(int masterId, Currency balance, int destination, int nameId, const QString &refNo,
                      const QString &memo, Currency amount, const QDate &date, int *newId);
    void deletePayment(int transId, bool bill);
    void twoTones();
    void beep();

    Tdm &m_dm;
};
