/*
 * Builds one entry dialog that holds every field group of all kinds, then labels, shows, hides and
 * enables parts of it from the KindInfo it was made with. The widgets never own the row: each user
 * edit writes straight into KindEntry's record through edit(), and showRow() copies that record
 * back into the widgets. load() opens a new or stored row. OK and Next save through KindEntry
 * after a filed-period check, and Next keeps the window open for another row. Name and candidate
 * boxes are resolved, or offered as new names, when focus leaves them.
 */
#include "entry/forms/TMTypeTransactionForm.h"

#include "entry/forms/EntryFields.h"
#include "filing/FiledPeriods.h"

#include "names/NameStore.h"
#include "program/Tdm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

QLineEdit *textField(int maxLength = 0)
{
    auto *field = new QLineEdit;
    // A maxLength of zero or less keeps QLineEdit's own limit.
    if (maxLength > 0)
        field->setMaxLength(maxLength);
    return field;
}

// Advocacy radio buttons stored as BENEFIT 'B' or 'O'.
QWidget *advocacyRow(QRadioButton *&benefitted, QRadioButton *&opposed)
{
    // Each call makes its own button group, so the independent-expenditure and ballot-measure rows
    // each get an exclusive pair, returned through the reference parameters.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    benefitted = new QRadioButton(QStringLiteral("&Benefitted"));
    opposed = new QRadioButton(QStringLiteral("&Opposed"));
    auto *group = new QButtonGroup(row);
    group->addButton(benefitted);
    group->addButton(opposed);
    layout->addWidget(benefitted);
    layout->addWidget(opposed);
    layout->addStretch();
    return row;
}

} // namespace

TMTypeTransactionForm::TMTypeTransactionForm(Tdm &dm, const KindInfo &kind, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_kind(kind), m_entry(dm, kind)
{
    // configure() sets texts and visibility on widgets that build() creates, so it must come
    // second.
    build();
    configure();
}

TMTypeTransactionForm::~TMTypeTransactionForm() = default;

void TMTypeTransactionForm::build()
{
    auto *fields = new QVBoxLayout;
    m_instruction = new QLabel;
    QFont bold = m_instruction->font();
    bold.setBold(true);
    m_instruction->setFont(bold);
    fields->addWidget(m_instruction);

    auto *info = new QGroupBox(QStringLiteral("Transaction Info"));
    m_infoForm = new QFormLayout(info);
    m_name = new QComboBox;
    EntryFields::setupNameBox(m_name);
    m_name->setMinimumWidth(300);
    m_nameLabel = new QLabel;
    // The buddy lets the mnemonic in the label text, set later by configure(), move focus to the
    // field.
    m_nameLabel->setBuddy(m_name);
    m_infoForm->addRow(m_nameLabel, m_name);
    m_date = EntryFields::dateField();
    m_dateLabel = new QLabel;
    m_dateLabel->setBuddy(m_date);
    m_infoForm->addRow(m_dateLabel, m_date);
    m_amount = EntryFields::moneyField();
    m_infoForm->addRow(QStringLiteral("&Amount"), m_amount);
    m_checkNo = textField(10);
    m_checkNo->setMaximumWidth(120);
    m_infoForm->addRow(QStringLiteral("Check #"), m_checkNo);
    m_memo = textField(70);
    m_memo->setToolTip(QStringLiteral("Comment Regarding Transaction"));
    m_infoForm->addRow(QStringLiteral("&Memo"), m_memo);
    fields->addWidget(info);

    m_additional = new QGroupBox(QStringLiteral("Additional Info"));
    auto *additional = new QFormLayout(m_additional);
    m_receipt = textField();
    m_batch = textField();
    additional->addRow(QStringLiteral("Receipt #"), m_receipt);
    additional->addRow(QStringLiteral("Batch #"), m_batch);
    fields->addWidget(m_additional);

    m_eventGroup = new QGroupBox(QStringLiteral("Event Info"));
    auto *event = new QFormLayout(m_eventGroup);
    m_event = textField();
    m_eventDate = EntryFields::dateField();
    event->addRow(QStringLiteral("&Event"), m_event);
    event->addRow(QStringLiteral("Event Date"), m_eventDate);
    fields->addWidget(m_eventGroup);

    m_ieGroup = new QGroupBox(QStringLiteral("Independent Expenditure Info"));
    auto *ie = new QFormLayout(m_ieGroup);
    ie->addRow(QStringLiteral("&Advocacy"), advocacyRow(m_ieBenefitted, m_ieOpposed));
    m_candidate = new QComboBox;
    EntryFields::setupNameBox(m_candidate);
    ie->addRow(QStringLiteral("Candidate"), m_candidate);
    fields->addWidget(m_ieGroup);

    m_bmGroup = new QGroupBox(QStringLiteral("Ballot Measure Info"));
    auto *bm = new QFormLayout(m_bmGroup);
    bm->addRow(QStringLiteral("&Advocacy"), advocacyRow(m_bmBenefitted, m_bmOpposed));
    m_entity = textField();
    bm->addRow(QStringLiteral("Ballot Measure ID"), m_entity);
    fields->addWidget(m_bmGroup);

    m_ikGroup = new QGroupBox(QStringLiteral("In-Kind Info"));
    auto *ik = new QVBoxLayout(m_ikGroup);
    m_expended = new QCheckBox(QStringLiteral("Expended Immediately"));
    ik->addWidget(m_expended);
    fields->addWidget(m_ikGroup);

    m_advGroup = new QGroupBox(QStringLiteral("Advertising Info"));
    auto *adv = new QFormLayout(m_advGroup);
    m_startDate = EntryFields::dateField();
    m_endDate = EntryFields::dateField();
    m_mediaType = textField(30);
    adv->addRow(QStringLiteral("Start Date"), m_startDate);
    adv->addRow(QStringLiteral("End Date"), m_endDate);
    adv->addRow(QStringLiteral("Media Type"), m_mediaType);
    fields->addWidget(m_advGroup);
    m_lastChanged = new QLabel;
    m_lastChanged->setObjectName(QStringLiteral("LastChangedLabel"));
    fields->addWidget(m_lastChanged);
    fields->addStretch();

    auto *buttons = new QVBoxLayout;
    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setToolTip(QStringLiteral("Add this transaction and close window"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setToolTip(QStringLiteral("Cancel transaction and close window"));
    m_next = new QPushButton(QStringLiteral("Next"));
    m_next->setToolTip(QStringLiteral("Add this transaction and prepare to enter next one"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_next);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_ok, &QPushButton::clicked, this, &TMTypeTransactionForm::okClick);
    connect(m_next, &QPushButton::clicked, this, &TMTypeTransactionForm::nextClick);
    connect(m_cancel, &QPushButton::clicked, this, &TMTypeTransactionForm::reject);

    // User edits go straight into the row; showRow() fills the widgets without these signals.
    auto text = [this](QLineEdit *field, QString TransactionRecord::*column) {
        // Each field is bound to one string column through a member pointer. The value is stored
        // trimmed, so typing " abc " stores "abc" while the field still shows the spaces.
        connect(field, &QLineEdit::textEdited, this,
                [this, column](const QString &value) { m_entry.edit().*column = value.trimmed(); });
    };
    text(m_checkNo, &TransactionRecord::refNo);
    text(m_memo, &TransactionRecord::transMemo);
    text(m_receipt, &TransactionRecord::receiptNo);
    text(m_batch, &TransactionRecord::depositBatch);
    text(m_event, &TransactionRecord::eventCode);
    text(m_entity, &TransactionRecord::entityId);
    text(m_mediaType, &TransactionRecord::mediaType);
    auto date = [this](QLineEdit *field, QDate TransactionRecord::*column) {
        connect(field, &QLineEdit::textEdited, this,
                [this, field, column] { m_entry.edit().*column = EntryFields::dateOf(field); });
    };
    date(m_date, &TransactionRecord::transDate);
    date(m_eventDate, &TransactionRecord::eventDate);
    date(m_startDate, &TransactionRecord::startDate);
    date(m_endDate, &TransactionRecord::endDate);
    // The amount is stored on every keystroke. When editing ends, the field is redrawn from the
    // stored amount, so the shown value is the one that will be saved.
    connect(m_amount, &QLineEdit::textEdited, this, [this] { m_entry.edit().amount = EntryFields::moneyOf(m_amount); });
    connect(m_amount, &QLineEdit::editingFinished, this,
            [this] { EntryFields::setMoney(m_amount, m_entry.record().amount); });
    // clicked is used rather than toggled, so setChecked in showRow() writes nothing. Both
    // advocacy pairs write the same benefit column.
    for (QRadioButton *button : {m_ieBenefitted, m_bmBenefitted, m_ieOpposed, m_bmOpposed}) {
        const bool benefitted = button == m_ieBenefitted || button == m_bmBenefitted;
        connect(button, &QRadioButton::clicked, this, [this, benefitted] {
            m_entry.edit().benefit = benefitted ? QStringLiteral("B") : QStringLiteral("O");
        });
    }
    // Picking from the list stores the item's id directly.
    connect(m_name, &QComboBox::activated, this,
            [this](int index) { m_entry.edit().nameId = m_name->itemData(index).toInt(); });
    connect(m_name->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &typed) {
        // Typed text that matches no listed name sets nameId to 0 until nameLeft resolves it or
        // adds the name.
        m_entry.edit().nameId = EntryFields::matchingName(m_nameList, typed).value_or(0);
    });
    connect(m_candidate, &QComboBox::activated, this,
            [this](int index) { m_entry.edit().candidateId = m_candidate->itemData(index).toInt(); });
    // An unmatched candidate becomes no value at all, whereas an unmatched name becomes 0.
    connect(m_candidate->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &typed) {
        const auto id = EntryFields::matchingName(m_candidateList, typed);
        m_entry.edit().candidateId = id ? std::optional<int>(*id) : std::nullopt;
    });
    // Both boxes are filtered for focus leaving them, which triggers nameLeft().
    m_name->installEventFilter(this);
    m_candidate->installEventFilter(this);
}

void TMTypeTransactionForm::configure()
{
    setWindowTitle(m_kind.caption);
    m_instruction->setText(m_kind.instruction);
    m_instruction->setVisible(!m_kind.instruction.isEmpty());
    m_nameLabel->setText(m_kind.nameLabel);
    m_dateLabel->setText(m_kind.dateLabel);
    // setRowVisible hides the label and the field of a row together.
    m_infoForm->setRowVisible(m_name, !m_kind.noName);
    m_infoForm->setRowVisible(m_checkNo, m_kind.shows(KindGroup::CheckNumber));
    m_memo->setEnabled(m_kind.memo != MemoRule::Disabled);
    m_additional->setVisible(m_kind.shows(KindGroup::AdditionalInfo));
    m_eventGroup->setVisible(m_kind.shows(KindGroup::EventInfo));
    m_ieGroup->setVisible(m_kind.shows(KindGroup::IndependentExpenditureInfo));
    m_bmGroup->setVisible(m_kind.shows(KindGroup::BallotMeasureInfo));
    m_ikGroup->setVisible(m_kind.shows(KindGroup::InKindInfo));
    m_advGroup->setVisible(m_kind.shows(KindGroup::AdvertisingInfo));
    // The name and candidate lists depend on the kind, so they are filled here, after the kind's
    // groups are settled.
    fillNames();
    fillCandidates();
    alignLabels();
}

void TMTypeTransactionForm::alignLabels()
{
    // One label column for every group, so the fields of the groups line up.
    QList<QWidget *> labels;
    int width = 0;
    // Labels in hidden groups are measured too, so the label column has the same width whichever
    // groups the kind shows.
    for (QFormLayout *form : findChildren<QFormLayout *>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            if (QLayoutItem *item = form->itemAt(row, QFormLayout::LabelRole); item && item->widget()) {
                labels.append(item->widget());
                width = std::max(width, item->widget()->sizeHint().width());
            }
        }
    }
    for (QWidget *label : labels)
        label->setMinimumWidth(width);
}

// Returns the first group box whose title matches the fixed text given in build() exactly, for
// example "Event Info", or nullptr if none matches.
QGroupBox *TMTypeTransactionForm::group(const QString &title) const
{
    for (QGroupBox *box : findChildren<QGroupBox *>()) {
        if (box->title() == title)
            return box;
    }
    return nullptr;
}

bool TMTypeTransactionForm::load(const OpenRequest &request)
{
    if (request.mode == OpenRequest::EditMode) {
        // A row that cannot be opened returns false. KindEntryWindows then deletes the form
        // without showing it.
        if (!m_entry.openEdit(request.transId))
            return false;
        // In edit mode Next is hidden and OK becomes the default button, so Enter saves and
        // closes.
        m_next->hide();
        m_next->setDefault(false);
        m_ok->setDefault(true);
        m_ok->setText(QStringLiteral("OK"));
        // Expending again on every edit would expend the contribution twice.
        m_expended->setChecked(false);
        m_expended->setEnabled(false);
    } else {
        m_entry.openNew();
        m_next->show();
        m_ok->setDefault(false);
        m_next->setDefault(true);
        // New rows start with Expended Immediately checked and still changeable.
        m_expended->setChecked(true);
        m_expended->setEnabled(true);
    }
    // A new row has no change date, and so no line.
    const TransactionRecord &r = m_entry.record();
    m_lastChanged->setText(m_entry.newMode() ? QString() : DataModule::lastChangedText(r.modifiedUser, r.modifiedDate));
    // The label is hidden when empty, so a new row shows no blank line.
    m_lastChanged->setVisible(!m_lastChanged->text().isEmpty());
    showRow();
    focusFirst();
    return true;
}

void TMTypeTransactionForm::fillNames()
{
    m_nameList = m_entry.nameChoices();
    EntryFields::fillNameBox(m_name, m_nameList);
}

void TMTypeTransactionForm::fillCandidates()
{
    // Candidates are loaded only for kinds that show the independent-expenditure group; every
    // other kind gets an empty list.
    m_candidateList = m_kind.shows(KindGroup::IndependentExpenditureInfo) ? m_entry.candidateChoices()
                                                                          : QList<KindEntry::NameChoice>();
    EntryFields::fillNameBox(m_candidate, m_candidateList);
}

void TMTypeTransactionForm::showRow()
{
    m_showing = true;
    const TransactionRecord &r = m_entry.record();
    EntryFields::selectName(m_name, r.nameId);
    EntryFields::setDate(m_date, r.transDate);
    // An untouched new row shows an empty amount rather than a zero, so the user types into a
    // blank field. A modified or stored row shows its amount.
    if (m_entry.row().modified || !m_entry.newMode())
        EntryFields::setMoney(m_amount, r.amount);
    else
        m_amount->clear();
    m_checkNo->setText(r.refNo);
    m_memo->setText(r.transMemo);
    m_receipt->setText(r.receiptNo);
    m_batch->setText(r.depositBatch);
    m_event->setText(r.eventCode);
    EntryFields::setDate(m_eventDate, r.eventDate);
    for (auto [benefitted, opposed] :
         {std::pair{m_ieBenefitted, m_ieOpposed}, std::pair{m_bmBenefitted, m_bmOpposed}}) {
        for (QRadioButton *button : {benefitted, opposed}) {
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(true);
        }
        // Both advocacy pairs show the same BENEFIT code, and any other value checks no button
        // here.
        if (r.benefit == QLatin1String("B"))
            benefitted->setChecked(true);
        else if (r.benefit == QLatin1String("O"))
            opposed->setChecked(true);
    }
    // A row without a candidate selects id 0, which leaves the box empty when no listed name has
    // that id.
    EntryFields::selectName(m_candidate, r.candidateId.value_or(0));
    m_entity->setText(r.entityId);
    EntryFields::setDate(m_startDate, r.startDate);
    EntryFields::setDate(m_endDate, r.endDate);
    m_mediaType->setText(r.mediaType);
    m_showing = false;
}

void TMTypeTransactionForm::focusFirst()
{
    // Kinds with noName hide the name row, so focus starts at the date.
    if (m_kind.noName)
        m_date->setFocus();
    else
        m_name->setFocus();
}

void TMTypeTransactionForm::focusField(KindEntry::Field field)
{
    // Field::None leaves focus where it is.
    switch (field) {
    case KindEntry::Field::Name:
        m_name->setFocus();
        break;
    case KindEntry::Field::Amount:
        m_amount->setFocus();
        break;
    case KindEntry::Field::Date:
        m_date->setFocus();
        break;
    case KindEntry::Field::Candidate:
        m_candidate->setFocus();
        break;
    case KindEntry::Field::Memo:
        m_memo->setFocus();
        break;
    case KindEntry::Field::None:
        break;
    }
}

QString TMTypeTransactionForm::shownName() const
{
    // save() receives the text the box shows, which can differ from the name behind the stored id.
    return m_name->currentText();
}

void TMTypeTransactionForm::closeWindow()
{
    // m_closing is set before rejecting, so that reject() and the focus filter neither ask again
    // nor offer names while the window closes.
    m_entry.discard();
    m_closing = true;
    QDialog::reject();
}

void TMTypeTransactionForm::okClick()
{
    // Moving focus to the button first makes any name box or amount field lose focus, so their
    // resolving and reformatting run before the row is checked and saved.
    m_ok->setFocus();
    // With nothing changed, the window closes with no save and no filed-period question.
    if (!m_entry.hasUnsavedChanges()) {
        closeWindow();
        return;
    }
    if (!confirmFiledPeriod())
        return;
    if (m_entry.save(shownName(), m_expended->isChecked())) {
        m_closing = true;
        accept();
    } else {
        // On a failed save, focus goes to the field KindEntry names as the problem.
        focusField(m_entry.focusField());
    }
}

void TMTypeTransactionForm::nextClick()
{
    m_next->setFocus();
    if (!m_entry.hasUnsavedChanges()) {
        closeWindow();
        return;
    }
    if (!confirmFiledPeriod())
        return;
    if (m_entry.save(shownName(), m_expended->isChecked())) {
        // After a successful save, the window shows the record KindEntry now holds and returns
        // focus to the first field, ready for another entry.
        showRow();
        focusFirst();
    } else {
        focusField(m_entry.focusField());
    }
}

bool TMTypeTransactionForm::confirmFiledPeriod()
{
    // A new row passes 0 because it has no stored id. A stored row passes its id, so a row already
    // stored in a filed period is asked about as well.
    return FiledPeriods(m_dm).confirmChange(m_entry.record().transDate,
                                            m_entry.newMode() ? 0 : m_entry.record().transId);
}

void TMTypeTransactionForm::reject()
{
    // Cancel, Escape and the close button all come here. The window closes without asking once
    // m_closing is set, and otherwise only when KindEntry confirms.
    if (m_closing || m_entry.confirmClose())
        closeWindow();
}

void TMTypeTransactionForm::nameLeft(QComboBox *box, bool candidate)
{
    const QString typed = box->currentText().trimmed();
    const auto &list = candidate ? m_candidateList : m_nameList;
    // Empty text leaves the box and the row as they are.
    if (typed.isEmpty())
        return;
    // A matched candidate id is always written. A matched name id is written only when it differs
    // from the record, so leaving an unchanged name box makes no edit() call.
    if (const auto id = EntryFields::matchingName(list, typed)) {
        if (candidate)
            m_entry.edit().candidateId = *id;
        else if (m_entry.record().nameId != *id)
            m_entry.edit().nameId = *id;
        EntryFields::selectName(box, *id);
        return;
    }
    // m_offering keeps the filter from calling back in while the add-name offer holds focus.
    m_offering = true;
    // Candidate offers pass name type 7, and other names pass the kind's single name type.
    const int newId = m_dm.names().offerToAddName(typed, candidate ? 7 : m_entry.singleNameType());
    // A positive id means the name was added. Its list is refilled so the new name can be
    // selected, and its id is stored in the row.
    if (newId > 0) {
        if (candidate) {
            fillCandidates();
            m_entry.edit().candidateId = newId;
        } else {
            fillNames();
            m_entry.edit().nameId = newId;
        }
        EntryFields::selectName(box, newId);
    }
    // Focus returns to the box whether or not a name was added.
    box->setFocus();
    m_offering = false;
}

bool TMTypeTransactionForm::eventFilter(QObject *watched, QEvent *event)
{
    // Focus leaving for the Cancel button is ignored, so cancelling never triggers a name offer.
    // Focus lost to the box's own drop-down list is ignored as well.
    if (event->type() == QEvent::FocusOut && !m_offering && !m_closing &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason &&
        (watched == m_name || watched == m_candidate) && QApplication::focusWidget() != m_cancel) {
        nameLeft(static_cast<QComboBox *>(watched), watched == m_candidate);
    }
    return QDialog::eventFilter(watched, event);
}
