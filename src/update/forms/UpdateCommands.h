#pragma once

class CommandHost;

// The Online menu's "Check for &Update".
void installUpdateCommands(CommandHost &host);
// The update check among the start-up checks.
void runStartupUpdateCheck(CommandHost &host);
// The update question before a report; true when the user chose to update and the report is not run.
bool askUpdateBeforeReport(CommandHost &host);
