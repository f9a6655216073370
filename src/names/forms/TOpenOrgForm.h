#pragma once

#include <QDialog>
#include <optional>

class CommitteeListModel;
class TDBLedger;
class TDBLedgerCellDefItem;
class Tdm;

// "Committee Select": every committee by ID and name, sortable by either title; double-click or OK picks one.
class TOpenOrgForm : public QDialog {
    Q_OBJECT
public:
    // Reads the committees and stands on the current one. Throws QelError when they cannot be read.
    explicit TOpenOrgForm(Tdm &dm, QWidget *parent = nullptr);

    TDBLedger *grid() const { return m_grid; }
    CommitteeListModel *model() const { return m_model; }
    TDBLedgerCellDefItem *idCell() const { return m_idCell; }
    TDBLedgerCellDefItem *nameCell() const { return m_nameCell; }
    // The filer ID of the selected row; empty when there is none.
    QString selectedFilerId() const;

    // Shows the screen: the picked filer ID, or nothing on Cancel.
    static std::optional<QString> pick(Tdm &dm, QWidget *parent = nullptr);

public slots:
    void accept() override;

private:
    // Reads the committees again, staying on the selected one.
    void refresh();
    void titleClicked(TDBLedgerCellDefItem *cell);

    Tdm &m_dm;
    CommitteeListModel *m_model = nullptr;
    TDBLedger *m_grid = nullptr;
    TDBLedgerCellDefItem *m_idCell = nullptr;
    TDBLedgerCellDefItem *m_nameCell = nullptr;
};
