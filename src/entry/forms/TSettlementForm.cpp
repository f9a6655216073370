/*
 * A dialog that lists rows for one settlement kind in a ledger grid and collects a date, an
 * optional amount and a text for the selected row. All screen-specific choices come from the
 * SettlementSetup held inside MasterSettlement: captions, which fields exist, field order and
 * button order. The constructor builds the widgets and then loads the list; selecting a row copies
 * that row's amount into the amount field. Main and Next first have FiledPeriods confirm the date,
 * then hand the row and the entry to MasterSettlement, which decides whether to close, refocus a
 * field or move on.
 */
#include "entry/forms/TSettlementForm.h"

#include "entry/forms/EntryFields.h"
#include "filing/FiledPeriods.h"

#include "program/Tdm.h"
#include "ui/TDBLedger.h"
#include "ui/TStatusForm.h"
#include "ui/WaitCursor.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The least width of a name; names share whatever the dates and amounts leave.
constexpr int NameWidth = 280;

} // namespace

TSettlementForm::TSettlementForm(Tdm &dm, SettlementSetup setup, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_settlement(dm, std::move(setup))
{
    // build must come first: load fills the fields, selects and focuses the grid, and all of this
    // needs the widgets to exist.
    build();
    load();
}

// The fields lose focus while the dialog takes them down; their handlers must not run on a half-destroyed form.
TSettlementForm::~TSettlementForm()
{
    if (m_amount)
        disconnect(m_amount, nullptr, this, nullptr);
}

void TSettlementForm::build()
{
    const SettlementSetup &s = setup();
    setWindowTitle(s.caption);

    m_title = new QLabel(s.listTitle, this);
    m_title->setObjectName(QStringLiteral("ListTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);

    m_grid = new TDBLedger(this);
    m_grid->setObjectName(QStringLiteral("MasterGrid"));
    m_grid->setRowHeight(17);
    const MasterListModel &model = m_settlement.list();
    const auto fixed = TDBLedgerWidthType::laFixed;
    const auto variable = TDBLedgerWidthType::laVariable;
    TDBLedgerRowDefItem *line = m_grid->addRow();
    // One cell per model column on the first ledger line. Dates are centred at a fixed width,
    // names are variable with at least NameWidth, and every other kind is treated as money,
    // right-aligned and fixed.
    for (int column = 0; column < model.columnCount(); ++column) {
        switch (model.columnKind(column)) {
        case MasterListModel::Date:
            m_grid->addCell(line, column, QString(), fixed, 0, Qt::AlignHCenter)->setFitText(TDBLedger::dateFitText());
            break;
        case MasterListModel::Name:
            m_grid->addCell(line, column, QString(), variable, NameWidth);
            break;
        case MasterListModel::Memo:
            break; // a line of its own below
        default:
            m_grid->addCell(line, column, QString(), fixed, 0, Qt::AlignRight)->setFitText(TDBLedger::moneyFitText());
            break;
        }
    }
    // A negative result means the list has no memo column, and each row then keeps a single line.
    const int memo = model.columnOf(MasterListModel::Memo);
    if (memo >= 0) {
        TDBLedgerRowDefItem *second = m_grid->addRow();
        second->setColor(Qt::white);
        m_grid->addCell(second, memo, QString(), variable, NameWidth);
    }
    m_grid->setModel(&m_settlement.list());
    // Room for eight lines plus a few pixels, and never narrower than a full line of cells.
    m_grid->setMinimumHeight(8 * m_grid->linePitch() + 4);
    m_grid->setMinimumWidth(m_grid->fullLineWidth());
    m_title->setBuddy(m_grid);
    connect(m_grid, &TDBLedger::currentRowChanged, this, &TSettlementForm::rowSelected);

    m_main = new QPushButton(s.mainButton, this);
    m_main->setObjectName(QStringLiteral("MainBtn"));
    m_main->setToolTip(s.mainButtonHint);
    m_next = new QPushButton(QStringLiteral("Next"), this);
    m_next->setObjectName(QStringLiteral("NextBtn"));
    m_next->setToolTip(QStringLiteral("Add this transaction and prepare to enter next one"));
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("CloseBtn"));
    // Enter anywhere, on the other buttons too, presses Next.
    m_main->setAutoDefault(false);
    m_close->setAutoDefault(false);
    m_next->setAutoDefault(false);
    m_next->setDefault(true);
    connect(m_main, &QPushButton::clicked, this, &TSettlementForm::mainClick);
    connect(m_next, &QPushButton::clicked, this, &TSettlementForm::nextClick);
    connect(m_close, &QPushButton::clicked, this, &TSettlementForm::reject);

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    // When closeBeforeNext holds, Close sits between the main button and Next; otherwise Next
    // comes second.
    const QList<QPushButton *> order = s.closeBeforeNext() ? QList<QPushButton *>{m_main, m_close, m_next}
                                                           : QList<QPushButton *>{m_main, m_next, m_close};
    // All three buttons share one minimum width: the width of "Process" in this dialog's font plus
    // 40 pixels.
    const int buttonWidth = fontMetrics().horizontalAdvance(QStringLiteral("Process")) + 40;
    for (QPushButton *button : order) {
        button->setMinimumWidth(buttonWidth);
        buttons->addWidget(button);
    }
    buttons->addStretch();

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(buildFields());
    bottom->addStretch(1);
    bottom->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    layout->addWidget(m_title);
    layout->addWidget(m_grid, 1);
    layout->addSpacing(4);
    layout->addLayout(bottom);

    // After the grid, Tab goes to the first field buildFields placed. That is the date when
    // closeBeforeNext holds or there is no amount field, else the amount.
    setTabOrder(m_grid, s.closeBeforeNext() || !m_amount ? m_date : m_amount);
    // The width comes from the layout and the height starts at 420. The grid takes any extra
    // height through its stretch factor of 1.
    resize(sizeHint().width(), 420);
}

QWidget *TSettlementForm::buildFields()
{
    const SettlementSetup &s = setup();
    m_date = EntryFields::dateField();
    m_date->setObjectName(QStringLiteral("DateEdit"));
    m_date->setToolTip(QStringLiteral("Date of Transaction"));
    if (s.hasAmount) {
        m_amount = EntryFields::moneyField();
        m_amount->setObjectName(QStringLiteral("AmountEdit"));
        m_amount->setToolTip(QStringLiteral("Amount of Transaction"));
    }
    m_text = new QLineEdit;
    m_text->setObjectName(QStringLiteral("TextEdit"));
    m_text->setMaxLength(s.textMaxLength);
    // A check number is short; a memo takes a line.
    if (s.textMaxLength <= 10)
        m_text->setFixedWidth(m_text->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16);
    else
        m_text->setMinimumWidth(280);
    // The fields start blank (an invalid date, a default Currency); load overwrites them with the
    // opening entry.
    EntryFields::setDate(m_date, QDate());
    QLabel *amountLabel = nullptr;
    if (m_amount) {
        EntryFields::setMoney(m_amount, Currency());
        // On leaving the amount field, its text is read back and rewritten, so whatever was typed
        // is shown the way setMoney writes it.
        connect(m_amount, &QLineEdit::editingFinished, this,
                [this] { EntryFields::setMoney(m_amount, EntryFields::moneyOf(m_amount)); });
        amountLabel = new QLabel(QStringLiteral("&Amount"));
        amountLabel->setBuddy(m_amount);
    }

    m_dateLabel = new QLabel(s.dateLabel);
    m_dateLabel->setBuddy(m_date);
    m_textLabel = new QLabel(s.textLabel);
    m_textLabel->setBuddy(m_text);

    QWidget *box = nullptr;
    // An empty entryGroup gives a plain widget without margins. Otherwise a titled group box is
    // used, and entryGroup() returns it.
    if (s.entryGroup.isEmpty()) {
        box = new QWidget;
    } else {
        m_group = new QGroupBox(s.entryGroup);
        m_group->setObjectName(QStringLiteral("EntryGroup"));
        box = m_group;
    }
    auto *form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    if (!m_group)
        form->setContentsMargins(0, 0, 0, 0);
    // The loan screens ask for the date first; the bill screens start from the amount the list offers.
    if (s.closeBeforeNext()) {
        form->addRow(m_dateLabel, m_date);
        if (m_amount)
            form->addRow(amountLabel, m_amount);
    } else {
        form->addRow(amountLabel, m_amount);
        form->addRow(m_dateLabel, m_date);
    }
    form->addRow(m_textLabel, m_text);
    return box;
}

void TSettlementForm::load()
{
    WaitCursor wait(setup().isPayment());
    // A failed read is only recorded for loaded(); the form is still fully set up.
    m_loaded = m_settlement.load();
    showEntry(m_settlement.openingEntry());
    m_grid->setCurrentRow(0);
    // Called directly so the first row's amount reaches the field whether or not setCurrentRow
    // emitted currentRowChanged.
    rowSelected(m_grid->currentRow());
    m_grid->setFocus(Qt::OtherFocusReason);
}

void TSettlementForm::rowSelected(int row)
{
    // When amountForRow offers nothing, or the screen has no amount field, the field keeps what it
    // had.
    const auto amount = m_settlement.amountForRow(row);
    if (amount && m_amount)
        EntryFields::setMoney(m_amount, *amount);
}

MasterSettlement::Entry TSettlementForm::entered() const
{
    // An amount-less screen reports a default Currency, and the text is trimmed of surrounding
    // blanks.
    return {EntryFields::dateOf(m_date), m_amount ? EntryFields::moneyOf(m_amount) : Currency(),
            m_text->text().trimmed()};
}

void TSettlementForm::showEntry(const MasterSettlement::Entry &entry)
{
    EntryFields::setDate(m_date, entry.date);
    if (m_amount)
        EntryFields::setMoney(m_amount, entry.amount);
    m_text->setText(entry.text);
}

void TSettlementForm::focusField(MasterSettlement::Field field)
{
    switch (field) {
    case MasterSettlement::Field::Date:
        m_date->setFocus();
        m_date->selectAll();
        break;
    case MasterSettlement::Field::Amount:
        if (m_amount) {
            m_amount->setFocus();
            m_amount->selectAll();
        }
        break;
    case MasterSettlement::Field::None:
        break;
    }
}

void TSettlementForm::mainClick()
{
    // The filed-period check runs before any posting; declining it leaves the fields as typed and
    // the dialog open.
    if (!FiledPeriods(m_dm).confirmChange(entered().date))
        return;
    // settle works on the grid's current row. On failure, focus goes to the field MasterSettlement
    // names.
    if (m_settlement.settle(m_grid->currentRow(), entered()))
        accept();
    else
        focusField(m_settlement.focusField());
}

void TSettlementForm::reloadShowingStatus(const std::function<void()> &reload)
{
    const SettlementSetup &s = setup();
    WaitCursor wait(s.isPayment());
    // Without a status message, the reload just runs under the wait cursor.
    if (s.reloadStatus.isEmpty()) {
        reload();
        return;
    }
    // The status box is created once, as a child of this dialog, and reused on later Next clicks.
    if (!m_status) {
        m_status = new TStatusForm(this);
        m_status->setWindowTitle(QStringLiteral("Please wait ..."));
        m_status->setBusy();
    }
    m_status->setMessage(s.reloadStatus);
    m_status->show();
    // Lets the box paint before the blocking reload, while holding back user input so no click
    // reaches the form midway.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    reload();
    m_status->hide();
}

void TSettlementForm::nextClick()
{
    if (!FiledPeriods(m_dm).confirmChange(entered().date))
        return;
    // MasterSettlement receives this wrapper and decides whether to re-read; the form only frames
    // each re-read with the status box.
    const auto scope = [this](const std::function<void()> &reload) { reloadShowingStatus(reload); };
    // Refused refocuses the named field and Closing accepts the dialog. Continue selects the row
    // MasterSettlement picked, shows its next entry and focuses the date.
    switch (m_settlement.next(m_grid->currentRow(), entered(), scope)) {
    case MasterSettlement::NextOutcome::Refused:
        focusField(m_settlement.focusField());
        break;
    case MasterSettlement::NextOutcome::Closing:
        accept();
        break;
    case MasterSettlement::NextOutcome::Continue:
        m_grid->setCurrentRow(m_settlement.selectedRow());
        showEntry(m_settlement.nextEntry());
        m_date->setFocus();
        break;
    }
}
