#pragma once

#include "Command.h"

#include <QCommandLineParser>
#include <QDate>

class ReportRun;

// The report selection options that `qel summary`, `qel schedules`, `qel report` and `qel file` share besides
// `--committee F` and `--json`: `(--cycle C --period P | --custom --cycle-start D --begin D --end D --name TEXT
// --filing-desc TEXT) [--year Y --term T]`.
namespace ReportOptions {
QList<QCommandLineOption> options();
// A date option's value as mm/dd/yyyy or yyyy-mm-dd; invalid when it is neither.
QDate parseDate(const QString &text);
// Opens the committee record and prepares the report run from the options; on a problem writes the reason to
// standard error and returns false.
bool prepare(const QCommandLineParser &parser, ReportRun &run, const QString &command, CommandContext &context);
} // namespace ReportOptions
