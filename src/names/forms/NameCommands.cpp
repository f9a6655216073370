/*
 * Registers the committee commands and the Names List child window with the main window's command
 * host. Each handler lambda holds the host by reference, so the host must outlive its command
 * table. The committee handlers that close child windows first save the window list and close
 * them. Then they run a store call or screen, and reopen the windows when a committee is open
 * again. makeNamesList builds the list window and, with no saved placement, shrinks it to fit
 * later.
 */
#include "NameCommands.h"

#include "TCommitteeInfoForm.h"
#include "TCorrectFilerIdForm.h"
#include "TNamesListForm.h"
#include "TOpenOrgForm.h"

#include "core/ChildWindowList.h"
#include "core/CommandId.h"
#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/TOptData.h"
#include "names/CommitteeStore.h"
#include "names/NameStore.h"
#include "program/CommandHost.h"
#include "program/Tdm.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>

namespace {

bool confirm(CommandHost &form, const QString &question)
{
    // Only Ok counts as consent; any other answer returns false.
    return form.prompts().ask(Prompts::Kind::Confirmation, question, Prompts::Ok | Prompts::Cancel) == Prompts::Ok;
}

// A committee that changed its ID is closed and opened again under the new one.
void reopenUnder(CommandHost &form, const QString &filerId)
{
    form.closeCommittee();
    // The windows come back only when opening under the new ID succeeds.
    if (form.openCommittee(filerId))
        form.reopenChildWindows();
}

void newCommittee(CommandHost &form)
{
    // Whether windows were open is taken before they are closed, so the cancel branch knows
    // whether to restore them.
    const bool windowsOpen = form.hasChildWindows();
    if (windowsOpen) {
        if (!confirm(form, CommitteeStore::ChangeClosesWindowsQuestion))
            return;
        // The list is saved before closing so that reopenChildWindows can rebuild the same
        // windows.
        form.saveChildWindowList();
        form.closeAllChildWindows();
    }
    CommitteeStore store(form.dm());
    TCommitteeInfoForm screen(form.dm(), store.newCommittee(), form.window());
    if (screen.exec() == QDialog::Accepted) {
        if (form.openCommittee(screen.row().record.filerId))
            form.reopenChildWindows();
    } else if (windowsOpen && form.committeeOpen()) {
        // The committee stays as it was, and so do its windows.
        form.reopenChildWindows();
    }
}

void openCommittee(CommandHost &form)
{
    CommitteeStore store(form.dm());
    // With no committees at all, the user is offered a new one instead of the pick list. Either
    // answer ends the command here.
    if (store.committeeCount() == 0) {
        if (form.prompts().ask(Prompts::Kind::Confirmation, CommitteeStore::CreateFirstCommitteeQuestion,
                               Prompts::Yes | Prompts::No) == Prompts::Yes)
            newCommittee(form);
        return;
    }
    if (form.committeeOpen()) {
        form.saveChildWindowList();
        form.closeAllChildWindows();
    }
    const std::optional<QString> picked = TOpenOrgForm::pick(form.dm(), form.window());
    // The windows return when the picked committee opens. They also return when nothing was picked
    // or opening failed but committeeOpen still reports a committee.
    if ((picked && form.openCommittee(*picked)) || form.committeeOpen())
        form.reopenChildWindows();
}

void deleteCommittee(CommandHost &form)
{
    CommitteeStore store(form.dm());
    if (store.committeeCount() == 0) {
        form.prompts().message(Prompts::Kind::Information, CommitteeStore::NoCommitteesText);
        return;
    }
    const bool windowsOpen = form.hasChildWindows();
    if (windowsOpen) {
        if (!confirm(form, CommitteeStore::ChangeClosesCommitteeQuestion))
            return;
        form.saveChildWindowList();
        form.closeAllChildWindows();
    }
    if (const std::optional<QString> picked = TOpenOrgForm::pick(form.dm(), form.window()))
        store.deleteCommittee(*picked, [&form] { form.closeCommittee(); });
    // The caption is refreshed whether or not anything was deleted.
    form.setCaption();
    if (windowsOpen && form.committeeOpen())
        form.reopenChildWindows();
}

void committeeProperties(CommandHost &form)
{
    CommitteeStore store(form.dm());
    const std::optional<CommitteeRow> row = store.editCurrent();
    // An empty result means there is nothing to edit, and the command does nothing.
    if (!row)
        return;
    TCommitteeInfoForm screen(form.dm(), *row, form.window());
    screen.exec();
    // The name in the caption may have changed.
    form.openCommittee(form.dm().currentFilerId());
}

void correctFilerId(CommandHost &form)
{
    CommitteeStore store(form.dm());
    // The store calls the lambda to ask for the new ID. On success, reopenUnder reads the ID from
    // dm after the store has returned.
    if (store.correctFilerId([&form] { return TCorrectFilerIdForm::ask(form.window()); }))
        reopenUnder(form, form.dm().currentFilerId());
}

QWidget *makeNamesList(CommandHost &form)
{
    TNamesListForm *list = nullptr;
    try {
        // Building the list can throw QelError. The error goes to the host's handler, and null is
        // returned so that no window is made.
        list = new TNamesListForm(form.dm());
    } catch (const QelError &e) {
        form.handleException(e.text());
        return nullptr;
    }
    // Without a remembered placement the list fits inside the main window, 30 pixels short of its right and
    // bottom edges; its frame is known once the main window has taken it in.
    const TOptData::Placement placement =
        TOptData::childPlacement(form.dm().settingsFilePath(), ChildWindowList::NamesList, -1);
    // A width and height of zero mean no placement was saved.
    if (!placement.width && !placement.height) {
        QPointer<QMdiArea> area = form.mdiArea();
        // Queued, the resize runs after control returns to the event loop, when the list already
        // sits in its QMdiSubWindow. The QPointer turns to null if the area is destroyed first.
        QMetaObject::invokeMethod(
            list,
            [list, area] {
                auto *sub = qobject_cast<QMdiSubWindow *>(list->parentWidget());
                if (!sub || !area)
                    return;
                // For example, a 1000 by 700 viewport leaves 970 by 670 of room. A frame at x 20,
                // y 10 of 1200 by 500 becomes 950 wide, since 970 - 20 is 950, and stays 500 high.
                // Neither size goes below the minimum size hint.
                const QSize room = area->viewport()->size() - QSize(30, 30);
                const QRect frame = sub->geometry();
                sub->resize(
                    std::max(sub->minimumSizeHint().width(), std::min(frame.width(), room.width() - frame.x())),
                    std::max(sub->minimumSizeHint().height(), std::min(frame.height(), room.height() - frame.y())));
            },
            Qt::QueuedConnection);
    }
    return list;
}

} // namespace

void installNameCommands(CommandHost &form)
{
    form.setCommandHandler(CommandId::NewCommittee, [&form] { newCommittee(form); });
    form.setCommandHandler(CommandId::OpenCommittee, [&form] { openCommittee(form); });
    form.setCommandHandler(CommandId::DeleteCommittee, [&form] { deleteCommittee(form); });
    form.setCommandHandler(CommandId::CommitteeProperties, [&form] { committeeProperties(form); });
    form.setCommandHandler(CommandId::CorrectFilerId, [&form] { correctFilerId(form); });
    // The clear commands get a way to run Backup through the host's own table.
    const auto backup = [&form] { form.runCommand(CommandId::Backup); };
    form.setCommandHandler(CommandId::ClearAllTransactions,
                           [&form, backup] { CommitteeStore(form.dm()).clearAllTransactions(backup); });
    form.setCommandHandler(CommandId::ClearAllNamesAndTransactions,
                           [&form, backup] { CommitteeStore(form.dm()).clearAllNamesAndTransactions(backup); });
    form.setCommandHandler(CommandId::TerminateCommittee, [&form] {
        form.prompts().message(Prompts::Kind::Information, CommitteeStore::TerminateText);
    });
    form.setCommandHandler(CommandId::ConvertExploratory, [&form] {
        // The menus are refreshed only when the conversion reports true.
        if (CommitteeStore(form.dm()).convertExploratoryToCandidate())
            form.applyMenuState();
    });
    // The int passed to the factory is ignored.
    form.setChildFactory(ChildWindowList::NamesList, [&form](int) { return makeNamesList(form); });
}

void repairFilerIdAtStartup(CommandHost &form)
{
    CommitteeStore store(form.dm());
    // Only the Renamed outcome closes and reopens the committee; any other outcome leaves things
    // as they are.
    if (store.repairFilerIdFormat() == CommitteeStore::RepairOutcome::Renamed)
        reopenUnder(form, form.dm().currentFilerId());
}
