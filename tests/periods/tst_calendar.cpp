/*
 * Tests the reporting calendar. It covers CalendarRules' checks of single periods and limits
 * against their siblings, the delivered cycles, proposing and storing a new cycle copied from the
 * last one, export and import of the tab-separated calendar file, questions before a period in use
 * is changed or deleted, the current cycle and period chosen at start, entry and limit checks in
 * an added cycle, and the two display models. The rules tests call pure functions on in-memory
 * values. Every other test builds a CalendarFixture: a fresh database with a started Tdm, scripted
 * prompts and a fake clock. A refused change is shown to store nothing by comparing exportText()
 * before and after.
 */
#include "FakeClock.h"
#include "Fixtures.h"
#include "ScriptedPrompts.h"
#include "TestDataFolder.h"
#include "TestMain.h"

#include "core/Sql.h"
#include "core/TOptData.h"
#include "entry/KindEntry.h"
#include "ledger/TransactionKinds.h"
#include "periods/CalendarLimitModel.h"
#include "periods/CalendarPeriodModel.h"
#include "periods/CalendarRules.h"
#include "periods/Limits.h"
#include "periods/ReportingCalendar.h"
#include "program/Tdm.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

namespace {
using Period = Periods::Period;
using Limit = ReportingCalendar::Limit;

// The single committee the fixture inserts; transactionOn writes under it too.
const QString FilerId = QStringLiteral("123-4567");
// A day after the last shipped period, as in the field.
const QDate AfterShippedPeriods(2026, 12, 13);

// A started data module on a fresh database; the clock reads `today`.
struct CalendarFixture {
    // Declared before dm, so these members are built first and, by reverse destruction order,
    // outlive it; the Tdm is given the prompts and the clock when it is constructed.
    TestDataFolder folder;
    ScriptedPrompts prompts;
    FakeClock clock;
    std::unique_ptr<Tdm> dm;

    // The clock reads a fixed morning hour on the given day. The database is created before the
    // Tdm, and a start failure stops the run through qFatal.
    explicit CalendarFixture(const QDate &today = AfterShippedPeriods) : clock(QDateTime(today, QTime(9, 0)))
    {
        folder.createDatabase();
        dm = std::make_unique<Tdm>(prompts, clock);
        if (!dm->start())
            qFatal("the data module did not start");
    }
    // Returns a fresh ReportingCalendar over the same Tdm on each call, so what one calendar
    // stores, the next one reads.
    ReportingCalendar calendar() { return ReportingCalendar(*dm); }
    // The settings as the program loads them at start.
    void loadSettings() { dm->loadSettings(); }
    void insertCommittee() { Fixtures::insertCommittee(dm->qeldb(), FilerId, 1); }
    // Stores a name and a transaction under fixed ID 900, with the date written into the SQL as
    // MM/dd/yyyy text; each test here calls it once.
    void transactionOn(const QDate &date)
    {
        Fixtures::insertName(dm->qeldb(), FilerId, 900, 1, QStringLiteral("DATED, DAN"));
        dm->execute(QStringLiteral("insert into TRANSACT (FILERID, TRANSID, MASTERTRANSID, TRANSDATE, AMOUNT, NAMEID, "
                                   "DEBITACCOUNTID, CREDITACCOUNTID, DELETED) values ('%1', 900, 900, '%2', 10, 900, "
                                   "210, 100, 'F')")
                        .arg(FilerId, date.toString(QStringLiteral("MM/dd/yyyy"))));
    }
    // Writes the text as UTF-8 under the test folder and returns the path for importFile(). A file
    // that cannot be opened stops the run.
    QString writeFile(const QString &name, const QString &text)
    {
        const QString path = folder.path() + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write a test file");
        file.write(text.toUtf8());
        return path;
    }
};

// Parses MM/dd/yyyy text. Empty or malformed text gives an invalid QDate.
QDate d(const char *text)
{
    return QDate::fromString(QLatin1String(text), QStringLiteral("MM/dd/yyyy"));
}

// Builds a period from date text; special defaults to false.
Period period(int cycle, int id, const char *name, const char *begin, const char *end, const char *filingBegin,
              const char *filingEnd, bool special = false)
{
    return {cycle, id, QLatin1String(name), d(begin), d(end), d(filingBegin), d(filingEnd), special};
}

// Q1 and Q2 of a cycle; the row under test is Q3.
const QList<Period> Siblings = {
    period(2026, 1, "2025 1st Quarter Report", "01/01/2025", "03/31/2025", "04/01/2025", "04/17/2025"),
    period(2026, 2, "2025 2nd Quarter Report", "04/01/2025", "06/30/2025", "07/01/2025", "07/17/2025"),
};
// Periods 1 and 2 share the cycle of the row under test, period 3, which begins after them and
// whose filing window follows its end.
const Period ThirdQuarter =
    period(2026, 3, "2025 3rd Quarter Report", "07/01/2025", "09/30/2025", "10/01/2025", "10/16/2025");

// A period with one column's value replaced by text as a file holds it.
Period with(Period p, const QString &column, const QString &value)
{
    // Replaces one column with file text, parsed as a date or number where the column needs it.
    // Empty date text becomes an invalid date, the form the "required" rows use. A column name
    // that matches nothing leaves the period as it was.
    if (column == QLatin1String("CYCLE"))
        p.cycle = value.toInt();
    else if (column == QLatin1String("PERIODID"))
        p.periodId = value.toInt();
    else if (column == QLatin1String("PERIODNAME"))
        p.name = value;
    else if (column == QLatin1String("BEGINDATE"))
        p.beginDate = QDate::fromString(value, QStringLiteral("MM/dd/yyyy"));
    else if (column == QLatin1String("ENDDATE"))
        p.endDate = QDate::fromString(value, QStringLiteral("MM/dd/yyyy"));
    else if (column == QLatin1String("BEGINFILINGDATE"))
        p.beginFilingDate = QDate::fromString(value, QStringLiteral("MM/dd/yyyy"));
    else if (column == QLatin1String("ENDFILINGDATE"))
        p.endFilingDate = QDate::fromString(value, QStringLiteral("MM/dd/yyyy"));
    return p;
}

// Contribution type 3, so the siblings built from it as types 1 and 2 in limitChecks clash only
// when the type is changed. Amounts are in cents, so 1250000 is a local limit of $12,500.
const Limit SuperPacLimit{2026,
                          3,
                          QStringLiteral("Super PAC contribution to a candidate"),
                          d("01/01/2025"),
                          Currency::fromCents(1250000),
                          Currency::fromCents(1000000),
                          QStringLiteral("V.R.S. 16-905"),
                          Currency::fromCents(1000000),
                          Currency(),
                          Currency()};

Limit with(Limit l, const QString &column, const QString &value)
{
    // The text is parsed once for the amount columns; text that is not an amount becomes zero
    // through value_or, and the other columns ignore the parse.
    const Currency amount = Currency::parse(value).value_or(Currency());
    if (column == QLatin1String("CYCLE"))
        l.cycle = value.toInt();
    else if (column == QLatin1String("CONTRIBUTIONTYPE"))
        l.contributionType = value.toInt();
    else if (column == QLatin1String("DESCRIPTION"))
        l.description = value;
    else if (column == QLatin1String("REVISEDDATE"))
        l.revisedDate = QDate::fromString(value, QStringLiteral("MM/dd/yyyy"));
    else if (column == QLatin1String("LOCALLIMIT"))
        l.local = amount;
    else if (column == QLatin1String("STATEWIDELIMIT"))
        l.statewide = amount;
    else if (column == QLatin1String("STATUTES"))
        l.statutes = value;
    else if (column == QLatin1String("LEGLIMIT"))
        l.legislative = amount;
    else if (column == QLatin1String("TARNLEGLIMIT"))
        l.participatingLegislative = amount;
    else if (column == QLatin1String("TARNSTATEWIDELIMIT"))
        l.participatingStatewide = amount;
    return l;
}

// A column line starts with '!' and the table name; lines end with CR LF.
const QString PeriodHeader = QStringLiteral(
    "!PERIODS\tCYCLE\tPERIODID\tPERIODNAME\tBEGINDATE\tENDDATE\tBEGINFILINGDATE\tENDFILINGDATE\tSPECIALREPORT\r\n");
const QString LimitHeader = QStringLiteral("!LIMITS\tCYCLE\tCONTRIBUTIONTYPE\tDESCRIPTION\tREVISEDDATE\tLOCALLIMIT\t"
                                           "STATEWIDELIMIT\tSTATUTES\tLEGLIMIT\tTARNLEGLIMIT\tTARNSTATEWIDELIMIT\r\n");
// A file adding cycle 2026: lines 2 to 4 periods, line 6 a limit.
const QString NewCycleFile =
    PeriodHeader +
    QStringLiteral("PERIODS\t2026\t1\t2025 1st Quarter Report\t01/01/2025\t03/31/2025\t04/01/2025\t04/17/2025\tN\r\n"
                   "PERIODS\t2026\t2\t2025 2nd Quarter Report\t04/01/2025\t06/30/2025\t07/01/2025\t07/17/2025\tN\r\n"
                   "PERIODS\t2026\t3\t2025 Cumulative\t01/01/2024\t06/30/2025\t07/01/2025\t07/17/2025\tY\r\n") +
    LimitHeader +
    QStringLiteral("LIMITS\t2026\t1\tIndividual contribution to a candidate\t01/01/2024\t6750\t5500\tV.R.S. "
                   "16-905(A)(1)\t5500\t0\t0\r\n");
} // namespace

// The reporting calendar: the checks of every field, the new cycle, the calendar file, the start-up fallback,
// and entry and limits in a cycle added through it.
class TestCalendar : public QObject {
    Q_OBJECT

private slots:
    // Each row changes one column of the third quarter. An empty faultColumn means the period must
    // pass; otherwise the problem must name that column and give that text.
    void periodChecks_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("faultColumn"); // empty: accepted
        QTest::addColumn<QString>("text");
        const QString ok;
        QTest::newRow("as given") << "PERIODNAME"
                                  << "2025 3rd Quarter Report" << ok << ok;
        // The cycle must lie from 2000 to 2099 inclusive; 1999 and 2100 are the nearest values
        // outside.
        QTest::newRow("cycle before 2000") << "CYCLE"
                                           << "1999"
                                           << "CYCLE"
                                           << "The cycle must be an election year from 2000 to 2099.";
        QTest::newRow("cycle after 2099") << "CYCLE"
                                          << "2100"
                                          << "CYCLE"
                                          << "The cycle must be an election year from 2000 to 2099.";
        QTest::newRow("period 0") << "PERIODID"
                                  << "0"
                                  << "PERIODID"
                                  << "The period number must be 1 or more.";
        // Period 2 already exists among the siblings of this cycle.
        QTest::newRow("period number taken") << "PERIODID"
                                             << "2"
                                             << "PERIODID"
                                             << "Cycle 2026 already has a period 2.";
        // Siblings are compared only within the row's own cycle, so in 2028 nothing clashes.
        QTest::newRow("same number in another cycle") << "CYCLE"
                                                      << "2028" << ok << ok;
        QTest::newRow("name empty") << "PERIODNAME"
                                    << ""
                                    << "PERIODNAME"
                                    << "The period name is required.";
        // A name of only spaces counts as empty.
        QTest::newRow("name blank") << "PERIODNAME"
                                    << "   "
                                    << "PERIODNAME"
                                    << "The period name is required.";
        // 30 characters is the most a name may have; 31 is refused.
        QTest::newRow("name of 30") << "PERIODNAME" << QString(30, QLatin1Char('N')) << ok << ok;
        QTest::newRow("name of 31") << "PERIODNAME" << QString(31, QLatin1Char('N')) << "PERIODNAME"
                                    << "The period name may have at most 30 characters.";
        QTest::newRow("no begin date") << "BEGINDATE"
                                       << ""
                                       << "BEGINDATE"
                                       << "The begin date is required.";
        QTest::newRow("no end date") << "ENDDATE"
                                     << ""
                                     << "ENDDATE"
                                     << "The end date is required.";
        // The end must fall strictly after the begin, so the same day is refused and the next day
        // is accepted.
        QTest::newRow("end on the begin date") << "ENDDATE"
                                               << "07/01/2025"
                                               << "ENDDATE"
                                               << "The end date must come after the begin date.";
        QTest::newRow("end before begin") << "ENDDATE"
                                          << "06/30/2025"
                                          << "ENDDATE"
                                          << "The end date must come after the begin date.";
        QTest::newRow("end the day after begin") << "ENDDATE"
                                                 << "07/02/2025" << ok << ok;
        QTest::newRow("no filing begin") << "BEGINFILINGDATE"
                                         << ""
                                         << "BEGINFILINGDATE"
                                         << "The filing begin date is required.";
        // Filing must begin strictly after the period ends, so the end date itself is refused, as
        // is any day inside the period.
        QTest::newRow("filing begins on the end date") << "BEGINFILINGDATE"
                                                       << "09/30/2025"
                                                       << "BEGINFILINGDATE"
                                                       << "The filing period must begin after the period's end date.";
        QTest::newRow("filing begins inside the period") << "BEGINFILINGDATE"
                                                         << "08/01/2025"
                                                         << "BEGINFILINGDATE"
                                                         << "The filing period must begin after the period's end date.";
        QTest::newRow("no filing end") << "ENDFILINGDATE"
                                       << ""
                                       << "ENDFILINGDATE"
                                       << "The filing end date is required.";
        // The filing end must fall strictly after the filing begin.
        QTest::newRow("filing ends as it begins") << "ENDFILINGDATE"
                                                  << "10/01/2025"
                                                  << "ENDFILINGDATE"
                                                  << "The filing end date must come after the filing begin date.";
        QTest::newRow("filing ends before it begins") << "ENDFILINGDATE"
                                                      << "09/01/2025"
                                                      << "ENDFILINGDATE"
                                                      << "The filing end date must come after the filing begin date.";
        // The overlap message names the sibling that overlaps, with its number, name and cycle.
        const QString overlap =
            QStringLiteral("The period overlaps period 2 \"2025 2nd Quarter Report\" of cycle 2026. "
                           "Periods of a cycle may overlap only when one covers the other whole, "
                           "as a cumulative report does.");
        // A begin moved back into the second quarter, even onto only its last day, makes a partial
        // overlap and is refused.
        QTest::newRow("begins inside the last quarter") << "BEGINDATE"
                                                        << "06/15/2025"
                                                        << "BEGINDATE" << overlap;
        QTest::newRow("begins on the last quarter's end") << "BEGINDATE"
                                                          << "06/30/2025"
                                                          << "BEGINDATE" << overlap;
        // Overlap passes when one period holds the other whole. Begun early, the row holds both
        // quarters; begun with the second quarter, it holds that quarter, shared boundaries
        // included.
        QTest::newRow("cumulative: covers both quarters whole") << "BEGINDATE"
                                                                << "01/01/2024" << ok << ok;
        QTest::newRow("cumulative: covers the second quarter whole") << "BEGINDATE"
                                                                     << "04/01/2025" << ok << ok;
        // The same dates in cycle 2024 meet no siblings.
        QTest::newRow("overlap in another cycle is no concern") << "CYCLE"
                                                                << "2024" << ok << ok;
    }

    void periodChecks()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, faultColumn);
        QFETCH(QString, text);
        const std::optional<ReportingCalendar::Problem> problem =
            CalendarRules::checkPeriod(with(ThirdQuarter, column, value), Siblings);
        // A problem must be present exactly when a fault column is expected.
        QCOMPARE(problem.has_value(), !faultColumn.isEmpty());
        if (problem) {
            QCOMPARE(problem->column, faultColumn);
            QCOMPARE(problem->text, text);
        }
    }

    // A pre-election report inside its quarter is accepted, as the delivered cycles have one.
    void reportInsideAQuarterIsAccepted()
    {
        // A special period 4 lying wholly inside the second quarter is covered by it, so the
        // overlap rule lets it pass.
        const Period preElection =
            period(2026, 4, "2025 Pre-Election Report", "04/01/2025", "04/20/2025", "04/21/2025", "04/28/2025", true);
        QVERIFY(!CalendarRules::checkPeriod(preElection, Siblings));
    }

    // Each row changes one column of the limit under test, checked against limits of types 1 and 2
    // in its cycle.
    void limitChecks_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("faultColumn");
        QTest::addColumn<QString>("text");
        const QString ok;
        QTest::newRow("as given") << "DESCRIPTION"
                                  << "Super PAC contribution to a candidate" << ok << ok;
        // 199 is below 2000, so it is refused like any year outside the range.
        QTest::newRow("cycle outside the years") << "CYCLE"
                                                 << "199"
                                                 << "CYCLE"
                                                 << "The cycle must be an election year from 2000 to 2099.";
        QTest::newRow("type 0") << "CONTRIBUTIONTYPE"
                                << "0"
                                << "CONTRIBUTIONTYPE"
                                << "The contribution type must be 1 or more.";
        // Type 2 belongs to a sibling in this cycle. Moved to 2028, the row has no siblings and
        // passes.
        QTest::newRow("type taken") << "CONTRIBUTIONTYPE"
                                    << "2"
                                    << "CONTRIBUTIONTYPE"
                                    << "Cycle 2026 already has a limit for contribution type 2.";
        QTest::newRow("type taken in another cycle only") << "CYCLE"
                                                          << "2028" << ok << ok;
        // A description of one space counts as missing; a description may have at most 90
        // characters.
        QTest::newRow("no description") << "DESCRIPTION"
                                        << " "
                                        << "DESCRIPTION"
                                        << "The description is required.";
        QTest::newRow("description of 91") << "DESCRIPTION" << QString(91, QLatin1Char('D')) << "DESCRIPTION"
                                           << "The description may have at most 90 characters.";
        QTest::newRow("no revised date") << "REVISEDDATE"
                                         << ""
                                         << "REVISEDDATE"
                                         << "The revised date is required.";
        // Every amount column refuses negative values and cents; zero is allowed.
        QTest::newRow("negative local") << "LOCALLIMIT"
                                        << "-1"
                                        << "LOCALLIMIT"
                                        << "The local limit cannot be negative.";
        QTest::newRow("local with cents") << "LOCALLIMIT"
                                          << "6650.50"
                                          << "LOCALLIMIT"
                                          << "The local limit must be whole dollars.";
        QTest::newRow("zero local") << "LOCALLIMIT"
                                    << "0" << ok << ok;
        QTest::newRow("negative statewide") << "STATEWIDELIMIT"
                                            << "-5400"
                                            << "STATEWIDELIMIT"
                                            << "The statewide limit cannot be negative.";
        // Statutes may be empty or up to 60 characters long, unlike the description, which is
        // required.
        QTest::newRow("statutes of 60") << "STATUTES" << QString(60, QLatin1Char('S')) << ok << ok;
        QTest::newRow("statutes of 61") << "STATUTES" << QString(61, QLatin1Char('S')) << "STATUTES"
                                        << "The statutes may have at most 60 characters.";
        QTest::newRow("no statutes") << "STATUTES"
                                     << "" << ok << ok;
        // Even one cent below zero counts as negative.
        QTest::newRow("negative legislative") << "LEGLIMIT"
                                              << "-0.01"
                                              << "LEGLIMIT"
                                              << "The legislative limit cannot be negative.";
        QTest::newRow("negative participating legislative")
            << "TARNLEGLIMIT"
            << "-100"
            << "TARNLEGLIMIT"
            << "The participating legislative limit cannot be negative.";
        // The whole-dollar rule holds for the participating columns too, so 99 cents is refused.
        QTest::newRow("participating statewide with cents")
            << "TARNSTATEWIDELIMIT"
            << "0.99"
            << "TARNSTATEWIDELIMIT"
            << "The participating statewide limit must be whole dollars.";
    }

    void limitChecks()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, faultColumn);
        QFETCH(QString, text);
        // The siblings are copies of the limit under test that differ only in contribution type,
        // so only a type change can clash.
        Limit individual = SuperPacLimit;
        individual.contributionType = 1;
        Limit pac = SuperPacLimit;
        pac.contributionType = 2;
        const std::optional<ReportingCalendar::Problem> problem =
            CalendarRules::checkLimit(with(SuperPacLimit, column, value), {individual, pac});
        QCOMPARE(problem.has_value(), !faultColumn.isEmpty());
        if (problem) {
            QCOMPARE(problem->column, faultColumn);
            QCOMPARE(problem->text, text);
        }
    }

    // Every delivered cycle, cumulative reports and pre-election reports included, passes the checks.
    void deliveredCalendarPassesTheChecks()
    {
        // The delivered cycles run from 2010 to 2024. Each must pass checkCycle, cumulative and
        // pre-election reports included, so any tightening of the rules is tested against real
        // data here.
        CalendarFixture f;
        const QList<ReportingCalendar::Cycle> cycles = f.calendar().cycles();
        QCOMPARE(cycles.first().cycle, 2010);
        QCOMPARE(cycles.last().cycle, 2024);
        for (const ReportingCalendar::Cycle &cycle : cycles) {
            const auto problem = CalendarRules::checkCycle(cycle);
            // On failure, the message names the cycle and its problem.
            QVERIFY2(!problem,
                     qPrintable(QStringLiteral("%1: %2").arg(cycle.cycle).arg(problem ? problem->text : QString())));
        }
    }

    void newCycleIsProposedFromTheLastOne()
    {
        CalendarFixture f;
        ReportingCalendar calendar = f.calendar();
        // The next cycle is the newest plus two: 2024 gives 2026.
        QCOMPARE(calendar.nextCycle(), 2026);
        const ReportingCalendar::Cycle source = calendar.cycle(2024);
        const std::optional<ReportingCalendar::Cycle> proposal = calendar.proposeCycle(2026);
        QVERIFY(proposal);
        QCOMPARE(proposal->cycle, 2026);

        // The proposal keeps the source's period numbers and order and moves every year forward by
        // two, in names as in dates.
        const QStringList names = {
            "2025 1st Quarter Report",        "2025 2nd Quarter Report",       "2025 3rd Quarter Report",
            "2025 4th Quarter Report (PACs)", "2025 4th Quarter Cumul (Cand)", "2026 1st Quarter Report",
            "2026 2nd Quarter Report",        "2026 Pre-Primary Report",       "2026 3rd Quarter Report",
            "2026 Pre-General Report",        "2026 4th Quarter Report"};
        QCOMPARE(proposal->periods.size(), names.size());
        QCOMPARE(source.periods.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            const Period &from = source.periods.at(i);
            const Period &to = proposal->periods.at(i);
            QCOMPARE(to.cycle, 2026);
            QCOMPARE(to.periodId, from.periodId);
            QCOMPARE(to.name, names.at(i));
            // All four dates move by two years; the special flag is copied.
            QCOMPARE(to.beginDate, from.beginDate.addYears(2));
            QCOMPARE(to.endDate, from.endDate.addYears(2));
            QCOMPARE(to.beginFilingDate, from.beginFilingDate.addYears(2));
            QCOMPARE(to.endFilingDate, from.endFilingDate.addYears(2));
            QCOMPARE(to.specialReport, from.specialReport);
        }
        // The cumulative report still covers three years up to the fourth quarter's end.
        QCOMPARE(proposal->periods.at(4).beginDate, d("01/01/2023"));
        QCOMPARE(proposal->periods.at(4).endDate, d("12/31/2025"));
        QCOMPARE(proposal->periods.last().endFilingDate, d("01/16/2027"));

        // Limits are copied with only the cycle changed, so the amounts stay: the first local
        // limit remains 665000 cents, or $6,650.
        QCOMPARE(proposal->limits.size(), 2);
        for (qsizetype i = 0; i < proposal->limits.size(); ++i) {
            Limit expected = source.limits.at(i);
            expected.cycle = 2026;
            QCOMPARE(proposal->limits.at(i), expected);
        }
        QCOMPARE(proposal->limits.first().local, Currency::fromCents(665000));

        // Nothing is stored until the proposal is.
        QVERIFY(calendar.cycle(2026).periods.isEmpty());
        // proposeCycle only returns values; the database holds nothing for cycle 2026 until
        // storeCycle.
        QVERIFY(calendar.cycle(2026).limits.isEmpty());
        QVERIFY(f.prompts.messages().isEmpty());
        QVERIFY(calendar.storeCycle(*proposal).saved());
        const ReportingCalendar::Cycle stored = calendar.cycle(2026);
        QCOMPARE(stored.limits, proposal->limits);
        QCOMPARE(stored.periods.size(), proposal->periods.size());
        QCOMPARE(stored.periods.at(7).name, QStringLiteral("2026 Pre-Primary Report"));
        QCOMPARE(stored.periods.at(7).beginFilingDate, d("07/21/2026"));
        // With 2026 stored, the next cycle becomes 2028.
        QCOMPARE(calendar.nextCycle(), 2028);
    }

    void newCycleIsRefused_data()
    {
        QTest::addColumn<int>("cycle");
        QTest::addColumn<QString>("message");
        // The refusals: a cycle that already has rows, one with no earlier cycle to copy, and a
        // number that is not a year (26 is not read as 2026).
        QTest::newRow("cycle with periods") << 2024 << "Cycle 2024 already has periods or limits.";
        QTest::newRow("nothing before it") << 2008 << "There is no cycle before 2008 to start from.";
        QTest::newRow("not a year") << 26 << "The cycle must be an election year from 2000 to 2099.";
    }

    void newCycleIsRefused()
    {
        QFETCH(int, cycle);
        QFETCH(QString, message);
        CalendarFixture f;
        // A refused proposal returns no value and shows exactly one message.
        QVERIFY(!f.calendar().proposeCycle(cycle));
        QCOMPARE(f.prompts.messages(), QStringList{message});
    }

    // A proposal that was stored meanwhile (twice through the screen) is not stored again.
    void storingAProposalTwiceIsRefused()
    {
        CalendarFixture f;
        ReportingCalendar calendar = f.calendar();
        const auto proposal = calendar.proposeCycle(2026);
        QVERIFY(proposal && calendar.storeCycle(*proposal).saved());
        // Storing the same proposal again is refused, and the cycle keeps a single copy of each
        // period.
        const ReportingCalendar::Result again = calendar.storeCycle(*proposal);
        QCOMPARE(again.outcome, ReportingCalendar::Outcome::Refused);
        QCOMPARE(calendar.cycle(2026).periods.size(), proposal->periods.size());
    }

    void importOfAnExportGivesTheSameCalendar()
    {
        CalendarFixture f;
        ReportingCalendar calendar = f.calendar();
        const auto proposal = calendar.proposeCycle(2026);
        QVERIFY(proposal && calendar.storeCycle(*proposal).saved());
        const QString path = f.folder.path() + QStringLiteral("calendar.txt");
        // exportFile writes the file that is read back; the round trip below holds only if its
        // text matches what exportText returns.
        calendar.exportFile(path);
        const QString exported = calendar.exportText();
        QVERIFY(exported.startsWith(PeriodHeader));
        // The file holds the stored filing end, one day later than the last filing day the period
        // model shows.
        QVERIFY(exported.contains(QStringLiteral("\r\nPERIODS\t2026\t5\t2025 4th Quarter Cumul "
                                                 "(Cand)\t01/01/2023\t12/31/2025\t01/01/2026\t01/17/2026\tN\r\n")));
        QVERIFY(exported.contains(QStringLiteral("\r\n") + LimitHeader));
        QVERIFY(exported.contains(
            QStringLiteral("\r\nLIMITS\t2026\t1\tIndividual contribution to a candidate\t"
                           "01/01/2022\t6650\t5400\tV.R.S. 16-905(A)(1)&(A)(2)&(B)(1)\t5400\t0\t0\r\n")));

        // Emptied and read back.
        f.dm->execute(QStringLiteral("delete from PERIODS"));
        // With both tables emptied, everything the export shows must come back from the file.
        f.dm->execute(QStringLiteral("delete from LIMITS"));
        QVERIFY(calendar.importFile(path).saved());
        // An identical export means every cycle, period and limit came back unchanged.
        QCOMPARE(calendar.exportText(), exported);
        QVERIFY(f.prompts.messages().isEmpty());
    }

    // The cycles a file names are replaced whole; the others stay.
    void importReplacesTheCyclesOfTheFile()
    {
        CalendarFixture f;
        ReportingCalendar calendar = f.calendar();
        const QString before = calendar.exportText();
        // The file adds cycle 2026 with three periods, the third a special cumulative report, and
        // one limit; cycle 2024 keeps its eleven periods.
        QVERIFY(calendar.importFile(f.writeFile(QStringLiteral("new.txt"), NewCycleFile)).saved());
        const ReportingCalendar::Cycle added = calendar.cycle(2026);
        QCOMPARE(added.periods.size(), 3);
        QCOMPARE(added.periods.at(2).name, QStringLiteral("2025 Cumulative"));
        QVERIFY(added.periods.at(2).specialReport);
        QCOMPARE(added.limits.size(), 1);
        // The file's 6750 whole dollars are stored as 675000 cents.
        QCOMPARE(added.limits.first().local, Currency::fromCents(675000));
        QCOMPARE(calendar.cycle(2024).periods.size(), 11);

        // Read again with one period fewer: cycle 2026 holds what the file holds.
        QString shorter = NewCycleFile;
        // Removes the third period's line up to and including its newline, leaving two period
        // lines.
        shorter.remove(QRegularExpression(QStringLiteral("PERIODS\t2026\t3[^\n]*\n")));
        QVERIFY(calendar.importFile(f.writeFile(QStringLiteral("shorter.txt"), shorter)).saved());
        // Reading the file again replaces cycle 2026 whole: the period missing from the file is
        // gone, not kept.
        QCOMPARE(calendar.cycle(2026).periods.size(), 2);
        // The export is still longer than the delivered one, since the added cycle remains.
        QVERIFY(calendar.exportText().size() > before.size());
    }

    // Each row replaces the first occurrence of from with to in the new-cycle file. The message
    // cites the file line, counting the !PERIODS line as 1, so the period lines are 2 to 4, the
    // !LIMITS line is 5 and the limit line is 6.
    void refusedImportChangesNothing_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("a date that is no date")
            << "\t03/31/2025\t04/01/2025"
            << "\t03/32/2025\t04/01/2025"
            << "Line 2, column ENDDATE: \"03/32/2025\" is not a date in the form mm/dd/yyyy.";
        QTest::newRow("a cycle that is no number") << "PERIODS\t2026\t2"
                                                   << "PERIODS\t20x6\t2"
                                                   << "Line 3, column CYCLE: \"20x6\" is not a whole number.";
        QTest::newRow("special neither Y nor N") << "07/17/2025\tY"
                                                 << "07/17/2025\tyes"
                                                 << "Line 4, column SPECIALREPORT: \"yes\" must be Y or N.";
        // A line one value short reports its last column as missing; one value too many is
        // reported against the whole line.
        QTest::newRow("a value missing") << "\t04/17/2025\tN\r\n"
                                         << "\t04/17/2025\r\n"
                                         << "Line 2, column SPECIALREPORT: The value is missing.";
        QTest::newRow("a value too many") << "\t04/17/2025\tN\r\n"
                                          << "\t04/17/2025\tN\tX\r\n"
                                          << "Line 2: The line has more values than PERIODS has columns.";
        // Each header column must carry the expected name in its place.
        QTest::newRow("a column renamed") << "\tBEGINDATE\t"
                                          << "\tSTARTDATE\t"
                                          << "Line 1, column BEGINDATE: Found \"STARTDATE\" where this column belongs.";
        // A line that starts with neither table name nor a column line is reported by line number
        // alone.
        QTest::newRow("an unknown line")
            << "LIMITS\t2026\t1"
            << "LIMIT\t2026\t1"
            << "Line 6: The line starts with neither PERIODS nor LIMITS nor a column line.";
        QTest::newRow("filing before the end")
            << "\t06/30/2025\t07/01/2025\t07/17/2025\tN"
            << "\t06/30/2025\t06/30/2025\t07/17/2025\tN"
            << "Line 3, column BEGINFILINGDATE: The filing period must begin after the period's end date.";
        // Renumbered 1, the second period clashes with the first within the file.
        QTest::newRow("a period number twice") << "PERIODS\t2026\t2"
                                               << "PERIODS\t2026\t1"
                                               << "Line 3, column PERIODID: Cycle 2026 already has a period 1.";
        QTest::newRow("overlapping quarters")
            << "\t04/01/2025\t06/30/2025"
            << "\t03/15/2025\t06/30/2025"
            << "Line 3, column BEGINDATE: The period overlaps period 1 \"2025 1st Quarter Report\" of cycle 2026. "
               "Periods of a cycle may overlap only when one covers the other whole, as a cumulative report does.";
        QTest::newRow("a negative limit") << "\t6750\t"
                                          << "\t-6750\t"
                                          << "Line 6, column LOCALLIMIT: The local limit cannot be negative.";
        // Text that does not parse as an amount is refused and quoted in the message.
        QTest::newRow("an amount that is none") << "\t6750\t"
                                                << "\tmany\t"
                                                << "Line 6, column LOCALLIMIT: \"many\" is not an amount.";
        QTest::newRow("limits before their column line")
            << LimitHeader << QString() << "Line 5: A LIMITS line comes before the !LIMITS column line.";
        // A control character would reach the SQL and the printed report.
        QTest::newRow("a NUL in a period name")
            << "\t2025 2nd Quarter Report\t"
            << "\t2025 2nd" + QString(QChar(0)) + "Quarter Report\t"
            << "Line 3, column PERIODNAME: The period name holds a control character (\\x00).";
        // The message shows the control character escaped in \x form, never raw.
        QTest::newRow("an escape in a limit's description")
            << "\tIndividual contribution"
            << "\tIndividual\x1b[2J contribution"
            << "Line 6, column DESCRIPTION: The description holds a control character (\\x1b).";
        // In a numeric column the value fails the number check and is quoted with its control
        // character escaped.
        QTest::newRow("an escape in a cycle") << "PERIODS\t2026\t2"
                                              << "PERIODS\t20\x1b[2J26\t2"
                                              << "Line 3, column CYCLE: \"20\\x1b[2J26\" is not a whole number.";
    }

    void refusedImportChangesNothing()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        // Guards that the text to replace is in the file, so every row really alters it.
        QVERIFY(NewCycleFile.contains(from));
        QString text = NewCycleFile;
        // Only the first occurrence is replaced.
        text.replace(text.indexOf(from), from.size(), to);
        CalendarFixture f;
        ReportingCalendar calendar = f.calendar();
        const QString before = calendar.exportText();
        const ReportingCalendar::Result result = calendar.importFile(f.writeFile(QStringLiteral("bad.txt"), text));
        QCOMPARE(result.outcome, ReportingCalendar::Outcome::Refused);
        QCOMPARE(f.prompts.messages(), QStringList{message});
        // The calendar is unchanged after the refusal, so nothing from the file was stored.
        QCOMPARE(calendar.exportText(), before);
    }

    // Files of other programs: Windows-1252 text (as the other file readers take it), and lines ended by CR alone.
    void encodingsAndLineEnds_data()
    {
        QTest::addColumn<QByteArray>("file");
        // The cumulative report's name gets accented letters and guillemets, written as UTF-8
        // bytes.
        const QByteArray utf8 = NewCycleFile.toUtf8().replace("2025 Cumulative", "2025 Año «Cumul»");
        QTest::newRow("UTF-8") << utf8;
        // The same name as single Windows-1252 bytes. The literal is split before "Cumul" because
        // C is a hex digit and would otherwise join the preceding \x escape.
        QTest::newRow("Windows-1252") << QByteArray(utf8).replace("Año «Cumul»", "A\xF1o \xAB"
                                                                                 "Cumul\xBB");
        // Lines ended by CR alone or by LF alone must still be split.
        QTest::newRow("CR alone") << QByteArray(utf8).replace("\r\n", "\r");
        QTest::newRow("LF alone") << QByteArray(utf8).replace("\r\n", "\n");
    }

    void encodingsAndLineEnds()
    {
        QFETCH(QByteArray, file);
        CalendarFixture f;
        ReportingCalendar calendar = f.calendar();
        const QString path = f.folder.path() + QStringLiteral("other.txt");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        // On failure, the shown messages become the test's failure text.
        QVERIFY2(calendar.importFile(path).saved(), qPrintable(f.prompts.messages().join('\n')));
        const ReportingCalendar::Cycle added = calendar.cycle(2026);
        QCOMPARE(added.periods.size(), 3);
        // Every variant must give the same name text, so the reader tells UTF-8 bytes from
        // Windows-1252 bytes.
        QCOMPARE(added.periods.at(2).name, QStringLiteral("2025 Año «Cumul»"));
        QCOMPARE(added.limits.size(), 1);
    }

    void emptyFileIsRefused()
    {
        CalendarFixture f;
        ReportingCalendar calendar = f.calendar();
        const QString before = calendar.exportText();
        // Column lines with no data lines are refused with one message and change nothing.
        QVERIFY(!calendar.importFile(f.writeFile(QStringLiteral("empty.txt"), PeriodHeader + LimitHeader)).saved());
        QCOMPARE(f.prompts.messages(), QStringList{"The file holds no periods and no limits."});
        QCOMPARE(calendar.exportText(), before);
    }

    void changingAPeriodInUseAsksFirst_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("question"); // empty: none asked
        // An empty use means the period is not in use and no question is expected.
        QTest::newRow("not in use") << ""
                                    << "";
        // A transaction dated in the period puts it in use; the question breaks its line with \r.
        QTest::newRow("a transaction in it")
            << "transaction"
            << "The period \"2024 4th Quarter Report\" of cycle 2024 is in use: 1 transaction is dated in it.\rChange "
               "it anyway?";
        QTest::newRow("a committee's last report date")
            << "LASTREPORTDATE"
            << "The period \"2024 4th Quarter Report\" of cycle 2024 is in use: it holds the last report date of 1 "
               "committee.\rChange it anyway?";
        // A date inside the period's filing window, stored in a committee's last report date or
        // due filing date, also counts as use.
        QTest::newRow("a committee's due filing date in its filing window")
            << "GENREPORTDATE"
            << "The period \"2024 4th Quarter Report\" of cycle 2024 is in use: it holds the due filing date of 1 "
               "committee.\rChange it anyway?";
    }

    void changingAPeriodInUseAsksFirst()
    {
        QFETCH(QString, use);
        QFETCH(QString, question);
        CalendarFixture f;
        f.insertCommittee();
        // The column to set comes from the data row, and the update sets it on every committee;
        // the fixture has one.
        if (use == QLatin1String("transaction"))
            f.transactionOn(d("11/05/2024"));
        else if (!use.isEmpty())
            f.dm->execute(QStringLiteral("update ORGS set %1 = '01/10/2025'").arg(use));
        ReportingCalendar calendar = f.calendar();
        // Period 11 of cycle 2024, the last delivered period.
        const Period stored = *f.dm->periods().period(2024, 11);
        Period changed = stored;
        changed.name = QStringLiteral("2024 Q4 Report");

        if (!question.isEmpty()) {
            // Answering No cancels: the question is asked once and the stored name stays.
            f.prompts.queueAnswer(Prompts::No);
            QCOMPARE(calendar.savePeriod(changed, Periods::CyclePeriod{2024, 11}).outcome,
                     ReportingCalendar::Outcome::Cancelled);
            QCOMPARE(f.prompts.questions(), QStringList{question});
            QCOMPARE(f.dm->periods().period(2024, 11)->name, stored.name);
            // Queued for the save below, which asks again.
            f.prompts.queueAnswer(Prompts::Yes);
        }
        // CyclePeriod names the stored row being replaced, here under an unchanged key.
        QVERIFY(calendar.savePeriod(changed, Periods::CyclePeriod{2024, 11}).saved());
        QCOMPARE(f.dm->periods().period(2024, 11)->name, changed.name);
        // Every question asked found a queued answer.
        QCOMPARE(f.prompts.unansweredQuestions(), 0);

        // Deleting asks the same way.
        if (!question.isEmpty())
            f.prompts.queueAnswer(Prompts::Yes);
        // The delete needs the queued Yes only when the period is in use.
        QVERIFY(calendar.deletePeriod(2024, 11).saved());
        QVERIFY(!f.dm->periods().period(2024, 11));
        QCOMPARE(f.prompts.unansweredQuestions(), 0);
    }

    // Saving a period again unchanged asks nothing even when it is in use; renumbering moves the current period.
    void renumberingTheCurrentPeriodFollows()
    {
        CalendarFixture f;
        f.insertCommittee();
        f.transactionOn(d("11/05/2024"));
        f.dm->options().setCurrentCycle(2024);
        f.dm->options().setCurrentPeriod(11);
        ReportingCalendar calendar = f.calendar();
        Period stored = *f.dm->periods().period(2024, 11);
        // Saved unchanged, a period in use raises no question.
        QVERIFY(calendar.savePeriod(stored, Periods::CyclePeriod{2024, 11}).saved());
        QVERIFY(f.prompts.questions().isEmpty());
        stored.periodId = 12;
        // Renumbering from 11 to 12 changes a period in use, so it asks. The current period
        // setting then follows to 12, and the old key is gone.
        f.prompts.queueAnswer(Prompts::Yes);
        QVERIFY(calendar.savePeriod(stored, Periods::CyclePeriod{2024, 11}).saved());
        QCOMPARE(f.dm->options().currentPeriod(), 12);
        QVERIFY(!f.dm->periods().period(2024, 11));
    }

    void savingIsRefusedWithTheFieldAtFault()
    {
        CalendarFixture f;
        ReportingCalendar calendar = f.calendar();
        Period clash = *f.dm->periods().period(2024, 9);
        clash.periodId = 12;
        clash.beginDate = d("07/10/2024"); // inside the pre-primary report, past its end
        // Saved without an original key, the copy is checked as a new period 12 against the whole
        // cycle. It is refused with the begin date at fault and one message, and nothing is
        // stored.
        const ReportingCalendar::Result result = calendar.savePeriod(clash);
        QCOMPARE(result.outcome, ReportingCalendar::Outcome::Refused);
        QCOMPARE(result.problem.column, QStringLiteral("BEGINDATE"));
        QCOMPARE(f.prompts.messages().size(), 1);
        QVERIFY(!f.dm->periods().period(2024, 12));

        Limit limit = calendar.cycle(2024).limits.first();
        limit.contributionType = 2;
        // Without an original key, type 2 clashes with the cycle's second limit.
        QCOMPARE(calendar.saveLimit(limit).problem.column, QStringLiteral("CONTRIBUTIONTYPE"));
        // The same row changed in place keeps its type.
        limit.contributionType = 1;
        limit.local = Currency::fromCents(700000);
        // With the original key, cycle 2024 type 1, the row replaces itself, so its own type does
        // not clash.
        QVERIFY(calendar.saveLimit(limit, 2024, 1).saved());
        QCOMPARE(calendar.cycle(2024).limits.first().local, Currency::fromCents(700000));
        QVERIFY(calendar.deleteLimit(2024, 1).saved());
        // Deleting the first limit leaves the cycle one.
        QCOMPARE(calendar.cycle(2024).limits.size(), 1);
    }

    void startingAfterTheLastPeriod_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("addCycle");
        QTest::addColumn<int>("cycle");
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("notice");
        // When today is after every delivered period, start falls back to the newest cycle's last
        // period and a notice is given.
        QTest::newRow("after the last period: the newest cycle and its last period")
            << AfterShippedPeriods << false << 2024 << 11 << true;
        // When today lies inside a delivered period, start picks that period, period 7 of 2024,
        // with no notice.
        QTest::newRow("in a delivered period: today's") << QDate(2024, 5, 2) << false << 2024 << 7 << false;
        // Once cycle 2026 is added, today falls in its period 11 and no notice is needed.
        QTest::newRow("in a period added through the calendar: today's")
            << AfterShippedPeriods << true << 2026 << 11 << false;
    }

    void startingAfterTheLastPeriod()
    {
        QFETCH(QDate, today);
        QFETCH(bool, addCycle);
        QFETCH(int, cycle);
        QFETCH(int, period);
        QFETCH(bool, notice);
        CalendarFixture f(today);
        if (addCycle) {
            ReportingCalendar calendar = f.calendar();
            QVERIFY(calendar.storeCycle(*calendar.proposeCycle(2026)).saved());
        }
        // loadSettings picks the current cycle and period from the clock's date.
        f.loadSettings();
        QCOMPARE(f.dm->options().currentCycle(), cycle);
        QCOMPARE(f.dm->options().currentPeriod(), period);
        // outdatedNotice is empty when some period holds today.
        const QString text = f.calendar().outdatedNotice();
        QCOMPARE(!text.isEmpty(), notice);
        if (notice)
            QCOMPARE(text, QStringLiteral("No reporting period holds today's date, 12/13/2026. The newest period, "
                                          "\"2024 4th Quarter Report\" of cycle 2024, ends on 12/31/2024.\rAdd the "
                                          "periods of the current cycle in the Reporting Calendar."));
    }

    // Entry and the limit check work in a cycle added through the calendar: before it, the date is refused.
    void entryAndLimitsInACycleAddedThroughTheCalendar()
    {
        CalendarFixture f;
        f.insertCommittee();
        Fixtures::insertName(f.dm->qeldb(), FilerId, 1, 1, QStringLiteral("GIVER, GAIL"));
        f.loadSettings();
        f.dm->options().setCurrentFilerId(FilerId);
        // Start falls back to the newest delivered cycle, since today is after all its periods.
        QCOMPARE(f.dm->options().currentCycle(), 2024);

        // Each call enters a new individual contribution from name 1, dated today, and saves it;
        // the result is false when the save is refused.
        const auto receive = [&](qint64 cents) {
            KindEntry entry(*f.dm, kindInfo(TransactionKind::ReceiveIndividualContribution));
            entry.openNew();
            entry.edit().nameId = 1;
            entry.edit().transDate = AfterShippedPeriods;
            entry.edit().amount = Currency::fromCents(cents);
            return entry.save(QStringLiteral("GIVER, GAIL"), false);
        };
        // Before the new cycle exists, no period holds today's date, so the entry is refused.
        QVERIFY(!receive(10000));
        QCOMPARE(f.prompts.messages(), QStringList{"Date not in period"});
        // Cleared so the later comparisons see only new messages.
        f.prompts.clear();

        ReportingCalendar calendar = f.calendar();
        QVERIFY(calendar.storeCycle(*calendar.proposeCycle(2026)).saved());
        // moveToTodaysPeriod moves to period 11 of 2026 and returns true; the second call finds
        // nothing to move and returns false.
        QVERIFY(calendar.moveToTodaysPeriod());
        QCOMPARE(f.dm->options().currentCycle(), 2026);
        QCOMPARE(f.dm->options().currentPeriod(), 11);
        QVERIFY(!calendar.moveToTodaysPeriod());

        // The copied 2026 limit for an individual and a local office: $6,650.
        Limits limits(*f.dm);
        // The local limit for type 1 in 2026, copied from 2024, is 665000 cents, or $6,650.
        QCOMPARE(limits.limit(2026, 1, Limits::OfficeCategory::Local, false), Currency::fromCents(665000));
        // A gift of exactly the limit is accepted without a message, and the check with nothing
        // added stays within the limit.
        QVERIFY(receive(665000));
        QVERIFY(f.prompts.messages().isEmpty());
        QCOMPARE(limits.individualContributorCheck(1, Currency()).withinLimit, true);
        // One more dollar would put the total $1.00 over, so the save is refused. The dollar is
        // not stored: a further cent alone is over by exactly one cent.
        QVERIFY(!receive(100));
        QCOMPARE(f.prompts.messages(),
                 QStringList{"Over limit contribution for Invididual Contributor GIVER, GAIL by $1.00"});
        QCOMPARE(limits.individualContributorCheck(1, Currency::fromCents(1)).excess, Currency::fromCents(1));
    }

    void modelsShowACycle()
    {
        CalendarFixture f;
        const ReportingCalendar::Cycle cycle = f.calendar().cycle(2024);
        // The period model shows the cycle's eleven periods, with dates as MM/dd/yyyy text.
        CalendarPeriodModel periods;
        QAbstractItemModelTester periodTester(&periods);
        periods.setPeriods(cycle.periods);
        QCOMPARE(periods.rowCount(), 11);
        QCOMPARE(periods.index(4, CalendarPeriodModel::PeriodName).data().toString(),
                 QStringLiteral("2023 4th Quarter Cumul (Cand)"));
        QCOMPARE(periods.index(4, CalendarPeriodModel::BeginDate).data().toString(), QStringLiteral("01/01/2021"));
        // The last filing day: the stored end, 01/17/2024, is the day after it.
        QCOMPARE(periods.index(4, CalendarPeriodModel::EndFilingDate).data().toString(), QStringLiteral("01/16/2024"));
        // Special reports show as Y or N; the delivered cumulative report at row 4 is not flagged.
        QCOMPARE(periods.index(4, CalendarPeriodModel::Special).data().toString(), QStringLiteral("N"));

        CalendarLimitModel limits;
        QAbstractItemModelTester limitTester(&limits);
        limits.setLimits(cycle.limits);
        QCOMPARE(limits.rowCount(), 2);
        // Limit amounts show as currency with a dollar sign, a thousands separator and cents; the
        // revised date shows as MM/dd/yyyy.
        QCOMPARE(limits.index(0, CalendarLimitModel::Local).data().toString(), QStringLiteral("$6,650.00"));
        QCOMPARE(limits.index(1, CalendarLimitModel::Statewide).data().toString(), QStringLiteral("$5,400.00"));
        QCOMPARE(limits.index(1, CalendarLimitModel::Revised).data().toString(), QStringLiteral("01/01/2022"));
    }
};

QEL_TEST(TestCalendar)
#include "tst_calendar.moc"
