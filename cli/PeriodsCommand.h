#pragma once

#include "DatabaseCommand.h"

// `qel periods list [--cycle C] [--json]`, `qel periods import FILE [--yes]`, `qel periods export FILE` and
// `qel periods new-cycle C [--yes] [--json]`: the reporting calendar from scripts. new-cycle prints the proposal
// and stores it only with --yes.
class PeriodsCommand : public DatabaseCommand {
public:
    PeriodsCommand();
    QString name() const override { return QStringLiteral("periods"); }
    QString description() const override
    {
        return QStringLiteral("Lists, imports, exports and extends the reporting calendar.");
    }

protected:
    bool checkOptions(const QCommandLineParser &parser, CommandContext &context) override;
    int runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context) override;

private:
    int m_cycle = 0;
};
