/*
 * Shows a modal list of every type in NameTypes::all(). Each item carries its type id as item
 * data, and the first item is selected at the start. select() runs the dialog and returns the id
 * of the chosen type when OK is pressed. The Ok and Cancel buttons are wired straight to accept
 * and reject, so the dialog does no checking of its own.
 */
#include "TNameTypeSelectForm.h"

#include "names/NameTypes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TNameTypeSelectForm::TNameTypeSelectForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NameTypeSelectForm"));
    setWindowTitle(QStringLiteral("Select Name Type"));

    auto *prompt = new QLabel(QStringLiteral("Select name type and then press OK"), this);
    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("NameTypeCombo"));
    // The list is as tall as the number of types, so every type shows without scrolling.
    m_types->setMaxVisibleItems(NameTypes::all().size());
    for (const NameTypeInfo &type : NameTypes::all())
        m_types->addItem(type.typeName, type.id);
    m_types->setCurrentIndex(0);
    prompt->setBuddy(m_types);

    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("OkBtn"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_types);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_types->setMinimumWidth(240);
    m_types->setFocus(Qt::OtherFocusReason);
}

int TNameTypeSelectForm::nameTypeId() const
{
    // Returns the type id stored as item data when the list was filled, not the row index.
    return m_types->currentData().toInt();
}

int TNameTypeSelectForm::select(QWidget *parent)
{
    TNameTypeSelectForm form(parent);
    // Cancel gives NameTypes::AnyType in place of a type id, so a caller tells the two apart by
    // comparing with that value.
    return form.exec() == QDialog::Accepted ? form.nameTypeId() : NameTypes::AnyType;
}
