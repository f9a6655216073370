/*
 * Wires the desktop program together: it makes a host owned by the main window and gives it to
 * each subsystem's installer. Reports get their hooks for updates, limit checks, filing
 * credentials and electronic filing. The window's hooks for start-up, exit and its status lines
 * are filled in last. The lambdas capture the form, the data module and the host by reference,
 * which holds because the host lives exactly as long as the form.
 */
#include "Program.h"

#include "DesktopHost.h"
#include "FirstStart.h"

#include "entry/forms/EntryCommands.h"
#include "exchange/forms/ExchangeCommands.h"
#include "filing/forms/FilingCommands.h"
#include "filing/forms/TElectronicFilingForm.h"
#include "filing/forms/TFilingCredentialsForm.h"
#include "ledger/forms/LedgerCommands.h"
#include "names/CommitteeHeaders.h"
#include "names/forms/NameCommands.h"
#include "periods/Periods.h"
#include "periods/forms/PeriodCommands.h"
#include "periods/forms/TCheckupForm.h"
#include "program/MainMenu.h"
#include "program/Tdm.h"
#include "reports/forms/ReportCommands.h"
#include "ui/TMainForm.h"
#include "update/forms/UpdateCommands.h"

#include <QObject>
#include <memory>

namespace {

// Keeps the host for as long as the window lives.
class HostHolder : public QObject {
public:
    // Parenting to the form makes Qt delete the holder, and with it the host, when the form is
    // destroyed.
    HostHolder(TMainForm &form, Tdm &dm) : QObject(&form), host(form, dm) {}
    DesktopHost host;
};

} // namespace

std::vector<MenuEntry> Program::menu()
{
    return MainMenu::entries();
}

void Program::install(TMainForm &form, Tdm &dm)
{
    // The bare new is owned by the form through the QObject parent, so the reference stays valid
    // while the form lives.
    CommandHost &host = (new HostHolder(form, dm))->host;
    installLedgerCommands(host);
    installEntryCommands(host);
    installNameCommands(host);
    installPeriodCommands(host);
    installExchangeCommands(host);
    installUpdateCommands(host);
    installFilingCommands(host);
    ReportHooks reportHooks;
    reportHooks.updateBeforeReport = askUpdateBeforeReport;
    // Runs the limit check for the cycle being filed, before filing goes on.
    reportHooks.limitCheckBeforeFiling = [&dm, &form](CommandHost &, int cycle) {
        TCheckupForm::runLimitCheck(dm, LimitScan::Mode::CloseWhenClean, &form, cycle);
    };
    // Cancelling the credentials dialog gives nullopt, so no filing is attempted.
    reportHooks.askFilingCredentials = [](CommandHost &h) -> std::optional<ReportHooks::Credentials> {
        TFilingCredentialsForm credentials(h.window());
        if (credentials.exec() != QDialog::Accepted)
            return std::nullopt;
        return ReportHooks::Credentials{credentials.userName(), credentials.password()};
    };
    // The request is built from the report, the custom flag and the credentials just asked for,
    // and the filing dialog runs modally over the host's window.
    reportHooks.fileElectronically = [](CommandHost &h, TQelReport &report, bool custom,
                                        const ReportHooks::Credentials &credentials) {
        TElectronicFilingForm(
            h.dm(), report,
            ElectronicFiling::Request::forReport(report, custom, credentials.userName, credentials.password),
            h.window())
            .exec();
    };
    installReportCommands(host, std::move(reportHooks));

    // Set last, after every command is installed, since hooks such as restore and backup run
    // through the host's commands.
    TMainForm::Hooks hooks;
    hooks.periodLine = [&dm] { return dm.periods().statusLine(); };
    hooks.committee = [&dm](const QString &filerId) { return CommitteeHeaders::find(dm.qeldb(), filerId); };
    hooks.firstCommittee = [&dm] { return CommitteeHeaders::first(dm.qeldb()); };
    hooks.dataChangedInRun = [&dm] {
        // Compares the open committee's data with the time this run started.
        return CommitteeHeaders::changedSince(dm.qeldb(), dm.currentFilerId(), dm.runStartTime());
    };
    hooks.repairFilerId = [&host] { repairFilerIdAtStartup(host); };
    hooks.calendarNotice = [&host] { offerReportingCalendarAtStartup(host); };
    hooks.backup = [&host] { backupInteractively(host); };
    hooks.restore = [&host] { restoreInteractively(host); };
    hooks.checkForUpdates = [&host] { runStartupUpdateCheck(host); };
    hooks.firstStart = [&host] { FirstStart::offer(host, FirstStart::demonstrationBackup()); };
    // The same check as before filing, but with no cycle given.
    hooks.exitLimitCheck = [&dm, &form] { TCheckupForm::runLimitCheck(dm, LimitScan::Mode::CloseWhenClean, &form); };
    form.setHooks(std::move(hooks));
}
