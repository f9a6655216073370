#pragma once

#include "reports/PageRenderer.h"

#include <QString>
#include <exception>
#include <functional>

class Prompts;
class QPagedPaintDevice;
class QPrinter;
class QWidget;
class ReportPrinter;
class TStatusDialog;

// The output of one report: the dialog that offers preview, printing and a PDF file, and the run of the pages
// under the "Report status" window, whose Cancel stops the run.
class ReportOutput {
public:
    enum class Choice { None, Preview, Print, Pdf };

    // Where printing goes. The desktop asks the installed printers and shows the print dialog; tests route the
    // pages elsewhere (a PDF printer) without an environment switch.
    struct PrintRoute {
        std::function<bool()> printersInstalled;
        // Sets the printer up; false when the user cancelled.
        std::function<bool(QPrinter &printer, QWidget *parent)> choosePrinter;
    };
    static void setPrintRoute(PrintRoute route);
    static void resetPrintRoute();
    // Told each time the status window's text changes (tests press its Cancel from here).
    static void setStatusObserver(std::function<void(TStatusDialog &status)> observer);

    static const QString NoPrinterText;

    // `title` names the report in the output dialog and in the suggested file name.
    ReportOutput(ReportPrinter &printer, PageRenderer::Producer producer, const QString &title, Prompts &prompts,
                 QWidget *parent);

    // Shows the output dialog and does what the user chose; true when pages were put out.
    bool exec();
    Choice choice() const { return m_choice; }

    // Each output on its own; false when nothing was produced (cancelled, no printer or an error shown).
    bool preview();
    bool print();
    bool saveAsPdf();

    // The number of pages of the last run; 0 when it was cancelled.
    int pages() const { return m_pages; }

private:
    // `printing`: the drawing pass says "Printing page" instead of "Generating page".
    int run(QPagedPaintDevice &device, bool printing);
    void showError(const std::exception &e);

    ReportPrinter &m_printer;
    PageRenderer::Producer m_producer;
    QString m_title;
    Prompts &m_prompts;
    QWidget *m_parent;
    Choice m_choice = Choice::None;
    int m_pages = 0;
};
