#include "entry/forms/EntryCommands.h"

#include "entry/GeneralEntry.h"
#include "entry/forms/TGeneralTransactionForm.h"
#include "entry/forms/TMTypeTransactionForm.h"

#include "ledger/CommandTable.h"
#include "ui/TMainForm.h"

void installEntryCommands(TMainForm &form)
{
    for (const TransactionCommand &command : transactionCommands()) {
        if (!command.kind || command.screen != SpecialScreen::None)
            continue;
        const TransactionKind kind = *command.kind;
        form.setCommandHandler(command.objectName, [&form, kind] {
            TMTypeTransactionForm::openKindEntry(form.dm(), OpenRequest::enterNew(kind), &form);
        });
    }
}

void editTransaction(Tdm &dm, int transId, QWidget *parent)
{
    const auto record = GeneralEntry(dm).load(transId);
    if (!record)
        return;
    if (const auto kind = kindOf(record->debitAccountId, record->creditAccountId)) {
        TMTypeTransactionForm::openKindEntry(dm, OpenRequest::edit(transId, *kind), parent);
        return;
    }
    // 20 pixels right of and below the register's own position.
    QPoint position;
    if (parent)
        position = parent->mapToGlobal(QPoint(20, 20));
    TGeneralTransactionForm::edit(dm, transId, position, parent);
}
