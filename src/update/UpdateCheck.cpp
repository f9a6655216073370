#include "UpdateCheck.h"

#include "core/Prompts.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"
#include "program/CommandHost.h"
#include "program/Tdm.h"

#include <QCoreApplication>

const QString UpdateCheck::UpdateQuestion =
    QStringLiteral("There are updates available for the software.\rWould you like to update the software now?");
const QString UpdateCheck::UpToDate = QStringLiteral("Your software is up to date...");
const QString UpdateCheck::BackupOffer =
    QStringLiteral("We recomend that you backup your data prior to this operation.\rWould you like to backup your "
                   "data now?");
const QString UpdateCheck::RerunReport = QStringLiteral(
    "After the software has been updated, remember you still need to run the report again after the update!!");
const QString UpdateCheck::UpdaterName = QStringLiteral("Zo2017Updater");

UpdateCheck::UpdateCheck(CommandHost &host) : m_host(host), m_programFolder(QCoreApplication::applicationDirPath()) {}

int UpdateCheck::check()
{
    Tdm &dm = m_host.dm();
    TWebUpdater updater(dm.settingsFilePath(), dm.scratchFolderPath(), &m_host.prompts(),
                        [&dm](const QString &line) { dm.writeLog(line); });
    updater.setTimeout(m_timeoutMs);
    updater.setInstallFolder(m_programFolder);
    return updater.check();
}

bool UpdateCheck::askAndLaunch(int result)
{
    if (result != TWebUpdater::UpdateAvailable)
        return false;
    if (m_host.prompts().ask(Prompts::Kind::Information, UpdateQuestion, Prompts::Yes | Prompts::No) != Prompts::Yes)
        return false;
    launchUpdater();
    return true;
}

void UpdateCheck::startupCheck()
{
    askAndLaunch(check());
}

void UpdateCheck::checkCommand()
{
    const int result = check();
    if (result == TWebUpdater::NoUpdate)
        m_host.prompts().message(Prompts::Kind::Information, UpToDate);
    askAndLaunch(result);
}

bool UpdateCheck::askBeforeReport()
{
    if (check() != TWebUpdater::UpdateAvailable)
        return false;
    Prompts &prompts = m_host.prompts();
    if (prompts.ask(Prompts::Kind::Confirmation, UpdateQuestion, Prompts::Yes | Prompts::No) != Prompts::Yes)
        return false;
    prompts.message(Prompts::Kind::Information, RerunReport);
    launchUpdater();
    return true;
}

bool UpdateCheck::launchUpdater()
{
    Tdm &dm = m_host.dm();
    Prompts &prompts = m_host.prompts();
    if (prompts.ask(Prompts::Kind::Information, BackupOffer, Prompts::Yes | Prompts::No) == Prompts::Yes)
        m_host.runCommand(QStringLiteral("Backup1"));
    dm.options().setLastUpdateCheckDate(dm.clock().now());
    QString folder = m_programFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!TextUtils::runProgram(prompts, folder + UpdaterName))
        return false;
    // Closing for the update skips the exit's limit check and backup question.
    dm.setClosingForUpdate(true);
    m_host.runCommand(QStringLiteral("Exit1"));
    return true;
}
