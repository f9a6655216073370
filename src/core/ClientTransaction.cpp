/*
 * Runs a transaction straight through the Firebird client library, either on the attachment Qt's
 * driver already holds or on a new attachment of its own with a page cache of a chosen size. The
 * constructor picks the attachment, builds a parameter block when it needs its own, and then calls
 * start(). execute(), commit() and rollback() all work on the two handles, m_attachment and
 * m_transaction. A zero m_transaction means the transaction is over; commit and rollback always
 * leave it zero. The destructor rolls back whatever is still active and detaches only an
 * attachment this object opened.
 */
#include "ClientTransaction.h"

#include "Database.h"
#include "QelError.h"
#include "ShutdownSignals.h"

#include <QSqlDriver>
#include <QVariant>
#include <ibase.h>

#include <algorithm>

// attachmentHandle() and transactionHandle() hand out the unsigned int fields as the library's
// handle types, and the driver's handle is copied into one; that only works while the sizes match,
// which this assert holds.
static_assert(sizeof(isc_db_handle) == sizeof(unsigned int) && sizeof(isc_tr_handle) == sizeof(unsigned int));

namespace {
// One parameter-block cluster: item byte, one length byte, then the value. A single length byte
// cannot say more than 255, so a 300-byte value is written as length 255 followed by its first 255
// bytes.
void appendItem(QByteArray &dpb, char item, const QByteArray &value)
{
    dpb += item;
    dpb += char(std::min<qsizetype>(value.size(), 255));
    dpb += value.left(255);
}

// What the connection was opened with among its options ("ISC_DPB_LC_CTYPE=UTF8;ISC_DPB_SQL_ROLE_NAME=R").
QString connectOption(const QSqlDatabase &db, QLatin1String name)
{
    // The first option whose trimmed name matches, ignoring case, wins. An option with no '=' or
    // one starting with '=' is skipped, and the result is empty when nothing matches.
    const QStringList options = db.connectOptions().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &option : options) {
        const qsizetype equals = option.indexOf(QLatin1Char('='));
        if (equals > 0 && option.left(equals).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return option.mid(equals + 1).trimmed();
    }
    return QString();
}

// The attach string Qt's driver builds from the connection's host, port and database name.
QString attachString(const QSqlDatabase &db)
{
    // With no host this is a local attach to the path alone. Otherwise it is "host/port:path",
    // e.g. "srv", port 3051, "/db/x.fdb" gives "srv/3051:/db/x.fdb"; a port of 0 or less is left
    // out.
    if (db.hostName().isEmpty())
        return db.databaseName();
    QString host = db.hostName();
    if (db.port() > 0)
        host += QLatin1Char('/') + QString::number(db.port());
    return host + QLatin1Char(':') + db.databaseName();
}
} // namespace

ClientTransaction::ClientTransaction(const QSqlDatabase &db) : ClientTransaction(db, Access::ReadWrite) {}

ClientTransaction::ClientTransaction(const QSqlDatabase &db, Access access, int ownCachePages)
    : m_databasePath(db.databaseName())
{
    const QVariant handle = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    // A handle of another size is not an isc_db_handle and must not be reinterpreted as one.
    if (!handle.isValid() || handle.metaType().sizeOf() != int(sizeof(isc_db_handle)))
        throw QelError(QStringLiteral("The database connection is not open."));
    // The connection's attachment is borrowed, and m_ownAttachment stays false so detach() leaves
    // it to Qt.
    if (ownCachePages <= 0) {
        m_attachment = *static_cast<const isc_db_handle *>(handle.constData());
        start(access);
        return;
    }

    // Rebuilds the connection's login: password only when set, character set from the options or
    // UTF8, role only when set.
    QByteArray dpb(1, char(isc_dpb_version1));
    appendItem(dpb, isc_dpb_user_name, db.userName().toUtf8());
    if (!db.password().isEmpty())
        appendItem(dpb, isc_dpb_password, db.password().toUtf8());
    const QString characterSet = connectOption(db, QLatin1String("ISC_DPB_LC_CTYPE"));
    appendItem(dpb, isc_dpb_lc_ctype, characterSet.isEmpty() ? QByteArray("UTF8") : characterSet.toUtf8());
    const QString role = connectOption(db, QLatin1String("ISC_DPB_SQL_ROLE_NAME"));
    if (!role.isEmpty())
        appendItem(dpb, isc_dpb_sql_role_name, role.toUtf8());
    // The cache size goes as a 4-byte little-endian number: 1024 is written as 0x00 0x04 0x00
    // 0x00.
    dpb += char(isc_dpb_num_buffers);
    dpb += char(4);
    for (int shift = 0; shift < 32; shift += 8)
        dpb += char((quint32(ownCachePages) >> shift) & 0xff);

    const QByteArray path = attachString(db).toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle attachment = 0;
    const bool failed =
        isc_attach_database(status, 0, path.constData(), &attachment, short(dpb.size()), dpb.constData());
    // The engine puts its own signal handlers in place on attaching.
    ShutdownSignals::reassert();
    // This is checked only after reassert(), so handlers are restored even when the attach failed.
    if (failed)
        Database::raise(status, m_databasePath);
    m_attachment = attachment;
    m_ownAttachment = true;
    // A throwing constructor gets no destructor call, so the new attachment has to be detached
    // here or it would stay open.
    try {
        start(access);
    } catch (...) {
        detach();
        throw;
    }
}

void ClientTransaction::start(Access access)
{
    // A read-only snapshot that waits on locks; the read-write one is the engine's default transaction.
    static const char readOnly[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_wait};
    const bool read = access == Access::ReadOnly;
    ISC_STATUS_ARRAY status{};
    // One database in the transaction. Read-write passes an empty parameter block, which gives the
    // engine's defaults.
    if (isc_start_transaction(status, &m_transaction, 1, &m_attachment, read ? short(sizeof readOnly) : short(0),
                              read ? readOnly : nullptr)) {
        // Cleared so that isActive() is false and the destructor does not roll back a transaction
        // that never started.
        m_transaction = 0;
        Database::raise(status, m_databasePath);
    }
}

void ClientTransaction::detach()
{
    // Detach errors are ignored; clearing the flag makes a second call a no-op.
    if (!m_ownAttachment)
        return;
    ISC_STATUS_ARRAY status{};
    isc_detach_database(status, &m_attachment);
    m_attachment = 0;
    m_ownAttachment = false;
}

ClientTransaction::~ClientTransaction()
{
    if (m_transaction) {
        ISC_STATUS_ARRAY status{};
        // Errors are ignored, since a destructor cannot throw.
        isc_rollback_transaction(status, &m_transaction);
    }
    detach();
}

void ClientTransaction::execute(const QString &sql)
{
    if (!m_transaction)
        throw QelError(QStringLiteral("The transaction is over."));
    const QByteArray text = sql.toUtf8();
    ISC_STATUS_ARRAY status{};
    // The text goes as UTF-8 in dialect 3, with no parameters and no result.
    if (isc_dsql_execute_immediate(status, &m_attachment, &m_transaction, 0, text.constData(), SQL_DIALECT_V6, nullptr))
        Database::raise(status, m_databasePath);
}

void ClientTransaction::commit()
{
    if (!m_transaction)
        throw QelError(QStringLiteral("The transaction is over."));
    ISC_STATUS_ARRAY status{};
    // A failed commit leaves the transaction open on the engine. It is rolled back with its own
    // errors ignored, so the error reported is the commit's.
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
    // Rolling back an ended transaction does nothing. The handle is cleared before raising, so
    // even a failed rollback ends the transaction.
    if (!m_transaction)
        return;
    ISC_STATUS_ARRAY status{};
    const bool failed = isc_rollback_transaction(status, &m_transaction);
    m_transaction = 0;
    if (failed)
        Database::raise(status, m_databasePath);
}
