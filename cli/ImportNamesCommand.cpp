#include "ImportNamesCommand.h"

#include "DataSession.h"

#include "exchange/NamesImport.h"

#include <QDir>
#include <QFileInfo>

int ImportNamesCommand::run(const QStringList &arguments, CommandContext &context)
{
    QCommandLineParser parser;
    DataSession::addCommonOptions(parser);
    parser.addOption({QStringLiteral("replace"),
                      QStringLiteral("For names that already exist: all replaces them, none keeps them."),
                      QStringLiteral("all|none")});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The tab-delimited file to import."));
    if (!parseArguments(parser, name(), arguments, context, 1))
        return parser.isSet(QStringLiteral("help")) ? ExitOk : ExitFailure;
    if (parser.positionalArguments().size() != 1) {
        context.err << "qel import-names: give one FILE to import\n";
        return ExitFailure;
    }
    std::optional<Prompts::Button> answer;
    if (parser.isSet("replace")) {
        const QString replace = parser.value("replace");
        if (replace != "all" && replace != "none") {
            context.err << "qel import-names: --replace takes all or none\n";
            return ExitFailure;
        }
        answer = replace == "all" ? Prompts::YesToAll : Prompts::NoToAll;
    }
    const QString fileName = QDir::current().absoluteFilePath(parser.positionalArguments().first());
    if (!QFileInfo(fileName).isFile()) {
        context.err << "qel import-names: " << NamesImport::MissingFileText << '\n';
        return ExitFailure;
    }
    DataSession session(context, answer);
    if (!session.start())
        return ExitFailure;
    session.selectCommittee(parser.value(QStringLiteral("committee")));
    NamesImport import(session.dm());
    const NamesImport::Result result = import.run(fileName);
    for (const QString &line : import.log())
        context.out << line << '\n';
    context.out << import.status() << '\n';
    if (result.failed) {
        // Without --replace a name that already exists cannot be decided: the run stops there.
        if (!answer && result.failure.startsWith(QStringLiteral("A question needs an answer")))
            context.err << "qel import-names: a name of the file already exists; give --replace all or "
                           "--replace none\n";
        return ExitFailure;
    }
    return result.errors > 0 ? ExitProblemFound : ExitOk;
}
