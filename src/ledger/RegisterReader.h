#pragma once

#include "core/Currency.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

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

// Reads one account's register for the current committee in (TRANSDATE, TRANSID) order and hands each row over
// as it is fetched, so a caller can write or keep it without the reader holding any.
class RegisterReader {
public:
    // Reads the chart for the caption and the names of the other accounts. Throws QelError.
    RegisterReader(DataModule &dm, int accountId);

    int accountId() const { return m_accountId; }
    int accountTypeId() const { return m_accountTypeId; }
    // Empty when the chart has no such account.
    QString caption() const { return m_caption; }
    QString accountName(int accountId) const { return m_accountNames.value(accountId); }
    bool isDestinationPositive() const { return m_destinationPositive; }

    // Calls onRow for every row in order and returns the ending balance (to the cent). Throws QelError.
    Currency read(const std::function<void(const RegisterRow &)> &onRow) const;
    struct Totals {
        qsizetype rows = 0;
        Currency endingBalance;
    };
    // The number of rows and the ending balance, counted and summed by the engine without reading the rows out.
    // Throws QelError.
    Totals totals() const;

private:
    QString accountCondition() const;

    DataModule &m_dm;
    int m_accountId;
    int m_accountTypeId = 0;
    bool m_destinationPositive = true;
    QString m_caption;
    QHash<int, QString> m_accountNames;
};
