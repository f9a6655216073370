/*
 * Opens the desktop's screens that logic asks for, once attach() has supplied the data module and
 * the owning window. Before attach, each method that needs the data module gives its "nothing
 * done" result: -1 or false. Name dialogs are built fresh on each call, while the kind entry
 * windows are made once in attach and reused. Printer setup goes through the print route when one
 * is set, else through the installed printers and the print dialog.
 */
#include "DesktopScreens.h"

#include "entry/forms/EntryCommands.h"
#include "entry/forms/KindEntryWindows.h"
#include "entry/forms/TSelectNameForm.h"
#include "names/forms/DesktopNameDialogs.h"
#include "names/forms/TNameEntryForm.h"
#include "program/Tdm.h"
#include "reports/forms/ReportCommands.h"

#include <QPrintDialog>
#include <QPrinterInfo>

DesktopScreens::DesktopScreens() = default;

DesktopScreens::~DesktopScreens() = default;

void DesktopScreens::attach(Tdm &dm, QWidget *owner)
{
    // Stores the data module's address; it must outlive these screens.
    m_dm = &dm;
    m_owner = owner;
    // Made once per attach, so each kind keeps its window across calls.
    m_kindWindows = std::make_unique<KindEntryWindows>(dm);
}

int DesktopScreens::selectNameType()
{
    // -1 when not attached; otherwise a dialog object lives for this one call only.
    return m_dm ? DesktopNameDialogs(*m_dm, m_owner).selectNameType() : -1;
}

int DesktopScreens::enterNewName(int nameTypeId, const QString &proposed)
{
    return m_dm ? DesktopNameDialogs(*m_dm, m_owner).enterNewName(nameTypeId, proposed) : -1;
}

bool DesktopScreens::editTransaction(int transId, std::optional<int>, QWidget *parent)
{
    if (!m_dm)
        return false;
    ::editTransaction(*m_dm, *m_kindWindows, transId, parent);
    // True whenever attached, whatever the user did in the edit window.
    return true;
}

bool DesktopScreens::editName(int nameId, QWidget *parent)
{
    return m_dm && TNameEntryForm::editName(*m_dm, nameId, parent);
}

std::optional<QString> DesktopScreens::selectNameFilter(const QString &last, QWidget *parent)
{
    // Needs no data module, so it works before attach too.
    return TSelectNameForm::selectName(last, parent);
}

void DesktopScreens::enterNewOfKind(int kind, QWidget *owner)
{
    // Does nothing before attach, since the kind windows exist only after it.
    if (m_kindWindows)
        m_kindWindows->open(OpenRequest::enterNew(TransactionKind(kind)), owner);
}

bool DesktopScreens::printRegister(int accountId, const QString &title, const QString &nameFilter, QWidget *parent)
{
    return m_dm && printRegisterListing(*m_dm, accountId, title, nameFilter, parent);
}

bool DesktopScreens::printAccounts(QWidget *parent)
{
    return m_dm && printAccountListing(*m_dm, parent);
}

Screens::PrinterSetup DesktopScreens::setUpPrinter(QPrinter &printer, QWidget *parent)
{
    // A set route replaces both the printer check and the dialog.
    if (m_printRoute)
        return m_printRoute(printer, parent);
    // With no installed printers the dialog is never shown.
    if (QPrinterInfo::availablePrinters().isEmpty())
        return PrinterSetup::NoPrinter;
    QPrintDialog dialog(&printer, parent);
    // Rejecting the dialog gives Cancelled; the printer keeps whatever the dialog set only on
    // Ready.
    return dialog.exec() == QDialog::Accepted ? PrinterSetup::Ready : PrinterSetup::Cancelled;
}
