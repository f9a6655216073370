#pragma once

#include "ReportCommandBase.h"

class TQelReport;

// `qel schedules` with the selection options of `qel summary`: the rows of every schedule the report prints.
class SchedulesCommand : public ReportCommandBase {
public:
    QString name() const override { return QStringLiteral("schedules"); }
    QString description() const override { return QStringLiteral("The schedules of a report, with their rows."); }

protected:
    int runWithReport(const QCommandLineParser &parser, ReportRun &run, CommandContext &context) override;

private:
    // The output of a prepared report.
    static int write(const QCommandLineParser &parser, TQelReport &report, CommandContext &context);
};
