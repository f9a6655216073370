/*
 * Exports a committee's names or contributors to a text file through NameExports. checkOptions
 * does all validation before the database opens. It picks the kind from the first plain argument,
 * copies the filter and sort options into m_criteria, refuses filters on the names and
 * contributors exports, and resolves FILE. runWithDatabase then calls the writer for that kind and
 * reports the row count, or logs and prints the failure text.
 */
#include "ExportCommand.h"

#include "core/QelError.h"
#include "exchange/NameExports.h"

#include <QDir>

namespace {
// The order matches the targets array in checkOptions: from→dateFrom, to→dateTo,
// entered-from→enteredFrom, entered-to→enteredTo.
const QStringList DateOptions = {"from", "to", "entered-from", "entered-to"};
} // namespace

// The parser accepts up to two plain arguments, KIND and FILE. checkOptions then requires exactly
// two.
ExportCommand::ExportCommand() : DatabaseCommand(SharedOptions::CommitteeAndJson, 2)
{
    // Each name becomes a TEXT option whose help names it in capitals, for example "city" gives
    // "matching CITY". min and max are taken as text too.
    const QStringList texts = {"city", "state", "zip", "affiliation", "occupation", "employer", "min", "max", "event"};
    for (const QString &option : texts)
        addOption({option,
                   QStringLiteral("Filtered: only contributors matching %1 (% is a wildcard).").arg(option.toUpper()),
                   QStringLiteral("TEXT")});
    for (const QString &option : DateOptions)
        addOption({option, QStringLiteral("Filtered: sum only transactions in this range (mm/dd/yyyy)."),
                   QStringLiteral("DATE")});
    addOption({QStringLiteral("sort"),
               QStringLiteral("Filtered: up to three of NAME, CITY, ZIP, "
                              "CONTRIBUTION, AFFILIATION, comma-separated."),
               QStringLiteral("FIELDS")});
    addPositionalArgument(QStringLiteral("KIND"), QStringLiteral("names, contributors or filtered"));
    addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The text file to write."));
}

bool ExportCommand::checkOptions(const QCommandLineParser &parser, CommandContext &context)
{
    const QStringList positional = parser.positionalArguments();
    const QStringList kinds = {"names", "contributors", "filtered"};
    // A missing FILE and an unknown kind get the same refusal.
    if (positional.size() != 2 || !kinds.contains(positional.first()))
        return refuse(context, QStringLiteral("give names, contributors or filtered, then the FILE to write"));
    const QString kind = positional.first();
    m_kind = kind == "names"          ? NameExports::Kind::Names
             : kind == "contributors" ? NameExports::Kind::Contributors
                                      : NameExports::Kind::Filtered;
    ExportCriteria &criteria = m_criteria;
    // Reset first, so a filter from an earlier run on this object cannot carry into this one.
    criteria = {};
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
    for (int i = 0; i < DateOptions.size(); ++i) {
        if (!parser.isSet(DateOptions.at(i)))
            continue;
        *targets[i] = QDate::fromString(parser.value(DateOptions.at(i)), QStringLiteral("MM/dd/yyyy"));
        if (!targets[i]->isValid())
            return refuse(context, QStringLiteral("--%1 needs a date as mm/dd/yyyy").arg(DateOptions.at(i)));
    }
    if (parser.isSet("sort"))
        criteria.sortFields = parser.value("sort").toUpper().split(QLatin1Char(','), Qt::SkipEmptyParts);
    // An option given with empty text does not count: --city "" is treated as no filter.
    const bool filterGiven = !criteria.city.isEmpty() || !criteria.state.isEmpty() || !criteria.zip.isEmpty() ||
                             !criteria.affiliation.isEmpty() || !criteria.occupation.isEmpty() ||
                             !criteria.employer.isEmpty() || !criteria.minimum.isEmpty() ||
                             !criteria.maximum.isEmpty() || !criteria.event.isEmpty() || criteria.dateFrom.isValid() ||
                             criteria.dateTo.isValid() || criteria.enteredFrom.isValid() ||
                             criteria.enteredTo.isValid() || !criteria.sortFields.isEmpty();
    if (m_kind != NameExports::Kind::Filtered && filterGiven)
        return refuse(context, QStringLiteral("the filter and sort options belong to the filtered export"));
    // The count is checked after the kind, so four sort fields on a names export get the kind
    // refusal instead.
    if (criteria.sortFields.size() > 3)
        return refuse(context, QStringLiteral("give at most three sort fields"));
    const QString problem = NameExports::checkCriteria(criteria);
    if (!problem.isEmpty())
        return refuse(context, problem);
    // FILE is made absolute against the folder qel was started in, before the data start-up runs.
    m_fileName = QDir::current().absoluteFilePath(positional.at(1));
    return true;
}

int ExportCommand::runWithDatabase(const QCommandLineParser &, Tdm &dm, CommandContext &context)
{
    NameExports exports(dm);
    int rows = 0;
    try {
        if (m_kind == NameExports::Kind::Names)
            rows = exports.writeNames(m_fileName);
        else if (m_kind == NameExports::Kind::Contributors)
            rows = exports.writeContributors(m_fileName);
        else
            rows = exports.writeFiltered(m_fileName, m_criteria);
    } catch (const QelError &e) {
        // The log gets the text as is. The copy on standard error has its carriage returns turned
        // into newlines, because replace changes `text` only after writeLog.
        QString text = NameExports::failureText(m_kind, e.text());
        dm.writeLog(text);
        context.err << text.replace(QLatin1Char('\r'), QLatin1Char('\n')) << '\n';
        return ExitFailure;
    }
    // The row count is whatever the writer returned; the path is shown with the platform's
    // separators.
    context.out << "Exported " << rows << " rows to " << QDir::toNativeSeparators(m_fileName) << '\n';
    return ExitOk;
}
