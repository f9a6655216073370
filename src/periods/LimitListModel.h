#pragma once

#include "Limits.h"

#include <QAbstractTableModel>
#include <QList>

class DataModule;

// Every row of LIMITS, newest cycle first, for the read-only Campaign Limits screen. Amounts read "$,0.00".
class LimitListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Description, Local, Legislative, Statewide, Cycle, Statutes, ColumnCount };

    using Row = Limits::Limit;

    explicit LimitListModel(DataModule &dm, QObject *parent = nullptr);

    // Reads the limits again. Throws QelError.
    void reload();
    const QList<Row> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    DataModule &m_dm;
    QList<Row> m_rows;
};
