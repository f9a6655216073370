/*
 * Registers the ledger's child windows with a CommandHost: factories for the accounts list and for
 * one account's register, plus the Accounts command that shows the list. The list's openAccount
 * signal either brings an open window with the account's caption forward or opens that account's
 * register through the host. Each factory reports construction errors through the host and returns
 * null. It sizes the new window to the main window only when no placement is remembered.
 */
#include "LedgerCommands.h"

#include "TAccountsListForm.h"
#include "TRegisterForm.h"

#include "core/ChildWindowList.h"
#include "core/CommandId.h"
#include "core/QelError.h"
#include "core/TOptData.h"
#include "program/CommandHost.h"
#include "program/Tdm.h"
#include "ui/WaitCursor.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Without a remembered placement a new window fits inside the main window, 30 pixels short of its right and
// bottom edges.
void fitInside(CommandHost &form, QWidget *window, const QString &className, int number)
{
    const TOptData::Placement placement = TOptData::childPlacement(form.dm().settingsFilePath(), className, number);
    // A remembered width or height means the saved placement applies, so the size is left alone.
    if (placement.width || placement.height)
        return;
    // Example: a 1000×700 viewport gives room 958×634. A 1200×800 window with a minimum hint of
    // 300×200 becomes 958×634, but a minimum hint larger than the room wins.
    const QSize room = form.mdiArea()->viewport()->size() - QSize(30, 30) - QSize(12, 36);
    window->resize(window->size().boundedTo(room.expandedTo(window->minimumSizeHint())));
}

// A window whose caption is the account's name is brought to the front; otherwise the account's register opens.
void openAccount(CommandHost &form, int accountId, const QString &accountName)
{
    // Titles are compared exactly and the first match wins; a minimized window is restored before
    // it is activated.
    for (QMdiSubWindow *sub : form.mdiArea()->subWindowList()) {
        if (sub->windowTitle() == accountName) {
            if (sub->isMinimized())
                sub->showNormal();
            form.mdiArea()->setActiveSubWindow(sub);
            sub->raise();
            return;
        }
    }
    WaitCursor wait;
    form.showChildWindow(ChildWindowList::Register, accountId);
}

QWidget *makeAccountsList(CommandHost &form)
{
    TAccountsListForm *list = nullptr;
    try {
        list = new TAccountsListForm(form.dm());
    } catch (const QelError &e) {
        form.handleException(e.text());
        return nullptr;
    }
    // Using form.window() as the context ends the connection when that window is destroyed. The
    // lambda holds form by reference, so form must outlive the list.
    QObject::connect(list, &TAccountsListForm::openAccount, form.window(),
                     [&form](int accountId, const QString &name) { openAccount(form, accountId, name); });
    // The accounts list uses number -1 for its placement, while registers use their account id.
    fitInside(form, list, ChildWindowList::AccountsList, -1);
    return list;
}

QWidget *makeRegister(CommandHost &form, int accountId)
{
    TRegisterForm *reg = nullptr;
    try {
        reg = new TRegisterForm(form.dm(), accountId);
    } catch (const QelError &e) {
        form.handleException(e.text());
        return nullptr;
    }
    fitInside(form, reg, ChildWindowList::Register, accountId);
    return reg;
}

} // namespace

void installLedgerCommands(CommandHost &form)
{
    // All three lambdas capture form by reference, so form must outlive the factories and the
    // handler.
    form.setChildFactory(ChildWindowList::AccountsList, [&form](int) { return makeAccountsList(form); });
    form.setChildFactory(ChildWindowList::Register, [&form](int accountId) { return makeRegister(form, accountId); });
    form.setCommandHandler(CommandId::Accounts, [&form] { form.showChildWindow(ChildWindowList::AccountsList); });
}
