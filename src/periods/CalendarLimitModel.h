/*
 * Declares a flat table model whose rows are a copy of the limits passed to setLimits and whose
 * columns follow the Column enum.
 */
#pragma once

#include "ReportingCalendar.h"

#include <QAbstractTableModel>
#include <QList>

// The limits of one cycle for the Reporting Calendar and its new-cycle review. Amounts read "$,0.00".
class CalendarLimitModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Column values are the view's column positions; ColumnCount stays last as the count, and
    // headerData's titles follow this order.
    enum Column {
        Type,
        Description,
        Revised,
        Local,
        Legislative,
        Statewide,
        ParticipatingLegislative,
        ParticipatingStatewide,
        Statutes,
        ColumnCount
    };

    explicit CalendarLimitModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    void setLimits(const QList<ReportingCalendar::Limit> &limits);
    const QList<ReportingCalendar::Limit> &limits() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ReportingCalendar::Limit> m_rows;
};
