#pragma once

#include "CalendarRules.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The reporting calendar as a tab-delimited file: a "!PERIODS" column line and the period lines, then a
// "!LIMITS" column line and the limit lines, each line ended by CR LF.
namespace CalendarFile {

extern const QStringList PeriodColumns;
extern const QStringList LimitColumns;

// The rows of a calendar file, each with its line number.
struct Content {
    QList<Periods::Period> periods;
    QList<int> periodLines;
    QList<Limits::Limit> limits;
    QList<int> limitLines;
};

QString format(const QList<CalendarCycle> &cycles);

// Reads a calendar file's text (lines ended by CR LF, LF or CR alone) and checks every row against the rows
// before it; a fault is named by line and column.
std::optional<CalendarProblem> parse(const QString &text, Content &content);

} // namespace CalendarFile
