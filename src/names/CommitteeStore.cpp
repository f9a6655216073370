/*
 * Carries out the screens' committee operations against ORGS in the DataModule's database:
 * choosing the current committee, building new or edit rows and saving them, deleting, renaming
 * the filer ID, clearing a committee's data and looking up office codes. The current committee is
 * the filer ID held in the DataModule's options, which openCommittee, closeCommittee,
 * renameCurrent and deleteCommittee change. Most methods ask or tell the user through the
 * DataModule's prompts and return an outcome instead of passing database errors on. A screen row
 * comes from newCommittee or editCurrent and then goes to finish, which validates, stamps and
 * writes a copy and updates the row only when the write succeeds.
 */
#include "CommitteeStore.h"

#include "core/DataModule.h"
#include "core/Database.h"
#include "core/KeyViolation.h"
#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"

#include <QSqlQuery>
#include <QSqlRecord>

const QString CommitteeStore::ChangeClosesWindowsQuestion =
    QStringLiteral("Changing organizations will close all windows.\r\nDo you want to continue ?");
const QString CommitteeStore::CreateFirstCommitteeQuestion =
    QStringLiteral("No organizations exist.\r\nDo you want to create one ?");
const QString CommitteeStore::NoCommitteesText = QStringLiteral("No organizations exist.");
const QString CommitteeStore::ChangeClosesCommitteeQuestion =
    QStringLiteral("Changing organizations will close all windows and close committee. Do you want to continue ?");
const QString CommitteeStore::TerminateText = QStringLiteral("Not yet implemented");
const QString CommitteeStore::CorrectFilerIdCaption = QStringLiteral("Correct Filer ID");
const QString CommitteeStore::CorrectFilerIdPrompt = QStringLiteral("Enter new Filer ID");

namespace {
// clear asks this first. BackupQuestion comes only after a yes to it.
const QString ClearQuestion =
    QStringLiteral("This will delete all transactions from the current committee.\rAre you sure?");
const QString BackupQuestion = QStringLiteral(
    "We recommend that you backup your data prior to this operation.\rWould you like to backup your data now?");

// finish and correctFilerId both use this for a filer ID that is already taken.
QString alreadyExistsText(const QString &filerId)
{
    return QStringLiteral("FilerID ") + TextUtils::quote(filerId) + QStringLiteral(" already exists.");
}
} // namespace

CommitteeStore::CommitteeStore(DataModule &dm) : m_dm(dm) {}

// The message insertNew raises when the ORGS key refuses the row.
QString CommitteeStore::createdElsewhereText(const QString &filerId)
{
    return QStringLiteral("Committee %1 was just created by another program; nothing was added.").arg(filerId);
}

// Inserts through the caller's ClientTransaction rather than the DataModule's database, so the
// caller decides when the insert commits. Only a KeyViolation is reworded, and every other error
// passes through.
void CommitteeStore::insertNew(const CommitteeRecord &record, ClientTransaction &transaction)
{
    try {
        CommitteeRecord::table().insert(transaction, record);
    } catch (const KeyViolation &) {
        // The filer ID is the only key of ORGS.
        throw QelError(createdElsewhereText(record.filerId.trimmed()));
    }
}

int CommitteeStore::committeeCount()
{
    // Counts all ORGS rows. toInt turns a null result into 0.
    return Sql::scalar(m_dm.qeldb(), QStringLiteral("select count(*) from ORGS")).toInt();
}

bool CommitteeStore::filerIdExists(const QString &filerId)
{
    // The ID is quoted into the SQL text rather than bound.
    QSqlQuery query =
        Sql::select(m_dm.qeldb(), QStringLiteral("select * from Orgs where filerid = ") + TextUtils::quote(filerId));
    // True when the query returns at least one row, whatever that row holds.
    return query.next();
}

std::optional<CommitteeRecord> CommitteeStore::load(const QString &filerId)
{
    return CommitteeRecord::load(m_dm.qeldb(), filerId);
}

std::optional<CommitteeRecord> CommitteeStore::current()
{
    // An empty current filer ID means no committee is open, so nothing is returned without a
    // query. A current ID with no row also gives nothing, through load.
    const QString id = m_dm.currentFilerId();
    return id.isEmpty() ? std::nullopt : load(id);
}

bool CommitteeStore::openCommittee(const QString &filerId)
{
    // Trimmed first, so "  ABC " opens ABC. An empty or unknown ID returns false and leaves the
    // current committee unchanged.
    const QString id = filerId.trimmed();
    if (id.isEmpty() || !filerIdExists(id))
        return false;
    m_dm.options().setCurrentFilerId(id);
    return true;
}

void CommitteeStore::closeCommittee()
{
    // Closing only clears the current filer ID. After this, current() returns nothing.
    m_dm.options().setCurrentFilerId(QString());
}

CommitteeRow CommitteeStore::newCommittee() const
{
    // The state is Inserting and modified is false. finish still saves such a row, because its
    // skip for unchanged rows applies only to edits.
    return {CommitteeRecord::withDefaults(), CommitteeRow::State::Inserting, false};
}

std::optional<CommitteeRow> CommitteeStore::editCurrent()
{
    std::optional<CommitteeRecord> record = current();
    // Nothing when no committee is open or its row is gone.
    if (!record)
        return std::nullopt;
    return CommitteeRow{*record, CommitteeRow::State::Editing, false};
}

// finish and convertExploratoryToCandidate call this on their own copy just before writing.
void CommitteeStore::stamp(CommitteeRecord &record) const
{
    record.modifiedDate = m_dm.clock().now();
    record.modifiedUser = m_dm.rowUser();
}

void CommitteeStore::beep()
{
    if (m_dm.options().sounds())
        m_dm.prompts().beep();
}

// Shows the reason after a fixed prefix and returns Failed. The page comes from pageOf when a
// column is named and is Committee otherwise. For example, CHNAME gives the Chairman page, so the
// screen can go to that field.
CommitteeStore::FinishResult CommitteeStore::failed(const QString &reason, const QString &column)
{
    m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Error posting data: ") + reason);
    FinishResult result{FinishResult::Outcome::Failed, column, CommitteeRecord::Page::Committee};
    if (!column.isEmpty())
        result.page = CommitteeRecord::pageOf(column);
    return result;
}

CommitteeStore::FinishResult CommitteeStore::finish(CommitteeRow &row)
{
    const CommitteeRecord &typed = row.record;
    // A type 1 row must name a candidate year and an office. This check runs before the test for
    // unchanged rows, so it applies even when nothing was changed. A refusal points at the
    // Candidate page.
    if (typed.committeeTypeId == 1) {
        const auto refuse = [this](const QString &text, const char *column) {
            m_dm.prompts().message(Prompts::Kind::Error, text);
            return FinishResult{FinishResult::Outcome::Invalid, QLatin1String(column),
                                CommitteeRecord::Page::Candidate};
        };
        if (!typed.candYear)
            return refuse(QStringLiteral("Candidate year MUST be specified"), "CANDYEAR");
        if (!typed.candOfficeId)
            return refuse(QStringLiteral("Candidate Office MUST be specified"), "CANDOFFICEID");
    }
    const bool inserting = row.state == CommitteeRow::State::Inserting;
    if (!inserting && !row.modified)
        return {};

    // The row keeps exactly what was typed until the save succeeds.
    CommitteeRecord r = typed;
    // The stored ID is trimmed. The typed row takes the trimmed ID only after a successful save.
    r.filerId = r.filerId.trimmed();
    if (inserting)
        r.deleted = QStringLiteral("F");
    // Stamping comes before the required-field check, so the stamp fields, which the user never
    // types, count as filled.
    stamp(r);
    if (const FieldRule *missing = r.missingRequiredField())
        return failed(missing->missingValueText(), QLatin1String(missing->column));
    try {
        if (inserting)
            r.insert(m_dm.qeldb());
        else
            r.update(m_dm.qeldb());
    } catch (const QelError &e) {
        // The key of ORGS refuses a second committee with the same ID; say so in the user's terms.
        bool duplicate = false;
        try {
            // This check runs only on insert: if the ID now exists, the error is taken to be the
            // duplicate key. An error from the check itself is dropped, so the original error text
            // is the one shown.
            duplicate = inserting && filerIdExists(r.filerId);
        } catch (const QelError &) {
        }
        if (duplicate)
            return failed(alreadyExistsText(r.filerId), QStringLiteral("FILERID"));
        return failed(e.text(), QString());
    }
    // Only now does the row take the saved values, with the trimmed ID and stamps. It becomes an
    // edit, so a later finish updates instead of inserting.
    row.record = r;
    row.state = CommitteeRow::State::Editing;
    row.modified = false;
    beep();
    // A saved insert closes the screen, while a saved edit keeps it open.
    return {inserting ? FinishResult::Outcome::Close : FinishResult::Outcome::SavedStayOpen, QString(),
            CommitteeRecord::Page::Committee};
}

bool CommitteeStore::confirmCancel(const CommitteeRow &row)
{
    // Browse rows and unchanged rows cancel without a question. Otherwise the result is true only
    // on Yes.
    if (row.state == CommitteeRow::State::Browse || !row.modified)
        return true;
    return m_dm.prompts().ask(Prompts::Kind::Confirmation,
                              QStringLiteral("Are you sure you want to cancel changes to Organization Data ?"),
                              Prompts::Yes | Prompts::No) == Prompts::Yes;
}

CommitteeStore::DeleteOutcome CommitteeStore::deleteCommittee(const QString &filerId,
                                                              const std::function<void()> &closeCurrent)
{
    const QString id = filerId.trimmed();
    if (m_dm.prompts().ask(Prompts::Kind::Confirmation,
                           QStringLiteral("Are you SURE you want to delete this committee.  THIS IS UNRECOVERABLE !!"),
                           Prompts::Yes | Prompts::No) != Prompts::Yes)
        return DeleteOutcome::Cancelled;
    // When the committee being deleted is the current one, closeCurrent runs first (if given) and
    // the current ID is cleared. Both happen before the procedure runs, whatever its result.
    if (id == m_dm.currentFilerId()) {
        if (closeCurrent)
            closeCurrent();
        closeCommittee();
    }
    try {
        // The record is loaded before the delete only so the message can name the committee. An ID
        // without a row gives an empty name.
        const std::optional<CommitteeRecord> record = load(id);
        QSqlQuery query(m_dm.qeldb());
        query.prepare(QStringLiteral("execute procedure DeleteFilerID(:FilerID);"));
        query.bindValue(QStringLiteral(":FilerID"), id);
        Sql::exec(query);
        m_dm.prompts().message(Prompts::Kind::Information,
                               QStringLiteral("Deleted organization\n") + (record ? record->name : QString()) +
                                   QStringLiteral(" (") + TextUtils::quote(id) + QStringLiteral(")."));
    } catch (const QelError &) {
        // A QelError from either the load or the procedure gives the same message and Failed.
        m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Error deleting filerid."));
        return DeleteOutcome::Failed;
    }
    return DeleteOutcome::Deleted;
}

void CommitteeStore::renameCurrent(const QString &newId)
{
    const QString oldId = m_dm.currentFilerId();
    QSqlQuery query(m_dm.qeldb());
    // Both IDs are quoted into the statement, and a failed statement throws with the engine's
    // text.
    if (!query.exec(QStringLiteral("UPDATE ORGS SET FILERID=") + TextUtils::quote(newId) +
                    QStringLiteral(" WHERE FILERID=") + TextUtils::quote(oldId)))
        throw QelError(Database::engineText(query.lastError()));
    // Any result other than exactly one changed row throws. For example, no matching row gives "0
    // committees changed".
    if (query.numRowsAffected() != 1)
        throw QelError(QStringLiteral("%1 committees changed").arg(query.numRowsAffected()));
    // The option moves to newId only after both checks, so a throw leaves the current ID as it
    // was.
    m_dm.options().setCurrentFilerId(newId);
}

CommitteeStore::RenameOutcome CommitteeStore::correctFilerId(const QString &entered)
{
    // The ID is trimmed first. An empty ID, an ID already in use or a failed rename shows a
    // message and returns Retry. Only a completed rename returns Done.
    const QString id = entered.trimmed();
    try {
        if (id.isEmpty()) {
            m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Filerid is required."));
            return RenameOutcome::Retry;
        }
        if (filerIdExists(id)) {
            m_dm.prompts().message(Prompts::Kind::Error, alreadyExistsText(id));
            return RenameOutcome::Retry;
        }
        renameCurrent(id);
    } catch (const QelError &) {
        m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Error changing number"));
        return RenameOutcome::Retry;
    }
    return RenameOutcome::Done;
}

bool CommitteeStore::correctFilerId(const std::function<std::optional<QString>()> &askNewId)
{
    // Keeps asking until askNewId returns nothing, which gives false, or an entry is renamed,
    // which gives true. Each Retry has already shown its message.
    for (;;) {
        const std::optional<QString> entered = askNewId();
        if (!entered)
            return false;
        if (correctFilerId(*entered) == RenameOutcome::Done)
            return true;
    }
}

CommitteeStore::RepairOutcome CommitteeStore::repairFilerIdFormat()
{
    const QString oldId = m_dm.currentFilerId();
    // An ID that contains any dash, or has three characters or fewer (an empty ID included), is
    // left alone.
    if (oldId.contains(QLatin1Char('-')) || oldId.length() <= 3)
        return RepairOutcome::NothingToDo;
    // Puts a dash after the third character: ABC123 becomes ABC-123.
    const QString newId = oldId.left(3) + QLatin1Char('-') + oldId.mid(3);
    try {
        if (filerIdExists(newId)) {
            m_dm.prompts().message(Prompts::Kind::Information,
                                   QStringLiteral("Attempt to correct format of Filerid ") + TextUtils::quote(oldId) +
                                       QStringLiteral(" to include dash in 4th postion but that id already exists: ") +
                                       TextUtils::quote(newId));
            // The ID is kept when the dashed form already exists.
            return RepairOutcome::Clash;
        }
        renameCurrent(newId);
    } catch (const QelError &) {
        m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Error changing number"));
        return RepairOutcome::Failed;
    }
    return RepairOutcome::Renamed;
}

bool CommitteeStore::clear(const QString &procedure, const std::function<void()> &backup)
{
    // A No to the first question stops everything.
    if (m_dm.prompts().ask(Prompts::Kind::Confirmation, ClearQuestion, Prompts::Yes | Prompts::No) != Prompts::Yes)
        return false;
    // The backup question only decides whether backup runs, and backup runs only when it was
    // given.
    if (m_dm.prompts().ask(Prompts::Kind::Confirmation, BackupQuestion, Prompts::Yes | Prompts::No) == Prompts::Yes &&
        backup)
        backup();
    try {
        QSqlQuery query(m_dm.qeldb());
        // The procedure name is formatted into the statement, while the current filer ID is bound.
        query.prepare(QStringLiteral("Execute Procedure %1(:FILERID);").arg(procedure));
        query.bindValue(QStringLiteral(":FILERID"), m_dm.currentFilerId());
        Sql::exec(query);
    } catch (const QelError &e) {
        // Errors go to reportException and give false. The ledger views are refreshed only after a
        // successful run.
        m_dm.reportException(e.text());
        return false;
    }
    m_dm.refreshLedgerViews();
    return true;
}

bool CommitteeStore::clearAllTransactions(const std::function<void()> &backup)
{
    // This and clearAllNamesAndTransactions differ only in the procedure that clear runs.
    return clear(QStringLiteral("DeleteTransFromFilerid"), backup);
}

bool CommitteeStore::clearAllNamesAndTransactions(const std::function<void()> &backup)
{
    return clear(QStringLiteral("DeleteFromFilerID"), backup);
}

bool CommitteeStore::convertExploratoryToCandidate()
{
    // After a Yes, the current committee's type is set to 1, then stamped and updated.
    if (m_dm.prompts().ask(Prompts::Kind::Confirmation, QStringLiteral("Are you sure?"), Prompts::Yes | Prompts::No) !=
        Prompts::Yes)
        return false;
    try {
        std::optional<CommitteeRecord> record = current();
        // A closed committee is raised as a QelError inside the try, so it shows the same error
        // message as a failed update. The update also throws if the row has gone.
        if (!record)
            throw QelError(QStringLiteral("No committee is open."));
        record->committeeTypeId = 1;
        stamp(*record);
        record->update(m_dm.qeldb());
    } catch (const QelError &e) {
        m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Error updating org table\n") + e.text());
        return false;
    }
    m_dm.prompts().message(Prompts::Kind::Information,
                           QStringLiteral("Committee has been converted.  Please print and file a new Statement of "
                                          "Organization with the Secretary of State's office"));
    return true;
}

QVariant CommitteeStore::lookup(const QString &table, const QString &keyColumn, const QVariant &key,
                                const QString &resultColumn)
{
    // Reads every row of the table and compares keyColumn in the program with QVariant equality.
    // The table name is joined into the SQL text.
    QSqlQuery query = Sql::select(m_dm.qeldb(), QStringLiteral("select * from ") + table + QStringLiteral(";"));
    while (query.next()) {
        const QSqlRecord row = query.record();
        // The first matching row wins, and its resultColumn is returned.
        if (row.value(keyColumn) == key)
            return row.value(resultColumn);
    }
    // A null QVariant means no row matched.
    return QVariant();
}

QString CommitteeStore::officeName(int officeId)
{
    try {
        const QVariant name =
            lookup(QStringLiteral("OffCode"), QStringLiteral("OFFICEID"), officeId, QStringLiteral("OFFICENAME"));
        // No matching office and a null name both give an empty text.
        return name.isNull() ? QString() : name.toString();
    } catch (const QelError &e) {
        // A query error is shown with an OfficeLookup prefix, and the result is also an empty
        // text.
        m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("OfficeLookup: ") + e.text());
        return QString();
    }
}

int CommitteeStore::officeTerm(int officeId)
{
    try {
        const QVariant term =
            lookup(QStringLiteral("OffCode"), QStringLiteral("OFFICEID"), officeId, QStringLiteral("OFFICETERM"));
        // The same lookup for OFFICETERM: no match and a null term both give 0.
        return term.isNull() ? 0 : term.toInt();
    } catch (const QelError &e) {
        // A query error is shown with a LookupTerm prefix and also gives 0.
        m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("LookupTerm: ") + e.text());
        return 0;
    }
}
