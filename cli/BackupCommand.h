#pragma once

#include "Command.h"

// `qel backup FILE`: writes the whole database (every committee, name and transaction) to a backup file.
class BackupCommand : public Command {
public:
    QString name() const override { return QStringLiteral("backup"); }
    QString description() const override { return QStringLiteral("Writes the whole database to a backup file."); }
    int run(const QStringList &arguments, CommandContext &context) override;
};
