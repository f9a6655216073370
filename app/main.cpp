#include "DesktopScreens.h"
#include "Program.h"

#include "core/Clock.h"
#include "program/Tdm.h"
#include "ui/DesktopPrompts.h"
#include "ui/TMainForm.h"
#include "ui/TQelApplication.h"

#include <QPrinterInfo>

int main(int argc, char **argv)
{
    TQelApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zo2017VD"));
    QApplication::setWindowIcon(TMainForm::programIcon());

    // The data module outlives the window: the window's children read it until they are gone.
    DesktopPrompts prompts;
    DesktopScreens screens;
    Tdm dm(prompts, screens, Clock::system());
    dm.setPrinterCatalog([] { return QPrinterInfo::availablePrinterNames(); });
    TMainForm mainForm(dm, prompts, Clock::system(), Program::menu());
    prompts.setParent(&mainForm);
    screens.attach(dm, &mainForm);
    Program::install(mainForm, dm);

    app.setExceptionHandler([&mainForm](const QString &text) { mainForm.handleException(text); });
    // A start-up that cannot go on (no database, a failed upgrade) has shown its reason.
    if (!mainForm.create())
        return 2;
    mainForm.show();
    return app.exec();
}
