#pragma once

#include "Command.h"

#include <QCommandLineParser>

class TQelReport;

// `qel summary [--committee F] (--cycle C --period P | --custom --cycle-start D --begin D --end D --name TEXT
// --filing-desc TEXT) [--year Y --term T] [--json]`: the values of a report's two summary pages.
class SummaryCommand : public Command {
public:
    QString name() const override { return QStringLiteral("summary"); }
    QString description() const override { return QStringLiteral("The summary pages' values of a report."); }
    int run(const QStringList &arguments, CommandContext &context) override;
};

// The report selection options that `qel summary` and `qel schedules` share.
namespace ReportOptions {
void add(QCommandLineParser &parser);
// Opens the committee record and works out the report run values from the options; on a problem writes the
// reason to standard error and returns false.
bool prepare(const QCommandLineParser &parser, TQelReport &report, const QString &command, CommandContext &context);
} // namespace ReportOptions
