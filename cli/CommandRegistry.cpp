#include "CommandRegistry.h"

#include "AccountsCommand.h"
#include "CheckLimitsCommand.h"
#include "InfoCommand.h"
#include "MakeDbCommand.h"
#include "RegisterCommand.h"
#include "SchedulesCommand.h"
#include "SummaryCommand.h"
#include "SampleCommand.h"

#include "core/Interrupted.h"
#include "core/QelError.h"
#include "core/ShutdownSignals.h"

namespace CommandRegistry {

std::vector<std::unique_ptr<Command>> commands()
{
    std::vector<std::unique_ptr<Command>> list;
    list.push_back(std::make_unique<MakeDbCommand>());
    list.push_back(std::make_unique<InfoCommand>());
    list.push_back(std::make_unique<AccountsCommand>());
    list.push_back(std::make_unique<RegisterCommand>());
    list.push_back(std::make_unique<SummaryCommand>());
    list.push_back(std::make_unique<SchedulesCommand>());
    list.push_back(std::make_unique<SampleCommand>());
    list.push_back(std::make_unique<CheckLimitsCommand>());
    return list;
}

bool needsGuiApplication(const QString &name)
{
    for (const auto &command : commands())
        if (command->name() == name)
            return command->needsGuiApplication();
    return false;
}

namespace {
void printUsage(QTextStream &stream, const std::vector<std::unique_ptr<Command>> &list)
{
    stream << "usage: qel COMMAND [options]\n\ncommands:\n";
    for (const auto &command : list)
        stream << "  " << command->name().leftJustified(16) << command->description() << '\n';
    stream.flush();
}
} // namespace

int run(const QStringList &arguments, CommandContext &context)
{
    const auto list = commands();
    if (arguments.isEmpty()) {
        printUsage(context.err, list);
        return ExitFailure;
    }
    const QString &name = arguments.first();
    if (name == QLatin1String("--help") || name == QLatin1String("help")) {
        printUsage(context.out, list);
        return ExitOk;
    }
    for (const auto &command : list) {
        if (command->name() != name)
            continue;
        try {
            const int status = command->run(arguments.mid(1), context);
            context.out.flush();
            context.err.flush();
            return status;
        } catch (const Interrupted &e) {
            // The job stopped at a row and rolled back: nothing of it is kept.
            context.out.flush();
            context.err << e.text() << Qt::endl;
            return ShutdownSignals::exitStatus(e.signalNumber());
        } catch (const QelError &e) {
            context.out.flush();
            context.err << e.text() << Qt::endl;
            return ExitFailure;
        }
    }
    context.err << "qel: unknown command " << name << '\n';
    printUsage(context.err, list);
    return ExitFailure;
}

} // namespace CommandRegistry
