/*
 * Tests the review a report gets before filing. A data-driven test runs each review rule on the
 * smallest committee that triggers it and on one that does not, and expects the same findings
 * whether the rule runs alone or with all the others. Each row supplies a setup function, a
 * custom-request flag, the day the clock shows, and the expected severity, schedule, subject and
 * problem text. Further tests cover entries changed after a recorded filing, how findings are
 * grouped and ordered, and which rows of a prepared report run the review reads. Every test builds
 * its own ReportFixture, so no data carries over between rows.
 */
#include "ReportFixture.h"
#include "TestMain.h"

#include "filing/FiledValues.h"
#include "filing/FilingHistory.h"
#include "filing/FilingReviewRule.h"
#include "reports/ReportReview.h"
#include "reports/ReportRun.h"
#include "reports/ReviewRules.h"

// The review before filing: each rule with the smallest committee that shows its finding and one that does not,
// on the report of the fixture's 2018 1st quarter (01/01/2018 - 03/31/2018, last filing day 04/15/2018) unless a
// case says otherwise.
namespace {
using Setup = void (*)(ReportFixture &f);

// A name of the fixture with every particular a schedule prints.
ReportFixture::Name person(int id, const char *name)
{
    // Zip, city, state and address are left at the Name's own values; the "contributor complete"
    // row expects no finding from this name as it stands, so cases that clear those fields are
    // what trigger the findings.
    ReportFixture::Name n;
    n.id = id;
    n.type = 1;
    n.name = QLatin1String(name);
    n.occupation = QStringLiteral("TEACHER");
    n.employer = QStringLiteral("VERDE SCHOOLS");
    return n;
}

// Sets no occupation or employer; the "PAC without occupation" row expects ContributorDetails to
// stay silent for a type 2 name lacking them.
ReportFixture::Name organization(int id, int type, const char *name)
{
    ReportFixture::Name n;
    n.id = id;
    n.type = type;
    n.name = QLatin1String(name);
    return n;
}

// Posts the amount from the given account into account 100 under the name. The rows show the
// schedule follows the account: 210 is expected on A-2, 211 on A-1 and 220 on A-4.
void contribution(ReportFixture &f, int transId, int nameId, const QDate &date, const char *amount, int account = 210)
{
    f.tx({.id = transId, .date = date, .source = account, .destination = 100, .amount = amount, .nameId = nameId});
}

// A candidate committee for a two-year office elected in 2018: its limit window of cycle 2018 runs from 01/01/2017
// through 06/30/2018; an individual's limit is 1000.
void candidateCommittee(ReportFixture &f)
{
    f.committee(QStringLiteral("COMMITTEETYPEID = 1, CANDOFFICEID = 9002, CANDYEAR = 2018"));
    // Both cycles get the 1000 limit so the "current cycle only" row, which switches the current
    // cycle to 2016, still has a limit to exceed.
    f.exec(QStringLiteral("UPDATE LIMITS SET LOCALLIMIT = 1000 WHERE CYCLE IN (2016, 2018) AND CONTRIBUTIONTYPE = 1"));
}
} // namespace

// Registering the function-pointer type lets Setup be stored in a QTest column and read back with
// QFETCH.
Q_DECLARE_METATYPE(Setup)

class TestReportReview : public QObject {
    Q_OBJECT

private slots:
    void rules_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("severity"); // empty: nothing found
        QTest::addColumn<QString>("schedule");
        // Zero means the finding concerns the report itself; rules() expects Subject::Report for
        // it.
        QTest::addColumn<int>("subjectId");
        QTest::addColumn<QString>("problem");

        // Equal to the last filing day, so FiledLate finds nothing in rows that use it; rules()
        // puts the clock at 09:00 of this day.
        const QDate inTime(2018, 4, 15);
        using namespace ReviewRules;

        // Missing occupation and employer is only a warning, while a missing city and ZIP below is
        // an error.
        QTest::newRow("contributor without occupation and employer")
            << ContributorDetails << Setup([](ReportFixture &f) {
                   ReportFixture::Name n = person(1, "ANN SMITH");
                   n.occupation.clear();
                   n.employer.clear();
                   f.name(n);
                   contribution(f, 1, 1, QDate(2018, 2, 10), "150");
               })
            << false << inTime << "warning"
            << "A-2" << 1 << "Itemized contributor without occupation and employer.";
        QTest::newRow("contributor without ZIP and city") << ContributorDetails << Setup([](ReportFixture &f) {
            ReportFixture::Name n = person(1, "ANN SMITH");
            n.zip.clear();
            n.city.clear();
            f.name(n);
            contribution(f, 1, 1, QDate(2018, 2, 10), "150");
        }) << false << inTime << "error"
                                                          << "A-2" << 1 << "Itemized contributor without city and ZIP.";
        // Name type 5 and account 211 put the row on A-1, where a missing street address is an
        // error.
        QTest::newRow("family member without address on A-1") << ContributorDetails << Setup([](ReportFixture &f) {
            ReportFixture::Name n = person(1, "MAE SMITH");
            n.type = 5;
            n.address1.clear();
            f.name(n);
            contribution(f, 1, 1, QDate(2018, 2, 10), "150", 211);
        }) << false << inTime << "error"
                                                              << "A-1" << 1 << "Itemized contributor without address.";
        QTest::newRow("contributor complete") << ContributorDetails << Setup([](ReportFixture &f) {
            f.name(person(1, "ANN SMITH"));
            contribution(f, 1, 1, QDate(2018, 2, 10), "150");
        }) << false << inTime << ""
                                              << "" << 0 << "";
        // The 04/01/2018 row falls after the period end of 03/31/2018 and the in-period row is
        // zero, so neither is printed and the missing occupation is never seen.
        QTest::newRow("contributor without particulars outside the period")
            << ContributorDetails << Setup([](ReportFixture &f) {
                   ReportFixture::Name n = person(1, "ANN SMITH");
                   n.occupation.clear();
                   f.name(n);
                   contribution(f, 1, 1, QDate(2018, 4, 1), "150");
                   contribution(f, 2, 1, QDate(2018, 2, 10), "0");
               })
            << false << inTime << ""
            << "" << 0 << "";
        // A 5 contribution from account 200 does not trigger the particulars check even with
        // occupation and employer both empty.
        QTest::newRow("small contribution without particulars") << ContributorDetails << Setup([](ReportFixture &f) {
            ReportFixture::Name n = person(1, "ANN SMITH");
            n.occupation.clear();
            n.employer.clear();
            f.name(n);
            contribution(f, 1, 1, QDate(2018, 2, 10), "5", 200);
        }) << false << inTime << ""
                                                                << "" << 0 << "";
        QTest::newRow("PAC without occupation") << ContributorDetails << Setup([](ReportFixture &f) {
            f.name(organization(1, 2, "VERDE PAC"));
            contribution(f, 1, 1, QDate(2018, 2, 10), "500", 220);
        }) << false << inTime << ""
                                                << "" << 0 << "";

        // A payment from 100 to 700 prints the vendor on D-1, where a missing address is an error.
        QTest::newRow("vendor without address") << NameAddress << Setup([](ReportFixture &f) {
            ReportFixture::Name n = organization(1, 4, "PRINT SHOP");
            n.address1.clear();
            f.name(n);
            f.tx({.id = 1, .date = QDate(2018, 3, 1), .source = 100, .destination = 700, .amount = "80", .nameId = 1});
        }) << false << inTime << "error"
                                                << "D-1" << 1 << "Name printed without address.";
        QTest::newRow("PAC without ZIP") << NameAddress << Setup([](ReportFixture &f) {
            ReportFixture::Name n = organization(1, 2, "VERDE PAC");
            n.zip.clear();
            f.name(n);
            contribution(f, 1, 1, QDate(2018, 2, 10), "500", 220);
        }) << false << inTime << "error"
                                         << "A-4" << 1 << "Name printed without ZIP.";
        QTest::newRow("vendor with address") << NameAddress << Setup([](ReportFixture &f) {
            f.name(organization(1, 4, "PRINT SHOP"));
            f.tx({.id = 1, .date = QDate(2018, 3, 1), .source = 100, .destination = 700, .amount = "80", .nameId = 1});
        }) << false << inTime << ""
                                             << "" << 0 << "";

        // Four digits is rejected; the next row's "85001-12" is also rejected, since 5 plus 2
        // digits gives 7.
        QTest::newRow("home-state ZIP of 4 digits") << ZipFormat << Setup([](ReportFixture &f) {
            ReportFixture::Name n = person(1, "ANN SMITH");
            n.zip = QStringLiteral("8500");
            f.name(n);
            contribution(f, 1, 1, QDate(2018, 2, 10), "150");
        }) << false << inTime << "error"
                                                    << "A-2" << 1 << "ZIP code \"8500\" is neither 5 nor 9 digits.";
        QTest::newRow("home-state ZIP with a short extension") << ZipFormat << Setup([](ReportFixture &f) {
            ReportFixture::Name n = organization(1, 4, "PRINT SHOP");
            n.zip = QStringLiteral("85001-12");
            f.name(n);
            f.tx({.id = 1, .date = QDate(2018, 3, 1), .source = 100, .destination = 700, .amount = "80", .nameId = 1});
        }) << false << inTime << "error"
                                                               << "D-1" << 1
                                                               << "ZIP code \"85001-12\" is neither 5 nor 9 digits.";
        // Both nine plain digits and the 5-4 form with a dash are accepted.
        QTest::newRow("home-state ZIP of 9 digits") << ZipFormat << Setup([](ReportFixture &f) {
            ReportFixture::Name n = person(1, "ANN SMITH");
            n.zip = QStringLiteral("850011234");
            f.name(n);
            contribution(f, 1, 1, QDate(2018, 2, 10), "150");
        }) << false << inTime << ""
                                                    << "" << 0 << "";
        QTest::newRow("home-state ZIP+4 with a dash") << ZipFormat << Setup([](ReportFixture &f) {
            ReportFixture::Name n = person(1, "ANN SMITH");
            n.zip = QStringLiteral("85001-1234");
            f.name(n);
            contribution(f, 1, 1, QDate(2018, 2, 10), "150");
        }) << false << inTime << ""
                                                      << "" << 0 << "";
        // With the state set to ON, the letters and digits of "K1A0B1" raise no finding.
        QTest::newRow("postal code of another state") << ZipFormat << Setup([](ReportFixture &f) {
            ReportFixture::Name n = person(1, "ANN SMITH");
            n.state = QStringLiteral("ON");
            n.zip = QStringLiteral("K1A0B1");
            f.name(n);
            contribution(f, 1, 1, QDate(2018, 2, 10), "150");
        }) << false << inTime << ""
                                                      << "" << 0 << "";

        // Trace: the window runs 01/01/2017–06/30/2018, so both 700 (06/01/2017) and 800
        // (02/10/2018) count; 1500 less the limit of 1000 gives the $500.00 over, reported for
        // cycle 2018.
        QTest::newRow("over the limit in the report's cycle")
            << LimitViolation << Setup([](ReportFixture &f) {
                   candidateCommittee(f);
                   f.name(person(1, "ANN SMITH"));
                   contribution(f, 1, 1, QDate(2017, 6, 1), "700");
                   contribution(f, 2, 1, QDate(2018, 2, 10), "800");
               })
            << false << inTime << "error"
            << "A-2" << 1 << "Individual Contribution Limit Violation: ANN SMITH $500.00 (cycle 2018).";
        // The 1500 of 2015 exceeds the 2016 limit of the current cycle, but only 100 falls in the
        // report's cycle 2018, so no finding: the rule uses the report's cycle, not the current
        // one.
        QTest::newRow("over the limit in the current cycle only") << LimitViolation << Setup([](ReportFixture &f) {
            candidateCommittee(f);
            f.dm->options().setCurrentCycle(2016);
            f.name(person(1, "ANN SMITH"));
            contribution(f, 1, 1, QDate(2015, 6, 1), "1500");
            contribution(f, 2, 1, QDate(2018, 2, 10), "100");
        }) << false << inTime << ""
                                                                  << "" << 0 << "";

        QTest::newRow("cash below zero")
            << NegativeCash << Setup([](ReportFixture &f) {
                   // Trace of account 100: +100 gives 100; −150 on 02/14 gives −50; −20 on 02/20
                   // gives −70; +500 on 03/01 gives 430. It is negative from 02/14 over 2 days
                   // with entries, lowest −70 on 02/20.
                   f.enter({"12/01/2017 210 100 100", "02/14/2018 100 700 150", "02/20/2018 100 700 20",
                            "03/01/2018 210 100 500"});
               })
            << false << inTime << "error"
            << "Summary" << 0
            << "Cash balance below zero from 02/14/2018 (2 days with entries); lowest -$70.00 on 02/20/2018.";
        QTest::newRow("cash covered the same day") << NegativeCash << Setup([](ReportFixture &f) {
            // 100 − 150 + 60 ends 02/14 at 10, so the balance is judged at the end of each day,
            // not after each entry.
            f.enter({"12/01/2017 210 100 100", "02/14/2018 100 700 150", "02/14/2018 210 100 60"});
        }) << false << inTime << ""
                                                   << "" << 0 << "";
        QTest::newRow("cash below zero before the period") << NegativeCash << Setup([](ReportFixture &f) {
            // The balance is −100 only on 12/01/2017, before the period; after +300 and −150 it
            // stays at 50, so nothing is found.
            f.enter({"12/01/2017 100 700 100", "12/20/2017 210 100 300", "02/14/2018 100 700 150"});
        }) << false << inTime << ""
                                                           << "" << 0 << "";

        QTest::newRow("unpaid bill from before the period")
            << OldUnpaidBill << Setup([](ReportFixture &f) {
                   f.name(organization(1, 4, "PRINT SHOP"));
                   // A 500 bill dated before the period, booked from 400 to 700.
                   f.tx({.id = 1,
                         .date = QDate(2017, 12, 15),
                         .source = 400,
                         .destination = 700,
                         .amount = "500",
                         .nameId = 1});
                   // A 200 payment into 400, tied to bill 1 by master, leaves 500 − 200 = 300
                   // owed.
                   f.tx({.id = 2,
                         .date = QDate(2018, 1, 15),
                         .source = 100,
                         .destination = 400,
                         .amount = "200",
                         .nameId = 1,
                         .master = 1});
               })
            << false << inTime << "warning"
            << "F-3" << 1 << "Bill of $500.00 dated 12/15/2017, before the period, still owes $300.00.";
        // The bill is dated inside the period, so the rule ignores it even though nothing is paid.
        QTest::newRow("unpaid bill of the period") << OldUnpaidBill << Setup([](ReportFixture &f) {
            f.name(organization(1, 4, "PRINT SHOP"));
            f.tx({.id = 1, .date = QDate(2018, 1, 2), .source = 400, .destination = 700, .amount = "500", .nameId = 1});
        }) << false << inTime << ""
                                                   << "" << 0 << "";
        QTest::newRow("old bill paid before the period") << OldUnpaidBill << Setup([](ReportFixture &f) {
            f.name(organization(1, 4, "PRINT SHOP"));
            f.tx({.id = 1,
                  .date = QDate(2017, 12, 15),
                  .source = 400,
                  .destination = 700,
                  .amount = "500",
                  .nameId = 1});
            // The full 500 is paid on 12/30/2017, before the period begins, so nothing is owed.
            f.tx({.id = 2,
                  .date = QDate(2017, 12, 30),
                  .source = 100,
                  .destination = 400,
                  .amount = "500",
                  .nameId = 1,
                  .master = 1});
        }) << false << inTime << ""
                                                         << "" << 0 << "";

        // 05/01/2018 minus 04/15/2018 is 16 days; the next row checks the singular "day" for 1.
        QTest::newRow("filed after the last filing day")
            << FiledLate << Setup([](ReportFixture &) {}) << false << QDate(2018, 5, 1) << "warning"
            << "Report" << 0 << "Filed 16 days after the last filing day, 04/15/2018.";
        QTest::newRow("filed one day late")
            << FiledLate << Setup([](ReportFixture &) {}) << false << QDate(2018, 4, 16) << "warning"
            << "Report" << 0 << "Filed 1 day after the last filing day, 04/15/2018.";
        QTest::newRow("filed on the last filing day")
            << FiledLate << Setup([](ReportFixture &) {}) << false << inTime << ""
            << "" << 0 << "";
        // A custom request gives no late-filing finding, even 16 days past the quarter's last
        // filing day.
        QTest::newRow("custom report filed late")
            << FiledLate << Setup([](ReportFixture &) {}) << true << QDate(2018, 5, 1) << ""
            << "" << 0 << "";
    }
    void rules()
    {
        QFETCH(QString, rule);
        QFETCH(Setup, setup);
        QFETCH(bool, custom);
        QFETCH(QDate, today);
        QFETCH(QString, severity);
        QFETCH(QString, schedule);
        QFETCH(int, subjectId);
        QFETCH(QString, problem);

        ReportFixture f;
        setup(f);
        // The clock is set to 09:00 of the row's day, which is the "today" FiledLate compares with
        // the last filing day.
        f.clock.set(today.startOfDay().addSecs(9 * 3600));
        TQelReport::Request request;
        // The custom request spells out the same cycle start and quarter dates that cycle 2018,
        // period 2 selects, so both kinds describe the same period.
        if (custom) {
            request = {.custom = true,
                       .cycleStart = QDate(2017, 1, 1),
                       .periodBegin = QDate(2018, 1, 1),
                       .periodEnd = QDate(2018, 3, 31),
                       .filingDescription = QStringLiteral("First quarter")};
        } else {
            request.cycle = 2018;
            request.periodId = 2;
        }
        // The rule alone, and then among all the others: it finds the same.
        ReportReview alone({ReviewRules::rule(rule)});
        // Ensures the named rule resolves to one with a check, so an unknown name cannot pass as
        // "nothing found".
        QVERIFY(alone.rules().constFirst().check);
        QVERIFY(alone.review(*f.dm, request));
        // A default-constructed review runs every rule; its findings are filtered to this rule and
        // must match the lone run in count.
        ReportReview all;
        QVERIFY(all.review(*f.dm, request));
        QList<ReviewFinding> fromAll;
        for (const ReviewFinding &finding : all.findings())
            if (finding.rule == rule)
                fromAll.append(finding);
        QCOMPARE(fromAll.size(), alone.findings().size());

        if (severity.isEmpty()) {
            QCOMPARE(alone.findings().size(), 0);
            return;
        }
        // A row that expects a finding expects exactly one from the rule.
        QCOMPARE(alone.findings().size(), 1);
        const ReviewFinding &finding = alone.findings().constFirst();
        QCOMPARE(finding.rule, rule);
        QCOMPARE(finding.severityText(), severity);
        QCOMPARE(finding.schedule, schedule);
        QCOMPARE(finding.subjectId, subjectId);
        // The expected subject is derived from the row: subject id 0 means Report, F-3 means an
        // Entry, and any other schedule means a Name.
        QCOMPARE(finding.subject, subjectId == 0                     ? ReviewFinding::Subject::Report
                                  : schedule == QLatin1String("F-3") ? ReviewFinding::Subject::Entry
                                                                     : ReviewFinding::Subject::Name);
        QCOMPARE(finding.problem, problem);
        // Every finding must carry fix text as well as a problem.
        QVERIFY(!finding.fix.isEmpty());
        // Since the counts matched, fromAll holds one finding here, and it must read the same as
        // the one from the lone run.
        QCOMPARE(fromAll.constFirst().problem, problem);
    }

    // Entries of the period changed after its accepted filing: each one a warning on the schedule that prints it
    // now (a removed one on the report); a period never filed, or filed and unchanged, gives none.
    void changedAfterFiling_data()
    {
        QTest::addColumn<bool>("filed");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("expected"); // "schedule id concerns"
        // The amount is changed but no filing was recorded, so there is nothing to compare
        // against.
        QTest::newRow("never filed") << false << "UPDATE TRANSACT SET AMOUNT = 175 WHERE TRANSID = 1" << QStringList();
        QTest::newRow("filed, unchanged") << true << "" << QStringList();
        QTest::newRow("amount changed") << true << "UPDATE TRANSACT SET AMOUNT = 175 WHERE TRANSID = 1"
                                        << QStringList{QStringLiteral("A-2 1 02/10/2018 ANN SMITH")};
        // A deleted entry no longer prints on a schedule, so it is reported on "Report" and named
        // only by its id.
        QTest::newRow("entry removed") << true << "DELETE FROM TRANSACT WHERE TRANSID = 2"
                                       << QStringList{QStringLiteral("Report 2 Entry 2")};
        // TRANSID 3 is dated 04/10/2018, after the period, so changing it is not a finding.
        QTest::newRow("entry after the period changed")
            << true << "UPDATE TRANSACT SET AMOUNT = 99 WHERE TRANSID = 3" << QStringList();
    }
    void changedAfterFiling()
    {
        QFETCH(bool, filed);
        QFETCH(QString, change);
        QFETCH(QStringList, expected);
        ReportFixture f;
        f.name(person(1, "ANN SMITH"));
        contribution(f, 1, 1, QDate(2018, 2, 10), "150");
        contribution(f, 2, 1, QDate(2018, 3, 10), "40");
        contribution(f, 3, 1, QDate(2018, 4, 10), "60");
        // Entries 1 and 2 fall in the quarter; entry 3 lies after it and serves the last data row.
        const TQelReport::Request request{.cycle = 2018, .periodId = 2};
        if (filed) {
            // The run must reach Ready so that FiledValues::of captures the report as it would
            // print; that snapshot, with the filing and its PDF bytes, is what the rule later
            // compares with.
            ReportRun run(*f.dm);
            QCOMPARE(run.prepare(request), TQelReport::Start::Ready);
            FilingHistory::Filing filing;
            filing.filerId = QLatin1String(ReportFixture::FilerId);
            filing.cycle = 2018;
            filing.periodId = 2;
            filing.reportName = run.report().reportName();
            filing.cycleStart = run.report().cycleStartDate();
            filing.begin = run.report().periodBeginDate();
            filing.end = run.report().periodEndDate();
            filing.receipt = QStringLiteral("R-1");
            // This date and the receipt R-1 reappear in the expected problem text.
            filing.filedAt = QDateTime(QDate(2018, 4, 2), QTime(10, 0));
            filing.filedBy = QStringLiteral("USER");
            FilingHistory(*f.dm).record(filing, FiledValues::of(run.report()), QByteArray("%PDF-1.4\n"));
        }
        // The change is applied only after the filing is recorded, so it differs from the stored
        // snapshot.
        if (!change.isEmpty())
            f.exec(change);
        // Only the changed-after-filing rule runs, so every finding seen must come from it.
        ReportReview review({FilingReviewRule::changedAfterFiling()});
        QVERIFY(review.review(*f.dm, request));
        QStringList seen;
        for (const ReviewFinding &finding : review.findings()) {
            QCOMPARE(finding.rule, ReviewRules::ChangedAfterFiling);
            QCOMPARE(finding.severity, ReviewFinding::Severity::Warning);
            QCOMPARE(finding.subject, ReviewFinding::Subject::Entry);
            QCOMPARE(finding.problem, QStringLiteral("Changed after the accepted filing of 04/02/2018 (receipt R-1)."));
            // Builds the "schedule id concerns" strings the data rows list.
            seen << QStringLiteral("%1 %2 %3").arg(finding.schedule).arg(finding.subjectId).arg(finding.subjectText);
        }
        QCOMPARE(seen, expected);
    }

    // A name printed on several schedules is one finding naming them all; errors come before warnings.
    void findingsGroupedAndOrdered()
    {
        ReportFixture f;
        ReportFixture::Name n = person(1, "ANN SMITH");
        // "123" is an invalid ZIP; the name prints on A-2 through two contributions and on D-1
        // through one payment, yet yields a single zip-format finding naming "A-2, D-1".
        n.zip = QStringLiteral("123");
        f.name(n);
        contribution(f, 1, 1, QDate(2018, 1, 10), "150");
        contribution(f, 2, 1, QDate(2018, 2, 10), "50");
        f.tx({.id = 3, .date = QDate(2018, 3, 1), .source = 100, .destination = 700, .amount = "20", .nameId = 1});
        // Putting the clock at 05/01/2018 adds the filed-late warning, so the list holds both
        // severities.
        f.clock.set(QDateTime(QDate(2018, 5, 1), QTime(9, 0)));
        ReportReview review;
        QVERIFY(review.review(*f.dm, {.cycle = 2018, .periodId = 2}));
        QStringList seen;
        for (const ReviewFinding &finding : review.findings())
            seen << finding.severityText() + QLatin1Char(' ') + finding.rule + QLatin1Char(' ') + finding.schedule;
        // The error comes first even though it is listed only by this order, and the two A-2 rows
        // do not repeat the schedule.
        QCOMPARE(seen, (QStringList{QStringLiteral("error zip-format A-2, D-1"),
                                    QStringLiteral("warning filed-late Report")}));
        QCOMPARE(review.count(ReviewFinding::Severity::Error), 1);
        QCOMPARE(review.count(ReviewFinding::Severity::Warning), 1);
    }

    // The rows the review looks at are the ones the report prints: every schedule of the report in its order,
    // without zero amounts and rows outside the period.
    void printedRows()
    {
        ReportFixture f;
        f.name(person(1, "ANN SMITH"));
        f.name(organization(2, 4, "PRINT SHOP"));
        contribution(f, 1, 1, QDate(2018, 1, 10), "150");
        // A zero amount is left out of the printed rows.
        contribution(f, 2, 1, QDate(2018, 1, 11), "0");
        // Dated after the period end, so it is left out.
        contribution(f, 3, 1, QDate(2018, 4, 1), "10");
        f.tx({.id = 4, .date = QDate(2018, 3, 1), .source = 100, .destination = 700, .amount = "20", .nameId = 2});
        // An unpaid bill dated on the period's last day prints on F-3, so the end date is
        // inclusive.
        f.tx({.id = 5, .date = QDate(2018, 3, 31), .source = 400, .destination = 700, .amount = "30", .nameId = 2});
        ReportRun run(*f.dm);
        QCOMPARE(run.prepare({.cycle = 2018, .periodId = 2}), TQelReport::Start::Ready);
        QStringList seen;
        // printedRows reads a prepared run, which is why prepare must return Ready first; the
        // order expected is A-2, D-1, F-3.
        for (const ReviewRow &row : ReportReview::printedRows(run))
            seen << QStringLiteral("%1 %2 %3 %4").arg(row.schedule).arg(row.transId).arg(row.name, row.amount.format());
        QCOMPARE(seen,
                 (QStringList{QStringLiteral("A-2 1 ANN SMITH $150.00"), QStringLiteral("D-1 4 PRINT SHOP $20.00"),
                              QStringLiteral("F-3 5 PRINT SHOP $30.00")}));
    }
};

QEL_TEST(TestReportReview)
#include "tst_reportreview.moc"
