#pragma once

#include "Command.h"

class QCommandLineParser;
class TQelReport;

// `qel schedules` with the selection options of `qel summary`: the rows of every schedule the report prints.
class SchedulesCommand : public Command {
public:
    QString name() const override { return QStringLiteral("schedules"); }
    QString description() const override { return QStringLiteral("The schedules of a report, with their rows."); }
    int run(const QStringList &arguments, CommandContext &context) override;

private:
    // The output of a prepared report.
    static int write(const QCommandLineParser &parser, TQelReport &report, CommandContext &context);
};
