#pragma once

#include "DatabaseCommand.h"

// `qel statement [--committee F] --pdf FILE`: the committee's statement of organization (the registration for
// an independent-expenditure committee) as a PDF. Prints the number of pages.
class StatementCommand : public DatabaseCommand {
public:
    StatementCommand();
    QString name() const override { return QStringLiteral("statement"); }
    QString description() const override
    {
        return QStringLiteral("The statement of organization (or registration) as a PDF file.");
    }
    bool needsGuiApplication(const QStringList &) const override { return true; }

protected:
    bool checkOptions(const QCommandLineParser &parser, CommandContext &context) override;
    int runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context) override;
};
