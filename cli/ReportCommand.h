#pragma once

#include "ReportCommandBase.h"

// `qel report` with the selection options of `qel summary` and `--pdf FILE`: the report for filing (summary
// pages and every schedule with rows, or an independent-expenditure committee's cover page and D-1) as a PDF.
// Prints the number of pages.
class ReportCommand : public ReportCommandBase {
public:
    ReportCommand();
    QString name() const override { return QStringLiteral("report"); }
    QString description() const override { return QStringLiteral("The report for filing as a PDF file."); }
    bool needsGuiApplication(const QStringList &) const override { return true; }

protected:
    int runWithReport(const QCommandLineParser &parser, ReportRun &run, CommandContext &context) override;
};
