#include "CommandRegistry.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    // Report pages are drawn with QPainter; the companion never shows a window.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("qel"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    CommandContext context{out, err};
    return CommandRegistry::run(app.arguments().mid(1), context);
}
