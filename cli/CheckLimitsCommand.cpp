#include "CheckLimitsCommand.h"

#include "DataSession.h"
#include "PlainText.h"

#include "core/TOptData.h"
#include "periods/LimitScan.h"
#include "periods/Periods.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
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

int CheckLimitsCommand::run(const QStringList &arguments, CommandContext &context)
{
    QCommandLineParser parser;
    DataSession::addCommonOptions(parser);
    parser.addOption({QStringLiteral("cycle"), QStringLiteral("Election cycle to check instead of the current one."),
                      QStringLiteral("C")});
    if (!parseArguments(parser, name(), arguments, context))
        return parser.isSet(QStringLiteral("help")) ? ExitOk : ExitFailure;
    int cycle = 0;
    if (parser.isSet(QStringLiteral("cycle"))) {
        bool ok = false;
        cycle = parser.value(QStringLiteral("cycle")).toInt(&ok);
        if (!ok || cycle <= 0) {
            context.err << "qel check-limits: --cycle needs a year such as 2018\n";
            return ExitFailure;
        }
    }

    DataSession session(context);
    if (!session.start())
        return ExitFailure;
    session.selectCommittee(parser.value(QStringLiteral("committee")));
    // For this run only: the companion never writes the settings back.
    if (cycle > 0)
        session.dm().options().setCurrentCycle(cycle);
    // A cycle without periods has no windows to scan: checking nothing must not pass as "no violation".
    cycle = session.dm().options().currentCycle();
    if (cycle <= 0) {
        context.err << "qel check-limits: there is no current cycle: give --cycle C\n";
        return ExitFailure;
    }
    if (!session.dm().periods().cycleHasPeriods(cycle)) {
        context.err << "qel check-limits: cycle " << cycle << " has no reporting periods\n";
        return ExitFailure;
    }

    // The menu command's mode: the scan always runs for a candidate committee.
    LimitScan scan(session.dm(), LimitScan::Mode::Manual);
    const bool json = parser.isSet(QStringLiteral("json"));
    if (!json) {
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
        const QJsonObject root{{QStringLiteral("filer_id"), session.dm().currentFilerId()},
                               {QStringLiteral("cycle"), session.dm().options().currentCycle()},
                               {QStringLiteral("scanned"), scan.scanRuns()},
                               {QStringLiteral("violation"), violation},
                               {QStringLiteral("lines"), lines}};
        context.out << QJsonDocument(root).toJson(QJsonDocument::Compact) << '\n';
    }
    return violation ? ExitProblemFound : ExitOk;
}
