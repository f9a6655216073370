#pragma once

#include "core/Currency.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ClientStatement;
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
    class Cursor;

    // Reads the chart for the caption and the names of the other accounts. Throws QelError.
    RegisterReader(DataModule &dm, int accountId);
    ~RegisterReader();

    int accountId() const { return m_accountId; }
    int accountTypeId() const { return m_accountTypeId; }
    // Empty when the chart has no such account.
    QString caption() const { return m_caption; }
    QString accountName(int accountId) const { return m_accountNames.value(accountId); }
    bool isDestinationPositive() const { return m_destinationPositive; }

    // An open read of the rows in order, taken a few at a time. Throws QelError.
    std::unique_ptr<Cursor> open() const;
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
    // The sums the running balance is made of, over the rows read so far.
    struct Sums {
        Currency credits;
        Currency debits;
    };
    QString accountCondition() const;
    QString rowSelect(const QString &condition) const;
    ClientTransaction &transaction() const;
    // The row at the statement's position (a select of rowSelect()), with the sums moved past it.
    void takeRow(const ClientStatement &query, Sums &sums, RegisterRowUtf8 &row) const;
    Currency balance(const Sums &sums) const;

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

// The rows of a register handed over a few at a time, for a window that fills as they arrive. They are read range of
// dates by range of dates in the reader's snapshot: the engine sorts each range on its own, so the first rows come
// at once instead of after a sort of the whole register, and each step between rows stays short.
class RegisterReader::Cursor {
public:
    // Throws QelError.
    explicit Cursor(const RegisterReader &reader);
    ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    // Hands the next rows over in order until maxRows were handed over, time has passed or the rows end, and returns
    // how many it handed over. Throws QelError.
    qsizetype fetch(const std::function<void(const RegisterRowUtf8 &)> &onRow, qsizetype maxRows,
                    std::chrono::milliseconds time);
    bool atEnd() const { return m_atEnd; }
    // The balance after the rows handed over so far, to the cent: the ending balance once atEnd().
    Currency balance() const;

private:
    // Runs the select of the next range that holds rows; false when none is left.
    bool nextRange();

    const RegisterReader &m_reader;
    std::unique_ptr<ClientStatement> m_undated;
    std::unique_ptr<ClientStatement> m_range;
    std::unique_ptr<ClientStatement> m_nextDate;
    ClientStatement *m_rows = nullptr; // the select being read, or null between ranges
    Sums m_sums;
    RegisterRowUtf8 m_row;
    QDate m_rangeEnd;          // the first day after the last range; invalid before the first one
    int m_rangeDays = 1;       // the length of the next range
    qsizetype m_rangeRows = 0; // the rows of the range being read so far
    bool m_atEnd = false;
};
