/*
 * Tests ReportRun and RowSpill. The limit-check test runs one data row per case, each with a
 * committee type, a custom flag and a period id. The schedules test prepares a report and compares
 * its schedules, one by one, with the schedule list. The spill test writes 3000 varied rows under
 * three memory limits and reads them back twice. ReportRun wraps the fixture's dm, and each test
 * opens the committee or prepares the report before it asks anything.
 */
#include "ReportFixture.h"
#include "TestMain.h"

#include "reports/ReportRun.h"
#include "reports/RowSpill.h"

// The report run: which reports are checked for limit violations before filing, which schedules a report has,
// and the rows it keeps of a schedule.
class TestReportRun : public QObject {
    Q_OBJECT

private slots:
    void limitCheckComesFirst_data()
    {
        QTest::addColumn<int>("committeeType");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<int>("periodId");
        QTest::addColumn<bool>("expected");
        // Period 2 has no PERIODS row added by the test and expects true, while period 4 hits the
        // 'Special Election' row inserted below and expects false.
        QTest::newRow("pre-defined report") << 2 << false << 2 << true;
        QTest::newRow("special report") << 2 << false << 4 << false;
        QTest::newRow("custom report") << 2 << true << 2 << false;
        // Period 9 matches no row and still expects true, so a missing period is not treated as a
        // special one.
        QTest::newRow("period not in the calendar") << 2 << false << 9 << true;
        // The independent-expenditure type expects false even for the pre-defined period 2, so the
        // committee type alone decides this row.
        QTest::newRow("independent expenditure committee")
            << TQelReport::IndependentExpenditureType << false << 2 << false;
    }
    void limitCheckComesFirst()
    {
        QFETCH(int, committeeType);
        QFETCH(bool, custom);
        QFETCH(int, periodId);
        QFETCH(bool, expected);
        ReportFixture f(committeeType);
        // Adds cycle 2018, period 4 to the calendar, so only the "special report" row's period id
        // finds this entry.
        f.exec(QStringLiteral("INSERT INTO PERIODS VALUES (2018, 4, 'Special Election', '2018-05-01', '2018-05-15', "
                              "'2018-05-16', '2018-05-20', 'Y')"));
        ReportRun run(*f.dm);
        // The committee is opened before the question, because the independent-expenditure row
        // shows that the answer depends on the committee type.
        run.openCommittee();
        TQelReport::Request request;
        request.custom = custom;
        request.cycle = 2018;
        request.periodId = periodId;
        QCOMPARE(run.limitCheckComesFirst(request), expected);
    }

    // Every schedule of the list for a committee, D-1 alone for an independent-expenditure committee; the JSON
    // writer and the pages take the same ones.
    void reportSchedules()
    {
        {
            ReportFixture f;
            ReportRun run(*f.dm);
            QCOMPARE(run.prepare({.cycle = 2018, .periodId = 3}), TQelReport::Start::Ready);
            const QList<ReportRecord> schedules = run.report().reportSchedules();
            // One schedule per catalogue entry, in the order of the schedule list, checked name by
            // name at each index.
            QCOMPARE(schedules.size(), run.report().setup().count());
            for (qsizetype i = 0; i < schedules.size(); ++i)
                QCOMPARE(schedules.at(i).text(QStringLiteral("Name")),
                         run.report().scheduleList().at(i).text(QStringLiteral("Name")));
            QVERIFY(!run.isCustom());
        }
        ReportFixture f(TQelReport::IndependentExpenditureType);
        ReportRun run(*f.dm);
        // A custom request is accepted as Ready for this committee, yet the D-1 check and the
        // isCustom check below show that the request's custom flag is dropped.
        QCOMPARE(run.prepare({.custom = true}), TQelReport::Start::Ready);
        const QList<ReportRecord> schedules = run.report().reportSchedules();
        QCOMPARE(schedules.size(), 1);
        QCOMPARE(schedules.first().text(QStringLiteral("Name")), QStringLiteral("D-1"));
        // Its report is never filed as a custom one.
        QVERIFY(!run.isCustom());
    }

    void rowSpill_data()
    {
        QTest::addColumn<qsizetype>("memoryLimit");
        // 1 << 20 is 1048576, which is large enough for all 3000 rows to stay in memory.
        QTest::newRow("in memory") << (qsizetype(1) << 20);
        // With a limit of 1, the rows go to the temporary file almost at once.
        QTest::newRow("in a temporary file") << qsizetype(1);
        QTest::newRow("file read in pieces smaller than a row") << qsizetype(5000);
    }
    void rowSpill()
    {
        QFETCH(qsizetype, memoryLimit);
        const QStringList fields = {QStringLiteral("AMOUNT"),  QStringLiteral("TRANSDATE"), QStringLiteral("NAME"),
                                    QStringLiteral("TRANSID"), QStringLiteral("RATE"),      QStringLiteral("STAMP"),
                                    QStringLiteral("MEMO")};
        QList<ReportRecord> written;
        for (int i = 0; i < 3000; ++i) {
            ReportRecord row(fields);
            // The amounts run from -7 at row 0 to 2999 * 12345 - 7 = 37022648, so negative values
            // are covered too.
            row.setValue(qsizetype(0), QVariant::fromValue(Currency::fromUnits(i * 12345 - 7)));
            row.setValue(1, QDate(2018, 1, 1).addDays(i));
            // Each name holds a non-ASCII letter and an embedded CRLF, plus 0 to 299 padding
            // characters, so row lengths differ.
            row.setValue(2, QStringLiteral("ŁUKASZ %1\r\nline").arg(i) + QString(i % 300, QLatin1Char('x')));
            row.setValue(3, i);
            row.setValue(4, i / 7.0);
            // The minutes cycle through 0 to 59 on one UTC day.
            row.setValue(5, QDateTime(QDate(2018, 5, 1), QTime(9, i % 60), Qt::UTC));
            // Nulls and empty texts stay apart.
            row.setValue(6, i % 3 == 0 ? QVariant() : QVariant(i % 3 == 1 ? QString(QLatin1String("")) : QString()));
            written.append(row);
        }
        RowSpill spill(memoryLimit);
        for (const ReportRecord &row : written)
            spill.append(row);
        QCOMPARE(spill.count(), written.size());
        // Read back twice, as the two passes of the pages do.
        for (int pass = 0; pass < 2; ++pass) {
            ReportRecord row(fields);
            qsizetype read = 0;
            // rewind() must come before every pass, and read() returns false once the rows are
            // used up, which ends the loop.
            for (spill.rewind(); spill.read(row); ++read) {
                QVERIFY(read < written.size());
                for (qsizetype field = 0; field < fields.size(); ++field) {
                    const QVariant expected = written.at(read).value(field);
                    const QVariant actual = row.value(field);
                    QCOMPARE(actual.isNull(), expected.isNull());
                    // The type is checked only where the written value was not null, because a
                    // null value read back may come in another type.
                    QCOMPARE(actual.metaType(), expected.isNull() ? actual.metaType() : expected.metaType());
                    if (field == 0)
                        QCOMPARE(actual.value<Currency>(), expected.value<Currency>());
                    else if (field == 5)
                        QCOMPARE(actual.toDateTime().toMSecsSinceEpoch(), expected.toDateTime().toMSecsSinceEpoch());
                    else
                        QCOMPARE(actual, expected);
                }
            }
            // Each pass yields exactly the 3000 rows written, no more and no fewer.
            QCOMPARE(read, written.size());
        }
        // A spill with no rows: rewind still works, isEmpty is true and the first read fails.
        RowSpill empty(memoryLimit);
        ReportRecord row(fields);
        empty.rewind();
        QVERIFY(empty.isEmpty());
        QVERIFY(!empty.read(row));
    }
};

QEL_TEST(TestReportRun)
#include "tst_reportrun.moc"
