/*
 * Writes reporting-calendar cycles to tab-delimited text and reads such text back into Content,
 * keeping each row's line number. format emits the PERIODS column line and every period of every
 * cycle, then the LIMITS column line and every limit. parse walks the lines, checks each column
 * line against PeriodColumns or LimitColumns, converts each data line through FieldReader, and
 * stops at the first problem. Only after all lines are read does it run the CalendarRules checks
 * on the periods, then the limits, each row against the rows before it.
 */
#include "CalendarFile.h"

#include "core/Currency.h"
#include "core/OutsideText.h"
#include "core/TextFiles.h"

namespace {
const QString PeriodsSection = QStringLiteral("PERIODS");
const QString LimitsSection = QStringLiteral("LIMITS");
const QString FileDate = QStringLiteral("MM/dd/yyyy");

using Problem = CalendarProblem;
using Period = Periods::Period;
using Limit = Limits::Limit;

// Whole dollars in files: "6650"; a fraction, which the checks refuse, would show as "6650.5".
QString amountText(Currency amount)
{
    // Precision 15 keeps large whole amounts in plain digits: 1000000 prints as "1000000", where
    // the default precision of 6 would give "1e+06".
    return QString::number(amount.toDouble(), 'g', 15);
}

QString dateText(const QDate &date)
{
    // An invalid date writes an empty field, which FieldReader::date reads back as an invalid date
    // without a problem.
    return date.isValid() ? date.toString(FileDate) : QString();
}

// Reading one field of a file line. A value quoted in a message has its control characters shown as escapes.
struct FieldReader {
    const QStringList &values;
    const QStringList &columns;
    int line;
    // Only the first bad field of the line is kept; later readers still run and return fallback
    // values.
    std::optional<Problem> problem;

    Problem at(int index, const QString &text) const { return Problem{columns.at(index), text, line}; }

    int integer(int index)
    {
        const QString text = values.at(index).trimmed();
        bool ok = false;
        // On failure toInt yields 0, which the row keeps until parse sees the problem.
        const int value = text.toInt(&ok);
        if (!ok && !problem)
            problem = at(index, QStringLiteral("\"%1\" is not a whole number.").arg(OutsideText::printable(text)));
        return value;
    }
    QDate date(int index)
    {
        const QString text = values.at(index).trimmed();
        // An empty date is not a problem here; CalendarRules decides which dates are required.
        if (text.isEmpty())
            return {};
        const QDate value = QDate::fromString(text, FileDate);
        if (!value.isValid() && !problem)
            problem =
                at(index,
                   QStringLiteral("\"%1\" is not a date in the form mm/dd/yyyy.").arg(OutsideText::printable(text)));
        return value;
    }
    Currency amount(int index)
    {
        const QString text = values.at(index).trimmed();
        const std::optional<Currency> value = Currency::parse(text);
        if (!value && !problem)
            problem = at(index, QStringLiteral("\"%1\" is not an amount.").arg(OutsideText::printable(text)));
        // An unparsable amount becomes a default Currency so the row can still be built.
        return value.value_or(Currency());
    }
    bool flag(int index)
    {
        const QString text = values.at(index).trimmed();
        // Case matters: "y" or "yes" is refused, and anything but "Y" reads as false.
        if (text != QLatin1String("Y") && text != QLatin1String("N") && !problem)
            problem = at(index, QStringLiteral("\"%1\" must be Y or N.").arg(OutsideText::printable(text)));
        return text == QLatin1String("Y");
    }
};
} // namespace

namespace CalendarFile {

const QStringList PeriodColumns = {QStringLiteral("CYCLE"),         QStringLiteral("PERIODID"),
                                   QStringLiteral("PERIODNAME"),    QStringLiteral("BEGINDATE"),
                                   QStringLiteral("ENDDATE"),       QStringLiteral("BEGINFILINGDATE"),
                                   QStringLiteral("ENDFILINGDATE"), QStringLiteral("SPECIALREPORT")};

const QStringList LimitColumns = {QStringLiteral("CYCLE"),        QStringLiteral("CONTRIBUTIONTYPE"),
                                  QStringLiteral("DESCRIPTION"),  QStringLiteral("REVISEDDATE"),
                                  QStringLiteral("LOCALLIMIT"),   QStringLiteral("STATEWIDELIMIT"),
                                  QStringLiteral("STATUTES"),     QStringLiteral("LEGLIMIT"),
                                  QStringLiteral("TARNLEGLIMIT"), QStringLiteral("TARNSTATEWIDELIMIT")};

QString format(const QList<CalendarCycle> &all)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString text =
        QLatin1Char('!') + PeriodsSection + QLatin1Char('\t') + PeriodColumns.join(QLatin1Char('\t')) + lineEnd;
    for (const CalendarCycle &c : all) {
        for (const Period &p : c.periods)
            text += QStringList{PeriodsSection,
                                QString::number(p.cycle),
                                QString::number(p.periodId),
                                p.name,
                                dateText(p.beginDate),
                                dateText(p.endDate),
                                dateText(p.beginFilingDate),
                                dateText(p.endFilingDate),
                                p.specialReport ? QStringLiteral("Y") : QStringLiteral("N")}
                        .join(QLatin1Char('\t')) +
                    lineEnd;
    }
    // The LIMITS column line is written even when no cycle has limits, so every file made here
    // carries both column lines.
    text += QLatin1Char('!') + LimitsSection + QLatin1Char('\t') + LimitColumns.join(QLatin1Char('\t')) + lineEnd;
    for (const CalendarCycle &c : all) {
        for (const Limit &l : c.limits)
            text += QStringList{LimitsSection,
                                QString::number(l.cycle),
                                QString::number(l.contributionType),
                                l.description,
                                dateText(l.revisedDate),
                                amountText(l.local),
                                amountText(l.statewide),
                                l.statutes,
                                amountText(l.legislative),
                                amountText(l.participatingLegislative),
                                amountText(l.participatingStatewide)}
                        .join(QLatin1Char('\t')) +
                    lineEnd;
    }
    return text;
}

std::optional<Problem> parse(const QString &text, Content &content)
{
    // Content is cleared first, so rows from an earlier call never mix with this text.
    content = {};
    const QStringList lines = TextFiles::lines(text);
    bool periodColumns = false;
    bool limitColumns = false;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const int lineNumber = int(index + 1);
        const QString &line = lines.at(index);
        // Blank or whitespace-only lines are skipped anywhere and still count toward line numbers.
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // The first field is trimmed and upper-cased, so "!periods" and " limits" name sections
        // too.
        const QString first = fields.first().trimmed().toUpper();

        if (first.startsWith(QLatin1Char('!'))) {
            const QString section = first.mid(1);
            const bool periods = section == PeriodsSection;
            if (!periods && section != LimitsSection)
                return Problem{QString(),
                               QStringLiteral("\"%1\" is not a section of the calendar.")
                                   .arg(OutsideText::printable(fields.first())),
                               lineNumber};
            bool &seen = periods ? periodColumns : limitColumns;
            // Each column line may appear once; the two sections may come in either order.
            if (seen)
                return Problem{QString(), QStringLiteral("The %1 column line appears twice.").arg(first), lineNumber};
            seen = true;
            const QStringList &expected = periods ? PeriodColumns : LimitColumns;
            const QStringList given = fields.mid(1);
            for (qsizetype k = 0; k < expected.size(); ++k) {
                if (k >= given.size())
                    return Problem{expected.at(k), QStringLiteral("The column is missing."), lineNumber};
                // Column names are matched case-insensitively and in order; a header of CYCLE then
                // PERIODNAME reports column PERIODID with "PERIODNAME" quoted as found.
                if (given.at(k).trimmed().compare(expected.at(k), Qt::CaseInsensitive) != 0)
                    return Problem{expected.at(k),
                                   QStringLiteral("Found \"%1\" where this column belongs.")
                                       .arg(OutsideText::printable(given.at(k).trimmed())),
                                   lineNumber};
            }
            if (given.size() > expected.size())
                return Problem{QString(), QStringLiteral("The line has more columns than %1.").arg(section),
                               lineNumber};
            continue;
        }

        const bool periods = first == PeriodsSection;
        if (!periods && first != LimitsSection)
            return Problem{QString(),
                           QStringLiteral("The line starts with neither PERIODS nor LIMITS nor a column line."),
                           lineNumber};
        // A data line needs its own section's column line earlier in the file.
        if (!(periods ? periodColumns : limitColumns))
            return Problem{QString(), QStringLiteral("A %1 line comes before the !%1 column line.").arg(first),
                           lineNumber};
        const QStringList &columns = periods ? PeriodColumns : LimitColumns;
        const QStringList values = fields.mid(1);
        if (values.size() < columns.size())
            return Problem{columns.at(values.size()), QStringLiteral("The value is missing."), lineNumber};
        if (values.size() > columns.size())
            return Problem{QString(), QStringLiteral("The line has more values than %1 has columns.").arg(first),
                           lineNumber};
        FieldReader read{values, columns, lineNumber, std::nullopt};
        if (periods) {
            Period p;
            p.cycle = read.integer(0);
            p.periodId = read.integer(1);
            // Text fields are kept untrimmed and unchecked here; CalendarRules judges their length
            // and characters.
            p.name = values.at(2);
            p.beginDate = read.date(3);
            p.endDate = read.date(4);
            p.beginFilingDate = read.date(5);
            p.endFilingDate = read.date(6);
            p.specialReport = read.flag(7);
            // The row is appended before read.problem is looked at, so on a field problem content
            // ends with that row.
            content.periods.append(p);
            content.periodLines.append(lineNumber);
        } else {
            Limit l;
            l.cycle = read.integer(0);
            l.contributionType = read.integer(1);
            l.description = values.at(2);
            l.revisedDate = read.date(3);
            l.local = read.amount(4);
            l.statewide = read.amount(5);
            l.statutes = values.at(6);
            l.legislative = read.amount(7);
            l.participatingLegislative = read.amount(8);
            l.participatingStatewide = read.amount(9);
            content.limits.append(l);
            content.limitLines.append(lineNumber);
        }
        if (read.problem)
            return read.problem;
    }
    // Column lines alone make no calendar.
    if (content.periods.isEmpty() && content.limits.isEmpty())
        return Problem{QString(), QStringLiteral("The file holds no periods and no limits.")};
    for (qsizetype i = 0; i < content.periods.size(); ++i) {
        // Each period is checked against the periods read before it, across all cycles, so a
        // duplicate or overlap is reported on the later line. All periods are checked before any
        // limit, so a bad period line late in the file is reported ahead of a bad limit line
        // earlier in it.
        if (auto problem = CalendarRules::checkPeriod(content.periods.at(i), content.periods.mid(0, i))) {
            problem->line = content.periodLines.at(i);
            return problem;
        }
    }
    for (qsizetype i = 0; i < content.limits.size(); ++i) {
        if (auto problem = CalendarRules::checkLimit(content.limits.at(i), content.limits.mid(0, i))) {
            problem->line = content.limitLines.at(i);
            return problem;
        }
    }
    return std::nullopt;
}

} // namespace CalendarFile
