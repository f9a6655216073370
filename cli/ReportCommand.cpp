#include "ReportCommand.h"

#include "PdfOutput.h"
#include "SummaryCommand.h"

#include "reports/ReportPrinter.h"
#include "reports/TQelReport.h"

int ReportCommand::run(const QStringList &arguments, CommandContext &context)
{
    return ReportOptions::run(name(), arguments, context,
                              [&context](const QCommandLineParser &parser, TQelReport &report) {
                                  const QString path = parser.value(QStringLiteral("pdf"));
                                  if (path.isEmpty()) {
                                      context.err << "qel report: --pdf FILE is required\n";
                                      return int(ExitFailure);
                                  }
                                  report.setStandardParameters();
                                  report.fillScheduleList();
                                  if (!report.isIndependentExpenditure())
                                      report.publishSummary();
                                  ReportPrinter printer(report);
                                  return PdfOutput::save(printer, printer.pageProducer(), path, context);
                              },
                              {PdfOutput::option()});
}
