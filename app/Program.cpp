#include "Program.h"

#include "DesktopHost.h"

#include "entry/forms/EntryCommands.h"
#include "exchange/forms/ExchangeCommands.h"
#include "ledger/forms/LedgerCommands.h"
#include "names/forms/NameCommands.h"
#include "periods/Periods.h"
#include "periods/forms/PeriodCommands.h"
#include "periods/forms/TCheckupForm.h"
#include "program/MainMenu.h"
#include "program/Tdm.h"
#include "reports/forms/ReportCommands.h"
#include "ui/TMainForm.h"
#include "update/UpdateCheck.h"
#include "update/forms/UpdateCommands.h"

#include <QObject>
#include <memory>

namespace {

// Keeps the host for as long as the window lives.
class HostHolder : public QObject {
public:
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
    CommandHost &host = (new HostHolder(form, dm))->host;
    installLedgerCommands(host);
    installEntryCommands(host);
    installNameCommands(host);
    installPeriodCommands(host);
    installExchangeCommands(host);
    installUpdateCommands(host);
    ReportHooks reportHooks;
    reportHooks.updateBeforeReport = [](CommandHost &h) { return UpdateCheck(h).askBeforeReport(); };
    installReportCommands(host, std::move(reportHooks));

    TMainForm::Hooks hooks;
    hooks.periodLine = [&dm] { return dm.periods().statusLine(); };
    hooks.repairFilerId = [&host] { repairFilerIdAtStartup(host); };
    hooks.calendarNotice = [&host] { offerReportingCalendarAtStartup(host); };
    hooks.backup = [&host] { backupInteractively(host); };
    hooks.restore = [&host] { restoreInteractively(host); };
    hooks.checkForUpdates = [&host] { runStartupUpdateCheck(host); };
    hooks.exitLimitCheck = [&dm, &form] { TCheckupForm::runLimitCheck(dm, LimitScan::Mode::CloseWhenClean, &form); };
    form.setHooks(std::move(hooks));
}
