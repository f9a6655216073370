/*
 * Tests Periods and the two list models on the periods, limits and offices that a fresh
 * DataModuleFixture holds. Most tests call Periods directly. Others first set the current cycle,
 * period, filer or option switches through the fixture's options, which Periods then reads. The
 * list-model test changes the tables and reloads, with model testers watching every signal.
 */
#include "DataModuleFixture.h"
#include "Fixtures.h"
#include "TestMain.h"

#include "core/Sql.h"
#include "core/TOptData.h"
#include "periods/LimitListModel.h"
#include "periods/PeriodListModel.h"
#include "periods/Periods.h"
#include "program/Tdm.h"

#include <QAbstractItemModelTester>

#include <memory>

namespace {
// Gives each test a short path to the Periods under test.
struct PeriodsFixture : DataModuleFixture {
    Periods &periods() { return dm->periods(); }
};
} // namespace

// Reporting periods, cycles and the committee's limit window on the delivered periods.
class TestPeriods : public QObject {
    Q_OBJECT

private slots:
    void dateInPeriod_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("inside");
        // Cycle 2018 period 9: 04/01/2018 to 06/30/2018.
        QTest::newRow("first day") << QDate(2018, 4, 1) << true;
        // Both ends of the period count as inside; the days just beyond them do not.
        QTest::newRow("last day") << QDate(2018, 6, 30) << true;
        QTest::newRow("day after") << QDate(2018, 7, 1) << false;
        QTest::newRow("day before") << QDate(2018, 3, 31) << false;
    }

    void dateInPeriod()
    {
        QFETCH(QDate, date);
        QFETCH(bool, inside);
        PeriodsFixture f;
        // dateInPeriod takes the cycle and period as arguments, while dateInCurrentPeriod reads
        // them from the options set next; both must agree.
        QCOMPARE(f.periods().dateInPeriod(2018, 9, date), inside);
        f.dm->options().setCurrentCycle(2018);
        f.dm->options().setCurrentPeriod(9);
        QCOMPARE(f.periods().dateInCurrentPeriod(date), inside);
        // With the period check disabled, every date counts as inside the current period, even the
        // days outside it.
        f.dm->options().setDisablePeriodCheck(true);
        QVERIFY(f.periods().dateInCurrentPeriod(date));
    }

    void periodOfDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("cycle");
        QTest::addColumn<int>("period");
        QTest::newRow("quarter") << QDate(2018, 5, 1) << 2018 << 9;
        // 2017 4th Q (10/01/2017, ids 5 and 6) and the candidates' annual report (01/01/2017, id 7) overlap.
        QTest::newRow("overlap, earliest begin wins") << QDate(2017, 10, 15) << 2018 << 7;
        // A date in no period yields cycle 0 and period 0.
        QTest::newRow("no period") << QDate(2026, 12, 12) << 0 << 0;
    }

    void periodOfDate()
    {
        QFETCH(QDate, date);
        PeriodsFixture f;
        const Periods::CyclePeriod found = f.periods().periodOfDate(date);
        // QTEST compares each value against the named column of the current data row.
        QTEST(found.cycle, "cycle");
        QTEST(found.period, "period");
    }

    void cycleBounds()
    {
        PeriodsFixture f;
        // Cycle 2024 spans four years, from 01/01/2021 to 12/31/2024.
        QCOMPARE(f.periods().cycleBegin(2024), QDate(2021, 1, 1));
        QCOMPARE(f.periods().cycleEnd(2024), QDate(2024, 12, 31));
        // A cycle with no periods has no begin, so the returned date is invalid.
        QVERIFY(!f.periods().cycleBegin(2030).isValid());
        QVERIFY(f.periods().cycleHasPeriods(2020));
        QVERIFY(!f.periods().cycleHasPeriods(2019));
    }

    void cycleStartYear_data()
    {
        QTest::addColumn<int>("cycle");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("term");
        QTest::addColumn<int>("start");
        // Arguments are cycle, committee type, candidate year and office term. A four-year office
        // with year 2018 starts in 2016 and a two-year one in 2018. Year 2022 with a four-year
        // term still gives 2016 in cycle 2018, and 2019 acts like 2018. Without year and term, or
        // for type 2, the cycle's own year is returned. Types 9 and 11 follow type 1.
        QTest::newRow("year 2018, four-year office") << 2018 << 1 << 2018 << 4 << 2016;
        QTest::newRow("year 2018, two-year office") << 2018 << 1 << 2018 << 2 << 2018;
        QTest::newRow("year 2022, four-year office, cycle 2018") << 2018 << 1 << 2022 << 4 << 2016;
        QTest::newRow("odd year counts as the even below") << 2018 << 1 << 2019 << 2 << 2018;
        QTest::newRow("no year, no office") << 2018 << 1 << 0 << 0 << 2018;
        QTest::newRow("type 9 like type 1") << 2018 << 9 << 2018 << 4 << 2016;
        QTest::newRow("type 11 like type 1") << 2018 << 11 << 2018 << 4 << 2016;
        QTest::newRow("general committee") << 2018 << 2 << 2018 << 4 << 2018;
    }

    void cycleStartYear()
    {
        QFETCH(int, cycle);
        QFETCH(int, type);
        QFETCH(int, year);
        QFETCH(int, term);
        QTEST(Periods::cycleStartYear(cycle, type, year, term), "start");
    }

    void committeeCycleStart()
    {
        PeriodsFixture f;
        // Registers a type 1 committee and makes it current, so committeeCycleStart reads that
        // committee's row.
        Fixtures::insertCommittee(f.dm->qeldb(), QStringLiteral("123-4567"), 1);
        f.dm->options().setCurrentFilerId(QStringLiteral("123-4567"));
        // No year, no office: the cycle's own begin.
        QCOMPARE(f.periods().committeeCycleStart(2022), f.periods().cycleBegin(2022));
        // A four-year office with candidate year 2024 counts from cycle 2022's begin.
        const int fourYearOffice =
            Sql::scalar(f.dm->qeldb(), QStringLiteral("select min(OFFICEID) from OFFCODE where OFFICETERM = 4"))
                .toInt();
        QVERIFY(fourYearOffice > 0);
        // With candidate year 2024 and a four-year term, the start year is 2022 (as 2018 gives
        // 2016 above). The start is therefore cycle 2022's begin, while the end stays at cycle
        // 2024's end. The update has no WHERE, so every ORGS row gets these values.
        f.dm->execute(QStringLiteral("update ORGS set CANDYEAR = 2024, CANDOFFICEID = %1").arg(fourYearOffice));
        QCOMPARE(f.periods().committeeCycleStart(2024), f.periods().cycleBegin(2022));
        QCOMPARE(f.periods().committeeCycleEnd(2024), QDate(2024, 12, 31));
    }

    void statusLine()
    {
        PeriodsFixture f;
        f.dm->options().setCurrentCycle(2018);
        f.dm->options().setCurrentPeriod(9);
        // The stored end of filing is 07/17/2018; the line shows the day before.
        QCOMPARE(f.periods().statusLine(), QStringLiteral("Current Period:  Apr 1, 2018 through Jun 30, 2018    "
                                                          "Filing Period:  Jul 1, 2018 through Jul 16, 2018"));
        // An unknown period, and then a cycle of 0, each give an empty line.
        f.dm->options().setCurrentPeriod(99);
        QCOMPARE(f.periods().statusLine(), QString());
        f.dm->options().setCurrentCycle(0);
        QCOMPARE(f.periods().statusLine(), QString());
    }

    // The list models behind Period Selection and Campaign Limits hold what the tables hold, in their order, and
    // follow a reload after the tables change (the model tester checks every signal and index on the way).
    void listModelsFollowTheTables()
    {
        PeriodsFixture f;
        PeriodListModel periods(*f.dm);
        // The testers are attached before the first reload so they check the reset and every
        // signal it sends.
        QAbstractItemModelTester periodTester(&periods);
        LimitListModel limits(*f.dm);
        QAbstractItemModelTester limitTester(&limits);
        periods.reload();
        limits.reload();
        const auto count = [&f](const char *sql) { return Sql::scalar(f.dm->qeldb(), QLatin1String(sql)).toInt(); };
        // Row counts must equal the table counts, so the models neither drop nor duplicate rows.
        QCOMPARE(periods.rowCount(), count("select count(*) from PERIODS"));
        QCOMPARE(limits.rowCount(), count("select count(*) from LIMITS"));
        QVERIFY(periods.rowCount() > 1 && limits.rowCount() > 1);
        // Periods run ascending by cycle, then by period id within a cycle.
        for (int row = 1; row < periods.rowCount(); ++row) {
            const Periods::CyclePeriod before = periods.cyclePeriodAt(row - 1);
            const Periods::CyclePeriod after = periods.cyclePeriodAt(row);
            QVERIFY(before.cycle < after.cycle || (before.cycle == after.cycle && before.period < after.period));
        }
        // Limits run from the newest cycle down; equal cycles may sit next to each other.
        for (int row = 1; row < limits.rowCount(); ++row)
            QVERIFY(limits.rows().at(row - 1).cycle >= limits.rows().at(row).cycle);

        // Removes the newest limit cycle from both tables and reloads. Both models must then
        // shrink to the new counts and no longer reach that cycle.
        const int newest = limits.rows().first().cycle;
        f.dm->execute(QStringLiteral("delete from LIMITS where CYCLE = %1").arg(newest));
        f.dm->execute(QStringLiteral("delete from PERIODS where CYCLE = %1").arg(newest));
        periods.reload();
        limits.reload();
        QCOMPARE(periods.rowCount(), count("select count(*) from PERIODS"));
        QCOMPARE(limits.rowCount(), count("select count(*) from LIMITS"));
        QVERIFY(limits.rows().first().cycle < newest);
        QVERIFY(periods.cyclePeriodAt(periods.rowCount() - 1).cycle < newest);
    }
};

QEL_TEST(TestPeriods)
#include "tst_periods.moc"
