#include "entry/MasterListModel.h"

#include "core/Database.h"
#include "core/QelError.h"
#include "core/Sql.h"
#include "core/Tdm.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString DateFormat = QStringLiteral("MM/dd/yyyy");

// Prepares a statement and binds each of its :NAME placeholders, spelled as the statement spells it, from
// values keyed by the upper-case name.
QSqlQuery prepared(const QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        throw QelError(Database::engineText(query.lastError()));
    return query;
}

void bind(QSqlQuery &query, const QString &statement, const QHash<QString, QVariant> &values)
{
    static const QRegularExpression placeholder(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    for (auto it = placeholder.globalMatch(statement); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const auto value = values.constFind(match.captured(1).toUpper());
        if (value != values.constEnd())
            query.bindValue(match.captured(0), *value);
    }
}

} // namespace

MasterListModel::MasterListModel(Tdm &dm, Spec spec, QObject *parent)
    : QAbstractTableModel(parent), m_dm(dm), m_spec(std::move(spec))
{
}

bool MasterListModel::shows(const Row &row) const
{
    switch (m_spec.shown) {
    case Shown::PositiveBalance:
        return row.balance > Currency();
    case Shown::NonZeroBalance:
        return !row.balance.isZero();
    case Shown::All:
        break;
    }
    return true;
}

void MasterListModel::reload()
{
    const QSqlDatabase db = m_dm.qeldb();
    const QString filerId = m_dm.currentFilerId();

    QSqlQuery list = prepared(db, m_spec.statement);
    bind(list, m_spec.statement,
         {{QStringLiteral("FILERID"), filerId},
          {QStringLiteral("DEBITACCOUNTID"), m_spec.listed.source},
          {QStringLiteral("CREDITACCOUNTID"), m_spec.listed.destination}});
    Sql::exec(list);
    const QSqlRecord columns = list.record();
    const int transId = columns.indexOf(QStringLiteral("TRANSID"));
    const int nameId = columns.indexOf(QStringLiteral("NAMEID"));
    const int name = columns.indexOf(QStringLiteral("NAME"));
    const int amount = columns.indexOf(QStringLiteral("AMOUNT"));
    const int date = columns.indexOf(QStringLiteral("TRANSDATE"));
    const int memo = columns.indexOf(QStringLiteral("TRANSMEMO"));

    QList<Row> masters;
    while (list.next()) {
        Row row;
        row.transId = list.value(transId).toInt();
        row.nameId = list.value(nameId).toInt();
        row.name = list.value(name).toString();
        row.amount = Currency::fromVariant(list.value(amount));
        row.date = list.value(date).toDateTime().date();
        if (memo >= 0)
            row.memo = list.value(memo).toString();
        masters.append(row);
    }
    list.finish();

    // One statement per sum, run once per master.
    std::vector<QSqlQuery> sums;
    for (const Sum &sum : m_spec.sums)
        sums.push_back(prepared(db, sum.statement));
    QList<Row> shown;
    for (Row &row : masters) {
        row.balance = row.amount;
        for (qsizetype i = 0; i < m_spec.sums.size(); ++i) {
            const Sum &sum = m_spec.sums.at(i);
            QSqlQuery &query = sums[size_t(i)];
            bind(query, sum.statement,
                 {{QStringLiteral("FILERID"), filerId},
                  {QStringLiteral("TRANSID"), row.transId},
                  {QStringLiteral("DEBITACCOUNTID"), sum.pair.source},
                  {QStringLiteral("CREDITACCOUNTID"), sum.pair.destination}});
            Sql::exec(query);
            const Currency value = query.next() ? Currency::fromVariant(query.value(0)) : Currency();
            query.finish();
            row.sums.append(value);
            row.balance += sum.sign < 0 ? -value : value;
        }
        if (shows(row))
            shown.append(row);
    }

    beginResetModel();
    m_rows = shown;
    endResetModel();
}

int MasterListModel::rowOf(int transId) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).transId == transId)
            return int(i);
    }
    return -1;
}

int MasterListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MasterListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : balanceColumn() + 1;
}

QVariant MasterListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() > balanceColumn())
        return {};
    const Row &row = m_rows.at(index.row());
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) {
        if (column == Date)
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        return column == Name ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole)
        return {};
    if (column == Date)
        return row.date.isValid() ? row.date.toString(DateFormat) : QString();
    if (column == Name)
        return row.name;
    if (column == Amount)
        return row.amount.format();
    if (column == balanceColumn())
        return row.balance.format();
    return row.sums.at(column - FirstSum).format();
}

QVariant MasterListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > balanceColumn())
        return {};
    switch (section) {
    case Date:
        return QStringLiteral("Date");
    case Name:
        return QStringLiteral("Name");
    case Amount:
        return QStringLiteral("Amount");
    default:
        break;
    }
    if (section == balanceColumn())
        return QStringLiteral("Balance");
    return m_spec.sums.at(section - FirstSum).title;
}
