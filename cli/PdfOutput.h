#pragma once

#include "Command.h"

#include "reports/PageRenderer.h"

#include <QCommandLineOption>

class ReportPrinter;

// The `--pdf FILE` option of the commands that draw pages.
namespace PdfOutput {
QCommandLineOption option();
// Whether a command line asks for a PDF (so the command needs a GUI application).
bool requested(const QStringList &arguments);
// Writes the pages into the file and prints their number; on failure the reason is on standard error.
int save(ReportPrinter &printer, const PageRenderer::Producer &producer, const QString &path, CommandContext &context);
} // namespace PdfOutput
