/*
 * Runs one TWebUpdater check on the data module's settings file and scratch folder, then condenses
 * what the updater reports into an Outcome: the result, the installed version, the list address
 * and the newest of the newer versions.
 */
#include "UpdateCheck.h"

#include "core/OutsideText.h"
#include "program/Tdm.h"

#include <QCoreApplication>

UpdateCheck::UpdateCheck(Tdm &dm, Prompts &prompts)
    : m_dm(dm), m_prompts(prompts), m_programFolder(QCoreApplication::applicationDirPath())
{
}

UpdateCheck::Outcome UpdateCheck::check(Failures failures)
{
    // A null prompts pointer is how Failures::Logged keeps failure messages off the screen.
    TWebUpdater updater(m_dm.settingsFilePath(), m_dm.scratchFolderPath(),
                        failures == Failures::Shown ? &m_prompts : nullptr,
                        [this](const QString &line) { m_dm.writeLog(line); });
    updater.setTimeout(m_timeoutMs);
    updater.setInstallFolder(m_programFolder);

    Outcome outcome;
    outcome.result = updater.check();
    outcome.installedVersion = updater.lastVersion();
    outcome.listUrl = updater.updateUrl();
    QString newest;
    for (const UpdateList::Entry &entry : updater.newerFiles()) {
        if (newest.isEmpty() || UpdateList::compareVersions(entry.version, newest) > 0)
            newest = entry.version;
    }
    // The version is the list's text: shown short and without control characters.
    if (!newest.isEmpty())
        outcome.newerVersion = OutsideText::printable(newest, 40);
    return outcome;
}
