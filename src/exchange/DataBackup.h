#pragma once

#include "BackupContents.h"
#include "BackupCounts.h"

#include <QString>
#include <functional>
#include <optional>

class DataModule;

// Backup and restore of the whole database for the program and the companion: the interactive backup (file
// choice, overwrite question, messages, the remembered file name), the restore (the file's checks first, then what
// it holds beside what the database holds for the user to confirm, then every row and the removal of the rows the
// file does not hold in one database transaction, so a refused file leaves the data as it was), and what follows a
// restore (repairs, the run start time, the current committee). A restore has the database to itself while it
// stores the rows (BackupExclusiveUse): with other programs connected it refuses and names them.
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
    static const QString ReplaceQuestion;
    static const QString BackupStatusCaption;
    static const QString RestoreStatusCaption;
    static const QString ConnectionFailedText;
    static const QString SuccessText;
    static const QString WriteErrorText;
    static const QString ClearErrorText;
    static const QString InUseText;
    static const QString NothingChangedText;
    static const QString ExclusiveRefusedText;
    static const QString OwnerText;

    // How the committee is closed before a restore and opened after it; the main window passes its own, which
    // also close and refresh its windows. Empty functions change the current committee of the settings only.
    struct CommitteeHooks {
        std::function<void()> close;
        std::function<bool(const QString &)> open;
    };

    // Called with the comparison of the file and the database once the file passed its checks and before
    // anything changes; the restore goes on when it returns true.
    using Confirmation = std::function<bool(const QString &comparison)>;

    explicit DataBackup(DataModule &dm) : m_dm(dm) {}

    // Asks for the file (again after No to the overwrite question) and writes it. True when written.
    bool interactiveBackup();
    // Writes the backup to `fileName` with the progress and the closing message, and remembers the name.
    // Nothing on failure (the message was shown; no partial file is left, an existing file is untouched).
    std::optional<BackupCounts> backup(const QString &fileName);

    // The question the Restore command asks first; true on Yes.
    bool confirmRestore();
    // The comparison followed by ReplaceQuestion; true on Yes.
    bool confirmReplace(const QString &comparison);
    // Asks for the file, shows what it holds beside the database and asks to go on, then restores it. True when
    // restored.
    bool interactiveRestore(const CommitteeHooks &hooks = {});
    // Restores `fileName`; nothing on failure (the message was shown, the data is as it was), when `confirm`
    // declines or when other programs are connected to the database (InUseText, naming them). Throws Interrupted, the
    // data as it was, when the system asks the program to end while rows are being stored.
    std::optional<BackupCounts> restore(const QString &fileName, const CommitteeHooks &hooks = {},
                                        const Confirmation &confirm = {});

    // What the database holds now. Throws QelError.
    BackupContents databaseContents() const;
    // One line per item, the file's value beside the database's: "Transactions: 3000 in the file, 12 in the
    // database now".
    static QString comparisonText(const BackupContents &file, const BackupContents &database);

private:
    void closeCommittee(const CommitteeHooks &hooks);
    bool openCommittee(const CommitteeHooks &hooks, const QString &filerId);
    void failed(const QString &text);
    // InUseText with the connections that keep the restore from having the database to itself; empty when
    // there are none.
    QString inUseText() const;

    DataModule &m_dm;
};
