#pragma once

#include "Command.h"

#include "core/NonInteractivePrompts.h"
#include "program/Tdm.h"

#include <QCommandLineParser>
#include <memory>

// The data start-up of the desktop program, for a command: data folder, settings, log, database and
// revision steps, then the settings; `--committee F` picks the committee instead of the remembered one.
class DataSession {
public:
    explicit DataSession(CommandContext &context, std::optional<Prompts::Button> answer = std::nullopt);

    // Runs the start-up; returns false when it failed (the reason is on standard error).
    bool start();
    // Makes `filerId` (or, when empty, the remembered committee) current; throws QelError when it does not
    // exist or none is chosen.
    void selectCommittee(const QString &filerId);

    Tdm &dm() { return *m_dm; }

    // Adds the options every data command shares (--committee, --json) to a parser.
    static void addCommonOptions(QCommandLineParser &parser);
    // Adds --json alone, for the commands that work on no particular committee.
    static void addJsonOption(QCommandLineParser &parser);

private:
    NonInteractivePrompts m_prompts;
    std::unique_ptr<Tdm> m_dm;
};

// The width of the filer-ID column: a longer --committee is a usage error.
inline constexpr int FilerIdLength = 20;

// Parses a command's arguments; on a usage error (an unknown option, more than `positionalArguments` plain
// arguments, a --committee longer than a filer ID) writes it with the help text and returns false.
bool parseArguments(QCommandLineParser &parser, const QString &command, const QStringList &arguments,
                    CommandContext &context, int positionalArguments = 0);
// The parser's help, naming the command as "qel COMMAND".
QString helpText(const QCommandLineParser &parser, const QString &command);
