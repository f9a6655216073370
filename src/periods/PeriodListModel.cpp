/*
 * Serves the PERIODS rows to a Qt table view. reload() fetches every period through
 * Periods::allPeriods() and swaps the rows in during a model reset. data() turns each row's cycle,
 * number, name and dates into display text, one field per column.
 */
#include "PeriodListModel.h"

#include "core/TextUtils.h"

PeriodListModel::PeriodListModel(DataModule &dm, QObject *parent) : QAbstractTableModel(parent), m_dm(dm) {}

void PeriodListModel::reload()
{
    // The query runs before beginResetModel(), so a thrown QelError leaves the old rows and the
    // attached views as they were.
    QList<Periods::Period> rows = Periods(m_dm).allPeriods();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int PeriodListModel::rowOf(int cycle, int period) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].cycle == cycle && m_rows[row].periodId == period)
            return row;
    }
    // No row matches, so the last row is returned; with no rows size() - 1 gives -1, which callers
    // get as "no row".
    return int(m_rows.size()) - 1;
}

Periods::CyclePeriod PeriodListModel::cyclePeriodAt(int row) const
{
    // A row outside the list gives a default CyclePeriod, (0, 0), instead of reading past the end.
    if (row < 0 || row >= m_rows.size())
        return {};
    return {m_rows[row].cycle, m_rows[row].periodId};
}

int PeriodListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PeriodListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PeriodListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::DisplayRole)
        return {};
    const Periods::Period &period = m_rows[index.row()];
    switch (index.column()) {
    case Cycle:
        return QString::number(period.cycle);
    case Period:
        return QString::number(period.periodId);
    case PeriodName:
        return period.name;
    case BeginDate:
        return TextUtils::shortDate(period.beginDate);
    case EndDate:
        return TextUtils::shortDate(period.endDate);
    default:
        return {};
    }
}

QVariant PeriodListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const titles[] = {"Cycle", "Period", "Period Name", "Begin Date", "End Date"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}
