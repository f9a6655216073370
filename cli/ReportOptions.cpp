#include "ReportOptions.h"

#include "DataSession.h"

#include "reports/ReportRun.h"

namespace ReportOptions {

namespace {
QCommandLineOption option(const char *name, const char *help, const char *value = nullptr)
{
    return value ? QCommandLineOption(QLatin1String(name), QLatin1String(help), QLatin1String(value))
                 : QCommandLineOption(QLatin1String(name), QLatin1String(help));
}

QDate parseDate(const QString &text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("MM/dd/yyyy"));
    return date.isValid() ? date : QDate::fromString(text, Qt::ISODate);
}

std::optional<int> parseNumber(const QCommandLineParser &parser, const char *name)
{
    bool ok = false;
    const int value = parser.value(QLatin1String(name)).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}
} // namespace

void add(QCommandLineParser &parser)
{
    DataSession::addCommonOptions(parser);
    parser.addOption(option("cycle", "Cycle of a pre-defined report.", "C"));
    parser.addOption(option("period", "Period number of a pre-defined report.", "P"));
    parser.addOption(option("custom", "A custom report."));
    parser.addOption(option("cycle-start", "Custom report: first day of the cycle (mm/dd/yyyy).", "D"));
    parser.addOption(option("begin", "Custom report: first day of the period (mm/dd/yyyy).", "D"));
    parser.addOption(option("end", "Custom report: last day of the period (mm/dd/yyyy).", "D"));
    parser.addOption(option("name", "Custom report: report name (default \"Custom Report\").", "TEXT"));
    parser.addOption(option("filing-desc", "Custom report: filing period description.", "TEXT"));
    parser.addOption(option("year", "Candidate's election year, when the committee has none.", "Y"));
    parser.addOption(option("term", "Term in years of the office sought, when the committee has none.", "T"));
}

bool prepare(const QCommandLineParser &parser, ReportRun &run, const QString &command, CommandContext &context)
{
    const QString prefix = QStringLiteral("qel ") + command + QStringLiteral(": ");
    run.openCommittee();
    TQelReport::Request request;
    if (!run.isIndependentExpenditure()) {
        if (parser.isSet(QStringLiteral("custom"))) {
            request.custom = true;
            request.cycleStart = parseDate(parser.value(QStringLiteral("cycle-start")));
            request.periodBegin = parseDate(parser.value(QStringLiteral("begin")));
            request.periodEnd = parseDate(parser.value(QStringLiteral("end")));
            if (!request.cycleStart.isValid() || !request.periodBegin.isValid() || !request.periodEnd.isValid()) {
                context.err << prefix << "a custom report needs --cycle-start, --begin and --end as mm/dd/yyyy\n";
                return false;
            }
            if (parser.isSet(QStringLiteral("name")))
                request.reportName = parser.value(QStringLiteral("name"));
            request.filingDescription = parser.value(QStringLiteral("filing-desc"));
            const QString problem = TQelReport::customReportProblem(request);
            if (!problem.isEmpty()) {
                context.err << prefix << problem << '\n';
                return false;
            }
        } else {
            const std::optional<int> cycle = parseNumber(parser, "cycle");
            const std::optional<int> period = parseNumber(parser, "period");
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
        if (!year || !term || *year <= 0 || *term <= 0) {
            context.err << prefix << "--year and --term go together, each a positive number\n";
            return false;
        }
        yearTerm = TQelReport::YearTerm{*year, *term};
    }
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
    return false;
}

int run(const QString &command, const QStringList &arguments, CommandContext &context,
        const std::function<int(const QCommandLineParser &parser, ReportRun &run)> &work,
        const QList<QCommandLineOption> &moreOptions)
{
    QCommandLineParser parser;
    add(parser);
    parser.addOptions(moreOptions);
    if (!parseArguments(parser, command, arguments, context))
        return parser.isSet(QStringLiteral("help")) ? ExitOk : ExitFailure;
    // A date that cannot be is refused before any work.
    for (const char *name : {"cycle-start", "begin", "end"}) {
        const QString value = parser.value(QLatin1String(name));
        if (parser.isSet(QLatin1String(name)) && !parseDate(value).isValid()) {
            context.err << "qel " << command << ": Invalid date: --" << name << ' ' << value << '\n';
            return ExitFailure;
        }
    }

    DataSession session(context);
    if (!session.start())
        return ExitFailure;
    session.selectCommittee(parser.value(QStringLiteral("committee")));
    ReportRun run(session.dm());
    if (!prepare(parser, run, command, context))
        return ExitFailure;
    return work(parser, run);
}

} // namespace ReportOptions
