#pragma once

#include "FilingChanges.h"
#include "FilingHistory.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <optional>

class Tdm;

// The Filing History list: the current committee's accepted filings, the latest first, each with what changed in
// the books since (for the filing that stands for its period; an earlier one has been amended).
class FilingHistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Receipt, Filed, FiledBy, Report, Period, Amends, SinceFiling, ColumnCount };

    static const QString ChangedText;
    static const QString UnchangedText;
    static const QString AmendedText;

    explicit FilingHistoryModel(Tdm &dm, QObject *parent = nullptr);

    // Reads the filings and the changes since each standing one again. Throws QelError.
    void reload();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const FilingHistory::Filing &filing(int row) const { return m_rows.at(row).filing; }
    // The changes since a standing filing; nothing for one amended later.
    const std::optional<FilingChanges::Changes> &changes(int row) const { return m_rows.at(row).changes; }
    // What the window shows of a filing below the list: the summary lines whose values differ (filed value, value
    // now) and the entries changed.
    QStringList details(int row) const;

private:
    struct Row {
        FilingHistory::Filing filing;
        QString amendedReceipt;
        std::optional<FilingChanges::Changes> changes;
    };

    Tdm &m_dm;
    QList<Row> m_rows;
};
