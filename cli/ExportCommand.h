#pragma once

#include "Command.h"

// `qel export names|contributors|filtered FILE`: the current committee's names, its contributors of the
// current cycle with their totals, or its contributors filtered and sorted, as a tab-delimited file.
class ExportCommand : public Command {
public:
    QString name() const override { return QStringLiteral("export"); }
    QString description() const override
    {
        return QStringLiteral("Exports names, contributors with totals or filtered contributors to a text file.");
    }
    int run(const QStringList &arguments, CommandContext &context) override;
};
