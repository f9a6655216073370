/*
 * Shows one stored transaction in a modal dialog and writes it back only when a field has changed.
 * load() fills the widgets and keeps two copies of the row. collect() reads the widgets into the
 * working copy, and okClick() compares that copy with the loaded one before it asks about filed
 * periods and applies the row through GeneralEntry. The name box is checked when it loses focus:
 * typed text that matches no listed name leads to an offer to add the name, and then the list is
 * refilled.
 */
#include "entry/forms/TGeneralTransactionForm.h"

#include "entry/forms/EntryFields.h"
#include "filing/FiledPeriods.h"

#include "names/NameStore.h"
#include "program/Tdm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TGeneralTransactionForm::TGeneralTransactionForm(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_entry(dm)
{
    setWindowTitle(QStringLiteral("General Transaction"));
    auto *form = new QFormLayout;
    m_name = new QComboBox;
    EntryFields::setupNameBox(m_name);
    m_name->setMinimumWidth(300);
    form->addRow(QStringLiteral("&Name"), m_name);
    m_date = EntryFields::dateField();
    form->addRow(QStringLiteral("&Date"), m_date);
    m_amount = EntryFields::moneyField();
    form->addRow(QStringLiteral("&Amount"), m_amount);
    m_from = new QComboBox;
    m_to = new QComboBox;
    // Both account boxes get the same list, with the account id as item data, so load() can find
    // each side with findData.
    for (const auto &[id, name] : m_entry.accounts()) {
        m_from->addItem(name, id);
        m_to->addItem(name, id);
    }
    // The accounts are only shown. collect() never reads these boxes, so the account pair of the
    // loaded row is written back unchanged.
    m_from->setEnabled(false);
    m_to->setEnabled(false);
    form->addRow(QStringLiteral("From Account"), m_from);
    form->addRow(QStringLiteral("To Account"), m_to);
    m_memo = new QLineEdit;
    m_memo->setMaxLength(70);
    form->addRow(QStringLiteral("&Memo"), m_memo);
    m_refNo = new QLineEdit;
    m_refNo->setMaxLength(10);
    form->addRow(QStringLiteral("&Refno"), m_refNo);
    auto *advocacy = new QWidget;
    auto *advocacyLayout = new QHBoxLayout(advocacy);
    advocacyLayout->setContentsMargins(0, 0, 0, 0);
    m_benefitted = new QRadioButton(QStringLiteral("Benefitted"));
    m_opposed = new QRadioButton(QStringLiteral("Opposed"));
    auto *group = new QButtonGroup(advocacy);
    group->addButton(m_benefitted);
    group->addButton(m_opposed);
    advocacyLayout->addWidget(m_benefitted);
    advocacyLayout->addWidget(m_opposed);
    advocacyLayout->addStretch();
    form->addRow(QStringLiteral("Advocacy"), advocacy);

    auto *additional = new QGroupBox(QStringLiteral("Additional Information"));
    auto *additionalForm = new QFormLayout(additional);
    m_receipt = new QLineEdit;
    m_event = new QLineEdit;
    additionalForm->addRow(QStringLiteral("Receipt #"), m_receipt);
    additionalForm->addRow(QStringLiteral("Event Code"), m_event);

    m_lastChanged = new QLabel;
    m_lastChanged->setObjectName(QStringLiteral("LastChangedLabel"));

    auto *fields = new QVBoxLayout;
    fields->addLayout(form);
    fields->addWidget(additional);
    fields->addWidget(m_lastChanged);
    auto *buttons = new QVBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, &TGeneralTransactionForm::okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Once editing ends, the typed amount is rewritten in the shown two-decimal form, so the field
    // displays what collect() will read.
    connect(m_amount, &QLineEdit::editingFinished, this,
            [this] { EntryFields::setMoney(m_amount, EntryFields::moneyOf(m_amount)); });
    // The filter watches the name box for focus leaving it, to offer adding a typed name that is
    // not listed.
    m_name->installEventFilter(this);
    fillNames();
}

void TGeneralTransactionForm::fillNames()
{
    // The choices come from the individual-contribution kind's full name list. m_names is kept so
    // that typed text can be matched against it later.
    m_names = KindEntry(m_dm, kindInfo(TransactionKind::ReceiveIndividualContribution)).allNameChoices();
    EntryFields::fillNameBox(m_name, m_names);
}

bool TGeneralTransactionForm::load(int transId)
{
    const auto record = m_entry.load(transId);
    if (!record)
        return false;
    m_record = *record;
    // This untouched copy is what okClick() compares the collected row against.
    m_loaded = *record;
    EntryFields::selectName(m_name, m_record.nameId);
    EntryFields::setDate(m_date, m_record.transDate);
    EntryFields::setMoney(m_amount, m_record.amount);
    // If the stored account id is not in the list, findData returns -1 and the box shows nothing.
    m_from->setCurrentIndex(m_from->findData(m_record.debitAccountId));
    m_to->setCurrentIndex(m_to->findData(m_record.creditAccountId));
    m_memo->setText(m_record.transMemo);
    m_refNo->setText(m_record.refNo);
    // A BENEFIT value other than "B" or "O" checks neither button.
    m_benefitted->setChecked(m_record.benefit == QLatin1String("B"));
    m_opposed->setChecked(m_record.benefit == QLatin1String("O"));
    m_receipt->setText(m_record.receiptNo);
    m_event->setText(m_record.eventCode);
    m_lastChanged->setText(DataModule::lastChangedText(m_record.modifiedUser, m_record.modifiedDate));
    return true;
}

void TGeneralTransactionForm::collect()
{
    // Typed text that matches a listed name wins over the current index, because the index of an
    // editable box can still point at an earlier pick. If neither gives a name, nameId keeps its
    // loaded value.
    const int index = m_name->currentIndex();
    if (const auto id = EntryFields::matchingName(m_names, m_name->currentText()))
        m_record.nameId = *id;
    else if (index >= 0)
        m_record.nameId = m_name->itemData(index).toInt();
    m_record.transDate = EntryFields::dateOf(m_date);
    m_record.amount = EntryFields::moneyOf(m_amount);
    m_record.transMemo = m_memo->text().trimmed();
    m_record.refNo = m_refNo->text().trimmed();
    // With neither button checked, benefit keeps its loaded value, so a stored code other than B
    // or O survives a save.
    if (m_benefitted->isChecked())
        m_record.benefit = QStringLiteral("B");
    else if (m_opposed->isChecked())
        m_record.benefit = QStringLiteral("O");
    m_record.receiptNo = m_receipt->text().trimmed();
    m_record.eventCode = m_event->text().trimmed();
}

void TGeneralTransactionForm::okClick()
{
    collect();
    // Nothing changed: nothing to write, and nothing to ask about a filed period.
    if (m_record == m_loaded) {
        accept();
        return;
    }
    // The check is given the new date and the row id. A refusal returns with the dialog still open
    // and nothing written.
    if (!FiledPeriods(m_dm).confirmChange(m_record.transDate, m_record.transId))
        return;
    // If apply() fails, the dialog stays open so the entry can be corrected.
    if (m_entry.apply(m_record))
        accept();
}

bool TGeneralTransactionForm::edit(Tdm &dm, int transId, const QPoint &position, QWidget *parent)
{
    // The form lives on the stack for the length of exec(). The result is true only when the
    // dialog is accepted, and false when the row cannot be loaded.
    TGeneralTransactionForm form(dm, parent);
    if (!form.load(transId))
        return false;
    form.move(position);
    return form.exec() == QDialog::Accepted;
}

bool TGeneralTransactionForm::eventFilter(QObject *watched, QEvent *event)
{
    // m_offering stops this from running again while the add-name offer has focus. Focus lost to
    // the box's own drop-down list (popup reason) is not treated as leaving the field.
    if (watched == m_name && event->type() == QEvent::FocusOut && !m_offering &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        const QString typed = m_name->currentText().trimmed();
        if (!typed.isEmpty() && !EntryFields::matchingName(m_names, typed)) {
            m_offering = true;
            const int newId = m_dm.names().offerToAddName(typed, 1);
            // A positive id means the name was added. The list is refilled so the new name can be
            // selected, and it is stored in the row.
            if (newId > 0) {
                fillNames();
                EntryFields::selectName(m_name, newId);
                m_record.nameId = newId;
            }
            m_offering = false;
        }
    }
    // The event is always passed on, so the box still handles its own focus change.
    return QDialog::eventFilter(watched, event);
}
