#pragma once

class QWidget;
class TMainForm;
class Tdm;

// Gives every Transactions-menu item that opens a transaction kind its handler (the multi-kind screen of that
// kind in new mode), and the items of the bill, debt and loan settlement screens theirs.
void installEntryCommands(TMainForm &form);

// A register's Edit: the multi-kind screen of the row's kind in edit mode, or the general screen when the
// row's account pair has no kind.
void editTransaction(Tdm &dm, int transId, QWidget *parent);
