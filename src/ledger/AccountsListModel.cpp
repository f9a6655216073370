/*
 * Lists every account in the chart, joined to its type, with a balance for balance-sheet types
 * worked out from the current committee's transactions. reload reads the committee's credit and
 * debit totals per account, then reads the accounts in number order, and swaps the new rows in
 * under a model reset. Sorting is redone on each reload and on each change of sort order. Views
 * read the rows through data(), where AccountIdRole gives the account number in any column.
 */
#include "AccountsListModel.h"

#include "Accounts.h"

#include "core/DataModule.h"
#include "core/Sql.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

AccountsListModel::AccountsListModel(DataModule &dm, QObject *parent) : QAbstractTableModel(parent), m_dm(dm) {}

namespace {
struct Totals {
    QHash<int, Currency> credits;
    QHash<int, Currency> debits;
};

// Every account's credits and debits from one pass over the committee's rows, grouped by account pair: a
// grouping per account side would walk the rows twice.
Totals totals(const QSqlDatabase &db, const QString &filerId)
{
    // Read once, front to back, so the query need not keep rows it has already passed.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("select CreditAccountID, DebitAccountID, sum(Amount) as AmountSum\n"
                                 "from Transact\nwhere filerid=:FILERID\ngroup by CreditAccountID, DebitAccountID"));
    query.bindValue(QStringLiteral(":FILERID"), filerId);
    Sql::exec(query);
    Totals totals;
    // Each pair group adds its sum to the credit total of its CreditAccountID and to the debit
    // total of its DebitAccountID. With groups (100, 210) = 75 and (700, 100) = 30, account 100
    // gets credits 75 and debits 30, account 210 gets debits 75, and account 700 gets credits 30.
    // A pair that names the same account on both sides adds equally to both of that account's
    // totals.
    while (query.next()) {
        const Currency sum = Currency::fromVariant(query.value(2));
        totals.credits[query.value(0).toInt()] += sum;
        totals.debits[query.value(1).toInt()] += sum;
    }
    return totals;
}
} // namespace

void AccountsListModel::reload()
{
    const QSqlDatabase db = m_dm.qeldb();
    const QString filerId = m_dm.currentFilerId();
    const Totals sums = totals(db, filerId);
    QSqlQuery query = Sql::select(db, QStringLiteral("select t1.ACCOUNTID, t1.ACCOUNTNAME, t1.ACCOUNTTYPEID, "
                                                     "t2.ACCOUNTTYPE, t2.BALANCESHEET\n"
                                                     "from accounts t1 left join accttype t2\n"
                                                     "on t1.accounttypeid = t2.accounttypeid\n"
                                                     "order by t1.accountid"));
    QList<Row> rows;
    while (query.next()) {
        Row row;
        row.accountId = query.value(0).toInt();
        row.name = query.value(1).toString();
        row.typeId = query.value(2).toInt();
        row.type = query.value(3).toString();
        // Through the left join, an account whose type has no row in accttype reads an empty
        // BALANCESHEET, so it gets no balance, just like a non-balance-sheet type. An account with
        // no transactions reads default-constructed totals from value().
        if (query.value(4).toString() == QLatin1String("Y")) {
            const Currency c = sums.credits.value(row.accountId);
            const Currency d = sums.debits.value(row.accountId);
            // With the totals above, if account 100 is of Bank type its balance is credits minus
            // debits, 75 - 30 = 45. An account of any type other than Bank or Expense takes debits
            // minus credits.
            row.balance = isDestinationPositive(row.typeId) ? c - d : d - c;
        }
        rows.append(row);
    }
    // Rows are gathered first, so if reading throws, the model keeps its old rows and no reset has
    // begun.
    beginResetModel();
    m_rows = rows;
    sortRows();
    endResetModel();
}

void AccountsListModel::setSortOrder(SortOrder order)
{
    beginResetModel();
    m_order = order;
    sortRows();
    endResetModel();
}

void AccountsListModel::sortRows()
{
    // Every order ends on the account number, so rows that tie on name or type still have one
    // fixed order. reversed swaps the arguments, so the descending orders reverse the tie-breaks
    // as well.
    auto byId = [](const Row &a, const Row &b) { return a.accountId < b.accountId; };
    auto byName = [](const Row &a, const Row &b) {
        const int c = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.accountId < b.accountId;
    };
    auto byType = [](const Row &a, const Row &b) {
        int c = QString::compare(a.type, b.type, Qt::CaseInsensitive);
        if (c == 0)
            c = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.accountId < b.accountId;
    };
    auto reversed = [](auto less) { return [less](const Row &a, const Row &b) { return less(b, a); }; };
    switch (m_order) {
    case SortOrder::AccountID_ASC:
        std::stable_sort(m_rows.begin(), m_rows.end(), byId);
        break;
    case SortOrder::AccountID_DSC:
        std::stable_sort(m_rows.begin(), m_rows.end(), reversed(byId));
        break;
    case SortOrder::AccountName_ASC:
        std::stable_sort(m_rows.begin(), m_rows.end(), byName);
        break;
    case SortOrder::AccountName_DSC:
        std::stable_sort(m_rows.begin(), m_rows.end(), reversed(byName));
        break;
    case SortOrder::AccountType_ASC:
        std::stable_sort(m_rows.begin(), m_rows.end(), byType);
        break;
    case SortOrder::AccountType_DSC:
        std::stable_sort(m_rows.begin(), m_rows.end(), reversed(byType));
        break;
    }
}

int AccountsListModel::rowOf(int accountId) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).accountId == accountId)
            return i;
    return -1;
}

QString AccountsListModel::accountNumberText(int accountId)
{
    return QStringLiteral("%1").arg(accountId, 3, 10, QLatin1Char('0'));
}

int AccountsListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AccountsListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AccountsListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row &row = m_rows.at(index.row());
    // AccountIdRole answers for any column, so a view can find the account from whichever cell is
    // selected.
    if (role == AccountIdRole)
        return row.accountId;
    if (role == Qt::TextAlignmentRole && index.column() == Balance)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case Number:
        return accountNumberText(row.accountId);
    case Name:
        return row.name;
    case Type:
        return row.type;
    case Balance:
        // A row with no balance shows an empty cell, and a formatted balance longer than 15
        // characters is cut to its first 15.
        return row.balance ? row.balance->format().left(15) : QString();
    }
    return QVariant();
}

QVariant AccountsListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    static const char *const titles[] = {"#", "Account", "Type", "Balance"};
    // The titles are indexed by the Column values, so their order must follow that enum.
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}
