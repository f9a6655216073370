#include "ui/TMainForm.h"
#include "ui/TQelApplication.h"

int main(int argc, char **argv)
{
    TQelApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zo2017VD"));
    QApplication::setWindowIcon(TMainForm::programIcon());
    TMainForm mainForm;
    app.setExceptionHandler([&mainForm](const QString &text) { mainForm.handleException(text); });
    // A start-up that cannot go on (no database, a failed upgrade) has shown its reason.
    if (!mainForm.create())
        return 2;
    mainForm.show();
    return app.exec();
}
