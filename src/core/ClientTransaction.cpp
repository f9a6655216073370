#include "ClientTransaction.h"

#include "Database.h"
#include "QelError.h"

#include <QSqlDriver>
#include <QVariant>
#include <ibase.h>

static_assert(sizeof(isc_db_handle) == sizeof(unsigned int) && sizeof(isc_tr_handle) == sizeof(unsigned int));

ClientTransaction::ClientTransaction(const QSqlDatabase &db) : m_databasePath(db.databaseName())
{
    const QVariant handle = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || handle.metaType().sizeOf() != int(sizeof(isc_db_handle)))
        throw QelError(QStringLiteral("The database connection is not open."));
    m_attachment = *static_cast<const isc_db_handle *>(handle.constData());
    ISC_STATUS_ARRAY status{};
    if (isc_start_transaction(status, &m_transaction, 1, &m_attachment, 0, nullptr)) {
        m_transaction = 0;
        Database::raise(status, m_databasePath);
    }
}

ClientTransaction::~ClientTransaction()
{
    if (m_transaction) {
        ISC_STATUS_ARRAY status{};
        isc_rollback_transaction(status, &m_transaction);
    }
}

void ClientTransaction::execute(const QString &sql)
{
    if (!m_transaction)
        throw QelError(QStringLiteral("The transaction is over."));
    const QByteArray text = sql.toUtf8();
    ISC_STATUS_ARRAY status{};
    if (isc_dsql_execute_immediate(status, &m_attachment, &m_transaction, 0, text.constData(), SQL_DIALECT_V6, nullptr))
        Database::raise(status, m_databasePath);
}

void ClientTransaction::commit()
{
    if (!m_transaction)
        throw QelError(QStringLiteral("The transaction is over."));
    ISC_STATUS_ARRAY status{};
    if (isc_commit_transaction(status, &m_transaction)) {
        ISC_STATUS_ARRAY ignored{};
        isc_rollback_transaction(ignored, &m_transaction);
        m_transaction = 0;
        Database::raise(status, m_databasePath);
    }
    m_transaction = 0;
}

void ClientTransaction::rollback()
{
    if (!m_transaction)
        return;
    ISC_STATUS_ARRAY status{};
    const bool failed = isc_rollback_transaction(status, &m_transaction);
    m_transaction = 0;
    if (failed)
        Database::raise(status, m_databasePath);
}
