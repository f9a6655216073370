/*
 * Prints the committee's statement as a PDF. After the options are checked, a TQelReport on the
 * committee with standard parameters feeds a ReportPrinter. The printer's statement report then
 * goes to PdfOutput::save.
 */
#include "StatementCommand.h"

#include "PdfOutput.h"

#include "reports/ReportPrinter.h"
#include "reports/TQelReport.h"

StatementCommand::StatementCommand() : DatabaseCommand(SharedOptions::CommitteeAndJson)
{
    addOption(PdfOutput::option());
}

bool StatementCommand::checkOptions(const QCommandLineParser &parser, CommandContext &context)
{
    // True when --pdf has a value; otherwise refuse reports the missing option and its result is
    // returned.
    return !parser.value(QStringLiteral("pdf")).isEmpty() || refuse(context, QStringLiteral("--pdf FILE is required"));
}

int StatementCommand::runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context)
{
    TQelReport report(dm);
    report.openCommittee();
    report.setStandardParameters();
    ReportPrinter printer(report);
    return PdfOutput::save(printer, printer.namedReport(printer.statementReportName()),
                           parser.value(QStringLiteral("pdf")), context);
}
