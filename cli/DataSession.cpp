/*
 * Opens the program's data for one command-line run and parses each command's arguments. A
 * DataSession owns NonInteractivePrompts that write to the command's standard error, and a data
 * module built over those prompts. start() runs the module's start-up and only then loads the
 * settings. selectCommittee checks a filer ID against ORGS before making it current.
 * parseArguments and helpText are free functions the commands use before any data is opened.
 */
#include "DataSession.h"

#include "core/QelError.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"

#include <QRegularExpression>

// m_prompts is declared before m_dm, so it is built first and the data module receives prompts
// that already exist.
DataSession::DataSession(CommandContext &context, std::optional<Prompts::Button> answer)
    : m_prompts(context.err, answer), m_dm(std::make_unique<Tdm>(m_prompts))
{
}

bool DataSession::start()
{
    if (!m_dm->start())
        return false;
    m_dm->loadSettings();
    return true;
}

void DataSession::selectCommittee(const QString &filerId)
{
    // A blank --committee falls back to the remembered filer ID. Surrounding spaces are stripped
    // in both cases.
    const QString id = filerId.trimmed().isEmpty() ? m_dm->options().currentFilerId() : filerId.trimmed();
    if (id.isEmpty())
        throw QelError(QStringLiteral("No committee is open: name one with --committee FILERID."));
    // The ID goes into the SQL text through TextUtils::quote; a count of zero means no such
    // committee.
    const int found =
        Sql::scalar(m_dm->qeldb(),
                    QStringLiteral("select count(*) from ORGS where FILERID = %1").arg(TextUtils::quote(id)))
            .toInt();
    // Both failures throw instead of returning, so the command's work never starts on a missing
    // committee.
    if (found == 0)
        throw QelError(QStringLiteral("There is no committee with filer ID %1.").arg(id));
    m_dm->options().setCurrentFilerId(id);
}

void DataSession::addCommonOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("committee"),
                      QStringLiteral("Filer ID of the committee (default: the remembered one)."),
                      QStringLiteral("FILERID")});
    addJsonOption(parser);
}

void DataSession::addJsonOption(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("json"), QStringLiteral("Machine-readable output.")});
}

QString helpText(const QCommandLineParser &parser, const QString &command)
{
    // The parser names the program by the path it was started with; the help names the command as typed.
    QString text = parser.helpText();
    // The lazy .*? stops at the first " [options]", so "Usage: /some/path/qel [options] KIND FILE"
    // becomes "Usage: qel export [options] KIND FILE".
    static const QRegularExpression usage(QStringLiteral("^Usage: .*? \\[options\\]"));
    text.replace(usage, QStringLiteral("Usage: qel %1 [options]").arg(command));
    return text;
}

bool parseArguments(QCommandLineParser &parser, const QString &command, const QStringList &arguments,
                    CommandContext &context, int positionalArguments)
{
    parser.addHelpOption();
    auto usageError = [&](const QString &text) {
        context.err << "qel " << command << ": " << text << '\n' << helpText(parser, command);
        context.err.flush();
        return false;
    };
    // QCommandLineParser takes the first list element as the program name, so "qel COMMAND" stands
    // there and only `arguments` are parsed.
    if (!parser.parse(QStringList{QStringLiteral("qel ") + command} + arguments))
        return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        context.out << helpText(parser, command);
        // Help also returns false; callers tell it from an error by checking isSet("help").
        return false;
    }
    // Only the first surplus argument is named: with a limit of 2 and arguments a b c, the error
    // says "unexpected argument c".
    if (parser.positionalArguments().size() > positionalArguments)
        return usageError(
            QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().value(positionalArguments)));
    // Checked before any work: a filer ID longer than its column can name no committee.
    if (parser.optionNames().contains(QStringLiteral("committee")) &&
        parser.value(QStringLiteral("committee")).trimmed().size() > FilerIdLength)
        return usageError(QStringLiteral("Filer ID too long"));
    return true;
}
