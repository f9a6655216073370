/*
 * Checks the summary pages of a committee report against hand-computed values. Each test builds
 * its own ReportFixture, enters ledger rows, and reads the published summary record. values()
 * compares every amount field with expected text, counting any field not listed as 0.00.
 * sumsMatchTheStore() checks that the AccountSums ranges, filled by one read, agree with the
 * transaction store's sum for each account pair. summaryDataRow() checks the JSON form of the
 * record: its header texts, labels, the unfilled R12 field and the field order.
 */
#include "ReportFixture.h"
#include "TestMain.h"

#include "ledger/TransactionStore.h"
#include "reports/AccountSums.h"
#include "reports/ReportJson.h"

#include <QJsonObject>

namespace {
// Amount fields are every SummaryData field and every SummaryP2_ field not ending in T; a trailing
// T marks label text. For example, SummaryP2_R1A is an amount and SummaryP2_R1T is a label.
bool isAmountField(const QString &field)
{
    return field.startsWith(QLatin1String("SummaryData")) ||
           (field.startsWith(QLatin1String("SummaryP2_")) && !field.endsWith(QLatin1Char('T')));
}
} // namespace

// The summary pages' values, against hand computations; report dates 01/01/2017 (cycle start), 04/01/2018 to
// 06/30/2018.
class TestSummary : public QObject {
    Q_OBJECT

private slots:
    void values_data()
    {
        QTest::addColumn<QStringList>("rows");
        // Keys are summary field names and values are the plain-text currency each field must
        // show.
        QTest::addColumn<QVariantMap>("expected"); // amount fields not named here are 0.00

        // With no rows and an empty map, every counted amount field must read 0.00.
        QTest::newRow("no transactions") << QStringList() << QVariantMap();

        // The second row reverses the account pair of the first, so the 100 contribution and the
        // 25 refund net to 75. Both rows fall inside the period, so columns A and B agree.
        QTest::newRow("contribution and its refund")
            << QStringList{"04/10/2018 210 100 100", "04/12/2018 100 210 25"}
            << QVariantMap{{"SummaryP2_R1A", "100.00"}, {"SummaryP2_R1B", "100.00"}, {"SummaryP2_R3A", "100.00"},
                           {"SummaryP2_R3B", "100.00"}, {"SummaryP2_R4A", "25.00"},  {"SummaryP2_R4B", "25.00"},
                           {"SummaryP2_R5A", "75.00"},  {"SummaryP2_R5B", "75.00"},  {"SummaryP2_R11A", "75.00"},
                           {"SummaryP2_R11B", "75.00"}, {"SummaryData3A", "75.00"},  {"SummaryData3B", "75.00"},
                           {"SummaryData4A", "75.00"},  {"SummaryData4B", "75.00"},  {"SummaryData7A", "75.00"},
                           {"SummaryData7B", "75.00"}};

        QTest::newRow("loan made by the committee")
            << QStringList{"05/01/2018 100 320 60"}
            << QVariantMap{{"SummaryP2_D4A", "60.00"}, {"SummaryP2_D4B", "60.00"}};

        // The same 1000 row gives identical expectations whether it is dated before the cycle
        // start, inside the cycle before the period, or inside the period, so the three rows share
        // one map.
        const QVariantMap surplusOnce = {{"SummaryData1B", "1000.00"}, {"SummaryData2A", "1000.00"},
                                         {"SummaryData4A", "1000.00"}, {"SummaryData4B", "1000.00"},
                                         {"SummaryData7A", "1000.00"}, {"SummaryData7B", "1000.00"}};
        QTest::newRow("surplus before the cycle start") << QStringList{"12/01/2016 620 100 1000"} << surplusOnce;
        QTest::newRow("surplus in the cycle before the period")
            << QStringList{"02/01/2018 620 100 1000"} << surplusOnce;
        QTest::newRow("surplus in the period") << QStringList{"05/01/2018 620 100 1000"} << surplusOnce;

        // The payment is dated 07/05/2018, after the period ends on 06/30/2018, so it is ignored
        // and the full 300 stays in D14.
        QTest::newRow("bill in the period paid after its end")
            << QStringList{"05/01/2018 400 700 300", "07/05/2018 100 400 100 1"}
            << QVariantMap{{"SummaryP2_D14A", "300.00"}, {"SummaryP2_D14B", "300.00"}};

        // SummaryP2_D1A is listed as 0.00, the same as the default, so the entry changes nothing
        // in the check.
        QTest::newRow("bill of an earlier period paid in part")
            << QStringList{"02/01/2018 400 700 300", "03/01/2018 100 400 100 1", "04/02/2018 700 400 50 1"}
            << QVariantMap{{"SummaryP2_D1A", "0.00"},    {"SummaryP2_D1B", "100.00"},  {"SummaryP2_D10B", "100.00"},
                           {"SummaryP2_D12B", "100.00"}, {"SummaryP2_D14B", "150.00"}, {"SummaryData2A", "-100.00"},
                           {"SummaryData4A", "-100.00"}, {"SummaryData6B", "100.00"},  {"SummaryData7A", "-100.00"},
                           {"SummaryData4B", "0.00"},    {"SummaryData7B", "-100.00"}};

        // Every kind of line at once, before the cycle, in the cycle before the period, in the period and after it.
        QTest::newRow("a season of a committee")
            << QStringList{"06/01/2016 210 100 500",    "07/01/2016 100 700 120", "08/01/2016 100 420 30",
                           "03/01/2017 210 100 200",    "04/01/2017 100 700 50",  "02/01/2018 620 100 1000",
                           "04/10/2018 210 100 100",    "04/12/2018 100 210 25",  "04/15/2018 200 100 40",
                           "04/20/2018 300 100 500",    "04/22/2018 100 320 60",  "04/25/2018 500 100 80",
                           "04/25/2018 100 510 80",     "05/01/2018 400 700 300", "05/15/2018 100 400 100 14",
                           "07/05/2018 100 400 200 14", "05/20/2018 100 700 70",  "05/21/2018 710 100 15",
                           "05/22/2018 230 100 5",      "05/23/2018 240 100 12",  "05/24/2018 610 100 33",
                           "05/25/2018 100 600 44",     "05/26/2018 100 300 10",  "05/27/2018 630 1 400",
                           "05/28/2018 100 630 150",    "06/30/2018 100 811 20",  "07/01/2018 210 100 999"}
            << QVariantMap{{"SummaryData1B", "1380.00"}, {"SummaryData2A", "1530.00"}, {"SummaryData3A", "745.00"},
                           {"SummaryData3B", "945.00"},  {"SummaryData4A", "2275.00"}, {"SummaryData4B", "2325.00"},
                           {"SummaryData5B", "250.00"},  {"SummaryData6A", "459.00"},  {"SummaryData6B", "509.00"},
                           {"SummaryData7A", "1816.00"}, {"SummaryData7B", "1816.00"}, {"SummaryP2_R1A", "100.00"},
                           {"SummaryP2_R1B", "300.00"},  {"SummaryP2_R2A", "40.00"},   {"SummaryP2_R2B", "40.00"},
                           {"SummaryP2_R3A", "140.00"},  {"SummaryP2_R3B", "340.00"},  {"SummaryP2_R4A", "25.00"},
                           {"SummaryP2_R4B", "25.00"},   {"SummaryP2_R5A", "115.00"},  {"SummaryP2_R5B", "315.00"},
                           {"SummaryP2_R6A", "500.00"},  {"SummaryP2_R6B", "500.00"},  {"SummaryP2_R7A", "80.00"},
                           {"SummaryP2_R7B", "80.00"},   {"SummaryP2_R8A", "12.00"},   {"SummaryP2_R8B", "12.00"},
                           {"SummaryP2_R9A", "5.00"},    {"SummaryP2_R9B", "5.00"},    {"SummaryP2_R10A", "33.00"},
                           {"SummaryP2_R10B", "33.00"},  {"SummaryP2_R11A", "745.00"}, {"SummaryP2_R11B", "945.00"},
                           {"SummaryP2_D1A", "170.00"},  {"SummaryP2_D1B", "220.00"},  {"SummaryP2_D4A", "60.00"},
                           {"SummaryP2_D4B", "60.00"},   {"SummaryP2_D5A", "10.00"},   {"SummaryP2_D5B", "10.00"},
                           {"SummaryP2_D6A", "44.00"},   {"SummaryP2_D6B", "44.00"},   {"SummaryP2_D7A", "20.00"},
                           {"SummaryP2_D7B", "20.00"},   {"SummaryP2_D9A", "150.00"},  {"SummaryP2_D9B", "150.00"},
                           {"SummaryP2_D10A", "394.00"}, {"SummaryP2_D10B", "444.00"}, {"SummaryP2_D11A", "15.00"},
                           {"SummaryP2_D11B", "15.00"},  {"SummaryP2_D12A", "379.00"}, {"SummaryP2_D12B", "429.00"},
                           {"SummaryP2_D13A", "80.00"},  {"SummaryP2_D13B", "80.00"},  {"SummaryP2_D14A", "200.00"},
                           {"SummaryP2_D14B", "200.00"}};
    }

    void values()
    {
        QFETCH(QStringList, rows);
        QFETCH(QVariantMap, expected);
        ReportFixture f;
        f.enter(rows);
        // The dates are the cycle start 01/01/2017 and the period 04/01/2018 to 06/30/2018, as
        // stated above the class.
        auto report = f.report(QDate(2017, 1, 1), QDate(2018, 4, 1), QDate(2018, 6, 30));
        report->publishSummary();
        const ReportRecord &data = report->summaryData();
        int amounts = 0;
        for (const QString &field : data.fieldNames()) {
            // R12 fields are skipped; summaryDataRow shows they hold null rather than a currency.
            if (!isAmountField(field) || field.startsWith(QLatin1String("SummaryP2_R12")))
                continue;
            ++amounts;
            const QString actual = data.value(field).value<Currency>().plainText();
            // An unlisted field falls back to 0.00, so any stray nonzero amount fails with the
            // field name and the actual text.
            QVERIFY2(actual == expected.value(field, QStringLiteral("0.00")).toString(),
                     qPrintable(field + QStringLiteral(" is ") + actual));
        }
        // There are 7 SummaryData rows, 11 receipt rows and 14 disbursement rows, each with A and
        // B columns, giving 64 fields. The count fails if an amount field is added or dropped,
        // even when all compared values match.
        QCOMPARE(amounts, 2 * 7 + 2 * 11 + 2 * 14);
    }

    // The cases cover a cycle starting before the period, with the period, and inside it. Day zero
    // has a cycle start of 12/30/1899 and a one-day period.
    void sumsMatchTheStore_data()
    {
        QTest::addColumn<QDate>("cycleStart");
        QTest::addColumn<QDate>("periodBegin");
        QTest::addColumn<QDate>("periodEnd");
        QTest::newRow("quarter") << QDate(2017, 1, 1) << QDate(2018, 4, 1) << QDate(2018, 6, 30);
        QTest::newRow("cycle starting with the period") << QDate(2018, 4, 1) << QDate(2018, 4, 1) << QDate(2018, 6, 30);
        QTest::newRow("cycle starting inside the period")
            << QDate(2018, 5, 1) << QDate(2018, 4, 1) << QDate(2018, 6, 30);
        QTest::newRow("day zero") << QDate(1899, 12, 30) << QDate(2016, 7, 1) << QDate(2016, 7, 1);
    }

    // The summary reads its account sums in one grouped query; each equals the store's own account sum.
    void sumsMatchTheStore()
    {
        QFETCH(QDate, cycleStart);
        QFETCH(QDate, periodBegin);
        QFETCH(QDate, periodEnd);
        ReportFixture f;
        // Fractional amounts such as 120.125 and 100.10 make both sides round the same way for the
        // exact comparison below to pass.
        f.enter({"06/01/2016 210 100 500", "07/01/2016 100 700 120.125", "08/01/2016 100 420 30",
                 "03/01/2017 210 100 200", "02/01/2018 620 100 1000", "04/01/2018 210 100 100.10",
                 "05/01/2018 400 700 300", "05/15/2018 100 400 100 7", "06/30/2018 100 811 20",
                 "07/01/2018 210 100 999", "04/20/2018 300 100 500.5"});
        AccountSums sums;
        sums.read(f.dm->qeldb(), QLatin1String(ReportFixture::FilerId), cycleStart, periodBegin, periodEnd);
        // The pairs include 0 on one or both sides, and pairs such as 100 to 210 that no entered
        // row uses, so empty sums must match as well.
        const QList<QPair<int, int>> pairs = {{0, 0},     {0, 100},   {100, 0}, {210, 100}, {100, 700}, {0, 420},
                                              {620, 100}, {400, 700}, {300, 0}, {100, 210}, {0, 510}};
        struct Span {
            AccountSums::Range range;
            QDate from, to;
        };
        // Each Range maps to the date bounds passed to the store. BeforeCycle runs from 01/01/1900
        // to the day before the cycle start. When the cycle starts with or inside the period,
        // CycleBeforePeriod ends before it begins, and both sides must then agree on that reversed
        // span.
        const Span spans[] = {{AccountSums::ThisPeriod, periodBegin, periodEnd},
                              {AccountSums::ToDate, cycleStart, periodEnd},
                              {AccountSums::BeforeCycle, QDate(1900, 1, 1), cycleStart.addDays(-1)},
                              {AccountSums::CycleBeforePeriod, cycleStart, periodBegin.addDays(-1)}};
        for (const auto &[source, destination] : pairs) {
            for (const Span &span : spans) {
                const Currency expected = f.dm->transactions().sumTransactions(QLatin1String(ReportFixture::FilerId),
                                                                               source, destination, span.from, span.to);
                // Currency values are compared exactly, and a failure names the pair and the
                // range.
                QVERIFY2(sums.sum(source, destination, span.range) == expected,
                         qPrintable(QStringLiteral("%1 to %2, range %3").arg(source).arg(destination).arg(span.range)));
            }
        }
    }

    void summaryDataRow()
    {
        ReportFixture f;
        f.enter({"04/10/2018 210 100 100"});
        // The report is driven directly instead of through the fixture's report() helper: the
        // committee is opened, then prepared for a cycle and period ID.
        TQelReport report(*f.dm);
        report.openCommittee();
        // Period 3 of cycle 2018 resolves to the April to June quarter, as the BeginDate and
        // EndDate checks below confirm. Publishing follows only once prepare returns Ready.
        QCOMPARE(report.prepare({.cycle = 2018, .periodId = 3}), TQelReport::Start::Ready);
        report.publishSummary();
        const QJsonObject json = ReportJson::summary(report.summaryData());
        QCOMPARE(json.value("ReportName").toString(), QStringLiteral("2018 2nd Quarter Report"));
        QCOMPARE(json.value("BeginDate").toString(), QStringLiteral("04/01/2018"));
        QCOMPARE(json.value("EndDate").toString(), QStringLiteral("06/30/2018"));
        // The filing period is July 1 to July 15, straight after the reporting period ends.
        QCOMPARE(json.value("FilingPeriod").toString(), QStringLiteral("July 1,2018 through July 15,2018"));
        QCOMPARE(json.value("ReportingPeriod").toString(), QStringLiteral("April 1,2018 through June 30,2018"));
        QCOMPARE(json.value("SummaryP2_R1A").toString(), QStringLiteral("100.00"));
        // Label texts are compared verbatim, including their spelling and punctuation, so any
        // change to a label must be mirrored here.
        QCOMPARE(json.value("SummaryP2_R1T").toString(), QStringLiteral("1. Contributions - (A1-A8))"));
        QCOMPARE(json.value("SummaryP2_D7T").toString(),
                 QStringLiteral("7. Contriubtions to Committees (Total from Schedule D-8(a,b,c))"));
        QCOMPARE(json.value("SummaryData7B").toString(), QStringLiteral("100.00"));
        // R12 exists but is never filled.
        QVERIFY(json.contains("SummaryP2_R12A"));
        // The R12 key is present in the JSON but holds null.
        QVERIFY(json.value("SummaryP2_R12A").isNull());
        // Each field name becomes exactly one JSON key, so this catches fields lost or merged in
        // the conversion.
        QCOMPARE(report.summaryData().fieldNames().size(), json.size());
        // The field order runs from SummaryData1A first to SummaryP2_D14T last.
        QCOMPARE(report.summaryData().fieldNames().first(), QStringLiteral("SummaryData1A"));
        QCOMPARE(report.summaryData().fieldNames().last(), QStringLiteral("SummaryP2_D14T"));
    }
};

QEL_TEST(TestSummary)
#include "tst_summary.moc"
