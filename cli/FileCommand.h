#pragma once

#include "ReportCommandBase.h"

// `qel file` with the selection options of `qel summary`, `--user U` and `--password-file PATH` (else the
// password is read from standard input): files the report electronically. Prints the status lines; on
// acceptance the receipt is the last line, otherwise "The report was NOT filed: ..." (exit 1 refused, 2 failed).
class FileCommand : public ReportCommandBase {
public:
    FileCommand();
    QString name() const override { return QStringLiteral("file"); }
    QString description() const override { return QStringLiteral("Files the report with the filing server."); }
    bool needsGuiApplication(const QStringList &) const override { return true; }

protected:
    int runWithReport(const QCommandLineParser &parser, ReportRun &run, CommandContext &context) override;
};
