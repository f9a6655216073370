#include "DesktopScreens.h"
#include "Program.h"

#include "core/Clock.h"
#include "core/ShutdownSignals.h"
#include "program/Tdm.h"
#include "ui/DesktopPrompts.h"
#include "ui/SystemShutdown.h"
#include "ui/TMainForm.h"
#include "ui/TQelApplication.h"

#include <QPrinterInfo>
#include <csignal>

int Program::run(int argc, char **argv, const std::function<void(TMainForm &)> &started)
{
    TQelApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zo2017VD"));
    QApplication::setWindowIcon(TMainForm::programIcon());
    // Before the data module: the connection puts these handlers back over the engine's after it attaches.
    ShutdownSignals shutdownSignals;
    // A write beyond the system's file-size limit then fails with its reason, and the file written is dropped,
    // instead of the program ending in the middle of it.
    std::signal(SIGXFSZ, SIG_IGN);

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
    SystemShutdown systemShutdown(mainForm, shutdownSignals);
    mainForm.show();
    if (started)
        started(mainForm);
    systemShutdown.mainLoopStarting();
    return app.exec();
}
