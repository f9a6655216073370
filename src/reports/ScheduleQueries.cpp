/*
 * Builds the SQL texts that the schedule reader runs, each as a list of lines joined with
 * newlines. The account-pair condition from pairLines goes between an "AND (" line and a ")" line
 * in the ordinary row, balance and opening queries, while the F-3 queries test fixed account pairs
 * instead. A period's last date becomes an exclusive bound one day later, so a transaction stamped
 * at any time on that date still matches. selecting turns a row query's leading "SELECT *" line
 * into a named column list, and the reader's column positions depend on that list.
 */
#include "ScheduleQueries.h"

#include "core/TextUtils.h"
#include "ledger/Accounts.h"

namespace ScheduleQueries {

namespace {
// Account ids as decimal text, to be spliced into the SQL.
QString number(int value)
{
    return QString::number(value);
}
} // namespace

QStringList pairLines(const TReportSetupTrans &trans)
{
    QStringList lines;
    // Puts an "OR" line between pairs but never before the first one.
    bool first = true;
    for (const TReportSetupTransItem &pair : trans) {
        if (!first)
            lines << QStringLiteral("OR");
        first = false;
        // Both sides set: for example source 3 and target 7 give the two lines "(DEBITACCOUNTID=3"
        // and "AND CREDITACCOUNTID=7)", so the pair is tested as one parenthesised condition.
        if (pair.sourceAccount != 0 && pair.targetAccount != 0) {
            lines << QStringLiteral("(DEBITACCOUNTID=") + number(pair.sourceAccount)
                  << QStringLiteral("AND CREDITACCOUNTID=") + number(pair.targetAccount) + QLatin1Char(')');
        } else if (pair.sourceAccount != 0) {
            lines << QStringLiteral("DEBITACCOUNTID=") + number(pair.sourceAccount);
        } else if (pair.targetAccount != 0) {
            lines << QStringLiteral("CREDITACCOUNTID=") + number(pair.targetAccount);
        }
    }
    return lines;
}

QString rowQuery(const TReportSetupItem &item, const QString &filerId, const QDate &periodBegin, const QDate &periodEnd)
{
    QStringList sql;
    // The first line must be exactly "SELECT *" for selecting to replace it with a column list.
    // The LEFT JOIN keeps transactions that have no NAMELIST entry; their name columns come back
    // null.
    sql << QStringLiteral("SELECT *") << QStringLiteral("FROM TRANSACT T LEFT JOIN NAMELIST N")
        << QStringLiteral("ON T.FILERID=N.FILERID AND T.NAMEID=N.NAMEID")
        << QStringLiteral("WHERE T.FILERID=") + TextUtils::quote(filerId) << QStringLiteral("AND (");
    sql << pairLines(item.trans);
    // The period runs from periodBegin inclusive to the day after periodEnd exclusive. The ORDER
    // BY also fixes the order in which the reader adds up running balances.
    sql << QStringLiteral(")") << QStringLiteral("AND (T.TRANSDATE >= ") + TextUtils::dateLiteral(periodBegin)
        << QStringLiteral("AND T.TRANSDATE < ") + TextUtils::dateLiteral(periodEnd.addDays(1)) + QLatin1Char(')')
        << QStringLiteral("AND T.AMOUNT <> 0.0") << QStringLiteral("ORDER BY T.TRANSDATE, N.NAME, T.TRANSID");
    return sql.join(QLatin1Char('\n'));
}

// Unlike the other texts this one uses bound parameters. Its condition takes everything strictly
// before the row's date plus same-date transactions up to the row's TRANSID, that is, the rows at
// or before it in date-then-id order, counted from cycleStart on.
QString balanceQuery(const TReportSetupItem &item, const QDate &cycleStart)
{
    QStringList sql;
    sql << QStringLiteral("SELECT SUM(AMOUNT)") << QStringLiteral("FROM TRANSACT")
        << QStringLiteral("WHERE FILERID=:FILERID") << QStringLiteral("AND NAMEID=:NAMEID") << QStringLiteral("AND (");
    sql << pairLines(item.trans);
    sql << QStringLiteral(") AND (TRANSDATE<:TRANSDATE OR (TRANSDATE=:TRANSDATE AND TRANSID<=:TRANSID))")
        << QStringLiteral("AND (TRANSDATE>=") + TextUtils::dateLiteral(cycleStart) + QLatin1Char(')');
    return sql.join(QLatin1Char('\n'));
}

// Sums per NAMEID from cycleStart inclusive to periodBegin exclusive, which is the part of each
// running balance that lies before the period. There is no zero-amount filter here; zero amounts
// add nothing to the sums.
QString openingBalancesQuery(const TReportSetupItem &item, const QString &filerId, const QDate &cycleStart,
                             const QDate &periodBegin)
{
    QStringList sql;
    sql << QStringLiteral("SELECT NAMEID, SUM(AMOUNT)") << QStringLiteral("FROM TRANSACT")
        << QStringLiteral("WHERE FILERID=") + TextUtils::quote(filerId) << QStringLiteral("AND (");
    sql << pairLines(item.trans);
    sql << QStringLiteral(") AND (TRANSDATE>=") + TextUtils::dateLiteral(cycleStart) + QLatin1Char(')')
        << QStringLiteral("AND (TRANSDATE<") + TextUtils::dateLiteral(periodBegin) + QLatin1Char(')')
        << QStringLiteral("GROUP BY NAMEID");
    return sql.join(QLatin1Char('\n'));
}

// There is no lower date bound, so bills from earlier periods appear alongside the period's own.
// Zero and settled bills are not filtered here; the reader drops the bills that are fully settled.
QString f3RowQuery(const QString &filerId, const QDate &periodEnd)
{
    QStringList sql;
    sql << QStringLiteral("SELECT *") << QStringLiteral("FROM TRANSACT T LEFT JOIN NAMELIST N")
        << QStringLiteral("ON T.FILERID=N.FILERID AND T.NAMEID=N.NAMEID")
        << QStringLiteral("WHERE T.FILERID = ") + TextUtils::quote(filerId)
        << QStringLiteral("AND T.DEBITACCOUNTID=") + number(Account::UnpaidBills) +
               QStringLiteral(" AND T.CREDITACCOUNTID = ") + number(Account::OperatingExpenses)
        << QStringLiteral("AND T.TRANSDATE < ") + TextUtils::dateLiteral(periodEnd.addDays(1))
        << QStringLiteral("ORDER BY N.NAME, T.TRANSDATE");
    return sql.join(QLatin1Char('\n'));
}

// A self-join: S is each settling transaction and D is the bill that S names through
// MASTERTRANSID. SETTLED counts every matching settlement up to the period end, whatever its name.
// PRIORSETTLED and PERIODSETTLED count only settlements whose NAMEID equals the bill's, split at
// periodBegin. A settlement made under another name therefore lowers SETTLED but neither of the
// other two sums.
QString f3SettlementsQuery(const QString &filerId, const QDate &periodBegin, const QDate &periodEnd)
{
    const QString beginLiteral = TextUtils::dateLiteral(periodBegin);
    QStringList sql;
    sql << QStringLiteral("SELECT S.MASTERTRANSID,") << QStringLiteral("SUM(S.AMOUNT) AS SETTLED,")
        << QStringLiteral("SUM(CASE WHEN S.NAMEID=D.NAMEID AND S.TRANSDATE < ") + beginLiteral +
               QStringLiteral(" THEN S.AMOUNT ELSE 0 END) AS PRIORSETTLED,")
        << QStringLiteral("SUM(CASE WHEN S.NAMEID=D.NAMEID AND S.TRANSDATE >= ") + beginLiteral +
               QStringLiteral(" THEN S.AMOUNT ELSE 0 END) AS PERIODSETTLED")
        << QStringLiteral("FROM TRANSACT S JOIN TRANSACT D")
        << QStringLiteral("ON D.FILERID=S.FILERID AND D.TRANSID=S.MASTERTRANSID")
        << QStringLiteral("WHERE S.FILERID=") + TextUtils::quote(filerId)
        << QStringLiteral("AND D.DEBITACCOUNTID=") + number(Account::UnpaidBills) +
               QStringLiteral(" AND D.CREDITACCOUNTID=") + number(Account::OperatingExpenses)
        << QStringLiteral("AND ((S.DEBITACCOUNTID=") + number(Account::OperatingExpenses) +
               QStringLiteral(" AND S.CREDITACCOUNTID=") + number(Account::UnpaidBills) + QLatin1Char(')')
        << QStringLiteral("  OR (S.DEBITACCOUNTID=") + number(Account::Cash) +
               QStringLiteral(" AND S.CREDITACCOUNTID=") + number(Account::UnpaidBills) + QStringLiteral("))")
        << QStringLiteral("AND S.TRANSDATE < ") + TextUtils::dateLiteral(periodEnd.addDays(1))
        << QStringLiteral("GROUP BY S.MASTERTRANSID");
    return sql.join(QLatin1Char('\n'));
}

// Only text that starts with exactly "SELECT *\n" is rewritten; any other text is returned
// unchanged. For example, "SELECT *\nFROM T" with the columns A and B becomes "SELECT A, B\nFROM
// T".
QString selecting(const QString &rowQuery, const QStringList &columns)
{
    static const QString selectAll = QStringLiteral("SELECT *\n");
    if (!rowQuery.startsWith(selectAll))
        return rowQuery;
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QLatin1Char('\n') +
           rowQuery.mid(selectAll.size());
}

} // namespace ScheduleQueries
