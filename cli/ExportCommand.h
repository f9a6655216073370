#pragma once

#include "DatabaseCommand.h"

#include "exchange/NameExports.h"

// `qel export names|contributors|filtered FILE`: the current committee's names, its contributors of the
// current cycle with their totals, or its contributors filtered and sorted, as a tab-delimited file.
class ExportCommand : public DatabaseCommand {
public:
    ExportCommand();
    QString name() const override { return QStringLiteral("export"); }
    QString description() const override
    {
        return QStringLiteral("Exports names, contributors with totals or filtered contributors to a text file.");
    }

protected:
    bool checkOptions(const QCommandLineParser &parser, CommandContext &context) override;
    int runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context) override;

private:
    NameExports::Kind m_kind = NameExports::Kind::Names;
    ExportCriteria m_criteria;
    QString m_fileName;
};
