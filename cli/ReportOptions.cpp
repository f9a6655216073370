/*
 * Builds the report selection options and turns their values into a report request. prepare opens
 * the committee and fills a TQelReport::Request from either --cycle/--period or the --custom
 * dates, skipping both for an independent-expenditure committee. It checks the optional
 * --year/--term pair and hands everything to ReportRun::prepare, mapping the outcome to true or to
 * false with a message on standard error.
 */
#include "ReportOptions.h"

#include "reports/ReportRun.h"

namespace ReportOptions {

namespace {
// With a value name the option takes a value; without one it is a flag, as --custom is.
QCommandLineOption option(const char *name, const char *help, const char *value = nullptr)
{
    return value ? QCommandLineOption(QLatin1String(name), QLatin1String(help), QLatin1String(value))
                 : QCommandLineOption(QLatin1String(name), QLatin1String(help));
}

// Empty when the option is unset or its value is not a whole number, since QString::toInt then
// reports failure.
std::optional<int> parseNumber(const QCommandLineParser &parser, const char *name)
{
    bool ok = false;
    const int value = parser.value(QLatin1String(name)).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}
} // namespace

QList<QCommandLineOption> options()
{
    return {option("cycle", "Cycle of a pre-defined report.", "C"),
            option("period", "Period number of a pre-defined report.", "P"),
            option("custom", "A custom report."),
            option("cycle-start", "Custom report: first day of the cycle (mm/dd/yyyy).", "D"),
            option("begin", "Custom report: first day of the period (mm/dd/yyyy).", "D"),
            option("end", "Custom report: last day of the period (mm/dd/yyyy).", "D"),
            option("name", "Custom report: report name (default \"Custom Report\").", "TEXT"),
            option("filing-desc", "Custom report: filing period description.", "TEXT"),
            option("year", "Candidate's election year, when the committee has none.", "Y"),
            option("term", "Term in years of the office sought, when the committee has none.", "T")};
}

QDate parseDate(const QString &text)
{
    // The mm/dd/yyyy form is tried first, with ISO yyyy-MM-dd as the fallback; text that fits
    // neither gives an invalid date.
    const QDate date = QDate::fromString(text, QStringLiteral("MM/dd/yyyy"));
    return date.isValid() ? date : QDate::fromString(text, Qt::ISODate);
}

bool prepare(const QCommandLineParser &parser, ReportRun &run, const QString &command, CommandContext &context)
{
    const QString prefix = QStringLiteral("qel ") + command + QStringLiteral(": ");
    run.openCommittee();
    TQelReport::Request request;
    // An independent-expenditure committee's request keeps its defaults: neither --cycle/--period
    // nor --custom is read.
    if (!run.isIndependentExpenditure()) {
        if (parser.isSet(QStringLiteral("custom"))) {
            request.custom = true;
            request.cycleStart = parseDate(parser.value(QStringLiteral("cycle-start")));
            request.periodBegin = parseDate(parser.value(QStringLiteral("begin")));
            request.periodEnd = parseDate(parser.value(QStringLiteral("end")));
            // An unset date option also parses as invalid, so a missing date and a malformed one
            // get the same message.
            if (!request.cycleStart.isValid() || !request.periodBegin.isValid() || !request.periodEnd.isValid()) {
                context.err << prefix << "a custom report needs --cycle-start, --begin and --end as mm/dd/yyyy\n";
                return false;
            }
            // Without --name the request keeps its own report name; --filing-desc is copied even
            // when unset, as an empty text.
            if (parser.isSet(QStringLiteral("name")))
                request.reportName = parser.value(QStringLiteral("name"));
            request.filingDescription = parser.value(QStringLiteral("filing-desc"));
            // Rules beyond the three dates being readable are left to customReportProblem; a
            // non-empty answer is the reason shown.
            const QString problem = TQelReport::customReportProblem(request);
            if (!problem.isEmpty()) {
                context.err << prefix << problem << '\n';
                return false;
            }
        } else {
            const std::optional<int> cycle = parseNumber(parser, "cycle");
            const std::optional<int> period = parseNumber(parser, "period");
            // A value that is not a number counts as missing, so `--cycle x` fails just like no
            // --cycle.
            if (!cycle || !period) {
                context.err << prefix << "give --cycle C --period P, or --custom with its dates\n";
                return false;
            }
            request.cycle = *cycle;
            request.periodId = *period;
        }
    }
    std::optional<TQelReport::YearTerm> yearTerm;
    if (parser.isSet(QStringLiteral("year")) || parser.isSet(QStringLiteral("term"))) {
        const std::optional<int> year = parseNumber(parser, "year");
        const std::optional<int> term = parseNumber(parser, "term");
        // Giving only one of the two fails, as does a zero or negative value for either.
        if (!year || !term || *year <= 0 || *term <= 0) {
            context.err << prefix << "--year and --term go together, each a positive number\n";
            return false;
        }
        yearTerm = TQelReport::YearTerm{*year, *term};
    }
    // The year and term reach the run through a callback that returns them, or nothing when
    // neither option was given.
    switch (run.prepare(request, [&yearTerm] { return yearTerm; })) {
    case TQelReport::Start::Ready:
        return true;
    case TQelReport::Start::InvalidOfficeCode:
        // The message has been written.
        return false;
    case TQelReport::Start::YearTermCancelled:
        context.err << prefix << "the committee has no candidate election year or office: give --year Y and --term T\n";
        return false;
    }
    // Reached only for a result outside the cases listed above.
    return false;
}

} // namespace ReportOptions
