#include "RestoreCommand.h"

#include "DataSession.h"

#include "exchange/DataBackup.h"

#include <QDir>

int RestoreCommand::run(const QStringList &arguments, CommandContext &context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The backup file to read."));
    parser.addOption({QStringLiteral("yes"), QStringLiteral("Answers yes to deleting all data of the database.")});
    if (!parseArguments(parser, name(), arguments, context, 1))
        return parser.isSet(QStringLiteral("help")) ? ExitOk : ExitFailure;
    if (parser.positionalArguments().size() != 1) {
        context.err << "qel restore: give one FILE to read\n";
        return ExitFailure;
    }
    const QString fileName = QDir::current().absoluteFilePath(parser.positionalArguments().first());

    DataSession session(context, parser.isSet(QStringLiteral("yes")) ? std::optional(Prompts::Yes) : std::nullopt);
    if (!session.start())
        return ExitFailure;
    DataBackup backup(session.dm());
    // Without --yes the question fails with its text, and nothing is changed.
    if (!backup.confirmRestore())
        return ExitFailure;
    const std::optional<BackupCounts> counts = backup.restore(fileName);
    if (!counts)
        return ExitFailure;
    context.out << "Restored from " << QDir::toNativeSeparators(fileName) << ": " << counts->committees
                << " committees, " << counts->names << " names, " << counts->transactions << " transactions\n";
    return ExitOk;
}
