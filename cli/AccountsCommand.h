#pragma once

#include "DatabaseCommand.h"

// `qel accounts [--committee F] [--json]`: the chart of accounts with the committee's balances.
class AccountsCommand : public DatabaseCommand {
public:
    AccountsCommand();
    QString name() const override { return QStringLiteral("accounts"); }
    QString description() const override { return QStringLiteral("The accounts list with balances."); }
    bool needsGuiApplication(const QStringList &arguments) const override;

protected:
    int runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context) override;
};
