/*
 * Implements `qel periods`. checkOptions checks the action and its arguments and stores the cycle
 * in m_cycle; runWithDatabase then hands list, export, import or new-cycle to ReportingCalendar.
 * Both list and new-cycle print through print(), either as text grouped by cycle or as one JSON
 * object holding flat periods and limits arrays. new-cycle always prints its proposal but stores
 * it only when --yes is given.
 */
#include "PeriodsCommand.h"

#include "core/TextUtils.h"
#include "periods/ReportingCalendar.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
using Cycle = ReportingCalendar::Cycle;

// Builds one period as JSON. The special flag is written as the string "Y" or "N", not as a
// boolean.
QJsonObject periodJson(const Periods::Period &p)
{
    return QJsonObject{{QStringLiteral("cycle"), p.cycle},
                       {QStringLiteral("period"), p.periodId},
                       {QStringLiteral("name"), p.name},
                       {QStringLiteral("begin"), TextUtils::shortDate(p.beginDate)},
                       {QStringLiteral("end"), TextUtils::shortDate(p.endDate)},
                       {QStringLiteral("filing_begin"), TextUtils::shortDate(p.beginFilingDate)},
                       {QStringLiteral("filing_end"), TextUtils::shortDate(p.endFilingDate)},
                       {QStringLiteral("special"), p.specialReport ? QStringLiteral("Y") : QStringLiteral("N")}};
}

// Builds one contribution limit as JSON, with the amounts as unformatted text and the revision
// date as a short date.
QJsonObject limitJson(const ReportingCalendar::Limit &l)
{
    return QJsonObject{{QStringLiteral("cycle"), l.cycle},
                       {QStringLiteral("type"), l.contributionType},
                       {QStringLiteral("description"), l.description},
                       {QStringLiteral("revised"), TextUtils::shortDate(l.revisedDate)},
                       {QStringLiteral("local"), l.local.plainText()},
                       {QStringLiteral("statewide"), l.statewide.plainText()},
                       {QStringLiteral("statutes"), l.statutes},
                       {QStringLiteral("legislative"), l.legislative.plainText()},
                       {QStringLiteral("participating_legislative"), l.participatingLegislative.plainText()},
                       {QStringLiteral("participating_statewide"), l.participatingStatewide.plainText()}};
}

// In JSON, the periods and limits of every cycle go into the same two arrays, and each item keeps
// its own cycle member to tell them apart.
void print(const QList<Cycle> &cycles, bool json, QTextStream &out)
{
    if (json) {
        QJsonArray periods;
        QJsonArray limits;
        for (const Cycle &c : cycles) {
            for (const Periods::Period &p : c.periods)
                periods.append(periodJson(p));
            for (const ReportingCalendar::Limit &l : c.limits)
                limits.append(limitJson(l));
        }
        out << QJsonDocument(QJsonObject{{QStringLiteral("periods"), periods}, {QStringLiteral("limits"), limits}})
                   .toJson(QJsonDocument::Compact)
            << '\n';
        return;
    }
    for (const Cycle &c : cycles) {
        out << "Cycle " << c.cycle << '\n';
        // The period id is right-justified to two places and the name padded to 30 characters. A
        // longer name is not cut, so that line is simply wider.
        for (const Periods::Period &p : c.periods)
            out << "  " << QString::number(p.periodId).rightJustified(2) << "  " << p.name.leftJustified(30) << "  "
                << TextUtils::shortDate(p.beginDate) << " - " << TextUtils::shortDate(p.endDate) << "  filing "
                << TextUtils::shortDate(p.beginFilingDate) << " - " << TextUtils::shortDate(p.endFilingDate)
                << (p.specialReport ? "  special" : "") << '\n';
        for (const ReportingCalendar::Limit &l : c.limits)
            out << "  limit type " << l.contributionType << ": " << l.description << "; local " << l.local.format()
                << ", legislative " << l.legislative.format() << ", statewide " << l.statewide.format()
                << ", participating legislative " << l.participatingLegislative.format() << ", participating statewide "
                << l.participatingStatewide.format() << "; revised " << TextUtils::shortDate(l.revisedDate) << "; "
                << l.statutes << '\n';
    }
}

// Any cycle that does not parse, or is not positive, clears ok: "abc", "0" and "-5" are all
// refused, while "2026" passes.
int cycleArgument(const QString &text, bool &ok)
{
    const int cycle = text.toInt(&ok);
    ok = ok && cycle > 0;
    return cycle;
}
} // namespace

PeriodsCommand::PeriodsCommand() : DatabaseCommand(SharedOptions::Json, 2)
{
    addOption({QStringLiteral("cycle"), QStringLiteral("Only this election cycle (list)."), QStringLiteral("C")});
    addOption({QStringLiteral("yes"), QStringLiteral("Store the new cycle; answer Yes to questions.")});
    addPositionalArgument(QStringLiteral("action"), QStringLiteral("list, import, export or new-cycle"));
}

bool PeriodsCommand::checkOptions(const QCommandLineParser &parser, CommandContext &context)
{
    const QStringList positional = parser.positionalArguments();
    const QString action = positional.value(0);
    const auto usage = [&] {
        return refuse(context, QStringLiteral("give list, import FILE, export FILE or new-cycle CYCLE"));
    };
    const auto badCycle = [&](const QString &what) {
        return refuse(context, QStringLiteral("%1 needs a year such as 2026").arg(what));
    };
    // --yes is accepted with every action and answers Yes to any question asked.
    if (parser.isSet(QStringLiteral("yes")))
        setAnswer(Prompts::Yes);
    // m_cycle is reset first, so list without --cycle leaves it at 0, which runWithDatabase takes
    // to mean all cycles.
    m_cycle = 0;
    bool ok = true;
    if (action == QLatin1String("list")) {
        if (positional.size() != 1)
            return usage();
        if (parser.isSet(QStringLiteral("cycle")))
            m_cycle = cycleArgument(parser.value(QStringLiteral("cycle")), ok);
        // A valid cycle returns true without calling badCycle; otherwise the refusal is reported
        // and its result returned.
        return ok || badCycle(QStringLiteral("--cycle"));
    }
    // import and export take exactly one FILE. Any other count, a missing action or an unknown
    // action ends in usage.
    if (action == QLatin1String("import") || action == QLatin1String("export"))
        return positional.size() == 2 || usage();
    if (action == QLatin1String("new-cycle")) {
        if (positional.size() != 2)
            return usage();
        m_cycle = cycleArgument(positional.at(1), ok);
        return ok || badCycle(QStringLiteral("new-cycle"));
    }
    return usage();
}

int PeriodsCommand::runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context)
{
    const QStringList positional = parser.positionalArguments();
    const QString action = positional.first();
    const bool json = parser.isSet(QStringLiteral("json"));
    ReportingCalendar calendar(dm);

    if (action == QLatin1String("list")) {
        // With --cycle only that cycle is printed; otherwise calendar.cycles() supplies all of
        // them.
        print(m_cycle > 0 ? QList<Cycle>{calendar.cycle(m_cycle)} : calendar.cycles(), json, context.out);
        return ExitOk;
    }
    if (action == QLatin1String("export")) {
        calendar.exportFile(positional.at(1));
        return ExitOk;
    }
    if (action == QLatin1String("import")) {
        const ReportingCalendar::Result result = calendar.importFile(positional.at(1));
        // An import that is not saved gives ExitProblemFound.
        return result.saved() ? ExitOk : ExitProblemFound;
    }

    // Any action that reaches this point is new-cycle. When there is no proposal for the cycle,
    // the command returns ExitProblemFound and prints nothing itself.
    const std::optional<Cycle> proposal = calendar.proposeCycle(m_cycle);
    if (!proposal)
        return ExitProblemFound;
    print({*proposal}, json, context.out);
    // Without --yes the run only shows the proposal: it is printed and nothing is stored.
    if (!parser.isSet(QStringLiteral("yes")))
        return ExitOk;
    return calendar.storeCycle(*proposal).saved() ? ExitOk : ExitProblemFound;
}
