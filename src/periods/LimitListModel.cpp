/*
 * Serves the LIMITS table to a flat, read-only table view: reload() reads every row into memory,
 * and data() and headerData() render one Limit field per column, as display text only.
 */
#include "LimitListModel.h"

#include "core/DataModule.h"
#include "core/Sql.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

LimitListModel::LimitListModel(DataModule &dm, QObject *parent) : QAbstractTableModel(parent), m_dm(dm) {}

void LimitListModel::reload()
{
    QSqlQuery query = Sql::select(m_dm.qeldb(), QStringLiteral("select *\n"
                                                               "from Limits\n"
                                                               "order by Cycle desc, ContributionType"));
    // The rows are gathered before the reset begins, so a query that throws leaves the shown rows
    // and the view as they were.
    QList<Row> rows;
    while (query.next())
        rows.append(Limits::table().fromRecord(query.record()));
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int LimitListModel::rowCount(const QModelIndex &parent) const
{
    // Any valid parent gets no rows, which keeps the model a flat table.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LimitListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LimitListModel::data(const QModelIndex &index, int role) const
{
    // An index past the current rows, or any role but display, yields an empty QVariant.
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::DisplayRole)
        return {};
    const Row &row = m_rows[index.row()];
    switch (index.column()) {
    case Description:
        return row.description;
    case Local:
        return row.local.format();
    case Legislative:
        return row.legislative.format();
    case Statewide:
        return row.statewide.format();
    case Cycle:
        return QString::number(row.cycle);
    case Statutes:
        return row.statutes;
    default:
        return {};
    }
}

QVariant LimitListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles follow the order of the Column enum, so a column added there needs its title at
    // the same place here.
    static const char *const titles[] = {"Description", "Local", "Legislative",
                                         "Statewide",   "Cycle", "Applying Statute"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}
