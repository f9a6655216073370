/*
 * Declares the table model over a copy of the review's findings list. The Column enum doubles as
 * the column indexes, with ColumnCount last giving their number.
 */
#pragma once

#include "ReviewFinding.h"

#include <QAbstractTableModel>
#include <QList>

// The review's findings as the review window lists them: one row per finding.
class ReviewFindingsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // This order is the column order on screen and must match the titles in headerData.
    enum Column { Severity, Schedule, Concerns, Problem, Fix, ColumnCount };

    explicit ReviewFindingsModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    void setFindings(const QList<ReviewFinding> &findings);
    // row must lie within rowCount().
    const ReviewFinding &finding(int row) const { return m_findings.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ReviewFinding> m_findings;
};
