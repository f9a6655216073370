/*
 * Declares a flat table model over a copy of the periods given to setPeriods, its columns numbered
 * by the Column enum.
 */
#pragma once

#include "Periods.h"

#include <QAbstractTableModel>
#include <QList>

// The periods of one cycle for the Reporting Calendar and its new-cycle review. Dates read "mm/dd/yyyy".
class CalendarPeriodModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Column order fixes the view positions and the headerData titles; ColumnCount stays last.
    enum Column { Period, PeriodName, BeginDate, EndDate, BeginFilingDate, EndFilingDate, Special, ColumnCount };

    explicit CalendarPeriodModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    void setPeriods(const QList<Periods::Period> &periods);
    const QList<Periods::Period> &periods() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<Periods::Period> m_rows;
};
