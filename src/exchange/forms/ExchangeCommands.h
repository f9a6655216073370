#pragma once

class CommandHost;

// The interactive backup (Database, Backup, and every offer to back up first).
void backupInteractively(CommandHost &host);
// The restore of a backup file, which closes the committee before and opens the restored one after.
void restoreInteractively(CommandHost &host);
// The exports and the names import of Committee Actions.
void installExchangeCommands(CommandHost &host);
