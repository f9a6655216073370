#pragma once

#include "TReportSetupItem.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The SQL texts behind the schedules, built line by line. Dates are inclusive calendar dates; every range
// ends before the day after its last date.
namespace ScheduleQueries {
// The account-pair condition lines of a schedule, for the inside of "AND (" ... ")".
QStringList pairLines(const TReportSetupTrans &trans);
// The rows of an ordinary schedule in the period: non-zero amounts, by date, name and transaction number.
QString rowQuery(const TReportSetupItem &item, const QString &filerId, const QDate &periodBegin,
                 const QDate &periodEnd);
// A row's running balance, with the parameters FILERID, NAMEID, TRANSDATE (twice) and TRANSID.
QString balanceQuery(const TReportSetupItem &item, const QDate &cycleStart);
// What each name gave through the schedule's accounts from the cycle start up to the period begin, one
// row per NAMEID: the opening of every running balance in one read.
QString openingBalancesQuery(const TReportSetupItem &item, const QString &filerId, const QDate &cycleStart,
                             const QDate &periodBegin);
// The bills (400 to 700) dated up to the period end, by name and date. Schedule F-3 lists those that the
// credits and payments dated up to the period end do not settle (f3SettlementsQuery's SETTLED).
QString f3RowQuery(const QString &filerId, const QDate &periodEnd);
// Per bill (MASTERTRANSID), the credits (700 to 400) and payments (100 to 400) dated up to the period end:
// all of them (SETTLED), and those made with the bill's own name dated before the period begin
// (PRIORSETTLED) and inside the period (PERIODSETTLED).
QString f3SettlementsQuery(const QString &filerId, const QDate &periodBegin, const QDate &periodEnd);
// A row query (rowQuery, f3RowQuery) that reads only the given columns: its "SELECT *" line names them.
QString selecting(const QString &rowQuery, const QStringList &columns);
} // namespace ScheduleQueries
