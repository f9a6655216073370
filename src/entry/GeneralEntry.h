#pragma once

#include "ledger/TransactionRecord.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class DataModule;

// The general screen's work: reading a row of the current committee whose pair has no kind, and applying the
// user's changes without checks.
class GeneralEntry {
public:
    explicit GeneralEntry(DataModule &dm) : m_dm(dm) {}

    // The row with that TRANSID; nothing (after a message) when it cannot be read.
    std::optional<TransactionRecord> load(int transId);
    // Stamps the row (now, the row user), writes it, beeps and refreshes the ledger views; false (after a message with
    // the engine's text) when the write failed.
    bool apply(TransactionRecord record);
    // The accounts (ACCOUNTID, name) ordered by name, for the two account boxes.
    QList<QPair<int, QString>> accounts() const;

private:
    DataModule &m_dm;
};
