#pragma once

#include "core/Currency.h"
#include "core/RecordTable.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

class ClientStatement;
class ClientTransaction;
class QSqlQuery;
class QSqlRecord;

// One TRANSACT row as the program holds it. Empty texts and null dates are stored as NULL.
struct TransactionRecord {
    QString filerId;
    int transId = 0;
    QDateTime transTs;
    int masterTransId = 0;
    QDate transDate;
    Currency amount;
    int nameId = 0;
    int creditAccountId = 0; // destination
    int debitAccountId = 0;  // source
    QString benefit;
    QString refNo;
    QString receiptNo;
    QString paid;
    QString eventCode;
    QDate eventDate;
    QString transMemo;
    std::optional<int> cecSolicitorNameId;
    QString depositBatch;
    QDateTime modifiedDate;
    QString modifiedUser;
    QString cleared;
    QString deleted;
    std::optional<int> candidateId;
    QDate startDate;
    QDate endDate;
    QString mediaType;
    QString entityId;

    // TRANSACT's columns in table order, keyed by (FILERID, TRANSID).
    static const RecordTable<TransactionRecord> &table();

    // Reads the row of (filerId, transId); nothing when there is none. Throws QelError on engine errors.
    static std::optional<TransactionRecord> load(const QSqlDatabase &db, const QString &filerId, int transId);
    static TransactionRecord fromRecord(const QSqlRecord &record);

    // Writes the row as a new one, or over the row with the same key. Throws QelError.
    void insert(const QSqlDatabase &db) const;
    // The INSERT statement of insert(), prepared once for bulk jobs that write many rows through it.
    static QSqlQuery prepareInsert(const QSqlDatabase &db);
    void insert(QSqlQuery &preparedInsert) const;
    void update(const QSqlDatabase &db) const;

    // The same on a transaction of the engine's client library, for bulk jobs: the row as that transaction sees
    // it, the INSERT prepared once and run with the row's values bound by position, the update.
    static std::optional<TransactionRecord> load(ClientTransaction &transaction, const QString &filerId, int transId);
    static QString insertStatement();
    void insert(ClientStatement &preparedInsert) const;
    void update(ClientTransaction &transaction) const;

    friend bool operator==(const TransactionRecord &, const TransactionRecord &) = default;
};

// A screen's transaction row: the values, whether it is a new row or an edit of a stored one, and whether
// it holds changes not yet applied.
struct TransactionRow {
    enum class State { Browse, Inserting, Editing };
    TransactionRecord record;
    State state = State::Browse;
    bool modified = false;
};
