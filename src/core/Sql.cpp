/*
 * Wraps query execution so that each failure goes to Database::raise with the engine's error. Text
 * statements also pass the database name.
 */
#include "Sql.h"

#include "Database.h"
#include "QelError.h"

namespace Sql {

void exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        Database::raise(query.lastError(), db.databaseName());
}

void exec(QSqlQuery &query)
{
    if (!query.exec())
        Database::raise(query);
}

QSqlQuery select(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    // The driver need not cache rows it has passed, since callers only step forward with next().
    query.setForwardOnly(true);
    if (!query.exec(sql))
        Database::raise(query.lastError(), db.databaseName());
    return query;
}

QVariant scalar(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query = select(db, sql);
    return query.next() ? query.value(0) : QVariant();
}

} // namespace Sql
