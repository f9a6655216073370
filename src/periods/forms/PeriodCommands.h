#pragma once

class CommandHost;

// Puts the period and limit commands into the main window's command table: "&Set current period ...",
// "Trigger and Limit Check", "&Campaign Limits" and the hidden "Clear Triggers".
void installPeriodCommands(CommandHost &form);
