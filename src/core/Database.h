#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <cstdint>

// Where and as whom the program reaches its database.
struct ConnectionParams {
    QString databasePath; // "/folder/qeldb.gdb" runs the embedded engine; "host[/port]:/folder/qeldb.gdb" a server
    QString userName = QStringLiteral("sysdba");
    // The embedded engine does not check it; a server does. There is no built-in one: it comes from the
    // settings or the environment (PasswordVariable).
    QString password;
};

// A connection to a database as the engine lists it: who, from which program, on which computer.
struct Attachment {
    QString user;
    QString program; // the program's path and process number, when the engine knows them
    QString host;    // "this computer" for the embedded engine
};

// Opening and creating Firebird databases.
namespace Database {
// Points the embedded engine at a private root in the data folder whose configuration runs it in
// SuperClassic mode, so that the desktop program and the companion can open one file at once. Leaves an
// existing FIREBIRD variable alone. Must run before the first connection of the process.
void prepareEngine(const QString &dataFolder);

// The environment variable whose value, when set, is the database password (it wins over the settings file).
inline constexpr const char *PasswordVariable = "QEL_DB_PASSWORD";

// The user and password of section `db` of a settings file, the password overridden by PasswordVariable.
// Makes the settings file readable by its owner only when it holds a password.
void readCredentials(const QString &settingsFile, ConnectionParams &params);

// Opens a connection with the program's parameters (dialect 3, UTF8 text, read committed).
// Throws QelError with the engine's text when the database cannot be opened.
QSqlDatabase open(const QString &connectionName, const ConnectionParams &params);
// Opens again a connection `open` made and that was closed since, with the same parameters. Throws QelError with
// the engine's text.
void reopen(QSqlDatabase &db);

// Whether a database path names a server ("host:/folder/qeldb.gdb", "host/3050:/folder/qeldb.gdb"): a host part
// before the first colon, with no "/" in it but the one before a port number. A local folder whose name holds a
// colon ("/data/a:b/qeldb.gdb") is a file path.
bool isServerPath(const QString &path);

// Creates an empty database file. Throws QelError when the file exists or the engine refuses.
void createFile(const ConnectionParams &params);

// Recomputes the selectivity of every index of the committee tables (TRANSACT, NAMELIST, ORGS). The engine
// computes it only when an index is made, so a database filled in bulk since plans as if every index were
// equally selective; bulk loads call this when they are done. Throws QelError.
void refreshIndexStatistics(const QSqlDatabase &db);

// The other connections to the database of `db`: every attachment the engine lists but its own ones, `db`'s and
// those of this process (its other open connections to the same database, and on the embedded engine every
// attachment this process serves). Throws QelError.
QList<Attachment> otherAttachments(const QSqlDatabase &db);

// Who may connect to a database: everyone, or a single connection of its owner or the administrator
// (the engine's single-user maintenance shutdown, kept in the database file until it is lifted).
enum class Access { Shared, SingleUser };
// Sets the access of the database of `db` through an attachment made for it and closed again, with `db`'s user
// and password. SingleUser is refused at once while any connection to the database is open, this process's
// included. Throws QelError with the engine's text.
void setAccess(const QSqlDatabase &db, Access access);

// Runs statements in one transaction of their own that does not wait for rows another connection has locked:
// a conflict fails at once and everything is rolled back. Returns whether all ran and were committed.
bool execNoWait(const QSqlDatabase &db, const QStringList &statements);

// The engine's own text of an error, else Qt's.
QString engineText(const QSqlError &error);

// The text to show for an error on the database at `databasePath`: the engine's text, and when the connection to
// a server failed or was lost, a line naming that server.
QString errorText(const QSqlError &error, const QString &databasePath);

// Throws an error: a KeyViolation when the engine refused a taken key, a ConnectionLost when the connection failed,
// else a QelError with errorText().
[[noreturn]] void raise(const QSqlError &error, const QString &databasePath);
// The same for a query's last error, on the database the query runs on.
[[noreturn]] void raise(const QSqlQuery &query);
// The same for an error of the client library (its status vector).
[[noreturn]] void raise(const std::intptr_t *clientStatus, const QString &databasePath);
} // namespace Database
