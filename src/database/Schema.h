#pragma once

#include "core/Database.h"

#include <QStringList>

// The delivered database: the schema, its stored procedures and the shipped content, kept as SQL files
// compiled into the program. The program itself never creates tables; this serves `qel makedb`, the
// set-up scripts and the tests.
namespace Schema {
// The revision at which the shipped content stands (an older edition's database).
inline constexpr int BaseRevision = 22;

// Creates a new database file with the schema and content at BaseRevision, then runs the revision
// steps up to `revision` (BaseRevision leaves it as shipped). Throws QelError on failure; refuses to
// overwrite an existing file.
void createDatabase(const ConnectionParams &params, int revision = BaseRevision);

// Splits an SQL script into statements: ";" ends a statement, "SET TERM x ;" changes the terminator
// (for procedure bodies), "--" comments and blank lines are dropped.
QStringList splitScript(const QString &script);
} // namespace Schema
