#pragma once

class CommandHost;

// The Online menu's "Check for &Update".
void installUpdateCommands(CommandHost &host);
// The update check among the start-up checks.
void runStartupUpdateCheck(CommandHost &host);
