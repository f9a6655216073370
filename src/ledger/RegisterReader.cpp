#include "RegisterReader.h"

#include "Accounts.h"
#include "TransactionRecord.h"

#include "core/ClientStatement.h"
#include "core/ClientTransaction.h"
#include "core/DataModule.h"
#include "core/ShutdownSignals.h"
#include "core/Sql.h"
#include "core/TextUtils.h"

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// The TRANSACT columns of a register row, in select order, read by the table's own rules; REFNO and TRANSMEMO
// follow them and go to the window as UTF-8 bytes.
const std::array<const RecordColumn<TransactionRecord> *, 5> &rowColumns()
{
    static const std::array<const RecordColumn<TransactionRecord> *, 5> columns = {
        &TransactionRecord::table().column("TRANSID"), &TransactionRecord::table().column("TRANSDATE"),
        &TransactionRecord::table().column("AMOUNT"), &TransactionRecord::table().column("DEBITACCOUNTID"),
        &TransactionRecord::table().column("CREDITACCOUNTID")};
    return columns;
}

} // namespace

RegisterReader::RegisterReader(DataModule &dm, int accountId) : m_dm(dm), m_accountId(accountId)
{
    QSqlQuery accounts =
        Sql::select(m_dm.qeldb(), QStringLiteral("select ACCOUNTID, ACCOUNTNAME, ACCOUNTTYPEID from ACCOUNTS"));
    while (accounts.next()) {
        const int id = accounts.value(0).toInt();
        m_accountNames.insert(id, accounts.value(1).toString());
        m_accountNamesUtf8.insert(id, accounts.value(1).toString().toUtf8());
        if (id == m_accountId) {
            m_caption = accounts.value(1).toString();
            m_accountTypeId = accounts.value(2).toInt();
        }
    }
    m_destinationPositive = ::isDestinationPositive(m_accountTypeId);
}

RegisterReader::~RegisterReader() = default;

ClientTransaction &RegisterReader::transaction() const
{
    if (!m_transaction)
        m_transaction = std::make_unique<ClientTransaction>(m_dm.qeldb(), ClientTransaction::Access::ReadOnly,
                                                            ClientTransaction::LongReadCachePages);
    return *m_transaction;
}

QString RegisterReader::accountCondition() const
{
    return QStringLiteral("WHERE T.FILERID=%1\n"
                          "AND (T.CREDITACCOUNTID=%2\n"
                          "OR T.DEBITACCOUNTID=%2)")
        .arg(TextUtils::quote(m_dm.currentFilerId()))
        .arg(m_accountId);
}

Currency RegisterReader::read(const std::function<void(const RegisterRow &)> &onRow) const
{
    RegisterRow row;
    return readUtf8([&](const RegisterRowUtf8 &bytes) {
        row.transId = bytes.transId;
        row.date = bytes.date;
        row.name = QString::fromUtf8(bytes.name);
        row.refNo = QString::fromUtf8(bytes.refNo);
        row.otherAccount = QString::fromUtf8(bytes.otherAccount);
        row.memo = QString::fromUtf8(bytes.memo);
        row.source = bytes.source;
        row.destination = bytes.destination;
        row.increase.reset();
        row.decrease.reset();
        (bytes.decreases ? row.decrease : row.increase) = bytes.amount;
        row.balance = bytes.balance;
        onRow(row);
    });
}

QString RegisterReader::rowSelect(const QString &condition) const
{
    QString select = QStringLiteral("SELECT ");
    for (const RecordColumn<TransactionRecord> *column : rowColumns())
        select += QStringLiteral("T.") + QLatin1String(column->name) + QStringLiteral(", ");
    return select +
           QStringLiteral("\n       T.REFNO, T.TRANSMEMO, N.NAME\n"
                          "FROM TRANSACT T LEFT JOIN NAMELIST N\n"
                          "ON T.FILERID=N.FILERID AND T.NAMEID=N.NAMEID\n") +
           condition + QStringLiteral("\nORDER BY T.TRANSDATE, T.TRANSID, N.NAME");
}

void RegisterReader::takeRow(const ClientStatement &query, Sums &sums, RegisterRowUtf8 &row) const
{
    TransactionRecord t;
    for (int c = 0; c < int(rowColumns().size()); ++c)
        rowColumns()[size_t(c)]->read(query, c, t);
    row.transId = t.transId;
    row.date = t.transDate;
    row.amount = t.amount;
    row.source = t.debitAccountId;
    row.destination = t.creditAccountId;
    row.refNo = query.utf8(5);
    row.memo = query.utf8(6);
    row.name = query.utf8(7);
    const bool fromThisAccount = row.source == m_accountId;
    const auto other = m_accountNamesUtf8.constFind(fromThisAccount ? row.destination : row.source);
    row.otherAccount = other == m_accountNamesUtf8.constEnd() ? QByteArrayView() : QByteArrayView(*other);
    row.decreases = m_destinationPositive ? fromThisAccount : row.destination == m_accountId;
    // Rows arrive in (TRANSDATE, TRANSID) order, so the running balance is the sum so far.
    if (row.destination == m_accountId)
        sums.credits += row.amount;
    if (row.source == m_accountId)
        sums.debits += row.amount;
    row.balance = balance(sums);
}

Currency RegisterReader::balance(const Sums &sums) const
{
    return m_destinationPositive ? sums.credits - sums.debits : sums.debits - sums.credits;
}

Currency RegisterReader::readUtf8(const std::function<void(const RegisterRowUtf8 &)> &onRow) const
{
    Cursor rows(*this);
    rows.fetch(
        [&onRow](const RegisterRowUtf8 &row) {
            ShutdownSignals::checkpoint();
            onRow(row);
        },
        std::numeric_limits<qsizetype>::max(), std::chrono::milliseconds::max());
    return rows.balance();
}

std::unique_ptr<RegisterReader::Cursor> RegisterReader::open() const
{
    return std::make_unique<Cursor>(*this);
}

RegisterReader::Totals RegisterReader::totals() const
{
    // Amounts are stored as doubles of at most four decimals: the engine sums them as whole ten-thousandths, the
    // exact units the rows add up to.
    const QString sql = QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN T.CREDITACCOUNTID=%1 THEN U ELSE 0 END),\n"
                                       "       SUM(CASE WHEN T.DEBITACCOUNTID=%1 THEN U ELSE 0 END)\n"
                                       "FROM (SELECT T.CREDITACCOUNTID, T.DEBITACCOUNTID,\n"
                                       "      CAST(ROUND(T.AMOUNT * %2) AS BIGINT) U\n"
                                       "      FROM TRANSACT T\n")
                            .arg(m_accountId)
                            .arg(Currency::UnitsPerDollar) +
                        accountCondition() + QStringLiteral(") T");
    ClientStatement query(transaction(), sql);
    query.execute();
    if (!query.next())
        return {};
    const Currency credits = Currency::fromUnits(query.toInt64(1));
    const Currency debits = Currency::fromUnits(query.toInt64(2));
    const Totals totals{query.toInt64(0),
                        (m_destinationPositive ? credits - debits : debits - credits).roundedToCents()};
    return totals;
}

namespace {
// The rows a range of dates should hold: enough that the selects cost little beside the rows, few enough that the
// engine sorts them in memory at once and quickly (a range is sized from the one before, so it may hold a few times
// as many).
constexpr qsizetype RangeRows = 1000;
constexpr int LongestRangeDays = 36525;
// The engine's first day: every date is on or after it.
const QDate EarliestDate(1, 1, 1);
} // namespace

RegisterReader::Cursor::Cursor(const RegisterReader &reader) : m_reader(reader)
{
    ClientTransaction &transaction = reader.transaction();
    const QString condition = reader.accountCondition();
    const QString filer = TextUtils::quote(reader.m_dm.currentFilerId());
    m_undated = std::make_unique<ClientStatement>(
        transaction, reader.rowSelect(condition + QStringLiteral("\nAND T.TRANSDATE IS NULL")));
    m_range = std::make_unique<ClientStatement>(
        transaction, reader.rowSelect(condition + QStringLiteral("\nAND T.TRANSDATE >= ? AND T.TRANSDATE < ?")));
    // Each side of the account through its own (FILERID, account, TRANSDATE) index: the engine reads one key.
    m_nextDate = std::make_unique<ClientStatement>(
        transaction, QStringLiteral("SELECT (SELECT MIN(T.TRANSDATE) FROM TRANSACT T\n"
                                    "        WHERE T.FILERID=%1 AND T.CREDITACCOUNTID=%2 AND T.TRANSDATE >= ?),\n"
                                    "       (SELECT MIN(T.TRANSDATE) FROM TRANSACT T\n"
                                    "        WHERE T.FILERID=%1 AND T.DEBITACCOUNTID=%2 AND T.TRANSDATE >= ?)\n"
                                    "FROM RDB$DATABASE")
                         .arg(filer)
                         .arg(reader.m_accountId));
    // Rows without a date come first, as the engine sorts them.
    m_undated->execute();
    m_rows = m_undated.get();
}

RegisterReader::Cursor::~Cursor() = default;

qsizetype RegisterReader::Cursor::fetch(const std::function<void(const RegisterRowUtf8 &)> &onRow, qsizetype maxRows,
                                        std::chrono::milliseconds time)
{
    QElapsedTimer clock;
    clock.start();
    qsizetype handed = 0;
    while (handed < maxRows && !m_atEnd) {
        if (!m_rows) {
            // A range's select costs up to a few hundredths of a second: with less than half the time left, the
            // next call starts it.
            if (clock.elapsed() > time.count() / 2)
                break;
            if (!nextRange()) {
                m_atEnd = true;
                break;
            }
        } else if (m_rows->next()) {
            ++m_rangeRows;
            m_reader.takeRow(*m_rows, m_sums, m_row);
            onRow(m_row);
            ++handed;
            if (handed % 64 != 0)
                continue;
        } else {
            // The next range is sized from this one's rows per day.
            if (m_rows == m_range.get())
                m_rangeDays =
                    int(std::clamp(qsizetype(m_rangeDays) * RangeRows / std::max<qsizetype>(m_rangeRows, 1),
                                   qsizetype(1), std::min<qsizetype>(qsizetype(m_rangeDays) * 4, LongestRangeDays)));
            m_rows = nullptr;
        }
        if (clock.hasExpired(time.count()))
            break;
    }
    return handed;
}

bool RegisterReader::Cursor::nextRange()
{
    const QDate from = m_rangeEnd.isValid() ? m_rangeEnd : EarliestDate;
    m_nextDate->bind(0, from);
    m_nextDate->bind(1, from);
    m_nextDate->execute();
    QDate first;
    if (m_nextDate->next()) {
        for (int side = 0; side < 2; ++side) {
            const QDate date = m_nextDate->toDate(side);
            if (date.isValid() && (!first.isValid() || date < first))
                first = date;
        }
    }
    if (!first.isValid())
        return false;
    m_rangeEnd = first.addDays(m_rangeDays);
    m_range->bind(0, first);
    m_range->bind(1, m_rangeEnd);
    m_range->execute();
    m_rows = m_range.get();
    m_rangeRows = 0;
    return true;
}

Currency RegisterReader::Cursor::balance() const
{
    return m_reader.balance(m_sums).roundedToCents();
}
