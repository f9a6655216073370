#pragma once

#include "Command.h"

#include "core/Prompts.h"
#include "program/Tdm.h"

#include <QCommandLineParser>
#include <optional>

// A command that works on the open database. `run` parses the arguments (usage errors with the help text), lets
// the command check its options, and only then runs the data start-up, makes the --committee committee current
// and hands the data module to the command's own work. A usage error neither opens nor creates the database.
class DatabaseCommand : public Command {
public:
    int run(const QStringList &arguments, CommandContext &context) final;

protected:
    // The options several commands share, added before the command's own.
    enum class SharedOptions {
        None,
        Json,             // --json
        CommitteeAndJson, // --committee F and --json (DataSession::addCommonOptions)
    };
    // `positionalArguments`: how many plain arguments the parser accepts at the most.
    explicit DatabaseCommand(SharedOptions shared, int positionalArguments = 0);

    // The command's own options and positional arguments, given in its constructor.
    void addOption(const QCommandLineOption &option) { m_options.append(option); }
    void addPositionalArgument(const QString &name, const QString &description)
    {
        m_positional.append({name, description});
    }
    // Checks the parsed options before the database is opened (and may give the answer questions get); on a problem
    // writes it (see `refuse`) and returns false, which ends the command with ExitFailure.
    virtual bool checkOptions(const QCommandLineParser &parser, CommandContext &context)
    {
        Q_UNUSED(parser);
        Q_UNUSED(context);
        return true;
    }
    // Whether the committee --committee names (or the remembered one) must exist and is made current before the
    // work; by default every command that takes --committee.
    virtual bool selectsCommittee() const { return m_shared == SharedOptions::CommitteeAndJson; }
    // The command's work on the started data module; returns the exit status.
    virtual int runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context) = 0;

    // The answer the data session gives to questions; without one a question fails with its text.
    void setAnswer(std::optional<Prompts::Button> answer) { m_answer = answer; }
    // Writes "qel COMMAND: text" on standard error and returns false, for `checkOptions`.
    bool refuse(CommandContext &context, const QString &text) const;

private:
    SharedOptions m_shared;
    int m_positionalArguments;
    QList<QCommandLineOption> m_options;
    QList<QPair<QString, QString>> m_positional;
    std::optional<Prompts::Button> m_answer;
};
