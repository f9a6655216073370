/*
 * Backs the Name Entry screen and the name commands for the DataModule's current committee.
 * newName or openName builds a NameRow, post validates and saves it, and confirmClose guards
 * leaving it; prompts and screens come from the DataModule. SQL built here embeds the current
 * filer ID quoted by filer(). New names reach the database only through insertName, which post and
 * BulkInsert share, so a key taken by another writer is replaced the same way in both. A
 * successful post or delete refreshes the ledger views; the bulk path does not.
 */
#include "NameStore.h"

#include "NameTypes.h"
#include "core/Screens.h"

#include "core/ClientStatement.h"
#include "core/DataModule.h"
#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"

NameStore::NameStore(DataModule &dm) : m_dm(dm) {}

QString NameStore::filer() const
{
    return TextUtils::quote(m_dm.currentFilerId());
}

QString NameStore::nameTypeName(int type)
{
    return NameTypes::typeName(type);
}

// A new name passes -1 as ownNameId, so no stored name is excluded and every name with the same
// text and type counts; an edit leaves out its own row.
int NameStore::countDuplicateNames(const QString &name, int type, int ownNameId)
{
    return Sql::scalar(m_dm.qeldb(),
                       QStringLiteral("select count(*)\n"
                                      "from namelist\n"
                                      "where filerid = %1\n"
                                      "AND NAME = %2\n"
                                      "AND NAMETYPEID = %3\n"
                                      "AND NAMEID <> %4")
                           .arg(filer(), TextUtils::quote(name), QString::number(type), QString::number(ownNameId)))
        .toInt();
}

int NameStore::nextNameId()
{
    return m_dm.nextId(QStringLiteral("NameList"), QStringLiteral("NameID"));
}

void NameStore::insertName(NameRecord &r, const std::function<void(const NameRecord &)> &insert)
{
    // The callback writes the key it is handed into r before inserting, so after a retry under a
    // fresh key r carries the key actually stored.
    m_dm.insertUnderFreshKey(QStringLiteral("NameList"), QStringLiteral("NameID"), r.nameId, [&](int key) {
        r.nameId = key;
        insert(r);
    });
}

// The insert statement is prepared once here and reused for every row through
// Table.insert(statement, row).
NameStore::BulkInsert::BulkInsert(NameStore &store, ClientTransaction &transaction)
    : m_store(store), m_statement(std::make_unique<ClientStatement>(transaction, NameRecord::table().insertSql()))
{
}

NameStore::BulkInsert::~BulkInsert() = default;

void NameStore::BulkInsert::insert(NameRecord &r)
{
    m_store.insertName(r, [this](const NameRecord &row) { NameRecord::table().insert(*m_statement, row); });
}

int NameStore::addName(const QString &proposed, const QList<int> &allowedTypes)
{
    Screens &screens = m_dm.screens();
    // A single allowed type is used directly unless it is AnyType. An empty list or several types
    // lead to Select Name Type, whose cancel comes back as AnyType and returns -1.
    int type = allowedTypes.size() == 1 ? allowedTypes.first() : NameTypes::AnyType;
    if (type == NameTypes::AnyType) {
        type = screens.selectNameType();
        if (type == NameTypes::AnyType)
            return -1;
    }
    return screens.enterNewName(type, proposed);
}

QString NameStore::offerQuestion(const QString &typed, int type)
{
    return typed + QStringLiteral(" not in ") + nameTypeName(type) + QStringLiteral(" list. Add to list?");
}

int NameStore::offerToAddName(const QString &typed, int type)
{
    // Anything but OK returns -1; with type AnyType, addName then asks for the type.
    if (m_dm.prompts().ask(Prompts::Kind::Information, offerQuestion(typed, type), Prompts::Ok | Prompts::Cancel) !=
        Prompts::Ok)
        return -1;
    return addName(typed, {type});
}

NameRow NameStore::newName(int type, const QString &proposed) const
{
    NameRow row;
    row.state = NameRow::State::Inserting;
    row.record.filerId = m_dm.currentFilerId();
    row.record.nameTypeId = type;
    row.record.state = QStringLiteral("VD");
    if (!proposed.isEmpty()) {
        // Going through setValue applies the field rules to the proposed text. Marking the row
        // modified stops post from returning Unchanged, so OK saves the text as it stands.
        row.record.setValue(QStringLiteral("NAME"), proposed);
        row.modified = true;
    }
    return row;
}

std::optional<NameRow> NameStore::openName(int nameId)
{
    try {
        std::optional<NameRecord> record = NameRecord::load(m_dm.qeldb(), m_dm.currentFilerId(), nameId);
        // A missing row becomes a QelError so it shows the same message as an engine error.
        if (!record)
            throw QelError(QStringLiteral("The name %1 no longer exists.").arg(nameId));
        return NameRow{*record, NameRow::State::Editing, false};
    } catch (const QelError &e) {
        m_dm.prompts().message(Prompts::Kind::Error,
                               QStringLiteral("Exception opening names table in name entry: ") + e.text());
        return std::nullopt;
    }
}

NameStore::PostResult NameStore::invalid(const QString &text, const char *column)
{
    m_dm.prompts().message(Prompts::Kind::Error, text);
    return {PostResult::Outcome::Invalid, QLatin1String(column), -1};
}

NameStore::PostResult NameStore::post(NameRow &row)
{
    if (!row.modified)
        return {};
    // The row keeps exactly what was typed until the save succeeds, so a refused save loses nothing.
    NameRecord r = row.record;
    const bool inserting = row.state == NameRow::State::Inserting;
    const QDateTime now = m_dm.clock().now();
    try {
        // The checks run in order: duplicate first, then address, city and zip for new names only.
        // The first failure returns Invalid with its field.
        if (countDuplicateNames(r.name, r.nameTypeId, inserting ? -1 : r.nameId) != 0)
            return invalid(QStringLiteral("Duplicate name entered"), "NAME");
        if (inserting) {
            if (r.address1.trimmed().isEmpty())
                return invalid(QStringLiteral("Address must be specified"), "ADDRESS1");
            if (r.city.trimmed().isEmpty())
                return invalid(QStringLiteral("City must be specified"), "CITY");
            if (r.zip.trimmed().isEmpty())
                return invalid(QStringLiteral("Zip must be specified"), "ZIP");
            // The id comes from nextNameId here, but insertName may still replace it if another
            // writer takes it before the insert.
            r.filerId = m_dm.currentFilerId();
            r.nameId = nextNameId();
            r.deleted = QStringLiteral("F");
            r.nameTs = now;
        }
        r.modifiedDate = now;
        r.modifiedUser = m_dm.rowUser();
        // This runs after the stamps because Rules requires the filer ID, name ID, creation time,
        // type and modification stamps; checking earlier would refuse every new name. A missing
        // field returns Failed, not Invalid.
        if (const FieldRule *missing = r.missingRequiredField()) {
            m_dm.prompts().message(Prompts::Kind::Error, missing->missingValueText());
            return {PostResult::Outcome::Failed, QLatin1String(missing->column), -1};
        }
        if (inserting)
            insertName(r, [this](const NameRecord &row) { row.insert(m_dm.qeldb()); });
        else
            r.update(m_dm.qeldb());
    } catch (const QelError &e) {
        m_dm.prompts().message(Prompts::Kind::Error, e.text());
        // An engine error names no field, so the column is left empty and the row keeps what was
        // typed.
        return {PostResult::Outcome::Failed, QString(), -1};
    }
    row.record = r;
    // From now on the row is Editing, so a second OK on the same screen updates the stored row
    // instead of inserting another.
    row.state = NameRow::State::Editing;
    row.modified = false;
    m_dm.refreshLedgerViews();
    if (m_dm.options().sounds())
        m_dm.prompts().twoTones();
    return {PostResult::Outcome::Saved, QString(), r.nameId};
}

bool NameStore::confirmClose(const NameRow &row)
{
    if (!row.modified)
        return true;
    return m_dm.prompts().ask(Prompts::Kind::Confirmation,
                              QStringLiteral("Data has been modified.  Do you want to quit without saving?"),
                              Prompts::Yes | Prompts::No) == Prompts::Yes;
}

int NameStore::transactionCount(int nameId)
{
    return Sql::scalar(m_dm.qeldb(),
                       QStringLiteral("SELECT COUNT(TRANSID) FROM TRANSACT WHERE FILERID=%1 AND NAMEID=%2")
                           .arg(filer(), QString::number(nameId)))
        .toInt();
}

NameStore::DeleteOutcome NameStore::deleteName(int nameId)
{
    try {
        if (transactionCount(nameId) > 0) {
            // The name is read only for the message; if it is not found, the text shows empty
            // angle brackets.
            const std::optional<NameRecord> record = NameRecord::load(m_dm.qeldb(), m_dm.currentFilerId(), nameId);
            const QString name = record ? record->name : QString();
            m_dm.prompts().message(Prompts::Kind::Information,
                                   QStringLiteral("Name <") + name +
                                       QStringLiteral("> is used in transactions. Cannot delete."));
            return DeleteOutcome::InUse;
        }
        if (m_dm.prompts().ask(Prompts::Kind::Confirmation,
                               QStringLiteral("Are you sure you want to delete this name ?"),
                               Prompts::Yes | Prompts::No) != Prompts::Yes)
            return DeleteOutcome::Cancelled;
        // Reached only for an unused name the user confirmed; InUse and Cancelled return without
        // refreshing the ledger views.
        m_dm.execute(QStringLiteral("DELETE FROM NAMELIST WHERE FILERID=%1 AND NAMEID=%2")
                         .arg(filer(), QString::number(nameId)));
    } catch (const QelError &e) {
        m_dm.prompts().message(Prompts::Kind::Error, e.text());
        return DeleteOutcome::Failed;
    }
    m_dm.refreshLedgerViews();
    return DeleteOutcome::Deleted;
}
