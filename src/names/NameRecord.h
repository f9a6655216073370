#pragma once

#include "core/FieldRule.h"
#include "core/RecordTable.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <span>

class QSqlRecord;

// One NAMELIST row as the program holds it. Empty texts and missing numbers are stored as NULL.
struct NameRecord {
    QString filerId;
    int nameId = 0;
    QDateTime nameTs;
    int nameTypeId = 0;
    QString name;
    QString address1;
    QString address2;
    QString city;
    QString state;
    QString zip;
    QString phone;
    QString occupation;
    QString employer;
    QString pacId;
    QString faxPhone;
    QString email;
    QString user1;
    QString user2;
    QString user3;
    QString user4;
    std::optional<int> officeId;
    QString affiliation;
    std::optional<int> countyId;
    QDateTime modifiedDate;
    QString modifiedUser;
    QString deleted;
    std::optional<int> candYear;

    // The columns in table order.
    static std::span<const RecordColumn<NameRecord>> columns();
    // NAMELIST, keyed by (FILERID, NAMEID): the statements and values of both ways to the database.
    static const RecordTable<NameRecord> &table();
    // What the Name Entry screen applies to each field it shows, and the fields a save requires.
    static std::span<const FieldRule> fieldRules();

    // A field by column name (any case), for screens that bind their fields by column.
    QVariant value(const QString &column) const;
    // Sets a field by column name; texts of upper-case fields are turned to upper case. False for an unknown
    // column.
    bool setValue(const QString &column, const QVariant &value);
    // The first required field without a value, in table order; nullptr when all are there.
    const FieldRule *missingRequiredField() const;

    // A new name as the bulk writers stamp it: created and modified at `now` by `user`, not deleted.
    static NameRecord added(const QString &filerId, int nameId, int nameTypeId, const QString &name,
                            const QDateTime &now, const QString &user);

    // The name of (filerId, nameId); nothing when there is none. Throws QelError on engine errors.
    static std::optional<NameRecord> load(const QSqlDatabase &db, const QString &filerId, int nameId);
    static NameRecord fromRecord(const QSqlRecord &record);

    // Writes the row as a new one, or over the row with the same key. Throws QelError with the engine's text.
    void insert(const QSqlDatabase &db) const;
    void update(const QSqlDatabase &db) const;

    friend bool operator==(const NameRecord &, const NameRecord &) = default;
};

// A Name Entry screen's record: the values, whether it is a new name or an edit of a stored one, and
// whether the user changed anything since it was opened or saved.
struct NameRow {
    enum class State { Browse, Inserting, Editing };
    NameRecord record;
    State state = State::Browse;
    bool modified = false;
};
