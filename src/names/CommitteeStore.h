#pragma once

#include "CommitteeRecord.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class ClientTransaction;
class DataModule;

// The committees of the database and the current one (its filer ID lives in the settings object): the
// Committee Properties screen's Finish and Cancel rules, the committee commands of the main window (delete,
// correct filer ID, clear transactions or names, the exploratory conversion), the start-up repair of the
// filer-ID format and the office lookups. Screens show fields and route buttons; the window bookkeeping
// around a committee change (closing and reopening child windows, menus, caption) stays with the main window.
class CommitteeStore {
public:
    struct FinishResult {
        enum class Outcome {
            Invalid,       // a rule refused the values; the message was shown; show `page`, focus `column`
            Failed,        // saving failed; "Error posting data: " and the reason were shown; the values stay
            SavedStayOpen, // an existing committee's changes were saved; a second Finish closes
            Close,         // close the screen with OK (a new committee is saved: make it current)
        };
        Outcome outcome = Outcome::Close;
        QString column; // the field at fault, when one is
        CommitteeRecord::Page page = CommitteeRecord::Page::Committee;
    };
    enum class RenameOutcome { Done, Retry };
    enum class RepairOutcome { NothingToDo, Renamed, Clash, Failed };
    enum class DeleteOutcome { Cancelled, Deleted, Failed };

    // The main window's questions around committee commands.
    static const QString ChangeClosesWindowsQuestion;   // New
    static const QString CreateFirstCommitteeQuestion;  // Open without committees
    static const QString NoCommitteesText;              // Delete without committees
    static const QString ChangeClosesCommitteeQuestion; // Delete with child windows open
    static const QString TerminateText;                 // the hidden "&Terminate"
    // The Correct Filer ID dialog.
    static const QString CorrectFilerIdCaption;
    static const QString CorrectFilerIdPrompt;
    static constexpr int FilerIdMaxLength = 8;

    explicit CommitteeStore(DataModule &dm);

    // Throws QelError.
    int committeeCount();
    // Filer ID exists: a committee with this ID (trailing blanks ignored). Throws QelError.
    bool filerIdExists(const QString &filerId);
    // The committee with this ID, or the current one; nothing when there is none. Throws QelError.
    std::optional<CommitteeRecord> load(const QString &filerId);
    std::optional<CommitteeRecord> current();

    // What a bulk job that was to create a committee says when another program created it first.
    static QString createdElsewhereText(const QString &filerId);
    // Stores a new committee in a bulk job's transaction (the sample). Throws QelError, with createdElsewhereText
    // when another program stored a committee with that filer ID since the transaction began.
    void insertNew(const CommitteeRecord &record, ClientTransaction &transaction);

    // Makes a committee current; false, changing nothing, when the ID is empty or no committee has it.
    bool openCommittee(const QString &filerId);
    // No committee is current afterwards.
    void closeCommittee();

    // Committee Properties: a new committee with its defaults, or the current committee for editing (nothing
    // when none is current).
    CommitteeRow newCommittee() const;
    std::optional<CommitteeRow> editCurrent();
    // "&Finish": candidate year, then office, for a candidate committee; then the save with its required
    // fields and stamps, and the beep.
    FinishResult finish(CommitteeRow &row);
    // "Cancel": true when the screen may close (no changes, or the user agreed to drop them).
    bool confirmCancel(const CommitteeRow &row);

    // After the committee was picked on Committee Select: asks, then removes it with its names and
    // transactions. When it is the current one, `closeCurrent` runs first (the main window's Close
    // committee); no committee is current afterwards either way.
    DeleteOutcome deleteCommittee(const QString &filerId, const std::function<void()> &closeCurrent = {});

    // One answer of the Correct Filer ID dialog: Retry shows the dialog again (the reason was shown).
    // Done renamed the current committee, whose names and transactions follow, and made the new ID current.
    RenameOutcome correctFilerId(const QString &entered);
    // The whole dialog loop; `askNewId` shows the dialog and returns nothing on Cancel. True when renamed.
    bool correctFilerId(const std::function<std::optional<QString>()> &askNewId);
    // The start-up repair: a current filer ID without a dash and longer than three characters gains a dash
    // after the third, unless a committee has that ID already (then the clash is shown).
    RepairOutcome repairFilerIdFormat();

    // Clear All Transactions / Clear All Names & Transactions of the current committee, after the two
    // questions; `backup` runs the interactive backup when the user wants one. True when cleared.
    bool clearAllTransactions(const std::function<void()> &backup);
    bool clearAllNamesAndTransactions(const std::function<void()> &backup);
    // "Convert Exploratory to Candidate Committee" (hidden): the current committee becomes type 1. True when
    // converted.
    bool convertExploratoryToCandidate();

    // Office name / Office term: "" and 0 when there is no such office; a failed lookup is shown
    // ("OfficeLookup: ", "LookupTerm: ") and gives the same defaults.
    QString officeName(int officeId);
    int officeTerm(int officeId);
    // The value of `resultColumn` in the row of `table` whose `keyColumn` equals `key`; an invalid QVariant
    // when there is no such row. Table and columns are the program's own names. Throws QelError.
    QVariant lookup(const QString &table, const QString &keyColumn, const QVariant &key, const QString &resultColumn);

private:
    // "UPDATE ORGS SET FILERID=..." for the current committee; throws QelError unless exactly one row changed.
    void renameCurrent(const QString &newId);
    bool clear(const QString &procedure, const std::function<void()> &backup);
    FinishResult failed(const QString &reason, const QString &column);
    void stamp(CommitteeRecord &record) const;
    void beep();

    DataModule &m_dm;
};
