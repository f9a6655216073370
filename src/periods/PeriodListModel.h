#pragma once

#include "Periods.h"

#include <QAbstractTableModel>
#include <QList>

class DataModule;

// Every reporting period by cycle and period number, for the Period Selection screen. Dates read "mm/dd/yyyy".
class PeriodListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Cycle, Period, PeriodName, BeginDate, EndDate, ColumnCount };

    explicit PeriodListModel(DataModule &dm, QObject *parent = nullptr);

    // Reads the periods again. Throws QelError.
    void reload();
    const QList<Periods::Period> &periods() const { return m_rows; }
    // The row of a cycle and period; the last row when that period does not exist; -1 without rows.
    int rowOf(int cycle, int period) const;
    Periods::CyclePeriod cyclePeriodAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    DataModule &m_dm;
    QList<Periods::Period> m_rows;
};
