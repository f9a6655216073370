#include "ui/TMainForm.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zo2017VD"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zevavodi Devizuz"));
    TMainForm mainForm;
    if (!mainForm.create())
        return 1;
    mainForm.show();
    return app.exec();
}
