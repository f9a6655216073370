/*
 * Tests the schedules of a prepared report. These cover the catalogue order and the SQL text each
 * schedule builds. They also cover row selection within the period, the running balances, which
 * must match the per-row balance query, and the multi-line AddressML texts. Further tests check
 * the F-3 outstanding-debt values and the JSON writer. Each test fills the fixture with names and
 * transactions and calls f.report(cycle start, period begin, period end). It then picks a schedule
 * through scheduleHasRows or selectSchedule before reading rows().
 */
#include "ReportFixture.h"
#include "TestMain.h"

#include "core/QelError.h"
#include "reports/ReportJson.h"
#include "reports/ScheduleQueries.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Row texts are joined with CRLF, while the JSON output uses "\n" instead.
const QString CRLF = QStringLiteral("\r\n");

QString lines(const QStringList &parts)
{
    return parts.join(CRLF);
}

// Gives the catalogue index of a schedule name; a missing name yields -1, which selectSchedule
// refuses by throwing.
int defOf(const TQelReport &report, const char *name)
{
    return int(report.setup().indexOf(QLatin1String(name)));
}

QList<int> transIds(const QList<ReportRecord> &rows)
{
    QList<int> ids;
    for (const ReportRecord &row : rows)
        ids.append(row.integer(QStringLiteral("TRANSID")));
    return ids;
}

Currency amountOf(const ReportRecord &row, const char *field)
{
    // Reads a money field as a Currency.
    return row.value(QLatin1String(field)).value<Currency>();
}
} // namespace

// The schedules: catalogue order, row selection, running balances, row texts and the outstanding debts.
class TestSchedules : public QObject {
    Q_OBJECT

private slots:
    void listIsSortedByName()
    {
        ReportFixture f;
        TQelReport report(*f.dm);
        report.fillScheduleList();
        QStringList names;
        // Each list row points, through Def, to its setup item, and its name, title and column
        // count must match that item.
        for (const ReportRecord &row : report.scheduleList()) {
            names << row.text(QStringLiteral("Name"));
            const TReportSetupItem &item = report.setup().at(row.integer(QStringLiteral("Def")));
            QCOMPARE(item.name, row.text(QStringLiteral("Name")));
            QCOMPARE(row.text(QStringLiteral("Description")), item.title);
            QCOMPARE(row.integer(QStringLiteral("NumColumns")), item.numColumns);
        }
        // Sorted by name: "D-3A" and "D-3B" come after "D-3", and the lowercase suffixes of D-8
        // keep their case.
        QCOMPARE(names, QStringList({"A-1", "A-2",  "A-3",  "A-4",  "A-5", "A-6",  "A-7",  "A-8", "A-9", "B",
                                     "C-1", "C-2",  "D-1",  "D-2",  "D-3", "D-3A", "D-3B", "D-4", "D-5", "D-6",
                                     "D-7", "D-8a", "D-8b", "D-8c", "E",   "F-1",  "F-2",  "F-3", "F-4"}));
        // F-3 is built last although it is listed before F-4.
        QCOMPARE(defOf(report, "F-3"), int(report.setup().count() - 1));
    }

    void queriesAreBuiltLineByLine()
    {
        ReportFixture f;
        auto report = f.report(QDate(2017, 1, 1), QDate(2018, 4, 1), QDate(2018, 6, 30));
        ScheduleReader &reader = report->schedules();
        reader.selectSchedule(defOf(*report, "D-1"));
        // The window runs from the period's first day up to, but not including, the day after its
        // last day; with a period end of 06/30/2018 the bound is 07/01/2018. Zero amounts are left
        // out.
        QCOMPARE(reader.rowQueryText(), QStringLiteral("SELECT *\n"
                                                       "FROM TRANSACT T LEFT JOIN NAMELIST N\n"
                                                       "ON T.FILERID=N.FILERID AND T.NAMEID=N.NAMEID\n"
                                                       "WHERE T.FILERID='123-4567'\n"
                                                       "AND (\n"
                                                       "(DEBITACCOUNTID=100\n"
                                                       "AND CREDITACCOUNTID=400)\n"
                                                       "OR\n"
                                                       "(DEBITACCOUNTID=100\n"
                                                       "AND CREDITACCOUNTID=700)\n"
                                                       ")\n"
                                                       "AND (T.TRANSDATE >= '04/01/2018'\n"
                                                       "AND T.TRANSDATE < '07/01/2018')\n"
                                                       "AND T.AMOUNT <> 0.0\n"
                                                       "ORDER BY T.TRANSDATE, N.NAME, T.TRANSID"));
        reader.selectSchedule(defOf(*report, "C-1"));
        // The balance sums the same name's amounts up to and including the current transaction (an
        // earlier date, or the same date with a TRANSID at or below it), counting only from the
        // cycle start.
        QCOMPARE(reader.balanceQueryText(), QStringLiteral("SELECT SUM(AMOUNT)\n"
                                                           "FROM TRANSACT\n"
                                                           "WHERE FILERID=:FILERID\n"
                                                           "AND NAMEID=:NAMEID\n"
                                                           "AND (\n"
                                                           "DEBITACCOUNTID=300\n"
                                                           ") AND (TRANSDATE<:TRANSDATE OR (TRANSDATE=:TRANSDATE AND "
                                                           "TRANSID<=:TRANSID))\n"
                                                           "AND (TRANSDATE>='01/01/2017')"));
        reader.selectSchedule(defOf(*report, "F-3"));
        // F-3 has no lower date bound, because open debts from before the period count. It is
        // sorted by name first, then by date.
        QCOMPARE(reader.rowQueryText(), QStringLiteral("SELECT *\n"
                                                       "FROM TRANSACT T LEFT JOIN NAMELIST N\n"
                                                       "ON T.FILERID=N.FILERID AND T.NAMEID=N.NAMEID\n"
                                                       "WHERE T.FILERID = '123-4567'\n"
                                                       "AND T.DEBITACCOUNTID=400 AND T.CREDITACCOUNTID = 700\n"
                                                       "AND T.TRANSDATE < '07/01/2018'\n"
                                                       "ORDER BY N.NAME, T.TRANSDATE"));
        // F-3 has no running balance, so its balance query text is empty.
        QVERIFY(reader.balanceQueryText().isEmpty());
    }

    void pairLines_data()
    {
        QTest::addColumn<QString>("schedule");
        QTest::addColumn<QStringList>("expected");
        // With no target account, only the DEBITACCOUNTID line is built.
        QTest::newRow("target only is never built; source only") << "B" << QStringList{"DEBITACCOUNTID=610"};
        QTest::newRow("one pair") << "A-2" << QStringList{"(DEBITACCOUNTID=210", "AND CREDITACCOUNTID=100)"};
        // Each pair gives a bracketed debit and credit pair, and pairs are joined by a separate
        // "OR" line.
        QTest::newRow("two pairs") << "E"
                                   << QStringList{"(DEBITACCOUNTID=500", "AND CREDITACCOUNTID=100)", "OR",
                                                  "(DEBITACCOUNTID=100", "AND CREDITACCOUNTID=510)"};
    }

    void pairLines()
    {
        QFETCH(QString, schedule);
        QFETCH(QStringList, expected);
        TReportSetup setup;
        QCOMPARE(ScheduleQueries::pairLines(setup.at(setup.indexOf(schedule)).trans), expected);
        // A pair with 0 as its first account yields only the CREDITACCOUNTID condition.
        QCOMPARE(ScheduleQueries::pairLines({{0, 100}}), QStringList{"CREDITACCOUNTID=100"});
    }

    void rowsAndRunningBalances()
    {
        ReportFixture f;
        const int jane =
            f.name({.id = 1, .type = 1, .name = "DOE, JANE", .occupation = "TEACHER", .employer = "SCHOOL"});
        const int rick = f.name({.id = 2, .type = 1, .name = "ROE, RICK"});
        // Before the cycle start: not in any balance.
        f.tx({.id = 1,
              .date = QDate(2016, 12, 31),
              .source = 210,
              .destination = 100,
              .amount = "1000",
              .nameId = jane});
        // In the cycle before the period: opens Jane's balance.
        f.tx({.id = 2, .date = QDate(2017, 2, 10), .source = 210, .destination = 100, .amount = "50", .nameId = jane});
        // Another schedule's accounts never count.
        f.tx({.id = 3, .date = QDate(2017, 3, 10), .source = 211, .destination = 100, .amount = "70", .nameId = jane});
        // This is the first row of the period, and Jane's balance here is 50 + 100 = 150; the 1000
        // before the cycle start and the 70 on the other account are left out.
        f.tx({.id = 4, .date = QDate(2018, 4, 1), .source = 210, .destination = 100, .amount = "100", .nameId = jane});
        // Same day: by transaction number, whatever the order of entry.
        f.tx({.id = 7, .date = QDate(2018, 4, 15), .source = 210, .destination = 100, .amount = "30", .nameId = jane});
        f.tx({.id = 6, .date = QDate(2018, 4, 15), .source = 210, .destination = 100, .amount = "25", .nameId = jane});
        // A zero amount is dropped by the row query, so Rick's only row is transaction 9.
        f.tx({.id = 8, .date = QDate(2018, 5, 1), .source = 210, .destination = 100, .amount = "0", .nameId = rick});
        f.tx(
            {.id = 9, .date = QDate(2018, 6, 30), .source = 210, .destination = 100, .amount = "10.5", .nameId = rick});
        // This falls after the period end and is not listed.
        f.tx({.id = 10, .date = QDate(2018, 7, 1), .source = 210, .destination = 100, .amount = "20", .nameId = rick});
        // A name sorting before Jane on the same day comes first.
        const int abe = f.name({.id = 3, .type = 1, .name = "ADAMS, ABE"});
        f.tx({.id = 11, .date = QDate(2018, 4, 15), .source = 210, .destination = 100, .amount = "5", .nameId = abe});

        auto report = f.report(QDate(2017, 1, 1), QDate(2018, 4, 1), QDate(2018, 6, 30));
        QVERIFY(report->schedules().scheduleHasRows(defOf(*report, "A-2")));
        const QList<ReportRecord> rows = report->schedules().rows();
        // Jane's rows run 4, 6, 7 (same day, by TRANSID); Abe's 11 comes before 6 because his name
        // sorts first on that day.
        QCOMPARE(transIds(rows), QList<int>({4, 11, 6, 7, 9}));
        // The running balances are per name: Jane goes 150, 175 (+25), 205 (+30), Abe has 5, and
        // Rick has 10.50.
        const QList<Currency> balances = {money("150"), money("5"), money("175"), money("205"), money("10.50")};
        for (qsizetype i = 0; i < rows.size(); ++i)
            QCOMPARE(amountOf(rows.at(i), "BALANCE"), balances.at(i));
        QCOMPARE(rows.at(0).value(QStringLiteral("TRANSDATE")).toDate(), QDate(2018, 4, 1));
        QCOMPARE(amountOf(rows.at(4), "AMOUNT"), money("10.50"));
        // The address block holds the name, the street line, the city line, then occupation and
        // employer for this individual.
        QCOMPARE(rows.at(0).text(QStringLiteral("AddressML")),
                 lines({"DOE, JANE", "2 OAK ST", "VERDE, VD  85001", "TEACHER", "SCHOOL"}));

        // Every balance equals the per-row balance query.
        QSqlQuery balance(f.dm->qeldb());
        QVERIFY(balance.prepare(report->schedules().balanceQueryText()));
        for (const ReportRecord &row : rows) {
            balance.bindValue(QStringLiteral(":FILERID"), QLatin1String(ReportFixture::FilerId));
            balance.bindValue(QStringLiteral(":NAMEID"), row.value(QStringLiteral("NAMEID")));
            // TRANSDATE is bound as the start of the row's day, so the same-day TRANSID condition
            // decides which rows count.
            balance.bindValue(QStringLiteral(":TRANSDATE"),
                              row.value(QStringLiteral("TRANSDATE")).toDate().startOfDay());
            balance.bindValue(QStringLiteral(":TRANSID"), row.value(QStringLiteral("TRANSID")));
            QVERIFY2(balance.exec(), qPrintable(balance.lastError().text()));
            QVERIFY(balance.next());
            QCOMPARE(Currency::fromVariant(balance.value(0)), amountOf(row, "BALANCE"));
        }

        // The row source: the running total ends at the sum of the amounts, and starts again on first().
        ScheduleReader &reader = report->schedules();
        for (int pass = 0; pass < 2; ++pass) {
            int count = 0;
            // first() resets the running total, so both passes end at 100 + 5 + 25 + 30 + 10.50 =
            // 170.50.
            for (reader.first(); !reader.endOfRows(); reader.next()) {
                reader.getRow();
                ++count;
            }
            QCOMPARE(count, 5);
            QCOMPARE(reader.runningTotal(), money("170.50"));
            // The SumTotal parameter gives the same total as text with a dollar sign.
            QCOMPARE(report->parameter(QStringLiteral("SumTotal")), QStringLiteral("$170.50"));
        }
    }

    void balanceWhenCycleStartsInsidePeriod()
    {
        ReportFixture f;
        const int jane = f.name({.id = 1, .name = "DOE, JANE"});
        f.tx({.id = 1, .date = QDate(2018, 4, 2), .source = 210, .destination = 100, .amount = "40", .nameId = jane});
        f.tx({.id = 2, .date = QDate(2018, 5, 2), .source = 210, .destination = 100, .amount = "60", .nameId = jane});
        // A row without a name has no balance.
        f.tx({.id = 3, .date = QDate(2018, 5, 3), .source = 210, .destination = 100, .amount = "9"});
        // The cycle starts on 1 May, inside a period that begins on 1 April.
        auto report = f.report(QDate(2018, 5, 1), QDate(2018, 4, 1), QDate(2018, 6, 30));
        report->schedules().selectSchedule(defOf(*report, "A-2"));
        const QList<ReportRecord> rows = report->schedules().rows();
        // The period window still lists transaction 1 from 2 April, although it lies before the
        // cycle start.
        QCOMPARE(transIds(rows), QList<int>({1, 2, 3}));
        // Before the cycle start there is no balance, so the field comes back as a default
        // Currency.
        QCOMPARE(amountOf(rows.at(0), "BALANCE"), Currency());
        // The 40 from before the cycle start is not counted, so the balance on 2 May is 60 alone.
        QCOMPARE(amountOf(rows.at(1), "BALANCE"), money("60"));
        QCOMPARE(amountOf(rows.at(2), "BALANCE"), Currency());
        // A row without a name gives only the empty city-line separators.
        QCOMPARE(rows.at(2).text(QStringLiteral("AddressML")), QStringLiteral(",   "));
    }

    void rowTexts_data()
    {
        QTest::addColumn<QString>("schedule");
        QTest::addColumn<int>("nameType");
        QTest::addColumn<QString>("occupation");
        QTest::addColumn<QString>("employer");
        QTest::addColumn<QString>("zip");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("destination");
        QTest::addColumn<QString>("expected");
        const QString memo = QStringLiteral("MEMO");
        // An individual without occupation or employer gets two placeholder lines, and the memo
        // follows them.
        QTest::newRow("individual without occupation or employer")
            << "A-2" << 1 << ""
            << ""
            << "85001" << 210 << 100
            << lines({"NAME", "2 OAK ST", "VERDE, VD  85001", "<<occupation not specified>>",
                      "<<employer not specified>>", memo});
        QTest::newRow("individual with both, ZIP with its dash")
            << "A-1" << 1 << "NURSE"
            << "CLINIC"
            << "85001-1234" << 211 << 100
            << lines({"NAME", "2 OAK ST", "VERDE, VD  85001-1234", "NURSE", "CLINIC", memo});
        // Type 2 names print no occupation or employer lines at all.
        QTest::newRow("ZIP with letters and a blank")
            << "A-4" << 2 << ""
            << ""
            << "K1A 0B1" << 220 << 100 << lines({"NAME", "2 OAK ST", "VERDE, VD  K1A 0-B1", memo});
        QTest::newRow("PAC without occupation, nine digits")
            << "A-4" << 2 << ""
            << ""
            << "123456789" << 220 << 100 << lines({"NAME", "2 OAK ST", "VERDE, VD  12345-6789", memo});
        // A-6 prints the occupation line but no employer line.
        QTest::newRow("partnership: no employer line")
            << "A-6" << 1 << ""
            << ""
            << "12345" << 223 << 100
            << lines({"NAME", "2 OAK ST", "VERDE, VD  12345", "<<occupation not specified>>", memo});
        // D-5 rows end at the city line, with no memo.
        QTest::newRow("repayment of loans: no memo line")
            << "D-5" << 3 << ""
            << ""
            << "85001" << 100 << 310 << lines({"NAME", "2 OAK ST", "VERDE, VD  85001"});
        // E adds a final CONTRIBUTION or EXPENDITURE line, chosen by the direction of the
        // transaction.
        QTest::newRow("E: into cash is a contribution")
            << "E" << 1 << ""
            << ""
            << "85001" << 500 << 100
            << lines({"NAME", "2 OAK ST", "VERDE, VD  85001", "<<occupation not specified>>",
                      "<<employer not specified>>", memo, "CONTRIBUTION"});
        QTest::newRow("E: anything else is an expenditure")
            << "E" << 4 << ""
            << ""
            << "85001" << 100 << 510 << lines({"NAME", "2 OAK ST", "VERDE, VD  85001", memo, "EXPENDITURE"});
    }

    void rowTexts()
    {
        QFETCH(QString, schedule);
        QFETCH(int, nameType);
        QFETCH(QString, occupation);
        QFETCH(QString, employer);
        QFETCH(QString, zip);
        QFETCH(int, source);
        QFETCH(int, destination);
        QFETCH(QString, expected);
        ReportFixture f;
        const int id = f.name(
            {.id = 1, .type = nameType, .name = "NAME", .zip = zip, .occupation = occupation, .employer = employer});
        f.tx({.id = 1,
              .date = QDate(2018, 5, 1),
              .source = source,
              .destination = destination,
              .amount = "12.34",
              .nameId = id,
              .memo = "MEMO"});
        auto report = f.report(QDate(2017, 1, 1), QDate(2018, 4, 1), QDate(2018, 6, 30));
        // scheduleHasRows both selects the schedule and reports whether it has rows, so rows()
        // reads that schedule afterwards.
        QVERIFY(report->schedules().scheduleHasRows(int(report->setup().indexOf(schedule))));
        QCOMPARE(report->schedules().rows().size(), 1);
        QCOMPARE(report->schedules().rows().at(0).text(QStringLiteral("AddressML")), expected);
    }

    void candidateLines()
    {
        ReportFixture f;
        // An address2 line adds "SUITE 5" under the street.
        const int vendor = f.name({.id = 1, .type = 4, .name = "TV STATION", .address2 = "SUITE 5"});
        const int candidate = f.name({.id = 2, .type = 5, .name = "SMITH, JOHN", .officeId = 9001, .candYear = 2018});
        f.tx({.id = 1,
              .date = QDate(2018, 5, 1),
              .source = 100,
              .destination = 410,
              .amount = "300",
              .nameId = vendor,
              .memo = "ADS",
              .benefit = "B",
              .candidateId = candidate});
        f.tx({.id = 2,
              .date = QDate(2018, 5, 2),
              .source = 100,
              .destination = 461,
              .amount = "200",
              .nameId = vendor,
              .benefit = "O",
              .candidateId = candidate});
        // Without a benefit, the row still prints Opposed, and without a candidate the three
        // labels stay with empty values.
        f.tx(
            {.id = 3, .date = QDate(2018, 5, 3), .source = 100, .destination = 410, .amount = "100", .nameId = vendor});
        auto report = f.report(QDate(2017, 1, 1), QDate(2018, 4, 1), QDate(2018, 6, 30));
        // Destinations 410 and 461 both fall in D-3, so it has three rows.
        QVERIFY(report->schedules().scheduleHasRows(defOf(*report, "D-3")));
        const QList<ReportRecord> rows = report->schedules().rows();
        QCOMPARE(rows.size(), 3);
        const QStringList address = {"TV STATION", "2 OAK ST", "SUITE 5", "VERDE, VD  85001"};
        QCOMPARE(rows.at(0).text(QStringLiteral("AddressML")),
                 lines(address +
                       QStringList{"ADS", "Benefitted", "Candidate:SMITH, JOHN", "Office:Test Office", "Year:2018"}));
        QCOMPARE(rows.at(1).text(QStringLiteral("AddressML")),
                 lines(address + QStringList{"Opposed", "Candidate:SMITH, JOHN", "Office:Test Office", "Year:2018"}));
        QCOMPARE(rows.at(2).text(QStringLiteral("AddressML")),
                 lines(address + QStringList{"Opposed", "Candidate:", "Office:", "Year:"}));
        // Three-column schedules carry no balance.
        QVERIFY(rows.at(0).value(QStringLiteral("BALANCE")).isNull());
    }

    // A candidate stored without an election year prints an empty year, in the rows and in the JSON.
    void candidateWithoutYear()
    {
        ReportFixture f;
        const int vendor = f.name({.id = 1, .type = 4, .name = "TV STATION"});
        const int candidate = f.name({.id = 2, .type = 5, .name = "DOE, JANE", .officeId = 9002});
        f.tx({.id = 1,
              .date = QDate(2018, 5, 1),
              .source = 100,
              .destination = 410,
              .amount = "300",
              .nameId = vendor,
              .benefit = "B",
              .candidateId = candidate});
        auto report = f.report(QDate(2017, 1, 1), QDate(2018, 4, 1), QDate(2018, 6, 30));
        QVERIFY(report->schedules().scheduleHasRows(defOf(*report, "D-3")));
        const QString expected = lines({"TV STATION", "2 OAK ST", "VERDE, VD  85001", "Benefitted",
                                        "Candidate:DOE, JANE", "Office:Two Year Office", "Year:"});
        QCOMPARE(report->schedules().rows().at(0).text(QStringLiteral("AddressML")), expected);

        QString text;
        QTextStream out(&text);
        // The JSON writer returns an array of schedules, and only D-3 has rows here.
        ReportJson::writeSchedules(*report, out);
        out.flush();
        const QJsonArray schedules = QJsonDocument::fromJson(text.toUtf8()).array();
        QCOMPARE(schedules.size(), 1);
        const QJsonObject row = schedules.at(0)[QStringLiteral("rows")].toArray().at(0).toObject();
        // The JSON keeps the same text but uses "\n" line breaks.
        QCOMPARE(row.value(QStringLiteral("AddressML")).toString(), QString(expected).replace(CRLF, "\n"));
    }

    void outstandingDebts()
    {
        ReportFixture f;
        const int acme = f.name({.id = 1, .type = 4, .name = "ACME PRINTING"});
        const int beta = f.name({.id = 2, .type = 4, .name = "BETA SIGNS", .zip = "850011234"});
        const int city = f.name({.id = 3, .type = 4, .name = "CITY PAPER"});
        const int other = f.name({.id = 4, .type = 4, .name = "OTHER"});
        // 500.00 billed in an earlier period, 200.00 paid then, 50.00 credited in the report period.
        f.tx({.id = 1, .date = QDate(2018, 2, 15), .source = 400, .destination = 700, .amount = "500", .nameId = acme});
        f.tx({.id = 2,
              .date = QDate(2018, 3, 1),
              .source = 100,
              .destination = 400,
              .amount = "200",
              .nameId = acme,
              .master = 1});
        // master links a settlement to the bill it pays.
        f.tx({.id = 3,
              .date = QDate(2018, 5, 1),
              .source = 700,
              .destination = 400,
              .amount = "50",
              .nameId = acme,
              .master = 1});
        // Billed in the period and paid in full after its end: still owed at the end.
        f.tx({.id = 4, .date = QDate(2018, 5, 10), .source = 400, .destination = 700, .amount = "300", .nameId = beta});
        // Paid after the period end, so Beta still owes its 300, billed in this period.
        f.tx({.id = 5,
              .date = QDate(2018, 7, 5),
              .source = 100,
              .destination = 400,
              .amount = "300",
              .nameId = beta,
              .master = 4});
        // Settled inside the period: not listed.
        f.tx({.id = 6, .date = QDate(2018, 4, 5), .source = 400, .destination = 700, .amount = "100", .nameId = acme});
        f.tx({.id = 7,
              .date = QDate(2018, 4, 20),
              .source = 100,
              .destination = 400,
              .amount = "100",
              .nameId = acme,
              .master = 6});
        // Billed after the period: not listed.
        f.tx({.id = 8, .date = QDate(2018, 7, 2), .source = 400, .destination = 700, .amount = "80", .nameId = acme});
        // Part paid under another name: the payment keeps the bill listed as partly open, but the bill's values
        // count only settlements made with the bill's own name.
        f.tx({.id = 9, .date = QDate(2018, 4, 2), .source = 400, .destination = 700, .amount = "200", .nameId = city});
        // A payment under another name keeps bill 9 listed, but its payments stay 0 and its
        // balance stays 200.
        f.tx({.id = 10,
              .date = QDate(2018, 4, 3),
              .source = 100,
              .destination = 400,
              .amount = "50",
              .nameId = other,
              .master = 9});

        auto report = f.report(QDate(2017, 1, 1), QDate(2018, 4, 1), QDate(2018, 6, 30));
        QVERIFY(report->schedules().scheduleHasRows(defOf(*report, "F-3")));
        const QList<ReportRecord> rows = report->schedules().rows();
        // Listed by name: ACME, BETA, then CITY; the bills settled in full inside the period and
        // billed after it are missing.
        QCOMPARE(transIds(rows), QList<int>({1, 4, 9}));
        struct Expected {
            const char *prior, *period, *payments, *balance;
        };
        const Expected expected[] = {{"300", "0", "50", "250"}, {"0", "300", "0", "300"}, {"0", "200", "0", "200"}};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(amountOf(rows.at(i), "PriorBalance"), money(expected[i].prior));
            QCOMPARE(amountOf(rows.at(i), "ThisPeriod"), money(expected[i].period));
            QCOMPARE(amountOf(rows.at(i), "Payments"), money(expected[i].payments));
            QCOMPARE(amountOf(rows.at(i), "Balance"), money(expected[i].balance));
        }
        // F-3 rows carry a lowercase address3 field, and the nine stored digits print with a dash.
        QCOMPARE(rows.at(1).text(QStringLiteral("address3")), QStringLiteral("VERDE, VD  85001-1234"));
        QCOMPARE(rows.at(1).text(QStringLiteral("AddressML")),
                 lines({"BETA SIGNS", "2 OAK ST", "VERDE, VD  85001-1234"}));
        // The footer total adds the original bills, not their balances.
        ScheduleReader &reader = report->schedules();
        for (reader.first(); !reader.endOfRows(); reader.next())
            reader.getRow();
        // The footer adds the original bills, 500 + 300 + 200 = 1,000.00, not their balances.
        QCOMPARE(report->parameter(QStringLiteral("SumTotal")), QStringLiteral("$1,000.00"));
    }

    void scheduleOutsideCatalogueIsRefused()
    {
        ReportFixture f;
        TQelReport report(*f.dm);
        // Both -1 and one past the last index throw, so valid schedules run from 0 to count() - 1.
        QVERIFY_THROWS_EXCEPTION(QelError, report.schedules().selectSchedule(-1));
        QVERIFY_THROWS_EXCEPTION(QelError, report.schedules().scheduleHasRows(int(report.setup().count())));
    }

    void jsonListsOnlySchedulesWithRows()
    {
        ReportFixture f;
        const int jane = f.name({.id = 1,
                                 .type = 1,
                                 .name = "DOE, JANE",
                                 .zip = "85001-1234",
                                 .occupation = "TEACHER",
                                 .employer = "SCHOOL"});
        const int vendor = f.name({.id = 2, .type = 4, .name = "ACME"});
        // Dated before the period but inside the cycle, this adds to Jane's balance (250 + 100 =
        // 350) but not to SumTotal.
        f.tx({.id = 1, .date = QDate(2018, 2, 1), .source = 210, .destination = 100, .amount = "250", .nameId = jane});
        f.tx({.id = 7, .date = QDate(2018, 5, 15), .source = 210, .destination = 100, .amount = "100", .nameId = jane});
        // A row without a name lands in A-9 and shows only the empty city-line separators.
        f.tx({.id = 8, .date = QDate(2018, 5, 16), .source = 200, .destination = 100, .amount = "30"});
        f.tx({.id = 9,
              .date = QDate(2018, 5, 17),
              .source = 100,
              .destination = 700,
              .amount = "45.5",
              .nameId = vendor});
        f.tx({.id = 10,
              .date = QDate(2018, 5, 18),
              .source = 400,
              .destination = 700,
              .amount = "80",
              .nameId = vendor});
        // A schedule whose only row lies outside the period has no page.
        f.tx(
            {.id = 11, .date = QDate(2018, 3, 18), .source = 240, .destination = 100, .amount = "8", .nameId = vendor});

        auto report = f.report(QDate(2018, 1, 1), QDate(2018, 4, 1), QDate(2018, 6, 30));
        QString text;
        QTextStream out(&text);
        ReportJson::writeSchedules(*report, out);
        out.flush();
        QJsonParseError error;
        const QJsonArray schedules = QJsonDocument::fromJson(text.toUtf8(), &error).array();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QStringList names;
        for (const QJsonValue &schedule : schedules)
            names << schedule.toObject().value(QStringLiteral("Name")).toString();
        // Only schedules with rows in the period appear, in catalogue order.
        QCOMPARE(names, QStringList({"A-2", "A-9", "D-1", "F-3"}));

        const QJsonObject a2 = schedules.at(0).toObject();
        QCOMPARE(a2.value(QStringLiteral("Title")).toString(), QStringLiteral("Contributions from Individuals"));
        QCOMPARE(a2.value(QStringLiteral("ColumnADesc")).toString(),
                 QStringLiteral("Name, Address, Occupation and Employer of Contributor"));
        QCOMPARE(a2.value(QStringLiteral("NumColumns")).toInt(), 4);
        QCOMPARE(a2.value(QStringLiteral("SumTotal")).toString(), QStringLiteral("$100.00"));
        const QJsonObject row = a2.value(QStringLiteral("rows")).toArray().at(0).toObject();
        // In JSON, TRANSID is a number, dates are MM/DD/YYYY texts, and amounts have two decimals
        // with no dollar sign.
        QCOMPARE(row, QJsonObject({{"TRANSID", 7},
                                   {"TRANSDATE", "05/15/2018"},
                                   {"AMOUNT", "100.00"},
                                   {"BALANCE", "350.00"},
                                   {"AddressML", "DOE, JANE\n2 OAK ST\nVERDE, VD  85001-1234\nTEACHER\nSCHOOL"}}));
        // A-9 has the four-column layout but no running balance.
        const QJsonObject a9Row = schedules.at(1).toObject().value(QStringLiteral("rows")).toArray().at(0).toObject();
        // The BALANCE key is left out entirely, not written as null.
        QVERIFY(!a9Row.contains(QStringLiteral("BALANCE")));
        QCOMPARE(a9Row.value(QStringLiteral("AddressML")).toString(), QStringLiteral(",   "));
        const QJsonObject d1 = schedules.at(2).toObject();
        QCOMPARE(d1.value(QStringLiteral("SumTotal")).toString(), QStringLiteral("$45.50"));
        const QJsonObject f3 = schedules.at(3).toObject();
        QCOMPARE(f3.value(QStringLiteral("NumColumns")).toInt(), 5);
        // F-3 rows add the four debt values and address3 to the common fields.
        QCOMPARE(f3.value(QStringLiteral("rows")).toArray().at(0).toObject(),
                 QJsonObject({{"TRANSID", 10},
                              {"TRANSDATE", "05/18/2018"},
                              {"AMOUNT", "80.00"},
                              {"PriorBalance", "0.00"},
                              {"ThisPeriod", "80.00"},
                              {"Payments", "0.00"},
                              {"Balance", "80.00"},
                              {"address3", "VERDE, VD  85001"},
                              {"AddressML", "ACME\n2 OAK ST\nVERDE, VD  85001"}}));
    }

    // The schedules go out as they are read, their rows' text moved to a temporary file past a limit: the
    // output is the same with the smallest limit as with the default, it is QJsonDocument's compact form of
    // itself, and every row holds the values of the report's rows, names beyond ASCII included.
    void jsonStreamsRowsThroughTemporaryFile()
    {
        ReportFixture f;
        const int first = f.name({.id = 1, .type = 1, .name = "MUÑOZ, JOSÉ", .occupation = "ÉLÈVE"});
        const int second = f.name({.id = 2, .type = 1, .name = "ŁUKASZ, ŻANETA 漢字"});
        const int vendor = f.name({.id = 3, .type = 4, .name = "ACME"});
        // The days from 1 April to 10 May all fall in the period; even i gives 250 under the
        // second name and odd i gives 12.34 under the first.
        for (int i = 0; i < 40; ++i) {
            f.tx({.id = 1 + i,
                  .date = QDate(2018, 4, 1).addDays(i),
                  .source = 210,
                  .destination = 100,
                  .amount = i % 2 ? "12.34" : "250",
                  .nameId = i % 2 ? first : second});
        }
        f.tx({.id = 50,
              .date = QDate(2018, 5, 17),
              .source = 100,
              .destination = 700,
              .amount = "45.5",
              .nameId = vendor});
        auto report = f.report(QDate(2018, 1, 1), QDate(2018, 4, 1), QDate(2018, 6, 30));
        const auto write = [&report](qsizetype memoryLimit) {
            QString text;
            QTextStream out(&text);
            ReportJson::writeSchedules(*report, out, memoryLimit);
            out.flush();
            return text;
        };
        const QString inMemory = write(qsizetype(4) << 20);
        // A limit of 1 makes the writer use its temporary file, and the output must match the
        // in-memory output character for character.
        QCOMPARE(write(1), inMemory);
        const QJsonDocument document = QJsonDocument::fromJson(inMemory.toUtf8());
        // The writer's output equals the compact form of the parsed document plus a final newline.
        QCOMPARE(inMemory, QString::fromUtf8(document.toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));

        const QJsonArray schedules = document.array();
        QCOMPARE(schedules.size(), 2);
        const QJsonObject a2 = schedules.at(0).toObject();
        QCOMPARE(a2.value(QStringLiteral("Name")).toString(), QStringLiteral("A-2"));
        // Selecting A-2 again lets its rows be compared with the written JSON, field by field
        // through ReportJson::value.
        report->schedules().selectSchedule(int(report->setup().indexOf(QStringLiteral("A-2"))));
        const QList<ReportRecord> &rows = report->schedules().rows();
        const QJsonArray written = a2.value(QStringLiteral("rows")).toArray();
        QCOMPARE(written.size(), rows.size());
        Currency total;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QJsonObject row = written.at(i).toObject();
            for (const char *field : {"TRANSID", "TRANSDATE", "AMOUNT", "BALANCE", "AddressML"})
                QCOMPARE(row.value(QLatin1String(field)), ReportJson::value(rows.at(i).value(QLatin1String(field))));
            total += rows.at(i).value(QStringLiteral("AMOUNT")).value<Currency>();
        }
        // Row 0 is i = 0, which uses the second name, so the non-ASCII name must survive the
        // temporary file.
        QVERIFY(written.at(0)[QStringLiteral("AddressML")].toString().contains(QStringLiteral("ŁUKASZ")));
        // The total is 20 × 250 + 20 × 12.34 = 5246.80, formatted the same way as SumTotal.
        QCOMPARE(a2.value(QStringLiteral("SumTotal")).toString(), total.format());
    }
};

QEL_TEST(TestSchedules)
#include "tst_schedules.moc"
