#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QMenuBar;
class QPushButton;
class RegisterModel;
class TDBLedger;
class TDBLedgerCellDefItem;
class Tdm;

// One account's register: every transaction of the current committee that touches the account, two lines a row,
// with the running and ending balances. Transactions are edited and deleted from here; the window reads itself
// again whenever the ledger changes.
class TRegisterForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int DesignedWidth = 640;
    static constexpr int DesignedHeight = 400;
    static const QString DeleteQuestion;

    // Reads the rows. Throws QelError when they cannot be read.
    TRegisterForm(Tdm &dm, int accountId, QWidget *parent = nullptr);

    int accountId() const;
    RegisterModel *model() const { return m_model; }
    TDBLedger *grid() const { return m_grid; }
    QMenuBar *menuBar() const { return m_menuBar; }
    TDBLedgerCellDefItem *balanceCell() const { return m_balanceCell; }
    QLabel *filterLabel() const { return m_filterLabel; }
    QLabel *endingBalanceLabel() const { return m_endingBalance; }
    bool balancesShown() const;
    QString lastFilter() const { return m_lastFilter; }
    // The TRANSID of the current row, or -1 without rows.
    int currentTransId() const;

public slots:
    // Reads the rows again, staying on the current transaction (or going to the last row when it is gone).
    void refresh();
    void showBalances(bool show);
    // "&Edit", "&Edit Transaction", double-click.
    void editTransaction();
    // "&Delete", "&Delete Transaction", the Delete key.
    void deleteTransaction();
    // "Filter": asks for a name and shows only its rows.
    void filter();
    void clearFilter();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Reads the rows again and goes to the transaction, or to the last row when it is not shown.
    void reload(int transId);
    void refreshAt(int transId);
    void showEndingBalance();

    Tdm &m_dm;
    RegisterModel *m_model = nullptr;
    QMenuBar *m_menuBar = nullptr;
    TDBLedger *m_grid = nullptr;
    TDBLedgerCellDefItem *m_balanceCell = nullptr;
    QLabel *m_filterLabel = nullptr;
    QLabel *m_endingBalance = nullptr;
    QString m_lastFilter;
};
