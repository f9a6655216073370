/*
 * Checks LimitScan against a small committee written into a LimitsFixture. Each test builds names
 * and rows, creates a scan, drives it with step() or run(), and compares the Line list (kind and
 * text), the status texts and the flags violationFound, closesItself and scanRuns. One test
 * rebuilds every listed contributor's result with Limits::contributorCheck and requires the scan's
 * violation lines to match it in text and order. The line and status handlers are installed before
 * the first step so that they receive every line and status the scan emits.
 */
#include "LimitsFixture.h"
#include "TestMain.h"

#include "periods/LimitScan.h"

namespace {
using Kind = LimitScan::LineKind;
using Line = LimitScan::Line;
using Class = Limits::ContributorClass;

// One contributor as the scan should walk it: the class it is checked under, the key that name()
// returned, and the text used in both its status and its violation line.
struct Contributor {
    Class cls;
    int nameId;
    QString name;
};

// A small candidate committee (local office; limits 1000 individual, 1500 PAC, 4000 Super PAC) with one
// contributor for each case worth seeing in a scan. Returns the contributors the scan lists, in its order.
QList<Contributor> smallCommittee(LimitsFixture &f)
{
    // The second argument of name() matches the class each name is listed under below: 1 for the
    // individuals and 2 for the PACs. Among those, SPAC puts a name with the Super PACs, while PAC
    // or no subtype puts it with the PACs. The type 4 name and the FAM individual never appear in
    // the list.
    const int zoe = f.name(10, 1, QStringLiteral("ZIMMER, ZOE"));
    f.row(zoe, 210, 100, QDate(2017, 2, 1), "600.00");
    f.row(zoe, 210, 100, QDate(2018, 2, 1), "1650.00"); // 2250.00: 1250.00 over
    const int ann = f.name(11, 1, QStringLiteral("ADAMS, ANN"));
    f.row(ann, 210, 100, QDate(2018, 4, 1), "1000.00"); // exactly the limit
    const int bob = f.name(12, 1, QStringLiteral("BAKER, BOB"), QStringLiteral("FAM"));
    f.row(bob, 210, 100, QDate(2018, 4, 1), "5000.00"); // family: never listed
    const int max = f.name(13, 1, QStringLiteral("MILLER, MAX"));
    // 1300.00 in and 300.00 back nets 1000.00, which equals the limit, so this name is scanned but
    // gets no violation line.
    f.row(max, 210, 100, QDate(2018, 4, 1), "1300.00");
    f.row(max, 100, 210, QDate(2018, 5, 1), "300.00"); // refund back to the limit
    const int cy = f.name(14, 1, QStringLiteral("CARTER, CY"));
    f.row(cy, 210, 100, QDate(2018, 12, 31), "1000.01"); // one cent over on the window's last day
    const int dan = f.name(15, 1, QStringLiteral("DIAZ, DAN"));
    f.row(dan, 100, 700, QDate(2018, 6, 1), "2000.00"); // paid, never gave: listed, no violation
    const int ola = f.name(16, 1, QStringLiteral("OLDER, OLA"));
    f.row(ola, 210, 100, QDate(2016, 11, 8), "5000.00"); // before the window: not listed
    const int builders = f.name(20, 2, QStringLiteral("BUILDERS PAC"));
    // 1600.00 against the PAC limit of 1500 gives the $100.00 violation; the next PAC's 1500.00
    // sits exactly at the limit and stays quiet.
    f.row(builders, 220, 100, QDate(2018, 3, 1), "1600.00");
    const int alpha = f.name(21, 2, QStringLiteral("ALPHA PAC"), QStringLiteral("PAC"));
    f.row(alpha, 220, 100, QDate(2018, 3, 1), "1500.00");
    const int mega = f.name(22, 2, QStringLiteral("MEGA SPAC"), QStringLiteral("SPAC"));
    // 4500.50 less the Super PAC limit of 4000 gives the $500.50 excess in the expected violation
    // line.
    f.row(mega, 220, 100, QDate(2018, 3, 1), "4500.50");
    const int plain = f.name(23, 2, QStringLiteral("NULL PAC"));
    f.row(plain, 220, 100, QDate(2018, 3, 1), "100.00");
    const int vendor = f.name(30, 4, QStringLiteral("ACME PRINTING"));
    f.row(vendor, 100, 700, QDate(2018, 3, 1), "9000.00");
    // The order the scan walks: individuals, then PACs, then Super PACs, with names alphabetical
    // within each class. The status counters (n of 5, n of 3, n of 1) and the order of violation
    // lines both depend on it.
    return {{Class::Individual, ann, QStringLiteral("ADAMS, ANN")},
            {Class::Individual, cy, QStringLiteral("CARTER, CY")},
            {Class::Individual, dan, QStringLiteral("DIAZ, DAN")},
            {Class::Individual, max, QStringLiteral("MILLER, MAX")},
            {Class::Individual, zoe, QStringLiteral("ZIMMER, ZOE")},
            {Class::Pac, alpha, QStringLiteral("ALPHA PAC")},
            {Class::Pac, builders, QStringLiteral("BUILDERS PAC")},
            {Class::Pac, plain, QStringLiteral("NULL PAC")},
            {Class::SuperPac, mega, QStringLiteral("MEGA SPAC")}};
}

// Both helpers build a Line from a kind and a text only; the colour follows from the kind (see
// cleanScan).
Line normal(const QString &text)
{
    return {Kind::Normal, text};
}

Line red(const QString &text)
{
    return {Kind::Violation, text};
}

QStringList texts(const QList<Line> &lines)
{
    QStringList list;
    for (const Line &line : lines)
        list.append(line.text);
    return list;
}
} // namespace

// The trigger and limit check: its lines, their order and colours, its progress, and its modes.
class TestLimitScan : public QObject {
    Q_OBJECT

private slots:
    void linesOfSmallCommittee()
    {
        LimitsFixture f;
        smallCommittee(f);
        LimitScan scan(*f.dm);
        QList<Line> shown;
        QStringList statuses;
        scan.setLineHandler([&shown](const Line &line) { shown.append(line); });
        scan.setStatusHandler([&statuses](const QString &text) { statuses.append(text); });

        // The first step emits only the heading line; the empty loop then steps until step()
        // reports there is nothing left.
        QVERIFY(scan.step());
        QCOMPARE(shown, QList<Line>{normal(QStringLiteral("Checking for limit violations"))});
        while (scan.step()) {
        }
        // Once finished, step() keeps returning false instead of starting over.
        QVERIFY(scan.isFinished());
        QVERIFY(!scan.step());

        const QList<Line> expected{
            normal(QStringLiteral("Checking for limit violations")),
            normal(QStringLiteral("Checking individual contribution limits")),
            red(QStringLiteral("Individual Contribution Limit Violation: CARTER, CY $0.01")),
            red(QStringLiteral("Individual Contribution Limit Violation: ZIMMER, ZOE $1250.00")),
            normal(QStringLiteral("Checking PAC contribution limits")),
            red(QStringLiteral("PAC Contribution Limit Violation: BUILDERS PAC $100.00")),
            normal(QStringLiteral("Checking Super PAC contribution limits")),
            red(QStringLiteral("Super PAC Contribution Limit Violation: MEGA SPAC $500.50")),
            normal(QString()),
            normal(QStringLiteral("The limit checks are the baseline limits established by statute and may not account "
                                  "for special circumstances of the contributions.  It is the committee's treasurer "
                                  "who must make the final determination if a limit is exceeded.")),
        };
        // Comparing texts first makes a mismatch print readable strings; the next line also checks
        // the kinds. The handler must have received exactly these lines in this order.
        QCOMPARE(texts(scan.lines()), texts(expected));
        QCOMPARE(scan.lines(), expected);
        QCOMPARE(shown, expected);
        // Violations were found here, so the screen does not close by itself.
        QVERIFY(scan.violationFound());
        QVERIFY(!scan.closesItself());

        // Individuals show the counter before the name, while PACs and Super PACs show it after;
        // each class counts from 1 again. The trailing empty status clears the line when the scan
        // ends, and status() keeps that empty value.
        const QStringList expectedStatuses{
            QStringLiteral("Scanning: (1 of 5) ADAMS, ANN"),   QStringLiteral("Scanning: (2 of 5) CARTER, CY"),
            QStringLiteral("Scanning: (3 of 5) DIAZ, DAN"),    QStringLiteral("Scanning: (4 of 5) MILLER, MAX"),
            QStringLiteral("Scanning: (5 of 5) ZIMMER, ZOE"),  QStringLiteral("Scanning: ALPHA PAC (1 of 3)"),
            QStringLiteral("Scanning: BUILDERS PAC (2 of 3)"), QStringLiteral("Scanning: NULL PAC (3 of 3)"),
            QStringLiteral("Scanning: MEGA SPAC (1 of 1)"),    QString(),
        };
        QCOMPARE(statuses, expectedStatuses);
        QCOMPARE(scan.status(), QString());
    }

    // The scan's totals come from one grouped query per class; they must report exactly what the per-name
    // checks report, in every cycle (2020 has other limits and no Super PAC row).
    void scanAgreesWithPerNameChecks_data()
    {
        QTest::addColumn<int>("cycle");
        QTest::addColumn<QString>("committee");
        QTest::newRow("2018, local") << 2018 << "CANDOFFICEID = null";
        QTest::newRow("2018, participating legislative") << 2018 << "CANDOFFICEID = 3001, CECDATE = '01/01/2018'";
        QTest::newRow("2020, candidate year 2018") << 2020 << "CANDYEAR = 2018";
    }

    // Runs once per data row: the committee columns and the cycle change which limits apply. The
    // expected lines are rebuilt from per-name checks under the same settings.
    void scanAgreesWithPerNameChecks()
    {
        QFETCH(int, cycle);
        QFETCH(QString, committee);
        LimitsFixture f;
        const QList<Contributor> listed = smallCommittee(f);
        f.setCommittee(committee);
        f.dm->options().setCurrentCycle(cycle);
        const Limits limits(*f.dm);
        QStringList expected;
        for (const Contributor &c : listed) {
            // Each listed contributor is checked on its own, with a default Currency as the last
            // argument. Only names outside the limit add a line, built with the same violationText
            // the scan uses.
            const Limits::CheckResult result = limits.contributorCheck(c.cls, c.nameId, Currency());
            if (!result.withinLimit)
                expected.append(LimitScan::violationText(c.cls, c.name, result.excess));
        }
        // Keeps the comparison from passing with both lists empty.
        QVERIFY(!expected.isEmpty());
        LimitScan scan(*f.dm);
        scan.run();
        QStringList found;
        for (const Line &line : scan.lines()) {
            if (line.kind == Kind::Violation)
                found.append(line.text);
        }
        // Equal lists also mean the grouped queries report names in the same order as the listed
        // contributors.
        QCOMPARE(found, expected);
    }

    void cleanScan()
    {
        LimitsFixture f;
        const int ann = f.name(11, 1, QStringLiteral("ADAMS, ANN"));
        f.row(ann, 210, 100, QDate(2018, 4, 1), "1000.00");
        LimitScan scan(*f.dm);
        // A single 1000.00 gift sits exactly at the individual limit, so run() returns false, as
        // it does whenever nothing is found.
        QVERIFY(!scan.run());
        // A clean run has seven lines: the heading, one per class, the Clean line, a blank line
        // and the disclaimer. The Clean line takes the place the violation lines would have had.
        const QList<Line> expected{normal(QStringLiteral("Checking for limit violations")),
                                   normal(QStringLiteral("Checking individual contribution limits")),
                                   normal(QStringLiteral("Checking PAC contribution limits")),
                                   normal(QStringLiteral("Checking Super PAC contribution limits")),
                                   {Kind::Clean, QStringLiteral("No limit violations found")},
                                   normal(QString()),
                                   normal(LimitScan::DisclaimerText)};
        QCOMPARE(scan.lines(), expected);
        // Colour follows only the kind: Clean is blue, Violation red and Normal black, whatever
        // the text.
        QCOMPARE(expected.at(4).color(), QColor(Qt::blue));
        QCOMPARE(red(QString()).color(), QColor(Qt::red));
        QCOMPARE(expected.at(0).color(), QColor(Qt::black));
    }

    // When the scan runs and whether the screen then closes by itself.
    void modes_data()
    {
        QTest::addColumn<int>("committeeType");
        QTest::addColumn<bool>("closeWhenClean");
        QTest::addColumn<bool>("disabled"); // DisableLimitViolationsCheck
        QTest::addColumn<bool>("violating");
        QTest::addColumn<bool>("scans");
        QTest::addColumn<bool>("closesItself");
        // In Manual mode (the menu rows) a type 1 committee is scanned even with the switch on,
        // but a type 2 committee never is. In CloseWhenClean mode, the switch or a committee of
        // type 2 or 9 skips the scan and the screen closes at once. Otherwise it closes only when
        // the scan finds nothing.
        QTest::newRow("menu, clean") << 1 << false << false << false << true << false;
        QTest::newRow("menu, violation") << 1 << false << false << true << true << false;
        QTest::newRow("menu scans with the switch on") << 1 << false << true << true << true << false;
        QTest::newRow("menu, general committee") << 2 << false << false << true << false << false;
        QTest::newRow("on exit, clean: closes") << 1 << true << false << false << true << true;
        QTest::newRow("on exit, violation: stays") << 1 << true << false << true << true << false;
        QTest::newRow("on exit, switch on: closes at once") << 1 << true << true << true << false << true;
        QTest::newRow("on exit, general committee") << 2 << true << false << true << false << true;
        QTest::newRow("on exit, exploratory committee") << 9 << true << false << true << false << true;
    }

    void modes()
    {
        QFETCH(int, committeeType);
        QFETCH(bool, closeWhenClean);
        QFETCH(bool, disabled);
        QFETCH(bool, violating);
        QFETCH(bool, scans);
        QFETCH(bool, closesItself);
        LimitsFixture f(committeeType);
        f.dm->options().setDisableLimitViolationsCheck(disabled);
        const int ann = f.name(11, 1, QStringLiteral("ADAMS, ANN"));
        // 1000.01 is one cent over the individual limit, which the violating rows expect as $0.01.
        f.row(ann, 210, 100, QDate(2018, 4, 1), violating ? "1000.01" : "1000.00");

        LimitScan scan(*f.dm, closeWhenClean ? LimitScan::Mode::CloseWhenClean : LimitScan::Mode::Manual);
        scan.run();
        QCOMPARE(scan.scanRuns(), scans);
        // A violation counts only when the scan ran, so a skipped scan never reports one.
        QCOMPARE(scan.violationFound(), scans && violating);
        QCOMPARE(scan.closesItself(), closesItself);
        if (!scans) {
            // A skipped scan still leaves the heading line and nothing else.
            QCOMPARE(texts(scan.lines()), QStringList{QStringLiteral("Checking for limit violations")});
            return;
        }
        const QStringList shown = texts(scan.lines());
        QCOMPARE(shown.contains(QStringLiteral("Individual Contribution Limit Violation: ADAMS, ANN $0.01")),
                 violating);
        QCOMPARE(shown.contains(QStringLiteral("No limit violations found")), !violating);
    }

    // A cycle without periods has an empty window: every class is checked and no name is listed.
    void cycleWithoutPeriods()
    {
        LimitsFixture f;
        smallCommittee(f);
        f.dm->options().setCurrentCycle(2030);
        LimitScan scan(*f.dm);
        QStringList statuses;
        scan.setStatusHandler([&statuses](const QString &text) { statuses.append(text); });
        QVERIFY(!scan.run());
        // The seven lines of a clean scan, with the Clean line at index 4, as in cleanScan.
        QCOMPARE(scan.lines().size(), 7);
        QCOMPARE(scan.lines().at(4).text, QStringLiteral("No limit violations found"));
        // With no names to scan, the only status is the empty one that ends the run.
        QCOMPARE(statuses, QStringList{QString()});
    }
};

QEL_TEST(TestLimitScan)
#include "tst_limitscan.moc"
