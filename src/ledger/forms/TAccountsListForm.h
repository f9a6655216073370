#pragma once

#include <QWidget>

class AccountsListModel;
class QPushButton;
class TDBLedger;
class TDBLedgerCellDefItem;
class Tdm;

// The "Accounts List" child window: the whole chart of accounts with each account's balance for the current
// committee, sortable by number, name and type. Opening an account asks for its register; the window reads itself
// again whenever the ledger changes.
class TAccountsListForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int DesignedWidth = 600;
    static constexpr int DesignedHeight = 420;

    // Reads the accounts. Throws QelError when they cannot be read.
    explicit TAccountsListForm(Tdm &dm, QWidget *parent = nullptr);

    AccountsListModel *model() const { return m_model; }
    TDBLedger *grid() const { return m_grid; }
    TDBLedgerCellDefItem *numberCell() const { return m_numberCell; }
    TDBLedgerCellDefItem *nameCell() const { return m_nameCell; }
    TDBLedgerCellDefItem *typeCell() const { return m_typeCell; }
    TDBLedgerCellDefItem *balanceCell() const { return m_balanceCell; }
    bool balancesShown() const;
    // -1 without a selected row.
    int selectedAccountId() const;
    void selectAccount(int accountId);

signals:
    // "&Open" or a double-click on an account: its register should come to the front or open.
    void openAccount(int accountId, const QString &accountName);

public slots:
    // Reads the totals and accounts again, staying on the current account (or going to the first row).
    void refresh();
    void showBalances(bool show);
    void open();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void titleClicked(TDBLedgerCellDefItem *cell);

    Tdm &m_dm;
    AccountsListModel *m_model = nullptr;
    TDBLedger *m_grid = nullptr;
    TDBLedgerCellDefItem *m_numberCell = nullptr;
    TDBLedgerCellDefItem *m_nameCell = nullptr;
    TDBLedgerCellDefItem *m_typeCell = nullptr;
    TDBLedgerCellDefItem *m_balanceCell = nullptr;
    QPushButton *m_open = nullptr;
};
