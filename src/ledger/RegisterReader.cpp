#include "RegisterReader.h"

#include "Accounts.h"

#include "core/ClientStatement.h"
#include "core/ClientTransaction.h"
#include "core/DataModule.h"
#include "core/ShutdownSignals.h"
#include "core/Sql.h"
#include "core/TextUtils.h"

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

Currency RegisterReader::readUtf8(const std::function<void(const RegisterRowUtf8 &)> &onRow) const
{
    ClientStatement query(transaction(), QStringLiteral("SELECT T.TRANSID, T.TRANSDATE, T.AMOUNT, T.DEBITACCOUNTID, "
                                                        "T.CREDITACCOUNTID,\n"
                                                        "       T.REFNO, T.TRANSMEMO, N.NAME\n"
                                                        "FROM TRANSACT T LEFT JOIN NAMELIST N\n"
                                                        "ON T.FILERID=N.FILERID AND T.NAMEID=N.NAMEID\n") +
                                             accountCondition() +
                                             QStringLiteral("\nORDER BY T.TRANSDATE, T.TRANSID, N.NAME"));
    query.execute();
    // Rows arrive in (TRANSDATE, TRANSID) order, so the running balance is the sum so far.
    Currency credits;
    Currency debits;
    RegisterRowUtf8 row;
    while (query.next()) {
        ShutdownSignals::checkpoint();
        row.transId = query.toInt(0);
        row.date = query.toDate(1);
        row.amount = query.isNull(2) ? Currency() : Currency::fromDouble(query.toDouble(2));
        row.source = query.toInt(3);
        row.destination = query.toInt(4);
        row.refNo = query.utf8(5);
        row.memo = query.utf8(6);
        row.name = query.utf8(7);
        const bool fromThisAccount = row.source == m_accountId;
        const auto other = m_accountNamesUtf8.constFind(fromThisAccount ? row.destination : row.source);
        row.otherAccount = other == m_accountNamesUtf8.constEnd() ? QByteArrayView() : QByteArrayView(*other);
        row.decreases = m_destinationPositive ? fromThisAccount : row.destination == m_accountId;
        if (row.destination == m_accountId)
            credits += row.amount;
        if (row.source == m_accountId)
            debits += row.amount;
        row.balance = m_destinationPositive ? credits - debits : debits - credits;
        onRow(row);
    }
    return (m_destinationPositive ? credits - debits : debits - credits).roundedToCents();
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
