#include "StatementCommand.h"

#include "DataSession.h"
#include "PdfOutput.h"

#include "reports/ReportPrinter.h"
#include "reports/TQelReport.h"

int StatementCommand::run(const QStringList &arguments, CommandContext &context)
{
    QCommandLineParser parser;
    DataSession::addCommonOptions(parser);
    parser.addOption(PdfOutput::option());
    if (!parseArguments(parser, name(), arguments, context))
        return parser.isSet(QStringLiteral("help")) ? ExitOk : ExitFailure;
    const QString path = parser.value(QStringLiteral("pdf"));
    if (path.isEmpty()) {
        context.err << "qel statement: --pdf FILE is required\n";
        return ExitFailure;
    }

    DataSession session(context);
    if (!session.start())
        return ExitFailure;
    session.selectCommittee(parser.value(QStringLiteral("committee")));
    TQelReport report(session.dm());
    report.openCommittee();
    report.setStandardParameters();
    ReportPrinter printer(report);
    return PdfOutput::save(printer, printer.namedReport(printer.statementReportName()), path, context);
}
