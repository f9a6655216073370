/*
 * Asks for a candidate's election year and office term with two spin boxes; ask() runs the form
 * modally and returns the pair only when OK is pressed.
 */
#include "TYearTermForm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Election years are even; the list reaches far enough ahead for any campaign the program will see.
constexpr int FirstYear = 1998;
constexpr int LastYear = 2098;
} // namespace

TYearTermForm::TYearTermForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("YearTermForm"));
    setWindowTitle(QStringLiteral("Year and Term"));
    auto *layout = new QVBoxLayout(this);
    for (const QString &text :
         {QStringLiteral("In order to properly calculate summary values, the program needs to know the election year "
                         "of the candidate and the term of the office sought."),
          QStringLiteral("You haven't set those values in the committee information.   Either go to committee "
                         "properties and enter that information permanently or enter it for temporary use here.")}) {
        auto *label = new QLabel(text, this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("YearEdit"));
    // Arrow steps of 2 from 1998 stay on even years, though a typed odd year inside the range is
    // still accepted.
    m_year->setRange(FirstYear, LastYear);
    m_year->setSingleStep(2);
    m_year->setValue(FirstYear);
    m_term = new QSpinBox(this);
    m_term->setObjectName(QStringLiteral("TermEdit"));
    // The term goes 2, 4, 6 with the arrows and starts at 2.
    m_term->setRange(2, 6);
    m_term->setSingleStep(2);
    m_term->setValue(2);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Election year for candidate"), m_year);
    fields->addRow(QStringLiteral("Term in Years for office sought"), m_term);
    layout->addLayout(fields);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The width is fixed at 420 pixels and the height fits the content.
    resize(420, sizeHint().height());
}

TQelReport::YearTerm TYearTermForm::value() const
{
    return {m_year->value(), m_term->value()};
}

std::optional<TQelReport::YearTerm> TYearTermForm::ask(QWidget *parent)
{
    // The form lives on the stack and is destroyed on return either way. Cancel or closing the
    // window gives std::nullopt.
    TYearTermForm form(parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.value();
}
