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
    // Once the file passed its checks, what it holds is shown beside what the database holds (on standard error,
    // with the question: standard output is the result); then the question, which without --yes fails with its
    // text, and nothing is changed.
    const auto confirm = [&context, &backup](const QString &comparison) {
        QString lines = comparison;
        lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        context.err << lines << Qt::endl;
        return backup.confirmRestore();
    };
    const std::optional<BackupCounts> counts = backup.restore(fileName, {}, confirm);
    if (!counts)
        return ExitFailure;
    context.out << "Restored from " << QDir::toNativeSeparators(fileName) << ": " << counts->committees
                << " committees, " << counts->names << " names, " << counts->transactions << " transactions\n";
    return ExitOk;
}
