#pragma once

#include "CommandRegistry.h"

#include <QStringList>
#include <QTextStream>

// Runs `qel ARGS...` in-process and keeps what it printed.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

inline CliRun runQel(const QStringList &arguments)
{
    CliRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    CommandContext context{out, err};
    run.status = CommandRegistry::run(arguments, context);
    out.flush();
    err.flush();
    return run;
}
