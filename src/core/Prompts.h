#pragma once

#include <QString>
#include <QStringList>

// Everything the program says to or asks of the user goes through this interface: the desktop shows
// dialogs, tests script the answers, and the command-line companion writes to standard error.
class Prompts {
public:
    enum class Kind { Information, Warning, Error, Confirmation };
    enum Button {
        NoButton = 0x0,
        Ok = 0x1,
        Cancel = 0x2,
        Yes = 0x4,
        No = 0x8,
        Abort = 0x10,
        Retry = 0x20,
        Ignore = 0x40,
        YesToAll = 0x80,
        NoToAll = 0x100,
    };
    using Buttons = int;

    virtual ~Prompts() = default;

    // A message with an OK button. The title is the window caption; empty means the program's title.
    virtual void message(Kind kind, const QString &text, const QString &title = QString()) = 0;
    // A question; returns the button chosen.
    virtual Button ask(Kind kind, const QString &text, Buttons buttons, const QString &title = QString()) = 0;
    // File choosers; an empty result means the user cancelled.
    virtual QString saveFileName(const QString &caption, const QString &suggested, const QString &filter) = 0;
    virtual QString openFileName(const QString &caption, const QString &directory, const QString &filter) = 0;
    // Progress of a long job: show or update, then hide. cancelled() reports a Cancel pressed meanwhile.
    virtual void progress(const QString &text, int value, int maximum) = 0;
    virtual void hideProgress() = 0;
    // The caption of the progress window from now until hideProgress(); without one the window reads "Status".
    virtual void setProgressCaption(const QString &caption) { static_cast<void>(caption); }
    virtual bool cancelled() { return false; }
    // Sounds: the system's default beep, and the confirmation of a post (1000 Hz then 250 Hz, 100 ms each).
    virtual void beep() = 0;
    virtual void twoTones() = 0;
};
