/*
 * Implements `qel import-names`. checkOptions validates the arguments and fixes the answer to the
 * question about names that already exist. runWithDatabase then runs NamesImport on the file and
 * prints its log and status.
 */
#include "ImportNamesCommand.h"

#include "exchange/NamesImport.h"

#include <QDir>
#include <QFileInfo>

ImportNamesCommand::ImportNamesCommand() : DatabaseCommand(SharedOptions::CommitteeAndJson, 1)
{
    addOption({QStringLiteral("replace"),
               QStringLiteral("For names that already exist: all replaces them, none keeps them."),
               QStringLiteral("all|none")});
    addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The tab-delimited file to import."));
}

bool ImportNamesCommand::checkOptions(const QCommandLineParser &parser, CommandContext &context)
{
    if (parser.positionalArguments().size() != 1)
        return refuse(context, QStringLiteral("give one FILE to import"));
    // --replace all answers Yes to all, and --replace none answers No to all; without the option
    // no answer is set.
    if (parser.isSet("replace")) {
        const QString replace = parser.value("replace");
        if (replace != "all" && replace != "none")
            return refuse(context, QStringLiteral("--replace takes all or none"));
        setAnswer(replace == "all" ? Prompts::YesToAll : Prompts::NoToAll);
    }
    // The file name is resolved against the current directory before the check, so the import
    // later reads the same absolute path that was checked.
    m_fileName = QDir::current().absoluteFilePath(parser.positionalArguments().first());
    if (!QFileInfo(m_fileName).isFile())
        return refuse(context, NamesImport::MissingFileText);
    return true;
}

int ImportNamesCommand::runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context)
{
    NamesImport import(dm);
    const NamesImport::Result result = import.run(m_fileName);
    // The log and the status are printed even when the import failed.
    for (const QString &line : import.log())
        context.out << line << '\n';
    context.out << import.status() << '\n';
    if (result.failed) {
        // Without --replace a name that already exists cannot be decided: the run stops there.
        if (!parser.isSet("replace") && result.failure.startsWith(QStringLiteral("A question needs an answer")))
            context.err << "qel import-names: a name of the file already exists; give --replace all or "
                           "--replace none\n";
        return ExitFailure;
    }
    // Errors that did not stop the run give ExitProblemFound; a run that stopped gives
    // ExitFailure.
    return result.errors > 0 ? ExitProblemFound : ExitOk;
}
