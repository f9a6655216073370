#pragma once

#include "DatabaseCommand.h"

// `qel restore FILE [--yes]`: replaces the whole database with a backup file's content. It shows what the file
// holds beside what the database holds (standard error); the question whether to delete the current data is
// answered with --yes, without it the command refuses.
class RestoreCommand : public DatabaseCommand {
public:
    RestoreCommand();
    QString name() const override { return QStringLiteral("restore"); }
    QString description() const override { return QStringLiteral("Replaces the whole database with a backup file."); }

protected:
    bool checkOptions(const QCommandLineParser &parser, CommandContext &context) override;
    int runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context) override;

private:
    QString m_fileName;
};
