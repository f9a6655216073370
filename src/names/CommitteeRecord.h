#pragma once

#include "core/FieldRule.h"
#include "core/RecordTable.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <span>

class QSqlRecord;

// One ORGS row, the committee record, as the program holds it. Empty texts and missing numbers are stored
// as NULL; FILERID is held trimmed although the column pads it with blanks.
struct CommitteeRecord {
    // The pages of the Committee Properties screen.
    enum class Page { Committee, Continued, Chairman, Treasurer, Candidate, Designee };

    QString filerId;
    std::optional<int> committeeTypeId;
    QString name;
    QString address1;
    QString address2;
    QString city;
    QString state;
    QString zip;
    QString mailAddress1;
    QString mailAddress2;
    QString mailCity;
    QString mailState;
    QString mailZip;
    QString phone;
    QString faxPhone;
    QString email;
    QString chName;
    QString chAddress1;
    QString chAddress2;
    QString chCity;
    QString chState;
    QString chZip;
    QString chPhone;
    QString chFaxPhone;
    QString chOccupation;
    QString chEmployer;
    QString trName;
    QString trAddress1;
    QString trAddress2;
    QString trCity;
    QString trState;
    QString trZip;
    QString trPhone;
    QString trFaxPhone;
    QString trOccupation;
    QString trEmployer;
    QString candName;
    QString candAddress1;
    QString candAddress2;
    QString candCity;
    QString candState;
    QString candZip;
    QString candParty;
    std::optional<int> candOfficeId;
    std::optional<int> candCountyId;
    QString candIncumbant;
    QString candPhone;
    QString candFaxPhone;
    QString candEmail;
    QString candOfficeName;
    std::optional<int> candYear;
    QString designeeName;
    QString designeeAddress1;
    QString designeeAddress2;
    QString designeeCity;
    QString designeeState;
    QString designeeZip;
    QString designeePhone;
    QString designeeFaxPhone;
    QString designeeEmail;
    QString sponsor;
    QString sponsorAddress1;
    QString sponsorCity;
    QString sponsorState;
    QString sponsorZip;
    QString sponsorRelationship;
    QDateTime regDate;
    QDateTime amendDate;
    QString allowExcess;
    QDateTime excessDate;
    QString outOfState;
    QDateTime cecApplyDate;
    QDateTime cecDate;
    QDateTime noActivityDate;
    QDateTime lastReportDate;
    std::optional<int> triggerLevelPrimary;
    std::optional<int> triggerLevelGeneral;
    QString genReportFlag;
    QDateTime genReportDate;
    QDateTime modifiedDate;
    QString modifiedUser;
    QString deleted;
    QString financialInstitution1;
    QString financialInstitution2;
    QString financialInstitution3;
    QString reallocationFlag;
    QString forAgainst;
    QString status;
    QDateTime termDate;
    QString chEmail;
    QString trEmail;

    // The columns in table order.
    static std::span<const RecordColumn<CommitteeRecord>> columns();
    // ORGS, keyed by FILERID: the statements and values of both ways to the database.
    static const RecordTable<CommitteeRecord> &table();
    // What the Committee Properties screen applies to each field it shows, and the fields a save requires.
    static std::span<const FieldRule> fieldRules();
    // The page that shows a column.
    static Page pageOf(const QString &column);

    // A field by column name (any case), for screens that bind their fields by column.
    QVariant value(const QString &column) const;
    // Sets a field by column name; texts of upper-case fields are turned to upper case. False for an unknown
    // column.
    bool setValue(const QString &column, const QVariant &value);
    // The first required field without a value, in table order; nullptr when all are there.
    const FieldRule *missingRequiredField() const;

    // Flags: OUTOFSTATE and REALLOCATIONFLAG are written 'Y'/'N', CANDINCUMBANT 'T'/'F'; 'T' and 'Y' read
    // as true.
    static bool flagValue(const QString &flag) { return flag == QLatin1String("T") || flag == QLatin1String("Y"); }
    bool isOutOfState() const { return flagValue(outOfState); }
    void setOutOfState(bool on) { outOfState = on ? QStringLiteral("Y") : QStringLiteral("N"); }
    bool isCandIncumbant() const { return flagValue(candIncumbant); }
    void setCandIncumbant(bool on) { candIncumbant = on ? QStringLiteral("T") : QStringLiteral("F"); }
    bool isReallocation() const { return flagValue(reallocationFlag); }
    void setReallocation(bool on) { reallocationFlag = on ? QStringLiteral("Y") : QStringLiteral("N"); }

    // A new committee's defaults: the flags, and "VD" in the seven state fields.
    static CommitteeRecord withDefaults();

    // The committee with that filer ID; nothing when there is none. Throws QelError on engine errors.
    static std::optional<CommitteeRecord> load(const QSqlDatabase &db, const QString &filerId);
    static CommitteeRecord fromRecord(const QSqlRecord &record);

    // Writes the row as a new one, or over the row with the same filer ID. Throws QelError with the
    // engine's text.
    void insert(const QSqlDatabase &db) const;
    void update(const QSqlDatabase &db) const;

    friend bool operator==(const CommitteeRecord &, const CommitteeRecord &) = default;
};

// A Committee Properties screen's record: the values, whether it is a new committee or an edit of a stored
// one, and whether the user changed anything since it was opened or saved.
struct CommitteeRow {
    enum class State { Browse, Inserting, Editing };
    CommitteeRecord record;
    State state = State::Browse;
    bool modified = false;
};
