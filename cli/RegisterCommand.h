#pragma once

#include "Command.h"

// `qel register --account N [--committee F] [--name-filter TEXT] [--json]`: one account's register.
class RegisterCommand : public Command {
public:
    QString name() const override { return QStringLiteral("register"); }
    QString description() const override { return QStringLiteral("An account's register with running balances."); }
    int run(const QStringList &arguments, CommandContext &context) override;
    bool needsGuiApplication(const QStringList &arguments) const override;
};
