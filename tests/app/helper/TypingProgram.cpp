// The desktop program with a person at it: once the window is up it opens the receipt screen for an individual's
// contribution, types a memo without saving it, and prints "typing-ready", the screen's caption and class.
#include "Program.h"

#include "ui/TMainForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {
void typeIntoEntryScreen()
{
    QWidget *screen = QApplication::activeModalWidget();
    QLineEdit *memo = nullptr;
    if (screen)
        for (QLineEdit *field : screen->findChildren<QLineEdit *>())
            if (field->toolTip() == QLatin1String("Comment Regarding Transaction"))
                memo = field;
    if (!memo) {
        QTimer::singleShot(20, typeIntoEntryScreen);
        return;
    }
    QTest::keyClicks(memo, QStringLiteral("Dinner at the union hall"));
    std::printf("typing-ready\t%s\t%s\n", qPrintable(screen->windowTitle()), screen->metaObject()->className());
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv)
{
    return Program::run(argc, argv, [](TMainForm &form) {
        QTimer::singleShot(0, &form, [&form] {
            // Runs inside the entry screen's own event loop.
            QTimer::singleShot(0, typeIntoEntryScreen);
            form.runCommand(QStringLiteral("IndividualReceive"));
        });
    });
}
