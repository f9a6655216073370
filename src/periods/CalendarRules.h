#pragma once

#include "Limits.h"
#include "Periods.h"

#include <QList>
#include <QString>
#include <optional>

// Why a calendar value was refused: the PERIODS or LIMITS column at fault, the message, and in a file its line.
struct CalendarProblem {
    QString column;
    QString text;
    int line = 0;
};

// The periods and limits of one cycle, by period number and contribution type.
struct CalendarCycle {
    int cycle = 0;
    QList<Periods::Period> periods;
    QList<Limits::Limit> limits;
};

// What makes a reporting calendar sound, apart from where it is kept: each period and limit checked against the
// other rows of its cycle, and a cycle derived from an earlier one.
namespace CalendarRules {

// The checks of one row against the other rows of its cycle (the row's own stored version left out).
std::optional<CalendarProblem> checkPeriod(const Periods::Period &period, const QList<Periods::Period> &others);
std::optional<CalendarProblem> checkLimit(const Limits::Limit &limit, const QList<Limits::Limit> &others);
// Every row of a cycle, each against the rows before it.
std::optional<CalendarProblem> checkCycle(const CalendarCycle &cycle);
// The cycle number alone: an election year the calendar can hold.
std::optional<CalendarProblem> checkCycleNumber(int cycle);

bool samePeriod(const Periods::Period &a, const Periods::Period &b);

// `source` moved to `target`: the periods' dates moved by the years between the two cycles, the years in the
// period names too; the limits unchanged but for their cycle.
CalendarCycle shifted(const CalendarCycle &source, int target);

// The problem as the user reads it, with its line and column when it came from a file.
QString message(const CalendarProblem &problem);

} // namespace CalendarRules
