#pragma once

#include "TransactionRecord.h"

#include <QString>
#include <QVariantList>
#include <optional>

// Where the transaction store's statements run: the program's connection, or the one transaction of a bulk job.
// Statements take their values as positional parameters ("?"); a channel may prepare a statement once and run it
// again for every row.
class TransactionChannel {
public:
    virtual ~TransactionChannel() = default;

    virtual void execute(const QString &sql, const QVariantList &values = {}) = 0;
    // The first value of the first row; invalid when there is none or it is NULL.
    virtual QVariant scalar(const QString &sql, const QVariantList &values = {}) = 0;
    virtual std::optional<TransactionRecord> record(const QString &filerId, int transId) = 0;
    virtual void insert(const TransactionRecord &record) = 0;
    // Writes an edited row; throws QelError when it no longer exists.
    virtual void update(const TransactionRecord &record) = 0;
    // The next key of a key column among the current committee's rows.
    virtual int nextId(const QString &table, const QString &column) = 0;
    // A row was deleted: keys handed out from memory are read again.
    virtual void keysChanged() {}
    // The books changed: the ledger views are refreshed now, or once when a bulk job ends.
    virtual void changed() = 0;
    // Whether the confirmation sounds play.
    virtual bool audible() const = 0;
};
