#include "BackupExclusiveUse.h"

#include "core/Database.h"
#include "core/QelError.h"
#include "core/ShutdownSignals.h"

#include <optional>

namespace {
void open(QSqlDatabase db)
{
    const bool opened = db.open();
    // The engine puts its own signal handlers in place on attaching.
    ShutdownSignals::reassert();
    if (!opened)
        throw QelError(Database::errorText(db.lastError(), db.databaseName()));
}
} // namespace

BackupExclusiveUse::BackupExclusiveUse(const QSqlDatabase &db) : m_connectionName(db.connectionName())
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        QSqlDatabase other = QSqlDatabase::database(name, false);
        if (name != m_connectionName && other.isOpen() && other.databaseName() == db.databaseName() &&
            other.hostName() == db.hostName()) {
            other.close();
            m_closed << name;
        }
    }
    QSqlDatabase own = connection();
    own.close();
    try {
        Database::setAccess(own, Database::Access::SingleUser);
    } catch (const QelError &) {
        open(own);
        reopenOthers();
        throw;
    }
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
        QSqlDatabase other = QSqlDatabase::database(name, false);
        other.open();
        ShutdownSignals::reassert();
    }
    m_closed.clear();
}
