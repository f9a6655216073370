#include "CommandRegistry.h"

#include "core/ShutdownSignals.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    // Only commands that draw report pages start a GUI application, on the offscreen platform.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && CommandRegistry::needsGuiApplication(QString::fromLocal8Bit(argv[1]))) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("qel"));
    // SIGTERM, SIGINT and SIGHUP stop a long job at its next row ("Interrupted", exit 128 + the signal's number);
    // a second one ends the process at once.
    ShutdownSignals shutdownSignals;
    QTextStream out(stdout);
    QTextStream err(stderr);
    CommandContext context{out, err};
    return CommandRegistry::run(QCoreApplication::arguments().mid(1), context);
}
