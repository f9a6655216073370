/*
 * Writes a backup file of the database and reports the counts it saved. checkOptions resolves the
 * file name before runWithDatabase uses it.
 */
#include "BackupCommand.h"

#include "exchange/DataBackup.h"

#include <QDir>

BackupCommand::BackupCommand() : DatabaseCommand(SharedOptions::None, 1)
{
    addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The backup file to write."));
}

bool BackupCommand::checkOptions(const QCommandLineParser &parser, CommandContext &context)
{
    if (parser.positionalArguments().size() != 1)
        return refuse(context, QStringLiteral("give one FILE to write"));
    // Resolved against the current folder now, so a relative FILE refers to where the command was
    // started.
    m_fileName = QDir::current().absoluteFilePath(parser.positionalArguments().first());
    return true;
}

int BackupCommand::runWithDatabase(const QCommandLineParser &, Tdm &dm, CommandContext &context)
{
    // A nullopt result means the backup failed; nothing is printed here, and the exit status is a
    // failure.
    const std::optional<BackupCounts> counts = DataBackup(dm).backup(m_fileName);
    if (!counts)
        return ExitFailure;
    // The path is shown with the system's separators.
    context.out << "Backed up to " << QDir::toNativeSeparators(m_fileName) << ": " << counts->committees
                << " committees, " << counts->names << " names, " << counts->transactions << " transactions\n";
    return ExitOk;
}
