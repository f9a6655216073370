/*
 * Gives a restore the database alone: the constructor closes the process's other open connections
 * to it and then its own, switches the database to single-user access and reopens its own
 * connection, and release() undoes this. Every close goes through close(), which saves the
 * connection's event subscriptions by name in m_notifications so that open() can renew them after
 * reopening. m_held records whether single-user access is in force, so release() acts once,
 * whether the caller or the destructor calls it.
 */
#include "BackupExclusiveUse.h"

#include "core/Database.h"
#include "core/QelError.h"

#include <QSqlDriver>

#include <optional>

void BackupExclusiveUse::open(QSqlDatabase db) const
{
    Database::reopen(db);
    // Closing the connection ended its subscriptions to the engine's events.
    for (const QString &event : m_notifications.value(db.connectionName()))
        db.driver()->subscribeToNotification(event);
}

void BackupExclusiveUse::close(QSqlDatabase db)
{
    if (db.driver())
        m_notifications.insert(db.connectionName(), db.driver()->subscribedToNotifications());
    db.close();
}

BackupExclusiveUse::BackupExclusiveUse(const QSqlDatabase &db) : m_connectionName(db.connectionName())
{
    // Only connections to the same database name on the same host are closed, and each goes into
    // m_closed to be reopened later.
    for (const QString &name : QSqlDatabase::connectionNames()) {
        const QSqlDatabase other = QSqlDatabase::database(name, false);
        if (name != m_connectionName && other.isOpen() && other.databaseName() == db.databaseName() &&
            other.hostName() == db.hostName()) {
            close(other);
            m_closed << name;
        }
    }
    QSqlDatabase own = connection();
    close(own);
    try {
        // If the switch fails, nothing is held: the other connections and this one open again
        // before the error passes on.
        Database::setAccess(own, Database::Access::SingleUser);
    } catch (const QelError &) {
        reopenOthers();
        open(own);
        throw;
    }
    // From here on, the maintenance state is in force, and release() has to lift it.
    m_held = true;
    try {
        open(own);
    } catch (const QelError &) {
        // Another connection took the single place first: the database goes back to everyone.
        try {
            Database::setAccess(own, Database::Access::Shared);
        } catch (const QelError &) {
        }
        m_held = false;
        try {
            open(own);
        } catch (const QelError &) {
        }
        reopenOthers();
        throw;
    }
}

BackupExclusiveUse::~BackupExclusiveUse()
{
    try {
        release();
    } catch (const QelError &) {
        // The caller that did not release has a failure of its own to report.
    }
}

void BackupExclusiveUse::release()
{
    if (!m_held)
        return;
    m_held = false;
    QSqlDatabase own = connection();
    own.close();
    // Each step runs even when an earlier one failed, so the other connections still get reopened;
    // the first failure is the one thrown at the end.
    std::optional<QelError> failure;
    try {
        Database::setAccess(own, Database::Access::Shared);
    } catch (const QelError &e) {
        failure = e;
    }
    try {
        open(own);
    } catch (const QelError &e) {
        if (!failure)
            failure = e;
    }
    reopenOthers();
    if (failure)
        throw *failure;
}

QSqlDatabase BackupExclusiveUse::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void BackupExclusiveUse::reopenOthers()
{
    for (const QString &name : std::as_const(m_closed)) {
        try {
            open(QSqlDatabase::database(name, false));
        } catch (const QelError &) {
            // It fails again at its next use, with the engine's reason.
        }
    }
    m_closed.clear();
}
