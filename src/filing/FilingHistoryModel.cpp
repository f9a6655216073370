/*
 * Backs the Filing History table with one Row per filing of the current committee, built by
 * reload. Each Row holds the filing, the receipt of the filing it amends, and the changes found
 * since, which only the filing that stands for its period gets. data and details read those rows
 * and show a filing without changes as amended later. Nothing is read again until the next reload.
 */
#include "FilingHistoryModel.h"

#include "core/TextUtils.h"
#include "program/Tdm.h"

const QString FilingHistoryModel::ChangedText = QStringLiteral("Changed since filing");
const QString FilingHistoryModel::UnchangedText = QStringLiteral("Unchanged");
const QString FilingHistoryModel::AmendedText = QStringLiteral("Amended later");

FilingHistoryModel::FilingHistoryModel(Tdm &dm, QObject *parent) : QAbstractTableModel(parent), m_dm(dm) {}

void FilingHistoryModel::reload()
{
    FilingHistory history(m_dm);
    const QString filerId = m_dm.currentFilerId();
    QList<Row> rows;
    // With no current committee the list ends up empty.
    if (!filerId.isEmpty()) {
        QList<int> standing;
        for (const FilingHistory::Filing &f : history.standing(filerId))
            standing << f.id;
        FilingChanges changes(m_dm);
        const QList<FilingHistory::Filing> filings = history.filings(filerId);
        for (const FilingHistory::Filing &f : filings) {
            Row row{f, QString(), std::nullopt};
            // The receipt of the amended filing is found in this same list; when it is not there,
            // the Amends column stays empty.
            for (const FilingHistory::Filing &earlier : filings) {
                if (f.amends && earlier.id == *f.amends)
                    row.amendedReceipt = earlier.receipt;
            }
            // Only standing filings get changes. An empty changes is how data and details know
            // that a filing was amended later.
            if (standing.contains(f.id))
                row.changes = changes.since(f);
            rows.append(row);
        }
    }
    // The rows are built in full before the reset, so a throw while reading leaves the old list
    // shown, and views never see a partial one.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int FilingHistoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FilingHistoryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FilingHistoryModel::data(const QModelIndex &index, int role) const
{
    // Only display text is given, and a row past the end yields nothing rather than failing.
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::DisplayRole)
        return QVariant();
    const Row &row = m_rows.at(index.row());
    const FilingHistory::Filing &f = row.filing;
    switch (index.column()) {
    case Receipt:
        return f.receipt;
    case Filed:
        // A short date, a space, then the hours on a 24-hour clock and the minutes.
        return TextUtils::shortDate(f.filedAt.date()) + QLatin1Char(' ') + f.filedAt.toString(QStringLiteral("HH:mm"));
    case FiledBy:
        return f.filedBy;
    case Report:
        return f.reportName;
    case Period:
        return TextUtils::shortDate(f.begin) + QStringLiteral(" - ") + TextUtils::shortDate(f.end);
    case Amends:
        return row.amendedReceipt;
    case SinceFiling:
        if (!row.changes)
            return AmendedText;
        return row.changes->changed() ? ChangedText : UnchangedText;
    default:
        return QVariant();
    }
}

QVariant FilingHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles keep the base class's answer.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Receipt:
        return QStringLiteral("Receipt");
    case Filed:
        return QStringLiteral("Filed");
    case FiledBy:
        return QStringLiteral("By");
    case Report:
        return QStringLiteral("Report");
    case Period:
        return QStringLiteral("Period");
    case Amends:
        return QStringLiteral("Amends");
    case SinceFiling:
        return QStringLiteral("Since filing");
    default:
        return QVariant();
    }
}

QStringList FilingHistoryModel::details(int row) const
{
    // row must lie within the list; no bounds check is made here.
    const Row &r = m_rows.at(row);
    QStringList lines;
    if (!r.changes) {
        lines << QStringLiteral("This filing was amended later; the later filing stands for the period.");
        return lines;
    }
    if (!r.changes->changed()) {
        lines << QStringLiteral("Nothing in this period changed since it was filed.");
        return lines;
    }
    // Then one line per summary value that differs, and the changed entries as one comma-separated
    // list of numbers, such as "Entries changed: 12, 15".
    lines << QStringLiteral("Changed since filing; file an amended report.");
    for (const FiledValues::ChangedValue &v : r.changes->values)
        lines << QStringLiteral("%1: filed %2, now %3").arg(v.label, v.filed.format(), v.now.format());
    if (!r.changes->entries.isEmpty()) {
        QStringList ids;
        for (int id : r.changes->entries)
            ids << QString::number(id);
        lines << QStringLiteral("Entries changed: ") + ids.join(QStringLiteral(", "));
    }
    return lines;
}
