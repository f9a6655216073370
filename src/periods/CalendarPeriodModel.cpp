/*
 * Serves a copied list of periods to a table view as display text only, one row per period.
 */
#include "CalendarPeriodModel.h"

#include "core/TextUtils.h"

void CalendarPeriodModel::setPeriods(const QList<Periods::Period> &periods)
{
    beginResetModel();
    // The list is replaced between the begin and end of a reset, so views rebuild all rows.
    m_rows = periods;
    endResetModel();
}

int CalendarPeriodModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CalendarPeriodModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CalendarPeriodModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::DisplayRole)
        return {};
    const Periods::Period &p = m_rows[index.row()];
    switch (index.column()) {
    case Period:
        return QString::number(p.periodId);
    case PeriodName:
        return p.name;
    case BeginDate:
        return TextUtils::shortDate(p.beginDate);
    case EndDate:
        return TextUtils::shortDate(p.endDate);
    case BeginFilingDate:
        return TextUtils::shortDate(p.beginFilingDate);
    case EndFilingDate:
        // The Filing Due Date column shows lastFilingDay(), not the stored endFilingDate.
        return TextUtils::shortDate(p.lastFilingDay());
    case Special:
        // Y or N, the same letters the calendar file uses.
        return p.specialReport ? QStringLiteral("Y") : QStringLiteral("N");
    default:
        return {};
    }
}

QVariant CalendarPeriodModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const titles[] = {"Period",          "Period Name",     "Begin Date", "End Date",
                                         "First Filing Dt", "Filing Due Date", "Special"};
    // Titles follow the Column order; a section outside it yields an empty QVariant.
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}
