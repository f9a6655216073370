/*
 * Shared --pdf handling: the option's definition, a check on the raw arguments, and saving pages
 * through ReportPrinter.
 */
#include "PdfOutput.h"

#include "reports/ReportPrinter.h"

namespace PdfOutput {

QCommandLineOption option()
{
    return QCommandLineOption(QStringLiteral("pdf"), QStringLiteral("Write the pages into a PDF file."),
                              QStringLiteral("FILE"));
}

bool requested(const QStringList &arguments)
{
    // Works on the raw arguments, as needsGuiApplication receives them; both "--pdf FILE" and
    // "--pdf=FILE" count.
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--pdf") || argument.startsWith(QLatin1String("--pdf=")))
            return true;
    }
    return false;
}

int save(ReportPrinter &printer, const PageRenderer::Producer &producer, const QString &path, CommandContext &context)
{
    int pages = 0;
    if (!printer.saveAsPdf(path, producer, &pages))
        return ExitFailure;
    // The page count is printed only on success.
    context.out << pages << '\n';
    return ExitOk;
}

} // namespace PdfOutput
