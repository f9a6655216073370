#pragma once

#include "Command.h"

// `qel periods list [--cycle C] [--json]`, `qel periods import FILE [--yes]`, `qel periods export FILE` and
// `qel periods new-cycle C [--yes] [--json]`: the reporting calendar from scripts. new-cycle prints the proposal
// and stores it only with --yes.
class PeriodsCommand : public Command {
public:
    QString name() const override { return QStringLiteral("periods"); }
    QString description() const override
    {
        return QStringLiteral("Lists, imports, exports and extends the reporting calendar.");
    }
    int run(const QStringList &arguments, CommandContext &context) override;
};
