/*
 * Puts one report out on screen, to a printer or into a PDF file, after the user picks one in
 * TReportOutputDialog. exec stores that choice and calls preview, print or saveAsPdf. Preview and
 * print go through run, where the ReportPrinter draws the producer's pages on a paint device,
 * while saveAsPdf has the ReportPrinter write the file. Each pass shows a StatusWindow whose
 * progress callback names the current page and stops the pass after Cancel. m_pages keeps the page
 * count of the last pass, and errors are caught here and shown as a message instead of being
 * passed on.
 */
#include "ReportOutput.h"

#include "TReportOutputDialog.h"

#include "core/DataModule.h"
#include "core/Interrupted.h"
#include "core/Prompts.h"
#include "core/QelError.h"
#include "reports/PrinterChoice.h"
#include "reports/ReportPrinter.h"
#include "ui/TStatusDialog.h"

#include <QCoreApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>

namespace {

// The report pages are Letter portrait and place every item themselves.
void preparePrinter(QPrinter &printer)
{
    printer.setDocName(QStringLiteral("Qel Report"));
    // Full-page mode with zero margins puts the origin at the paper's corner, so the report's own
    // coordinates are the page's.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

// The "Report status" window of one run; its Cancel stops the run at the next page.
class StatusWindow {
public:
    // Cancel only sets a flag, which the progress callback reports at the next page; both hold
    // this, so the StatusWindow must stay alive and in place for the whole run.
    StatusWindow(QWidget *owner, bool printing) : m_dialog(owner), m_printing(printing)
    {
        m_dialog.setWindowTitle(QStringLiteral("Report status"));
        m_dialog.setCancelHandler([this] { m_cancelled = true; });
        m_dialog.show();
    }

    // The pages are counted first, then drawn: a page number that starts again marks the drawing pass.
    PageRenderer::Progress progress()
    {
        return [this](int page) {
            // Once set, m_drawing stays set. Example: a three-page report calls with 1, 2, 3 while
            // counting, then with 1 again, and 1 <= 3 starts the drawing pass; a one-page report
            // goes 1, then 1 <= 1.
            m_drawing = m_drawing || page <= m_last;
            m_last = page;
            const QString text =
                m_drawing && m_printing ? QStringLiteral("Printing page %p") : QStringLiteral("Generating page %p");
            m_dialog.setStatus(QString(text).replace(QStringLiteral("%p"), QString::number(page)));
            // Processing events here lets a Cancel click reach the flag during a long run;
            // returning false asks the printer to stop.
            QCoreApplication::processEvents();
            return !m_cancelled;
        };
    }

private:
    TStatusDialog m_dialog;
    bool m_printing;
    bool m_cancelled = false;
    int m_last = 0;
    bool m_drawing = false;
};

} // namespace

ReportOutput::ReportOutput(ReportPrinter &printer, PageRenderer::Producer producer, const QString &title,
                           DataModule &dm, QWidget *parent)
    : m_printer(printer), m_producer(std::move(producer)), m_title(title), m_dm(dm), m_parent(parent)
{
}

bool ReportOutput::exec()
{
    {
        TReportOutputDialog dialog(m_title, m_parent);
        // The dialog closes before any output starts; when it is rejected, m_choice is left as it
        // was and nothing is put out.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        m_choice = dialog.choice();
    }
    switch (m_choice) {
    case Choice::Preview:
        return preview();
    case Choice::Print:
        return print();
    case Choice::Pdf:
        return saveAsPdf();
    case Choice::None:
        break;
    }
    return false;
}

bool ReportOutput::preview()
{
    // Screen resolution serves the preview; print uses high resolution.
    QPrinter printer(QPrinter::ScreenResolution);
    preparePrinter(printer);
    QPrintPreviewDialog dialog(&printer, m_parent);
    dialog.setObjectName(QStringLiteral("ReportPreview"));
    dialog.setWindowTitle(QStringLiteral("Report Preview"));
    // The preview takes the size and place of the owner's top-level window.
    if (m_parent)
        dialog.setGeometry(m_parent->window()->geometry());
    if (auto *view = dialog.findChild<QPrintPreviewWidget *>()) {
        // A custom zoom of 1.0 shows the page at its natural size.
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(1.0);
    }
    bool produced = false;
    // The preview dialog asks for pages through paintRequested, possibly more than once; produced
    // stays true once any pass drew a page. Exceptions are caught inside the slot, so none leaves
    // through the Qt event loop.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this, &produced, &dialog](QPrinter *target) {
                         try {
                             produced = run(*target, false) > 0 || produced;
                         } catch (const Interrupted &) {
                             dialog.reject(); // the program is ending at the system's request
                         } catch (const std::exception &e) {
                             showError(e);
                         }
                     });
    dialog.exec();
    return produced;
}

bool ReportOutput::print()
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    // Only printing needs a printer; the preview and the PDF file work without one.
    if (!PrinterChoice::setUp(m_dm, printer, m_parent))
        return false;
    try {
        // Only output to a real printer (native format) counts as printing for the status text; a
        // printer set to write a file shows "Generating page".
        return run(printer, printer.outputFormat() == QPrinter::NativeFormat) > 0;
    } catch (const Interrupted &) {
        return false; // the program is ending at the system's request
    } catch (const std::exception &e) {
        showError(e);
        return false;
    }
}

bool ReportOutput::saveAsPdf()
{
    QString suggested = m_title;
    // Characters other than letters, digits, space, underscore and hyphen are dropped, so
    // "Schedule A/B: 2" becomes "Schedule AB 2". A title left empty or blank is suggested as
    // "Report".
    suggested.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 _-]")), QStringLiteral(""));
    const QString path = m_dm.prompts().saveFileName(
        QStringLiteral("Save as PDF"),
        (suggested.trimmed().isEmpty() ? QStringLiteral("Report") : suggested.trimmed()) + QStringLiteral(".pdf"),
        QStringLiteral("PDF files (*.pdf)"));
    // An empty path ends without output and leaves m_pages unchanged.
    if (path.isEmpty())
        return false;
    try {
        StatusWindow status(m_parent, false);
        // The status window sits inside the try block, so it is closed before any error message is
        // shown.
        m_pages = m_printer.writePdf(path, m_producer, status.progress());
    } catch (const Interrupted &) {
        m_pages = 0; // the program is ending at the system's request; the file that was there stays as it was
        return false;
    } catch (const std::exception &e) {
        m_pages = 0;
        showError(e);
        return false;
    }
    return m_pages > 0;
}

int ReportOutput::run(QPagedPaintDevice &device, bool printing)
{
    StatusWindow status(m_parent, printing);
    // A cancelled run gives 0 pages, which the callers read as nothing produced.
    m_pages = m_printer.print(device, m_producer, status.progress());
    return m_pages;
}

void ReportOutput::showError(const std::exception &e)
{
    // A QelError supplies its own text; other exceptions fall back to what(), read as local 8-bit.
    const auto *error = dynamic_cast<const QelError *>(&e);
    m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Excection generating report. ") +
                                                     (error ? error->text() : QString::fromLocal8Bit(e.what())));
}
