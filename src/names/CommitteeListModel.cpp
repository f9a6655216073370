/*
 * Holds the ORGS filer id and name of every committee for a two-column table view. reload reads
 * all rows in the chosen order and swaps them in with one model reset; sortBy changes the order
 * and reads again. rowOf and filerIdAt map between trimmed filer ids and rows.
 */
#include "CommitteeListModel.h"

#include "core/DataModule.h"
#include "core/Sql.h"

#include <QSqlQuery>

CommitteeListModel::CommitteeListModel(DataModule &dm, QObject *parent) : QAbstractTableModel(parent), m_dm(dm) {}

void CommitteeListModel::reload()
{
    // FilerId descending gives "ORDER BY FILERID DESC"; Name ascending gives "ORDER BY NAME".
    const QString order = QStringLiteral("ORDER BY %1%2")
                              .arg(m_column == FilerId ? QStringLiteral("FILERID") : QStringLiteral("NAME"),
                                   m_ascending ? QString() : QStringLiteral(" DESC"));
    QSqlQuery query = Sql::select(m_dm.qeldb(), QStringLiteral("SELECT FILERID,NAME\nFROM ORGS\n") + order);
    // Rows are gathered before beginResetModel, so the reset brackets only the swap of the lists.
    QList<Row> rows;
    while (query.next())
        rows.append({query.value(0).toString().trimmed(), query.value(1).toString()});
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void CommitteeListModel::sortBy(Column column, bool ascending)
{
    m_column = column;
    m_ascending = ascending;
    // Every change of order reads ORGS again rather than sorting the rows in memory.
    reload();
}

int CommitteeListModel::rowOf(const QString &filerId) const
{
    // A padded id still finds its row; -1 when no row matches.
    const QString id = filerId.trimmed();
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).filerId == id)
            return i;
    return -1;
}

QString CommitteeListModel::filerIdAt(int row) const
{
    // An out-of-range row gives an empty string.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).filerId : QString();
}

int CommitteeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CommitteeListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CommitteeListModel::data(const QModelIndex &index, int role) const
{
    // Rows past the list give an empty value.
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case FilerIdRole:
        return row.filerId;
    case Qt::TextAlignmentRole:
        // Only the filer id column is centred.
        return index.column() == FilerId ? QVariant(int(Qt::AlignCenter)) : QVariant();
    case Qt::DisplayRole:
        return index.column() == FilerId ? row.filerId : row.name;
    default:
        return QVariant();
    }
}

QVariant CommitteeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and roles other than display are left empty.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == FilerId)
        return QStringLiteral("ID#");
    if (section == Name)
        return QStringLiteral("Name");
    return QVariant();
}
