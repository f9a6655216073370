/*
 * Builds the list of qel subcommands and turns a command line into a call of one of them.
 * commands() creates a fresh object for each command on every call; needsGuiApplication and
 * dispatch look a command up by its name in such a list. run wraps dispatch: it collects the
 * command's standard-error text in a string, then passes it on whole. For ExitFailure it also
 * writes the text's first line to the program log. Interrupted and QelError thrown by a command
 * are caught in dispatch and turned into exit statuses.
 */
#include "CommandRegistry.h"

#include "AccountsCommand.h"
#include "BackupCommand.h"
#include "CheckLimitsCommand.h"
#include "CheckUpdateCommand.h"
#include "ExportCommand.h"
#include "FileCommand.h"
#include "FilingsCommand.h"
#include "ImportNamesCommand.h"
#include "InfoCommand.h"
#include "MakeDbCommand.h"
#include "PeriodsCommand.h"
#include "RegisterCommand.h"
#include "ReportCommand.h"
#include "RestoreCommand.h"
#include "ReviewCommand.h"
#include "SampleCommand.h"
#include "SchedulesCommand.h"
#include "StatementCommand.h"
#include "SummaryCommand.h"

#include "core/Interrupted.h"
#include "core/QelError.h"
#include "core/ShutdownSignals.h"
#include "core/TLogFile.h"
#include "core/TextUtils.h"
#include "program/Tdm.h"

namespace CommandRegistry {

// The order of this list is the order of the usage listing. A command not added here cannot be run
// or found.
std::vector<std::unique_ptr<Command>> commands()
{
    std::vector<std::unique_ptr<Command>> list;
    list.push_back(std::make_unique<MakeDbCommand>());
    list.push_back(std::make_unique<InfoCommand>());
    list.push_back(std::make_unique<AccountsCommand>());
    list.push_back(std::make_unique<RegisterCommand>());
    list.push_back(std::make_unique<SummaryCommand>());
    list.push_back(std::make_unique<SchedulesCommand>());
    list.push_back(std::make_unique<ReportCommand>());
    list.push_back(std::make_unique<ReviewCommand>());
    list.push_back(std::make_unique<FileCommand>());
    list.push_back(std::make_unique<FilingsCommand>());
    list.push_back(std::make_unique<StatementCommand>());
    list.push_back(std::make_unique<SampleCommand>());
    list.push_back(std::make_unique<CheckLimitsCommand>());
    list.push_back(std::make_unique<PeriodsCommand>());
    list.push_back(std::make_unique<BackupCommand>());
    list.push_back(std::make_unique<RestoreCommand>());
    list.push_back(std::make_unique<ExportCommand>());
    list.push_back(std::make_unique<ImportNamesCommand>());
    list.push_back(std::make_unique<CheckUpdateCommand>());
    return list;
}

// Only the first argument picks the command; the rest are handed over so the command can decide by
// its own options. A missing or unknown name needs no GUI.
bool needsGuiApplication(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return false;
    for (const auto &command : commands())
        if (command->name() == arguments.first())
            return command->needsGuiApplication(arguments.mid(1));
    return false;
}

namespace {
// Names are padded to 16 columns so the descriptions line up. leftJustified does not cut a longer
// name, so that name pushes its description right.
void printUsage(QTextStream &stream, const std::vector<std::unique_ptr<Command>> &list)
{
    stream << "usage: qel COMMAND [options]\n       qel --version\n\ncommands:\n";
    for (const auto &command : list)
        stream << "  " << command->name().leftJustified(16) << command->description() << '\n';
    stream << "\n'qel COMMAND --help' describes a command.\n";
    stream.flush();
}

// One line in the program's log for a failed run, so that a scheduled job's failure can be found later.
void logFailure(const QStringList &arguments, int status, const QString &errorText)
{
    TLogFile log;
    Tdm::configureProgramLog(log);
    // The first line after trimming: "\n  bad filer\nUsage: ..." gives "bad filer". A blank text
    // is logged as "-".
    const QString reason = errorText.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    // arguments.value(0) gives an empty command name when there are no arguments, instead of
    // failing.
    log.write(QStringLiteral("qel %1 failed (exit %2): %3")
                  .arg(arguments.value(0), QString::number(status), reason.isEmpty() ? QStringLiteral("-") : reason));
}

int dispatch(const QStringList &arguments, CommandContext &context)
{
    const auto list = commands();
    if (arguments.isEmpty()) {
        context.err << "qel: no command given\n";
        printUsage(context.err, list);
        return ExitFailure;
    }
    const QString &name = arguments.first();
    // The help forms print to standard output with ExitOk. A missing or unknown command prints the
    // usage to standard error with ExitFailure.
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        printUsage(context.out, list);
        return ExitOk;
    }
    if (name == QLatin1String("--version")) {
        context.out << "qel " << TextUtils::versionText() << '\n';
        return ExitOk;
    }
    for (const auto &command : list) {
        if (command->name() != name)
            continue;
        try {
            // Only the first command with a matching name runs; the remaining arguments exclude
            // the command name.
            return command->run(arguments.mid(1), context);
        } catch (const Interrupted &e) {
            // The job stopped at a row and rolled back: nothing of it is kept.
            context.out.flush();
            // Qt::endl also flushes the error stream after the interruption text.
            context.err << e.text() << Qt::endl;
            // The exit status is derived from the signal that stopped the job, not from the
            // ExitStatus values.
            return ShutdownSignals::exitStatus(e.signalNumber());
        } catch (const QelError &e) {
            // Output the command already wrote is flushed before the error text is added.
            context.out.flush();
            context.err << e.text() << '\n';
            return ExitFailure;
        }
    }
    context.err << "qel: unknown command " << name << '\n';
    printUsage(context.err, list);
    return ExitFailure;
}
} // namespace

int run(const QStringList &arguments, CommandContext &context)
{
    // Standard error is gathered so that a failure's reason also reaches the log; it is passed on whole.
    QString errorText;
    // err writes into errorText, so nothing reaches the real standard error until dispatch has
    // returned.
    QTextStream err(&errorText);
    CommandContext inner{context.out, err};
    const int status = dispatch(arguments, inner);
    // err is flushed so errorText is complete. Standard output is flushed before the error text is
    // passed on, so the command's output comes first.
    err.flush();
    context.out.flush();
    context.err << errorText;
    context.err.flush();
    // Only ExitFailure is logged; ExitOk and ExitProblemFound are not.
    if (status == ExitFailure)
        logFailure(arguments, status, errorText);
    return status;
}

} // namespace CommandRegistry
