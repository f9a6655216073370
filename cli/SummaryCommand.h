#pragma once

#include "Command.h"

#include <QCommandLineParser>
#include <functional>

class TQelReport;

// `qel summary [--committee F] (--cycle C --period P | --custom --cycle-start D --begin D --end D --name TEXT
// --filing-desc TEXT) [--year Y --term T] [--json]`: the values of a report's two summary pages.
class SummaryCommand : public Command {
public:
    QString name() const override { return QStringLiteral("summary"); }
    QString description() const override { return QStringLiteral("The summary pages' values of a report."); }
    int run(const QStringList &arguments, CommandContext &context) override;

private:
    // The output of a prepared report.
    static int write(const QCommandLineParser &parser, TQelReport &report, CommandContext &context);
};

// The report selection options that `qel summary` and `qel schedules` share.
namespace ReportOptions {
void add(QCommandLineParser &parser);
// Opens the committee record and works out the report run values from the options; on a problem writes the
// reason to standard error and returns false.
bool prepare(const QCommandLineParser &parser, TQelReport &report, const QString &command, CommandContext &context);
// A report command's start: its options parsed, the data session started, the committee selected and the report
// prepared; then `work` on the report, whose status is the command's.
int run(const QString &command, const QStringList &arguments, CommandContext &context,
        const std::function<int(const QCommandLineParser &parser, TQelReport &report)> &work,
        const QList<QCommandLineOption> &moreOptions = {});
} // namespace ReportOptions
