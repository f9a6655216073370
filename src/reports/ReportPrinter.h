#pragma once

#include "PageRenderer.h"
#include "ReportRecord.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class AccountsListModel;
class QPagedPaintDevice;
class RegisterModel;
class TQelReport;

// The pages of a report module: the page producer of the report for filing, the named reports of the design
// ("StatementOfOrganization", "IndExpRegistration", "RegisterReport", "AccountsReport", ...), and their output
// on a printer-like device or into a PDF file.
class ReportPrinter {
public:
    explicit ReportPrinter(TQelReport &report);
    ~ReportPrinter();

    // The register and account-list rows that "RegisterReport" and "AccountsReport" list (data views
    // dvRegister and dvAccounts); the models must outlive the output.
    void setRegisterRows(const RegisterModel *model) { m_register = model; }
    void setAccountRows(const AccountsListModel *model) { m_accounts = model; }

    // The report run's pages: the cover page of an independent-expenditure committee and its D-1 schedule, or
    // the two summary pages and every schedule with rows, in the schedule list's order. The report must be
    // prepared (and, for a period report, its summary published).
    PageRenderer::Producer pageProducer();
    // A named report of the design; throws QelError for a name it does not hold.
    PageRenderer::Producer namedReport(const QString &name);
    // The committee's own statement: the registration for an independent-expenditure committee, the statement
    // of organization for every other.
    QString statementReportName() const;

    // Draws the pages on a device; returns the number of pages, 0 when the progress callback cancelled.
    int print(QPagedPaintDevice &device, const PageRenderer::Producer &producer,
              const PageRenderer::Progress &progress = {});
    // Writes the pages into a PDF file (Letter, fonts embedded); returns the number of pages, 0 when
    // cancelled. Throws QelError; a file that could not be finished is not left behind, and a file that was
    // there before stays as it was unless the new one is complete.
    int writePdf(const QString &path, const PageRenderer::Producer &producer,
                 const PageRenderer::Progress &progress = {});
    // Save as PDF: the report run's pages into the file; an error is shown as "Excection generating report. "
    // and its message. True when the file exists afterwards; `pages` gets the number of pages.
    bool saveAsPdf(const QString &path, int *pages = nullptr);
    bool saveAsPdf(const QString &path, const PageRenderer::Producer &producer, int *pages = nullptr);

private:
    PageRenderer renderer();
    void produceSchedule(PageRenderer &renderer, const ReportRecord &entry);

    TQelReport &m_report;
    const RegisterModel *m_register = nullptr;
    const AccountsListModel *m_accounts = nullptr;
};
