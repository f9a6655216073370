/*
 * Implements the program's Prompts interface with Qt desktop widgets. Messages and questions
 * become modal QMessageBox dialogs on the parent window, and file names come from QFileDialog.
 * Progress is shown in a TStatusForm that the first progress call creates and hideProgress
 * deletes. The helpers in the anonymous namespace pick the dialog icon, fill an empty title with
 * the main window's title and turn the program's carriage-return line breaks into newlines. They
 * also play the confirmation tones through an external player, with two system beeps when that
 * fails.
 */
#include "DesktopPrompts.h"

#include "TStatusForm.h"

#include "core/AppPaths.h"
#include "core/MainWindowState.h"
#include "core/ToneWave.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

namespace {
// Warning, Error and Confirmation get their own icons; Information leaves the switch and takes the
// final return, as does any other value of Kind.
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
    // An empty title means the main window's title; any other title is used as given.
    return title.isEmpty() ? MainWindowState::Title : title;
}

// Message texts use "\r" for line breaks, as the program's messages are written.
QString displayText(const QString &text)
{
    QString shown = text;
    // The order matters: "\r\n" pairs become one newline first, or the lone-"\r" pass below would
    // turn each pair into two line breaks, giving "a\n\nb" for "a\r\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// The confirmation tones as a sound file in the scratch folder, written when missing; empty when it cannot be.
QString confirmationSoundFile()
{
    const QString folder = AppPaths::scratchFolderPath();
    const QString path = QDir(folder).filePath(QStringLiteral("confirm.wav"));
    // A file already there is reused as it stands, so the tones are written only when the file is
    // absent.
    if (QFileInfo::exists(path))
        return path;
    // The result of mkpath is not checked; a folder that cannot be made shows up as the open below
    // failing.
    QDir().mkpath(folder);
    QFile file(path);
    // A failed open or a write of zero bytes gives an empty path, which playSoundFile treats as
    // nothing to play.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(ToneWave::confirmation()) <= 0)
        return QString();
    return path;
}

// Plays a sound file through the desktop's sound server or ALSA, without waiting; false when neither is there.
bool playSoundFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    // The sound-server player is tried before the ALSA one, and a player not found on the search
    // path is skipped.
    for (const QString &player : {QStringLiteral("paplay"), QStringLiteral("aplay")}) {
        const QString program = QStandardPaths::findExecutable(player);
        if (program.isEmpty())
            continue;
        QStringList arguments;
        // -q keeps aplay quiet; both output streams go to the null device in any case.
        if (player == QLatin1String("aplay"))
            arguments << QStringLiteral("-q");
        arguments << path;
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        // startDetached returns once the player is launched, so the caller never waits for the
        // sound to end; a launch that fails moves on to the next player.
        if (process.startDetached())
            return true;
    }
    return false;
}
} // namespace

// QPointer reads null once the status form has been destroyed elsewhere, and deleting null does
// nothing.
DesktopPrompts::~DesktopPrompts()
{
    delete m_progress;
}

void DesktopPrompts::message(Kind kind, const QString &text, const QString &title)
{
    // exec blocks until the box is closed, with OK as its only button.
    QMessageBox box(iconOf(kind), captionOr(title), displayText(text), QMessageBox::Ok, m_parent);
    box.exec();
}

Prompts::Button DesktopPrompts::ask(Kind kind, const QString &text, Buttons buttons, const QString &title)
{
    // The box starts with no buttons, so only those set in the Buttons flags are added, in the
    // order of the table below.
    QMessageBox box(iconOf(kind), captionOr(title), displayText(text), QMessageBox::NoButton, m_parent);
    // One table serves both directions: from our flags to Qt's buttons, and back from the button
    // that exec reports.
    const std::pair<Button, QMessageBox::StandardButton> map[] = {
        {Yes, QMessageBox::Yes},        {No, QMessageBox::No},
        {Ok, QMessageBox::Ok},          {Cancel, QMessageBox::Cancel},
        {Abort, QMessageBox::Abort},    {Retry, QMessageBox::Retry},
        {Ignore, QMessageBox::Ignore},  {YesToAll, QMessageBox::YesToAll},
        {NoToAll, QMessageBox::NoToAll}};
    for (const auto &[ours, theirs] : map)
        if (buttons & ours)
            box.addButton(theirs);
    const auto chosen = QMessageBox::StandardButton(box.exec());
    for (const auto &[ours, theirs] : map)
        if (theirs == chosen)
            return ours;
    // Cancel is the answer when exec's result matches no button in the table.
    return Cancel;
}

QString DesktopPrompts::saveFileName(const QString &caption, const QString &suggested, const QString &filter)
{
    // The program asks its own overwrite question where a Part wants one.
    return QFileDialog::getSaveFileName(m_parent, caption, suggested, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString DesktopPrompts::openFileName(const QString &caption, const QString &directory, const QString &filter)
{
    // Returns an empty string when the dialog is cancelled, as does saveFileName.
    return QFileDialog::getOpenFileName(m_parent, caption, directory, filter);
}

// The first call after construction or hideProgress creates and shows the status form; later calls
// only change its text and its position, a percentage of maximum.
void DesktopPrompts::progress(const QString &text, int value, int maximum)
{
    if (!m_progress) {
        m_progress = new TStatusForm(m_parent);
        if (!m_progressCaption.isEmpty())
            m_progress->setWindowTitle(m_progressCaption);
        m_progress->show();
    }
    m_progress->setMessage(text);
    // Widened to 64 bits, so value times 100 cannot overflow an int: value 30 of maximum 120 gives
    // 3000 / 120 = 25. A zero or negative maximum shows 0.
    m_progress->setPosition(maximum > 0 ? int(qint64(value) * 100 / maximum) : 0);
}

void DesktopPrompts::hideProgress()
{
    // QPointer turns null when the form is deleted, so the next progress call builds a fresh one;
    // the caption is cleared so that it does not carry over to the next job.
    delete m_progress;
    m_progressCaption.clear();
}

// Stored for a form not yet made and also put on one already shown; an empty caption is stored but
// leaves a shown form's title as it was.
void DesktopPrompts::setProgressCaption(const QString &caption)
{
    m_progressCaption = caption;
    if (m_progress && !caption.isEmpty())
        m_progress->setWindowTitle(caption);
}

bool DesktopPrompts::cancelled()
{
    // The progress window has no Cancel; letting events run keeps it painted during the job.
    QApplication::processEvents();
    return false;
}

void DesktopPrompts::beep()
{
    QApplication::beep();
}

void DesktopPrompts::twoTones()
{
    // Two system beeps stand in when the sound file cannot be written or no player starts.
    if (playSoundFile(confirmationSoundFile()))
        return;
    QApplication::beep();
    QApplication::beep();
}
