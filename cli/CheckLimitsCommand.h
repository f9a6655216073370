#pragma once

#include "DatabaseCommand.h"

// `qel check-limits [--committee F] [--cycle C] [--json]`: the trigger and limit check of the Checkup
// Results screen, its lines printed one per line; exit status 1 when a violation is found.
class CheckLimitsCommand : public DatabaseCommand {
public:
    CheckLimitsCommand();
    QString name() const override { return QStringLiteral("check-limits"); }
    QString description() const override { return QStringLiteral("Checks contributions against the limits."); }

protected:
    bool checkOptions(const QCommandLineParser &parser, CommandContext &context) override;
    int runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context) override;

private:
    int m_cycle = 0;
};
