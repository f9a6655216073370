#include "BackupCommand.h"

#include "DataSession.h"

#include "exchange/DataBackup.h"

#include <QDir>

int BackupCommand::run(const QStringList &arguments, CommandContext &context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The backup file to write."));
    if (!parseArguments(parser, name(), arguments, context, 1))
        return parser.isSet(QStringLiteral("help")) ? ExitOk : ExitFailure;
    if (parser.positionalArguments().size() != 1) {
        context.err << "qel backup: give one FILE to write\n";
        return ExitFailure;
    }
    const QString fileName = QDir::current().absoluteFilePath(parser.positionalArguments().first());

    DataSession session(context);
    if (!session.start())
        return ExitFailure;
    const std::optional<BackupCounts> counts = DataBackup(session.dm()).backup(fileName);
    if (!counts)
        return ExitFailure;
    context.out << "Backed up to " << QDir::toNativeSeparators(fileName) << ": " << counts->committees
                << " committees, " << counts->names << " names, " << counts->transactions << " transactions\n";
    return ExitOk;
}
