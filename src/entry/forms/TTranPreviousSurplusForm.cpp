/*
 * A modal dialog that edits one PreviousSurplusEntry. The amount and date fields start from the
 * entry's row and are written back into the entry when OK is pressed. okClick stores both values,
 * has FiledPeriods confirm the date, then lets the entry judge them. On success the dialog
 * accepts; otherwise focus and selection move to the field the entry names.
 */
#include "entry/forms/TTranPreviousSurplusForm.h"

#include "entry/forms/EntryFields.h"
#include "filing/FiledPeriods.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel *wrappedText(const char *text)
{
    auto *label = new QLabel(QString::fromLatin1(text));
    // Wrapping with a 300-pixel floor lets the long help texts break into lines instead of
    // stretching the dialog.
    label->setWordWrap(true);
    label->setMinimumWidth(300);
    return label;
}
} // namespace

TTranPreviousSurplusForm::TTranPreviousSurplusForm(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_entry(dm)
{
    setObjectName(QStringLiteral("TranPreviousSurplusForm"));
    build();
}

// The fields lose focus while the dialog takes them down; their handlers must not run on a half-destroyed form.
TTranPreviousSurplusForm::~TTranPreviousSurplusForm()
{
    // build always creates m_amount, so no null check is needed here, unlike the settlement form.
    disconnect(m_amount, nullptr, this, nullptr);
}

void TTranPreviousSurplusForm::build()
{
    setWindowTitle(QStringLiteral("Enter Surplus From Previous Campaign"));
    const TransactionRecord &record = m_entry.row().record;

    m_amount = EntryFields::moneyField();
    m_amount->setObjectName(QStringLiteral("AmountEdit"));
    // Both fields open on what the entry's row already holds.
    EntryFields::setMoney(m_amount, record.amount);
    // On leaving the amount field, its text is rewritten the way setMoney writes it.
    connect(m_amount, &QLineEdit::editingFinished, this,
            [this] { EntryFields::setMoney(m_amount, EntryFields::moneyOf(m_amount)); });
    m_date = EntryFields::dateField();
    m_date->setObjectName(QStringLiteral("DateEdit"));
    EntryFields::setDate(m_date, record.transDate);

    auto *amountLabel = new QLabel(QStringLiteral("&Amount"));
    amountLabel->setBuddy(m_amount);
    auto *dateLabel = new QLabel(QStringLiteral("Date"));
    dateLabel->setBuddy(m_date);

    auto *group = new QGroupBox(QStringLiteral("Previous Surplus"), this);
    group->setObjectName(QStringLiteral("SurplusGroup"));
    auto *fields = new QFormLayout(group);
    fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fields->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    fields->addRow(wrappedText("Enter the amount of equity that this committee had at the point that you started "
                               "entering transactions.  The amount is used to help set the correct equity for the "
                               "committee for the reports."));
    fields->addRow(amountLabel, m_amount);
    fields->addRow(wrappedText("Enter the date that this equity should be recorded.  This shows up as an income "
                               "value in the transaction logs."));
    fields->addRow(dateLabel, m_date);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OkBtn"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    // Enter anywhere, on Cancel too, presses OK.
    m_cancel->setAutoDefault(false);
    m_ok->setAutoDefault(false);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &TTranPreviousSurplusForm::okClick);
    connect(m_cancel, &QPushButton::clicked, this, &TTranPreviousSurplusForm::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // Marks the amount field to receive focus once the dialog is shown.
    m_amount->setFocus();
}

void TTranPreviousSurplusForm::okClick()
{
    // Both values reach the entry before the filed-period check, so a declined check still leaves
    // them stored, with the dialog open.
    m_entry.setAmount(EntryFields::moneyOf(m_amount));
    m_entry.setDate(EntryFields::dateOf(m_date));
    if (!FiledPeriods(m_dm).confirmChange(EntryFields::dateOf(m_date)))
        return;
    // ok() decides. When it fails, focusField names the field to return to.
    if (m_entry.ok()) {
        accept();
        return;
    }
    QLineEdit *field = nullptr;
    switch (m_entry.focusField()) {
    case PreviousSurplusEntry::Field::Amount:
        field = m_amount;
        break;
    case PreviousSurplusEntry::Field::Date:
        field = m_date;
        break;
    case PreviousSurplusEntry::Field::None:
        break;
    }
    // For None, focus stays where it is. Otherwise the field's text is selected so typing replaces
    // it.
    if (field) {
        field->setFocus();
        field->selectAll();
    }
}
