/*
 * Declares the `register` command, a DatabaseCommand with its own option check and its own run on
 * the opened database. needsGuiApplication decides from the arguments, and m_account carries the
 * account number and stays 0 until set.
 */
#pragma once

#include "DatabaseCommand.h"

// `qel register --account N [--committee F] [--name-filter TEXT] [--json]`: one account's register.
class RegisterCommand : public DatabaseCommand {
public:
    RegisterCommand();
    QString name() const override { return QStringLiteral("register"); }
    QString description() const override { return QStringLiteral("An account's register with running balances."); }
    bool needsGuiApplication(const QStringList &arguments) const override;

protected:
    bool checkOptions(const QCommandLineParser &parser, CommandContext &context) override;
    int runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context) override;

private:
    int m_account = 0;
};
