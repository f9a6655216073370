/*
 * Drives the update check inside the program window. Each flow runs one UpdateCheck through
 * check(), and offer() then chooses what to do. When no updater sits beside the program, it tells
 * the user of the newer version. Otherwise it asks whether to update now. launchUpdater offers a
 * backup, records the date, starts the updater, and closes the program through the Exit command.
 */
#include "UpdateSteps.h"

#include "core/CommandId.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"
#include "program/CommandHost.h"
#include "program/Tdm.h"
#include "ui/TMainForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

const QString UpdateSteps::UpdateQuestion =
    QStringLiteral("There are updates available for the software.\rWould you like to update the software now?");
const QString UpdateSteps::UpToDate = QStringLiteral("Your software is up to date...");
const QString UpdateSteps::BackupOffer =
    QStringLiteral("We recomend that you backup your data prior to this operation.\rWould you like to backup your "
                   "data now?");
const QString UpdateSteps::RerunReport = QStringLiteral(
    "After the software has been updated, remember you still need to run the report again after the update!!");
const QString UpdateSteps::UpdaterName = QStringLiteral("Zo2017Updater");

QString UpdateSteps::newerVersionText(const UpdateCheck::Outcome &outcome)
{
    return QStringLiteral("Version %1 of the software is available (you have %2).\rGet it through your system's "
                          "software updates or from %3")
        .arg(outcome.newerVersion, outcome.installedVersion, outcome.listUrl);
}

UpdateSteps::UpdateSteps(CommandHost &host) : m_host(host)
{
    const auto *mainForm = qobject_cast<const TMainForm *>(host.window());
    // Without a main window the executable's own folder is used, and hasUpdater looks for the
    // updater there.
    m_programFolder = mainForm ? mainForm->programFolder() : QCoreApplication::applicationDirPath();
}

UpdateCheck::Outcome UpdateSteps::check(UpdateCheck::Failures failures)
{
    UpdateCheck check(m_host.dm(), m_host.prompts());
    check.setProgramFolder(m_programFolder);
    check.setTimeout(m_timeoutMs);
    return check.check(failures);
}

bool UpdateSteps::hasUpdater() const
{
    const QFileInfo updater(QDir(m_programFolder).filePath(UpdaterName));
    // A folder, or a file that is not executable, under that name counts as no updater.
    return updater.isFile() && updater.isExecutable();
}

bool UpdateSteps::offer(const UpdateCheck::Outcome &outcome, Prompts::Kind kind, const QString &beforeLaunch)
{
    // NotObtained and NoUpdate both return false here with nothing shown; any failure was already
    // shown or logged by the check.
    if (outcome.result != TWebUpdater::UpdateAvailable)
        return false;
    Prompts &prompts = m_host.prompts();
    if (!hasUpdater()) {
        // Without an updater the user is only told, and false lets a waiting report go on.
        prompts.message(Prompts::Kind::Information, newerVersionText(outcome));
        return false;
    }
    // Any answer other than Yes leaves the program running and returns false.
    if (prompts.ask(kind, UpdateQuestion, Prompts::Yes | Prompts::No) != Prompts::Yes)
        return false;
    if (!beforeLaunch.isEmpty())
        prompts.message(Prompts::Kind::Information, beforeLaunch);
    launchUpdater();
    return true;
}

void UpdateSteps::startupCheck()
{
    offer(check(UpdateCheck::Failures::Logged), Prompts::Kind::Information);
}

void UpdateSteps::checkCommand()
{
    const UpdateCheck::Outcome outcome = check(UpdateCheck::Failures::Shown);
    // Only NoUpdate gets the up-to-date message; offer then returns at once.
    if (outcome.result == TWebUpdater::NoUpdate)
        m_host.prompts().message(Prompts::Kind::Information, UpToDate);
    offer(outcome, Prompts::Kind::Information);
}

bool UpdateSteps::askBeforeReport()
{
    return offer(check(UpdateCheck::Failures::Logged), Prompts::Kind::Confirmation, RerunReport);
}

bool UpdateSteps::launchUpdater()
{
    Tdm &dm = m_host.dm();
    Prompts &prompts = m_host.prompts();
    if (prompts.ask(Prompts::Kind::Information, BackupOffer, Prompts::Yes | Prompts::No) == Prompts::Yes)
        m_host.runCommand(CommandId::Backup);
    // The date is recorded before the updater starts, so it is kept even when the start fails.
    dm.options().setLastUpdateCheckDate(dm.clock().now());
    // On failure the closing flag stays unset and Exit is not run.
    if (!TextUtils::runProgram(prompts, QDir(m_programFolder).filePath(UpdaterName)))
        return false;
    // Closing for the update skips the exit's limit check and backup question.
    dm.setClosingForUpdate(true);
    // Exit runs only after the flag is set, so this close takes the update path.
    m_host.runCommand(CommandId::Exit);
    return true;
}
