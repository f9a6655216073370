/*
 * Finds the demonstration committee's backup and runs the first-start choice. offer() shows the
 * form, then either runs an installed command through the host or restores the demonstration
 * backup. The restore is given hooks that close the open committee and open the restored one
 * through the host.
 */
#include "FirstStart.h"

#include "TFirstStartForm.h"

#include "core/CommandId.h"
#include "exchange/DataBackup.h"
#include "program/CommandHost.h"
#include "program/Tdm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Relative to a data folder; both lookups below append it.
const QString DemonstrationFile = QStringLiteral("zo2017vd/sample-committee.zob");

// The hooks let the restore close the current committee and open the restored one by filer ID, and
// the confirm callback asks before anything is replaced.
void restoreDemonstration(CommandHost &host, const QString &path)
{
    DataBackup backup(host.dm());
    DataBackup::CommitteeHooks hooks;
    hooks.close = [&host] { host.closeCommittee(); };
    hooks.open = [&host](const QString &filerId) { return host.openCommittee(filerId); };
    backup.restore(path, hooks, [&backup](const QString &comparison) { return backup.confirmReplace(comparison); });
}
} // namespace

QString FirstStart::demonstrationBackup()
{
    // For a program in /opt/x/bin this is /opt/x/bin/../share/zo2017vd/sample-committee.zob.
    const QString besideProgram =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/") + DemonstrationFile);
    if (QFileInfo(besideProgram).isFile())
        return QDir::cleanPath(besideProgram);
    // locate returns an empty string when no data folder holds the file; the form then disables
    // its button.
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, DemonstrationFile);
}

void FirstStart::offer(CommandHost &host, const QString &demonstrationBackup)
{
    TFirstStartForm form(!demonstrationBackup.isEmpty(), host.window());
    switch (form.exec()) {
    case TFirstStartForm::NewCommittee:
        host.runCommand(CommandId::NewCommittee);
        break;
    case TFirstStartForm::Demonstration:
        restoreDemonstration(host, demonstrationBackup);
        break;
    case TFirstStartForm::RestoreBackup:
        host.runCommand(CommandId::Restore);
        break;
    // Close, Esc or closing the window give None, and nothing runs.
    default:
        break;
    }
}
