/*
 * Installs the report commands on the command host and runs them: the report for filing, the
 * review, the statement of organization, and the register and account listings. Each run builds
 * the report it needs from the host's data module, either as a ReportRun or as a TQelReport. It
 * then hands a ReportPrinter and one of its page producers to ReportOutput, whose dialog lets the
 * user choose preview, printing or a PDF file. Filing electronically does not reach that dialog:
 * after the review form and the credentials, it ends in the fileElectronically hook.
 */
#include "ReportCommands.h"

#include "ReportOutput.h"
#include "TReportReviewForm.h"
#include "TReportSelectionForm.h"
#include "TYearTermForm.h"

#include "core/CommandId.h"
#include "core/Prompts.h"
#include "ledger/AccountsListModel.h"
#include "ledger/RegisterModel.h"
#include "program/CommandHost.h"
#include "program/Tdm.h"
#include "reports/ReportPrinter.h"
#include "reports/ReportRun.h"

namespace {

bool updateAccepted(CommandHost &host, const ReportHooks &hooks)
{
    // An unset hook counts as no update taken, so the report goes on.
    return hooks.updateBeforeReport && hooks.updateBeforeReport(host);
}

} // namespace

void installReportCommands(CommandHost &host, ReportHooks hooks)
{
    // The handlers keep a reference to host, which must outlive them; only the filing handler
    // needs the hooks, and it owns them by move.
    host.setCommandHandler(CommandId::ReportForFiling,
                           [&host, hooks = std::move(hooks)] { runReportForFiling(host, hooks); });
    host.setCommandHandler(CommandId::StatementOfOrganization, [&host] { runStatementOfOrganization(host); });
    host.setCommandHandler(CommandId::ReviewReport, [&host] { runReviewReport(host); });
}

void runReportForFiling(CommandHost &host, const ReportHooks &hooks)
{
    if (updateAccepted(host, hooks))
        return;
    ReportRun run(host.dm());
    run.openCommittee();

    TReportSelectionForm::Choice choice = TReportSelectionForm::Choice::None;
    TQelReport::Request request;
    {
        TReportSelectionForm selection(host.dm(), run.isIndependentExpenditure(), host.window());
        if (selection.exec() != QDialog::Accepted)
            return;
        choice = selection.choice();
        request = selection.request();
    }
    const bool filing = choice == TReportSelectionForm::Choice::FileElectronically;
    QWidget *window = host.window();
    // The review and the filed report take one answer of the Year and Term screen.
    const TQelReport::YearTermSource askYearTerm =
        ReportReview::answeredOnce([window] { return TYearTermForm::ask(window); });
    ReportHooks::Credentials credentials;
    if (filing) {
        // Both hooks are checked before the review, so the user is not led through a review for a
        // filing that cannot be done.
        if (!hooks.fileElectronically || !hooks.askFilingCredentials) {
            host.prompts().message(Prompts::Kind::Information, QStringLiteral("Not yet implemented"));
            return;
        }
        // A cancelled review, or one whose first check could not be made, ends the command.
        if (!TReportReviewForm::reviewBeforeFiling(host.dm(), request, askYearTerm, window))
            return;
        // The limit check runs only when its hook is set and the run says the check comes first
        // for this request.
        if (hooks.limitCheckBeforeFiling && run.limitCheckComesFirst(request))
            hooks.limitCheckBeforeFiling(host, request.cycle);
        std::optional<ReportHooks::Credentials> given = hooks.askFilingCredentials(host);
        if (!given)
            return;
        credentials = std::move(*given);
    }

    // Prepared with the same askYearTerm as the review, so an answer given there is reused; any
    // start other than Ready ends the command without output.
    if (run.prepare(request, askYearTerm) != TQelReport::Start::Ready)
        return;
    // A filed report goes to the hook only; the output dialog is not shown.
    if (filing) {
        hooks.fileElectronically(host, run.report(), run.isCustom(), credentials);
        return;
    }
    ReportPrinter printer(run.report());
    ReportOutput(printer, printer.pageProducer(), run.report().reportName(), host.dm(), window).exec();
}

void runReviewReport(CommandHost &host)
{
    ReportRun run(host.dm());
    run.openCommittee();
    TQelReport::Request request;
    {
        TReportSelectionForm selection(host.dm(), run.isIndependentExpenditure(), host.window());
        if (selection.exec() != QDialog::Accepted)
            return;
        request = selection.request();
    }
    QWidget *window = host.window();
    TReportReviewForm::showReview(
        host.dm(), request, [window] { return TYearTermForm::ask(window); }, window);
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
    // The rows are read before the name filter is applied; an empty filter keeps every row.
    rows.reload();
    rows.setNameFilter(nameFilter);
    TQelReport report(dm);
    report.setListingParameters(title);
    ReportPrinter printer(report);
    // The printer only points at the local rows, so it must not be used after this function
    // returns; exec() does the whole output before then.
    printer.setRegisterRows(&rows);
    return ReportOutput(printer, printer.namedReport(QStringLiteral("RegisterReport")), title, dm, parent).exec();
}

bool printAccountListing(Tdm &dm, QWidget *parent)
{
    // Same steps as the register listing, over the account list and with the default listing
    // parameters.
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
