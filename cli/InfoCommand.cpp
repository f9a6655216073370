/*
 * Implements `qel info`. It reads the database revision and the committee list once, then prints
 * them together with the data folder, settings file and database paths, either as one compact JSON
 * object or as aligned text.
 */
#include "InfoCommand.h"

#include "PlainText.h"

#include "core/Sql.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

int InfoCommand::runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context)
{
    // The revision now, after the start-up's revision steps.
    const int revision = Sql::scalar(dm.qeldb(), QStringLiteral("SELECT DATABASEREVISION FROM GLOBALCONTROL")).toInt();
    QList<QPair<QString, QString>> committees;
    // Committees come back ordered by filer id; each filer id is trimmed, while names are kept
    // exactly as stored.
    QSqlQuery query = Sql::select(dm.qeldb(), QStringLiteral("select FILERID, NAME from ORGS order by FILERID"));
    while (query.next())
        committees.append({query.value(0).toString().trimmed(), query.value(1).toString()});

    if (parser.isSet(QStringLiteral("json"))) {
        QJsonArray list;
        // JSON output needs no PlainText escaping, because QJsonDocument escapes control
        // characters itself.
        for (const auto &[id, committeeName] : committees)
            list.append(QJsonObject{{QStringLiteral("filer_id"), id}, {QStringLiteral("name"), committeeName}});
        const QJsonObject root{{QStringLiteral("data_folder"), dm.dataFolderPath()},
                               {QStringLiteral("settings_file"), dm.settingsFilePath()},
                               {QStringLiteral("database"), dm.databasePath()},
                               {QStringLiteral("revision"), revision},
                               {QStringLiteral("committees"), list}};
        context.out << QJsonDocument(root).toJson(QJsonDocument::Compact) << '\n';
        return ExitOk;
    }
    // The count is printed before the list, so an empty database shows "Committees:    0" with no
    // lines after it.
    context.out << "Data folder:   " << dm.dataFolderPath() << '\n'
                << "Settings file: " << dm.settingsFilePath() << '\n'
                << "Database:      " << dm.databasePath() << '\n'
                << "Revision:      " << revision << '\n'
                << "Committees:    " << committees.size() << '\n';
    // Text output escapes the stored id and name, but the paths are printed as they are.
    for (const auto &[id, committeeName] : committees)
        context.out << "  " << PlainText::escaped(id) << "  " << PlainText::escaped(committeeName) << '\n';
    return ExitOk;
}
