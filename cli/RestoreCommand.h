#pragma once

#include "Command.h"

// `qel restore FILE [--yes]`: replaces the whole database with a backup file's content. It shows what the file
// holds beside what the database holds (standard error); the question whether to delete the current data is
// answered with --yes, without it the command refuses.
class RestoreCommand : public Command {
public:
    QString name() const override { return QStringLiteral("restore"); }
    QString description() const override { return QStringLiteral("Replaces the whole database with a backup file."); }
    int run(const QStringList &arguments, CommandContext &context) override;
};
