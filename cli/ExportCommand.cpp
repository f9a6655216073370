#include "ExportCommand.h"

#include "DataSession.h"

#include "core/QelError.h"
#include "exchange/NameExports.h"

#include <QDir>

int ExportCommand::run(const QStringList &arguments, CommandContext &context)
{
    QCommandLineParser parser;
    DataSession::addCommonOptions(parser);
    const QStringList texts = {"city", "state", "zip", "affiliation", "occupation", "employer", "min", "max", "event"};
    for (const QString &option : texts)
        parser.addOption(
            {option, QStringLiteral("Filtered: only contributors matching %1 (% is a wildcard).").arg(option.toUpper()),
             QStringLiteral("TEXT")});
    const QStringList dates = {"from", "to", "entered-from", "entered-to"};
    for (const QString &option : dates)
        parser.addOption({option, QStringLiteral("Filtered: sum only transactions in this range (mm/dd/yyyy)."),
                          QStringLiteral("DATE")});
    parser.addOption({QStringLiteral("sort"),
                      QStringLiteral("Filtered: up to three of NAME, CITY, ZIP, "
                                     "CONTRIBUTION, AFFILIATION, comma-separated."),
                      QStringLiteral("FIELDS")});
    parser.addPositionalArgument(QStringLiteral("KIND"), QStringLiteral("names, contributors or filtered"));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The text file to write."));
    if (!parseArguments(parser, name(), arguments, context, 2))
        return parser.isSet(QStringLiteral("help")) ? ExitOk : ExitFailure;
    const QStringList positional = parser.positionalArguments();
    const QStringList kinds = {"names", "contributors", "filtered"};
    if (positional.size() != 2 || !kinds.contains(positional.first())) {
        context.err << "qel export: give names, contributors or filtered, then the FILE to write\n";
        return ExitFailure;
    }
    const QString kind = positional.first();
    ExportCriteria criteria;
    criteria.city = parser.value("city");
    criteria.state = parser.value("state");
    criteria.zip = parser.value("zip");
    criteria.affiliation = parser.value("affiliation");
    criteria.occupation = parser.value("occupation");
    criteria.employer = parser.value("employer");
    criteria.minimum = parser.value("min");
    criteria.maximum = parser.value("max");
    criteria.event = parser.value("event");
    QDate *const targets[] = {&criteria.dateFrom, &criteria.dateTo, &criteria.enteredFrom, &criteria.enteredTo};
    for (int i = 0; i < dates.size(); ++i) {
        if (!parser.isSet(dates.at(i)))
            continue;
        *targets[i] = QDate::fromString(parser.value(dates.at(i)), QStringLiteral("MM/dd/yyyy"));
        if (!targets[i]->isValid()) {
            context.err << "qel export: --" << dates.at(i) << " needs a date as mm/dd/yyyy\n";
            return ExitFailure;
        }
    }
    if (parser.isSet("sort"))
        criteria.sortFields = parser.value("sort").toUpper().split(QLatin1Char(','), Qt::SkipEmptyParts);
    const bool filterGiven = !criteria.city.isEmpty() || !criteria.state.isEmpty() || !criteria.zip.isEmpty() ||
                             !criteria.affiliation.isEmpty() || !criteria.occupation.isEmpty() ||
                             !criteria.employer.isEmpty() || !criteria.minimum.isEmpty() ||
                             !criteria.maximum.isEmpty() || !criteria.event.isEmpty() || criteria.dateFrom.isValid() ||
                             criteria.dateTo.isValid() || criteria.enteredFrom.isValid() ||
                             criteria.enteredTo.isValid() || !criteria.sortFields.isEmpty();
    if (kind != "filtered" && filterGiven) {
        context.err << "qel export: the filter and sort options belong to the filtered export\n";
        return ExitFailure;
    }
    if (criteria.sortFields.size() > 3) {
        context.err << "qel export: give at most three sort fields\n";
        return ExitFailure;
    }
    const QString problem = NameExports::checkCriteria(criteria);
    if (!problem.isEmpty()) {
        context.err << "qel export: " << problem << '\n';
        return ExitFailure;
    }

    const QString fileName = QDir::current().absoluteFilePath(positional.at(1));
    DataSession session(context);
    if (!session.start())
        return ExitFailure;
    session.selectCommittee(parser.value(QStringLiteral("committee")));
    NameExports exports(session.dm());
    const NameExports::Kind exportKind = kind == "names"          ? NameExports::Kind::Names
                                         : kind == "contributors" ? NameExports::Kind::Contributors
                                                                  : NameExports::Kind::Filtered;
    int rows = 0;
    try {
        if (exportKind == NameExports::Kind::Names)
            rows = exports.writeNames(fileName);
        else if (exportKind == NameExports::Kind::Contributors)
            rows = exports.writeContributors(fileName);
        else
            rows = exports.writeFiltered(fileName, criteria);
    } catch (const QelError &e) {
        QString text = NameExports::failureText(exportKind, e.text());
        session.dm().writeLog(text);
        context.err << text.replace(QLatin1Char('\r'), QLatin1Char('\n')) << '\n';
        return ExitFailure;
    }
    context.out << "Exported " << rows << " rows to " << QDir::toNativeSeparators(fileName) << '\n';
    return ExitOk;
}
