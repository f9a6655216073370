/*
 * Opens a multi-kind entry window modally, or raises the kind's window if one is still open. Each
 * window deletes itself on close, which empties its guarded slot so the kind can open afresh.
 */
#include "KindEntryWindows.h"

#include "TMTypeTransactionForm.h"

#include "ledger/TransactionKinds.h"

void KindEntryWindows::open(const OpenRequest &request, QWidget *owner)
{
    const KindInfo *kind = kindInfo(request.kind);
    if (!kind)
        return;
    if (TMTypeTransactionForm *open = windowOfKind(kind->number)) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    auto *form = new TMTypeTransactionForm(m_dm, *kind, owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (!form->load(request)) {
        delete form;
        return;
    }
    m_windows[kind->number] = form;
    if (owner) {
        const QRect area = owner->window()->geometry();
        form->move(area.center() - QPoint(form->width() / 2, form->height() / 2));
    }
    form->exec();
}

TMTypeTransactionForm *KindEntryWindows::windowOfKind(int kind) const
{
    // Kind numbers outside 0 to KindSlotCount - 1 have no slot and read as no window.
    return kind >= 0 && kind < KindSlotCount ? m_windows[kind].data() : nullptr;
}
