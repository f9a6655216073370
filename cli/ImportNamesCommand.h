#pragma once

#include "DatabaseCommand.h"

// `qel import-names FILE [--replace all|none]`: adds the names of a tab-delimited file to the committee,
// replacing or keeping names that already exist, and prints the import log.
class ImportNamesCommand : public DatabaseCommand {
public:
    ImportNamesCommand();
    QString name() const override { return QStringLiteral("import-names"); }
    QString description() const override
    {
        return QStringLiteral("Imports names from a tab-delimited file and prints the import log.");
    }

protected:
    bool checkOptions(const QCommandLineParser &parser, CommandContext &context) override;
    int runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context) override;

private:
    QString m_fileName;
};
