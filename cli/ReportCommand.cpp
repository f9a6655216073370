/*
 * Saves the prepared report as the PDF named by --pdf. A ReportPrinter on the run's report gives
 * its pages to PdfOutput::save, whose result is the exit status.
 */
#include "ReportCommand.h"

#include "PdfOutput.h"

#include "reports/ReportPrinter.h"
#include "reports/ReportRun.h"

ReportCommand::ReportCommand()
{
    addOption(PdfOutput::option());
}

int ReportCommand::runWithReport(const QCommandLineParser &parser, ReportRun &run, CommandContext &context)
{
    const QString path = parser.value(QStringLiteral("pdf"));
    // This check runs only after the report was prepared, so a selection problem is reported
    // before a missing --pdf.
    if (path.isEmpty()) {
        context.err << "qel report: --pdf FILE is required\n";
        return ExitFailure;
    }
    ReportPrinter printer(run.report());
    return PdfOutput::save(printer, printer.pageProducer(), path, context);
}
