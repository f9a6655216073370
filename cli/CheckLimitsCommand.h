#pragma once

#include "Command.h"

// `qel check-limits [--committee F] [--cycle C] [--json]`: the trigger and limit check of the Checkup
// Results screen, its lines printed one per line; exit status 1 when a violation is found.
class CheckLimitsCommand : public Command {
public:
    QString name() const override { return QStringLiteral("check-limits"); }
    QString description() const override { return QStringLiteral("Checks contributions against the limits."); }
    int run(const QStringList &arguments, CommandContext &context) override;
};
