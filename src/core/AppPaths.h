#pragma once

#include <QString>

// Where the program keeps its files. Folder paths end in "/".
namespace AppPaths {
// The executable's name, which names the settings file: the updater relies on it.
inline constexpr const char *ProgramName = "Zo2017VD";
inline constexpr const char *DatabaseFileName = "qeldb.gdb";

// $QEL_DATA_DIR, else the user's data location + "Brenmoor/Qel2017/".
QString dataFolderPath();
// The data folder + "Zo2017VD.ini".
QString settingsFilePath();
// The data folder + "log/".
QString logFolderPath();
// $TEMP + "/qel/"; without $TEMP, a folder of this user in the shared temporary folder ($TMPDIR, else the
// system's): + "/qel-" + the user id + "/".
QString scratchFolderPath();
// Makes the folder (with its parents) and makes it this user's alone (mode 700). Returns the reason when it
// cannot, or when it belongs to another user; empty on success.
QString makePrivateFolder(const QString &folder);
// Adds a trailing "/" to a non-empty folder path that lacks one.
QString withTrailingSeparator(const QString &folder);
} // namespace AppPaths
