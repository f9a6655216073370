#pragma once

#include "ReportCommandBase.h"

// `qel summary [--committee F] (--cycle C --period P | --custom --cycle-start D --begin D --end D --name TEXT
// --filing-desc TEXT) [--year Y --term T] [--json]`: the values of a report's two summary pages.
class SummaryCommand : public ReportCommandBase {
public:
    QString name() const override { return QStringLiteral("summary"); }
    QString description() const override { return QStringLiteral("The summary pages' values of a report."); }

protected:
    int runWithReport(const QCommandLineParser &parser, ReportRun &run, CommandContext &context) override;
};
