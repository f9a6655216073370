/*
 * Connects the Transactions menu and a register's Edit to the entry screens. installEntryCommands
 * walks the command list once and gives each item a handler by the first rule that fits:
 * settlement screens first, then the previous-surplus screen, then plain kinds opened in new mode
 * through the desktop screens. A settlement handler creates its form, which reads its list on
 * creation. The form is shown modally only when that read worked and the list has rows.
 * editTransaction loads the row and chooses the multi-kind screen or the general screen by its
 * account pair.
 */
#include "entry/forms/EntryCommands.h"

#include "entry/GeneralEntry.h"
#include "entry/forms/KindEntryWindows.h"
#include "entry/forms/TGeneralTransactionForm.h"
#include "entry/forms/TMTypeTransactionForm.h"
#include "entry/forms/TPayBillForm.h"
#include "entry/forms/TSelectNameForm.h"
#include "entry/forms/TTranCommitteeLoanRepaymentsForm.h"
#include "entry/forms/TTranInKindExpenditureForm.h"
#include "entry/forms/TTranLoanCreditForm.h"
#include "entry/forms/TTranPreviousSurplusForm.h"
#include "entry/forms/TTranRefundContributionsForm.h"

#include "core/Prompts.h"
#include "core/Screens.h"
#include "program/Tdm.h"

#include "ledger/CommandTable.h"
#include "program/CommandHost.h"

#include <memory>

namespace {

// The settlement screen of an item; nullptr for items that open another screen.
std::unique_ptr<TSettlementForm> settlementScreen(Tdm &dm, const TransactionCommand &command, QWidget *owner)
{
    // The three bill screens share one form class and are told apart by their kind.
    switch (command.screen) {
    case SpecialScreen::PayBill:
        return std::make_unique<TPayBillForm>(dm, SettlementSetup::Kind::PayBill, owner);
    case SpecialScreen::PayDebt:
        return std::make_unique<TPayBillForm>(dm, SettlementSetup::Kind::PayDebt, owner);
    case SpecialScreen::ReceiveCredit:
        return std::make_unique<TPayBillForm>(dm, SettlementSetup::Kind::ReceiveCredit, owner);
    case SpecialScreen::Loan:
        return std::make_unique<TTranLoanCreditForm>(dm, command.account, command.postedPair, command.windowCaption,
                                                     command.listTitle, owner);
    case SpecialScreen::CommitteeLoanRepayment:
        return std::make_unique<TTranCommitteeLoanRepaymentsForm>(dm, owner);
    case SpecialScreen::Refund:
        return std::make_unique<TTranRefundContributionsForm>(dm, command.account, command.windowCaption,
                                                              command.listTitle, owner);
    case SpecialScreen::InKindExpenditure:
        return std::make_unique<TTranInKindExpenditureForm>(dm, owner);
    default:
        break;
    }
    return nullptr;
}

// The screen reads its list when created; an empty list shows the item's message instead of the screen.
void openSettlementScreen(Tdm &dm, const TransactionCommand &command, QWidget *owner)
{
    const std::unique_ptr<TSettlementForm> form = settlementScreen(dm, command, owner);
    // When the form did not load, nothing further is shown from here.
    if (!form || !form->loaded())
        return;
    if (form->isEmpty()) {
        dm.prompts().message(Prompts::Kind::Information, command.emptyMessage);
        return;
    }
    // Payment screens are centred on the owner's top-level window; the other screens keep their
    // default position.
    if (owner && form->setup().isPayment()) {
        const QRect area = owner->window()->geometry();
        form->move(area.center() - QPoint(form->width() / 2, form->height() / 2));
    }
    form->exec();
}

} // namespace

void installEntryCommands(CommandHost &form)
{
    for (const TransactionCommand &command : transactionCommands()) {
        if (SettlementSetup::forCommand(command)) {
            // The lambda holds a pointer to the item in the list returned by
            // transactionCommands(), not a copy of it.
            const TransactionCommand *item = &command;
            form.setCommandHandler(command.objectName,
                                   [&form, item] { openSettlementScreen(form.dm(), *item, form.window()); });
            continue;
        }
        if (command.screen == SpecialScreen::PreviousSurplus) {
            form.setCommandHandler(command.objectName, [&form] {
                TTranPreviousSurplusForm surplus(form.dm(), form.window());
                surplus.exec();
            });
            continue;
        }
        // Items with no kind, or with a special screen not handled above, get no handler.
        if (!command.kind || command.screen != SpecialScreen::None)
            continue;
        const TransactionKind kind = *command.kind;
        form.setCommandHandler(command.objectName, [&form, kind] {
            form.dm().screens().enterNewOfKind(static_cast<int>(kind), form.window());
        });
    }
}

void editTransaction(Tdm &dm, KindEntryWindows &windows, int transId, QWidget *parent)
{
    // When the row cannot be loaded, no screen is opened.
    const auto record = GeneralEntry(dm).load(transId);
    if (!record)
        return;
    if (const auto kind = kindOf(record->debitAccountId, record->creditAccountId)) {
        windows.open(OpenRequest::edit(transId, *kind), parent);
        return;
    }
    // 20 pixels right of and below the register's own position.
    QPoint position;
    // Without a parent, the position stays at a default QPoint of (0,0).
    if (parent)
        position = parent->mapToGlobal(QPoint(20, 20));
    TGeneralTransactionForm::edit(dm, transId, position, parent);
}
