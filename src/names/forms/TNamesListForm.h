#pragma once

#include <QWidget>

class NamesListModel;
class QAction;
class QLabel;
class QMenuBar;
class QPushButton;
class QTabBar;
class TDBLedger;
class TDBLedgerCellDefItem;
class Tdm;

// The "Names List" child window: the current committee's names, one tab per group of types, sortable by name,
// with the count of names shown. It reads itself again whenever names or transactions change.
class TNamesListForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int DesignedWidth = 600;
    static constexpr int DesignedHeight = 420;

    // Reads the names. Throws QelError when they cannot be read.
    explicit TNamesListForm(Tdm &dm, QWidget *parent = nullptr);

    NamesListModel *model() const { return m_model; }
    TDBLedger *grid() const { return m_grid; }
    QTabBar *tabs() const { return m_tabs; }
    TDBLedgerCellDefItem *nameCell() const { return m_nameCell; }
    QLabel *countLabel() const { return m_count; }
    QMenuBar *menuBar() const { return m_menuBar; }
    // -1 without a selected row.
    int selectedNameId() const;
    void selectName(int nameId);

public slots:
    // Reads the list again, keeping the selected name (or the first row when it is gone).
    void refresh();
    // "&Add" / "&New": a name of any type.
    void addName();
    // "&Edit" / "&Properties" / double-click / Enter.
    void editName();
    // "&Delete" / Delete.
    void deleteName();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void titleClicked(TDBLedgerCellDefItem *cell);
    void reload(int selectNameId);

    Tdm &m_dm;
    NamesListModel *m_model = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QTabBar *m_tabs = nullptr;
    TDBLedger *m_grid = nullptr;
    TDBLedgerCellDefItem *m_nameCell = nullptr;
    QLabel *m_count = nullptr;
    QPushButton *m_edit = nullptr;
};
