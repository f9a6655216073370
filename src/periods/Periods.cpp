/*
 * Reads the PERIODS table. Each query builds its SQL text with the cycle, period number or a date
 * literal spliced in, runs it on the data module's database, and maps the result to a date, a
 * count or Period rows through the column table below. The file also works out the first day of a
 * committee's contribution window from its ORGS and OFFCODE rows. It builds the status-bar line
 * from the current cycle and period held in the options.
 */
#include "Periods.h"

#include "core/DataModule.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"

#include <QLocale>

namespace {
// A NULL result, such as min() over no rows, gives an invalid QDate; any other value is read as a
// date-time and cut to its date.
QDate dateOf(const QVariant &value)
{
    return value.isNull() ? QDate() : value.toDateTime().date();
}

using PeriodColumn = RecordColumn<Periods::Period>;

// Maps PERIODS column names to Period fields; periodFrom reads a query's row through these names,
// so the row's column order does not matter.
const PeriodColumn PeriodColumns[] = {
    {"CYCLE", &Periods::Period::cycle},
    {"PERIODID", &Periods::Period::periodId},
    {"PERIODNAME", &Periods::Period::name},
    {"BEGINDATE", &Periods::Period::beginDate},
    {"ENDDATE", &Periods::Period::endDate},
    {"BEGINFILINGDATE", &Periods::Period::beginFilingDate},
    {"ENDFILINGDATE", &Periods::Period::endFilingDate},
    {"SPECIALREPORT", &Periods::Period::specialReport},
};

// The header gives the key as (CYCLE, PERIODID), the first two entries of the column list.
const RecordTable<Periods::Period> PeriodTable{"PERIODS", PeriodColumns, 2};
} // namespace

const RecordTable<Periods::Period> &Periods::table()
{
    return PeriodTable;
}

Periods::Period Periods::periodFrom(const QSqlQuery &query)
{
    return PeriodTable.fromRecord(query.record());
}

namespace {
// "mmm d, yyyy" in English whatever the desktop's language.
QString statusDate(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("MMM d, yyyy"));
}
} // namespace

QDate Periods::cycleBegin(int cycle) const
{
    return dateOf(
        Sql::scalar(m_dm.qeldb(), QStringLiteral("select min(begindate) from periods where cycle = %1").arg(cycle)));
}

QDate Periods::cycleEnd(int cycle) const
{
    return dateOf(
        Sql::scalar(m_dm.qeldb(), QStringLiteral("select max(enddate) from periods where cycle = %1").arg(cycle)));
}

bool Periods::dateInPeriod(int cycle, int period, const QDate &date) const
{
    const QString literal = TextUtils::dateLiteral(date);
    // ENDDATE + 1 with a strict less-than lets the whole last day count: a period ending 03/31
    // admits a date of 03/31 but not 04/01.
    return Sql::scalar(m_dm.qeldb(), QStringLiteral("select count(*)\n"
                                                    "from Periods\n"
                                                    "where %1 >= BEGINDATE\n"
                                                    "  and %1 < ENDDATE + 1\n"
                                                    "  and cycle =%2\n"
                                                    "  and periodid =%3")
                                         .arg(literal)
                                         .arg(cycle)
                                         .arg(period))
               .toInt() > 0;
}

bool Periods::dateInCurrentPeriod(const QDate &date) const
{
    // With the period check disabled no query runs and every date passes.
    if (m_dm.options().disablePeriodCheck())
        return true;
    return dateInPeriod(m_dm.options().currentCycle(), m_dm.options().currentPeriod(), date);
}

Periods::CyclePeriod Periods::periodOfDate(const QDate &date) const
{
    const QString literal = TextUtils::dateLiteral(date);
    // Overlapping periods can all match the date; the ORDER BY plus reading only the first row
    // picks the one that began first.
    QSqlQuery query = Sql::select(m_dm.qeldb(), QStringLiteral("select cycle, periodid\n"
                                                               "from Periods\n"
                                                               "where %1 >= BEGINDATE\n"
                                                               "  and %1 < ENDDATE + 1\n"
                                                               "ORDER BY BEGINDATE, CYCLE, PERIODID")
                                                    .arg(literal));
    // No period holds the date, so (0, 0) is returned.
    if (!query.next())
        return {};
    return {query.value(0).toInt(), query.value(1).toInt()};
}

bool Periods::cycleHasPeriods(int cycle) const
{
    return Sql::scalar(m_dm.qeldb(), QStringLiteral("select count(*) from Periods where cycle = %1").arg(cycle))
               .toInt() > 0;
}

int Periods::newestCycle() const
{
    // max() over an empty table is NULL, which toInt() turns into 0.
    return Sql::scalar(m_dm.qeldb(), QStringLiteral("select max(cycle) from Periods")).toInt();
}

int Periods::newestPeriodOf(int cycle) const
{
    QSqlQuery query = Sql::select(m_dm.qeldb(), QStringLiteral("select periodid from Periods\n"
                                                               " where cycle = %1\n"
                                                               " order by enddate desc, begindate desc, periodid desc")
                                                    .arg(cycle));
    // The first row of the descending sort is the period that ends last; no rows gives 0.
    return query.next() ? query.value(0).toInt() : 0;
}

std::optional<Periods::Period> Periods::period(int cycle, int periodId) const
{
    QSqlQuery query = Sql::select(m_dm.qeldb(), QStringLiteral("select * from Periods\n"
                                                               " where Cycle = %1\n"
                                                               "   and PeriodID = %2")
                                                    .arg(cycle)
                                                    .arg(periodId));
    if (!query.next())
        return std::nullopt;
    return periodFrom(query);
}

QList<Periods::Period> Periods::allPeriods() const
{
    QSqlQuery query = Sql::select(m_dm.qeldb(), QStringLiteral("SELECT * FROM PERIODS\nORDER BY CYCLE, PERIODID"));
    QList<Period> list;
    while (query.next())
        list.append(periodFrom(query));
    return list;
}

int Periods::cycleStartYear(int cycle, int committeeTypeId, int candidateYear, int officeTerm)
{
    // Only committee types 1, 9 and 11 get a computed start year; any other type's window starts
    // at the cycle itself.
    if (committeeTypeId != 1 && committeeTypeId != 9 && committeeTypeId != 11)
        return cycle;
    // A missing candidate year falls back to the cycle, and a missing office term falls back to 2
    // years.
    const int year = candidateYear > 0 ? candidateYear : cycle;
    const int term = officeTerm > 0 ? officeTerm : 2;
    // Rounds the year down to even, then steps back a term less two years: candidate year 2024
    // with a 4-year term gives 2024 - 0 - 4 + 2 = 2022; with the 2-year default it gives 2024.
    int start = year - (year % 2) - term + 2;
    // A start after the cycle moves back by whole terms: candidate year 2028, term 4, cycle 2024
    // gives 2026 first, then 2022.
    while (start > cycle)
        start -= term;
    return start;
}

QDate Periods::committeeCycleStart(int cycle) const
{
    // These zeros stay when the committee row is missing, so cycleStartYear then returns the
    // cycle.
    int typeId = 0;
    int year = 0;
    int term = 0;
    // The left join keeps the committee when its office has no OFFCODE row; OFFICETERM is then
    // NULL, reads as 0 and takes the 2-year default.
    QSqlQuery committee =
        Sql::select(m_dm.qeldb(), QStringLiteral("select O.COMMITTEETYPEID, O.CANDYEAR, C.OFFICETERM\n"
                                                 "from ORGS O left join OFFCODE C\n"
                                                 "on C.OFFICEID = O.CANDOFFICEID\n"
                                                 "where O.FILERID = %1")
                                      .arg(TextUtils::quote(m_dm.currentFilerId())));
    if (committee.next()) {
        typeId = committee.value(0).toInt();
        year = committee.value(1).toInt();
        term = committee.value(2).toInt();
    }
    // The start year is looked up as a cycle, and its earliest period begin is the window start; a
    // start year with no periods gives an invalid date.
    return cycleBegin(cycleStartYear(cycle, typeId, year, term));
}

QString Periods::statusLine() const
{
    const int cycle = m_dm.options().currentCycle();
    // With cycle 0 no query runs and the status line is empty.
    if (cycle == 0)
        return QString();
    const std::optional<Period> p = period(cycle, m_dm.options().currentPeriod());
    if (!p)
        return QString();
    // The filing range ends on the last filing day, one day before the stored ENDFILINGDATE.
    return QStringLiteral("Current Period:  %1 through %2    Filing Period:  %3 through %4")
        .arg(statusDate(p->beginDate), statusDate(p->endDate), statusDate(p->beginFilingDate),
             statusDate(p->lastFilingDay()));
}
