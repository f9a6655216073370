/*
 * Shows every account in a one-line TDBLedger grid over an AccountsListModel and turns a choice of
 * row into an openAccount signal. The constructor reads the model, adds number, name, type and
 * balance cells, and connects buttons, double-click and Return to open(), which emits the current
 * row's id and name. A click on one of the three sortable titles maps to a sort order on the
 * model. Tdm::ledgerChanged triggers refresh. Both refresh and a resort first note the selected
 * account id and return to its row afterwards, or to row 0 when it is gone.
 */
#include "TAccountsListForm.h"

#include "core/QelError.h"
#include "core/Screens.h"
#include "core/TOptData.h"
#include "ledger/AccountsListModel.h"
#include "program/Tdm.h"
#include "ui/TDBLedger.h"
#include "ui/WaitCursor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TAccountsListForm::TAccountsListForm(Tdm &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("AccountsListForm"));
    setWindowTitle(QStringLiteral("Accounts List"));

    m_model = new AccountsListModel(dm, this);
    // The first read is not caught here, so a QelError leaves the constructor; refresh catches the
    // same error instead.
    m_model->reload();

    m_grid = new TDBLedger(this);
    m_grid->setObjectName(QStringLiteral("AccountsGrid"));
    m_grid->setRowHeight(17);
    TDBLedgerRowDefItem *line = m_grid->addRow();
    m_numberCell =
        m_grid->addCell(line, AccountsListModel::Number, QStringLiteral("#"), TDBLedgerWidthType::laFixed, 44);
    m_nameCell = m_grid->addCell(line, AccountsListModel::Name, QStringLiteral("Account"));
    m_numberCell->setFitText(QStringLiteral("0000"));
    m_nameCell->setWidth(180);
    // The names and types share what the number and the balance leave, names taking the larger part.
    m_typeCell =
        m_grid->addCell(line, AccountsListModel::Type, QStringLiteral("Type"), TDBLedgerWidthType::laVariable, 100);
    m_balanceCell = m_grid->addCell(line, AccountsListModel::Balance, QStringLiteral("Balance"),
                                    TDBLedgerWidthType::laFixed, 0, Qt::AlignRight);
    m_balanceCell->setFitText(TDBLedger::moneyFitText());
    for (TDBLedgerCellDefItem *cell : {m_numberCell, m_nameCell, m_typeCell}) {
        cell->setAllowClickTitle(true);
        cell->setShowSortIcon(true);
    }
    // Sort state 2 is what titleClicked reads as ascending, so the icon agrees with the
    // AccountID_ASC order set next.
    m_numberCell->setSortState(2);
    m_model->setSortOrder(AccountsListModel::SortOrder::AccountID_ASC);
    m_grid->setModel(m_model);

    m_open = new QPushButton(QStringLiteral("&Open"), this);
    m_open->setObjectName(QStringLiteral("OpenBtn"));
    m_open->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CloseBtn"));
    auto *print = new QPushButton(QStringLiteral("&Print"), this);
    print->setObjectName(QStringLiteral("PrintBtn"));

    connect(m_open, &QPushButton::clicked, this, &TAccountsListForm::open);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(print, &QPushButton::clicked, this, [this] { m_dm.screens().printAccounts(this); });
    connect(m_grid, &TDBLedger::doubleClicked, this, &TAccountsListForm::open);
    connect(m_grid, &TDBLedger::clickTitle, this, &TAccountsListForm::titleClicked);
    connect(&dm, &Tdm::ledgerChanged, this, &TAccountsListForm::refresh);
    // Another treasurer's work shows here too.
    dm.followOtherWriters();
    connect(&dm.options(), &TOptData::showBalancesInAccountsChanged, this, &TAccountsListForm::showBalances);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(m_open);
    buttons->addWidget(print);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    // Applies the stored option once; later changes come through the showBalancesInAccountsChanged
    // connection above.
    showBalances(dm.options().showBalancesInAccounts());
    // Grows the size hint to at least DesignedWidth by DesignedHeight but keeps any larger hint.
    resize(sizeHint().expandedTo(QSize(DesignedWidth, DesignedHeight)));
    m_grid->setFocus(Qt::OtherFocusReason);
}

bool TAccountsListForm::balancesShown() const
{
    return m_balanceCell->isVisible();
}

int TAccountsListForm::selectedAccountId() const
{
    const int row = m_grid->currentRow();
    // A current row of -1, or one past the model's rows, gives -1 rather than an out-of-range
    // read.
    return row >= 0 && row < m_model->rows().size() ? m_model->rows().at(row).accountId : -1;
}

void TAccountsListForm::selectAccount(int accountId)
{
    // An id with no row leaves the current row where it is.
    const int row = m_model->rowOf(accountId);
    if (row >= 0)
        m_grid->setCurrentRow(row);
}

void TAccountsListForm::refresh()
{
    try {
        // Noted before the reload because the same row index may hold another account afterwards.
        const int accountId = selectedAccountId();
        {
            // The inner block limits the wait cursor to the read itself.
            WaitCursor wait;
            m_model->reload();
        }
        // Any negative row from rowOf (the account is gone, or no id was selected) is raised to 0,
        // the first row.
        m_grid->setCurrentRow(std::max(m_model->rowOf(accountId), 0));
    } catch (const QelError &e) {
        // As a slot, this reports a read failure instead of throwing it.
        m_dm.reportException(e.text());
    }
}

void TAccountsListForm::showBalances(bool show)
{
    m_balanceCell->setVisible(show);
}

void TAccountsListForm::open()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_model->rows().size())
        return;
    // Held by value, so the id and name passed to openAccount do not depend on the model's rows
    // after this line.
    const AccountsListModel::Row account = m_model->rows().at(row);
    emit openAccount(account.accountId, account.name);
}

void TAccountsListForm::titleClicked(TDBLedgerCellDefItem *cell)
{
    using Order = AccountsListModel::SortOrder;
    // Any sort state other than 2 counts as descending.
    const bool ascending = cell->sortState() == 2;
    Order order;
    if (cell == m_numberCell)
        order = ascending ? Order::AccountID_ASC : Order::AccountID_DSC;
    else if (cell == m_nameCell)
        order = ascending ? Order::AccountName_ASC : Order::AccountName_DSC;
    else if (cell == m_typeCell)
        order = ascending ? Order::AccountType_ASC : Order::AccountType_DSC;
    else
        return;
    // The balance title and any other cell returned above without touching the order; the selected
    // id is kept across the resort as in refresh.
    const int accountId = selectedAccountId();
    m_model->setSortOrder(order);
    m_grid->setCurrentRow(std::max(m_model->rowOf(accountId), 0));
}

void TAccountsListForm::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is masked out so the keypad Enter counts as plain; Shift+Return or
    // Ctrl+Enter go on to QWidget.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        open();
        return;
    }
    QWidget::keyPressEvent(event);
}
