/*
 * Fills the choice lists of the committee and name screens. Each list is one SELECT run through
 * read, which pairs a key column with a trimmed text column for every row, in the query's own
 * order. candidateYears builds its years without the database.
 */
#include "LookupLists.h"

#include "core/Sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// The key is kept as the engine returned it; only the shown text is trimmed.
QList<LookupItem> read(const QSqlDatabase &db, const QString &sql, const QString &key, const QString &text)
{
    QSqlQuery query = Sql::select(db, sql);
    QList<LookupItem> items;
    while (query.next()) {
        const QSqlRecord row = query.record();
        items.append({row.value(key), row.value(text).toString().trimmed()});
    }
    return items;
}
} // namespace

namespace LookupLists {

QList<LookupItem> committeeTypes(const QSqlDatabase &db)
{
    return read(db, QStringLiteral("select *\nfrom ComType\norder by CommitteeTypeDescription"),
                QStringLiteral("COMMITTEETYPEID"), QStringLiteral("COMMITTEETYPEDESCRIPTION"));
}

QList<LookupItem> states(const QSqlDatabase &db)
{
    // The state code serves as both the key and the shown text.
    return read(db, QStringLiteral("SELECT * FROM STATES\nORDER BY STATEID"), QStringLiteral("STATEID"),
                QStringLiteral("STATEID"));
}

QList<LookupItem> counties(const QSqlDatabase &db)
{
    return read(db, QStringLiteral("select *\nfrom Counties\norder by CountyName"), QStringLiteral("COUNTYID"),
                QStringLiteral("COUNTYNAME"));
}

QList<LookupItem> offices(const QSqlDatabase &db)
{
    return read(db,
                QStringLiteral("select *\nfrom OffCode\nwhere (OFFICEID=1) OR (COUNTYID <> 0)\norder by OfficeName"),
                QStringLiteral("OFFICEID"), QStringLiteral("OFFICENAME"));
}

// With currentYear 2025 the limit is 2033, so the list runs 2010, 2012, … 2032; any current year
// before 2002 gives an empty list.
QList<int> candidateYears(int currentYear)
{
    QList<int> years;
    for (int year = 2010; year <= currentYear + 8; year += 2)
        years.append(year);
    return years;
}

} // namespace LookupLists
