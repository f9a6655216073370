#include "ExchangeCommands.h"

#include "exchange/DataBackup.h"

#include "ui/TMainForm.h"

void installExchangeCommands(TMainForm &form)
{
    form.setCommandHandler(QStringLiteral("InteractiveBackup"), [&form] { DataBackup(form.dm()).interactiveBackup(); });
    form.setCommandHandler(QStringLiteral("RestoreDataFile"), [&form] {
        DataBackup::CommitteeHooks hooks;
        hooks.close = [&form] { form.closeCommittee(); };
        hooks.open = [&form](const QString &filerId) { return form.openCommittee(filerId); };
        DataBackup(form.dm()).interactiveRestore(hooks);
    });
}
