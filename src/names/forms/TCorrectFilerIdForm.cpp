/*
 * Builds and runs the modal "Correct Filer ID" dialog: a prompt over one masked line edit, with OK
 * and Cancel. ask() creates the form on the stack and runs it. On OK it turns the typed text into
 * its stored form through the same filer-ID mask that shaped the entry.
 */
#include "TCorrectFilerIdForm.h"

#include "core/EditMask.h"
#include "names/CommitteeStore.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TCorrectFilerIdForm::TCorrectFilerIdForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CorrectFilerIdForm"));
    setWindowTitle(CommitteeStore::CorrectFilerIdCaption);

    auto *prompt = new QLabel(CommitteeStore::CorrectFilerIdPrompt, this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("FilerIdEdit"));
    m_edit->setInputMask(EditMask::filerId().inputMask);
    m_edit->setMaxLength(CommitteeStore::FilerIdMaxLength);
    // The box is as wide as the nine-character sample plus 16 pixels, so its size follows the
    // entry and not the dialog.
    m_edit->setFixedWidth(m_edit->fontMetrics().horizontalAdvance(QStringLiteral("000-00000")) + 16);
    prompt->setBuddy(m_edit);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_edit);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    // SetFixedSize shrinks the dialog to its contents and keeps the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_edit->setFocus(Qt::OtherFocusReason);
}

QString TCorrectFilerIdForm::filerId() const
{
    return EditMask::filerId().storedValue(m_edit->text());
}

std::optional<QString> TCorrectFilerIdForm::ask(QWidget *parent)
{
    TCorrectFilerIdForm form(parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.filerId();
}
