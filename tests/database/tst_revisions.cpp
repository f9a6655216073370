/*
 * Tests SchemaRevisions. run() applies numbered steps from the revision the caller gives up to a
 * target, CurrentRevision unless one is passed; steps that record their number commit it together
 * with their rows. A failure writes one line to the log and rethrows. seedOfficeCodes() rewrites
 * the office codes from 5000 up and reports failure by returning false. Fixtures start at shipped
 * revisions, and results are compared as text rows with the expected periods and limits. Failures
 * come from a test trigger that refuses chosen statements, after which the tests check which rows
 * and which stored number remained.
 */
#include "DatabaseFixture.h"
#include "TestMain.h"

#include "core/Database.h"
#include "core/QelError.h"
#include "database/SchemaRevisions.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// The periods of the cycles the revision steps own, as a database brought up to 48 must hold them:
// cycle|id|name|begin|end|begin filing|end filing|special.
const QStringList ExpectedPeriods = {
    "2018|1|2016 4th Quarter Report|11/09/2016|12/31/2016|01/01/2017|01/16/2017|N",
    "2018|2|2017 1st Quarter Report|01/01/2017|03/31/2017|04/01/2017|04/16/2017|N",
    "2018|3|2017 2nd Quarter Report|04/01/2017|06/30/2017|07/01/2017|07/16/2017|N",
    "2018|4|2017 3rd Quarter Report|07/01/2017|09/30/2017|10/01/2017|10/16/2017|N",
    "2018|5|2017 4th Q Rpt (PACs)|10/01/2017|12/31/2017|01/01/2018|01/16/2018|N",
    "2018|6|2017 Pre-Election Report|10/01/2017|10/21/2017|10/22/2017|10/29/2017|Y",
    "2018|7|2017 4th Q Rpt (Candidates)|01/01/2017|12/31/2017|01/01/2018|01/16/2018|Y",
    "2018|8|2018 1st Quarter Report|01/01/2018|03/31/2018|04/01/2018|04/17/2018|N",
    "2018|9|2018 2nd Quarter Report|04/01/2018|06/30/2018|07/01/2018|07/17/2018|N",
    "2018|10|2018 Pre-Primary Report|07/01/2018|08/11/2018|08/12/2018|08/21/2018|N",
    "2018|11|2018 3rd Quarter Report|08/12/2018|09/30/2018|10/01/2018|10/16/2018|N",
    "2018|12|2018 Pre-General Report|10/01/2018|10/20/2018|10/21/2018|10/30/2018|N",
    "2018|13|2018 4th Quarter Report|10/21/2018|12/31/2018|01/01/2019|01/16/2019|N",
    "2020|1|2019 1st Quarter Report|01/01/2019|03/31/2019|04/01/2019|04/16/2019|N",
    "2020|2|2019 2nd Quarter Report|04/01/2019|06/30/2019|07/01/2019|07/16/2019|N",
    "2020|3|2019 3rd Quarter Report|07/01/2019|09/30/2019|10/01/2019|10/16/2019|N",
    "2020|4|2019 4th Quarter Report|10/01/2019|12/31/2019|01/01/2020|01/16/2020|N",
    "2020|5|2020 1st Quarter Report|01/01/2020|03/31/2020|04/01/2020|04/16/2020|N",
    "2020|6|2020 2nd Quarter Report|04/01/2020|06/30/2020|07/01/2020|07/16/2020|N",
    "2020|7|2020 Pre-Primary Report|07/01/2020|07/18/2020|07/19/2020|07/28/2020|N",
    "2020|8|2020 3rd Quarter Report|07/19/2020|09/30/2020|10/01/2020|10/16/2020|N",
    "2020|9|2020 Pre-General Report|10/01/2020|10/17/2020|10/18/2020|10/27/2020|N",
    "2020|10|2020 4th Quarter Report|10/18/2020|12/31/2020|01/01/2021|01/16/2021|N",
    "2020|11|2019 Pre-General Report|10/01/2019|10/19/2019|10/20/2019|10/27/2019|N",
    "2022|1|2021 1st Quarter Report|01/01/2021|03/31/2021|04/01/2021|04/16/2021|N",
    "2022|2|2021 2nd Quarter Report|04/01/2021|06/30/2021|07/01/2021|07/16/2021|N",
    "2022|3|2021 3rd Quarter Report|07/01/2021|09/30/2021|10/01/2021|10/16/2021|N",
    "2022|4|2021 4th Q Rpt (PACs)|10/01/2021|12/31/2021|01/01/2022|01/16/2022|N",
    "2022|5|2022 1st Quarter Report|01/01/2022|03/31/2022|04/01/2022|04/16/2022|N",
    "2022|6|2022 2nd Quarter Report|04/01/2022|06/30/2022|07/01/2022|07/16/2022|N",
    "2022|8|2022 Pre-Primary Report|07/01/2022|07/16/2022|07/17/2022|07/26/2022|N",
    "2022|9|2022 3rd Quarter Report|07/17/2022|09/30/2022|10/01/2022|10/16/2022|N",
    "2022|10|2022 Pre-General Report|10/01/2022|10/22/2022|10/23/2022|10/30/2022|N",
    "2022|11|2022 4th Quarter Report|10/23/2022|12/31/2022|01/01/2023|01/18/2023|N",
    "2022|12|2021 Pre-Election Report|10/01/2021|10/16/2021|10/17/2021|10/26/2021|N",
    "2022|13|2021 4th Q Rpt (CANDIDATES)|01/01/2019|12/31/2021|01/01/2022|01/16/2022|N",
    "2024|1|2023 1st Quarter Report|01/01/2023|03/31/2023|04/01/2023|04/17/2023|N",
    "2024|2|2023 2nd Quarter Report|04/01/2023|06/30/2023|07/01/2023|07/17/2023|N",
    "2024|3|2023 3rd Quarter Report|07/01/2023|09/30/2023|10/01/2023|10/16/2023|N",
    "2024|4|2023 4th Quarter Report (PACs)|10/01/2023|12/31/2023|01/01/2024|01/17/2024|N",
    "2024|5|2023 4th Quarter Cumul (Cand)|01/01/2021|12/31/2023|01/01/2024|01/17/2024|N",
    "2024|6|2024 1st Quarter Report|01/01/2024|03/31/2024|04/01/2024|04/16/2024|N",
    "2024|7|2024 2nd Quarter Report|04/01/2024|06/30/2024|07/01/2024|07/16/2024|N",
    "2024|8|2024 Pre-Primary Report|07/01/2024|07/20/2024|07/21/2024|07/28/2024|N",
    "2024|9|2024 3rd Quarter Report|07/21/2024|09/30/2024|10/01/2024|10/16/2024|N",
    "2024|10|2024 Pre-General Report|10/01/2024|10/19/2024|10/20/2024|10/27/2024|N",
    "2024|11|2024 4th Quarter Report|10/20/2024|12/31/2024|01/01/2025|01/16/2025|N",
};

// cycle|type|description|revised|local|statewide|statutes|legislative|participating legislative|participating statewide
const QStringList ExpectedLimits = {
    "2018|1|Individual contribution to a candidate|01/01/2017|6350|5100|V.R.S. 16-905(A)(1)&(A)(2)&(B)(1)|5000|0|0",
    "2018|2|Partnership contribution to a candidate|01/01/2017|6350|5100|V.R.S. 16-905(A)(3)&(A)(4)&(B)(2)|5000|0|0",
    "2018|3|Candidate Committee|01/01/2017|12500|10000|V.R.S. 16-905(G)&(A)(5)&(B)(3)|10000|0|0",
    "2018|5|Nominee's total from political party and all political organizations combined|01/01/2017|10000|80000|"
    "V.R.S. 16-905(D)|8000|0|0",
    "2020|1|Individual contribution to a candidate|01/01/2020|6450|5100|V.R.S. 16-905(A)(1)&(A)(2)&(B)(1)|5000|0|0",
    "2020|2|Partnership contribution to a candidate|01/01/2020|6450|5100|V.R.S. 16-905(A)(3)&(A)(4)&(B)(2)|5000|0|0",
    "2022|1|Individual contribution to a candidate|01/01/2020|6550|5300|V.R.S. 16-905(A)(1)&(A)(2)&(B)(1)|5300|0|0",
    "2022|2|Partnership contribution to a candidate|01/01/2020|6550|5300|V.R.S. 16-905(A)(3)&(A)(4)&(B)(2)|5300|0|0",
    "2024|1|Individual contribution to a candidate|01/01/2022|6650|5400|V.R.S. 16-905(A)(1)&(A)(2)&(B)(1)|5400|0|0",
    "2024|2|Partnership contribution to a candidate|01/01/2022|6650|5400|V.R.S. 16-905(A)(3)&(A)(4)&(B)(2)|5400|0|0",
};

// The trailing space lets a WHERE clause be appended directly. The column order matches the
// cycle|id|name layout of ExpectedPeriods.
const QString PeriodColumns = QStringLiteral("SELECT CYCLE, PERIODID, PERIODNAME, BEGINDATE, ENDDATE, BEGINFILINGDATE, "
                                             "ENDFILINGDATE, SPECIALREPORT FROM PERIODS ");
// The column order matches the layout of ExpectedLimits. LIMITS amounts are rounded to whole
// numbers by the fixture's rows().
const QString LimitColumns = QStringLiteral("SELECT CYCLE, CONTRIBUTIONTYPE, DESCRIPTION, REVISEDDATE, LOCALLIMIT, "
                                            "STATEWIDELIMIT, STATUTES, LEGLIMIT, TARNLEGLIMIT, TARNSTATEWIDELIMIT "
                                            "FROM LIMITS ");

// The office codes from 5000 up that the seeding writes: id ranges, the county-wide offices by name.
QList<int> expectedOfficeIds()
{
    QList<int> ids;
    // The ranges are inclusive: 5 + 10 + 10 + 5 + 21 + 19 + 7 + 8 = 85 codes, the count checked in
    // seedOfficeCodes.
    const int ranges[][2] = {{5000, 5004}, {5101, 5110}, {5201, 5210}, {5301, 5305},
                             {5401, 5421}, {5501, 5519}, {5601, 5607}, {5701, 5708}};
    for (const auto &range : ranges) {
        for (int id = range[0]; id <= range[1]; ++id)
            ids.append(id);
    }
    return ids;
}

// Collects what run() writes. A successful run must write nothing, and a failed one exactly one
// line.
struct Log {
    QStringList lines;
    std::function<void(const QString &)> writer()
    {
        // The writer captures this, so the Log must outlive every run that uses it; each test
        // keeps its Log local for all its calls.
        return [this](const QString &line) { lines.append(line); };
    }
};

// Makes the engine refuse a statement: a trigger that raises an exception when its condition holds.
void refuse(DatabaseFixture &fx, const QString &table, const QString &event, const QString &condition)
{
    // The exception and the trigger have fixed names, so refuse can be called only once per
    // fixture, and the tests drop the trigger by name. The message is the "refused by the test"
    // text that the error checks look for.
    fx.exec(QStringLiteral("CREATE EXCEPTION QEL_TEST_REFUSED 'refused by the test'"));
    // The condition may use OLD or NEW, depending on the event.
    fx.exec(QStringLiteral("CREATE TRIGGER QEL_TEST_REFUSE FOR %1 ACTIVE BEFORE %2 AS BEGIN IF (%3) THEN "
                           "EXCEPTION QEL_TEST_REFUSED; END")
                .arg(table, event, condition));
}

} // namespace

// The revision steps that bring an older file up to date, and the seeding of the county's office codes.
class TestRevisions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestDataFolder::prepareEngine(); }

    void runToCurrent_data()
    {
        QTest::addColumn<int>("from");
        QTest::newRow("from 22") << 22;
        QTest::newRow("from 32") << 32;
        QTest::newRow("from 40") << 40;
    }

    void runToCurrent()
    {
        QFETCH(int, from);
        // An unmigrated file at 22 serves as a reference for the rows that the steps must leave
        // alone.
        DatabaseFixture shipped(22);
        DatabaseFixture fx(from);
        QCOMPARE(fx.revision(), from);
        Log log;

        // No target is passed, so the run goes up to CurrentRevision.
        SchemaRevisions::run(fx.db(), from, log.writer());

        QCOMPARE(log.lines, QStringList());
        QCOMPARE(fx.revision(), SchemaRevisions::CurrentRevision);
        QCOMPARE(fx.rows(PeriodColumns + QStringLiteral("WHERE CYCLE > 2016 ORDER BY CYCLE, PERIODID")),
                 ExpectedPeriods);
        QCOMPARE(fx.rows(LimitColumns + QStringLiteral("WHERE CYCLE > 2016 ORDER BY CYCLE, CONTRIBUTIONTYPE")),
                 ExpectedLimits);
        // Older cycles stay as shipped, except the row that moved into 2018.
        QCOMPARE(fx.rows(PeriodColumns + QStringLiteral("WHERE CYCLE <= 2016 ORDER BY CYCLE, PERIODID")),
                 shipped.rows(PeriodColumns + QStringLiteral("WHERE CYCLE <= 2016 AND NOT (CYCLE = 2016 AND "
                                                             "PERIODID = 9) ORDER BY CYCLE, PERIODID")));
        QCOMPARE(fx.rows(LimitColumns + QStringLiteral("WHERE CYCLE <= 2016 ORDER BY CYCLE, CONTRIBUTIONTYPE")),
                 shipped.rows(LimitColumns + QStringLiteral("WHERE CYCLE <= 2016 ORDER BY CYCLE, CONTRIBUTIONTYPE")));
        // Accounts 810 to 812 are the ones added by step 23.
        QCOMPARE(fx.rows(QStringLiteral("SELECT ACCOUNTID, ACCOUNTNAME, ACCOUNTTYPEID FROM ACCOUNTS "
                                        "WHERE ACCOUNTID >= 800 ORDER BY ACCOUNTID")),
                 QStringList({"810|Contributions to Candidate Committee|5", "811|Contributions to PAC|5",
                              "812|Contributions to Party|5"}));
    }

    void earlyStepsMoveTheShippedRows()
    {
        DatabaseFixture fx(22);
        const QStringList shipped16 = fx.rows(QStringLiteral("SELECT PERIODNAME, BEGINDATE, BEGINFILINGDATE FROM "
                                                             "PERIODS WHERE CYCLE = 2016 AND PERIODID = 9"));
        const QStringList shipped18 = fx.rows(QStringLiteral("SELECT PERIODNAME, BEGINDATE, ENDDATE, BEGINFILINGDATE "
                                                             "FROM PERIODS WHERE CYCLE = 2018 AND PERIODID = 1"));
        Log log;
        // The fourth argument stops the run after revision 25.
        SchemaRevisions::run(fx.db(), 22, log.writer(), 25);

        QCOMPARE(fx.revision(), 25);
        // The 2016 row with ID 9 is gone; the next check finds its name and begin dates in 2018 as
        // ID 1.
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM PERIODS WHERE CYCLE = 2016 AND PERIODID = 9")), 0);
        QCOMPARE(fx.rows(QStringLiteral("SELECT PERIODNAME, BEGINDATE, BEGINFILINGDATE FROM PERIODS "
                                        "WHERE CYCLE = 2018 AND PERIODID = 1")),
                 shipped16);
        // The moved row gets new end dates rather than keeping the shipped ones.
        QCOMPARE(
            fx.rows(QStringLiteral("SELECT ENDDATE, ENDFILINGDATE FROM PERIODS WHERE CYCLE = 2018 AND PERIODID = 1")),
            QStringList{"12/31/2016|01/16/2017"});
        // The old 2018 ID 1 becomes ID 2, with its name and dates kept except the end filing date,
        // which is checked next.
        QCOMPARE(fx.rows(QStringLiteral("SELECT PERIODNAME, BEGINDATE, ENDDATE, BEGINFILINGDATE FROM PERIODS "
                                        "WHERE CYCLE = 2018 AND PERIODID = 2")),
                 shipped18);
        QCOMPARE(fx.rows(QStringLiteral("SELECT ENDFILINGDATE FROM PERIODS WHERE CYCLE = 2018 AND PERIODID = 2")),
                 QStringList{"04/16/2017"});
        // Revision 26 has not run: no 2018 limits yet.
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM LIMITS WHERE CYCLE = 2018")), 0);
    }

    void stepsUseTheRevisionAsRead()
    {
        // The stored number is the caller's: a file that says 22 but is handed over as 40 runs only the steps from 41
        // on.
        DatabaseFixture fx(22);
        Log log;
        SchemaRevisions::run(fx.db(), 40, log.writer());
        QCOMPARE(fx.revision(), SchemaRevisions::CurrentRevision);
        // Step 23 did not run, so account 810 is absent.
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM ACCOUNTS WHERE ACCOUNTID = 810")), 0);
        // 2022 has 12 periods, IDs 1 to 6 and 8 to 13 as in ExpectedPeriods; there is no ID 7.
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM PERIODS WHERE CYCLE = 2022")), 12);
        // None of the steps from 41 on writes 2020 periods, so this file, whose real content is
        // 22, has none.
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM PERIODS WHERE CYCLE = 2020")), 0);
    }

    void currentFileIsLeftAlone()
    {
        DatabaseFixture fx(48);
        // The stored 47 differs from the number passed in, so a write by run() would show in the
        // revision read below.
        fx.exec(QStringLiteral("UPDATE GLOBALCONTROL SET DATABASEREVISION = 47"));
        // Deleted rows that a step would put back show whether any step ran.
        fx.exec(QStringLiteral("DELETE FROM PERIODS WHERE CYCLE = 2024"));
        Log log;
        SchemaRevisions::run(fx.db(), SchemaRevisions::CurrentRevision, log.writer());
        // A number above the current revision also runs nothing and raises no error.
        SchemaRevisions::run(fx.db(), SchemaRevisions::CurrentRevision + 2, log.writer());
        QCOMPARE(fx.revision(), 47);
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM PERIODS WHERE CYCLE = 2024")), 0);
        QCOMPARE(log.lines, QStringList());
    }

    void failingStep_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("upTo");
        // errorPart must appear in the thrown text, revisionAfter is the stored number afterwards,
        // and check must count checkValue.
        QTest::addColumn<QStringList>("setup"); // table, event, condition of the refusing trigger; or one statement
        QTest::addColumn<QString>("errorPart");
        QTest::addColumn<int>("revisionAfter");
        QTest::addColumn<QString>("check");
        QTest::addColumn<int>("checkValue");

        // A duplicate account: nothing of step 23 stays.
        QTest::newRow("duplicate row in step 23")
            << 22 << 48 << QStringList{"INSERT INTO ACCOUNTS VALUES (811, 'Taken', 5)"} << "PK_ACCOUNTS" << 22
            << "SELECT COUNT(*) FROM ACCOUNTS WHERE ACCOUNTID = 810" << 0;
        // Step 24 is one transaction with its number: its first statement is undone, step 23 stays recorded.
        QTest::newRow("second half of step 24")
            << 22 << 48 << QStringList{"PERIODS", "UPDATE", "OLD.CYCLE = 2016"} << "refused by the test" << 23
            << "SELECT COUNT(*) FROM PERIODS WHERE CYCLE = 2018 AND PERIODID = 2" << 0;
        // Steps 33 to 35 record their numbers: the file stays at 35 with their rows in it.
        QTest::newRow("step 36 after 33 to 35")
            << 32 << 48 << QStringList{"LIMITS", "INSERT", "NEW.CYCLE = 2020"} << "refused by the test" << 35
            << "SELECT COUNT(*) FROM PERIODS WHERE CYCLE = 2019 AND PERIODID BETWEEN 1 AND 6" << 6;
        // Same refusal as the row before, checking that step 33's change to the 2018 ID 8 end
        // filing date survives the failure in 36.
        QTest::newRow("step 36 keeps step 33")
            << 32 << 48 << QStringList{"LIMITS", "INSERT", "NEW.CYCLE = 2020"} << "refused by the test" << 35
            << "SELECT COUNT(*) FROM PERIODS WHERE CYCLE = 2018 AND PERIODID = 8 AND ENDFILINGDATE = '04/17/2018'" << 1;
        // Refusing the 2020 period inserts in place of the limits keeps the six 2019 rows of steps
        // 33 to 35 and leaves no 2020 rows.
        QTest::newRow("step 36 rolled back")
            << 32 << 48 << QStringList{"PERIODS", "INSERT", "NEW.CYCLE = 2020"} << "refused by the test" << 35
            << "SELECT COUNT(*) FROM PERIODS WHERE CYCLE IN (2019, 2020)" << 6;
        // The last committed step that writes its number decides.
        QTest::newRow("step 47 after 44")
            << 40 << 48 << QStringList{"PERIODS", "INSERT", "NEW.CYCLE = 2024 AND NEW.PERIODID = 5"}
            << "refused by the test" << 44
            << "SELECT COUNT(*) FROM PERIODS WHERE CYCLE = 2024 AND ENDFILINGDATE = '04/17/2021'" << 1;
        // A step whose number cannot be recorded is undone with it.
        QTest::newRow("recording of step 25")
            << 22 << 48 << QStringList{"GLOBALCONTROL", "UPDATE", "NEW.DATABASEREVISION = 25"} << "refused by the test"
            << 24 << "SELECT COUNT(*) FROM PERIODS WHERE CYCLE = 2018 AND PERIODID = 1 AND ENDDATE = '12/31/2016'" << 0;
        // 30 is no step: only the final write records it.
        QTest::newRow("final write")
            << 22 << 30 << QStringList{"GLOBALCONTROL", "UPDATE", "NEW.DATABASEREVISION = 30"} << "refused by the test"
            << 29 << "SELECT COUNT(*) FROM PERIODS WHERE CYCLE = 2018 AND PERIODID = 6 AND ENDDATE = '10/21/2017'" << 1;
    }

    void failingStep()
    {
        QFETCH(int, from);
        QFETCH(int, upTo);
        QFETCH(QStringList, setup);
        QFETCH(QString, errorPart);
        QFETCH(int, revisionAfter);
        QFETCH(QString, check);
        QFETCH(int, checkValue);
        DatabaseFixture fx(from);
        // Three items make a refusing trigger, and one item is run as a plain statement.
        if (setup.size() == 3)
            refuse(fx, setup.at(0), setup.at(1), setup.at(2));
        else
            fx.exec(setup.first());
        Log log;

        QString thrown;
        try {
            // upTo is passed so that the final-write row stops the run at 30.
            SchemaRevisions::run(fx.db(), from, log.writer(), upTo);
        } catch (const QelError &error) {
            thrown = error.text();
        }

        // If nothing was thrown, thrown stays empty and cannot contain a non-empty errorPart, so
        // the check also proves that run() threw.
        QVERIFY2(thrown.contains(errorPart), qPrintable(thrown));
        // The single log line carries the same text as the rethrown error.
        QCOMPARE(log.lines, QStringList{QStringLiteral("Exception during update database. ") + thrown});
        QCOMPARE(fx.revision(), revisionAfter);
        QCOMPARE(fx.integer(check), checkValue);
        // No transaction is left open: the connection goes on working and changes stick.
        QVERIFY(!fx.db().rollback());
        // An autocommitted update is read back, so no pending transaction swallowed it.
        fx.exec(QStringLiteral("UPDATE GLOBALCONTROL SET DATABASEREVISION = 99"));
        QCOMPARE(fx.revision(), 99);
    }

    // A run that stopped part-way (a failing statement here; a killed process leaves the same state, as every
    // step commits together with its number) is finished by the next run from the stored revision.
    void interruptedRunResumes_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QStringList>("refusal"); // table, event, condition
        // The revision the failed run leaves stored, which is where the second run resumes.
        QTest::addColumn<int>("stoppedAt");
        QTest::newRow("in step 23") << 22 << QStringList{"ACCOUNTS", "INSERT", "NEW.ACCOUNTID = 812"} << 22;
        QTest::newRow("in step 24") << 22 << QStringList{"PERIODS", "UPDATE", "OLD.CYCLE = 2016"} << 23;
        QTest::newRow("in step 26") << 22 << QStringList{"LIMITS", "INSERT", "NEW.CONTRIBUTIONTYPE = 5"} << 25;
        QTest::newRow("in step 36") << 32 << QStringList{"PERIODS", "INSERT", "NEW.CYCLE = 2020"} << 35;
        QTest::newRow("in step 48") << 40 << QStringList{"LIMITS", "INSERT", "NEW.CYCLE = 2024"} << 47;
    }

    void interruptedRunResumes()
    {
        QFETCH(int, from);
        QFETCH(QStringList, refusal);
        QFETCH(int, stoppedAt);
        DatabaseFixture fx(from);
        refuse(fx, refusal.at(0), refusal.at(1), refusal.at(2));
        Log log;
        // The refused statement makes run() throw and leaves the file at the last recorded step.
        QVERIFY_THROWS_EXCEPTION(QelError, SchemaRevisions::run(fx.db(), from, log.writer()));
        QCOMPARE(fx.revision(), stoppedAt);

        // Only the trigger is dropped. The exception stays defined but is no longer raised.
        fx.exec(QStringLiteral("DROP TRIGGER QEL_TEST_REFUSE"));
        // The resume starts from the stored revision and not from the original one.
        SchemaRevisions::run(fx.db(), fx.revision(), log.writer());

        // The only line is the failed run's; the resuming run logs nothing.
        QCOMPARE(log.lines.size(), 1);
        QCOMPARE(fx.revision(), SchemaRevisions::CurrentRevision);
        // Files from 22 are compared in full. From 32 or 40, only periods from 2020 on and limits
        // of 2024 are compared.
        if (from == 22) {
            QCOMPARE(fx.rows(PeriodColumns + QStringLiteral("WHERE CYCLE > 2016 ORDER BY CYCLE, PERIODID")),
                     ExpectedPeriods);
            QCOMPARE(fx.rows(LimitColumns + QStringLiteral("WHERE CYCLE > 2016 ORDER BY CYCLE, CONTRIBUTIONTYPE")),
                     ExpectedLimits);
            QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM ACCOUNTS WHERE ACCOUNTID IN (810, 811, 812)")), 3);
        } else {
            QCOMPARE(fx.rows(PeriodColumns + QStringLiteral("WHERE CYCLE >= 2020 ORDER BY CYCLE, PERIODID")),
                     ExpectedPeriods.filter(QRegularExpression(QStringLiteral("^20(2\\d)\\|"))));
            QCOMPARE(fx.rows(LimitColumns + QStringLiteral("WHERE CYCLE >= 2024 ORDER BY CYCLE, CONTRIBUTIONTYPE")),
                     ExpectedLimits.filter(QRegularExpression(QStringLiteral("^2024\\|"))));
        }
    }

    void seedOfficeCodes()
    {
        DatabaseFixture fx(48);
        const QString below = QStringLiteral("SELECT * FROM OFFCODE WHERE OFFICEID < 5000 ORDER BY OFFICEID");
        // Rows below 5000 are captured so that the seeding can be shown not to touch them.
        const QStringList shippedOffices = fx.rows(below);
        // Code 5999 is outside the seeded set, and the ID list check below shows it removed.
        fx.exec(QStringLiteral("INSERT INTO OFFCODE VALUES (2010, 5999, 'Added by hand', 2, 0, 0, 0, 11)"));
        // 5000 has a wrong name, term and county, and it must come back as seeded.
        fx.exec(QStringLiteral("INSERT INTO OFFCODE VALUES (2010, 5000, 'Old name', 6, 0, 0, 0, 3)"));

        // true means the codes were written or already matched.
        QVERIFY(SchemaRevisions::seedOfficeCodes(fx.db()));

        QStringList ids =
            fx.rows(QStringLiteral("SELECT OFFICEID FROM OFFCODE WHERE OFFICEID >= 5000 ORDER BY OFFICEID"));
        QStringList expected;
        for (int id : expectedOfficeIds())
            expected.append(QString::number(id));
        QCOMPARE(expected.size(), 85);
        // Exactly the 85 listed codes remain, so 5999 is gone and 5000 is present once.
        QCOMPARE(ids, expected);
        QCOMPARE(fx.rows(below), shippedOffices);
        // Every seeded row: year 2010, zeros, the edition's county, two-year terms but four for the county offices.
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM OFFCODE WHERE OFFICEID >= 5000 AND OFFICEYEAR = 2010 "
                                           "AND OFFICELEVEL = 0 AND OFFICEDISTRICT = 0 AND OFFICESORT = 0 "
                                           "AND COUNTYID = 11 AND OFFICENAME <> '' AND OFFICETERM = "
                                           "(CASE WHEN OFFICEID >= 5701 THEN 4 ELSE 2 END)")),
                 85);
        // 85 distinct names mean that no two seeded offices share a name.
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(DISTINCT OFFICENAME) FROM OFFCODE WHERE OFFICEID >= 5000")),
                 85);
        QCOMPARE(fx.rows(QStringLiteral("SELECT OFFICENAME FROM OFFCODE WHERE OFFICEID >= 5701 ORDER BY OFFICEID")),
                 QStringList({"Sheriff", "Justice of the Peace", "County Treasurer", "County Superintendent of Schools",
                              "County Recorder", "County Attorney", "County Assessor", "Clerk of the Superior Court"}));
        QCOMPARE(fx.text(QStringLiteral("SELECT OFFICENAME FROM OFFCODE WHERE OFFICEID = 5101")),
                 QStringLiteral("Justice of the Peace, Precinct 1"));
        QCOMPARE(fx.text(QStringLiteral("SELECT OFFICENAME FROM OFFCODE WHERE OFFICEID = 5210")),
                 QStringLiteral("Constable, Justice Precinct 10"));
        // The seeded offices are offered to the user.
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM OFFCODE WHERE OFFICEID >= 5000 AND "
                                           "((OFFICEID = 1) OR (COUNTYID <> 0))")),
                 85);

        // Seeding again gives the same rows.
        const QStringList seeded = fx.rows(QStringLiteral("SELECT * FROM OFFCODE ORDER BY OFFICEID"));
        // A second seeding must change nothing, down to every column of every row.
        QVERIFY(SchemaRevisions::seedOfficeCodes(fx.db()));
        QCOMPARE(fx.rows(QStringLiteral("SELECT * FROM OFFCODE ORDER BY OFFICEID")), seeded);
    }

    // Rows that are as they should be are not written again: a start needs no write lock on the table.
    void seedOfficeCodesWritesOnlyWhenRowsDiffer()
    {
        DatabaseFixture fx(48);
        QVERIFY(SchemaRevisions::seedOfficeCodes(fx.db()));
        const QStringList seeded = fx.rows(QStringLiteral("SELECT * FROM OFFCODE ORDER BY OFFICEID"));
        // From here on, any delete on OFFCODE is refused.
        refuse(fx, QStringLiteral("OFFCODE"), QStringLiteral("DELETE"), QStringLiteral("1 = 1"));

        QVERIFY(SchemaRevisions::seedOfficeCodes(fx.db())); // nothing to write, so nothing refused

        // One changed term makes the rows differ from the seeded set.
        fx.exec(QStringLiteral("UPDATE OFFCODE SET OFFICETERM = 6 WHERE OFFICEID = 5701"));
        // The rewrite's delete is refused, and the seeding returns false instead of throwing.
        QVERIFY(!SchemaRevisions::seedOfficeCodes(fx.db())); // a difference: the write is tried, and refused
        fx.exec(QStringLiteral("DROP TRIGGER QEL_TEST_REFUSE"));
        QVERIFY(SchemaRevisions::seedOfficeCodes(fx.db()));
        // With the trigger gone, the term is put back to 4 and the table equals the first seeding
        // again.
        QCOMPARE(fx.rows(QStringLiteral("SELECT * FROM OFFCODE ORDER BY OFFICEID")), seeded);
    }

    // Another connection holding a lock on the office codes makes the seeding give up at once (it would
    // otherwise wait for that connection, here for ever), and it is done at the next try.
    void seedOfficeCodesDoesNotWaitForLocks()
    {
        DatabaseFixture fx(48);
        QVERIFY(SchemaRevisions::seedOfficeCodes(fx.db()));
        // The 5999 row is a marker: it stays while seeding is blocked and disappears once seeding
        // succeeds.
        fx.exec(QStringLiteral("INSERT INTO OFFCODE VALUES (2010, 5999, 'Added by hand', 2, 0, 0, 0, 11)"));
        const QString other = QStringLiteral("tst-revisions-locker");
        {
            ConnectionParams params;
            params.databasePath = fx.folder().databasePath();
            // A second connection to the same file, under a name of its own.
            QSqlDatabase locker = Database::open(other, params);
            QVERIFY(locker.transaction());
            QSqlQuery lock(locker);
            // The uncommitted update holds a lock on the row for 5000.
            QVERIFY(lock.exec(QStringLiteral("UPDATE OFFCODE SET OFFICENAME = 'Locked' WHERE OFFICEID = 5000")));

            // Seeding returns false at once instead of waiting on the lock.
            QVERIFY(!SchemaRevisions::seedOfficeCodes(fx.db()));
            QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM OFFCODE WHERE OFFICEID = 5999")), 1);

            // Rolling back releases the lock. The connection is closed before its name is removed.
            QVERIFY(locker.rollback());
            locker.close();
        }
        // The handle has gone out of scope by now, so Qt can drop the connection without a
        // warning.
        QSqlDatabase::removeDatabase(other);
        QVERIFY(SchemaRevisions::seedOfficeCodes(fx.db()));
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM OFFCODE WHERE OFFICEID = 5999")), 0);
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM OFFCODE WHERE OFFICEID >= 5000")), 85);
    }

    void seedOfficeCodesFailureKeepsOldCodes()
    {
        DatabaseFixture fx(48);
        QVERIFY(SchemaRevisions::seedOfficeCodes(fx.db()));
        fx.exec(QStringLiteral("INSERT INTO OFFCODE VALUES (2010, 5999, 'Added by hand', 2, 0, 0, 0, 11)"));
        const QStringList before = fx.rows(QStringLiteral("SELECT * FROM OFFCODE ORDER BY OFFICEID"));
        // Only the insert of 5708 is refused, so the failure comes after the rewrite has started.
        refuse(fx, QStringLiteral("OFFCODE"), QStringLiteral("INSERT"), QStringLiteral("NEW.OFFICEID = 5708"));

        QVERIFY(!SchemaRevisions::seedOfficeCodes(fx.db()));

        // The whole table, 5999 included, is as before, so the deletes and any inserts that came
        // before the refused one were undone together.
        QCOMPARE(fx.rows(QStringLiteral("SELECT * FROM OFFCODE ORDER BY OFFICEID")), before);
        // Seeding leaves no transaction open after it fails.
        QVERIFY(!fx.db().rollback());
    }
};

QEL_TEST(TestRevisions)
#include "tst_revisions.moc"
