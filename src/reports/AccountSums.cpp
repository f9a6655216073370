/*
 * Reads a filer's transaction sums by debit and credit account pair in one grouped query, then
 * answers report totals from memory. read fills a hash keyed by the account pair with one sum per
 * range, and sum adds up the entries whose pair matches, with 0 standing for any account. read
 * must run before sum, and a second read replaces the earlier sums instead of adding to them.
 */
#include "AccountSums.h"

#include "core/ClientStatement.h"
#include "core/ClientTransaction.h"
#include "core/TextUtils.h"

#include <QStringList>

#include <algorithm>

void AccountSums::read(const QSqlDatabase &db, const QString &filerId, const QDate &cycleStart,
                       const QDate &periodBegin, const QDate &periodEnd)
{
    // The read-only transaction is local, so it lasts only for this call; the query itself runs
    // through the overload below.
    ClientTransaction transaction(db, ClientTransaction::Access::ReadOnly);
    read(transaction, filerId, cycleStart, periodBegin, periodEnd);
}

void AccountSums::read(ClientTransaction &transaction, const QString &filerId, const QDate &cycleStart,
                       const QDate &periodBegin, const QDate &periodEnd)
{
    const QString beginning = TextUtils::dateLiteral(QDate(1900, 1, 1));
    const QString cycle = TextUtils::dateLiteral(cycleStart);
    const QString begin = TextUtils::dateLiteral(periodBegin);
    // Range ends are exclusive, so taking the day after the period end keeps rows dated on the
    // period's last day in ThisPeriod and ToDate.
    const QString end = TextUtils::dateLiteral(periodEnd.addDays(1));
    // A row dated past every range end can count in no column, so the WHERE stops at the largest
    // end; a cycle start or period begin later than the period end still bounds BeforeCycle and
    // CycleBeforePeriod.
    const QString upper = TextUtils::dateLiteral(std::max({periodEnd.addDays(1), cycleStart, periodBegin}));
    const auto column = [](const QString &from, const QString &to, const char *name) {
        return QStringLiteral("SUM(CASE WHEN TRANSDATE >= %1 AND TRANSDATE < %2 THEN AMOUNT ELSE 0 END) AS %3")
            .arg(from, to, QLatin1String(name));
    };
    // The four sum columns follow the Range order, so the loop below reads range r from column 2 +
    // r.
    const QString sql = QStringList{QStringLiteral("SELECT DEBITACCOUNTID, CREDITACCOUNTID,"),
                                    column(begin, end, "THISPERIOD") + QLatin1Char(','),
                                    column(cycle, end, "TODATE") + QLatin1Char(','),
                                    column(beginning, cycle, "BEFORECYCLE") + QLatin1Char(','),
                                    column(cycle, begin, "CYCLEBEFOREPERIOD"),
                                    QStringLiteral("FROM TRANSACT"),
                                    QStringLiteral("WHERE FILERID=") + TextUtils::quote(filerId.trimmed()),
                                    QStringLiteral("AND TRANSDATE < ") + upper,
                                    QStringLiteral("GROUP BY DEBITACCOUNTID, CREDITACCOUNTID")}
                            .join(QLatin1Char('\n'));
    m_sums.clear();
    ClientStatement query(transaction, sql);
    query.execute();
    while (query.next()) {
        std::array<Currency, RangeCount> sums;
        for (int range = 0; range < RangeCount; ++range)
            sums[range] = query.isNull(2 + range) ? Currency() : Currency::fromDouble(query.toDouble(2 + range));
        m_sums.insert({query.toInt(0), query.toInt(1)}, sums);
    }
}

Currency AccountSums::sum(int source, int destination, Range range) const
{
    Currency total;
    for (auto it = m_sums.cbegin(); it != m_sums.cend(); ++it) {
        // Source is matched against the debit account and destination against the credit account;
        // for example, sum(12, 0, ToDate) adds every pair whose debit account is 12.
        if ((source == 0 || it.key().first == source) && (destination == 0 || it.key().second == destination))
            total += it.value()[range];
    }
    return total;
}
