#pragma once

#include "DatabaseCommand.h"

// `qel info [--json]`: runs the data start-up and tells where everything is.
class InfoCommand : public DatabaseCommand {
public:
    InfoCommand() : DatabaseCommand(SharedOptions::Json) {}
    QString name() const override { return QStringLiteral("info"); }
    QString description() const override
    {
        return QStringLiteral("Data folder, settings file, database, its revision and the committees.");
    }

protected:
    int runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context) override;
};
