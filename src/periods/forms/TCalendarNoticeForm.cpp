/*
 * Shows the start-up notice with a "Don't show again" box and two buttons. Reporting Calendar
 * records the choice and accepts, and Close rejects. Callers read calendarChosen and dontShowAgain
 * after exec returns rather than the exec result.
 */
#include "TCalendarNoticeForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TCalendarNoticeForm::TCalendarNoticeForm(const QString &text, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CalendarNoticeForm"));
    setWindowTitle(QStringLiteral("Reporting Periods"));

    QString shown = text;
    // Carriage returns become line breaks, so CR-ended text still shows as lines. A CRLF pair such
    // as "a\r\nb" becomes two newlines, leaving a blank line.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_text = new QLabel(shown, this);
    m_text->setObjectName(QStringLiteral("NoticeText"));
    m_text->setWordWrap(true);
    m_dontShowAgain = new QCheckBox(QStringLiteral("&Don't show again"), this);
    m_dontShowAgain->setObjectName(QStringLiteral("DontShowAgainCheck"));

    auto *calendar = new QPushButton(QStringLiteral("&Reporting Calendar"), this);
    calendar->setObjectName(QStringLiteral("CalendarBtn"));
    // Default button, so Enter opens the calendar.
    calendar->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseBtn"));
    connect(calendar, &QPushButton::clicked, this, [this] {
        // The flag is set before accept, so it is already true when exec returns.
        m_calendarChosen = true;
        accept();
    });
    connect(close, &QPushButton::clicked, this, &TCalendarNoticeForm::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_dontShowAgain);
    buttons->addStretch(1);
    buttons->addWidget(calendar);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
    resize(480, sizeHint().height());
}

bool TCalendarNoticeForm::dontShowAgain() const
{
    return m_dontShowAgain->isChecked();
}
