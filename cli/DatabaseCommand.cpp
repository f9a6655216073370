/*
 * Runs the shared sequence for commands that work on the database. It builds the parser from the
 * shared options and the command's own, parses, and lets the command check its options. It then
 * starts the data session, selects the committee, and hands over to runWithDatabase. Any failing
 * step ends the run before the next one, so a usage error or a refused option never opens the
 * database.
 */
#include "DatabaseCommand.h"

#include "DataSession.h"

DatabaseCommand::DatabaseCommand(SharedOptions shared, int positionalArguments)
    : m_shared(shared), m_positionalArguments(positionalArguments)
{
}

int DatabaseCommand::run(const QStringList &arguments, CommandContext &context)
{
    QCommandLineParser parser;
    if (m_shared == SharedOptions::CommitteeAndJson)
        DataSession::addCommonOptions(parser);
    else if (m_shared == SharedOptions::Json)
        DataSession::addJsonOption(parser);
    parser.addOptions(m_options);
    for (const auto &[argument, description] : m_positional)
        parser.addPositionalArgument(argument, description);
    if (!parseArguments(parser, name(), arguments, context, m_positionalArguments))
        return parser.isSet(QStringLiteral("help")) ? ExitOk : ExitFailure;
    // Cleared before checkOptions, so only an answer set during this run reaches the session.
    m_answer.reset();
    if (!checkOptions(parser, context))
        return ExitFailure;

    DataSession session(context, m_answer);
    if (!session.start())
        return ExitFailure;
    if (selectsCommittee())
        session.selectCommittee(parser.value(QStringLiteral("committee")));
    return runWithDatabase(parser, session.dm(), context);
}

bool DatabaseCommand::refuse(CommandContext &context, const QString &text) const
{
    context.err << "qel " << name() << ": " << text << '\n';
    return false;
}
