#pragma once

#include "core/Currency.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ClientTransaction;
class DataModule;

// One row of an account's register: the name, the other account, the amount on its increase or decrease side
// and the running balance of the whole account at that row.
struct RegisterRow {
    int transId = 0;
    QDate date;
    QString name;
    QString refNo;
    QString otherAccount;
    QString memo;
    int source = 0;
    int destination = 0;
    std::optional<Currency> increase;
    std::optional<Currency> decrease;
    Currency balance;
};

// The same row as the engine returns it, for output written straight from its bytes: the texts are UTF-8, valid
// until the next row.
struct RegisterRowUtf8 {
    int transId = 0;
    QDate date;
    QByteArrayView name;
    QByteArrayView refNo;
    QByteArrayView otherAccount;
    QByteArrayView memo;
    int source = 0;
    int destination = 0;
    bool decreases = false;
    Currency amount;
    Currency balance;
};

// Reads one account's register for the current committee in (TRANSDATE, TRANSID) order and hands each row over
// as it is fetched, so a caller can write or keep it without the reader holding any.
class RegisterReader {
public:
    // Reads the chart for the caption and the names of the other accounts. Throws QelError.
    RegisterReader(DataModule &dm, int accountId);
    ~RegisterReader();

    int accountId() const { return m_accountId; }
    int accountTypeId() const { return m_accountTypeId; }
    // Empty when the chart has no such account.
    QString caption() const { return m_caption; }
    QString accountName(int accountId) const { return m_accountNames.value(accountId); }
    bool isDestinationPositive() const { return m_destinationPositive; }

    // Calls onRow for every row in order and returns the ending balance (to the cent). Throws QelError.
    Currency read(const std::function<void(const RegisterRow &)> &onRow) const;
    // The same with the rows' texts as the engine's UTF-8 bytes, without a QString per value.
    Currency readUtf8(const std::function<void(const RegisterRowUtf8 &)> &onRow) const;
    struct Totals {
        qsizetype rows = 0;
        Currency endingBalance;
    };
    // The number of rows and the ending balance, counted and summed by the engine without reading the rows out.
    // Throws QelError.
    Totals totals() const;

private:
    QString accountCondition() const;
    ClientTransaction &transaction() const;

    DataModule &m_dm;
    int m_accountId;
    int m_accountTypeId = 0;
    bool m_destinationPositive = true;
    QString m_caption;
    QHash<int, QString> m_accountNames;
    QHash<int, QByteArray> m_accountNamesUtf8;
    // The rows and the totals are read in one read-only snapshot on an attachment of its own (with a small page
    // cache), started on first use: they agree with each other and show what was committed by then.
    mutable std::unique_ptr<ClientTransaction> m_transaction;
};
