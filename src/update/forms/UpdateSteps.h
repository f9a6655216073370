#pragma once

#include "core/Prompts.h"
#include "update/UpdateCheck.h"

#include <QString>

class CommandHost;

// The update check in the program's window: at start-up, on the Online menu's "Check for &Update" and before a
// report. With the updater program beside this one a newer version is offered now: a backup first, then the
// updater starts and the program closes. Without it (a system whose package manager updates the program) the
// program says which version is out and where the list of versions is published.
class UpdateSteps {
public:
    static const QString UpdateQuestion;
    static const QString UpToDate;
    static const QString BackupOffer;
    static const QString RerunReport;
    // The updater program, in the folder of the running program.
    static const QString UpdaterName;

    // What a check that found a newer version says when no updater can install it.
    static QString newerVersionText(const UpdateCheck::Outcome &outcome);

    // The program folder is the main window's when the host's window is the main window.
    explicit UpdateSteps(CommandHost &host);

    void setProgramFolder(const QString &folder) { m_programFolder = folder; }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    // Start-up: a failure goes to the log only.
    void startupCheck();
    // "Check for &Update": a failure is shown, and "Your software is up to date..." when nothing is newer.
    void checkCommand();
    // The report flow's first step (failures logged): when the user wants the update now, tells that the report
    // must be run again, launches the updater and returns true: the report command then ends. False: go on.
    bool askBeforeReport();
    // Offers a backup, notes the launch, starts the updater and closes the program; false when the updater did
    // not start (its failure has been shown) and the program goes on.
    bool launchUpdater();

private:
    UpdateCheck::Outcome check(UpdateCheck::Failures failures);
    bool hasUpdater() const;
    // After a check: tells of a newer version, or asks (a question of `kind`) whether to update now and on Yes
    // says `beforeLaunch` (when any) and launches the updater. True when the user chose to update.
    bool offer(const UpdateCheck::Outcome &outcome, Prompts::Kind kind, const QString &beforeLaunch = QString());

    CommandHost &m_host;
    QString m_programFolder;
    int m_timeoutMs = TWebUpdater::DefaultTimeoutMs;
};
