#pragma once

#include "TransactionRecord.h"
#include "core/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class ClientTransaction;
class DataModule;
class TransactionChannel;

// Every write to TRANSACT that more than one screen needs: keys, adding, posting a screen's row,
// deleting only what nothing links to, bill and debt payments keeping the master's PAID flag true to its
// balance, and sums by account pair. Acts on the current committee; refreshes the ledger views after
// each change.
class TransactionStore {
public:
    enum class Outcome { NothingToDo, Done };

    // A bulk job (the sample data): one transaction of the engine's client library for many rows. While it is
    // open, every read and write of the store runs in it (Qt's statements run in other transactions, which
    // neither see its rows nor may wait on them), TRANSIDs come from memory after the first query, rows and the
    // per-row lookups of payments go through statements prepared once, the confirmation sounds are silent, and
    // the ledger views are refreshed once, when the scope ends, instead of after every row. The job's own
    // statements run in transaction(). It cannot start inside another database transaction.
    class BulkScope {
    public:
        // Starts the transaction; throws QelError when the engine refuses, when a transaction of the program's
        // connection is open or another bulk job runs.
        explicit BulkScope(TransactionStore &store);
        // Rolls back unless committed.
        ~BulkScope();
        BulkScope(const BulkScope &) = delete;
        BulkScope &operator=(const BulkScope &) = delete;

        ClientTransaction &transaction();
        // Commits; later writes through the store are ordinary ones. Throws QelError.
        void commit();

    private:
        TransactionStore &m_store;
    };

    explicit TransactionStore(DataModule &dm);
    ~TransactionStore();

    int nextId(const QString &table, const QString &column);

    // A new row from arguments; masterId 0 links the row to itself. An amount of 0 writes nothing.
    Outcome addTransaction(int nameId, int source, int destination, const QDate &date, Currency amount, int masterId,
                           const QString &memo, const QString &refNo, int *newId = nullptr);
    // Completes a screen's new row (committee, accounts, key, creation time) and posts it; an edited row
    // is posted as it is, its accounts untouched.
    bool postNewTransaction(TransactionRow &row, int source, int destination, int *newId = nullptr);
    // Applies a screen's row when it holds changes; false when applying failed (the row keeps its edits).
    bool postTransaction(TransactionRow &row);
    void deleteTransaction(int transId);

    // The current committee's row `transId` as the store sees it (inside a bulk job, with the job's rows).
    std::optional<TransactionRecord> record(int transId);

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
    class DirectChannel;
    class BulkChannel;

    // Stores a new row; when its key was taken meanwhile by another writer, stores it under a fresh key (the
    // record then carries it).
    void insertRecord(TransactionRecord &record);
    void refreshViews();
    TransactionRecord newRecord(int transId) const;
    Outcome payMaster(int masterId, Currency balance, int destination, int nameId, const QString &refNo,
                      const QString &memo, Currency amount, const QDate &date, int *newId);
    void deletePayment(int transId, bool bill);
    void twoTones();
    void beep();

    // The bulk job's channel while one runs, else the connection's.
    TransactionChannel &channel();

    DataModule &m_dm;
    std::unique_ptr<DirectChannel> m_direct;
    std::unique_ptr<BulkChannel> m_bulk;
    bool m_bulkChanged = false; // a committed bulk job changed the books: the views are refreshed when its scope ends
};
