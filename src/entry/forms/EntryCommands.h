#pragma once

class QWidget;
class CommandHost;
class KindEntryWindows;
class Tdm;

// Gives every Transactions-menu item that opens a transaction kind its handler (the multi-kind screen of that
// kind in new mode), the items of the settlement screens (bills, debts, loans, refunds, in-kind expenditure)
// theirs, and the previous-surplus item its screen. Registers then edit through these screens and filter with
// the Select Name dialog (through the desktop screens).
void installEntryCommands(CommandHost &form);

// A register's Edit: the multi-kind screen of the row's kind in edit mode, or the general screen when the
// row's account pair has no kind.
void editTransaction(Tdm &dm, KindEntryWindows &windows, int transId, QWidget *parent);
