#pragma once

#include "DatabaseCommand.h"

class ReportRun;

// A report command: `--committee F`, `--json` and the report selection options (see ReportOptions), a date that
// cannot be refused before the database opens; on the committee's database the report run is prepared from the
// options and handed to the command's own work.
class ReportCommandBase : public DatabaseCommand {
protected:
    ReportCommandBase();

    bool checkOptions(const QCommandLineParser &parser, CommandContext &context) override;
    int runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context) final;
    // The command's work on the prepared report run; returns the exit status.
    virtual int runWithReport(const QCommandLineParser &parser, ReportRun &run, CommandContext &context) = 0;
};
