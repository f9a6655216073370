#pragma once

class CommandHost;

// Puts "Filing History..." (the Filing History window) into the main window's command table.
void installFilingCommands(CommandHost &host);
