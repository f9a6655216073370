#include "RegisterModel.h"

#include "Accounts.h"

#include "core/Sql.h"
#include "core/DataModule.h"
#include "core/TextUtils.h"

#include <QColor>

RegisterModel::RegisterModel(DataModule &dm, int accountId, QObject *parent)
    : QAbstractTableModel(parent), m_dm(dm), m_accountId(accountId)
{
    const RegisterCaptions captions = registerCaptions(accountId);
    m_increaseCaption = captions.increase;
    m_decreaseCaption = captions.decrease;
}

void RegisterModel::reload()
{
    const QSqlDatabase db = m_dm.qeldb();
    QHash<int, QString> accountNames;
    {
        QSqlQuery accounts = Sql::select(db, QStringLiteral("select ACCOUNTID, ACCOUNTNAME, ACCOUNTTYPEID from ACCOUNTS"));
        while (accounts.next()) {
            const int id = accounts.value(0).toInt();
            accountNames.insert(id, accounts.value(1).toString());
            if (id == m_accountId) {
                m_caption = accounts.value(1).toString();
                m_accountTypeId = accounts.value(2).toInt();
            }
        }
    }
    const bool destinationPositive = isDestinationPositive(m_accountTypeId);
    const QString sql = QStringLiteral("SELECT T.TRANSID, T.TRANSDATE, T.AMOUNT, T.DEBITACCOUNTID, T.CREDITACCOUNTID,\n"
                                       "       T.REFNO, T.TRANSMEMO, N.NAME\n"
                                       "FROM TRANSACT T LEFT JOIN NAMELIST N\n"
                                       "ON T.FILERID=N.FILERID AND T.NAMEID=N.NAMEID\n"
                                       "WHERE T.FILERID=%1\n"
                                       "AND (T.CREDITACCOUNTID=%2\n"
                                       "OR T.DEBITACCOUNTID=%2)\n"
                                       "ORDER BY T.TRANSDATE, T.TRANSID, N.NAME")
                            .arg(TextUtils::quote(m_dm.currentFilerId()))
                            .arg(m_accountId);
    QSqlQuery query = Sql::select(db, sql);
    QList<Row> rows;
    // Rows arrive in (TRANSDATE, TRANSID) order, so the running balance is the sum so far.
    Currency credits;
    Currency debits;
    while (query.next()) {
        Row row;
        row.transId = query.value(0).toInt();
        row.date = query.value(1).toDateTime().date();
        const Currency amount = Currency::fromVariant(query.value(2));
        row.source = query.value(3).toInt();
        row.destination = query.value(4).toInt();
        row.refNo = query.value(5).toString();
        row.memo = query.value(6).toString();
        row.name = query.value(7).toString();
        const bool fromThisAccount = row.source == m_accountId;
        row.otherAccount = accountNames.value(fromThisAccount ? row.destination : row.source);
        const bool decreases = destinationPositive ? fromThisAccount : row.destination == m_accountId;
        (decreases ? row.decrease : row.increase) = amount;
        if (row.destination == m_accountId)
            credits += amount;
        if (row.source == m_accountId)
            debits += amount;
        row.balance = destinationPositive ? credits - debits : debits - credits;
        rows.append(std::move(row));
    }
    beginResetModel();
    m_all = std::move(rows);
    m_endingBalance = (destinationPositive ? credits - debits : debits - credits).roundedToCents();
    applyFilter();
    endResetModel();
}

void RegisterModel::setNameFilter(const QString &text)
{
    beginResetModel();
    m_nameFilter = text;
    applyFilter();
    endResetModel();
}

QString RegisterModel::filterText() const
{
    return m_nameFilter.isEmpty() ? QString() : QStringLiteral("(Name='%1')").arg(m_nameFilter);
}

bool RegisterModel::nameMatches(const QString &name, const QString &filter)
{
    if (filter.isEmpty())
        return true;
    if (filter.endsWith(QLatin1Char('*')))
        return name.startsWith(filter.chopped(1), Qt::CaseInsensitive);
    return name.compare(filter, Qt::CaseInsensitive) == 0;
}

void RegisterModel::applyFilter()
{
    // Without a filter every row shows: share the list rather than copy a large register row by row.
    if (m_nameFilter.isEmpty()) {
        m_visible = m_all;
        return;
    }
    m_visible.clear();
    for (const Row &row : std::as_const(m_all))
        if (nameMatches(row.name, m_nameFilter))
            m_visible.append(row);
}

int RegisterModel::rowOf(int transId) const
{
    for (int i = 0; i < m_visible.size(); ++i)
        if (m_visible.at(i).transId == transId)
            return i;
    return -1;
}

int RegisterModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_visible.size());
}

int RegisterModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RegisterModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_visible.size())
        return QVariant();
    const Row &row = m_visible.at(index.row());
    if (role == TransIdRole)
        return row.transId;
    if (role == NegativeRole)
        return row.balance.isNegative();
    if (role == Qt::ForegroundRole && index.column() == Balance && row.balance.isNegative())
        return QColor(Qt::red);
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case Date:
            return int(Qt::AlignCenter);
        case Increase:
        case Decrease:
        case Balance:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case Date:
        return TextUtils::shortDate(row.date);
    case Name:
        return row.name;
    case Increase:
        return row.increase ? row.increase->format() : QString();
    case Decrease:
        return row.decrease ? row.decrease->format() : QString();
    case Balance:
        return row.balance.format();
    case RefNo:
        return row.refNo;
    case Account:
        return row.otherAccount;
    case Memo:
        return row.memo;
    }
    return QVariant();
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case Date:
        return QStringLiteral("Date");
    case Name:
        return QStringLiteral("Name");
    case Increase:
        return m_increaseCaption;
    case Decrease:
        return m_decreaseCaption;
    case Balance:
        return QStringLiteral("Balance");
    case RefNo:
        return QStringLiteral("Ref/Chk");
    case Account:
        return QStringLiteral("Account");
    case Memo:
        return QStringLiteral("Memo");
    }
    return QVariant();
}
