/*
 * Runs the limit check for one committee and cycle from the command line. checkOptions reads
 * --cycle before the database opens. runWithDatabase then makes that cycle current, refuses a
 * cycle with no reporting periods, and runs a LimitScan in Manual mode. Without --json each scan
 * line is printed and flushed as it arrives; with --json the lines are gathered after the scan and
 * written as one compact JSON object. The exit status is ExitProblemFound when the scan reports a
 * violation.
 */
#include "CheckLimitsCommand.h"

#include "PlainText.h"

#include "core/TOptData.h"
#include "periods/LimitScan.h"
#include "periods/Periods.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Maps a line kind to its JSON name. Normal, and any value the switch does not return for, ends as
// "normal".
QString kindName(LimitScan::LineKind kind)
{
    switch (kind) {
    case LimitScan::LineKind::Violation:
        return QStringLiteral("violation");
    case LimitScan::LineKind::Clean:
        return QStringLiteral("clean");
    case LimitScan::LineKind::Normal:
        break;
    }
    return QStringLiteral("normal");
}
} // namespace

CheckLimitsCommand::CheckLimitsCommand() : DatabaseCommand(SharedOptions::CommitteeAndJson)
{
    addOption({QStringLiteral("cycle"), QStringLiteral("Election cycle to check instead of the current one."),
               QStringLiteral("C")});
}

bool CheckLimitsCommand::checkOptions(const QCommandLineParser &parser, CommandContext &context)
{
    // Reset first, so a run without --cycle keeps the settings' cycle even when an earlier run on
    // this object set one.
    m_cycle = 0;
    if (!parser.isSet(QStringLiteral("cycle")))
        return true;
    bool ok = false;
    // toInt fails on text such as "abc" or "2018x". Zero and negative numbers parse but are
    // refused, so 0 keeps meaning "no override".
    m_cycle = parser.value(QStringLiteral("cycle")).toInt(&ok);
    if (!ok || m_cycle <= 0)
        return refuse(context, QStringLiteral("--cycle needs a year such as 2018"));
    return true;
}

int CheckLimitsCommand::runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context)
{
    // For this run only: the companion never writes the settings back.
    if (m_cycle > 0)
        dm.options().setCurrentCycle(m_cycle);
    // A cycle without periods has no windows to scan: checking nothing must not pass as "no violation".
    const int cycle = dm.options().currentCycle();
    // Reached when no --cycle was given and the settings hold no positive current cycle.
    if (cycle <= 0) {
        context.err << "qel check-limits: there is no current cycle: give --cycle C\n";
        return ExitFailure;
    }
    if (!dm.periods().cycleHasPeriods(cycle)) {
        context.err << "qel check-limits: cycle " << cycle << " has no reporting periods\n";
        return ExitFailure;
    }

    // The menu command's mode: the scan always runs for a candidate committee.
    LimitScan scan(dm, LimitScan::Mode::Manual);
    const bool json = parser.isSet(QStringLiteral("json"));
    if (!json) {
        // Only set in plain mode: the escaped text goes out and is flushed line by line while the
        // scan is still running.
        scan.setLineHandler([&context](const LimitScan::Line &line) {
            context.out << PlainText::escaped(line.text) << '\n';
            context.out.flush();
        });
    }
    const bool violation = scan.run();

    if (json) {
        QJsonArray lines;
        for (const LimitScan::Line &line : scan.lines())
            lines.append(
                QJsonObject{{QStringLiteral("kind"), kindName(line.kind)}, {QStringLiteral("text"), line.text}});
        // "scanned" is scanRuns() and "cycle" is read back from the options, so it shows a --cycle
        // override.
        const QJsonObject root{{QStringLiteral("filer_id"), dm.currentFilerId()},
                               {QStringLiteral("cycle"), dm.options().currentCycle()},
                               {QStringLiteral("scanned"), scan.scanRuns()},
                               {QStringLiteral("violation"), violation},
                               {QStringLiteral("lines"), lines}};
        context.out << QJsonDocument(root).toJson(QJsonDocument::Compact) << '\n';
    }
    // Only a found violation gives ExitProblemFound; a scan that ran cleanly gives ExitOk.
    return violation ? ExitProblemFound : ExitOk;
}
