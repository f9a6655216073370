#include "TransactionRecord.h"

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
