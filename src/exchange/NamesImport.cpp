/*
 * Imports names from a delimited text file into the current filer's NAMELIST inside one database
 * transaction. importFile checks that the file exists and offers a backup; run then reads and
 * parses the whole file through NamesImportFile and loads the filer's existing names into a map
 * keyed by type and name. It prepares the update and insert statements and passes each record to
 * handle. handle fills a missing NAME from its parts, skips incomplete or mistyped records, and
 * either inserts a new name or updates the matching one after asking or following an earlier "to
 * all" answer. Status and log lines reach optional callbacks through setStatus and addLog, and the
 * log is saved to Import.log at the end.
 */
#include "NamesImport.h"

#include "DataBackup.h"
#include "NamesImportFile.h"

#include "core/AtomicFile.h"
#include "core/DataModule.h"
#include "core/Interrupted.h"
#include "core/OutsideText.h"
#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/ShutdownSignals.h"
#include "core/TextFiles.h"
#include "core/TextUtils.h"
#include "names/NameRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// A code's position plus one is its NAMETYPEID, so "I" gives 1 and "PT" gives 8. Matching is exact
// and case-sensitive, and an unknown code gives indexOf -1, hence type 0, which handle rejects.
const QStringList NamesImport::TypeCodes = {"I", "P", "B", "V", "C", "O", "CC", "PT"};
const QString NamesImport::BackupQuestion = QStringLiteral(
    "Before importing data we recomend that you backup your data.  Would you like to backup your data now?");
const QString NamesImport::MissingFileText = QStringLiteral("File doesn't exist.");

namespace {

// The columns copied into a name, added or replaced.
const QStringList CopiedColumns = {"ADDRESS1", "ADDRESS2",   "CITY",     "STATE", "ZIP",   "PHONE", "FAXPHONE",
                                   "EMAIL",    "OCCUPATION", "EMPLOYER", "USER1", "USER2", "USER3", "USER4"};

// The NAMELIST column of that name.
const RecordColumn<NameRecord> &column(const QString &name)
{
    // The find result is dereferenced without a check, so every name passed here, each of
    // CopiedColumns and "PACID", must be a column of NameRecord::columns().
    return *RecordColumn<NameRecord>::find(NameRecord::columns(), name);
}

QString key(int type, const QString &name)
{
    // The tab separates type and name, so the same name under two types gives two keys: type 1
    // with "ACME" gives "1", a tab, then "ACME". Matching on the name is exact.
    return QString::number(type) + QLatin1Char('\t') + name;
}

} // namespace

QString NamesImport::logFilePath() const
{
    // The file name is appended to dataFolderPath with no separator added.
    return QFileInfo(m_dm.dataFolderPath() + QStringLiteral("Import.log")).absoluteFilePath();
}

bool NamesImport::writeLog(QString *error) const
{
    try {
        // Lines are joined with CR LF, a final CR LF is added, and the text is written whole in
        // UTF-8, replacing any earlier log.
        AtomicFile::writeWhole(logFilePath(), m_log.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    } catch (const QelError &e) {
        if (error)
            *error = e.text();
        return false;
    }
    return true;
}

QString NamesImport::statusLine(int record, const Result &counts)
{
    return QStringLiteral("Record: %1  Names Added:%2  Names Updated:%3  Transactions Added:%4  Errors:%5")
        .arg(record)
        .arg(counts.added)
        .arg(counts.updated)
        .arg(counts.transactions)
        .arg(counts.errors);
}

// Control characters of the file (an escape, a bell, a NUL) are shown as escapes such as "\x1b", so that they
// reach neither the terminal nor the log file as they are.
void NamesImport::addLog(const QString &line)
{
    // The callback receives the same escaped text that is kept for the log file.
    const QString shown = OutsideText::printable(line);
    m_log << shown;
    if (m_onLog)
        m_onLog(shown);
}

void NamesImport::setStatus(const QString &status, int percent)
{
    // The last status is kept in m_status even when no callback is set.
    m_status = status;
    if (m_onProgress)
        m_onProgress(status, percent);
}

std::optional<NamesImport::Result> NamesImport::importFile(const QString &fileName)
{
    // A directory or a missing path both fail here, before any backup is offered.
    if (!QFileInfo(fileName).isFile()) {
        m_dm.prompts().message(Prompts::Kind::Error, MissingFileText);
        return std::nullopt;
    }
    offerBackup();
    return run(fileName);
}

void NamesImport::offerBackup()
{
    // The backup is only offered; whatever the answer, the import goes on.
    if (m_dm.prompts().ask(Prompts::Kind::Confirmation, BackupQuestion, Prompts::Yes | Prompts::No) == Prompts::Yes)
        DataBackup(m_dm).interactiveBackup();
}

bool NamesImport::readFile(const QString &fileName, QList<Record> &records)
{
    QFile file(fileName);
    // When the file cannot be opened, the error is shown here, and run then returns an empty
    // result without saving a log.
    if (!file.open(QIODevice::ReadOnly)) {
        m_dm.prompts().message(
            Prompts::Kind::Error,
            QStringLiteral("File error: %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
        return false;
    }
    setStatus(QStringLiteral("Reading import file."), 0);
    // A QelError thrown while parsing reaches run, which records it as the failure.
    NamesImportFile::Table table = NamesImportFile::parse(
        file.readAll(), [this](int percent) { setStatus(QStringLiteral("Reading import file."), percent); });
    for (const QString &warning : std::as_const(table.warnings))
        addLog(warning);
    records = std::move(table.records);
    return true;
}

void NamesImport::loadNames(ClientTransaction &transaction)
{
    m_names.clear();
    ClientStatement query(transaction, QStringLiteral("SELECT NAMEID, NAMETYPEID, NAME, ADDRESS1, ADDRESS2, CITY, "
                                                      "STATE, ZIP FROM NAMELIST WHERE FILERID = ? ORDER BY NAMEID"));
    query.bind(0, m_dm.currentFilerId());
    query.execute();
    // The next id becomes one more than the largest NAMEID of the filer, or 1 when it has none.
    m_nextNameId = 1;
    while (query.next()) {
        // Column 1, the type, is used only for the key; columns 0 and 2 to 7 fill the entry in the
        // SELECT's order.
        const Existing name{query.toInt(0),    query.toString(2), query.toString(3), query.toString(4),
                            query.toString(5), query.toString(6), query.toString(7)};
        m_nextNameId = qMax(m_nextNameId, name.nameId + 1);
        const QString k = key(query.toInt(1), name.name);
        // Rows come in NAMEID order and later duplicates are not inserted, so the lowest id wins:
        // ids 4 and 9 both of type 1 named "ACME" map to 4, and the next id becomes 10.
        if (!m_names.contains(k))
            m_names.insert(k, name);
    }
}

QString NamesImport::addressBlock(const QString &name, const QString &address1, const QString &address2,
                                  const QString &city, const QString &state, const QString &zip)
{
    // The file's values with their control characters shown as escapes, as in the log.
    const auto shown = [](const QString &text) { return OutsideText::printable(text); };
    // The block has the name and the two address lines separated by CRs, then a last line of the
    // form "city, state  zip".
    return shown(name) + QLatin1Char('\r') + shown(address1) + QLatin1Char('\r') + shown(address2) + QLatin1Char('\r') +
           shown(city) + QStringLiteral(", ") + shown(state) + QStringLiteral("  ") + shown(zip);
}

// An update binds the copied columns, then PACID (in its second form), then MODIFIED_DATE, FILERID and NAMEID; an
// insert binds the whole row.
void NamesImport::prepareStatements(ClientTransaction &transaction)
{
    QStringList sets;
    for (const QString &c : CopiedColumns)
        sets << c + QStringLiteral(" = ?");
    const QString update = QStringLiteral("UPDATE NAMELIST SET %1, MODIFIED_DATE = ?, MODIFIED_USER = %2 "
                                          "WHERE FILERID = ? AND NAMEID = ?");
    // MODIFIED_USER is embedded as a quoted literal, so it takes no placeholder.
    m_update.emplace(transaction, update.arg(sets.join(QStringLiteral(", ")), TextUtils::quote(m_dm.rowUser())));
    sets << QStringLiteral("PACID = ?");
    // The second statement sets PACID as well, so a record without a PACID leaves the stored one
    // untouched.
    m_updatePacId.emplace(transaction, update.arg(sets.join(QStringLiteral(", ")), TextUtils::quote(m_dm.rowUser())));
    m_insert.emplace(m_nameStore, transaction);
}

NamesImport::Result NamesImport::run(const QString &fileName)
{
    Result result;
    // The log and the cancel flag are reset, so each run starts fresh and writes its own log.
    m_log.clear();
    m_cancel = false;
    QList<Record> records;
    try {
        if (!readFile(fileName, records))
            return result;
    } catch (const QelError &e) {
        result.failed = true;
        result.failure = e.text();
    }

    // handle sets 2 after Cancel on its question.
    int replaceAll = 0; // 1: replace every later match, -1: keep every later match
    std::optional<ClientTransaction> transaction;
    if (!result.failed) {
        try {
            // One transaction covers loading, every update and insert, and the final commit.
            transaction.emplace(m_dm.qeldb());
            loadNames(*transaction);
            prepareStatements(*transaction);
            m_dm.writeLog(QStringLiteral("Importing %1 records of %2 into the names of %3.")
                              .arg(records.size())
                              .arg(fileName, m_dm.currentFilerId()));
            int n = 0;
            for (Record &record : records) {
                // Cancellation is checked before each record, and the records already stored are
                // still committed below.
                if (m_cancel || m_dm.prompts().cancelled()) {
                    result.cancelled = true;
                    break;
                }
                ShutdownSignals::checkpoint();
                ++n;
                result.records = n;
                // With 200 records, record 50 shows 25 percent; records is non-empty inside the
                // loop, so the division is defined.
                setStatus(statusLine(n, result), int(qint64(n) * 100 / records.size()));
                handle(n, record, result, replaceAll);
                // The record at which Cancel was answered is not stored.
                if (replaceAll == 2)
                    break; // Cancel on the question
            }
        } catch (const Interrupted &) {
            // The system asks the program to end: nothing of the run is kept, and no log is saved.
            m_insert.reset();
            // The statements are released before the transaction they were prepared on.
            m_update.reset();
            m_updatePacId.reset();
            transaction.reset();
            setStatus(QStringLiteral("Import Interrupted."), 100);
            throw;
        } catch (const QelError &e) {
            result.failed = true;
            result.failure = e.text();
        }
    }
    // What was stored stays, however the run ended.
    m_insert.reset();
    m_update.reset();
    m_updatePacId.reset();
    // The commit also runs after a failure or a cancel, so what was stored before then is kept;
    // the views are refreshed even when the commit fails.
    if (transaction && transaction->isActive()) {
        try {
            transaction->commit();
        } catch (const QelError &e) {
            result.failed = true;
            result.failure = e.text();
        }
        m_dm.refreshLedgerViews();
    }
    // The counts are added to the log only when the run did not fail; the log is saved on every
    // path that reaches this point.
    if (result.failed) {
        setStatus(QStringLiteral("Import in Error."), 100);
        m_dm.prompts().message(Prompts::Kind::Error, result.failure);
    } else {
        addLog(QString());
        addLog(QStringLiteral("Records processed: %1").arg(result.records));
        addLog(QStringLiteral("Names Added:%1").arg(result.added));
        addLog(QStringLiteral("Names Updated:%1").arg(result.updated));
        addLog(QStringLiteral("Transactions Added:%1").arg(result.transactions));
        addLog(QStringLiteral("Errors:%1").arg(result.errors));
        setStatus(result.cancelled ? QStringLiteral("Import Cancelled.") : QStringLiteral("Import Complete."), 100);
    }
    QString error;
    if (writeLog(&error))
        m_dm.prompts().message(Prompts::Kind::Information,
                               QStringLiteral("Log saved to file: ") + QDir::toNativeSeparators(logFilePath()));
    else
        m_dm.prompts().message(Prompts::Kind::Warning, QStringLiteral("The import log was not saved. ") + error);
    return result;
}

// One record of the work list; `replaceAll` becomes 1 or -1 after "Yes to All" or "No to All", 2 after Cancel.
void NamesImport::handle(int n, Record &record, Result &result, int &replaceAll)
{
    // NAME is built only when it is empty and a last name exists: Smith, Ann and Jr give "Smith,
    // Ann, Jr", cut to the width of NAME.
    if (record.value("NAME").isEmpty() && !record.value("LASTNAME").isEmpty()) {
        QString name = record.value("LASTNAME");
        if (!record.value("FIRSTNAME").isEmpty())
            name += QStringLiteral(", ") + record.value("FIRSTNAME");
        if (!record.value("MIDDLENAME").isEmpty())
            name += QLatin1Char(' ') + record.value("MIDDLENAME");
        if (!record.value("SUFFIX").isEmpty())
            name += QStringLiteral(", ") + record.value("SUFFIX");
        addLog(QStringLiteral("Before post"));
        record.insert("NAME", TextFiles::left(name, NamesImportFile::widthOf("NAME")));
        addLog(QStringLiteral("After post"));
    }
    // Checked after NAME is built; the first missing field skips the record and counts one error.
    for (const char *required : {"NAME", "ADDRESS1", "CITY", "STATE", "ZIP"}) {
        if (record.value(QLatin1String(required)).isEmpty()) {
            addLog(QStringLiteral("Record %1 has missing data.  Skipping.").arg(n));
            ++result.errors;
            return;
        }
    }
    const int type = int(TypeCodes.indexOf(record.value("TYPE"))) + 1;
    if (type == 0) {
        addLog(QStringLiteral("Record %1 is of invalid type (\"%2\").  Skipping.").arg(n).arg(record.value("TYPE")));
        ++result.errors;
        return;
    }
    QString pacId;
    // A PACID that is not an integer throws, which ends the whole loop as a failure in run,
    // whereas missing data only skips the record. A valid one is stored in normalized form, so
    // "0042" becomes "42".
    if (!record.value("PACID").isEmpty()) {
        bool ok = false;
        const qint64 number = record.value("PACID").toLongLong(&ok);
        if (!ok)
            throw QelError(QStringLiteral("Record %1, field PACID: '%2' is not a valid integer value")
                               .arg(n)
                               .arg(OutsideText::printable(record.value("PACID"))));
        pacId = QString::number(number);
    }
    const QString name = record.value("NAME");
    const QDateTime now = m_dm.clock().now();
    const auto existing = m_names.find(key(type, name));
    // The row is built as a new name with the next id even when it is used only to supply values
    // for an update.
    NameRecord row = NameRecord::added(m_dm.currentFilerId(), m_nextNameId, type, name, now, m_dm.rowUser());
    row.pacId = pacId;
    for (const QString &c : CopiedColumns)
        column(c).setValue(row, record.value(c));

    ClientStatement *update = nullptr;
    if (existing != m_names.end()) {
        // replaceAll of -1 leaves replace false, so later matches are kept without asking.
        bool replace = replaceAll == 1;
        if (replaceAll == 0) {
            const Existing &e = *existing;
            // The question shows the stored name and address first, then the imported ones.
            const QString question =
                addressBlock(e.name, e.address1, e.address2, e.city, e.state, e.zip) +
                QStringLiteral(" already exists in names table.\r\rReplace with imported name?\r") +
                addressBlock(name, record.value("ADDRESS1"), record.value("ADDRESS2"), record.value("CITY"),
                             record.value("STATE"), record.value("ZIP"));
            const Prompts::Button answer =
                m_dm.prompts().ask(Prompts::Kind::Confirmation, question,
                                   Prompts::Yes | Prompts::No | Prompts::YesToAll | Prompts::NoToAll | Prompts::Cancel);
            if (answer == Prompts::Cancel) {
                replaceAll = 2;
                return;
            }
            replace = answer == Prompts::Yes || answer == Prompts::YesToAll;
            if (answer == Prompts::YesToAll)
                replaceAll = 1;
            else if (answer == Prompts::NoToAll)
                replaceAll = -1;
        }
        // A kept name counts neither as an error nor as an update.
        if (!replace)
            return;
        // A null pacId, from an empty PACID field, picks the statement that leaves PACID as
        // stored.
        update = pacId.isNull() ? &*m_update : &*m_updatePacId;
        int at = 0;
        for (const QString &c : CopiedColumns)
            column(c).bind(*update, at++, row);
        if (!pacId.isNull())
            column(QStringLiteral("PACID")).bind(*update, at++, row);
        // With the 14 copied columns at indexes 0 to 13, the time goes at 14, or at 15 after
        // PACID, and the filer and NAMEID follow it.
        update->bind(at++, now);
        update->bind(at++, m_dm.currentFilerId());
        update->bind(at, existing->nameId);
    }
    try {
        // An update of a row that no longer matches raises no error here and still counts as
        // updated below.
        if (update)
            update->execute();
        else
            m_insert->insert(row); // under a fresh key when another program took this one
    } catch (const QelError &e) {
        // The engine undoes the refused statement alone; the run goes on.
        addLog(QStringLiteral("Error storing name %1 (record %2): %3").arg(name).arg(n).arg(e.text().simplified()));
        ++result.errors;
        return;
    }
    // The map takes the imported values, so a later duplicate's question shows the address just
    // stored.
    if (existing != m_names.end()) {
        *existing = Existing{existing->nameId,         name,
                             record.value("ADDRESS1"), record.value("ADDRESS2"),
                             record.value("CITY"),     record.value("STATE"),
                             record.value("ZIP")};
        addLog(QStringLiteral("Updated name ") + name);
        ++result.updated;
    } else {
        m_names.insert(key(type, name), Existing{row.nameId, name, record.value("ADDRESS1"), record.value("ADDRESS2"),
                                                 record.value("CITY"), record.value("STATE"), record.value("ZIP")});
        // The next id follows the id of the row just inserted.
        m_nextNameId = row.nameId + 1;
        addLog(QStringLiteral("Added name ") + name);
        ++result.added;
    }
}
