/*
 * A small modal dialog that asks for a name filter and keeps its text in capitals, both as first
 * shown and while typing. The static selectName runs it and returns the text on OK, or nothing
 * otherwise.
 */
#include "entry/forms/TSelectNameForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSelectNameForm::TSelectNameForm(const QString &filter, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Name"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter string for filter.  Use * for wildcard.")));
    layout->addWidget(new QLabel(QStringLiteral("For example: (SMITH*)")));
    m_filter = new QLineEdit(filter.toUpper());
    m_filter->setMinimumWidth(260);
    layout->addWidget(m_filter);
    // textEdited fires only for user edits, not for the setText below, so this never recurses. The
    // cursor is saved and restored because setText would move it to the end.
    connect(m_filter, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int cursor = m_filter->cursorPosition();
        m_filter->setText(text.toUpper());
        m_filter->setCursorPosition(cursor);
    });

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("&Ok"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"));
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The dialog is held at its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TSelectNameForm::filter() const
{
    return m_filter->text();
}

std::optional<QString> TSelectNameForm::selectName(const QString &previous, QWidget *parent)
{
    TSelectNameForm form(previous, parent);
    // Cancel and closing the window both end exec as Rejected, which gives nullopt.
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.filter();
}
