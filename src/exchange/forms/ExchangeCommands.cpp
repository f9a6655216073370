#include "ExchangeCommands.h"

#include "TFilterSortForm.h"
#include "TImportDelimitedForm.h"

#include "exchange/DataBackup.h"
#include "exchange/NameExports.h"
#include "program/CommandHost.h"
#include "program/Tdm.h"

void backupInteractively(CommandHost &host)
{
    DataBackup(host.dm()).interactiveBackup();
}

void restoreInteractively(CommandHost &host)
{
    DataBackup::CommitteeHooks hooks;
    hooks.close = [&host] { host.closeCommittee(); };
    hooks.open = [&host](const QString &filerId) { return host.openCommittee(filerId); };
    DataBackup(host.dm()).interactiveRestore(hooks);
}

void installExchangeCommands(CommandHost &host)
{
    host.setCommandHandler(QStringLiteral("Export1"), [&host] { NameExports(host.dm()).exportNames(); });
    host.setCommandHandler(QStringLiteral("ContributorswithTotals1"),
                           [&host] { NameExports(host.dm()).exportContributors(); });
    host.setCommandHandler(QStringLiteral("ExportFiltered1"), [&host] {
        TFilterSortForm form(host.dm(), host.window());
        form.exec();
    });
    host.setCommandHandler(QStringLiteral("Import1"), [&host] {
        TImportDelimitedForm form(host.dm(), host.window());
        form.exec();
    });
}
