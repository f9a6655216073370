#pragma once

#include <QString>

class CommandHost;

// The first start: what the program offers while its database holds no committee.
namespace FirstStart {
// The demonstration committee's backup installed with the program: in share/zo2017vd beside the program's
// folder (an installation, or the build folder), else in the system's data folders; empty when there is none.
QString demonstrationBackup();
// Shows the first-start screen and runs the way chosen: the New Committee command, the restore of the
// demonstration backup (which asks before it replaces anything), or the Restore command.
void offer(CommandHost &host, const QString &demonstrationBackup);
} // namespace FirstStart
