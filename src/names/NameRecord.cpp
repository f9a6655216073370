/*
 * Maps NameRecord to NAMELIST. The Columns table ties each column name to a member and drives
 * by-name access, reading and writing through the shared RecordColumn helpers. Rules gives each
 * field its label, length, flags and edit mask for Name Entry and for the required-field check.
 * The RecordTable built from Columns issues the keyed load, insert and update statements.
 */
#include "NameRecord.h"

#include "core/QelError.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

using Col = RecordColumn<NameRecord>;

// This order is the table order that columns() exposes. FILERID goes through Trimmed, so the
// trailing blanks of a padded stored ID are dropped.
const Col Columns[] = {
    {"FILERID", Col::Trimmed{&NameRecord::filerId}},
    {"NAMEID", &NameRecord::nameId},
    {"NAMETS", &NameRecord::nameTs},
    {"NAMETYPEID", &NameRecord::nameTypeId},
    {"NAME", &NameRecord::name},
    {"ADDRESS1", &NameRecord::address1},
    {"ADDRESS2", &NameRecord::address2},
    {"CITY", &NameRecord::city},
    {"STATE", &NameRecord::state},
    {"ZIP", &NameRecord::zip},
    {"PHONE", &NameRecord::phone},
    {"OCCUPATION", &NameRecord::occupation},
    {"EMPLOYER", &NameRecord::employer},
    {"PACID", &NameRecord::pacId},
    {"FAXPHONE", &NameRecord::faxPhone},
    {"EMAIL", &NameRecord::email},
    {"USER1", &NameRecord::user1},
    {"USER2", &NameRecord::user2},
    {"USER3", &NameRecord::user3},
    {"USER4", &NameRecord::user4},
    {"OFFICEID", &NameRecord::officeId},
    {"AFFILIATION", &NameRecord::affiliation},
    {"COUNTYID", &NameRecord::countyId},
    {"MODIFIED_DATE", &NameRecord::modifiedDate},
    {"MODIFIED_USER", &NameRecord::modifiedUser},
    {"DELETED", &NameRecord::deleted},
    {"CANDYEAR", &NameRecord::candYear},
};

// The key, type and stamps are set by the program, never typed; they are required all the same.
const FieldRule Rules[] = {
    {"FILERID", "Filer ID", 0, false, true, nullptr},
    {"NAMEID", "Name ID", 0, false, true, nullptr},
    {"NAMETS", "Created", 0, false, true, nullptr},
    {"NAMETYPEID", "Type", 0, false, true, nullptr},
    {"NAME", "Name", 50, true, true, nullptr},
    {"ADDRESS1", "Address", 40, true, true, nullptr},
    {"ADDRESS2", "Address2", 40, true, false, nullptr},
    {"CITY", "City", 20, true, true, nullptr},
    {"STATE", "St", 5, false, true, nullptr},
    {"ZIP", "Zip", 10, false, true, &EditMask::nameZip()},
    {"PHONE", "Phone", 14, false, false, &EditMask::namePhone()},
    {"OCCUPATION", "Occupation", 50, true, false, nullptr},
    {"EMPLOYER", "Employer", 50, true, false, nullptr},
    {"PACID", "Committee ID", 10, true, false, nullptr},
    {"FAXPHONE", "Fax", 14, true, false, nullptr},
    {"EMAIL", "Email", 30, false, false, nullptr},
    {"USER1", "User 1", 10, false, false, nullptr},
    {"USER2", "User 2", 10, false, false, nullptr},
    {"USER3", "User 3", 10, false, false, nullptr},
    {"OFFICEID", "Office", 0, false, false, nullptr},
    {"AFFILIATION", "Affiliation", 15, true, false, nullptr},
    {"MODIFIED_DATE", "Modified", 0, false, true, nullptr},
    {"MODIFIED_USER", "Modified by", 0, false, true, nullptr},
    {"CANDYEAR", "Elec Year", 4, false, false, nullptr},
};

// The 2 takes the first two entries of Columns, FILERID and NAMEID, as the key that load and
// update match on.
const RecordTable<NameRecord> Table{"NAMELIST", Columns, 2};

} // namespace

std::span<const RecordColumn<NameRecord>> NameRecord::columns()
{
    return Columns;
}

std::span<const FieldRule> NameRecord::fieldRules()
{
    return Rules;
}

QVariant NameRecord::value(const QString &column) const
{
    return Col::valueOf(Columns, *this, column);
}

bool NameRecord::setValue(const QString &column, const QVariant &value)
{
    return Col::setValueOf(Columns, Rules, *this, column, value);
}

const FieldRule *NameRecord::missingRequiredField() const
{
    // Only columns with an entry in Rules can be reported, so USER4, COUNTYID and DELETED are
    // never named here. Because the key and stamp rules are required, a record must be stamped
    // before this check can pass.
    return Col::missingRequired(Columns, Rules, *this);
}

const RecordTable<NameRecord> &NameRecord::table()
{
    return Table;
}

// Every other text is left empty and the optional numbers unset, which the header says are stored
// as NULL. DELETED "F" matches what post stamps on a new name.
NameRecord NameRecord::added(const QString &filerId, int nameId, int nameTypeId, const QString &name,
                             const QDateTime &now, const QString &user)
{
    NameRecord r;
    r.filerId = filerId;
    r.nameId = nameId;
    r.nameTs = now;
    r.nameTypeId = nameTypeId;
    r.name = name;
    r.modifiedDate = now;
    r.modifiedUser = user;
    r.deleted = QStringLiteral("F");
    return r;
}

NameRecord NameRecord::fromRecord(const QSqlRecord &record)
{
    return Table.fromRecord(record);
}

// The probe record carries only the two key values, which are all the keyed select needs.
std::optional<NameRecord> NameRecord::load(const QSqlDatabase &db, const QString &filerId, int nameId)
{
    NameRecord key;
    key.filerId = filerId;
    key.nameId = nameId;
    return Table.load(db, key);
}

void NameRecord::insert(const QSqlDatabase &db) const
{
    Table.insert(db, *this);
}

// Zero changed rows means no row has this key any more, for example after another user deleted the
// name. The QelError makes post report a failed save.
void NameRecord::update(const QSqlDatabase &db) const
{
    if (Table.update(db, *this) == 0)
        throw QelError(QStringLiteral("The name %1 no longer exists.").arg(nameId));
}
