#include "TStatusForm.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

TStatusForm::TStatusForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("StatusForm"));
    setWindowTitle(QStringLiteral("Status"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("MessageLabel"));
    m_message->setWordWrap(true);
    m_message->setMinimumHeight(m_message->fontMetrics().height() * 2);
    m_percent = new QLabel(QStringLiteral("0%"), this);
    m_percent->setObjectName(QStringLiteral("PercentLabel"));
    m_percent->setAlignment(Qt::AlignCenter);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 16);
    layout->addWidget(m_message);
    layout->addWidget(m_percent);
    layout->addWidget(m_bar);
    setFixedSize(380, sizeHint().height());
}

void TStatusForm::setMessage(const QString &text)
{
    m_message->setText(text);
}

QString TStatusForm::message() const
{
    return m_message->text();
}

void TStatusForm::setPosition(int percent)
{
    const int position = std::clamp(percent, 0, 100);
    m_bar->setValue(position);
    m_percent->setText(QString::number(position) + QLatin1Char('%'));
    QCoreApplication::processEvents();
}

int TStatusForm::position() const
{
    return m_bar->value();
}

QString TStatusForm::percentText() const
{
    return m_percent->text();
}

void TStatusForm::keyPressEvent(QKeyEvent *event)
{
    // Escape would close the window under the running job.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TStatusForm::setBusy()
{
    m_percent->hide();
    m_bar->setRange(0, 0);
}
