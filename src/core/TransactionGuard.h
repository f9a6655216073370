#pragma once

#include "Database.h"
#include "QelError.h"

// One database transaction that rolls back unless committed: every change that writes several rows goes
// through one.
class TransactionGuard {
public:
    explicit TransactionGuard(QSqlDatabase db) : m_db(std::move(db))
    {
        if (!m_db.transaction())
            Database::raise(m_db.lastError(), m_db.databaseName());
    }
    ~TransactionGuard()
    {
        if (!m_done)
            m_db.rollback();
    }
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    void commit()
    {
        if (!m_db.commit())
            Database::raise(m_db.lastError(), m_db.databaseName());
        m_done = true;
    }

private:
    QSqlDatabase m_db;
    bool m_done = false;
};
