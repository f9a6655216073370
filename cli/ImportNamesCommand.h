#pragma once

#include "Command.h"

// `qel import-names FILE [--replace all|none]`: adds the names of a tab-delimited file to the committee,
// replacing or keeping names that already exist, and prints the import log.
class ImportNamesCommand : public Command {
public:
    QString name() const override { return QStringLiteral("import-names"); }
    QString description() const override
    {
        return QStringLiteral("Imports names from a tab-delimited file and prints the import log.");
    }
    int run(const QStringList &arguments, CommandContext &context) override;
};
