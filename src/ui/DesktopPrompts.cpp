#include "DesktopPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>

namespace {
QMessageBox::Icon iconOf(Prompts::Kind kind)
{
    switch (kind) {
    case Prompts::Kind::Warning:
        return QMessageBox::Warning;
    case Prompts::Kind::Error:
        return QMessageBox::Critical;
    case Prompts::Kind::Confirmation:
        return QMessageBox::Question;
    case Prompts::Kind::Information:
        break;
    }
    return QMessageBox::Information;
}

QString captionOr(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

// Message texts use "\r" for line breaks, as the program's messages are written.
QString displayText(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}
} // namespace

DesktopPrompts::~DesktopPrompts()
{
    delete m_progress;
}

void DesktopPrompts::message(Kind kind, const QString &text, const QString &title)
{
    QMessageBox box(iconOf(kind), captionOr(title), displayText(text), QMessageBox::Ok, m_parent);
    box.exec();
}

Prompts::Button DesktopPrompts::ask(Kind kind, const QString &text, Buttons buttons, const QString &title)
{
    QMessageBox box(iconOf(kind), captionOr(title), displayText(text), QMessageBox::NoButton, m_parent);
    const std::pair<Button, QMessageBox::StandardButton> map[] = {
        {Yes, QMessageBox::Yes},     {No, QMessageBox::No},         {Ok, QMessageBox::Ok},
        {Cancel, QMessageBox::Cancel}, {Abort, QMessageBox::Abort}, {Retry, QMessageBox::Retry},
        {Ignore, QMessageBox::Ignore}};
    for (const auto &[ours, theirs] : map)
        if (buttons & ours)
            box.addButton(theirs);
    const auto chosen = QMessageBox::StandardButton(box.exec());
    for (const auto &[ours, theirs] : map)
        if (theirs == chosen)
            return ours;
    return Cancel;
}

QString DesktopPrompts::saveFileName(const QString &caption, const QString &suggested, const QString &filter)
{
    return QFileDialog::getSaveFileName(m_parent, caption, suggested, filter);
}

QString DesktopPrompts::openFileName(const QString &caption, const QString &directory, const QString &filter)
{
    return QFileDialog::getOpenFileName(m_parent, caption, directory, filter);
}

void DesktopPrompts::progress(const QString &text, int value, int maximum)
{
    if (!m_progress) {
        m_progress = new QProgressDialog(m_parent);
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setMinimumDuration(300);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
    }
    m_progress->setLabelText(text);
    m_progress->setMaximum(maximum);
    m_progress->setValue(value);
    QApplication::processEvents();
}

void DesktopPrompts::hideProgress()
{
    delete m_progress;
    m_progress = nullptr;
}

bool DesktopPrompts::cancelled()
{
    QApplication::processEvents();
    return m_progress && m_progress->wasCanceled();
}

void DesktopPrompts::beep()
{
    QApplication::beep();
}

void DesktopPrompts::twoTones()
{
    // Desktops without a tone generator get the default beep twice.
    QApplication::beep();
    QApplication::beep();
}
