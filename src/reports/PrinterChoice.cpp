/*
 * Sets up the printer that printed pages go to through the screens seam, and turns the no-printer
 * outcome into an error message that names where this platform keeps its printer settings.
 */
#include "PrinterChoice.h"

#include "core/DataModule.h"
#include "core/Prompts.h"
#include "core/Screens.h"

namespace PrinterChoice {

QString noPrinterText()
{
#ifdef Q_OS_WIN
    const QString where = QStringLiteral("Windows");
#else
    const QString where = QStringLiteral("the system's printer settings");
#endif
    return QStringLiteral("No Printers intalled.  Setup at least one printer in %1 and select a default.").arg(where);
}

bool setUp(DataModule &dm, QPrinter &printer, QWidget *parent)
{
    // Ready and Cancelled return at once; only NoPrinter falls out of the switch to the error
    // message below.
    switch (dm.screens().setUpPrinter(printer, parent)) {
    case Screens::PrinterSetup::Ready:
        return true;
    case Screens::PrinterSetup::Cancelled:
        return false;
    case Screens::PrinterSetup::NoPrinter:
        break;
    }
    dm.prompts().message(Prompts::Kind::Error, noPrinterText());
    return false;
}

} // namespace PrinterChoice
