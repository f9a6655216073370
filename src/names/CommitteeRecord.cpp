/*
 * Binds the ORGS committee row to CommitteeRecord through two tables. Columns maps each column
 * name to a member. Rules gives what the Properties screen applies to the fields it shows. The
 * static helpers hand these tables to the RecordColumn and RecordTable code, which does the
 * by-name access, the required-field check and the SQL for load, insert and update. pageOf sorts
 * column names onto the Properties pages by prefix, and withDefaults seeds a new committee before
 * the screen shows it.
 */
#include "CommitteeRecord.h"

#include "core/QelError.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

using Col = RecordColumn<CommitteeRecord>;

// One entry per ORGS column, in table order, and value, setValue and missingRequiredField find
// members here by column name. FILERID alone is wrapped in Col::Trimmed, which matches the record
// holding the filer ID trimmed while the column pads it with blanks. A member added to
// CommitteeRecord has no column binding until it is listed here.
const Col Columns[] = {
    {"FILERID", Col::Trimmed{&CommitteeRecord::filerId}},
    {"COMMITTEETYPEID", &CommitteeRecord::committeeTypeId},
    {"NAME", &CommitteeRecord::name},
    {"ADDRESS1", &CommitteeRecord::address1},
    {"ADDRESS2", &CommitteeRecord::address2},
    {"CITY", &CommitteeRecord::city},
    {"STATE", &CommitteeRecord::state},
    {"ZIP", &CommitteeRecord::zip},
    {"MAILADDRESS1", &CommitteeRecord::mailAddress1},
    {"MAILADDRESS2", &CommitteeRecord::mailAddress2},
    {"MAILCITY", &CommitteeRecord::mailCity},
    {"MAILSTATE", &CommitteeRecord::mailState},
    {"MAILZIP", &CommitteeRecord::mailZip},
    {"PHONE", &CommitteeRecord::phone},
    {"FAXPHONE", &CommitteeRecord::faxPhone},
    {"EMAIL", &CommitteeRecord::email},
    {"CHNAME", &CommitteeRecord::chName},
    {"CHADDRESS1", &CommitteeRecord::chAddress1},
    {"CHADDRESS2", &CommitteeRecord::chAddress2},
    {"CHCITY", &CommitteeRecord::chCity},
    {"CHSTATE", &CommitteeRecord::chState},
    {"CHZIP", &CommitteeRecord::chZip},
    {"CHPHONE", &CommitteeRecord::chPhone},
    {"CHFAXPHONE", &CommitteeRecord::chFaxPhone},
    {"CHOCCUPATION", &CommitteeRecord::chOccupation},
    {"CHEMPLOYER", &CommitteeRecord::chEmployer},
    {"TRNAME", &CommitteeRecord::trName},
    {"TRADDRESS1", &CommitteeRecord::trAddress1},
    {"TRADDRESS2", &CommitteeRecord::trAddress2},
    {"TRCITY", &CommitteeRecord::trCity},
    {"TRSTATE", &CommitteeRecord::trState},
    {"TRZIP", &CommitteeRecord::trZip},
    {"TRPHONE", &CommitteeRecord::trPhone},
    {"TRFAXPHONE", &CommitteeRecord::trFaxPhone},
    {"TROCCUPATION", &CommitteeRecord::trOccupation},
    {"TREMPLOYER", &CommitteeRecord::trEmployer},
    {"CANDNAME", &CommitteeRecord::candName},
    {"CANDADDRESS1", &CommitteeRecord::candAddress1},
    {"CANDADDRESS2", &CommitteeRecord::candAddress2},
    {"CANDCITY", &CommitteeRecord::candCity},
    {"CANDSTATE", &CommitteeRecord::candState},
    {"CANDZIP", &CommitteeRecord::candZip},
    {"CANDPARTY", &CommitteeRecord::candParty},
    {"CANDOFFICEID", &CommitteeRecord::candOfficeId},
    {"CANDCOUNTYID", &CommitteeRecord::candCountyId},
    {"CANDINCUMBANT", &CommitteeRecord::candIncumbant},
    {"CANDPHONE", &CommitteeRecord::candPhone},
    {"CANDFAXPHONE", &CommitteeRecord::candFaxPhone},
    {"CANDEMAIL", &CommitteeRecord::candEmail},
    {"CANDOFFICENAME", &CommitteeRecord::candOfficeName},
    {"CANDYEAR", &CommitteeRecord::candYear},
    {"DESIGNEENAME", &CommitteeRecord::designeeName},
    {"DESIGNEEADDRESS1", &CommitteeRecord::designeeAddress1},
    {"DESIGNEEADDRESS2", &CommitteeRecord::designeeAddress2},
    {"DESIGNEECITY", &CommitteeRecord::designeeCity},
    {"DESIGNEESTATE", &CommitteeRecord::designeeState},
    {"DESIGNEEZIP", &CommitteeRecord::designeeZip},
    {"DESIGNEEPHONE", &CommitteeRecord::designeePhone},
    {"DESIGNEEFAXPHONE", &CommitteeRecord::designeeFaxPhone},
    {"DESIGNEEEMAIL", &CommitteeRecord::designeeEmail},
    {"SPONSOR", &CommitteeRecord::sponsor},
    {"SPONSORADDRESS1", &CommitteeRecord::sponsorAddress1},
    {"SPONSORCITY", &CommitteeRecord::sponsorCity},
    {"SPONSORSTATE", &CommitteeRecord::sponsorState},
    {"SPONSORZIP", &CommitteeRecord::sponsorZip},
    {"SPONSORRELATIONSHIP", &CommitteeRecord::sponsorRelationship},
    {"REG_DATE", &CommitteeRecord::regDate},
    {"AMEND_DATE", &CommitteeRecord::amendDate},
    {"ALLOWEXCESS", &CommitteeRecord::allowExcess},
    {"EXCESS_DATE", &CommitteeRecord::excessDate},
    {"OUTOFSTATE", &CommitteeRecord::outOfState},
    {"CECAPPLYDATE", &CommitteeRecord::cecApplyDate},
    {"CECDATE", &CommitteeRecord::cecDate},
    {"NOACTIVITYDATE", &CommitteeRecord::noActivityDate},
    {"LASTREPORTDATE", &CommitteeRecord::lastReportDate},
    {"TRIGGERLEVELPRIMARY", &CommitteeRecord::triggerLevelPrimary},
    {"TRIGGERLEVELGENERAL", &CommitteeRecord::triggerLevelGeneral},
    {"GENREPORTFLAG", &CommitteeRecord::genReportFlag},
    {"GENREPORTDATE", &CommitteeRecord::genReportDate},
    {"MODIFIED_DATE", &CommitteeRecord::modifiedDate},
    {"MODIFIED_USER", &CommitteeRecord::modifiedUser},
    {"DELETED", &CommitteeRecord::deleted},
    {"FINANCIALINSTITUTION1", &CommitteeRecord::financialInstitution1},
    {"FINANCIALINSTITUTION2", &CommitteeRecord::financialInstitution2},
    {"FINANCIALINSTITUTION3", &CommitteeRecord::financialInstitution3},
    {"REALLOCATIONFLAG", &CommitteeRecord::reallocationFlag},
    {"ForAgainst", &CommitteeRecord::forAgainst},
    {"STATUS", &CommitteeRecord::status},
    {"TERM_DATE", &CommitteeRecord::termDate},
    {"CHEMAIL", &CommitteeRecord::chEmail},
    {"TREMAIL", &CommitteeRecord::trEmail},
};

// These two masks are shared by the many zip and phone rules below, so every zip field uses the
// same EditMask object, and likewise every phone field.
const EditMask *const Zip = &EditMask::committeeZip();
// Rules covers only some columns: REG_DATE, CANDINCUMBANT, CANDOFFICENAME, DELETED, STATUS and the
// other dates and flags have no rule here, so no rule is applied to them.
const EditMask *const Phone = &EditMask::committeePhone();

// In table order, so that a missing required field is reported in that order. The stamps are set by the
// program, never typed.
const FieldRule Rules[] = {
    {"FILERID", "Filer ID", 8, false, true, &EditMask::filerId()},
    {"COMMITTEETYPEID", "Type", 0, false, true, nullptr},
    {"NAME", "Name", 90, true, true, nullptr},
    {"ADDRESS1", "Address 1", 40, true, true, nullptr},
    {"ADDRESS2", "Address 2", 40, true, false, nullptr},
    {"CITY", "City", 20, true, true, nullptr},
    {"STATE", "St", 2, false, true, nullptr},
    {"ZIP", "Zip", 10, false, true, Zip},
    {"MAILADDRESS1", "Mailing Address 1", 40, true, false, nullptr},
    {"MAILADDRESS2", "Mailing Address 2", 40, true, false, nullptr},
    {"MAILCITY", "Mailing City", 20, true, false, nullptr},
    {"MAILSTATE", "Mailing St", 2, false, false, nullptr},
    {"MAILZIP", "Mailing Zip", 10, false, false, Zip},
    {"PHONE", "Phone", 14, false, false, Phone},
    {"FAXPHONE", "Fax", 14, false, false, Phone},
    {"EMAIL", "Email", 150, false, false, nullptr},
    {"CHNAME", "Chairman Name", 50, true, true, nullptr},
    {"CHADDRESS1", "Chairman Addr 1", 40, false, false, nullptr},
    {"CHADDRESS2", "Chairman Addr 2", 40, false, false, nullptr},
    {"CHCITY", "Chairman City", 20, false, false, nullptr},
    {"CHSTATE", "Chairman St", 2, false, false, nullptr},
    {"CHZIP", "Chairman Zip", 10, false, false, Zip},
    {"CHPHONE", "Chairman Phone", 14, false, false, Phone},
    {"CHFAXPHONE", "Chairman Fax", 14, false, false, Phone},
    {"CHOCCUPATION", "Chairman Occup", 50, true, false, nullptr},
    {"CHEMPLOYER", "Chairman Empl", 50, true, false, nullptr},
    {"TRNAME", "Treasurer Name", 50, true, true, nullptr},
    {"TRADDRESS1", "Treasurer Addr 1", 40, false, false, nullptr},
    {"TRADDRESS2", "Treasurer Addr 2", 40, false, false, nullptr},
    {"TRCITY", "Treasurer City", 20, false, false, nullptr},
    {"TRSTATE", "Treasurer St", 2, false, false, nullptr},
    {"TRZIP", "Treasurer Zip", 10, false, false, Zip},
    {"TRPHONE", "Treasurer Phone", 14, false, false, Phone},
    {"TRFAXPHONE", "Treasurer Fax", 14, false, false, Phone},
    {"TROCCUPATION", "Treasurer Occup", 50, true, false, nullptr},
    {"TREMPLOYER", "Treasurer Empl", 50, true, false, nullptr},
    {"CANDNAME", "Candidate Name", 50, true, false, nullptr},
    {"CANDADDRESS1", "Candidate Address1", 40, true, false, nullptr},
    {"CANDADDRESS2", "Candidate Address2", 40, true, false, nullptr},
    {"CANDCITY", "Candidate City", 20, true, false, nullptr},
    {"CANDSTATE", "Candidate State", 2, true, false, nullptr},
    {"CANDZIP", "Candidate Zip", 10, true, false, Zip},
    {"CANDPARTY", "Party", 30, true, false, nullptr},
    {"CANDOFFICEID", "Office", 0, false, false, nullptr},
    {"CANDCOUNTYID", "County", 0, false, false, nullptr},
    {"CANDPHONE", "Candidate Phone", 14, false, false, Phone},
    {"CANDFAXPHONE", "Candidate Fax", 14, false, false, Phone},
    {"CANDEMAIL", "Candidate Email", 50, false, false, nullptr},
    {"CANDYEAR", "Year", 4, false, false, nullptr},
    {"DESIGNEENAME", "Designee Name", 50, true, false, nullptr},
    {"DESIGNEEADDRESS1", "Designee Address1", 40, true, false, nullptr},
    {"DESIGNEEADDRESS2", "Designee Address2", 40, true, false, nullptr},
    {"DESIGNEECITY", "Designee City", 20, true, false, nullptr},
    {"DESIGNEESTATE", "Designee State", 2, true, false, nullptr},
    {"DESIGNEEZIP", "Designee Zip", 10, true, false, Zip},
    {"DESIGNEEPHONE", "Designee Phone", 14, false, false, Phone},
    {"DESIGNEEFAXPHONE", "Designee Fax", 14, false, false, Phone},
    {"DESIGNEEEMAIL", "Designee Email", 50, false, false, nullptr},
    {"SPONSOR", "Sponsor", 50, true, false, nullptr},
    {"SPONSORADDRESS1", "Sponsor Address 1", 40, true, false, nullptr},
    {"SPONSORCITY", "Sponsor City", 20, true, false, nullptr},
    {"SPONSORSTATE", "Sponsor St", 2, true, false, nullptr},
    {"SPONSORZIP", "Sponsor Zip", 10, true, false, Zip},
    {"SPONSORRELATIONSHIP", "Sponsor Relationship", 40, true, false, nullptr},
    {"MODIFIED_DATE", "Modified", 0, false, true, nullptr},
    {"MODIFIED_USER", "Modified by", 0, false, true, nullptr},
    {"FINANCIALINSTITUTION1", "Financial Institution 1", 30, false, false, nullptr},
    {"FINANCIALINSTITUTION2", "Financial Institution 2", 30, false, false, nullptr},
    {"FINANCIALINSTITUTION3", "Financial Institution 3", 30, false, false, nullptr},
    {"CHEMAIL", "Chairman Email", 150, false, false, nullptr},
    {"TREMAIL", "Treasurer Email", 150, false, false, nullptr},
};

// The RecordTable behind table(), load, insert and update. It is given Columns, the same list the
// by-name accessors use, so the database side and the screen side share one column list.
const RecordTable<CommitteeRecord> Table{"ORGS", Columns, 1};

} // namespace

std::span<const RecordColumn<CommitteeRecord>> CommitteeRecord::columns()
{
    // The array converts to a span, so its size always follows the entries listed above.
    return Columns;
}

std::span<const FieldRule> CommitteeRecord::fieldRules()
{
    // Rules rather than Columns, so a column without a rule does not appear here.
    return Rules;
}

// Tests the prefixes in a fixed order after upper-casing, so any case matches. CHEMAIL gives
// Chairman and TREMAIL gives Treasurer. TRIGGERLEVELPRIMARY starts with TR but is held back by the
// TRIGGER test and falls through to Committee. ForAgainst becomes FORAGAINST and also ends on
// Committee.
CommitteeRecord::Page CommitteeRecord::pageOf(const QString &column)
{
    const QString c = column.toUpper();
    if (c.startsWith(QLatin1String("CH")))
        return Page::Chairman;
    // The TRIGGER exclusion keeps TRIGGERLEVELPRIMARY and TRIGGERLEVELGENERAL off the Treasurer
    // page; without it both would move there.
    if (c.startsWith(QLatin1String("TR")) && !c.startsWith(QLatin1String("TRIGGER")))
        return Page::Treasurer;
    if (c.startsWith(QLatin1String("CAND")))
        return Page::Candidate;
    if (c.startsWith(QLatin1String("DESIGNEE")))
        return Page::Designee;
    // The sponsor columns, FINANCIALINSTITUTION1 to 3 and the two flags matched by exact name go
    // to the Continued page.
    if (c.startsWith(QLatin1String("SPONSOR")) || c.startsWith(QLatin1String("FINANCIALINSTITUTION")) ||
        c == QLatin1String("OUTOFSTATE") || c == QLatin1String("REALLOCATIONFLAG"))
        return Page::Continued;
    // Every other name ends here, including names that are not ORGS columns, so an unknown column
    // never fails.
    return Page::Committee;
}

QVariant CommitteeRecord::value(const QString &column) const
{
    // Looks the name up in Columns and reads the member it maps to.
    return Col::valueOf(Columns, *this, column);
}

bool CommitteeRecord::setValue(const QString &column, const QVariant &value)
{
    // Passes Rules as well as Columns, since a field's rule decides how its text is stored, as
    // with the upper-case conversion.
    return Col::setValueOf(Columns, Rules, *this, column, value);
}

const FieldRule *CommitteeRecord::missingRequiredField() const
{
    // Checks the record against Rules and returns the rule of the first required field that has no
    // value, so the caller gets both the column and the text to show.
    return Col::missingRequired(Columns, Rules, *this);
}

CommitteeRecord CommitteeRecord::withDefaults()
{
    // A default record starts with empty texts, absent optionals and null dates.
    CommitteeRecord r;
    // Neither F nor N is T or Y, so isOutOfState, isCandIncumbant and isReallocation all report
    // false for a new committee.
    r.outOfState = QStringLiteral("F");
    r.candIncumbant = QStringLiteral("F");
    r.reallocationFlag = QStringLiteral("N");
    const QString vd = QStringLiteral("VD");
    // One chained assignment fills all seven state fields: committee, mailing, sponsor, chairman,
    // treasurer, candidate and designee.
    r.state = r.mailState = r.sponsorState = r.chState = r.trState = r.candState = r.designeeState = vd;
    return r;
}

const RecordTable<CommitteeRecord> &CommitteeRecord::table()
{
    return Table;
}

CommitteeRecord CommitteeRecord::fromRecord(const QSqlRecord &record)
{
    // Builds a record from a row the caller has already fetched, using the Table mapping.
    return Table.fromRecord(record);
}

std::optional<CommitteeRecord> CommitteeRecord::load(const QSqlDatabase &db, const QString &filerId)
{
    // A key record with only the filer ID set is enough for Table to find the row. The ID is
    // passed as given and is not trimmed here.
    CommitteeRecord key;
    key.filerId = filerId;
    return Table.load(db, key);
}

void CommitteeRecord::insert(const QSqlDatabase &db) const
{
    // Errors from Table.insert pass through unchanged. Unlike CommitteeStore::insertNew, a key
    // violation is not reworded here.
    Table.insert(db, *this);
}

void CommitteeRecord::update(const QSqlDatabase &db) const
{
    // Table.update returns the number of rows it changed. A result of 0 means no ORGS row has this
    // filer ID any more, for example after the row was deleted or renamed since it was loaded.
    // That case becomes a QelError naming the trimmed ID.
    if (Table.update(db, *this) == 0)
        throw QelError(QStringLiteral("The committee %1 no longer exists.").arg(filerId.trimmed()));
}
