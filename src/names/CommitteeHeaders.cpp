/*
 * Reads committee headers from ORGS and checks whether a committee's TRANSACT or NAMELIST rows
 * were modified since a time. Each query is built as text, with values quoted through TextUtils.
 * firstRow turns the first result row into a CommitteeHeader, or none when the result is empty.
 */
#include "CommitteeHeaders.h"

#include "core/Sql.h"
#include "core/TextUtils.h"

#include <QSqlQuery>

namespace {
const QString HeaderColumns = QStringLiteral("select FILERID, NAME, GENREPORTFLAG, GENREPORTDATE from ORGS");

std::optional<CommitteeHeader> firstRow(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query = Sql::select(db, sql);
    // Only the first row is read; any further rows are ignored.
    if (!query.next())
        return std::nullopt;
    CommitteeHeader header;
    header.filerId = query.value(0).toString().trimmed();
    header.name = query.value(1).toString();
    header.genReportFlag = query.value(2).toString();
    // A NULL report date leaves genReportDate at its default.
    if (!query.value(3).isNull())
        header.genReportDate = query.value(3).toDateTime();
    return header;
}

// The count of a table's rows of a committee modified at or after a time.
QString changeCountSql(const QString &table, const QString &filerId, const QDateTime &since)
{
    // Gives three lines of text: "select count(*) from TRANSACT", then the quoted filer id test,
    // then the Modified_Date test against the time literal.
    return QStringLiteral("select count(*) from ") + table + QLatin1Char('\n') + QStringLiteral("where filerid = ") +
           TextUtils::quote(filerId) + QLatin1Char('\n') + QStringLiteral("and Modified_Date >= ") +
           TextUtils::dateTimeLiteral(since);
}
} // namespace

namespace CommitteeHeaders {

std::optional<CommitteeHeader> find(const QSqlDatabase &db, const QString &filerId)
{
    return firstRow(db, HeaderColumns + QStringLiteral(" where FILERID = ") + TextUtils::quote(filerId.trimmed()));
}

std::optional<CommitteeHeader> first(const QSqlDatabase &db)
{
    return firstRow(db, HeaderColumns);
}

bool changedSince(const QSqlDatabase &db, const QString &filerId, const QDateTime &since)
{
    for (const QString &table : {QStringLiteral("TRANSACT"), QStringLiteral("NAMELIST")}) {
        // Stops at the first table with any such row, so NAMELIST is counted only when TRANSACT
        // has none.
        if (Sql::scalar(db, changeCountSql(table, filerId, since)).toInt() > 0)
            return true;
    }
    return false;
}

} // namespace CommitteeHeaders
