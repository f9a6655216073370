#include "RegisterReader.h"

#include "Accounts.h"

#include "core/DataModule.h"
#include "core/Sql.h"
#include "core/TextUtils.h"

RegisterReader::RegisterReader(DataModule &dm, int accountId) : m_dm(dm), m_accountId(accountId)
{
    QSqlQuery accounts =
        Sql::select(m_dm.qeldb(), QStringLiteral("select ACCOUNTID, ACCOUNTNAME, ACCOUNTTYPEID from ACCOUNTS"));
    while (accounts.next()) {
        const int id = accounts.value(0).toInt();
        m_accountNames.insert(id, accounts.value(1).toString());
        if (id == m_accountId) {
            m_caption = accounts.value(1).toString();
            m_accountTypeId = accounts.value(2).toInt();
        }
    }
    m_destinationPositive = ::isDestinationPositive(m_accountTypeId);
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
    QSqlQuery query =
        Sql::select(m_dm.qeldb(), QStringLiteral("SELECT T.TRANSID, T.TRANSDATE, T.AMOUNT, T.DEBITACCOUNTID, "
                                                 "T.CREDITACCOUNTID,\n"
                                                 "       T.REFNO, T.TRANSMEMO, N.NAME\n"
                                                 "FROM TRANSACT T LEFT JOIN NAMELIST N\n"
                                                 "ON T.FILERID=N.FILERID AND T.NAMEID=N.NAMEID\n") +
                                      accountCondition() + QStringLiteral("\nORDER BY T.TRANSDATE, T.TRANSID, N.NAME"));
    // Rows arrive in (TRANSDATE, TRANSID) order, so the running balance is the sum so far.
    Currency credits;
    Currency debits;
    RegisterRow row;
    while (query.next()) {
        row.transId = query.value(0).toInt();
        row.date = query.value(1).toDateTime().date();
        const Currency amount = Currency::fromVariant(query.value(2));
        row.source = query.value(3).toInt();
        row.destination = query.value(4).toInt();
        row.refNo = query.value(5).toString();
        row.memo = query.value(6).toString();
        row.name = query.value(7).toString();
        const bool fromThisAccount = row.source == m_accountId;
        row.otherAccount = m_accountNames.value(fromThisAccount ? row.destination : row.source);
        const bool decreases = m_destinationPositive ? fromThisAccount : row.destination == m_accountId;
        row.increase.reset();
        row.decrease.reset();
        (decreases ? row.decrease : row.increase) = amount;
        if (row.destination == m_accountId)
            credits += amount;
        if (row.source == m_accountId)
            debits += amount;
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
    QSqlQuery query = Sql::select(m_dm.qeldb(), sql);
    if (!query.next())
        return {};
    const Currency credits = Currency::fromUnits(query.value(1).toLongLong());
    const Currency debits = Currency::fromUnits(query.value(2).toLongLong());
    return {query.value(0).toLongLong(),
            (m_destinationPositive ? credits - debits : debits - credits).roundedToCents()};
}
