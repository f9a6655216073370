#include "RestoreCommand.h"

#include "exchange/DataBackup.h"

#include <QDir>

RestoreCommand::RestoreCommand() : DatabaseCommand(SharedOptions::None, 1)
{
    addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The backup file to read."));
    addOption({QStringLiteral("yes"), QStringLiteral("Answers yes to deleting all data of the database.")});
}

bool RestoreCommand::checkOptions(const QCommandLineParser &parser, CommandContext &context)
{
    if (parser.positionalArguments().size() != 1)
        return refuse(context, QStringLiteral("give one FILE to read"));
    m_fileName = QDir::current().absoluteFilePath(parser.positionalArguments().first());
    if (parser.isSet(QStringLiteral("yes")))
        setAnswer(Prompts::Yes);
    return true;
}

int RestoreCommand::runWithDatabase(const QCommandLineParser &, Tdm &dm, CommandContext &context)
{
    DataBackup backup(dm);
    // Once the file passed its checks, what it holds is shown beside what the database holds (on standard error,
    // with the question: standard output is the result); then the question, which without --yes fails with its
    // text, and nothing is changed.
    const auto confirm = [&context, &backup](const QString &comparison) {
        QString lines = comparison;
        lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        context.err << lines << Qt::endl;
        return backup.confirmRestore();
    };
    const std::optional<BackupCounts> counts = backup.restore(m_fileName, {}, confirm);
    if (!counts)
        return ExitFailure;
    context.out << "Restored from " << QDir::toNativeSeparators(m_fileName) << ": " << counts->committees
                << " committees, " << counts->names << " names, " << counts->transactions << " transactions\n";
    return ExitOk;
}
