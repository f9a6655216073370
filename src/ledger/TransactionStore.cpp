#include "TransactionStore.h"

#include "Accounts.h"

#include "core/ClientStatement.h"
#include "core/ClientTransaction.h"
#include "core/DataModule.h"
#include "core/Database.h"
#include "core/KeyViolation.h"
#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"
#include "core/TransactionGuard.h"

TransactionStore::TransactionStore(DataModule &dm) : m_dm(dm) {}

TransactionStore::~TransactionStore() = default;

TransactionStore::Bulk::Bulk() = default;
TransactionStore::Bulk::~Bulk() = default;
TransactionStore::Bulk::Bulk(Bulk &&) noexcept = default;
TransactionStore::Bulk &TransactionStore::Bulk::operator=(Bulk &&) noexcept = default;

TransactionStore::BulkScope::BulkScope(TransactionStore &store) : m_store(store)
{
    if (m_store.m_bulk.active)
        throw QelError(QStringLiteral("Another bulk job is running."));
    {
        // The job would wait for ever on the rows an open transaction of the connection holds.
        TransactionGuard none(m_store.m_dm.qeldb());
    }
    Bulk bulk;
    bulk.transaction = std::make_unique<ClientTransaction>(m_store.m_dm.qeldb());
    bulk.active = true;
    m_store.m_bulk = std::move(bulk);
}

TransactionStore::BulkScope::~BulkScope()
{
    const bool changed = m_store.m_bulk.changed;
    {
        // The statements go before the transaction ends, and the views read what is left after it.
        const Bulk ended = std::move(m_store.m_bulk);
        m_store.m_bulk = Bulk();
    }
    if (changed)
        m_store.m_dm.refreshLedgerViews();
}

ClientTransaction &TransactionStore::BulkScope::transaction()
{
    if (!m_store.m_bulk.transaction)
        throw QelError(QStringLiteral("The transaction is over."));
    return *m_store.m_bulk.transaction;
}

void TransactionStore::BulkScope::commit()
{
    const bool changed = m_store.m_bulk.changed;
    std::unique_ptr<ClientTransaction> transaction = std::move(m_store.m_bulk.transaction);
    m_store.m_bulk = Bulk();
    m_store.m_bulk.changed = changed;
    if (!transaction)
        throw QelError(QStringLiteral("The transaction is over."));
    transaction->commit();
}

void TransactionStore::execute(const QString &sql)
{
    if (m_bulk.active)
        m_bulk.transaction->execute(sql);
    else
        m_dm.execute(sql);
}

QVariant TransactionStore::scalar(const QString &sql)
{
    if (!m_bulk.active)
        return Sql::scalar(m_dm.qeldb(), sql);
    ClientStatement query(*m_bulk.transaction, sql);
    query.execute();
    if (!query.next() || query.isNull(0))
        return QVariant();
    if (query.isInteger(0))
        return QVariant(query.toInt64(0));
    if (query.isFloating(0))
        return QVariant(query.toDouble(0));
    return QVariant(query.toString(0));
}

int TransactionStore::nextId(const QString &table, const QString &column)
{
    if (!m_bulk.active)
        return m_dm.nextId(table, column);
    if (table.compare(QLatin1String("Transact"), Qt::CaseInsensitive) == 0 &&
        column.compare(QLatin1String("Transid"), Qt::CaseInsensitive) == 0)
        return nextTransId();
    return bulkNextId(table, column);
}

int TransactionStore::bulkNextId(const QString &table, const QString &column)
{
    // As DataModule::nextId, in the job's transaction.
    return scalar(QStringLiteral("select max(%1)\n  from %2\n where FilerID = %3").arg(column, table, filer()))
               .toInt() +
           1;
}

int TransactionStore::nextTransId()
{
    const QString filerId = m_dm.currentFilerId();
    if (m_bulk.nextTransId == 0 || m_bulk.filerId != filerId) {
        m_bulk.nextTransId = bulkNextId(QStringLiteral("Transact"), QStringLiteral("Transid"));
        m_bulk.filerId = filerId;
    }
    return m_bulk.nextTransId;
}

void TransactionStore::insertRecord(TransactionRecord &record)
{
    for (int attempt = 1;; ++attempt) {
        try {
            insertOnce(record);
            return;
        } catch (const KeyViolation &) {
            // Another writer stored a row with this key since it was taken: take a fresh one. A row linked to
            // itself follows its own key.
            if (attempt == DataModule::KeyAttempts)
                throw;
            const int taken = record.transId;
            record.transId = m_dm.nextIdAfterConflict(QStringLiteral("Transact"), QStringLiteral("Transid"), taken);
            if (record.masterTransId == taken)
                record.masterTransId = record.transId;
        }
    }
}

void TransactionStore::insertOnce(const TransactionRecord &record)
{
    if (!m_bulk.active) {
        record.insert(m_dm.qeldb());
        return;
    }
    if (!m_bulk.insert)
        m_bulk.insert = std::make_unique<ClientStatement>(*m_bulk.transaction, TransactionRecord::insertStatement());
    record.insert(*m_bulk.insert);
    // The key is taken only once the row is stored, so a failed insert does not leave a gap.
    if (m_bulk.nextTransId != 0 && m_bulk.filerId == record.filerId.trimmed())
        m_bulk.nextTransId = std::max(m_bulk.nextTransId, record.transId + 1);
}

void TransactionStore::refreshViews()
{
    if (m_bulk.active)
        m_bulk.changed = true;
    else
        m_dm.refreshLedgerViews();
}

QString TransactionStore::filer() const
{
    return TextUtils::quote(m_dm.currentFilerId());
}

TransactionRecord TransactionStore::newRecord(int transId) const
{
    const QDateTime now = m_dm.clock().now();
    TransactionRecord r;
    r.filerId = m_dm.currentFilerId();
    r.transTs = now;
    r.transId = transId;
    r.deleted = QStringLiteral("F");
    r.modifiedDate = now;
    r.modifiedUser = QStringLiteral("USER");
    return r;
}

void TransactionStore::twoTones()
{
    if (!m_bulk.active && m_dm.options().sounds())
        m_dm.prompts().twoTones();
}

void TransactionStore::beep()
{
    if (!m_bulk.active && m_dm.options().sounds())
        m_dm.prompts().beep();
}

TransactionStore::Outcome TransactionStore::addTransaction(int nameId, int source, int destination, const QDate &date,
                                                           Currency amount, int masterId, const QString &memo,
                                                           const QString &refNo, int *newId)
{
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
        r.masterTransId = masterId == 0 ? id : masterId;
        r.refNo = refNo;
        insertRecord(r);
        if (newId)
            *newId = r.transId;
    } catch (const QelError &e) {
        m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Error adding transaction.\n") + e.text());
        return Outcome::Done;
    }
    refreshViews();
    return Outcome::Done;
}

bool TransactionStore::postNewTransaction(TransactionRow &row, int source, int destination, int *newId)
{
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
    if (row.state == TransactionRow::State::Editing && row.modified)
        return postTransaction(row);
    return false;
}

bool TransactionStore::postTransaction(TransactionRow &row)
{
    if (!row.modified || row.state == TransactionRow::State::Browse)
        return true;
    TransactionRecord r = row.record;
    r.modifiedDate = m_dm.clock().now();
    r.modifiedUser = QStringLiteral("USER");
    r.deleted = QStringLiteral("F");
    if (r.masterTransId == 0)
        r.masterTransId = r.transId;
    try {
        if (row.state == TransactionRow::State::Inserting)
            insertRecord(r);
        else if (m_bulk.active)
            r.update(*m_bulk.transaction);
        else
            r.update(m_dm.qeldb());
    } catch (const QelError &e) {
        // The screen keeps the row with the user's edits, so nothing typed is lost.
        m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Error posting transaction !\n") + e.text());
        return false;
    }
    row.record = r;
    row.state = TransactionRow::State::Browse;
    row.modified = false;
    twoTones();
    refreshViews();
    return true;
}

void TransactionStore::deleteTransaction(int transId)
{
    const int links = scalar(QStringLiteral("select count(*) from Transact\n"
                                            " where Filerid = %1\n"
                                            "   and MasterTransid <> TransId\n"
                                            "   and MasterTransid = %2")
                                 .arg(filer())
                                 .arg(transId))
                          .toInt();
    if (links > 0) {
        m_dm.prompts().message(
            Prompts::Kind::Error,
            QStringLiteral("Transaction linked to another transaction.\nDelete linked transaction first !"));
        return;
    }
    try {
        execute(
            QStringLiteral("delete from Transact\n where Filerid = %1\n   and TransId = %2").arg(filer()).arg(transId));
        // A deleted highest key is issued again, as outside a bulk job.
        m_bulk.nextTransId = 0;
    } catch (const QelError &) {
        m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Error deleting transaction !"));
    }
    m_dm.setRunStartTime(QDateTime(QDate(1960, 1, 1), QTime(0, 0)));
    beep();
    refreshViews();
}

Currency TransactionStore::billBalance(int billId)
{
    // %1 is the filer, %2 the bill, each twice.
    const QString sql = QStringLiteral("SELECT\n"
                                       "  (T.AMOUNT -\n"
                                       "    COALESCE((SELECT SUM(T1.AMOUNT)\n"
                                       "     FROM TRANSACT T1\n"
                                       "     WHERE T1.FILERID=%1\n"
                                       "     AND T1.MASTERTRANSID=%2\n"
                                       "     AND ((T1.DEBITACCOUNTID = 700 OR T1.DEBITACCOUNTID=100) AND "
                                       "T1.CREDITACCOUNTID=400)),0))\n"
                                       "FROM TRANSACT T\n"
                                       "WHERE T.FILERID=%1\n"
                                       "AND T.TRANSID=%2\n"
                                       "AND (T.DEBITACCOUNTID=400 AND T.CREDITACCOUNTID = 700)");
    return Currency::fromVariant(lookup(m_bulk.billBalance, sql, billId));
}

Currency TransactionStore::debtBalance(int debtId)
{
    const QString amount = QStringLiteral("SELECT AMOUNT\n"
                                          "FROM TRANSACT\n"
                                          "WHERE FILERID=%1\n"
                                          "AND TRANSID=%2\n"
                                          "AND (DEBITACCOUNTID=630 AND CREDITACCOUNTID=1)");
    const QString paid = QStringLiteral("SELECT SUM(AMOUNT)\n"
                                        "FROM TRANSACT\n"
                                        "WHERE FILERID=%1\n"
                                        "AND MASTERTRANSID=%2\n"
                                        "AND (DEBITACCOUNTID=100 AND CREDITACCOUNTID=630)");
    return Currency::fromVariant(lookup(m_bulk.debtAmount, amount, debtId)) -
           Currency::fromVariant(lookup(m_bulk.debtPaid, paid, debtId));
}

QVariant TransactionStore::lookup(std::unique_ptr<ClientStatement> &prepared, const QString &sql, int key)
{
    // The statement's %1 is the filer ID and %2 the key; as text they are a quoted literal and a number.
    if (!m_bulk.active)
        return Sql::scalar(m_dm.qeldb(), sql.arg(filer()).arg(key));
    if (!prepared) {
        QString marked = sql;
        marked.replace(QLatin1String("%1"), QLatin1String("?")).replace(QLatin1String("%2"), QLatin1String("?"));
        prepared = std::make_unique<ClientStatement>(*m_bulk.transaction, marked);
    }
    // Bound in the order the marks appear.
    int position = 0;
    for (qsizetype at = sql.indexOf(QLatin1Char('%')); at >= 0; at = sql.indexOf(QLatin1Char('%'), at + 1)) {
        if (sql.mid(at, 2) == QLatin1String("%1"))
            prepared->bind(position++, m_dm.currentFilerId());
        else if (sql.mid(at, 2) == QLatin1String("%2"))
            prepared->bind(position++, key);
    }
    prepared->execute();
    if (!prepared->next() || prepared->isNull(0))
        return QVariant();
    return QVariant(prepared->toDouble(0));
}

void TransactionStore::setPaidFlag(int transId, bool paid)
{
    if (!m_bulk.active) {
        m_dm.execute(QStringLiteral("UPDATE TRANSACT T\n%1\nWHERE T.FILERID=%2\nAND T.TRANSID=%3")
                         .arg(paid ? QStringLiteral("SET PAID='T'") : QStringLiteral("SET PAID='F'"), filer())
                         .arg(transId));
        return;
    }
    if (!m_bulk.paidFlag)
        m_bulk.paidFlag = std::make_unique<ClientStatement>(
            *m_bulk.transaction, QStringLiteral("UPDATE TRANSACT T\nSET PAID=?\nWHERE T.FILERID=?\nAND T.TRANSID=?"));
    m_bulk.paidFlag->bind(0, paid ? QStringLiteral("T") : QStringLiteral("F"));
    m_bulk.paidFlag->bind(1, m_dm.currentFilerId());
    m_bulk.paidFlag->bind(2, transId);
    m_bulk.paidFlag->execute();
}

std::optional<TransactionRecord> TransactionStore::record(int transId)
{
    if (m_bulk.active)
        return TransactionRecord::load(*m_bulk.transaction, m_dm.currentFilerId(), transId);
    return TransactionRecord::load(m_dm.qeldb(), m_dm.currentFilerId(), transId);
}

void TransactionStore::refreshBillPaid(int transId)
{
    const std::optional<TransactionRecord> row = record(transId);
    if (!row)
        return;
    int bill = 0;
    if (row->debitAccountId == Account::UnpaidBills && row->creditAccountId == Account::OperatingExpenses)
        bill = row->transId;
    else if ((row->debitAccountId == Account::Cash || row->debitAccountId == Account::OperatingExpenses) &&
             row->creditAccountId == Account::UnpaidBills)
        bill = row->masterTransId;
    if (bill == 0)
        return;
    setPaidFlag(bill, billBalance(bill).isZero());
}

TransactionStore::Outcome TransactionStore::payMaster(int masterId, Currency balance, int destination, int nameId,
                                                      const QString &refNo, const QString &memo, Currency amount,
                                                      const QDate &date, int *newId)
{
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
        if (destination == Account::UnpaidBills) {
            m_dm.writeLog(QStringLiteral("Error adding bill payment transaction. ") + e.text());
            m_dm.prompts().message(Prompts::Kind::Error,
                                   QStringLiteral("Error adding bill payment transaction.\n") + e.text());
        } else {
            m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Error adding transaction.\n") + e.text());
        }
        return Outcome::Done;
    }
    setPaidFlag(masterId, amount == balance);
    refreshViews();
    return Outcome::Done;
}

TransactionStore::Outcome TransactionStore::payBillTransaction(int billId, int nameId, const QString &refNo,
                                                               const QString &memo, Currency amount, const QDate &date,
                                                               int *newId)
{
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
    const std::optional<TransactionRecord> row = record(transId);
    const int master = row ? row->masterTransId : 0;
    execute(QStringLiteral("DELETE FROM TRANSACT\nWHERE FILERID=%1\nAND TRANSID=%2").arg(filer()).arg(transId));
    m_bulk.nextTransId = 0;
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
    QString sql = QStringLiteral("Select sum(Amount) From Transact\nWhere FilerId = %1\n")
                      .arg(TextUtils::quote(filerId.trimmed()));
    if (source != 0)
        sql += QStringLiteral("and DebitAccountId = %1\n").arg(source);
    if (destination != 0)
        sql += QStringLiteral("and CreditAccountId = %1\n").arg(destination);
    sql += QStringLiteral("and TransDate >= %1\nand TransDate < %2")
               .arg(TextUtils::dateLiteral(from), TextUtils::dateLiteral(to.addDays(1)));
    return Currency::fromVariant(scalar(sql));
}
