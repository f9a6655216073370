#pragma once

class CommandHost;

// Puts the committee and name commands of the File and Lists menus into the main window's command table,
// gives it the names list as a child window, and supplies the screens Add name shows.
void installNameCommands(CommandHost &form);

// The start-up repair of the current filer ID's format; a renamed committee is closed and opened again under its
// new ID, with its windows.
void repairFilerIdAtStartup(CommandHost &form);
