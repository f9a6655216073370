#include "entry/forms/EntryCommands.h"
#include "entry/forms/TSelectNameForm.h"
#include "ledger/forms/TRegisterForm.h"
#include "ui/TMainForm.h"
#include "ui/TQelApplication.h"

int main(int argc, char **argv)
{
    TQelApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zo2017VD"));
    QApplication::setWindowIcon(TMainForm::programIcon());
    // Registers edit through the entry screens and filter with the Select Name dialog.
    TRegisterForm::setEditHandler(
        [](Tdm &dm, int transId, std::optional<int>, QWidget *parent) { editTransaction(dm, transId, parent); });
    TRegisterForm::setFilterPrompt(
        [](QWidget *parent, const QString &last) { return TSelectNameForm::selectName(last, parent); });
    TMainForm mainForm;
    app.setExceptionHandler([&mainForm](const QString &text) { mainForm.handleException(text); });
    if (!mainForm.create())
        return 1;
    mainForm.show();
    return app.exec();
}
