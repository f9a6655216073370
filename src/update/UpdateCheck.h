#pragma once

#include "TWebUpdater.h"

#include <QString>

class Prompts;
class Tdm;

// The update check of the desktop program on its data module's settings: downloads the list and tells what it
// found. What the program then asks or does is up to its window.
class UpdateCheck {
public:
    // A check the user asked for shows why the list was not obtained; the automatic ones only log it, so a
    // machine without a network starts and runs reports without a message.
    enum class Failures { Shown, Logged };

    struct Outcome {
        TWebUpdater::Result result = TWebUpdater::NotObtained;
        // The newest version the list names when it is newer than the installed one, otherwise empty.
        QString newerVersion;
        QString installedVersion;
        // Where the list is published: the UpdateURL setting.
        QString listUrl;
    };

    UpdateCheck(Tdm &dm, Prompts &prompts);

    // The folder of the running program, for the list's <INSTALLDIR> placeholder.
    void setProgramFolder(const QString &folder) { m_programFolder = folder; }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    Outcome check(Failures failures);

private:
    Tdm &m_dm;
    Prompts &m_prompts;
    QString m_programFolder;
    int m_timeoutMs = TWebUpdater::DefaultTimeoutMs;
};
