#pragma once

#include "DatabaseCommand.h"

// `qel check-update [--json]`: reads the maker's update list as the program's update check does and tells which of
// its lines are newer than the installed version. Exit status 0 nothing newer, 1 updates exist, 2 the list was not
// obtained (or what came is not an update list).
class CheckUpdateCommand : public DatabaseCommand {
public:
    CheckUpdateCommand() : DatabaseCommand(SharedOptions::Json) {}
    QString name() const override { return QStringLiteral("check-update"); }
    QString description() const override { return QStringLiteral("Checks the update list for a newer version."); }

protected:
    int runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context) override;
};
