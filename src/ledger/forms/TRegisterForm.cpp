/*
 * Shows one account's transactions in a two-line TDBLedger grid over a RegisterModel that fills in
 * slices, with a progress line, a filter and the ending balance. Placing the current row works as
 * a small state machine. reload records a target transaction and a first row to show, sets
 * m_placePending, and starts the fill. rowsArrived looks for the target in each inserted batch and
 * places it; fillFinished falls back to the last row. Any current-row change made by the user,
 * rather than by m_placing or m_inserting, drops the targets. refresh, filter and clearFilter all
 * go through refreshAt, which keeps the user's transaction and reports QelError instead of
 * throwing. Edits and deletes are handed to Screens and TransactionStore.
 */
#include "TRegisterForm.h"

#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/Screens.h"
#include "core/TOptData.h"
#include "filing/FiledPeriods.h"
#include "ledger/Accounts.h"
#include "ledger/RegisterModel.h"
#include "ledger/TransactionKinds.h"
#include "ledger/TransactionStore.h"
#include "program/Tdm.h"
#include "ui/TDBLedger.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

const QString TRegisterForm::DeleteQuestion = QStringLiteral("Are you sure you want to delete this Transaction ?");

TRegisterForm::TRegisterForm(Tdm &dm, int accountId, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("RegisterForm"));
    // The model comes before the grid because its increaseCaption and decreaseCaption title the
    // amount cells.
    m_model = new RegisterModel(dm, accountId, this);

    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("RegisterMenu"));
    m_menuBar->setNativeMenuBar(false);
    QMenu *edit = m_menuBar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    QAction *editAction = edit->addAction(QStringLiteral("&Edit Transaction"));
    editAction->setObjectName(QStringLiteral("EditTransaction1"));
    connect(editAction, &QAction::triggered, this, &TRegisterForm::editTransaction);
    QAction *deleteAction = edit->addAction(QStringLiteral("&Delete Transaction"));
    deleteAction->setObjectName(QStringLiteral("DeleteTransaction1"));
    connect(deleteAction, &QAction::triggered, this, &TRegisterForm::deleteTransaction);

    m_grid = new TDBLedger(this);
    m_grid->setObjectName(QStringLiteral("RegisterGrid"));
    m_grid->setRowHeight(17);
    const auto fixed = TDBLedgerWidthType::laFixed;
    const auto variable = TDBLedgerWidthType::laVariable;
    const Qt::Alignment right = Qt::AlignRight;
    TDBLedgerRowDefItem *first = m_grid->addRow();
    // Dates and amounts take the width their texts need; the name, account and memo share the rest.
    TDBLedgerCellDefItem *date =
        m_grid->addCell(first, RegisterModel::Date, QStringLiteral("Date"), fixed, 0, Qt::AlignHCenter);
    date->setFitText(TDBLedger::dateFitText());
    m_grid->addCell(first, RegisterModel::Name, QStringLiteral("Name"), variable, 160);
    // The Balance cell is kept in m_balanceCell so showBalances can hide it; all three amounts
    // size to the money fit text.
    const QList<TDBLedgerCellDefItem *> amounts = {
        m_grid->addCell(first, RegisterModel::Increase, m_model->increaseCaption(), fixed, 0, right),
        m_grid->addCell(first, RegisterModel::Decrease, m_model->decreaseCaption(), fixed, 0, right),
        m_balanceCell = m_grid->addCell(first, RegisterModel::Balance, QStringLiteral("Balance"), fixed, 0, right)};
    for (TDBLedgerCellDefItem *amount : amounts)
        amount->setFitText(TDBLedger::moneyFitText());
    // Each transaction takes two grid lines; this second row definition holds the reference, the
    // account and the memo under the first.
    TDBLedgerRowDefItem *second = m_grid->addRow();
    second->setColor(Qt::white);
    m_grid->addCell(second, RegisterModel::RefNo, QStringLiteral("Ref/Chk"), fixed, 0)
        ->setFitText(TDBLedger::dateFitText());
    m_grid->addCell(second, RegisterModel::Account, QStringLiteral("Account"), variable, 160);
    m_grid->addCell(second, RegisterModel::Memo, QStringLiteral("Memo"), variable, 200);
    m_grid->setModel(m_model);

    m_filterLabel = new QLabel(this);
    m_filterLabel->setObjectName(QStringLiteral("FilterLabel"));
    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("ProgressLabel"));
    m_progress->hide();

    auto *remove = new QPushButton(QStringLiteral("&Delete"), this);
    remove->setObjectName(QStringLiteral("DeleteBtn"));
    auto *editButton = new QPushButton(QStringLiteral("&Edit"), this);
    editButton->setObjectName(QStringLiteral("EditBtn"));
    // Alt+E belongs to the Edit menu.
    editButton->setShortcut(QKeySequence());
    auto *filterButton = new QPushButton(QStringLiteral("Filter"), this);
    filterButton->setObjectName(QStringLiteral("FilterBtn"));
    auto *clearButton = new QPushButton(QStringLiteral("Clear Filter"), this);
    clearButton->setObjectName(QStringLiteral("ClearFilterBtn"));
    auto *print = new QPushButton(QStringLiteral("&Print"), this);
    print->setObjectName(QStringLiteral("PrintBtn"));
    for (QPushButton *button : {remove, editButton, filterButton, clearButton, print})
        button->setAutoDefault(false);

    auto *endingCaption = new QLabel(QStringLiteral("Ending Balance:"), this);
    m_endingBalance = new QLabel(this);
    m_endingBalance->setObjectName(QStringLiteral("EndingBalanceLabel"));
    m_endingBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Reserves room for a nine-digit negative amount, so the label keeps its width as balances
    // change.
    m_endingBalance->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-$000,000,000.00")));
    QFont bold = m_endingBalance->font();
    bold.setBold(true);
    m_endingBalance->setFont(bold);
    endingCaption->setFont(bold);

    connect(remove, &QPushButton::clicked, this, &TRegisterForm::deleteTransaction);
    connect(editButton, &QPushButton::clicked, this, &TRegisterForm::editTransaction);
    connect(filterButton, &QPushButton::clicked, this, &TRegisterForm::filter);
    connect(clearButton, &QPushButton::clicked, this, &TRegisterForm::clearFilter);
    connect(print, &QPushButton::clicked, this,
            [this] { m_dm.screens().printRegister(m_model->accountId(), windowTitle(), m_model->nameFilter(), this); });
    connect(m_grid, &TDBLedger::doubleClicked, this, &TRegisterForm::editTransaction);
    // The grid has followed the new rows (it was given the model first) when rowsArrived runs.
    connect(m_model, &RegisterModel::rowsAboutToBeInserted, this, [this] { m_inserting = true; });
    // rowsArrived clears m_inserting, so any current-row move the grid makes while the rows go in
    // is not taken for the user's.
    connect(m_model, &RegisterModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { rowsArrived(first, last); });
    connect(m_grid, &TDBLedger::currentRowChanged, this, [this] {
        // Only a user's move cancels the pending placement and the kept top row; moves during
        // reload, placeCurrentRow or an insert keep them.
        if (!m_placing && !m_inserting) {
            m_placePending = false;
            m_targetTopRow = -1;
        }
    });
    connect(m_model, &RegisterModel::fillProgress, this, &TRegisterForm::fillProgressed);
    connect(m_model, &RegisterModel::fillFinished, this, &TRegisterForm::fillFinished);
    connect(m_model, &RegisterModel::fillFailed, this, &TRegisterForm::fillFailed);
    connect(&dm, &Tdm::ledgerChanged, this, &TRegisterForm::refresh);
    // Another treasurer's work shows here too.
    dm.followOtherWriters();
    connect(&dm.options(), &TOptData::showBalancesInLedgerChanged, this, &TRegisterForm::showBalances);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    for (QPushButton *button : {remove, editButton, filterButton, clearButton, print})
        buttons->addWidget(button);
    buttons->addSpacing(12);
    buttons->addWidget(m_filterLabel);
    buttons->addStretch();
    buttons->addWidget(endingCaption);
    buttons->addSpacing(6);
    buttons->addWidget(m_endingBalance);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(m_menuBar);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);

    // Applies the stored option once; later changes come through showBalancesInLedgerChanged.
    showBalances(dm.options().showBalancesInLedger());
    // -1 gives no transaction to look for, so the first fill ends on the last row; a QelError from
    // the start leaves the constructor.
    reload(-1);
    setWindowTitle(m_model->caption());
    resize(sizeHint().expandedTo(QSize(DesignedWidth, DesignedHeight)));
    m_grid->setFocus(Qt::OtherFocusReason);
}

TRegisterForm::~TRegisterForm()
{
    // The grid and the model are deleted after this destructor has run: their last signals are not for this window.
    m_grid->disconnect(this);
    m_model->disconnect(this);
}

int TRegisterForm::accountId() const
{
    return m_model->accountId();
}

bool TRegisterForm::balancesShown() const
{
    return m_balanceCell->isVisible();
}

int TRegisterForm::currentTransId() const
{
    const int row = m_grid->currentRow();
    return row >= 0 && row < m_model->rows().size() ? m_model->rows().at(row).transId : -1;
}

void TRegisterForm::showBalances(bool show)
{
    m_balanceCell->setVisible(show);
}

void TRegisterForm::reload(int transId, int topRow)
{
    // The targets are set before startFill because rows can arrive, and rowsArrived run, inside
    // that call (the first rows are in when it returns).
    m_targetTransId = transId;
    m_targetTopRow = topRow;
    m_placePending = true;
    // The log flags and the clock restart for each fill.
    m_firstRowsLogged = false;
    m_sliced = false;
    m_fillClock.start();
    m_endingBalance->clear();
    m_progress->setText(QStringLiteral("Reading rows... 0"));
    m_progress->show();
    try {
        // m_placing stays true through startFill so grid moves caused by the first rows keep the
        // targets; the rollback restores it even when startFill throws.
        const QScopedValueRollback placing(m_placing, true);
        m_model->startFill();
    } catch (const QelError &) {
        // Hides the progress line a failed start left showing, then passes the error on to the
        // caller.
        m_progress->hide();
        throw;
    }
}

// While a fill is still placing, the wanted top row is kept rather than the grid's present one,
// which may not yet reach that far.
void TRegisterForm::refresh()
{
    // Read again while the user looks at it (another program's commit): the view stays where it was.
    refreshAt(transIdToKeep(), m_model->isFilling() && m_placePending ? m_targetTopRow : m_grid->topRow());
}

int TRegisterForm::transIdToKeep() const
{
    return m_model->isFilling() && m_placePending ? m_targetTransId : currentTransId();
}

void TRegisterForm::refreshAt(int transId, int topRow)
{
    try {
        reload(transId, topRow);
    } catch (const QelError &e) {
        // As slots and button handlers end here, the failure is reported rather than thrown.
        m_dm.reportException(e.text());
    }
}

void TRegisterForm::rowsArrived(int first, int last)
{
    // Cleared first: by now the grid has already adjusted its current row for these rows.
    m_inserting = false;
    // With no target (-1), or once placed, nothing is looked for; fillFinished then decides.
    if (!m_placePending || m_targetTransId < 0)
        return;
    for (int row = first; row <= last; ++row) {
        // Only the new rows first..last are checked, so each row is looked at once; a batch of
        // rows 200 to 399 holding the target at 250 places row 250.
        if (m_model->index(row, 0).data(RegisterModel::TransIdRole).toInt() == m_targetTransId) {
            placeCurrentRow(row);
            m_placePending = false;
            return;
        }
    }
}

void TRegisterForm::fillProgressed(qsizetype rowsRead)
{
    m_progress->setText(QStringLiteral("Reading rows... %1").arg(rowsRead));
    // Becomes true once a progress report comes while the fill is still running, that is, the rows
    // took more than one slice.
    m_sliced = m_sliced || m_model->isFilling();
    // Logged at most once per fill, and only for a visible window that already has rows.
    if (!m_firstRowsLogged && m_model->isFilling() && isVisible() && m_model->rowCount() > 0) {
        m_firstRowsLogged = true;
        // Milliseconds become seconds with two decimals: 1534 ms is written as 1.53.
        m_dm.writeLog(QStringLiteral("%1: first rows shown after %2 s")
                          .arg(logName(), QString::number(double(m_fillClock.elapsed()) / 1000, 'f', 2)));
    }
}

void TRegisterForm::fillFinished()
{
    m_progress->hide();
    // The target never arrived, or was -1: the last row is chosen; with no rows at all this passes
    // -1.
    if (m_placePending) {
        placeCurrentRow(m_model->rowCount() - 1);
        m_placePending = false;
    } else if (m_targetTopRow >= 0) {
        // The current row came before the rows below it: with all of them read, the first row shown can be had.
        placeCurrentRow(m_grid->currentRow());
    }
    // Cleared whichever branch ran, so later user moves and rereads start without a kept top row.
    m_targetTopRow = -1;
    // Shown only now, since the total needs every row.
    showEndingBalance();
    // A register read at once is not worth a line.
    if (m_sliced)
        m_dm.writeLog(QStringLiteral("%1: %2 rows read in %3 s")
                          .arg(logName(), QString::number(m_model->rowCount()),
                               QString::number(double(m_fillClock.elapsed()) / 1000, 'f', 2)));
}

void TRegisterForm::fillFailed(const QString &text)
{
    m_progress->hide();
    // A failed fill drops both targets so a later user move or reread starts clean.
    m_placePending = false;
    m_targetTopRow = -1;
    m_dm.reportException(text);
}

void TRegisterForm::placeCurrentRow(int row)
{
    // Marks the move as the window's own so the currentRowChanged handler keeps the targets; the
    // top row is restored after the current row is set.
    const QScopedValueRollback placing(m_placing, true);
    m_grid->setCurrentRow(row);
    if (m_targetTopRow >= 0)
        m_grid->setTopRow(m_targetTopRow);
}

QString TRegisterForm::logName() const
{
    return QStringLiteral("Register %1 %2").arg(m_model->accountId()).arg(m_model->caption());
}

void TRegisterForm::showEndingBalance()
{
    const Currency total = m_model->endingBalance();
    m_endingBalance->setText(total.format());
    QPalette palette = m_endingBalance->palette();
    // Negative totals are red, others black, by the label's text colour.
    palette.setColor(QPalette::WindowText, total.isNegative() ? QColor(Qt::red) : QColor(Qt::black));
    m_endingBalance->setPalette(palette);
}

void TRegisterForm::editTransaction()
{
    const int transId = currentTransId();
    if (transId < 0)
        return;
    // currentTransId returned a valid id, so the current row lies within rows().
    const RegisterModel::Row row = m_model->rows().at(m_grid->currentRow());
    // A false result means no editor for that kind, which is only reported; refreshBillPaid runs
    // in either case.
    if (!m_dm.screens().editTransaction(transId, kindOf(row.source, row.destination), this))
        m_dm.prompts().message(Prompts::Kind::Information, QStringLiteral("Not yet implemented"));
    m_dm.transactions().refreshBillPaid(transId);
}

void TRegisterForm::deleteTransaction()
{
    const int transId = currentTransId();
    if (transId < 0)
        return;
    const RegisterModel::Row row = m_model->rows().at(m_grid->currentRow());
    // The filed-period check comes before the confirmation question, with a null QDate and the
    // transaction id.
    if (!FiledPeriods(m_dm).confirmChange(QDate(), transId))
        return;
    if (m_dm.prompts().ask(Prompts::Kind::Confirmation, DeleteQuestion, Prompts::Ok | Prompts::Cancel) != Prompts::Ok)
        return;
    TransactionStore &store = m_dm.transactions();
    // Cash-to-UnpaidBills rows are deleted as bill payments and Cash-to-TransferredDebts rows as
    // debt payments; every other row goes to deleteTransaction.
    if (row.source == Account::Cash && row.destination == Account::UnpaidBills)
        store.deleteBillPayment(transId);
    else if (row.source == Account::Cash && row.destination == Account::TransferredDebts)
        store.deleteDebtPayment(transId);
    else
        store.deleteTransaction(transId);
}

void TRegisterForm::filter()
{
    // No value means the user cancelled, so the filter and the view stay as they were.
    const std::optional<QString> text = m_dm.screens().selectNameFilter(m_lastFilter, this);
    if (!text)
        return;
    // Taken before the filter changes, while the current row still belongs to the old rows.
    const int transId = transIdToKeep();
    m_lastFilter = *text;
    m_model->setNameFilter(m_lastFilter);
    m_filterLabel->setText(m_model->filterText());
    // No top row is kept because the filtered rows differ from those on screen.
    refreshAt(transId);
}

void TRegisterForm::clearFilter()
{
    const int transId = transIdToKeep();
    m_model->setNameFilter(QString());
    m_filterLabel->clear();
    refreshAt(transId);
}

void TRegisterForm::keyPressEvent(QKeyEvent *event)
{
    // Esc closes only while the rows arrive: the fill is stopped first, then the MDI frame is
    // closed when the form sits in one, or else the form itself.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_model->isFilling()) {
        m_model->stopFill();
        auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
        (frame ? static_cast<QWidget *>(frame) : this)->close();
        return;
    }
    // The keypad flag is masked out so either Delete key works unmodified.
    if (event->key() == Qt::Key_Delete && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        deleteTransaction();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TRegisterForm::closeEvent(QCloseEvent *event)
{
    // Stops any fill still running before the window goes.
    m_model->stopFill();
    QWidget::closeEvent(event);
}
