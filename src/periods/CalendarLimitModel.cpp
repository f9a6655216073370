/*
 * Serves a copied list of limits to a table view as display text only, one row per limit, with
 * amounts formatted by Currency and the revised date by TextUtils::shortDate.
 */
#include "CalendarLimitModel.h"

#include "core/TextUtils.h"

void CalendarLimitModel::setLimits(const QList<ReportingCalendar::Limit> &limits)
{
    // A full reset tells attached views to drop every row and index before the list is replaced.
    beginResetModel();
    m_rows = limits;
    endResetModel();
}

int CalendarLimitModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CalendarLimitModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CalendarLimitModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end and every role but DisplayRole give an empty QVariant.
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::DisplayRole)
        return {};
    const ReportingCalendar::Limit &l = m_rows[index.row()];
    switch (index.column()) {
    case Type:
        return QString::number(l.contributionType);
    case Description:
        return l.description;
    case Revised:
        return TextUtils::shortDate(l.revisedDate);
    case Local:
        return l.local.format();
    case Legislative:
        return l.legislative.format();
    case Statewide:
        return l.statewide.format();
    case ParticipatingLegislative:
        return l.participatingLegislative.format();
    case ParticipatingStatewide:
        return l.participatingStatewide.format();
    case Statutes:
        return l.statutes;
    default:
        return {};
    }
}

QVariant CalendarLimitModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const titles[] = {"Type",       "Description",     "Revised",
                                         "Local",      "Legislative",     "Statewide",
                                         "Part. Leg.", "Part. Statewide", "Applying Statute"};
    // titles is indexed by Column, so its order must follow the enum, which differs from the
    // calendar file's column order.
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}
