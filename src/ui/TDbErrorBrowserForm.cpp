/*
 * A modal dialog that pages through the parts of a database error. The constructor builds all
 * widgets once and calls showPart. Prev and Next move m_index within the bounds of the copied
 * parts and call showPart again, which rewrites the position, message and code labels and sets
 * which buttons are enabled. Quit only accepts the dialog.
 */
#include "TDbErrorBrowserForm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TDbErrorBrowserForm::TDbErrorBrowserForm(const QList<ErrorPart> &parts, QWidget *parent)
    : QDialog(parent), m_parts(parts)
{
    setObjectName(QStringLiteral("DbErrorBrowserForm"));
    setWindowTitle(QStringLiteral("Database Error Browser"));
    setModal(true);

    auto *heading = new QLabel(QStringLiteral("Database Manager error(s) have occurred"), this);
    heading->setObjectName(QStringLiteral("HeadingLabel"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("PositionLabel"));

    auto *box = new QFrame(this);
    box->setFrameShape(QFrame::StyledPanel);
    box->setFrameShadow(QFrame::Sunken);
    m_message = new QLabel(box);
    m_message->setObjectName(QStringLiteral("MessageLabel"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_code = new QLabel(box);
    m_code->setObjectName(QStringLiteral("CodeLabel"));
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(m_message, 1);
    boxLayout->addWidget(m_code);

    m_prev = new QPushButton(QStringLiteral("< Prev"), this);
    m_prev->setObjectName(QStringLiteral("PrevButton"));
    // Prev and Quit are not made default by focus, so Return keeps going to Next, the default
    // button.
    m_prev->setAutoDefault(false);
    m_next = new QPushButton(QStringLiteral("Next >"), this);
    m_next->setObjectName(QStringLiteral("NextButton"));
    m_next->setDefault(true);
    auto *quit = new QPushButton(QStringLiteral("Quit"), this);
    quit->setObjectName(QStringLiteral("QuitButton"));
    quit->setAutoDefault(false);
    connect(m_prev, &QPushButton::clicked, this, &TDbErrorBrowserForm::previous);
    connect(m_next, &QPushButton::clicked, this, &TDbErrorBrowserForm::next);
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_prev);
    buttons->addWidget(m_next);
    buttons->addStretch();
    buttons->addWidget(quit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_position);
    layout->addWidget(box, 1);
    layout->addLayout(buttons);
    resize(460, 240);
    // The labels are filled before the dialog shows. An empty list gives blank labels and disables
    // both buttons, since 0 > 0 and 1 < 0 are both false.
    showPart();
}

QString TDbErrorBrowserForm::codeText(const ErrorPart &part)
{
    // Example: category 2, error 5, sub-code 0 and native 7 give "Code( 2; 5; 0; 7)".
    return QStringLiteral("Code( %1; %2; %3; %4)")
        .arg(part.category)
        .arg(part.errorCode)
        .arg(part.subCode)
        .arg(part.nativeCode);
}

void TDbErrorBrowserForm::previous()
{
    if (m_index > 0) {
        --m_index;
        showPart();
    }
}

void TDbErrorBrowserForm::next()
{
    // Stops at the last part, so clicks beyond it change nothing.
    if (m_index + 1 < m_parts.size()) {
        ++m_index;
        showPart();
    }
}

void TDbErrorBrowserForm::showPart()
{
    const bool any = !m_parts.isEmpty();
    // The count shown starts at one: m_index 0 of 3 parts reads "Error 1 of 3".
    m_position->setText(any ? QStringLiteral("Error %1 of %2").arg(m_index + 1).arg(m_parts.size()) : QString());
    m_message->setText(any ? m_parts.at(m_index).message : QString());
    m_code->setText(any ? codeText(m_parts.at(m_index)) : QString());
    m_prev->setEnabled(m_index > 0);
    m_next->setEnabled(m_index + 1 < m_parts.size());
}
