/*
 * Validates calendar periods and limits field by field and against the rows before them, and moves
 * a cycle to another election year. checkPeriod and checkLimit return the first problem found, in
 * a fixed order, naming the file column; checkCycle and CalendarFile::parse apply them row by row
 * against the earlier rows. shifted copies a cycle with its years, dates and period-name years
 * moved, and message turns a problem into text with its line and column when known.
 */
#include "CalendarRules.h"

#include "core/Currency.h"
#include "core/OutsideText.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
constexpr int FirstCycle = 2000;
constexpr int LastCycle = 2099;

using Problem = CalendarProblem;
using Period = Periods::Period;
using Limit = Limits::Limit;

std::optional<Problem> textProblem(const QString &column, const QString &what, const QString &text, int maxLength,
                                   bool required)
{
    // Emptiness is judged on the trimmed text but length on the text as given, so 29 letters plus
    // two trailing spaces fail a 30-character limit.
    if (required && text.trimmed().isEmpty())
        return Problem{column, QStringLiteral("The %1 is required.").arg(what)};
    if (text.size() > maxLength)
        return Problem{column, QStringLiteral("The %1 may have at most %2 characters.").arg(what).arg(maxLength)};
    // A control character (a NUL, an escape) cannot be shown, printed or filed.
    const auto control =
        std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    if (control != text.cend())
        return Problem{column, QStringLiteral("The %1 holds a control character (%2).")
                                   .arg(what, OutsideText::printable(QString(*control)))};
    return std::nullopt;
}

std::optional<Problem> amountProblem(const QString &column, const QString &what, Currency amount)
{
    // A negative amount is reported before a fractional one.
    if (amount.isNegative())
        return Problem{column, QStringLiteral("The %1 limit cannot be negative.").arg(what)};
    // units() must be a whole multiple of UnitsPerDollar: 6650 passes, 6650.50 is refused.
    if (amount.units() % Currency::UnitsPerDollar != 0)
        return Problem{column, QStringLiteral("The %1 limit must be whole dollars.").arg(what)};
    return std::nullopt;
}

bool overlaps(const Period &a, const Period &b)
{
    // Dates are inclusive: a period ending on 3/31 overlaps one that begins on 3/31, but not one
    // that begins on 4/1.
    return a.beginDate <= b.endDate && b.beginDate <= a.endDate;
}

// A cumulative report covers earlier periods whole, and a pre-election report lies inside its quarter: one of
// the two lies wholly within the other.
bool nested(const Period &a, const Period &b)
{
    // For 1/1–6/30 and 4/1–6/30 the second lies inside the first, so the pair may overlap.
    return (a.beginDate <= b.beginDate && a.endDate >= b.endDate) ||
           (b.beginDate <= a.beginDate && b.endDate >= a.endDate);
}

QString shiftedName(const QString &name, int years)
{
    // Matches 19xx or 20xx not touching other digits, so "2024 General" shifted by 4 reads "2028
    // General" while "12024" is left alone.
    static const QRegularExpression year(QStringLiteral("(?<!\\d)(19|20)\\d\\d(?!\\d)"));
    QString result;
    qsizetype from = 0;
    // Text between matches is copied unchanged; whatever follows the last match is added on
    // return.
    for (auto it = year.globalMatch(name); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += name.mid(from, match.capturedStart() - from);
        result += QString::number(match.captured().toInt() + years);
        from = match.capturedEnd();
    }
    return result + name.mid(from);
}

} // namespace

namespace CalendarRules {

std::optional<Problem> checkCycleNumber(int cycle)
{
    if (cycle < FirstCycle || cycle > LastCycle)
        return Problem{
            QStringLiteral("CYCLE"),
            QStringLiteral("The cycle must be an election year from %1 to %2.").arg(FirstCycle).arg(LastCycle)};
    return std::nullopt;
}

std::optional<Problem> checkPeriod(const Period &period, const QList<Period> &others)
{
    if (auto problem = checkCycleNumber(period.cycle))
        return problem;
    // Zero and negative ids are refused; duplicates are judged only within the same cycle.
    if (period.periodId < 1)
        return Problem{QStringLiteral("PERIODID"), QStringLiteral("The period number must be 1 or more.")};
    for (const Period &other : others) {
        if (other.cycle == period.cycle && other.periodId == period.periodId)
            return Problem{QStringLiteral("PERIODID"),
                           QStringLiteral("Cycle %1 already has a period %2.").arg(period.cycle).arg(period.periodId)};
    }
    if (auto problem = textProblem(QStringLiteral("PERIODNAME"), QStringLiteral("period name"), period.name, 30, true))
        return problem;
    if (!period.beginDate.isValid())
        return Problem{QStringLiteral("BEGINDATE"), QStringLiteral("The begin date is required.")};
    if (!period.endDate.isValid())
        return Problem{QStringLiteral("ENDDATE"), QStringLiteral("The end date is required.")};
    // A period whose end equals its begin is refused.
    if (period.endDate <= period.beginDate)
        return Problem{QStringLiteral("ENDDATE"), QStringLiteral("The end date must come after the begin date.")};
    if (!period.beginFilingDate.isValid())
        return Problem{QStringLiteral("BEGINFILINGDATE"), QStringLiteral("The filing begin date is required.")};
    // The filing window must start strictly after the period ends, and end strictly after it
    // starts.
    if (period.beginFilingDate <= period.endDate)
        return Problem{QStringLiteral("BEGINFILINGDATE"),
                       QStringLiteral("The filing period must begin after the period's end date.")};
    if (!period.endFilingDate.isValid())
        return Problem{QStringLiteral("ENDFILINGDATE"), QStringLiteral("The filing end date is required.")};
    if (period.endFilingDate <= period.beginFilingDate)
        return Problem{QStringLiteral("ENDFILINGDATE"),
                       QStringLiteral("The filing end date must come after the filing begin date.")};
    for (const Period &other : others) {
        // Overlap is checked last, only against same-cycle periods, and the problem is put on
        // BEGINDATE.
        if (other.cycle == period.cycle && overlaps(period, other) && !nested(period, other))
            return Problem{QStringLiteral("BEGINDATE"),
                           QStringLiteral("The period overlaps period %1 \"%2\" of cycle %3. Periods of a cycle may "
                                          "overlap only when one covers the other whole, as a cumulative report "
                                          "does.")
                               .arg(other.periodId)
                               .arg(other.name)
                               .arg(other.cycle)};
    }
    return std::nullopt;
}

std::optional<Problem> checkLimit(const Limit &limit, const QList<Limit> &others)
{
    if (auto problem = checkCycleNumber(limit.cycle))
        return problem;
    if (limit.contributionType < 1)
        return Problem{QStringLiteral("CONTRIBUTIONTYPE"), QStringLiteral("The contribution type must be 1 or more.")};
    for (const Limit &other : others) {
        if (other.cycle == limit.cycle && other.contributionType == limit.contributionType)
            return Problem{QStringLiteral("CONTRIBUTIONTYPE"),
                           QStringLiteral("Cycle %1 already has a limit for contribution type %2.")
                               .arg(limit.cycle)
                               .arg(limit.contributionType)};
    }
    // The description is required and at most 90 characters; the statutes below may be empty but
    // at most 60.
    if (auto problem =
            textProblem(QStringLiteral("DESCRIPTION"), QStringLiteral("description"), limit.description, 90, true))
        return problem;
    if (!limit.revisedDate.isValid())
        return Problem{QStringLiteral("REVISEDDATE"), QStringLiteral("The revised date is required.")};
    // Checks run in the file's column order, so the first problem reported is the leftmost bad
    // column.
    if (auto problem = amountProblem(QStringLiteral("LOCALLIMIT"), QStringLiteral("local"), limit.local))
        return problem;
    if (auto problem = amountProblem(QStringLiteral("STATEWIDELIMIT"), QStringLiteral("statewide"), limit.statewide))
        return problem;
    if (auto problem = textProblem(QStringLiteral("STATUTES"), QStringLiteral("statutes"), limit.statutes, 60, false))
        return problem;
    if (auto problem = amountProblem(QStringLiteral("LEGLIMIT"), QStringLiteral("legislative"), limit.legislative))
        return problem;
    if (auto problem = amountProblem(QStringLiteral("TARNLEGLIMIT"), QStringLiteral("participating legislative"),
                                     limit.participatingLegislative))
        return problem;
    return amountProblem(QStringLiteral("TARNSTATEWIDELIMIT"), QStringLiteral("participating statewide"),
                         limit.participatingStatewide);
}

std::optional<Problem> checkCycle(const CalendarCycle &cycle)
{
    for (qsizetype i = 0; i < cycle.periods.size(); ++i) {
        // The same row-by-row rule as CalendarFile::parse, but no line is set on the problem here.
        if (auto problem = checkPeriod(cycle.periods.at(i), cycle.periods.mid(0, i)))
            return problem;
    }
    for (qsizetype i = 0; i < cycle.limits.size(); ++i) {
        if (auto problem = checkLimit(cycle.limits.at(i), cycle.limits.mid(0, i)))
            return problem;
    }
    return std::nullopt;
}

bool samePeriod(const Period &a, const Period &b)
{
    // Every stored field takes part, so a period differing only in its name or special flag is not
    // the same.
    return a.cycle == b.cycle && a.periodId == b.periodId && a.name == b.name && a.beginDate == b.beginDate &&
           a.endDate == b.endDate && a.beginFilingDate == b.beginFilingDate && a.endFilingDate == b.endFilingDate &&
           a.specialReport == b.specialReport;
}

CalendarCycle shifted(const CalendarCycle &source, int target)
{
    // For source 2024 and target 2028, years is 4; a negative difference moves dates back.
    const int years = target - source.cycle;
    CalendarCycle result = source;
    result.cycle = target;
    for (Period &p : result.periods) {
        p.cycle = target;
        p.name = shiftedName(p.name, years);
        // QDate::addYears turns Feb 29 into Feb 28 when the target year has none; an invalid date
        // stays invalid.
        p.beginDate = p.beginDate.addYears(years);
        p.endDate = p.endDate.addYears(years);
        p.beginFilingDate = p.beginFilingDate.addYears(years);
        p.endFilingDate = p.endFilingDate.addYears(years);
    }
    // Limits keep their amounts and dates; only the cycle changes, and the result is not checked
    // here.
    for (Limit &l : result.limits)
        l.cycle = target;
    return result;
}

QString message(const Problem &problem)
{
    if (problem.line == 0)
        return problem.text;
    if (problem.column.isEmpty())
        return QStringLiteral("Line %1: %2").arg(problem.line).arg(problem.text);
    return QStringLiteral("Line %1, column %2: %3").arg(problem.line).arg(problem.column, problem.text);
}

} // namespace CalendarRules
