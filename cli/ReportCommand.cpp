#include "ReportCommand.h"

#include "PdfOutput.h"
#include "ReportOptions.h"

#include "reports/ReportPrinter.h"
#include "reports/ReportRun.h"

int ReportCommand::run(const QStringList &arguments, CommandContext &context)
{
    return ReportOptions::run(name(), arguments, context,
                              [&context](const QCommandLineParser &parser, ReportRun &run) {
                                  const QString path = parser.value(QStringLiteral("pdf"));
                                  if (path.isEmpty()) {
                                      context.err << "qel report: --pdf FILE is required\n";
                                      return int(ExitFailure);
                                  }
                                  ReportPrinter printer(run.report());
                                  return PdfOutput::save(printer, printer.pageProducer(), path, context);
                              },
                              {PdfOutput::option()});
}
