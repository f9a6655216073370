#pragma once

#include <QElapsedTimer>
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
// again whenever the ledger changes. The window shows at once and fills as the rows arrive, with a progress line
// until they are all in; the ending balance shows once they are. Esc while the rows arrive closes the window.
class TRegisterForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int DesignedWidth = 640;
    static constexpr int DesignedHeight = 400;
    static const QString DeleteQuestion;

    // Starts reading the rows (the first of them are in when it returns). Throws QelError when they cannot be read.
    TRegisterForm(Tdm &dm, int accountId, QWidget *parent = nullptr);
    ~TRegisterForm() override;

    int accountId() const;
    RegisterModel *model() const { return m_model; }
    TDBLedger *grid() const { return m_grid; }
    QMenuBar *menuBar() const { return m_menuBar; }
    TDBLedgerCellDefItem *balanceCell() const { return m_balanceCell; }
    QLabel *filterLabel() const { return m_filterLabel; }
    QLabel *endingBalanceLabel() const { return m_endingBalance; }
    // "Reading rows... N", shown while the rows arrive.
    QLabel *progressLabel() const { return m_progress; }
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
    void closeEvent(QCloseEvent *event) override;

private:
    // Reads the rows again and goes to the transaction when its row comes, or to the last row when it does not
    // come. Throws QelError when the read cannot start.
    // Reads the rows again and goes to `transId` when it comes, showing `topRow` first if given.
    void reload(int transId, int topRow = -1);
    void refreshAt(int transId, int topRow = -1);
    // The transaction a new read goes to: the current one, or during a fill the one it was to go to until the
    // user moved.
    int transIdToKeep() const;
    void rowsArrived(int first, int last);
    void fillProgressed(qsizetype rowsRead);
    void fillFinished();
    void fillFailed(const QString &text);
    void placeCurrentRow(int row);
    void showEndingBalance();
    QString logName() const;

    Tdm &m_dm;
    RegisterModel *m_model = nullptr;
    QMenuBar *m_menuBar = nullptr;
    TDBLedger *m_grid = nullptr;
    TDBLedgerCellDefItem *m_balanceCell = nullptr;
    QLabel *m_filterLabel = nullptr;
    QLabel *m_endingBalance = nullptr;
    QLabel *m_progress = nullptr;
    QString m_lastFilter;
    // The transaction to go to when its row comes (-1: the last row), while m_placePending.
    int m_targetTransId = -1;
    bool m_placePending = false;
    // On a re-read of the same rows, the first row shown before it (-1: none), kept until the user moves.
    int m_targetTopRow = -1;
    // Set while the window itself or the arriving rows move the current row: only the user's moves count.
    bool m_placing = false;
    bool m_inserting = false;
    // For the log: whether the rows took more than one slice, and whether the first of them were shown.
    bool m_sliced = false;
    bool m_firstRowsLogged = false;
    QElapsedTimer m_fillClock;
};
