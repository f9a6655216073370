#pragma once

#include "core/RecordTable.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class QSqlQuery;

class DataModule;

// Reporting periods and cycles of the PERIODS table, the current-period date test, and the window of
// dates over which the current committee's contributions count toward a limit.
class Periods {
public:
    struct CyclePeriod {
        int cycle = 0;
        int period = 0;
        friend bool operator==(const CyclePeriod &, const CyclePeriod &) = default;
    };

    // One PERIODS row.
    struct Period {
        int cycle = 0;
        int periodId = 0;
        QString name;
        QDate beginDate;
        QDate endDate;
        QDate beginFilingDate;
        QDate endFilingDate;
        bool specialReport = false;

        // The last day a report of the period may be filed: the stored filing end is the day after it.
        QDate lastFilingDay() const { return endFilingDate.addDays(-1); }
        void setLastFilingDay(const QDate &day) { endFilingDate = day.addDays(1); }
    };

    // PERIODS, keyed by (CYCLE, PERIODID).
    static const RecordTable<Period> &table();

    explicit Periods(DataModule &dm) : m_dm(dm) {}

    // First day of a cycle's periods; an invalid date (no lower bound) when the cycle has none.
    QDate cycleBegin(int cycle) const;
    // Last day of a cycle's periods; invalid when none.
    QDate cycleEnd(int cycle) const;
    // Whether a date lies in the period, its last day included.
    bool dateInPeriod(int cycle, int period, const QDate &date) const;
    // The entry screens' test: true at once when the period check is disabled.
    bool dateInCurrentPeriod(const QDate &date) const;
    // The period that holds a date: among overlapping periods the one that began first, then the lower
    // cycle, then the lower period number; (0, 0) when none does.
    CyclePeriod periodOfDate(const QDate &date) const;
    // Whether PERIODS has any row for the cycle.
    bool cycleHasPeriods(int cycle) const;
    // The newest cycle with periods; 0 when PERIODS is empty.
    int newestCycle() const;
    // The period of a cycle that ends last (then the one that begins last, then the higher number): the one a
    // cycle's entry works in when today is in none; 0 when the cycle has no periods.
    int newestPeriodOf(int cycle) const;
    // The PERIODS row, when it exists.
    std::optional<Period> period(int cycle, int periodId) const;
    // Every period, by cycle and period number.
    QList<Period> allPeriods() const;
    // The row a query over PERIODS stands on (columns by name).
    static Period periodFrom(const QSqlQuery &query);

    // First day of the window over which the current committee's contributions count toward a limit: for
    // committee types 1, 9 and 11 worked out from the candidate year and the office term.
    QDate committeeCycleStart(int cycle) const;
    QDate committeeCycleEnd(int cycle) const { return cycleEnd(cycle); }
    // The start year of that window (the S of the rule) for a candidate year and office term; the cycle
    // when the committee is of another type.
    static int cycleStartYear(int cycle, int committeeTypeId, int candidateYear, int officeTerm);

    // The status-bar period line; empty when the current cycle is 0 or the period does not exist.
    QString statusLine() const;

private:
    DataModule &m_dm;
};
