#include "ReportCommands.h"

#include "ReportOutput.h"
#include "TReportSelectionForm.h"
#include "TYearTermForm.h"

#include "core/Prompts.h"
#include "ledger/AccountsListModel.h"
#include "ledger/RegisterModel.h"
#include "periods/Periods.h"
#include "program/CommandHost.h"
#include "program/Tdm.h"
#include "reports/ReportPrinter.h"
#include "reports/TQelReport.h"

namespace {

bool updateAccepted(CommandHost &host, const ReportHooks &hooks)
{
    return hooks.updateBeforeReport && hooks.updateBeforeReport(host);
}

// A pre-defined report is checked for limit violations before it is filed, unless its period is a special report.
bool limitCheckComesFirst(Tdm &dm, const TQelReport &report, const TQelReport::Request &request)
{
    if (request.custom || report.isIndependentExpenditure())
        return false;
    const std::optional<Periods::Period> period = dm.periods().period(request.cycle, request.periodId);
    return !period || !period->specialReport;
}

} // namespace

void installReportCommands(CommandHost &host, ReportHooks hooks)
{
    host.setCommandHandler(QStringLiteral("ReviewPeriodReport"),
                           [&host, hooks = std::move(hooks)] { runReportForFiling(host, hooks); });
    host.setCommandHandler(QStringLiteral("StatementofOrganization1"), [&host] { runStatementOfOrganization(host); });
}

void runReportForFiling(CommandHost &host, const ReportHooks &hooks)
{
    if (updateAccepted(host, hooks))
        return;
    TQelReport report(host.dm());
    report.setStandardParameters();
    report.openCommittee();

    TReportSelectionForm::Choice choice = TReportSelectionForm::Choice::None;
    TQelReport::Request request;
    {
        TReportSelectionForm selection(host.dm(), report.isIndependentExpenditure(), host.window());
        if (selection.exec() != QDialog::Accepted)
            return;
        choice = selection.choice();
        request = selection.request();
    }
    const bool filing = choice == TReportSelectionForm::Choice::FileElectronically;
    ReportHooks::Credentials credentials;
    if (filing) {
        if (!hooks.fileElectronically || !hooks.askFilingCredentials) {
            host.prompts().message(Prompts::Kind::Information, QStringLiteral("Not yet implemented"));
            return;
        }
        if (hooks.limitCheckBeforeFiling && limitCheckComesFirst(host.dm(), report, request))
            hooks.limitCheckBeforeFiling(host, request.cycle);
        std::optional<ReportHooks::Credentials> given = hooks.askFilingCredentials(host);
        if (!given)
            return;
        credentials = std::move(*given);
    }

    QWidget *window = host.window();
    if (report.prepare(request, [window] { return TYearTermForm::ask(window); }) != TQelReport::Start::Ready)
        return;
    report.fillScheduleList();
    if (!report.isIndependentExpenditure())
        report.publishSummary();

    if (filing) {
        hooks.fileElectronically(host, report, request.custom && !report.isIndependentExpenditure(), credentials);
        return;
    }
    ReportPrinter printer(report);
    ReportOutput(printer, printer.pageProducer(), report.reportName(), host.dm(), window).exec();
}

void runStatementOfOrganization(CommandHost &host)
{
    TQelReport report(host.dm());
    report.openCommittee();
    report.setStandardParameters();
    ReportPrinter printer(report);
    const QString name = printer.statementReportName();
    ReportOutput(printer, printer.namedReport(name),
                 report.isIndependentExpenditure() ? QStringLiteral("Registration")
                                                   : QStringLiteral("Statement of Organization"),
                 host.dm(), host.window())
        .exec();
}

bool printRegisterListing(Tdm &dm, int accountId, const QString &title, const QString &nameFilter, QWidget *parent)
{
    // The listing reads rows of its own, so the window's list and current row stay where they are.
    RegisterModel rows(dm, accountId);
    rows.reload();
    rows.setNameFilter(nameFilter);
    TQelReport report(dm);
    report.setListingParameters(title);
    ReportPrinter printer(report);
    printer.setRegisterRows(&rows);
    return ReportOutput(printer, printer.namedReport(QStringLiteral("RegisterReport")), title, dm, parent).exec();
}

bool printAccountListing(Tdm &dm, QWidget *parent)
{
    AccountsListModel rows(dm);
    rows.reload();
    TQelReport report(dm);
    report.setListingParameters();
    ReportPrinter printer(report);
    printer.setAccountRows(&rows);
    return ReportOutput(printer, printer.namedReport(QStringLiteral("AccountsReport")),
                        QStringLiteral("Account List Report"), dm, parent)
        .exec();
}
