#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// Running statements; every failure throws QelError with the engine's text.
namespace Sql {
// Executes a statement that returns no rows.
void exec(const QSqlDatabase &db, const QString &sql);
// Executes a prepared query (bound values set by the caller).
void exec(QSqlQuery &query);
// Runs a select and returns the query positioned before its first row.
QSqlQuery select(const QSqlDatabase &db, const QString &sql);
// The first column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase &db, const QString &sql);
} // namespace Sql
