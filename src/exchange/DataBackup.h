#pragma once

#include "BackupCounts.h"

#include <QString>
#include <functional>
#include <optional>

class Tdm;

// Backup and restore of the whole database for the program and the companion: the interactive backup (file
// choice, overwrite question, messages, the remembered file name), the restore (header checks first, then every
// row and the removal of the rows the file does not hold in one database transaction, so a refused file leaves
// the data as it was), and what follows a restore (repairs, the run start time, the current committee).
class DataBackup {
public:
    static const QString DefaultBackupName;
    static const QString DefaultRestoreName;
    static const QString FileFilter;
    static const QString DefaultExtension;
    static const QString BackupCaption;
    static const QString RestoreCaption;
    static const QString OverwriteQuestion;
    static const QString RestoreQuestion;
    static const QString SuccessText;
    static const QString WriteErrorText;
    static const QString ClearErrorText;

    // How the committee is closed before a restore and opened after it; the main window passes its own, which
    // also close and refresh its windows. Empty functions change the current committee of the settings only.
    struct CommitteeHooks {
        std::function<void()> close;
        std::function<bool(const QString &)> open;
    };

    explicit DataBackup(Tdm &dm) : m_dm(dm) {}

    // Asks for the file (again after No to the overwrite question) and writes it. True when written.
    bool interactiveBackup();
    // Writes the backup to `fileName` with the progress and the closing message, and remembers the name.
    // Nothing on failure (the message was shown; no partial file is left, an existing file is untouched).
    std::optional<BackupCounts> backup(const QString &fileName);

    // The question the Restore command asks first; true on Yes.
    bool confirmRestore();
    // Asks for the file and restores it. True when restored.
    bool interactiveRestore(const CommitteeHooks &hooks = {});
    // Restores `fileName`; nothing on failure (the message was shown, the data is as it was). Throws Interrupted,
    // the data as it was, when the system asks the program to end while rows are being stored.
    std::optional<BackupCounts> restore(const QString &fileName, const CommitteeHooks &hooks = {});

private:
    void closeCommittee(const CommitteeHooks &hooks);
    bool openCommittee(const CommitteeHooks &hooks, const QString &filerId);
    void failed(const QString &text);

    Tdm &m_dm;
};
