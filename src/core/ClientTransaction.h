#pragma once

#include <QSqlDatabase>
#include <QString>

// A transaction of its own on the program's connection, run straight on the engine's client library. Bulk work
// (restoring, importing, the sample, long listings) runs its statements in one through ClientStatement: Qt's
// driver pays per value and per statement costs (a placeholder name built for every bound value, a cursor closed
// and its error text formatted before every execute, a QVariant per fetched value) that dominate such work.
//
// Qt's own queries run in other transactions: while this one holds uncommitted changes, a Qt statement that
// writes the same rows waits for it forever, and Qt's reads do not see them. Do the whole job here.
class ClientTransaction {
public:
    enum class Access {
        ReadWrite,
        ReadOnly, // a read-only snapshot: it sees what was committed when it started, and writes nothing
    };
    // The page cache of an attachment of its own for a long read: large enough for the indexes and the rows in
    // flight, and much smaller than the connection's own cache, which a long read would otherwise fill.
    static constexpr int LongReadCachePages = 1024;
    // The same for a long read of many selects over the same pages (the schedules' 30 and more): twice as many, so
    // that they do not read their pages from the disk again.
    static constexpr int ManySelectsCachePages = 2 * LongReadCachePages;

    // Starts a snapshot transaction that waits on locks, as Qt's own transactions do. Throws QelError.
    explicit ClientTransaction(const QSqlDatabase &db);
    // The same with the given access. With ownCachePages > 0 the transaction runs on an attachment of its own,
    // opened as the connection was (database, user, password, character set, role) with a page cache of that
    // many pages, and detached at the end: a long read then keeps no more pages than that. Such a transaction
    // sees only what other transactions, the connection's included, have committed. Throws QelError.
    ClientTransaction(const QSqlDatabase &db, Access access, int ownCachePages = 0);
    // Rolls back unless committed.
    ~ClientTransaction();
    ClientTransaction(const ClientTransaction &) = delete;
    ClientTransaction &operator=(const ClientTransaction &) = delete;

    // Runs a statement without parameters or results. Throws QelError (KeyViolation for a taken key).
    void execute(const QString &sql);
    // Throws QelError; the transaction is over either way.
    void commit();
    void rollback();
    bool isActive() const { return m_transaction != 0; }

    // The client library's handles (isc_db_handle, isc_tr_handle), for ClientStatement.
    unsigned int *attachmentHandle() { return &m_attachment; }
    unsigned int *transactionHandle() { return &m_transaction; }
    const QString &databasePath() const { return m_databasePath; }

private:
    void start(Access access);
    void detach();

    unsigned int m_attachment = 0;
    bool m_ownAttachment = false;
    unsigned int m_transaction = 0;
    QString m_databasePath;
};
