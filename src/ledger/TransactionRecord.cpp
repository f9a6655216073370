#include "TransactionRecord.h"

#include "core/ClientStatement.h"
#include "core/ClientTransaction.h"
#include "core/Database.h"
#include "core/QelError.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const char *const Columns[] = {"FILERID",
                               "TRANSID",
                               "TRANSTS",
                               "MASTERTRANSID",
                               "TRANSDATE",
                               "AMOUNT",
                               "NAMEID",
                               "CREDITACCOUNTID",
                               "DEBITACCOUNTID",
                               "BENEFIT",
                               "REFNO",
                               "RECEIPTNO",
                               "PAID",
                               "EVENTCODE",
                               "EVENTDATE",
                               "TRANSMEMO",
                               "CECSOLICITORNAMEID",
                               "DEPOSITBATCH",
                               "MODIFIED_DATE",
                               "MODIFIED_USER",
                               "CLEARED",
                               "DELETED",
                               "CANDIDATEID",
                               "STARTDATE",
                               "ENDDATE",
                               "MEDIATYPE",
                               "ENTITYID"};

QVariant text(const QString &value)
{
    return value.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value);
}

QVariant date(const QDate &value)
{
    return value.isValid() ? QVariant(QDateTime(value, QTime(0, 0))) : QVariant(QMetaType::fromType<QDateTime>());
}

QVariant dateTime(const QDateTime &value)
{
    return value.isValid() ? QVariant(value) : QVariant(QMetaType::fromType<QDateTime>());
}

QVariant optionalInt(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<int>());
}

QList<QVariant> valuesOf(const TransactionRecord &r)
{
    return {r.filerId.trimmed(),
            r.transId,
            dateTime(r.transTs),
            r.masterTransId,
            date(r.transDate),
            r.amount.toDouble(),
            r.nameId,
            r.creditAccountId,
            r.debitAccountId,
            text(r.benefit),
            text(r.refNo),
            text(r.receiptNo),
            text(r.paid),
            text(r.eventCode),
            date(r.eventDate),
            text(r.transMemo),
            optionalInt(r.cecSolicitorNameId),
            text(r.depositBatch),
            dateTime(r.modifiedDate),
            text(r.modifiedUser),
            text(r.cleared),
            text(r.deleted),
            optionalInt(r.candidateId),
            date(r.startDate),
            date(r.endDate),
            text(r.mediaType),
            text(r.entityId)};
}

std::optional<int> optionalIntOf(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

QString columnList()
{
    QStringList names;
    for (const char *column : Columns)
        names << QLatin1String(column);
    return names.join(QLatin1Char(','));
}

// Binds the row's values in the order of Columns, from parameter 0 on; returns the next parameter.
int bindValues(ClientStatement &statement, const TransactionRecord &r)
{
    const auto text = [&statement](int index, const QString &value) {
        if (value.isEmpty())
            statement.bindNull(index);
        else
            statement.bind(index, value);
    };
    const auto date = [&statement](int index, const QDate &value) {
        statement.bind(index, value.isValid() ? QDateTime(value, QTime(0, 0)) : QDateTime());
    };
    const auto optionalInt = [&statement](int index, const std::optional<int> &value) {
        if (value)
            statement.bind(index, *value);
        else
            statement.bindNull(index);
    };
    statement.bind(0, r.filerId.trimmed());
    statement.bind(1, r.transId);
    statement.bind(2, r.transTs);
    statement.bind(3, r.masterTransId);
    date(4, r.transDate);
    statement.bind(5, r.amount.toDouble());
    statement.bind(6, r.nameId);
    statement.bind(7, r.creditAccountId);
    statement.bind(8, r.debitAccountId);
    text(9, r.benefit);
    text(10, r.refNo);
    text(11, r.receiptNo);
    text(12, r.paid);
    text(13, r.eventCode);
    date(14, r.eventDate);
    text(15, r.transMemo);
    optionalInt(16, r.cecSolicitorNameId);
    text(17, r.depositBatch);
    statement.bind(18, r.modifiedDate);
    text(19, r.modifiedUser);
    text(20, r.cleared);
    text(21, r.deleted);
    optionalInt(22, r.candidateId);
    date(23, r.startDate);
    date(24, r.endDate);
    text(25, r.mediaType);
    text(26, r.entityId);
    return int(std::size(Columns));
}

} // namespace

TransactionRecord TransactionRecord::fromRecord(const QSqlRecord &q)
{
    TransactionRecord r;
    r.filerId = q.value(QStringLiteral("FILERID")).toString().trimmed();
    r.transId = q.value(QStringLiteral("TRANSID")).toInt();
    r.transTs = q.value(QStringLiteral("TRANSTS")).toDateTime();
    r.masterTransId = q.value(QStringLiteral("MASTERTRANSID")).toInt();
    r.transDate = q.value(QStringLiteral("TRANSDATE")).toDateTime().date();
    r.amount = Currency::fromVariant(q.value(QStringLiteral("AMOUNT")));
    r.nameId = q.value(QStringLiteral("NAMEID")).toInt();
    r.creditAccountId = q.value(QStringLiteral("CREDITACCOUNTID")).toInt();
    r.debitAccountId = q.value(QStringLiteral("DEBITACCOUNTID")).toInt();
    r.benefit = q.value(QStringLiteral("BENEFIT")).toString();
    r.refNo = q.value(QStringLiteral("REFNO")).toString();
    r.receiptNo = q.value(QStringLiteral("RECEIPTNO")).toString();
    r.paid = q.value(QStringLiteral("PAID")).toString();
    r.eventCode = q.value(QStringLiteral("EVENTCODE")).toString();
    r.eventDate = q.value(QStringLiteral("EVENTDATE")).toDateTime().date();
    r.transMemo = q.value(QStringLiteral("TRANSMEMO")).toString();
    r.cecSolicitorNameId = optionalIntOf(q.value(QStringLiteral("CECSOLICITORNAMEID")));
    r.depositBatch = q.value(QStringLiteral("DEPOSITBATCH")).toString();
    r.modifiedDate = q.value(QStringLiteral("MODIFIED_DATE")).toDateTime();
    r.modifiedUser = q.value(QStringLiteral("MODIFIED_USER")).toString();
    r.cleared = q.value(QStringLiteral("CLEARED")).toString();
    r.deleted = q.value(QStringLiteral("DELETED")).toString();
    r.candidateId = optionalIntOf(q.value(QStringLiteral("CANDIDATEID")));
    r.startDate = q.value(QStringLiteral("STARTDATE")).toDateTime().date();
    r.endDate = q.value(QStringLiteral("ENDDATE")).toDateTime().date();
    r.mediaType = q.value(QStringLiteral("MEDIATYPE")).toString();
    r.entityId = q.value(QStringLiteral("ENTITYID")).toString();
    return r;
}

std::optional<TransactionRecord> TransactionRecord::load(const QSqlDatabase &db, const QString &filerId, int transId)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT * FROM TRANSACT WHERE FILERID = :FILERID AND TRANSID = :TRANSID"));
    query.bindValue(QStringLiteral(":FILERID"), filerId.trimmed());
    query.bindValue(QStringLiteral(":TRANSID"), transId);
    if (!query.exec())
        Database::raise(query);
    if (!query.next())
        return std::nullopt;
    return fromRecord(query.record());
}

QSqlQuery TransactionRecord::prepareInsert(const QSqlDatabase &db)
{
    QStringList names;
    QStringList marks;
    for (const char *column : Columns) {
        names << QLatin1String(column);
        marks << QStringLiteral("?");
    }
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("INSERT INTO TRANSACT (%1) VALUES (%2)")
                           .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))))
        Database::raise(query);
    return query;
}

void TransactionRecord::insert(QSqlQuery &preparedInsert) const
{
    const QList<QVariant> values = valuesOf(*this);
    for (int i = 0; i < values.size(); ++i)
        preparedInsert.bindValue(i, values.at(i));
    if (!preparedInsert.exec())
        Database::raise(preparedInsert);
}

void TransactionRecord::insert(const QSqlDatabase &db) const
{
    QSqlQuery query = prepareInsert(db);
    insert(query);
}

void TransactionRecord::update(const QSqlDatabase &db) const
{
    QStringList assignments;
    for (const char *column : Columns)
        assignments << QLatin1String(column) + QStringLiteral(" = ?");
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE TRANSACT SET %1 WHERE FILERID = ? AND TRANSID = ?")
                      .arg(assignments.join(QStringLiteral(", "))));
    for (const QVariant &value : valuesOf(*this))
        query.addBindValue(value);
    query.addBindValue(filerId.trimmed());
    query.addBindValue(transId);
    if (!query.exec())
        Database::raise(query);
    if (query.numRowsAffected() == 0)
        throw QelError(QStringLiteral("The transaction %1 no longer exists.").arg(transId));
}

std::optional<TransactionRecord> TransactionRecord::load(ClientTransaction &transaction, const QString &filerId,
                                                         int transId)
{
    ClientStatement query(
        transaction, QStringLiteral("SELECT %1 FROM TRANSACT WHERE FILERID = ? AND TRANSID = ?").arg(columnList()));
    query.bind(0, filerId.trimmed());
    query.bind(1, transId);
    query.execute();
    if (!query.next())
        return std::nullopt;
    const auto optionalInt = [&query](int column) {
        return query.isNull(column) ? std::nullopt : std::optional<int>(query.toInt(column));
    };
    TransactionRecord r;
    r.filerId = query.toString(0).trimmed();
    r.transId = query.toInt(1);
    r.transTs = query.toDateTime(2);
    r.masterTransId = query.toInt(3);
    r.transDate = query.toDate(4);
    r.amount = query.isNull(5) ? Currency() : Currency::fromDouble(query.toDouble(5));
    r.nameId = query.toInt(6);
    r.creditAccountId = query.toInt(7);
    r.debitAccountId = query.toInt(8);
    r.benefit = query.toString(9);
    r.refNo = query.toString(10);
    r.receiptNo = query.toString(11);
    r.paid = query.toString(12);
    r.eventCode = query.toString(13);
    r.eventDate = query.toDate(14);
    r.transMemo = query.toString(15);
    r.cecSolicitorNameId = optionalInt(16);
    r.depositBatch = query.toString(17);
    r.modifiedDate = query.toDateTime(18);
    r.modifiedUser = query.toString(19);
    r.cleared = query.toString(20);
    r.deleted = query.toString(21);
    r.candidateId = optionalInt(22);
    r.startDate = query.toDate(23);
    r.endDate = query.toDate(24);
    r.mediaType = query.toString(25);
    r.entityId = query.toString(26);
    return r;
}

QString TransactionRecord::insertStatement()
{
    QStringList marks;
    for (size_t i = 0; i < std::size(Columns); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO TRANSACT (%1) VALUES (%2)").arg(columnList(), marks.join(QLatin1Char(',')));
}

void TransactionRecord::insert(ClientStatement &preparedInsert) const
{
    bindValues(preparedInsert, *this);
    preparedInsert.execute();
}

void TransactionRecord::update(ClientTransaction &transaction) const
{
    QStringList assignments;
    for (const char *column : Columns)
        assignments << QLatin1String(column) + QStringLiteral(" = ?");
    ClientStatement query(transaction, QStringLiteral("UPDATE TRANSACT SET %1 WHERE FILERID = ? AND TRANSID = ?")
                                           .arg(assignments.join(QStringLiteral(", "))));
    const int next = bindValues(query, *this);
    query.bind(next, filerId.trimmed());
    query.bind(next + 1, transId);
    query.execute();
    if (query.rowsAffected() == 0)
        throw QelError(QStringLiteral("The transaction %1 no longer exists.").arg(transId));
}
