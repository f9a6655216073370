/*
 * Renders report layouts into PDF files through ReportPrinter, reads each page back as text with
 * the PdfText helpers, and checks what the pages say. Most tests fill a ReportFixture, prepare the
 * 2018 second quarter with quarterReport(), and compare lines, schedule names and totals. Others
 * print a named layout directly. Every result has its page stamps checked. Some tests inspect word
 * boxes, or drive writePdf's per-page callback, to cover overlapping text, rows committed between
 * the layout and drawing passes, and cancellation.
 */
#include "PdfText.h"
#include "ReportFixture.h"
#include "TestMain.h"

#include "core/TextUtils.h"
#include "ledger/AccountsListModel.h"
#include "ledger/RegisterModel.h"
#include "reports/ReportPrinter.h"
#include "reports/ReportRun.h"

#include <QPdfWriter>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
// Every kind of line, before the cycle, in the cycle before the period, in the period and after it; the
// summary values of 2018 period 3 (cycle start 01/01/2017) are worked out by hand in the summary tests.
const QStringList Season = {
    "06/01/2016 210 100 500", "07/01/2016 100 700 120",  "08/01/2016 100 420 30",     "03/01/2017 210 100 200",
    "04/01/2017 100 700 50",  "02/01/2018 620 100 1000", "04/10/2018 210 100 100",    "04/12/2018 100 210 25",
    "04/15/2018 200 100 40",  "04/20/2018 300 100 500",  "04/22/2018 100 320 60",     "04/25/2018 500 100 80",
    "04/25/2018 100 510 80",  "05/01/2018 400 700 300",  "05/15/2018 100 400 100 14", "07/05/2018 100 400 200 14",
    "05/20/2018 100 700 70",  "05/21/2018 710 100 15",   "05/22/2018 230 100 5",      "05/23/2018 240 100 12",
    "05/24/2018 610 100 33",  "05/25/2018 100 600 44",   "05/26/2018 100 300 10",     "05/27/2018 630 1 400",
    "05/28/2018 100 630 150", "06/30/2018 100 811 20",   "07/01/2018 210 100 999"};

// A prepared report of 2018 period 3 (the 2nd quarter) as the report command makes it.
std::unique_ptr<TQelReport> quarterReport(ReportFixture &f)
{
    // Follows the report command's order: prepare the cycle and period, set the standard
    // parameters, fill the schedule list, and publish the summary except for independent
    // expenditure committees. A start result other than Ready returns null, which each caller
    // checks with QVERIFY.
    auto report = std::make_unique<TQelReport>(*f.dm);
    report->openCommittee();
    if (report->prepare({.cycle = 2018, .periodId = 3}) != TQelReport::Start::Ready)
        return nullptr;
    report->setStandardParameters();
    report->fillScheduleList();
    if (!report->isIndependentExpenditure())
        report->publishSummary();
    return report;
}

// Writes the pages and reads them back.
QStringList render(TQelReport &report, const QTemporaryDir &dir, const PageRenderer::Producer &producer = {})
{
    ReportPrinter printer(report);
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    int pages = 0;
    // Uses the given producer, or else the printer's default page producer; a failed save yields
    // an empty list.
    if (!printer.saveAsPdf(path, producer ? producer : printer.pageProducer(), &pages))
        return {};
    const QStringList text = pdfPages(path);
    // When the extracted page count differs from what the printer reported, the result is a single
    // explanatory string, so the caller's page checks fail with a readable message.
    return text.size() == pages ? text : QStringList{QStringLiteral("page count %1 differs").arg(pages)};
}

bool hasLine(const QString &page, const QString &line)
{
    // Matches a whole line as squeezedLines gives it, never a part of one.
    return squeezedLines(page).contains(line);
}

QString scheduleOf(const QString &page)
{
    // Takes the word after the first SCHEDULE on the page, such as A-2 or D-8a.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("SCHEDULE\\s+(\\S+)")).match(page);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString totalOf(const QString &page)
{
    // Takes the first amount after a standalone word Total: an optional minus sign, a dollar sign,
    // then digits, commas and points, as in $1,234.50.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\bTotal\\s+(-?\\$[\\d,.]+)")).match(page);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The words of a PDF's first page with their boxes (in points), as pdftotext places them.
struct Word {
    QString text;
    QRectF box;
};
QList<Word> firstPageWords(const QString &path)
{
    QProcess process;
    // -bbox writes each word with its box, -l 1 stops after the first page, and "-" sends the
    // output to standard output.
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")});
    // A timeout after two minutes or a failing exit gives an empty list, which listingFooter's
    // size check catches.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                                                 "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    for (const QRegularExpressionMatch &m : word.globalMatch(html)) {
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        // pdftotext's xMin, yMin, xMax and yMax become a rectangle from top-left to bottom-right.
        words.append({m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}

// Two words drawn over each other, as "A / B"; empty when no two words of the page share any ink's room. Boxes
// that only touch (a quarter point) do not count.
QString overlappingWords(const QList<Word> &words)
{
    for (qsizetype i = 0; i < words.size(); ++i) {
        // Shrinking the first box by a quarter point on every side lets boxes that only touch, or
        // overlap by less than that, pass.
        const QRectF inner = words.at(i).box.adjusted(0.25, 0.25, -0.25, -0.25);
        // Each pair is compared once, later words against earlier ones; the first overlapping pair
        // ends the search.
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            if (inner.intersects(words.at(j).box))
                return words.at(i).text + QStringLiteral(" / ") + words.at(j).text;
        }
    }
    return QString();
}

// Every page says "Page n/m" with its own number and the real total.
void verifyPageNumbers(const QStringList &pages)
{
    QVERIFY(!pages.isEmpty());
    // Matches a date, a 12-hour time and "Page n/m"; only the first stamp on each page is checked.
    const QRegularExpression stamp(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d{1,2}:\\d\\d [AP]M Page (\\d+)/(\\d+)"));
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QRegularExpressionMatch match = stamp.match(pages.at(i));
        QVERIFY2(match.hasMatch(), qPrintable(QStringLiteral("no stamp on page %1").arg(i + 1)));
        // n must equal the page's 1-based position, and m the number of pages read back.
        QCOMPARE(match.captured(1).toInt(), int(i + 1));
        QCOMPARE(match.captured(2).toInt(), int(pages.size()));
    }
}
} // namespace

// Report pages drawn into PDF files and read back with pdftotext.
class TestPages : public QObject {
    Q_OBJECT

private slots:
    void summaryPages()
    {
        ReportFixture f;
        // CANDOFFICEID 9001 is the fixture's four-year Test Office, whose name page one prints
        // beside the filer id.
        f.committee(QStringLiteral("NAME = 'Friends of Verde', ADDRESS2 = 'Suite 4', CANDNAME = 'Pat Candidate', "
                                   "CANDOFFICEID = 9001"));
        // Season's rows fall before the cycle start (01/01/2017), in the cycle before the period,
        // inside period 3 and after it. The two columns therefore differ, and some rows count in
        // neither.
        f.enter(Season);
        QTemporaryDir dir;
        auto report = quarterReport(f);
        QVERIFY(report);
        const QStringList pages = render(*report, dir);
        QVERIFY(pages.size() > 2);
        const QString &one = pages.at(0);
        // The fixture stores 07/16/2018 as the filing end and page one prints July 15, the day
        // before. Totals trace: 1,530.00 (5b) + 745.00 (5c) = 2,275.00 (5d), and 2,275.00 − 459.00
        // (6b) = 1,816.00 (7). To Date starts from 5a instead: 1,380.00 + 945.00 = 2,325.00.
        for (const char *line :
             {"Marisol County, Vandoria",
              "POLITICAL COMMITTEE",
              "ZEVAVODI DEVIZUZ REPORT",
              "Friends of Verde",
              "1 Main St",
              "Suite 4",
              "Verde, VD 85001",
              "Candidate Name: Pat Candidate",
              "Office Sought: Test Office 123-4567", // the filer-ID box at the right
              "Report Name",
              "2018 2nd Quarter Report",
              "Reporting Period",
              "April 1,2018 through June 30,2018",
              "Filing Period",
              "July 1,2018 through July 15,2018",
              "SUMMARY This Period To Date",
              "5a. Surplus from previous Campaign $1,380.00",
              "5b. Equity at Beginning of this Reporting Period $1,530.00",
              "5c. Total Receipts $745.00 $945.00",
              "5d. Subtotal $2,275.00 $2,325.00",
              "6a. Total Debts and Obligations from Previous Committee $250.00",
              "6b. Total Disbursements $459.00 $509.00",
              "7. Equity at Close of Report Period $1,816.00",
              "Print Name of Treasurer (or Candidate)",
              "Signature of Treasurer or Candidate (if candidate campaign committee and treasurer unavailable)"})
            QVERIFY2(hasLine(one, QLatin1String(line)), line);
        QVERIFY(one.simplified().contains(QStringLiteral(
            "I certify, under penalty of perjury, that I have examined the contents of this campaign finance report "
            "and to the best of my knowledge and belief it is true and complete.")));

        const QString &two = pages.at(1);
        const QStringList lines = {
            "DETAILED SUMMARY PAGE",
            "Friends of Verde",
            "2018 2nd Quarter Report",
            "April 1,2018 through June 30,2018",
            "RECEIPTS This Period To Date",
            "1. Contributions - (A1-A8)) $100.00 $300.00",
            "2. Aggregate $50 or less (Total from Schedule A9) $40.00 $40.00",
            "3. Subtotal Contributions [add 1 and 2] $140.00 $340.00",
            "4. Refund of contributions including (Total from Schedule F-4) $25.00 $25.00",
            "5. Total Contributions Other than Loans and In-Kind [subtract 4 from 3] $115.00 $315.00",
            "6. Incoming Loans (From C-1 and C-2) $500.00 $500.00",
            "7. In-Kind contributions (Total from Schedule E) $80.00 $80.00",
            "8. Non-Contribution Income (from F-1) $12.00 $12.00",
            "9. Dividends and Interest (from F-2) $5.00 $5.00",
            "10. Transfers from other committees for shared expenses $33.00 $33.00",
            "11. Total New Equity [add 4,5,6,7,8,9,10] $745.00 $945.00",
            "DISBURSEMENTS This Period To Date",
            "1. Cash Operating Expenses (Total from Schedule D-1) $170.00 $220.00",
            "2. Independent and Recall Election Expenditures (Total from Schedule D-3) $0.00 $0.00",
            "3. Ballot Measure Expenditures (Total from Schedule D-3A) $0.00 $0.00",
            "4. Loans made by reporting committee (Total from Schedule D-4) $60.00 $60.00",
            "5. Repayment of loans (Total from Schedule D-5) $10.00 $10.00",
            "6. Transfers to other committees for Shared Expenses $44.00 $44.00",
            "7. Contriubtions to Committees (Total from Schedule D-8(a,b,c)) $20.00 $20.00",
            "7.5. Aggregate Small Expenditures (D-2)) $0.00 $0.00",
            "7.6. Any other Disbursements (D-7)) $150.00 $150.00",
            "8. Subtotal Disbursements (Add 1,2,3,5,6,7,7.5,7.6) $394.00 $444.00",
            "9. Rebates, refunds and other offsets to expenses (From Schedule D-3B) $15.00 $15.00",
            "10. Total disbursements [subtract line 9 from line 8] $379.00 $429.00",
            "11. Value of In-Kind expenditures (Total from Schedule E) $80.00 $80.00",
            "12. Total Outstanding Debts owed by Committee (Schedule F-3) $200.00 $200.00"};
        for (const QString &line : lines)
            QVERIFY2(hasLine(two, line), qPrintable(line));
        // Line 7's To Date value is not printed.
        QVERIFY(!one.contains(QStringLiteral("$1,816.00 $1,816.00")));
    }

    // The schedules follow the summary pages in the list's order, only those with rows, each ending with the
    // total of its rows' amounts.
    void schedulePages()
    {
        ReportFixture f;
        f.enter(Season);
        QTemporaryDir dir;
        auto report = quarterReport(f);
        QVERIFY(report);
        const QStringList pages = render(*report, dir);
        // E totals 160.00, both 80.00 in-kind rows of 04/25. F-3 totals the 300.00 obligation row
        // in full, not the 200.00 still owed.
        const QList<QPair<QString, QString>> expected = {
            {"A-2", "$100.00"}, {"A-9", "$40.00"},  {"B", "$33.00"},    {"C-1", "$500.00"},
            {"D-1", "$170.00"}, {"D-3B", "$15.00"}, {"D-4", "$60.00"},  {"D-5", "$10.00"},
            {"D-6", "$44.00"},  {"D-7", "$150.00"}, {"D-8a", "$20.00"}, {"E", "$160.00"},
            {"F-1", "$12.00"},  {"F-2", "$5.00"},   {"F-3", "$300.00"}, {"F-4", "$25.00"}};
        // Two summary pages plus sixteen schedules, so each schedule here fits on one page.
        QCOMPARE(pages.size(), 2 + expected.size());
        verifyPageNumbers(pages);
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QString &page = pages.at(2 + i);
            QCOMPARE(scheduleOf(page), expected.at(i).first);
            QCOMPARE(totalOf(page), expected.at(i).second);
        }
        // The F-3 page names the report and its filing period; the others leave those lines empty.
        const QString &f3 = pages.at(2 + 14);
        // F-3 is the fifteenth schedule, at page index 2 + 14.
        QVERIFY(hasLine(f3, QStringLiteral("2018 2nd Quarter Report")));
        QVERIFY(hasLine(f3, QStringLiteral("July 1,2018 through July 15,2018")));
        QVERIFY(f3.contains(QStringLiteral("Prior Bal")));
        QVERIFY(hasLine(f3, QStringLiteral("Name and Address Prior Bal This Period Pay/Credit Balance")));
        // The first schedule page, A-2, leaves the report name out.
        QVERIFY(!pages.at(2).contains(QStringLiteral("2018 2nd Quarter Report")));
        QVERIFY(
            hasLine(pages.at(2),
                    QStringLiteral("Name, Address, Occupation and Employer of Contributor Date Amount New Balance")));
        QVERIFY(hasLine(pages.at(2 + 4), QStringLiteral("Name and Address to whom expenditure was made Date Amount")));
        // The fonts go into the file.
        const QString fonts = pdfFonts(dir.filePath(QStringLiteral("report.pdf")));
        QVERIFY2(fonts.contains(QStringLiteral("Liberation")) || fonts.contains(QStringLiteral("Arial")),
                 qPrintable(fonts));
        // Rejects any font line where no is followed by two yes/no values and a number, which the
        // test reads as a font missing from the file.
        QVERIFY2(!QRegularExpression(QStringLiteral("\\bno\\s+(yes|no)\\s+(yes|no)\\s+\\d+")).match(fonts).hasMatch(),
                 qPrintable(fonts));
    }

    // A schedule longer than a page: the heading on every page, each row whole on one page, the numbers right.
    void longSchedule()
    {
        ReportFixture f;
        // Ninety rows do not fit on one page, so the A-2 schedule spans several.
        const int count = 90;
        const QString wide = QStringLiteral(" WWWWWWWW").repeated(7);
        Currency sum;
        for (int i = 1; i <= count; ++i) {
            // Names also vary in length (0 to 6 x's), and two of every three get a second address
            // line, so row heights differ.
            const QString tag = QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
            f.name({.id = i,
                    .name = tag + QStringLiteral(" Contributor ") + QString(i % 7, QLatin1Char('x')),
                    .address2 = i % 3 ? QStringLiteral("Apartment %1").arg(i) : QString(),
                    .occupation = QStringLiteral("Teacher"),
                    .employer = QStringLiteral("Verde Schools")});
            // Amounts run from 11.25 (i = 1) to 100.25 (i = 90); the sum is 4,995.00 + 22.50 =
            // 5,017.50.
            const QByteArray amount = QByteArray::number(10 + i) + ".25";
            // Dates run from 04/02 (i = 1) to 06/19 (i = 79), and back to 04/01 for i = 80, all
            // inside period 3.
            f.tx({.id = i,
                  .date = QDate(2018, 4, 1).addDays(i % 80),
                  .source = 210,
                  .destination = 100,
                  .amount = amount.constData(),
                  .nameId = i,
                  // Wider than the description column: it wraps (nothing of it is cut off).
                  .memo = QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')) + wide});
            sum += money(amount.constData());
        }
        QTemporaryDir dir;
        auto report = quarterReport(f);
        QVERIFY(report);
        const QStringList pages = render(*report, dir);
        // More than four pages: two summary pages and at least three of A-2.
        QVERIFY(pages.size() > 4);
        verifyPageNumbers(pages);
        for (qsizetype p = 2; p < pages.size(); ++p) {
            QCOMPARE(scheduleOf(pages.at(p)), QStringLiteral("A-2"));
            // New Balance is a column heading, so finding it on every schedule page shows that the
            // heading repeats.
            QVERIFY(pages.at(p).contains(QStringLiteral("New Balance")));
        }
        QCOMPARE(totalOf(pages.last()), sum.format());
        // 90 memos of seven blocks each give 630 blocks; a block lost from the page would lower
        // the count.
        QCOMPARE(pages.join(QLatin1Char(' ')).count(QStringLiteral("WWWWWWWW")), count * 7);
        for (int i = 1; i <= count; ++i) {
            const QString name = QStringLiteral("C%1 ").arg(i, 3, 10, QLatin1Char('0'));
            const QString memo = QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'));
            int seen = 0;
            for (const QString &page : pages) {
                if (page.contains(name)) {
                    ++seen;
                    QVERIFY2(page.contains(memo), qPrintable(name + QStringLiteral("split from its memo")));
                }
            }
            // Each name sits on exactly one page, with its memo on that same page, so no row
            // breaks across pages.
            QCOMPARE(seen, 1);
        }
    }

    // A transaction another program commits while the pages are drawn is not in them: the drawing pass draws the
    // rows the layout pass measured, and every footer's "Page n/m" is the real count.
    void commitBetweenPassesIsNotDrawn_data()
    {
        QTest::addColumn<qsizetype>("rowMemoryLimit");
        // 1 << 20 keeps the rows in memory, while a limit of 1 makes them go to a temporary file;
        // both must draw the same rows.
        QTest::newRow("rows kept in memory") << (qsizetype(1) << 20);
        QTest::newRow("rows kept in a temporary file") << qsizetype(1);
    }
    void commitBetweenPassesIsNotDrawn()
    {
        QFETCH(qsizetype, rowMemoryLimit);
        ReportFixture f;
        const int count = 40;
        Currency sum;
        for (int i = 1; i <= count; ++i) {
            f.name({.id = i,
                    .name = QStringLiteral("Contributor %1").arg(i, 3, 10, QLatin1Char('0')),
                    .occupation = QStringLiteral("Teacher")});
            // Amounts are i.50, so the forty rows sum to 820.00 + 20.00 = 840.00.
            const QByteArray amount = QByteArray::number(i) + ".50";
            f.tx({.id = i,
                  .date = QDate(2018, 4, 2).addDays(i),
                  .source = 210,
                  .destination = 100,
                  .amount = amount.constData(),
                  .nameId = i});
            sum += money(amount.constData());
        }
        ReportRun run(*f.dm);
        // The limit is set before prepare so that it applies when the schedule rows are read.
        run.report().schedules().setRowMemoryLimit(rowMemoryLimit);
        QCOMPARE(run.prepare({.cycle = 2018, .periodId = 3}), TQelReport::Start::Ready);

        // Another program: a connection of its own that commits enough rows for several more pages.
        const QString connection = QStringLiteral("another program");
        {
            // The clone is opened inside its own block, so this handle is gone before
            // removeDatabase runs.
            QSqlDatabase other = QSqlDatabase::cloneDatabase(f.dm->qeldb(), connection);
            QVERIFY2(other.open(), qPrintable(other.lastError().text()));
        }
        const auto commitLateRows = [&f, &connection] {
            // This handle lives only while the lambda runs. The 120 rows go in one transaction and
            // become visible only at commit.
            QSqlDatabase other = QSqlDatabase::database(connection);
            other.transaction();
            QSqlQuery insert(other);
            insert.prepare(
                QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, TRANSDATE, "
                               "AMOUNT, NAMEID, DEBITACCOUNTID, CREDITACCOUNTID, TRANSMEMO, MODIFIED_DATE, "
                               "MODIFIED_USER, DELETED) VALUES (?, ?, ?, ?, ?, 7, 1, 210, 100, 'LATEROW', ?, "
                               "'OTHER', 'F')"));
            // Rows 1001 to 1120, each 7.00 from name 1 and dated 05/01/2018, fall inside period 3
            // and would add pages if drawn.
            for (int id = 1001; id <= 1120; ++id) {
                for (const QVariant &value :
                     {QVariant(QLatin1String(ReportFixture::FilerId)), QVariant(id), QVariant(f.clock.now()),
                      QVariant(id), QVariant(QDate(2018, 5, 1).startOfDay()), QVariant(f.clock.now())})
                    insert.addBindValue(value);
                // A failed insert returns false without committing, and the test then fails on
                // committed.
                if (!insert.exec())
                    return false;
            }
            return other.commit();
        };

        ReportPrinter printer(run.report());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        int started = 0;
        bool committed = false;
        // The callback gets each page number and returns true to go on. Page 1 comes once at the
        // start of each pass. Its second arrival marks the drawing pass, which starts after the
        // layout pass has measured its rows, and the late rows are committed right there.
        const int pages = printer.writePdf(path, printer.pageProducer(), [&](int page) {
            // The drawing pass starts again at page 1.
            if (page == 1 && ++started == 2)
                committed = commitLateRows();
            return true;
        });
        // The connection is removed before the checks, so a failing check cannot leave it behind.
        QSqlDatabase::removeDatabase(connection);
        QVERIFY(committed);
        QCOMPARE(started, 2);

        const QStringList text = pdfPages(path);
        QCOMPARE(text.size(), pages);
        verifyPageNumbers(text);
        const QString all = text.join(QLatin1Char(' '));
        // No late row shows, each of the forty names appears once, and the last total is still
        // 840.00.
        QVERIFY(!all.contains(QStringLiteral("LATEROW")));
        for (int i = 1; i <= count; ++i)
            QCOMPARE(all.count(QStringLiteral("Contributor %1").arg(i, 3, 10, QLatin1Char('0'))), 1);
        QCOMPARE(totalOf(text.last()), sum.format());

        // The rows are in the books: a new run shows them.
        ReportRun later(*f.dm);
        QCOMPARE(later.prepare({.cycle = 2018, .periodId = 3}), TQelReport::Start::Ready);
        QVERIFY(later.report().schedules().scheduleHasRows(int(later.report().setup().indexOf(QStringLiteral("A-2")))));
        // A new run reads 40 + 120 = 160 rows, so the late rows really were committed.
        QCOMPARE(later.report().schedules().rows().size(), qsizetype(count + 120));
    }

    void independentExpenditureReport()
    {
        // An independent expenditure committee: quarterReport skips publishSummary for it.
        ReportFixture f(TQelReport::IndependentExpenditureType);
        f.dm->options().setCurrentCycle(2018);
        // One 100.00 gift and two payments; only the payments reach the D-1 page.
        f.enter({"04/10/2018 210 100 100", "04/20/2018 100 700 45.5", "04/21/2018 100 400 12"});
        QTemporaryDir dir;
        auto report = quarterReport(f);
        QVERIFY(report);
        const QStringList pages = render(*report, dir);
        // A cover page and one schedule page, nothing else.
        QCOMPARE(pages.size(), 2);
        verifyPageNumbers(pages);
        for (const char *line : {"CORPORATION OR LABOR ORGANIZATION", "Independent Expenditure Report", "Filing Date",
                                 "January 1,2017 to May 1,2018", "May 1,2018"})
            QVERIFY2(hasLine(pages.at(0), QLatin1String(line)), line);
        QCOMPARE(scheduleOf(pages.at(1)), QStringLiteral("D-1"));
        // 45.50 + 12.00 = 57.50.
        QCOMPARE(totalOf(pages.at(1)), QStringLiteral("$57.50"));
        QVERIFY(hasLine(pages.at(1), QStringLiteral("Independent Expenditure Report")));
    }

    void statementOfOrganization_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("political committee") << 1
                                             << QStringList{"STATEMENT OF ORGANIZATION",
                                                            "Initial Registration Out of State Amended Statement",
                                                            "Friends of Verde",
                                                            "PO Box 9, Verde, VD 85002-1234",
                                                            "(602) 555-0100 (602) 555-0101 team@verde.example",
                                                            "NAME OF SPONSORING ORGANIZATION",
                                                            "Verde Sponsors",
                                                            "RELATIONSHIP TO POLITICAL COMMITTEE",
                                                            "COMMITTEE CHAIRMAN INFO",
                                                            "CHAIR (602) 555-0102",
                                                            "TREASURER INFO",
                                                            "TREASURER",
                                                            "First Verde Bank Second Bank Third Bank",
                                                            "CANDIDATE INFO",
                                                            "Pat Candidate Test Office",
                                                            "2018",
                                                            "DATE: Date: ______________________ Chairman's Signature : "
                                                            "________________________________________"}
                                             << QStringList{"AUTHORIZING PERSON INFORMATION", "1 Main St"};
        QTest::newRow("independent expenditure committee")
            << TQelReport::IndependentExpenditureType
            << QStringList{"Corporation, Limited Liability Company or Labor Organization",
                           "REGISTRATION",
                           "Initial Registration Out of State Amended Statement",
                           "Friends of Verde",
                           "PO Box 9, Verde, VD 85002-1234",
                           "AUTHORIZING PERSON INFORMATION",
                           "CHAIR (602) 555-0102",
                           "chair@verde.example",
                           "Director"}
            << QStringList{"STATEMENT OF ORGANIZATION", "TREASURER INFO", "1 Main St"};
    }

    // A committee without a first address line: its address box stays empty while the mailing address prints.
    void statementOfOrganization()
    {
        QFETCH(int, type);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, absent);
        ReportFixture f(type);
        // ADDRESS1 is NULL while ADDRESS2 holds a street, and both data rows list that street as
        // absent. The nine-digit MAILZIP 850021234 prints as 85002-1234.
        f.committee(QStringLiteral(
            "NAME = 'Friends of Verde', ADDRESS1 = NULL, ADDRESS2 = '1 Main St', MAILADDRESS1 = 'PO Box 9', "
            "MAILCITY = 'Verde', MAILSTATE = 'VD', MAILZIP = '850021234', PHONE = '(602) 555-0100', "
            "FAXPHONE = '(602) 555-0101', EMAIL = 'team@verde.example', SPONSOR = 'Verde Sponsors', "
            "CHPHONE = '(602) 555-0102', CHEMAIL = 'chair@verde.example', CHOCCUPATION = 'Director', "
            "FINANCIALINSTITUTION1 = 'First Verde Bank', FINANCIALINSTITUTION2 = 'Second Bank', "
            "FINANCIALINSTITUTION3 = 'Third Bank', CANDNAME = 'Pat Candidate', CANDOFFICEID = 9001, CANDYEAR = 2018"));
        TQelReport report(*f.dm);
        report.openCommittee();
        // No report dates are set; the statement uses only the committee and the standard
        // parameters.
        report.setStandardParameters();
        ReportPrinter printer(report);
        QTemporaryDir dir;
        // The named statement layout is passed in place of the default page producer.
        const QStringList pages = render(report, dir, printer.namedReport(printer.statementReportName()));
        QCOMPARE(pages.size(), 1);
        verifyPageNumbers(pages);
        for (const QString &line : lines)
            QVERIFY2(hasLine(pages.at(0), line), qPrintable(line));
        for (const QString &text : absent)
            QVERIFY2(!pages.at(0).contains(text), qPrintable(text));
        // The address box: its caption, then straight the next box's caption.
        const QStringList all = squeezedLines(pages.at(0));
        const qsizetype address = all.indexOf(QStringLiteral("ADDRESS"));
        // The caption must be found, and not as the first line.
        QVERIFY(address > 0);
        QCOMPARE(all.value(address + 1), QStringLiteral("MAILING ADDRESS"));
    }

    void registerListing()
    {
        ReportFixture f;
        f.name({.id = 1, .name = QStringLiteral("SMITH, JOHN")});
        f.name({.id = 2, .name = QStringLiteral("SMITHERS, ANN")});
        f.name({.id = 3, .name = QStringLiteral("JONES, BOB")});
        f.tx({.id = 1,
              .date = QDate(2018, 4, 2),
              .source = 210,
              .destination = 100,
              .amount = "500",
              .nameId = 1,
              .memo = QStringLiteral("first gift")});
        f.tx({.id = 2, .date = QDate(2018, 4, 3), .source = 210, .destination = 100, .amount = "75.5", .nameId = 3});
        f.tx({.id = 3, .date = QDate(2018, 4, 4), .source = 100, .destination = 700, .amount = "120", .nameId = 2});
        // The register of account 100, loaded before filtering.
        RegisterModel model(*f.dm, 100);
        model.reload();
        // The lower-case pattern with a trailing * matches both names beginning with SMITH but not
        // the third name.
        model.setNameFilter(QStringLiteral("smith*"));
        TQelReport report(*f.dm);
        report.setListingParameters(model.caption());
        ReportPrinter printer(report);
        // The printer draws its rows from the filtered model.
        printer.setRegisterRows(&model);
        QTemporaryDir dir;
        const QStringList pages = render(report, dir, printer.namedReport(QStringLiteral("RegisterReport")));
        QCOMPARE(pages.size(), 1);
        verifyPageNumbers(pages);
        const QString &page = pages.at(0);
        QVERIFY(hasLine(page, model.caption()));
        QVERIFY(hasLine(page, QStringLiteral("Date Name Credit Debit Balance")));
        QVERIFY(hasLine(page, QStringLiteral("RefNo Account Name Memo")));
        // Balances run over the whole account, filtered or not.
        QVERIFY(hasLine(page, QStringLiteral("04/02/2018 SMITH, JOHN $500.00 $500.00")));
        // The balance counts the hidden 75.50 gift: 500.00 + 75.50 − 120.00 = 455.50.
        QVERIFY(hasLine(page, QStringLiteral("04/04/2018 SMITHERS, ANN $120.00 $455.50")));
        QVERIFY(page.contains(QStringLiteral("first gift")));
        QVERIFY(!page.contains(QStringLiteral("JONES")));
    }

    // The listings' version text carries the validity notice too: it keeps the footer's first line to itself,
    // whole, beside the stamp; the notice stands centred under it, and nothing runs into anything else.
    void listingFooter_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("register") << QStringLiteral("RegisterReport");
        QTest::newRow("account list") << QStringLiteral("AccountsReport");
    }

    void listingFooter()
    {
        QFETCH(QString, layout);
        ReportFixture f;
        f.enter(Season);
        RegisterModel registerRows(*f.dm, 100);
        registerRows.reload();
        AccountsListModel accountRows(*f.dm);
        accountRows.reload();
        TQelReport report(*f.dm);
        report.setListingParameters(registerRows.caption());
        ReportPrinter printer(report);
        // Both row models are given, so either layout finds its rows.
        printer.setRegisterRows(&registerRows);
        printer.setAccountRows(&accountRows);
        QTemporaryDir dir;
        const QStringList pages = render(report, dir, printer.namedReport(layout));
        QVERIFY(!pages.isEmpty());
        verifyPageNumbers(pages);

        const QList<Word> words = firstPageWords(dir.filePath(QStringLiteral("report.pdf")));
        // More than twenty words shows that pdftotext returned something; an empty list would pass
        // the overlap check.
        QVERIFY(words.size() > 20);
        QCOMPARE(overlappingWords(words), QString());

        const QString notice = QStringLiteral("ONLY VALID IF FILED WITH MARISOL COUNTY, VANDORIA");
        const QStringList lines = squeezedLines(pages.at(0));
        // The version text with the notice appended must share one squeezed line with the stamp
        // and Page 1/n.
        const QString version = QStringLiteral("Generated by Zo (Ver %1) ").arg(TextUtils::releaseText()) + notice;
        const qsizetype first = lines.indexOf(QRegularExpression(
            QRegularExpression::escape(version) + QStringLiteral(" \\d\\d/\\d\\d/\\d{4} .* Page 1/\\d+")));
        QVERIFY2(first >= 0, qPrintable(lines.join(QLatin1Char('\n'))));
        // The line after it holds the notice alone.
        QCOMPARE(lines.value(first + 1), notice);
    }

    void unwritableFile()
    {
        ReportFixture f;
        TQelReport report(*f.dm);
        report.openCommittee();
        ReportPrinter printer(report);
        QTemporaryDir dir;
        // Two folder levels that do not exist inside the temporary directory.
        const QString path = dir.filePath(QStringLiteral("missing/folder/report.pdf"));
        QVERIFY(!printer.saveAsPdf(path, printer.namedReport(QStringLiteral("StatementOfOrganization"))));
        // Exactly one message, because the fixture cleared its prompts on construction.
        QCOMPARE(f.prompts.messages().size(), 1);
        QVERIFY2(f.prompts.messages().first().startsWith(QStringLiteral("Excection generating report. ")),
                 qPrintable(f.prompts.messages().first()));
        // The failed save leaves no file behind.
        QVERIFY(!QFile::exists(path));
    }

    // Cancelling from the status window stops the run and leaves no file behind.
    void cancelled()
    {
        ReportFixture f;
        f.enter(Season);
        auto report = quarterReport(f);
        QVERIFY(report);
        ReportPrinter printer(*report);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        QList<int> seen;
        // Returning false for page 3 stops the run, so the callback never sees page 4.
        const int pages = printer.writePdf(path, printer.pageProducer(), [&seen](int page) {
            seen.append(page);
            return page < 3;
        });
        // A cancelled run reports 0 pages.
        QCOMPARE(pages, 0);
        QCOMPARE(seen, (QList<int>{1, 2, 3}));
        QVERIFY(!QFile::exists(path));
    }
};

QEL_TEST(TestPages)
#include "tst_pages.moc"
