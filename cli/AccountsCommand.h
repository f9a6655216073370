#pragma once

#include "Command.h"

// `qel accounts [--committee F] [--json]`: the chart of accounts with the committee's balances.
class AccountsCommand : public Command {
public:
    QString name() const override { return QStringLiteral("accounts"); }
    QString description() const override { return QStringLiteral("The accounts list with balances."); }
    int run(const QStringList &arguments, CommandContext &context) override;
    bool needsGuiApplication(const QStringList &arguments) const override;
};
