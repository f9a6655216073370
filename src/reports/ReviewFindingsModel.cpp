/*
 * Serves the review's findings to a table view, one row per finding. setFindings replaces the
 * whole list inside a model reset, so attached views refetch everything. data maps each finding to
 * the five columns, colours the severity cell and gives entry and name findings a double-click
 * tooltip.
 */
#include "ReviewFindingsModel.h"

#include <QColor>

void ReviewFindingsModel::setFindings(const QList<ReviewFinding> &findings)
{
    beginResetModel();
    m_findings = findings;
    endResetModel();
}

int ReviewFindingsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(m_findings.size());
}

int ReviewFindingsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ReviewFindingsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_findings.size())
        return {};
    const ReviewFinding &f = m_findings.at(index.row());
    // Errors are red and warnings dark orange; the other columns keep the view's colours.
    if (role == Qt::ForegroundRole && index.column() == Severity)
        return f.severity == ReviewFinding::Severity::Error ? QColor(Qt::red) : QColor(0xb0, 0x60, 0x00);
    // The tooltip shows on every column of the row, and findings about the whole report get none.
    if (role == Qt::ToolTipRole && f.subject != ReviewFinding::Subject::Report)
        return f.subject == ReviewFinding::Subject::Entry ? QStringLiteral("Double click to edit the entry.")
                                                          : QStringLiteral("Double click to edit the name.");
    // Every role other than display, colour and tooltip is empty.
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Severity:
        return f.severity == ReviewFinding::Severity::Error ? QStringLiteral("Error") : QStringLiteral("Warning");
    case Schedule:
        return f.schedule;
    case Concerns:
        return f.subjectText;
    case Problem:
        return f.problem;
    case Fix:
        return f.fix;
    default:
        return {};
    }
}

QVariant ReviewFindingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const titles[] = {"Severity", "Schedule", "Concerns", "Problem", "Fix"};
    // Sections outside the five columns get no title.
    return section >= 0 && section < ColumnCount ? QVariant(QLatin1String(titles[section])) : QVariant();
}
