#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// Where a command writes: standard output and error in the program, strings in tests.
struct CommandContext {
    QTextStream &out;
    QTextStream &err;
};

// Exit statuses of the companion.
enum ExitStatus { ExitOk = 0, ExitProblemFound = 1, ExitFailure = 2 };

// One subcommand of `qel`.
class Command {
public:
    virtual ~Command() = default;
    virtual QString name() const = 0;
    virtual QString description() const = 0;
    // Runs with the arguments that follow the command name; returns the exit status.
    virtual int run(const QStringList &arguments, CommandContext &context) = 0;
    // Commands that draw report pages need a GUI application (on the offscreen platform); `arguments` follow
    // the command name.
    virtual bool needsGuiApplication(const QStringList &arguments) const
    {
        Q_UNUSED(arguments);
        return false;
    }
};
