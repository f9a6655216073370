/*
 * Inserts committee, name and transaction rows through prepared statements run by Sql::exec,
 * filling the columns tests don't check with fixed text. insertTransaction is the one helper that
 * reads before it writes: it asks TRANSACT for the filer's next TRANSID and then writes through
 * TransactionRecord::insert, not raw SQL.
 */
#include "Fixtures.h"

#include "core/Currency.h"
#include "core/Sql.h"
#include "ledger/TransactionRecord.h"

#include <QDateTime>
#include <QSqlQuery>

namespace Fixtures {

void insertCommittee(const QSqlDatabase &db, const QString &filerId, int committeeTypeId, const QString &name)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, CITY, STATE, ZIP, "
                                 "CHNAME, TRNAME, MODIFIED_DATE, MODIFIED_USER, DELETED) "
                                 "VALUES (?, ?, ?, '1 Main St', 'Verde', 'VD', '85001', 'CHAIR', 'TREASURER', ?, "
                                 "'USER', 'F')"));
    query.addBindValue(filerId);
    query.addBindValue(committeeTypeId);
    query.addBindValue(name);
    // MODIFIED_DATE takes the wall clock, not a test clock, so tests cannot compare it with a
    // fixed time.
    query.addBindValue(QDateTime::currentDateTime());
    Sql::exec(query);
}

int insertName(const QSqlDatabase &db, const QString &filerId, int nameId, int nameTypeId, const QString &name)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, ADDRESS1, CITY, "
                                 "STATE, ZIP, MODIFIED_DATE, MODIFIED_USER, DELETED) "
                                 "VALUES (?, ?, ?, ?, ?, '2 Oak St', 'Verde', 'VD', '85001', ?, 'USER', 'F')"));
    // One timestamp feeds both NAMETS and MODIFIED_DATE, so the two columns match exactly.
    const QDateTime now = QDateTime::currentDateTime();
    query.addBindValue(filerId);
    query.addBindValue(nameId);
    query.addBindValue(now);
    query.addBindValue(nameTypeId);
    query.addBindValue(name);
    query.addBindValue(now);
    Sql::exec(query);
    return nameId;
}

int insertTransaction(const QSqlDatabase &db, const QString &filerId, int nameId, int source, int destination,
                      const QDate &date, qint64 cents, int master, const QString &memo, const QString &paid)
{
    QSqlQuery next(db);
    // COALESCE gives a filer with no rows TRANSID 1; otherwise it is the highest plus one, so
    // existing 1 and 4 give 5 and gaps are never reused.
    next.prepare(QStringLiteral("SELECT COALESCE(MAX(TRANSID), 0) + 1 FROM TRANSACT WHERE FILERID = ?"));
    next.addBindValue(filerId);
    Sql::exec(next);
    next.next();
    TransactionRecord r;
    r.filerId = filerId;
    r.transId = next.value(0).toInt();
    r.transTs = QDateTime(QDate(2018, 5, 1), QTime(9, 0));
    r.transDate = date;
    r.nameId = nameId;
    r.debitAccountId = source;
    r.creditAccountId = destination;
    r.amount = Currency::fromCents(cents);
    // A master of 0 makes the row its own master, as a standalone transaction.
    r.masterTransId = master == 0 ? r.transId : master;
    r.paid = paid;
    r.transMemo = memo;
    r.deleted = QStringLiteral("F");
    r.insert(db);
    return r.transId;
}

} // namespace Fixtures
