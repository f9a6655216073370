#pragma once

#include "Command.h"

class QCommandLineParser;
class TQelReport;

// `qel report` with the selection options of `qel summary` and `--pdf FILE`: the report for filing (summary
// pages and every schedule with rows, or an independent-expenditure committee's cover page and D-1) as a PDF.
// Prints the number of pages.
class ReportCommand : public Command {
public:
    QString name() const override { return QStringLiteral("report"); }
    QString description() const override { return QStringLiteral("The report for filing as a PDF file."); }
    int run(const QStringList &arguments, CommandContext &context) override;
    bool needsGuiApplication(const QStringList &) const override { return true; }
};
