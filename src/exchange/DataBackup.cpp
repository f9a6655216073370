/*
 * Runs backup and restore of the whole database and the dialogs around them. backup() wraps
 * BackupWriter and turns a QelError into a shown and logged message. restore() goes in a fixed
 * order: the file is read and checked, other connections are looked for, the user may confirm a
 * comparison, and the current committee is closed. Then exclusive use is taken, one
 * ClientTransaction stores the rows and the repairs, and it is committed before exclusive use is
 * released. A failure before the commit leaves the data unchanged and reopens the committee that
 * was open. After a success the statistics, run start time and ledger views are refreshed, and the
 * committee is opened when the database holds just one.
 */
#include "DataBackup.h"

#include "BackupExclusiveUse.h"
#include "BackupReader.h"
#include "BackupWriter.h"

#include "core/ClientTransaction.h"
#include "core/ConnectionLost.h"
#include "core/DataModule.h"
#include "core/Database.h"
#include "core/Interrupted.h"
#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"
#include "names/CommitteeStore.h"

#include <QFileInfo>
#include <QSqlQuery>

const QString DataBackup::DefaultBackupName = QStringLiteral("zo2017data.zob");
const QString DataBackup::DefaultRestoreName = QStringLiteral("qel2data.zob");
const QString DataBackup::FileFilter = QStringLiteral("Zevavodi Devizuz Backup (*.zob *.ZOB);;All Files (*)");
const QString DataBackup::DefaultExtension = QStringLiteral("zob");
const QString DataBackup::BackupCaption = QStringLiteral("Backup data file");
const QString DataBackup::RestoreCaption = QStringLiteral("Restore data file");
const QString DataBackup::OverwriteQuestion = QStringLiteral("File exists.  Do you want to overwrite?");
const QString DataBackup::RestoreQuestion = QStringLiteral(
    "Restoring data will delete all data from your current database. Are you sure you want to continue?");
const QString DataBackup::ReplaceQuestion =
    QStringLiteral("Restoring replaces everything in the database with the file's content. Go on?");
const QString DataBackup::BackupStatusCaption = QStringLiteral("Backing up Zevavodi Devizuz Data");
const QString DataBackup::RestoreStatusCaption = QStringLiteral("Restoring data");
const QString DataBackup::ConnectionFailedText =
    QStringLiteral("The connection to the database failed during the restore. Nothing of the backup was stored, and "
                   "the data is as it was; the backup file is not at fault.\r");
const QString DataBackup::SuccessText = QStringLiteral("Data backed up successfully. This file is for your security "
                                                       "and is not intended to be used for electronic filing.");
const QString DataBackup::WriteErrorText = QStringLiteral("Error writing backup file. Disk may be full.\r");
const QString DataBackup::ClearErrorText = QStringLiteral("Error clearing database: ");
const QString DataBackup::InUseText =
    QStringLiteral("The restore needs the database to itself, and other programs are connected to it:");
const QString DataBackup::ExclusiveRefusedText =
    QStringLiteral("The restore needs the database to itself, and the database engine refused it: ");
const QString DataBackup::OwnerText =
    QStringLiteral("On a database server only the database's owner or its administrator (SYSDBA) can restore. "
                   "Nothing was restored; the data is as it was.");
const QString DataBackup::NothingChangedText =
    QStringLiteral("Nothing was restored; the data is as it was. Restore again once they have closed the database.");

bool DataBackup::interactiveBackup()
{
    Prompts &prompts = m_dm.prompts();
    // The name of the last backup or restore is suggested when one is remembered.
    QString suggested = m_dm.options().backupFile().isEmpty() ? DefaultBackupName : m_dm.options().backupFile();
    QString fileName;
    for (;;) {
        fileName = prompts.saveFileName(BackupCaption, suggested, FileFilter);
        if (fileName.isEmpty())
            return false;
        // A name with no suffix gets the default one, so "books" becomes "books.zob". This happens
        // before the exists check, so the overwrite question is about the file that will actually
        // be written.
        if (QFileInfo(fileName).suffix().isEmpty())
            fileName += QLatin1Char('.') + DefaultExtension;
        if (!QFileInfo::exists(fileName) ||
            prompts.ask(Prompts::Kind::Confirmation, OverwriteQuestion, Prompts::Yes | Prompts::No) == Prompts::Yes)
            break;
        // After No, the dialog opens again on the name just chosen.
        suggested = fileName;
    }
    return backup(fileName).has_value();
}

std::optional<BackupCounts> DataBackup::backup(const QString &fileName)
{
    Prompts &prompts = m_dm.prompts();
    // The name is remembered before writing, so it is suggested next time even if this backup
    // fails.
    m_dm.options().setBackupFile(fileName);
    prompts.setProgressCaption(BackupStatusCaption);
    try {
        const BackupCounts counts =
            BackupWriter(m_dm.qeldb(), prompts).write(fileName, m_dm.clock().now(), TextUtils::versionNumber());
        prompts.hideProgress();
        m_dm.writeLog(QStringLiteral("Backup written to %1: %2 committees, %3 names, %4 transactions.")
                          .arg(fileName)
                          .arg(counts.committees)
                          .arg(counts.names)
                          .arg(counts.transactions));
        prompts.message(Prompts::Kind::Information, SuccessText);
        return counts;
    } catch (const Interrupted &) {
        // Stopped between rows at the system's request: the file that was there stays as it was.
        prompts.hideProgress();
        m_dm.writeLog(QStringLiteral("Backup to %1 interrupted; nothing was written.").arg(fileName));
        // Interrupted goes on to the caller to end the job. Only a QelError becomes a message and
        // an empty result.
        throw;
    } catch (const QelError &e) {
        prompts.hideProgress();
        failed(WriteErrorText + e.text());
        return std::nullopt;
    }
}

bool DataBackup::confirmRestore()
{
    return m_dm.prompts().ask(Prompts::Kind::Confirmation, RestoreQuestion, Prompts::Yes | Prompts::No) == Prompts::Yes;
}

bool DataBackup::confirmReplace(const QString &comparison)
{
    return m_dm.prompts().ask(Prompts::Kind::Confirmation, comparison + QStringLiteral("\r\r") + ReplaceQuestion,
                              Prompts::Yes | Prompts::No) == Prompts::Yes;
}

bool DataBackup::interactiveRestore(const CommitteeHooks &hooks)
{
    const QString suggested = m_dm.options().backupFile().isEmpty() ? DefaultRestoreName : m_dm.options().backupFile();
    const QString fileName = m_dm.prompts().openFileName(RestoreCaption, suggested, FileFilter);
    if (fileName.isEmpty())
        return false;
    return restore(fileName, hooks, [this](const QString &comparison) { return confirmReplace(comparison); })
        .has_value();
}

BackupContents DataBackup::databaseContents() const
{
    // A single row from the engine's one-row system table gives all four values in one query. MAX
    // is null when TRANSACT is empty, which leaves an invalid date that comparisonText shows as
    // "none".
    QSqlQuery query = Sql::select(m_dm.qeldb(), QStringLiteral("SELECT (SELECT COUNT(*) FROM ORGS), "
                                                               "(SELECT COUNT(*) FROM NAMELIST), "
                                                               "(SELECT COUNT(*) FROM TRANSACT), "
                                                               "(SELECT MAX(TRANSDATE) FROM TRANSACT) "
                                                               "FROM RDB$DATABASE"));
    BackupContents contents;
    // With no row, the counts and date keep their defaults.
    if (query.next()) {
        contents.counts = {query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt()};
        contents.newestTransaction = query.value(3).toDateTime().date();
    }
    return contents;
}

QString DataBackup::comparisonText(const BackupContents &file, const BackupContents &database)
{
    const auto line = [](const char *what, const QString &inFile, const QString &inDatabase) {
        return QStringLiteral("%1: %2 in the file, %3 in the database now")
            .arg(QLatin1String(what), inFile, inDatabase);
    };
    const auto date = [](const QDate &day) {
        return day.isValid() ? TextUtils::shortDate(day) : QStringLiteral("none");
    };
    // The lines are joined with '\r', the line break the other message texts here also use.
    return QStringList{
        line("Committees", QString::number(file.counts.committees), QString::number(database.counts.committees)),
        line("Names", QString::number(file.counts.names), QString::number(database.counts.names)),
        line("Transactions", QString::number(file.counts.transactions), QString::number(database.counts.transactions)),
        line("Newest transaction", date(file.newestTransaction), date(database.newestTransaction))}
        .join(QLatin1Char('\r'));
}

std::optional<BackupCounts> DataBackup::restore(const QString &fileName, const CommitteeHooks &hooks,
                                                const Confirmation &confirm)
{
    Prompts &prompts = m_dm.prompts();
    const QSqlDatabase db = m_dm.qeldb();
    BackupReader reader(db, prompts);
    try {
        // The file is read and checked before anything is deleted, and nobody else is to be connected.
        reader.open(fileName, TextUtils::versionNumber());
        const QString inUse = inUseText();
        if (!inUse.isEmpty()) {
            failed(inUse);
            return std::nullopt;
        }
        // An empty `confirm` skips the question, and the restore goes on.
        if (confirm && !confirm(comparisonText(reader.contents(), databaseContents()))) {
            m_dm.writeLog(QStringLiteral("Restore of %1 not confirmed; the data is as it was.").arg(fileName));
            return std::nullopt;
        }
    } catch (const QelError &e) {
        failed(e.text());
        return std::nullopt;
    }

    // The open committee's id is saved before closing, so it can be reopened after a failure or an
    // interruption.
    const QString previous = m_dm.options().currentFilerId();
    closeCommittee(hooks);
    m_dm.writeLog(QStringLiteral("Restoring the backup %1.").arg(fileName));
    BackupCounts counts;
    QString releaseFailure;
    try {
        // No other program connects until the restore is over (the database is given back to everyone when this
        // block is left, whichever way); one that connected since the check above refuses the restore here.
        std::optional<BackupExclusiveUse> alone;
        try {
            // BackupExclusiveUse is built inside an optional so its refusal can be reworded.
            // ConnectionLost is rethrown with its type kept, so the outer handler can add
            // ConnectionFailedText.
            alone.emplace(db);
        } catch (const ConnectionLost &) {
            throw;
        } catch (const QelError &e) {
            // If others are connected by now they are named. Otherwise the engine's reason is
            // followed by OwnerText.
            const QString inUse = inUseText();
            throw QelError(inUse.isEmpty() ? ExclusiveRefusedText + e.text() + QLatin1Char('\r') + OwnerText : inUse);
        }
        // Every row, the deletion of the rows the file does not hold and the repairs run in one transaction of the
        // engine's client library, so that nothing is kept unless everything is.
        std::optional<ClientTransaction> transaction;
        try {
            // The transaction is declared after `alone`, so on any exit it is destroyed first and
            // ends before the database is given back to others.
            transaction.emplace(db);
        } catch (const ConnectionLost &) {
            throw;
        } catch (const QelError &e) {
            throw QelError(ClearErrorText + e.text());
        }
        prompts.setProgressCaption(RestoreStatusCaption);
        counts = reader.store(*transaction, m_dm.clock().now());
        try {
            // Within the same transaction, names with no user4 get 'PAC' when nametypeid is 2 and
            // 'IND' when it is 1, so the repairs are kept only together with the rows.
            transaction->execute(
                QStringLiteral("update namelist set user4 = 'PAC' where nametypeid = 2 and user4 is null"));
            transaction->execute(
                QStringLiteral("update namelist set user4 = 'IND' where nametypeid = 1 and user4 is null"));
            transaction->commit();
        } catch (const ConnectionLost &) {
            throw;
        } catch (const QelError &e) {
            // A failed repair or commit is reported with ReadErrorText in front of the engine's
            // reason.
            throw QelError(BackupReader::ReadErrorText + e.text());
        }
        // Ends the committed transaction before exclusive use is released, so no transaction is
        // open at that point.
        transaction.reset();
        try {
            // The data is already committed, so a failed release is only remembered and reported
            // after the progress is hidden.
            alone->release();
        } catch (const QelError &e) {
            // The books are restored; only the others' access is not back.
            releaseFailure = e.text();
        }
    } catch (const Interrupted &) {
        // Stopped between rows at the system's request: rolled back, and the job ends there.
        prompts.hideProgress();
        m_dm.writeLog(QStringLiteral("Restore from %1 interrupted; the data is as it was.").arg(fileName));
        // The committee that was open is reopened before Interrupted goes on to the caller.
        if (!previous.isEmpty())
            openCommittee(hooks, previous);
        throw;
    } catch (const QelError &e) {
        // Nothing was kept: the committee that was open is open again, if the database can still be reached.
        prompts.hideProgress();
        // ConnectionLost is caught here as a QelError and is told apart by its type, to add the
        // explanation that the file is not at fault.
        failed(dynamic_cast<const ConnectionLost *>(&e) ? ConnectionFailedText + e.text() : e.text());
        // A failure to reopen is only logged, so the message shown stays the restore's own.
        try {
            if (!previous.isEmpty())
                openCommittee(hooks, previous);
        } catch (const QelError &again) {
            m_dm.writeLog(QStringLiteral("Committee %1 not opened again after the failed restore: %2")
                              .arg(previous, again.text()));
        }
        return std::nullopt;
    }
    prompts.hideProgress();
    if (!releaseFailure.isEmpty())
        failed(QStringLiteral("The backup was restored, but the database could not be opened to other programs "
                              "again: ") +
               releaseFailure);
    try {
        // The restore counts as done even when this fails, so a failure here is only logged.
        Database::refreshIndexStatistics(db);
    } catch (const QelError &e) {
        m_dm.writeLog(QStringLiteral("Index statistics not refreshed after the restore: ") + e.text());
    }
    m_dm.writeLog(QStringLiteral("Backup restored from %1: %2 committees, %3 names, %4 transactions.")
                      .arg(fileName)
                      .arg(counts.committees)
                      .arg(counts.names)
                      .arg(counts.transactions));
    // Every row counts as changed in this run, so the limit check runs at exit.
    m_dm.setRunStartTime(QDateTime(QDate(1960, 1, 1), QTime(0, 0)));
    // Rebuilds the ledger views over the restored rows.
    m_dm.refreshLedgerViews();
    QSqlQuery ids = Sql::select(db, QStringLiteral("SELECT FILERID FROM ORGS"));
    QStringList committees;
    while (ids.next())
        committees << ids.value(0).toString().trimmed();
    // With exactly one committee it is opened. With none or several, none is open, since the
    // current one was closed before the restore.
    if (committees.size() == 1)
        openCommittee(hooks, committees.first());
    return counts;
}

void DataBackup::closeCommittee(const CommitteeHooks &hooks)
{
    // Without a hook, only the settings' current committee changes, through CommitteeStore.
    if (hooks.close)
        hooks.close();
    else
        CommitteeStore(m_dm).closeCommittee();
}

bool DataBackup::openCommittee(const CommitteeHooks &hooks, const QString &filerId)
{
    return hooks.open ? hooks.open(filerId) : CommitteeStore(m_dm).openCommittee(filerId);
}

QString DataBackup::inUseText() const
{
    // Each other connection becomes a line "user: program on host" between InUseText and
    // NothingChangedText.
    const QList<Attachment> others = Database::otherAttachments(m_dm.qeldb());
    if (others.isEmpty())
        return QString();
    QStringList lines{InUseText};
    for (const Attachment &other : others)
        lines << QStringLiteral("%1: %2 on %3").arg(other.user, other.program, other.host);
    lines << NothingChangedText;
    return lines.join(QLatin1Char('\r'));
}

void DataBackup::failed(const QString &text)
{
    // Every failure is both logged and shown as an error message.
    m_dm.writeLog(text);
    m_dm.prompts().message(Prompts::Kind::Error, text);
}
