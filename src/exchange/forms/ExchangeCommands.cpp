#include "ExchangeCommands.h"

#include "exchange/DataBackup.h"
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
