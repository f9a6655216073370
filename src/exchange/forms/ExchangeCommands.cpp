/*
 * Wires the exchange features to the program's command host. Backup and restore run DataBackup's
 * interactive flows. installExchangeCommands registers one handler per command, and each call
 * builds a fresh exporter or modal form.
 */
#include "ExchangeCommands.h"

#include "TFilterSortForm.h"
#include "TImportDelimitedForm.h"

#include "core/CommandId.h"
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
    // Both hooks capture the host by reference, so the host must outlive the restore that calls
    // them.
    hooks.close = [&host] { host.closeCommittee(); };
    hooks.open = [&host](const QString &filerId) { return host.openCommittee(filerId); };
    DataBackup(host.dm()).interactiveRestore(hooks);
}

void installExchangeCommands(CommandHost &host)
{
    host.setCommandHandler(CommandId::ExportNames, [&host] { NameExports(host.dm()).exportNames(); });
    host.setCommandHandler(CommandId::ExportContributors, [&host] { NameExports(host.dm()).exportContributors(); });
    host.setCommandHandler(CommandId::ExportFiltered, [&host] {
        TFilterSortForm form(host.dm(), host.window());
        form.exec();
    });
    host.setCommandHandler(CommandId::ImportNames, [&host] {
        TImportDelimitedForm form(host.dm(), host.window());
        form.exec();
    });
}
