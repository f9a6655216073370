#pragma once

#include "Command.h"

// `qel statement [--committee F] --pdf FILE`: the committee's statement of organization (the registration for
// an independent-expenditure committee) as a PDF. Prints the number of pages.
class StatementCommand : public Command {
public:
    QString name() const override { return QStringLiteral("statement"); }
    QString description() const override
    {
        return QStringLiteral("The statement of organization (or registration) as a PDF file.");
    }
    int run(const QStringList &arguments, CommandContext &context) override;
    bool needsGuiApplication(const QStringList &) const override { return true; }
};
