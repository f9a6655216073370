#pragma once

#include "core/Currency.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class TQelReport;

// What a report run shows that a filing keeps: every summary value (each line's This Period and To Date amount) and
// a fingerprint of every schedule row. Two of them, one as filed and one read now, tell what changed since filing.
class FiledValues {
public:
    // One summary value: "R1A" is receipt line 1, This Period; "3B" is page-1 line 3, To Date.
    struct Value {
        QString key;
        QString label;
        Currency amount;
    };
    // A summary value whose amount differs between two readings.
    struct ChangedValue {
        QString key;
        QString label;
        Currency filed;
        Currency now;
    };

    // Reads the summary and every schedule's rows of a prepared report run (in its snapshot). Throws QelError.
    static FiledValues of(TQelReport &report);

    const QList<Value> &summary() const { return m_summary; }
    // One line per schedule row, "SCHEDULE<TAB>TRANSID<TAB>HASH", sorted.
    const QStringList &rowPrints() const { return m_rowPrints; }

    // The stored forms (UTF-8 text, one line per value or row) and their reading.
    QByteArray summaryBytes() const;
    QByteArray rowPrintBytes() const;
    static FiledValues fromBytes(const QByteArray &summary, const QByteArray &rowPrints);

    // The summary values whose amounts differ from `filed`'s, in the order filed.
    QList<ChangedValue> changedValues(const FiledValues &filed) const;
    // The TRANSIDs of the rows added, removed or changed since `filed`, ascending.
    QList<int> changedEntries(const FiledValues &filed) const;

private:
    QList<Value> m_summary;
    QStringList m_rowPrints;
};
