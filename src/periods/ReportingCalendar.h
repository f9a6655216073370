#pragma once

#include "CalendarRules.h"

#include "core/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;
class DataModule;

// The reporting calendar as the database keeps it: the periods and limits of every cycle, kept current by the
// user. Adds, changes and deletes periods and limits after checking them (CalendarRules), proposes a new cycle
// from the last one, and imports and exports the calendar file (CalendarFile). Every refusal is shown through
// the prompts, and a change to a period in use is asked about first.
class ReportingCalendar {
public:
    using Limit = Limits::Limit;

    using Cycle = CalendarCycle;
    using Problem = CalendarProblem;

    enum class Outcome { Saved, Refused, Cancelled };
    struct Result {
        Outcome outcome = Outcome::Saved;
        Problem problem; // when refused
        bool saved() const { return outcome == Outcome::Saved; }
    };

    explicit ReportingCalendar(DataModule &dm) : m_dm(dm) {}

    // Every cycle that has periods or limits, oldest first.
    QList<Cycle> cycles() const;
    Cycle cycle(int cycle) const;

    // What already depends on a stored period: transactions dated in it, committees whose last report date or
    // due filing date falls in it. Empty when nothing does.
    QStringList periodUses(const Periods::Period &period) const;

    // Adds a period (no original) or changes the stored period `original`. A change to a period in use is
    // asked about first.
    Result savePeriod(const Periods::Period &period, std::optional<Periods::CyclePeriod> original = std::nullopt);
    Result deletePeriod(int cycle, int periodId);
    // Adds a limit (originalType 0) or changes the stored limit (originalCycle, originalType).
    Result saveLimit(const Limit &limit, int originalCycle = 0, int originalType = 0);
    Result deleteLimit(int cycle, int contributionType);

    // The next cycle proposed from the newest earlier one: its periods and limits moved by the years between
    // the two cycles, the years in the period names too. Nothing is stored; nullopt (after a message) when
    // the cycle already has periods or limits or there is no earlier cycle.
    std::optional<Cycle> proposeCycle(int cycle) const;
    // The cycle following the newest one (the newest plus 2).
    int nextCycle() const;
    // Stores a reviewed proposal in one transaction.
    Result storeCycle(const Cycle &cycle);

    // The whole calendar as a file (CalendarFile). Throws QelError when the file cannot be written.
    void exportFile(const QString &path) const;
    QString exportText() const;
    // Replaces the periods of every cycle the file's period lines name, and the limits of every cycle its limit
    // lines name; other cycles stay. A file with any fault changes nothing. The file is UTF-8, or Windows-1252 when
    // it is not valid UTF-8.
    Result importFile(const QString &path);

    // Makes the period that holds today's date current when the current period does not hold it.
    bool moveToTodaysPeriod();

    // The start-up notice when no period holds today's date; empty when one does.
    QString outdatedNotice() const;

private:
    Result refuse(const Problem &problem) const;
    bool confirmUse(const Periods::Period &stored, const QString &question) const;

    DataModule &m_dm;
};
