/*
 * Carries out the ledger's writes and balance queries on TRANSACT through a TransactionChannel
 * that channel() picks. While a BulkScope holds one, that is the bulk channel; otherwise it is the
 * direct channel, which runs each statement on the Qt connection and refreshes the views at once.
 * The bulk channel keeps one client-library transaction and caches prepared statements by their
 * SQL text. It hands out TRANSIDs from a counter that only a stored insert advances and that
 * deletes reset. A BulkScope must exist for the whole job: commit() detaches the channel so later
 * calls fall back to the direct one, and the scope's end refreshes the views once if anything
 * changed.
 */
#include "TransactionStore.h"

#include "Accounts.h"
#include "TransactionChannel.h"

#include "core/ClientStatement.h"
#include "core/ClientTransaction.h"
#include "core/DataModule.h"
#include "core/Database.h"
#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"
#include "core/TransactionGuard.h"

#include <QSqlQuery>
#include <map>

namespace {

// The paid flag of a bill or debt, kept true to its balance.
const char *const PaidFlagSql = "UPDATE TRANSACT T\nSET PAID=?\nWHERE T.FILERID=?\nAND T.TRANSID=?";

// The comparison ignores case, so "TRANSACT"/"TransId" and "Transact"/"Transid" both use
// BulkChannel's in-memory TRANSID counter. Any other table and column pair queries its maximum
// each time.
bool isTransId(const QString &table, const QString &column)
{
    return table.compare(QLatin1String("Transact"), Qt::CaseInsensitive) == 0 &&
           column.compare(QLatin1String("Transid"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Each statement on Qt's driver, committed at once; the views refreshed after every change.
class TransactionStore::DirectChannel : public TransactionChannel {
public:
    explicit DirectChannel(DataModule &dm) : m_dm(dm) {}

    void execute(const QString &sql, const QVariantList &values) override { prepared(sql, values); }
    // No row and a NULL first column both yield an invalid QVariant, as max() does for a committee
    // with no rows.
    QVariant scalar(const QString &sql, const QVariantList &values) override
    {
        QSqlQuery query = prepared(sql, values);
        if (!query.next() || query.isNull(0))
            return QVariant();
        return query.value(0);
    }
    std::optional<TransactionRecord> record(const QString &filerId, int transId) override
    {
        return TransactionRecord::load(m_dm.qeldb(), filerId, transId);
    }
    void insert(const TransactionRecord &record) override { record.insert(m_dm.qeldb()); }
    void update(const TransactionRecord &record) override { record.update(m_dm.qeldb()); }
    int nextId(const QString &table, const QString &column) override { return m_dm.nextId(table, column); }
    void changed() override { m_dm.refreshLedgerViews(); }
    bool audible() const override { return true; }

private:
    // Values are bound by position in list order, so each ? in sql needs one entry. A prepare
    // failure goes to Database::raise and execution goes through Sql::exec. The query is
    // forward-only and is returned before its first row, ready to be stepped once.
    QSqlQuery prepared(const QString &sql, const QVariantList &values)
    {
        QSqlQuery query(m_dm.qeldb());
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            Database::raise(query);
        for (const QVariant &value : values)
            query.addBindValue(value);
        Sql::exec(query);
        return query;
    }

    DataModule &m_dm;
};

// One transaction of the client library for a bulk job: statements prepared once and run again for every row,
// TRANSIDs from memory after the first query, no sounds, and the views refreshed once when the job ends.
class TransactionStore::BulkChannel : public TransactionChannel {
public:
    explicit BulkChannel(DataModule &dm) : m_dm(dm), m_transaction(std::make_unique<ClientTransaction>(dm.qeldb())) {}
    // Clearing the statements here does not depend on member declaration order, so no statement
    // outlives m_transaction.
    ~BulkChannel() override
    {
        // The statements go before the transaction ends.
        m_statements.clear();
        m_insert.reset();
    }

    // Once commit() has reset m_transaction, every later call that needs the transaction throws
    // here instead of dereferencing null.
    ClientTransaction &transaction()
    {
        if (!m_transaction)
            throw QelError(QStringLiteral("The transaction is over."));
        return *m_transaction;
    }
    // Statements are dropped first, as in the destructor. If commit() throws, m_transaction is
    // still set and is left for the channel's destruction.
    void commit()
    {
        m_statements.clear();
        m_insert.reset();
        transaction().commit();
        m_transaction.reset();
    }
    bool hasChanged() const { return m_changed; }

    void execute(const QString &sql, const QVariantList &values) override { run(sql, values); }
    // Converts the column by its type: integers as 64-bit values, floating values as double,
    // anything else as text.
    QVariant scalar(const QString &sql, const QVariantList &values) override
    {
        ClientStatement &query = run(sql, values);
        if (!query.next() || query.isNull(0))
            return QVariant();
        if (query.isInteger(0))
            return QVariant(query.toInt64(0));
        if (query.isFloating(0))
            return QVariant(query.toDouble(0));
        return QVariant(query.toString(0));
    }
    std::optional<TransactionRecord> record(const QString &filerId, int transId) override
    {
        return TransactionRecord::load(transaction(), filerId, transId);
    }
    void insert(const TransactionRecord &record) override
    {
        // The INSERT is prepared on first use and reused for every later row of the job. It is
        // kept outside m_statements and is bound by TransactionRecord::insert rather than by
        // run().
        if (!m_insert)
            m_insert = std::make_unique<ClientStatement>(transaction(), TransactionRecord::insertStatement());
        record.insert(*m_insert);
        // The key is taken only once the row is stored, so a failed insert does not leave a gap.
        if (m_nextTransId != 0 && m_filerId == record.filerId.trimmed())
            m_nextTransId = std::max(m_nextTransId, record.transId + 1);
    }
    void update(const TransactionRecord &record) override { record.update(transaction()); }
    // Example: the first call for a committee whose highest TRANSID is 41 queries and returns 42.
    // Later calls keep returning 42 until an insert of row 42 for that committee moves the counter
    // to 43.
    int nextId(const QString &table, const QString &column) override
    {
        // Other columns have no counter and are queried every time, inside the job's transaction.
        if (!isTransId(table, column))
            return maxOf(table, column) + 1;
        const QString filerId = m_dm.currentFilerId();
        // Zero means the counter has not been read yet. A change of committee also forces a new
        // query, because the counter holds one committee's next key.
        if (m_nextTransId == 0 || m_filerId != filerId) {
            m_nextTransId = maxOf(table, column) + 1;
            m_filerId = filerId;
        }
        return m_nextTransId;
    }
    // Called after deletes so that the next nextId queries again and can hand out a deleted
    // highest key.
    void keysChanged() override { m_nextTransId = 0; }
    // Only marks the job; BulkScope's destructor does the single refresh.
    void changed() override { m_changed = true; }
    bool audible() const override { return false; }

private:
    // As DataModule::nextId, in the job's transaction.
    int maxOf(const QString &table, const QString &column)
    {
        // The column and table are spliced into the text, so each pair gets its own cached
        // statement in run(). An empty committee makes max() NULL, scalar returns an invalid
        // QVariant, toInt() gives 0, and the first key is 1.
        return scalar(QStringLiteral("select max(%1)\n  from %2\n where FilerID = ?").arg(column, table),
                      {m_dm.currentFilerId()})
            .toInt();
    }
    // Statements are cached by exact SQL text and bound by zero-based position. The returned
    // statement is shared, so its result must be read before the same SQL runs again.
    ClientStatement &run(const QString &sql, const QVariantList &values)
    {
        std::unique_ptr<ClientStatement> &statement = m_statements[sql];
        if (!statement)
            statement = std::make_unique<ClientStatement>(transaction(), sql);
        for (int i = 0; i < values.size(); ++i)
            statement->bindVariant(i, values.at(i));
        statement->execute();
        return *statement;
    }

    DataModule &m_dm;
    std::unique_ptr<ClientTransaction> m_transaction;
    std::unique_ptr<ClientStatement> m_insert;
    std::map<QString, std::unique_ptr<ClientStatement>> m_statements;
    QString m_filerId;
    int m_nextTransId = 0; // 0 until first read
    bool m_changed = false;
};

// The direct channel lives as long as the store; m_bulk is set only inside a BulkScope.
TransactionStore::TransactionStore(DataModule &dm) : m_dm(dm), m_direct(std::make_unique<DirectChannel>(dm)) {}

TransactionStore::~TransactionStore() = default;

TransactionStore::BulkScope::BulkScope(TransactionStore &store) : m_store(store)
{
    // m_bulk is the single slot that channel() consults, so only one bulk job can run at a time.
    if (m_store.m_bulk)
        throw QelError(QStringLiteral("Another bulk job is running."));
    {
        // The job would wait for ever on the rows an open transaction of the connection holds.
        TransactionGuard none(m_store.m_dm.qeldb());
    }
    // Created only after both checks pass, so a refused start leaves the store on the direct
    // channel.
    m_store.m_bulk = std::make_unique<BulkChannel>(m_store.m_dm);
    // Clears a flag left by an earlier job, so the destructor reads only this job's state.
    m_store.m_bulkChanged = false;
}

TransactionStore::BulkScope::~BulkScope()
{
    // Before commit the live channel knows whether rows changed. After commit() has moved the
    // channel out, m_bulkChanged holds that answer.
    const bool changed = m_store.m_bulk ? m_store.m_bulk->hasChanged() : m_store.m_bulkChanged;
    // The views read what is left after the transaction ends.
    m_store.m_bulk.reset();
    m_store.m_bulkChanged = false;
    if (changed)
        m_store.m_dm.refreshLedgerViews();
}

ClientTransaction &TransactionStore::BulkScope::transaction()
{
    if (!m_store.m_bulk)
        throw QelError(QStringLiteral("The transaction is over."));
    return m_store.m_bulk->transaction();
}

void TransactionStore::BulkScope::commit()
{
    if (!m_store.m_bulk)
        throw QelError(QStringLiteral("The transaction is over."));
    // Moving the channel out first makes channel() fall back to the direct channel at once, even
    // if the commit below throws. The local unique_ptr destroys the channel on return or throw.
    const std::unique_ptr<BulkChannel> bulk = std::move(m_store.m_bulk);
    m_store.m_bulkChanged = bulk->hasChanged();
    bulk->commit();
}

TransactionChannel &TransactionStore::channel()
{
    if (m_bulk)
        return *m_bulk;
    return *m_direct;
}

int TransactionStore::nextId(const QString &table, const QString &column)
{
    return channel().nextId(table, column);
}

void TransactionStore::insertRecord(TransactionRecord &record)
{
    // Whether the row links to itself is fixed before the call, because the lambda may run with a
    // different key. Example: a row with TRANSID 42 and MASTERTRANSID 42 retried under key 43 is
    // stored as 43/43, while a row linked to 17 keeps 17.
    const int taken = record.transId;
    const bool linkedToItself = record.masterTransId == taken;
    m_dm.insertUnderFreshKey(QStringLiteral("Transact"), QStringLiteral("Transid"), taken, [&](int key) {
        // A row linked to itself follows its own key.
        record.transId = key;
        if (linkedToItself)
            record.masterTransId = key;
        // Goes through channel(), so inside a bulk job a retry also stays in the job's
        // transaction.
        channel().insert(record);
    });
}

void TransactionStore::refreshViews()
{
    channel().changed();
}

TransactionRecord TransactionStore::newRecord(int transId) const
{
    // One clock reading serves both stamps, so a new row's TRANSTS equals its MODIFIED_DATE.
    const QDateTime now = m_dm.clock().now();
    TransactionRecord r;
    r.filerId = m_dm.currentFilerId();
    r.transTs = now;
    r.transId = transId;
    r.deleted = QStringLiteral("F");
    r.modifiedDate = now;
    r.modifiedUser = m_dm.rowUser();
    return r;
}

void TransactionStore::twoTones()
{
    // Silent during bulk jobs, because only the direct channel is audible, and silent when the
    // sounds option is off.
    if (channel().audible() && m_dm.options().sounds())
        m_dm.prompts().twoTones();
}

void TransactionStore::beep()
{
    if (channel().audible() && m_dm.options().sounds())
        m_dm.prompts().beep();
}

TransactionStore::Outcome TransactionStore::addTransaction(int nameId, int source, int destination, const QDate &date,
                                                           Currency amount, int masterId, const QString &memo,
                                                           const QString &refNo, int *newId)
{
    // Returns before a key is drawn, so a zero amount consumes no TRANSID.
    if (amount.isZero())
        return Outcome::NothingToDo;
    try {
        const int id = nextId(QStringLiteral("Transact"), QStringLiteral("Transid"));
        TransactionRecord r = newRecord(id);
        r.transDate = date;
        r.nameId = nameId;
        r.debitAccountId = source;
        r.creditAccountId = destination;
        r.amount = amount;
        r.transMemo = memo;
        // masterId 0 links the row to itself, and insertRecord keeps that link if the key changes.
        r.masterTransId = masterId == 0 ? id : masterId;
        r.refNo = refNo;
        insertRecord(r);
        // r.transId is read after insertRecord, so the caller receives the key actually stored.
        if (newId)
            *newId = r.transId;
    } catch (const QelError &e) {
        m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Error adding transaction.\n") + e.text());
        // A failure still reports Done after showing the message, but skips the view refresh.
        return Outcome::Done;
    }
    refreshViews();
    return Outcome::Done;
}

bool TransactionStore::postNewTransaction(TransactionRow &row, int source, int destination, int *newId)
{
    // For a new row, the committee, accounts, key and creation time are filled in. modified is
    // then forced so that postTransaction does not skip the row.
    if (row.state == TransactionRow::State::Inserting) {
        try {
            row.record.filerId = m_dm.currentFilerId();
            row.record.debitAccountId = source;
            row.record.creditAccountId = destination;
            row.record.transId = nextId(QStringLiteral("Transact"), QStringLiteral("Transid"));
            row.record.transTs = m_dm.clock().now();
        } catch (const QelError &e) {
            m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Error posting transaction !\n") + e.text());
            return false;
        }
        row.modified = true;
        if (!postTransaction(row))
            return false;
        if (newId)
            *newId = row.record.transId;
        return true;
    }
    // An edit is posted only when it holds changes. A Browse row or an unchanged edit returns
    // false here, whereas postTransaction returns true for both.
    if (row.state == TransactionRow::State::Editing && row.modified)
        return postTransaction(row);
    return false;
}

bool TransactionStore::postTransaction(TransactionRow &row)
{
    // Nothing pending counts as success.
    if (!row.modified || row.state == TransactionRow::State::Browse)
        return true;
    // Works on a copy, so the row keeps the user's values if the write throws. The stamps, the "F"
    // deleted flag and the self link go only into the copy.
    TransactionRecord r = row.record;
    r.modifiedDate = m_dm.clock().now();
    r.modifiedUser = m_dm.rowUser();
    r.deleted = QStringLiteral("F");
    // A master of 0 links the row to itself; for example, TRANSID 58 gets MASTERTRANSID 58.
    if (r.masterTransId == 0)
        r.masterTransId = r.transId;
    try {
        if (row.state == TransactionRow::State::Inserting)
            insertRecord(r);
        else
            channel().update(r);
    } catch (const QelError &e) {
        // The screen keeps the row with the user's edits, so nothing typed is lost.
        m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Error posting transaction !\n") + e.text());
        return false;
    }
    // Only after success does the row take the stored values, including any fresh key from
    // insertRecord, and return to Browse.
    row.record = r;
    row.state = TransactionRow::State::Browse;
    row.modified = false;
    twoTones();
    refreshViews();
    return true;
}

void TransactionStore::deleteTransaction(int transId)
{
    const QString filerId = m_dm.currentFilerId();
    // Counts the committee's rows that name transId as their master, excluding the row's own self
    // link. Example: payments 61 and 62 with master 60 give a count of 2 and block deleting 60.
    // This query runs outside the try, so its QelError reaches the caller.
    const int links = channel()
                          .scalar(QStringLiteral("select count(*) from Transact\n"
                                                 " where Filerid = ?\n"
                                                 "   and MasterTransid <> TransId\n"
                                                 "   and MasterTransid = ?"),
                                  {filerId, transId})
                          .toInt();
    if (links > 0) {
        m_dm.prompts().message(
            Prompts::Kind::Error,
            QStringLiteral("Transaction linked to another transaction.\nDelete linked transaction first !"));
        return;
    }
    try {
        channel().execute(QStringLiteral("delete from Transact\n where Filerid = ?\n   and TransId = ?"),
                          {filerId, transId});
        // A deleted highest key is issued again.
        channel().keysChanged();
    } catch (const QelError &) {
        m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Error deleting transaction !"));
    }
    // Reached after both a successful and a failed delete, but not when links blocked it.
    m_dm.setRunStartTime(QDateTime(QDate(1960, 1, 1), QTime(0, 0)));
    beep();
    refreshViews();
}

Currency TransactionStore::billBalance(int billId)
{
    const QString filerId = m_dm.currentFilerId();
    // The balance is the bill row (debit 400, credit 700) minus its payments (debit 700 or 100,
    // credit 400, master billId). COALESCE makes it the full amount when there are no payments.
    // Example: 500 minus payments of 200 and 300 gives 0. The filer id and billId are bound twice
    // because the subquery and the outer query each take them.
    return Currency::fromVariant(channel().scalar(
        QStringLiteral("SELECT\n"
                       "  (T.AMOUNT -\n"
                       "    COALESCE((SELECT SUM(T1.AMOUNT)\n"
                       "     FROM TRANSACT T1\n"
                       "     WHERE T1.FILERID=?\n"
                       "     AND T1.MASTERTRANSID=?\n"
                       "     AND ((T1.DEBITACCOUNTID = 700 OR T1.DEBITACCOUNTID=100) AND T1.CREDITACCOUNTID=400)),0))\n"
                       "FROM TRANSACT T\n"
                       "WHERE T.FILERID=?\n"
                       "AND T.TRANSID=?\n"
                       "AND (T.DEBITACCOUNTID=400 AND T.CREDITACCOUNTID = 700)"),
        {filerId, billId, filerId, billId}));
}

Currency TransactionStore::debtBalance(int debtId)
{
    // Two queries share this key: first the debt row's amount, then the sum of its payments.
    // Example: 300 owed with 120 paid gives 180.
    const QVariantList key = {m_dm.currentFilerId(), debtId};
    const QVariant amount = channel().scalar(QStringLiteral("SELECT AMOUNT\n"
                                                            "FROM TRANSACT\n"
                                                            "WHERE FILERID=?\n"
                                                            "AND TRANSID=?\n"
                                                            "AND (DEBITACCOUNTID=630 AND CREDITACCOUNTID=1)"),
                                             key);
    const QVariant paid = channel().scalar(QStringLiteral("SELECT SUM(AMOUNT)\n"
                                                          "FROM TRANSACT\n"
                                                          "WHERE FILERID=?\n"
                                                          "AND MASTERTRANSID=?\n"
                                                          "AND (DEBITACCOUNTID=100 AND CREDITACCOUNTID=630)"),
                                           key);
    return Currency::fromVariant(amount) - Currency::fromVariant(paid);
}

void TransactionStore::setPaidFlag(int transId, bool paid)
{
    // PAID is written as "T" or "F" on the committee's row transId; a key that matches no row
    // changes nothing.
    channel().execute(QLatin1String(PaidFlagSql),
                      {paid ? QStringLiteral("T") : QStringLiteral("F"), m_dm.currentFilerId(), transId});
}

std::optional<TransactionRecord> TransactionStore::record(int transId)
{
    return channel().record(m_dm.currentFilerId(), transId);
}

void TransactionStore::refreshBillPaid(int transId)
{
    const std::optional<TransactionRecord> row = record(transId);
    if (!row)
        return;
    int bill = 0;
    // A bill row is its own master, and a payment row points to its bill through masterTransId.
    // Any other row leaves PAID alone.
    if (row->debitAccountId == Account::UnpaidBills && row->creditAccountId == Account::OperatingExpenses)
        bill = row->transId;
    else if ((row->debitAccountId == Account::Cash || row->debitAccountId == Account::OperatingExpenses) &&
             row->creditAccountId == Account::UnpaidBills)
        bill = row->masterTransId;
    if (bill == 0)
        return;
    // PAID becomes true exactly when the recomputed balance is zero.
    setPaidFlag(bill, billBalance(bill).isZero());
}

TransactionStore::Outcome TransactionStore::payMaster(int masterId, Currency balance, int destination, int nameId,
                                                      const QString &refNo, const QString &memo, Currency amount,
                                                      const QDate &date, int *newId)
{
    // Overpaying writes nothing. With a balance of 100, a payment of 150 returns NothingToDo, 100
    // is stored and sets PAID, and 40 is stored and leaves PAID false.
    if (amount.isZero() || balance < amount)
        return Outcome::NothingToDo;
    try {
        TransactionRecord r = newRecord(nextId(QStringLiteral("Transact"), QStringLiteral("Transid")));
        r.transDate = date;
        r.nameId = nameId;
        r.debitAccountId = Account::Cash;
        r.creditAccountId = destination;
        r.amount = amount;
        r.transMemo = memo;
        r.masterTransId = masterId;
        r.refNo = refNo;
        insertRecord(r);
        if (newId)
            *newId = r.transId;
    } catch (const QelError &e) {
        // Only bill payments are also written to the log.
        if (destination == Account::UnpaidBills) {
            m_dm.writeLog(QStringLiteral("Error adding bill payment transaction. ") + e.text());
            m_dm.prompts().message(Prompts::Kind::Error,
                                   QStringLiteral("Error adding bill payment transaction.\n") + e.text());
        } else {
            m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Error adding transaction.\n") + e.text());
        }
        return Outcome::Done;
    }
    // Runs after the insert and outside the try, so a failure here reaches the caller.
    setPaidFlag(masterId, amount == balance);
    refreshViews();
    return Outcome::Done;
}

TransactionStore::Outcome TransactionStore::payBillTransaction(int billId, int nameId, const QString &refNo,
                                                               const QString &memo, Currency amount, const QDate &date,
                                                               int *newId)
{
    // Checked before the balance query, so a zero amount costs no lookup.
    if (amount.isZero())
        return Outcome::NothingToDo;
    return payMaster(billId, billBalance(billId), Account::UnpaidBills, nameId, refNo, memo, amount, date, newId);
}

TransactionStore::Outcome TransactionStore::payDebtTransaction(int debtId, int nameId, const QString &refNo,
                                                               const QString &memo, Currency amount, const QDate &date,
                                                               int *newId)
{
    if (amount.isZero())
        return Outcome::NothingToDo;
    return payMaster(debtId, debtBalance(debtId), Account::TransferredDebts, nameId, refNo, memo, amount, date, newId);
}

void TransactionStore::deletePayment(int transId, bool bill)
{
    // The row is read before the delete because its master is needed afterwards to recompute the
    // balance. A missing row gives master 0, which skips the PAID update.
    const std::optional<TransactionRecord> row = record(transId);
    const int master = row ? row->masterTransId : 0;
    channel().execute(QStringLiteral("DELETE FROM TRANSACT\nWHERE FILERID=?\nAND TRANSID=?"),
                      {m_dm.currentFilerId(), transId});
    // After a delete, the next key is queried again.
    channel().keysChanged();
    if (master != 0)
        setPaidFlag(master, (bill ? billBalance(master) : debtBalance(master)).isZero());
    beep();
    refreshViews();
}

void TransactionStore::deleteBillPayment(int transId)
{
    deletePayment(transId, true);
}

void TransactionStore::deleteDebtPayment(int transId)
{
    deletePayment(transId, false);
}

Currency TransactionStore::sumTransactions(const QString &filerId, int source, int destination, const QDate &from,
                                           const QDate &to)
{
    // Values are spliced into the text rather than bound, with the committee id quoted by
    // TextUtils::quote. Inside a bulk job, each distinct text gets its own cached statement.
    QString sql = QStringLiteral("Select sum(Amount) From Transact\nWhere FilerId = %1\n")
                      .arg(TextUtils::quote(filerId.trimmed()));
    // An account id of 0 drops that condition, so 0 and 0 sum every row of the committee in the
    // period.
    if (source != 0)
        sql += QStringLiteral("and DebitAccountId = %1\n").arg(source);
    if (destination != 0)
        sql += QStringLiteral("and CreditAccountId = %1\n").arg(destination);
    // The upper bound is the day after `to`, exclusive. For 1 March to 31 March this gives
    // TransDate >= 1 March and < 1 April, so times on 31 March are counted.
    sql += QStringLiteral("and TransDate >= %1\nand TransDate < %2")
               .arg(TextUtils::dateLiteral(from), TextUtils::dateLiteral(to.addDays(1)));
    return Currency::fromVariant(channel().scalar(sql));
}
