#pragma once

#include "Command.h"

#include <QCommandLineParser>
#include <functional>

class ReportRun;

// The report selection options that `qel summary`, `qel schedules`, `qel report` and `qel file` share:
// `[--committee F] (--cycle C --period P | --custom --cycle-start D --begin D --end D --name TEXT --filing-desc
// TEXT) [--year Y --term T]`.
namespace ReportOptions {
void add(QCommandLineParser &parser);
// Opens the committee record and prepares the report run from the options; on a problem writes the reason to
// standard error and returns false.
bool prepare(const QCommandLineParser &parser, ReportRun &run, const QString &command, CommandContext &context);
// A report command's start: its options parsed, the data session started, the committee selected and the report
// run prepared; then `work` on the run, whose status is the command's.
int run(const QString &command, const QStringList &arguments, CommandContext &context,
        const std::function<int(const QCommandLineParser &parser, ReportRun &run)> &work,
        const QList<QCommandLineOption> &moreOptions = {});
} // namespace ReportOptions
