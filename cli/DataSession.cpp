#include "DataSession.h"

#include "core/QelError.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"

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
    const QString id = filerId.trimmed().isEmpty() ? m_dm->options().currentFilerId() : filerId.trimmed();
    if (id.isEmpty())
        throw QelError(QStringLiteral("No committee is open: name one with --committee FILERID."));
    const int found = Sql::scalar(m_dm->qeldb(), QStringLiteral("select count(*) from ORGS where FILERID = %1")
                                                     .arg(TextUtils::quote(id)))
                          .toInt();
    if (found == 0)
        throw QelError(QStringLiteral("There is no committee with filer ID %1.").arg(id));
    m_dm->options().setCurrentFilerId(id);
}

void DataSession::addCommonOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("committee"), QStringLiteral("Filer ID of the committee (default: the remembered one)."),
                      QStringLiteral("FILERID")});
    parser.addOption({QStringLiteral("json"), QStringLiteral("Machine-readable output.")});
}

bool parseArguments(QCommandLineParser &parser, const QString &command, const QStringList &arguments,
                    CommandContext &context)
{
    parser.addHelpOption();
    if (!parser.parse(QStringList{QStringLiteral("qel ") + command} + arguments)) {
        context.err << "qel " << command << ": " << parser.errorText() << '\n' << parser.helpText();
        context.err.flush();
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        context.out << parser.helpText();
        return false;
    }
    return true;
}
