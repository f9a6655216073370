#pragma once

#include "Command.h"

class QCommandLineParser;
class ReportRun;

// `qel summary [--committee F] (--cycle C --period P | --custom --cycle-start D --begin D --end D --name TEXT
// --filing-desc TEXT) [--year Y --term T] [--json]`: the values of a report's two summary pages.
class SummaryCommand : public Command {
public:
    QString name() const override { return QStringLiteral("summary"); }
    QString description() const override { return QStringLiteral("The summary pages' values of a report."); }
    int run(const QStringList &arguments, CommandContext &context) override;

private:
    // The output of a prepared report.
    static int write(const QCommandLineParser &parser, ReportRun &run, CommandContext &context);
};
