#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class DataModule;

// The committees of the Committee Select screen: filer ID and name, sorted by one of the two columns.
class CommitteeListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { FilerId, Name, ColumnCount };
    enum Role { FilerIdRole = Qt::UserRole + 1 };

    struct Row {
        QString filerId;
        QString name;
    };

    explicit CommitteeListModel(DataModule &dm, QObject *parent = nullptr);

    // Reads the committees again (opening order: by name ascending). Throws QelError.
    void reload();
    // Sorts by a column and reloads. Throws QelError.
    void sortBy(Column column, bool ascending);
    // A title click: the clicked column's new sort state 2 (the down arrow) sorts it ascending, any other
    // descending.
    void sortByTitleState(Column column, int state) { sortBy(column, state == 2); }
    Column sortColumn() const { return m_column; }
    bool ascending() const { return m_ascending; }
    // The sort state each title shows when the screen opens: the "ID#" column 2, the "Name" column 0.
    static int initialSortState(Column column) { return column == FilerId ? 2 : 0; }

    const QList<Row> &rows() const { return m_rows; }
    // The row of a filer ID (trimmed comparison), or -1.
    int rowOf(const QString &filerId) const;
    QString filerIdAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    DataModule &m_dm;
    Column m_column = Name;
    bool m_ascending = true;
    QList<Row> m_rows;
};
