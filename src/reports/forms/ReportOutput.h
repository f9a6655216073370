#pragma once

#include "reports/PageRenderer.h"

#include <QString>
#include <exception>
#include <functional>

class DataModule;
class QPagedPaintDevice;
class QPrinter;
class QWidget;
class ReportPrinter;

// The output of one report: the dialog that offers preview, printing and a PDF file, and the run of the pages
// under the "Report status" window, whose Cancel stops the run. Printing goes to the printer PrinterChoice sets
// up; the preview and the PDF file need no printer.
class ReportOutput {
public:
    enum class Choice { None, Preview, Print, Pdf };

    // `title` names the report in the output dialog and in the suggested file name.
    ReportOutput(ReportPrinter &printer, PageRenderer::Producer producer, const QString &title, DataModule &dm,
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
    DataModule &m_dm;
    QWidget *m_parent;
    Choice m_choice = Choice::None;
    int m_pages = 0;
};
