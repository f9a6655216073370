#pragma once

class CommandHost;

// Gives the main window the Accounts List and the account registers as child windows and puts the "&Accounts"
// command into its command table.
void installLedgerCommands(CommandHost &form);
