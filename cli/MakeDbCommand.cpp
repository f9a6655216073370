/*
 * Implements `qel makedb` with its own command-line parser and without opening an existing
 * database. It validates PATH and --revision, takes the credentials from the settings file,
 * prepares the engine and creates the file at the chosen schema revision.
 */
#include "MakeDbCommand.h"

#include "DataSession.h"

#include "core/AppPaths.h"
#include "core/Database.h"
#include "database/Schema.h"
#include "database/SchemaRevisions.h"

#include <QCommandLineParser>
#include <QFileInfo>

int MakeDbCommand::run(const QStringList &arguments, CommandContext &context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QStringLiteral("The database file to create (host[/port]:/path on a server)."));
    parser.addOption({QStringLiteral("revision"),
                      QStringLiteral("Bring the new file to revision N (%1 to %2; default %1).")
                          .arg(Schema::BaseRevision)
                          .arg(SchemaRevisions::CurrentRevision),
                      QStringLiteral("N")});
    // parseArguments also returns false after printing help, and that case is mapped to success.
    if (!parseArguments(parser, name(), arguments, context, 1))
        return parser.isSet(QStringLiteral("help")) ? ExitOk : ExitFailure;
    if (parser.positionalArguments().size() != 1) {
        context.err << "usage: qel makedb PATH [--revision N]\n";
        return ExitFailure;
    }
    int revision = Schema::BaseRevision;
    if (parser.isSet(QStringLiteral("revision"))) {
        bool ok = false;
        revision = parser.value(QStringLiteral("revision")).toInt(&ok);
        // A value that is not a number, or a revision outside Schema::BaseRevision to
        // SchemaRevisions::CurrentRevision, is refused before anything is created.
        if (!ok || revision < Schema::BaseRevision || revision > SchemaRevisions::CurrentRevision) {
            context.err << "qel makedb: the revision must be a number from " << Schema::BaseRevision << " to "
                        << SchemaRevisions::CurrentRevision << '\n';
            return ExitFailure;
        }
    }
    // A server keeps its own user list: the user and password are those of the settings, as for every command.
    ConnectionParams params;
    Database::readCredentials(AppPaths::settingsFilePath(), params);
    const QString path = parser.positionalArguments().first();
    // A server path is kept as given. A local path is made absolute from the current directory,
    // and that absolute form is what gets printed.
    params.databasePath = Database::isServerPath(path) ? path : QFileInfo(path).absoluteFilePath();
    // The engine is prepared with the data folder before createDatabase runs.
    Database::prepareEngine(AppPaths::dataFolderPath());
    Schema::createDatabase(params, revision);
    context.out << "Created " << params.databasePath << " at revision " << revision << '\n';
    return ExitOk;
}
