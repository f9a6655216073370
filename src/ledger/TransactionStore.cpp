#include "TransactionStore.h"

#include "Accounts.h"

#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "core/Tdm.h"
#include "core/TextUtils.h"

int TransactionStore::nextId(const QString &table, const QString &column)
{
    return m_dm.nextId(table, column);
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
    if (m_dm.options().sounds())
        m_dm.prompts().twoTones();
}

void TransactionStore::beep()
{
    if (m_dm.options().sounds())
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
        if (newId)
            *newId = id;
        TransactionRecord r = newRecord(id);
        r.transDate = date;
        r.nameId = nameId;
        r.debitAccountId = source;
        r.creditAccountId = destination;
        r.amount = amount;
        r.transMemo = memo;
        r.masterTransId = masterId == 0 ? id : masterId;
        r.refNo = refNo;
        r.insert(m_dm.qeldb());
    } catch (const QelError &e) {
        m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Error adding transaction.\n") + e.text());
        return Outcome::Done;
    }
    m_dm.refreshLedgerViews();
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
        if (newId)
            *newId = row.record.transId;
        row.modified = true;
        return postTransaction(row);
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
            r.insert(m_dm.qeldb());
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
    m_dm.refreshLedgerViews();
    return true;
}

void TransactionStore::deleteTransaction(int transId)
{
    const int links = Sql::scalar(m_dm.qeldb(), QStringLiteral("select count(*) from Transact\n"
                                                               " where Filerid = %1\n"
                                                               "   and MasterTransid <> TransId\n"
                                                               "   and MasterTransid = %2")
                                                    .arg(filer())
                                                    .arg(transId))
                          .toInt();
    if (links > 0) {
        m_dm.prompts().message(Prompts::Kind::Error,
                               QStringLiteral("Transaction linked to another transaction.\nDelete linked transaction first !"));
        return;
    }
    try {
        m_dm.execute(QStringLiteral("delete from Transact\n where Filerid = %1\n   and TransId = %2").arg(filer()).arg(transId));
    } catch (const QelError &) {
        m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Error deleting transaction !"));
    }
    m_dm.setRunStartTime(QDateTime(QDate(1960, 1, 1), QTime(0, 0)));
    beep();
    m_dm.refreshLedgerViews();
}

Currency TransactionStore::billBalance(int billId)
{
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
                                       "AND (T.DEBITACCOUNTID=400 AND T.CREDITACCOUNTID = 700)")
                            .arg(filer())
                            .arg(billId);
    return Currency::fromVariant(Sql::scalar(m_dm.qeldb(), sql));
}

Currency TransactionStore::debtBalance(int debtId)
{
    const Currency amount = Currency::fromVariant(Sql::scalar(m_dm.qeldb(), QStringLiteral("SELECT AMOUNT\n"
                                                                                           "FROM TRANSACT\n"
                                                                                           "WHERE FILERID=%1\n"
                                                                                           "AND TRANSID=%2\n"
                                                                                           "AND (DEBITACCOUNTID=630 AND "
                                                                                           "CREDITACCOUNTID=1)")
                                                                                .arg(filer())
                                                                                .arg(debtId)));
    const Currency paid = Currency::fromVariant(Sql::scalar(m_dm.qeldb(), QStringLiteral("SELECT SUM(AMOUNT)\n"
                                                                                         "FROM TRANSACT\n"
                                                                                         "WHERE FILERID=%1\n"
                                                                                         "AND MASTERTRANSID=%2\n"
                                                                                         "AND (DEBITACCOUNTID=100 AND "
                                                                                         "CREDITACCOUNTID=630)")
                                                                              .arg(filer())
                                                                              .arg(debtId)));
    return amount - paid;
}

void TransactionStore::setPaidFlag(int transId, bool paid)
{
    m_dm.execute(QStringLiteral("UPDATE TRANSACT T\n%1\nWHERE T.FILERID=%2\nAND T.TRANSID=%3")
                     .arg(paid ? QStringLiteral("SET PAID='T'") : QStringLiteral("SET PAID='F'"), filer())
                     .arg(transId));
}

void TransactionStore::refreshBillPaid(int transId)
{
    const std::optional<TransactionRecord> row = TransactionRecord::load(m_dm.qeldb(), m_dm.currentFilerId(), transId);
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
        const int id = nextId(QStringLiteral("Transact"), QStringLiteral("Transid"));
        if (newId)
            *newId = id;
        TransactionRecord r = newRecord(id);
        r.transDate = date;
        r.nameId = nameId;
        r.debitAccountId = Account::Cash;
        r.creditAccountId = destination;
        r.amount = amount;
        r.transMemo = memo;
        r.masterTransId = masterId;
        r.refNo = refNo;
        r.insert(m_dm.qeldb());
    } catch (const QelError &e) {
        if (destination == Account::UnpaidBills) {
            m_dm.writeLog(QStringLiteral("Error adding bill payment transaction. ") + e.text());
            m_dm.prompts().message(Prompts::Kind::Error,
                                   QStringLiteral("Error adding bill paymenent transaction.\n") + e.text());
        } else {
            m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Error adding transaction.\n") + e.text());
        }
        return Outcome::Done;
    }
    setPaidFlag(masterId, amount == balance);
    m_dm.refreshLedgerViews();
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
    const std::optional<TransactionRecord> row = TransactionRecord::load(m_dm.qeldb(), m_dm.currentFilerId(), transId);
    const int master = row ? row->masterTransId : 0;
    m_dm.execute(QStringLiteral("DELETE FROM TRANSACT\nWHERE FILERID=%1\nAND TRANSID=%2").arg(filer()).arg(transId));
    if (master != 0)
        setPaidFlag(master, (bill ? billBalance(master) : debtBalance(master)).isZero());
    beep();
    m_dm.refreshLedgerViews();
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
    QString sql = QStringLiteral("Select sum(Amount) From Transact\nWhere FilerId = %1\n").arg(TextUtils::quote(filerId.trimmed()));
    if (source != 0)
        sql += QStringLiteral("and DebitAccountId = %1\n").arg(source);
    if (destination != 0)
        sql += QStringLiteral("and CreditAccountId = %1\n").arg(destination);
    sql += QStringLiteral("and TransDate >= %1\nand TransDate < %2")
               .arg(TextUtils::dateLiteral(from), TextUtils::dateLiteral(to.addDays(1)));
    return Currency::fromVariant(Sql::scalar(m_dm.qeldb(), sql));
}
