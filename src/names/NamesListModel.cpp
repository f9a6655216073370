/*
 * Lists the names of the current committee for one tab of the Names List window. The tab chosen
 * with setTab picks a NAMETYPEID range, and the sort flag picks the name order. reload runs one
 * query joining NAMELIST to NAMETYPE and swaps in the new rows in a single model reset. refresh
 * pairs that with finding the row to select again. The views read the rows through data, and the
 * two custom roles give back the ids behind each row.
 */
#include "NamesListModel.h"

#include "core/DataModule.h"
#include "core/Sql.h"
#include "core/TextUtils.h"

#include <QSqlQuery>

NamesListModel::NamesListModel(DataModule &dm, QObject *parent) : QAbstractTableModel(parent), m_dm(dm) {}

const QList<NamesListModel::TabInfo> &NamesListModel::tabs()
{
    // Each entry is a caption with its low and high NAMETYPEID, both inclusive. "All Names" spans
    // 1 to 99, so every catalogued type falls inside it. Each other tab shows exactly one type.
    // The order of the list matches the Tab enum, because reload indexes the list with m_tab.
    static const QList<TabInfo> list = {
        {QStringLiteral("All Names"), 1, 99}, {QStringLiteral("Individuals"), 1, 1},
        {QStringLiteral("Committees"), 2, 2}, {QStringLiteral("Banks"), 3, 3},
        {QStringLiteral("Vendors"), 4, 4},    {QStringLiteral("Candidates"), 5, 5},
        {QStringLiteral("Other"), 6, 6},
    };
    return list;
}

void NamesListModel::reload()
{
    const TabInfo &range = tabs().at(m_tab);
    // The filer, both ends of the range and the ORDER BY clause are pasted into the text. Name is
    // the first sort key and NameType breaks ties, so two equal names always come out in the same
    // order.
    const QString sql = QStringLiteral("SELECT T1.*, T2.NameType\n"
                                       "FROM NAMELIST T1, NAMETYPE T2\n"
                                       "WHERE T1.NAMETYPEID = T2.NAMETYPEID\n"
                                       "AND T1.FILERID=%1\n"
                                       "AND T1.NAMETYPEID BETWEEN %2 AND %3\n"
                                       "%4")
                            .arg(TextUtils::quote(m_dm.currentFilerId()), QString::number(range.lowType),
                                 QString::number(range.highType),
                                 m_descending ? QStringLiteral("ORDER BY Name DESC, NameType")
                                              : QStringLiteral("ORDER BY Name, NameType"));
    QSqlQuery query = Sql::select(m_dm.qeldb(), sql);
    // The rows are gathered into a local list before beginResetModel. A view therefore sees one
    // reset with the complete list, and an exception from the query leaves m_rows as it was.
    QList<Row> rows;
    while (query.next()) {
        Row row;
        row.nameId = query.value(QStringLiteral("NAMEID")).toInt();
        row.name = query.value(QStringLiteral("NAME")).toString();
        row.nameTypeId = query.value(QStringLiteral("NAMETYPEID")).toInt();
        row.typeName = query.value(QStringLiteral("NAMETYPE")).toString();
        rows.append(row);
    }
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int NamesListModel::refresh(int selectedNameId)
{
    // For example, if NAMEID 42 is now at row 3, the result is 3. If 42 was deleted or left the
    // tab, the result is 0 when rows remain and -1 when none do.
    reload();
    const int row = rowOf(selectedNameId);
    if (row >= 0)
        return row;
    return m_rows.isEmpty() ? -1 : 0;
}

int NamesListModel::rowOf(int nameId) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).nameId == nameId)
            return i;
    return -1;
}

int NamesListModel::nameIdAt(int row) const
{
    // Any row outside the list, -1 included, gives -1, so the result of refresh can be passed
    // straight in.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).nameId : -1;
}

int NamesListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int NamesListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant NamesListModel::data(const QModelIndex &index, int role) const
{
    // The two id roles answer for every column. For display, the Name column shows the name and
    // any other column shows the type name.
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case NameIdRole:
        return row.nameId;
    case NameTypeIdRole:
        return row.nameTypeId;
    case Qt::DisplayRole:
        return index.column() == Name ? row.name : row.typeName;
    default:
        return QVariant();
    }
}

QVariant NamesListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display titles are given; vertical headers get nothing.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == Name)
        return QStringLiteral("Name");
    if (section == Type)
        return QStringLiteral("Type");
    return QVariant();
}
