#pragma once

#include "Command.h"

// `qel info [--json]`: runs the data start-up and tells where everything is.
class InfoCommand : public Command {
public:
    QString name() const override { return QStringLiteral("info"); }
    QString description() const override
    {
        return QStringLiteral("Data folder, settings file, database, its revision and the committees.");
    }
    int run(const QStringList &arguments, CommandContext &context) override;
};
