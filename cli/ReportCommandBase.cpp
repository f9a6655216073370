/*
 * Shared base of the report commands. The constructor adds the report selection options and
 * checkOptions refuses bad dates early. runWithDatabase then prepares a ReportRun from the options
 * before handing it to the subclass's runWithReport.
 */
#include "ReportCommandBase.h"

#include "ReportOptions.h"

#include "reports/ReportRun.h"

ReportCommandBase::ReportCommandBase() : DatabaseCommand(SharedOptions::CommitteeAndJson)
{
    for (const QCommandLineOption &option : ReportOptions::options())
        addOption(option);
}

bool ReportCommandBase::checkOptions(const QCommandLineParser &parser, CommandContext &context)
{
    // Only date options actually given are checked here; unset ones are left to
    // ReportOptions::prepare, which demands all three for --custom.
    for (const char *option : {"cycle-start", "begin", "end"}) {
        const QString value = parser.value(QLatin1String(option));
        if (parser.isSet(QLatin1String(option)) && !ReportOptions::parseDate(value).isValid())
            return refuse(context, QStringLiteral("Invalid date: --%1 %2").arg(QLatin1String(option), value));
    }
    return true;
}

int ReportCommandBase::runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context)
{
    ReportRun run(dm);
    // prepare writes its own reason, so only the failure status is returned.
    if (!ReportOptions::prepare(parser, run, name(), context))
        return ExitFailure;
    return runWithReport(parser, run, context);
}
