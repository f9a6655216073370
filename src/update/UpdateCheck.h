#pragma once

#include "TWebUpdater.h"

#include <QString>

class CommandHost;

// The update check as the program runs it: the check at start-up, the Online menu's "Check for &Update", the
// question before a report, and the hand-over to the updater program, which ends this program.
class UpdateCheck {
public:
    static const QString UpdateQuestion;
    static const QString UpToDate;
    static const QString BackupOffer;
    static const QString RerunReport;
    // The updater program, in the folder of the running program.
    static const QString UpdaterName;

    explicit UpdateCheck(CommandHost &host);

    // The folder holding the updater; the running program's unless a test says otherwise.
    void setProgramFolder(const QString &folder) { m_programFolder = folder; }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    // Downloads and compares the list: 1 updates exist, 0 none, -1 the list was not obtained.
    int check();
    // Start-up: when updates exist, asks whether to update now and on Yes launches the updater.
    void startupCheck();
    // "Check for &Update": the same, and "Your software is up to date..." when the list has nothing newer.
    void checkCommand();
    // The report flow's first step: when updates exist and the user wants them now, tells that the report must be
    // run again, launches the updater and returns true: the report command then ends. False: go on.
    bool askBeforeReport();
    // Offers a backup, notes the launch, starts the updater and closes the program; false when the updater did
    // not start (its failure has been shown) and the program goes on.
    bool launchUpdater();

private:
    bool askAndLaunch(int result);

    CommandHost &m_host;
    QString m_programFolder;
    int m_timeoutMs = TWebUpdater::DefaultTimeoutMs;
};
