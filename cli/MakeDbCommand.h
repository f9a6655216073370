#pragma once

#include "Command.h"

// `qel makedb PATH [--revision N]`: a new database file from the delivered schema and content.
class MakeDbCommand : public Command {
public:
    QString name() const override { return QStringLiteral("makedb"); }
    QString description() const override { return QStringLiteral("Create a database file (refuses an existing one)."); }
    int run(const QStringList &arguments, CommandContext &context) override;
};
