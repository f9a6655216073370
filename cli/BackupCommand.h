#pragma once

#include "DatabaseCommand.h"

// `qel backup FILE`: writes the whole database (every committee, name and transaction) to a backup file.
class BackupCommand : public DatabaseCommand {
public:
    BackupCommand();
    QString name() const override { return QStringLiteral("backup"); }
    QString description() const override { return QStringLiteral("Writes the whole database to a backup file."); }

protected:
    bool checkOptions(const QCommandLineParser &parser, CommandContext &context) override;
    int runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context) override;

private:
    QString m_fileName;
};
