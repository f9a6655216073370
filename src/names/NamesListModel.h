#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class DataModule;

// The Names List of the current committee for one tab, sorted by name ascending or descending, with the
// type name the NAMETYPE table gives.
class NamesListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Type, ColumnCount };
    enum Role { NameIdRole = Qt::UserRole + 1, NameTypeIdRole };
    enum Tab { AllNames, Individuals, Committees, Banks, Vendors, Candidates, Other, TabCount };

    struct TabInfo {
        QString caption;
        int lowType;
        int highType;
    };
    struct Row {
        int nameId = 0;
        QString name;
        int nameTypeId = 0;
        QString typeName;
    };

    explicit NamesListModel(DataModule &dm, QObject *parent = nullptr);

    // The tabs across the top of the window, in order, with the NAMETYPEID range each shows.
    static const QList<TabInfo> &tabs();

    Tab tab() const { return m_tab; }
    // Both take effect at the next reload.
    void setTab(Tab tab) { m_tab = tab; }
    bool descending() const { return m_descending; }
    void setDescending(bool on) { m_descending = on; }
    // The order a sort state of the name column's title stands for: 2 (the down arrow, the opening state)
    // ascending, any other descending.
    void setNameSortState(int state) { m_descending = state != 2; }

    // Reads the rows again. Throws QelError.
    void reload();
    // Reloads and returns the row to select: the one of `selectedNameId`, or the first row when it is gone
    // (-1 when the list is empty).
    int refresh(int selectedNameId);

    const QList<Row> &rows() const { return m_rows; }
    // The count the "Names" label shows.
    int count() const { return int(m_rows.size()); }
    int rowOf(int nameId) const;
    int nameIdAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    DataModule &m_dm;
    Tab m_tab = AllNames;
    bool m_descending = false;
    QList<Row> m_rows;
};
