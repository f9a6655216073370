#pragma once

class TMainForm;

// Gives the main window the interactive backup (Database, Backup, and every offer to back up first) and the
// restore of a backup file, which closes the committee before and opens the restored one after.
void installExchangeCommands(TMainForm &form);
