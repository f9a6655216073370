/*
 * Runs the program's update check without any window and reports which update-list entries are
 * newer than the installed version. A TWebUpdater is built from the settings file and scratch
 * folder, with its log lines routed into the data module's log. After check() returns, a pending
 * request to end the program is handled before anything is printed. A list that was not obtained
 * goes to standard error with ExitFailure. Otherwise the newer entries go out as one compact JSON
 * object or as indented plain lines.
 */
#include "CheckUpdateCommand.h"

#include "core/ShutdownSignals.h"
#include "core/TextUtils.h"
#include "update/TWebUpdater.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

int CheckUpdateCommand::runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context)
{
    // No message boxes here: the reason goes out as the command's one line.
    TWebUpdater updater(dm.settingsFilePath(), dm.scratchFolderPath(), nullptr,
                        [&dm](const QString &line) { dm.writeLog(line); });
    const TWebUpdater::Result result = updater.check();
    // A request to end the program stopped the download: "Interrupted" and 128 + the signal's number.
    ShutdownSignals::checkpoint();
    if (result == TWebUpdater::NotObtained) {
        QString reason = updater.failure();
        // Carriage returns inside the failure text become spaces, so the reason stays on the one
        // error line.
        reason.replace(QLatin1Char('\r'), QLatin1Char(' '));
        context.err << "qel check-update: " << reason << '\n';
        return ExitFailure;
    }

    const QList<UpdateList::Entry> &newer = updater.newerFiles();
    if (parser.isSet(QStringLiteral("json"))) {
        QJsonArray lines;
        for (const UpdateList::Entry &entry : newer) {
            lines.append(
                QJsonObject{{QStringLiteral("key"), entry.key},
                            {QStringLiteral("file"), entry.fileName},
                            {QStringLiteral("version"), entry.version},
                            {QStringLiteral("date"), TextUtils::shortDate(entry.timestamp.date())},
                            {QStringLiteral("time"), entry.timestamp.time().toString(QStringLiteral("HH:mm:ss"))},
                            {QStringLiteral("download"), entry.downloadAddress},
                            {QStringLiteral("target"), entry.targetFolder},
                            {QStringLiteral("flag"), entry.flag}});
        }
        // "update_available" comes from the result, not from whether `newer` is empty, so the two
        // values are reported separately.
        const QJsonObject root{{QStringLiteral("update_available"), result == TWebUpdater::UpdateAvailable},
                               {QStringLiteral("installed_version"), updater.lastVersion()},
                               {QStringLiteral("update_url"), updater.updateUrl()},
                               {QStringLiteral("newer"), lines}};
        context.out << QJsonDocument(root).toJson(QJsonDocument::Compact) << '\n';
    } else if (newer.isEmpty()) {
        // Plain mode with nothing newer still names the installed version it compared against.
        context.out << "No update available: nothing in the list is newer than " << updater.lastVersion() << ".\n";
    } else {
        context.out << "Updates available: newer than " << updater.lastVersion() << ":\n";
        // Each entry is one line of key, file, version, short date and HH:mm:ss time, separated by
        // two spaces.
        for (const UpdateList::Entry &entry : newer)
            context.out << "  " << entry.key << "  " << entry.fileName << "  " << entry.version << "  "
                        << TextUtils::shortDate(entry.timestamp.date()) << ' '
                        << entry.timestamp.time().toString(QStringLiteral("HH:mm:ss")) << '\n';
    }
    // Only UpdateAvailable gives ExitProblemFound. Any other obtained result gives ExitOk, even
    // when entries were printed.
    return result == TWebUpdater::UpdateAvailable ? ExitProblemFound : ExitOk;
}
