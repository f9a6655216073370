/*
 * Asks for a user name and a masked password in a fixed-size dialog whose Ok button stays disabled
 * until both fields hold text. After an accepted exec, the caller reads the values through
 * userName() and password().
 */
#include "TFilingCredentialsForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFilingCredentialsForm::TFilingCredentialsForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Filing Credentials"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(QStringLiteral("Enter your credentials for filing electronically for this organization."));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *fields = new QFormLayout;
    m_userName = new QLineEdit;
    m_userName->setObjectName(QStringLiteral("edtUserName"));
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("edtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"

    fields->addRow(QStringLiteral("User Name:"), m_userName);
    fields->addRow(QStringLiteral("Password:"), m_password);
    layout->addLayout(fields);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // The & makes Alt+O press Ok, just as &Cancel makes Alt+C press Cancel.
    m_ok = new QPushButton(QStringLiteral("&Ok"));
    m_ok->setDefault(true);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Comes after every widget has been added, so the size fits the finished layout; the dialog
    // cannot be resized afterwards.
    setFixedSize(sizeHint());

    connect(m_userName, &QLineEdit::textChanged, this, &TFilingCredentialsForm::updateOk);
    connect(m_password, &QLineEdit::textChanged, this, &TFilingCredentialsForm::updateOk);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both fields start empty, so Ok starts disabled.
    updateOk();
}

QString TFilingCredentialsForm::userName() const
{
    return m_userName->text();
}

QString TFilingCredentialsForm::password() const
{
    return m_password->text();
}

void TFilingCredentialsForm::updateOk()
{
    // Any character counts, so a field holding only spaces enables Ok; nothing is trimmed.
    m_ok->setEnabled(!m_userName->text().isEmpty() && !m_password->text().isEmpty());
}
