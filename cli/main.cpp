#include "CommandRegistry.h"

#include "core/ShutdownSignals.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

int main(int argc, char **argv)
{
    // Only commands that draw report pages start a GUI application, on the offscreen platform.
    std::unique_ptr<QCoreApplication> app;
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (CommandRegistry::needsGuiApplication(arguments)) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Without a session (cron, ssh) Qt picks a runtime folder itself but warns on standard error, which
        // should hold only the command's own messages.
        if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
            const QString runtime = QDir::tempPath() + QStringLiteral("/runtime-qel-") + QString::number(getuid());
            if (QDir().mkpath(runtime) &&
                QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("qel"));
    // SIGTERM, SIGINT and SIGHUP stop a long job at its next row ("Interrupted", exit 128 + the signal's number);
    // a second one ends the process at once.
    ShutdownSignals shutdownSignals;
    // A write beyond the system's file-size limit then fails with its reason (exit 2), and the file written is
    // dropped, instead of the program ending in the middle of it.
    std::signal(SIGXFSZ, SIG_IGN);
    QTextStream out(stdout);
    QTextStream err(stderr);
    CommandContext context{out, err};
    return CommandRegistry::run(QCoreApplication::arguments().mid(1), context);
}
