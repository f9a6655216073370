/*
 * Reads committee header rows from ORGS and checks whether the open committee changed during this
 * run. Both header lookups share one column list and firstRow; the change check counts rows
 * modified since DataModule's run start time.
 */
#include "MainWindowData.h"

#include "DataModule.h"
#include "Sql.h"
#include "TextUtils.h"

namespace {
const QString HeaderColumns = QStringLiteral("select FILERID, NAME, GENREPORTFLAG, GENREPORTDATE from ORGS");

// Only the first row of the result is read; an empty result gives no header.
std::optional<CommitteeHeader> firstRow(DataModule &dm, const QString &sql)
{
    QSqlQuery query = Sql::select(dm.qeldb(), sql);
    if (!query.next())
        return std::nullopt;
    CommitteeHeader header;
    header.filerId = query.value(0).toString().trimmed();
    header.name = query.value(1).toString();
    header.genReportFlag = query.value(2).toString();
    // A NULL date stays an invalid QDateTime, which filingReminder treats as no reminder due.
    if (!query.value(3).isNull())
        header.genReportDate = query.value(3).toDateTime();
    return header;
}
// The count of a table's rows of a committee modified at or after a time.
QString changeCountSql(const QString &table, const QString &filerId, const QDateTime &since)
{
    return QStringLiteral("select count(*) from ") + table + QLatin1Char('\n') + QStringLiteral("where filerid = ") +
           TextUtils::quote(filerId) + QLatin1Char('\n') + QStringLiteral("and Modified_Date >= ") +
           TextUtils::dateTimeLiteral(since);
}
} // namespace

std::optional<CommitteeHeader> MainWindowData::committee(DataModule &dm, const QString &filerId)
{
    return firstRow(dm, HeaderColumns + QStringLiteral(" where FILERID = ") + TextUtils::quote(filerId.trimmed()));
}

std::optional<CommitteeHeader> MainWindowData::firstCommittee(DataModule &dm)
{
    // There is no ORDER BY, so the database decides which row comes first.
    return firstRow(dm, HeaderColumns);
}

bool MainWindowData::dataChangedInRun(DataModule &dm)
{
    for (const QString &table : {QStringLiteral("TRANSACT"), QStringLiteral("NAMELIST")}) {
        // A null QVariant converts to 0. The loop stops at the first table with changes, so
        // NAMELIST is counted only when TRANSACT has none.
        const QVariant count = Sql::scalar(dm.qeldb(), changeCountSql(table, dm.currentFilerId(), dm.runStartTime()));
        if (count.toInt() > 0)
            return true;
    }
    return false;
}
