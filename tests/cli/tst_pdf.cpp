/*
 * Runs the `qel` command line through runQel against a fresh test database in each test, fills it
 * with the `sample` command, and checks the PDF files that the report, statement, accounts and
 * register commands write, reading each file's pages back as text with pdfPages. Most PDF runs are
 * paired with the JSON run of the same selection, so the pages are checked against the command's
 * own data rather than fixed text. A refusal is checked by exit status 2, a single line on
 * standard error and empty standard output. Direct SQL edits go through a short-lived named
 * connection that is removed before the next command runs.
 */
#include "CliRunner.h"
#include "PdfText.h"
#include "TestDataFolder.h"
#include "TestMain.h"

#include "core/Currency.h"
#include "core/Database.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

namespace {
// The filer id given to `sample` and to every later command, so the sample data and the commands
// under test act on the same committee.
const QString Committee = QStringLiteral("900-0002");

CliRun sample(int transactions)
{
    // The fixed seed makes the sample data the same on every run, so a PDF run and its JSON run in
    // one test see identical transactions.
    return runQel({QStringLiteral("sample"), QStringLiteral("--committee"), Committee, QStringLiteral("--transactions"),
                   QString::number(transactions), QStringLiteral("--seed"), QStringLiteral("7")});
}

// Runs statements on the data folder's database outside the companion.
void execSql(const TestDataFolder &folder, const QStringList &statements)
{
    {
        ConnectionParams params;
        params.databasePath = folder.databasePath();
        QSqlDatabase db = Database::open(QStringLiteral("clipdf"), params);
        QSqlQuery query(db);
        for (const QString &statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(statement));
        db.close();
    }
    // Runs after the inner block has destroyed db and query, the handles that hold the connection;
    // Qt warns when a connection still in use is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("clipdf"));
}

// Returns the first non-space word after "SCHEDULE" on a page, e.g. "SCHEDULE  A-2 Contributions"
// gives "A-2", or an empty string when the page has no schedule heading.
QString scheduleOf(const QString &page)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("SCHEDULE\\s+(\\S+)")).match(page);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Returns the signed dollar amount after the first word "Total" on a page, e.g. "Total -$1,234.50"
// gives "-$1,234.50". The \b keeps a word that only ends in Total, such as SumTotal, from
// matching. The result is compared as text with the JSON SumTotal, so both must print amounts
// alike.
QString totalOf(const QString &page)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\bTotal\\s+(-?\\$[\\d,.]+)")).match(page);
    return match.hasMatch() ? match.captured(1) : QString();
}
} // namespace

// The commands that draw pages, run end to end into PDF files.
class TestCliPdf : public QObject {
    Q_OBJECT

private slots:
    // Two selections for the same report: a regular period picked by cycle and period id, and a
    // custom date range with its own name and description. filingPeriod is a line expected on the
    // title page; an empty value skips that check.
    void report_data()
    {
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QString>("reportName");
        QTest::addColumn<QString>("filingPeriod");
        QTest::newRow("quarter") << QStringList{"--cycle", "2018", "--period", "9"}
                                 << QStringLiteral("2018 2nd Quarter Report") << QString();
        // The custom row expects "n/a" on the title page.
        QTest::newRow("custom") << QStringList{"--custom",   "--cycle-start", "11/09/2016",          "--begin",
                                               "01/01/2017", "--end",         "12/31/2018",          "--name",
                                               "Two Years",  "--filing-desc", "all of 2017 and 2018"}
                                << QStringLiteral("Two Years") << QStringLiteral("n/a");
    }

    // The pages of `qel report` hold the schedules of `qel schedules` for the same selection, in its order and
    // with its totals; the page count printed is the file's.
    void report()
    {
        QFETCH(QStringList, selection);
        QFETCH(QString, reportName);
        QFETCH(QString, filingPeriod);
        TestDataFolder folder;
        folder.createDatabase();
        // 400 transactions give more than three schedules, which the size check below requires.
        QCOMPARE(sample(400).status, 0);
        const QString path = folder.path() + QStringLiteral("report.pdf");
        const CliRun run =
            runQel(QStringList{"report", "--committee", Committee} + selection + QStringList{"--pdf", path});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QStringList pages = pdfPages(path);
        // The command prints only the number of pages written, and that number must match the page
        // count read back from the file.
        QCOMPARE(run.out.trimmed(), QString::number(pages.size()));

        const CliRun schedules =
            runQel(QStringList{"schedules", "--committee", Committee} + selection + QStringList{"--json"});
        QCOMPARE(schedules.status, 0);
        // An array of schedule objects carrying at least Name and SumTotal, in the order their
        // pages are expected.
        const QJsonArray expected = QJsonDocument::fromJson(schedules.out.toUtf8()).array();
        QVERIFY(expected.size() > 3);

        // Page 0 is the title page and page 1 the summary page, so the schedules start at index 2.
        QVERIFY(pages.at(0).contains(reportName));
        QVERIFY(pages.at(1).contains(QStringLiteral("DETAILED SUMMARY PAGE")));
        if (!filingPeriod.isEmpty())
            QVERIFY(squeezedLines(pages.at(0)).contains(filingPeriod));
        // Each schedule's pages in a run, its total on its last page.
        qsizetype page = 2;
        // Walks the pages once alongside the expected schedules. The current page must carry the
        // schedule's name; following pages with the same name continue it and must carry no total;
        // the last of them must show SumTotal. E.g. a schedule on pages 2 to 4 checks that pages 2
        // and 3 show no total and page 4 shows the total, and the walk moves on to page 5.
        for (const QJsonValue &value : expected) {
            const QJsonObject schedule = value.toObject();
            const QString name = schedule.value(QStringLiteral("Name")).toString();
            QVERIFY(page < pages.size());
            QCOMPARE(scheduleOf(pages.at(page)), name);
            // The page + 1 bound keeps the lookahead inside the file on the last schedule.
            while (page + 1 < pages.size() && scheduleOf(pages.at(page + 1)) == name) {
                QVERIFY2(totalOf(pages.at(page)).isEmpty(), qPrintable(name));
                ++page;
            }
            QCOMPARE(totalOf(pages.at(page)), schedule.value(QStringLiteral("SumTotal")).toString());
            ++page;
        }
        // No page may be left after the last schedule, so the file holds only the title, summary
        // and schedule pages.
        QCOMPARE(page, pages.size());
    }

    // Each row is the argument list that follows "report --committee" and must be refused; message
    // only has to appear within standard error.
    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such period") << QStringList{"--cycle", "2018", "--period", "99"}
                                        << QStringLiteral("There is no period 99 in cycle 2018.");
        QTest::newRow("no file") << QStringList{"--cycle", "2018", "--period", "9"}
                                 << QStringLiteral("qel report: --pdf FILE is required");
        // The message stops after the colon, so the reason the system gives for the failed write
        // is not compared.
        QTest::newRow("unwritable file")
            << QStringList{"--cycle", "2018", "--period", "9", "--pdf", "/nonexistent-folder/report.pdf"}
            << QStringLiteral("Excection generating report. /nonexistent-folder/report.pdf cannot be written: ");
        // A custom selection without --name and --filing-desc; the refusal names the description.
        QTest::newRow("custom report without its description")
            << QStringList{"--custom", "--cycle-start", "01/01/2017", "--begin", "01/01/2018", "--end", "03/31/2018"}
            << QStringLiteral("qel report: Filing Period Description is required.");
    }

    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        TestDataFolder folder;
        folder.createDatabase();
        // 20 transactions are enough, since no page is drawn.
        QCOMPARE(sample(20).status, 0);
        const CliRun run = runQel(QStringList{"report", "--committee", Committee} + arguments);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // Exactly one line feed, so each refusal is a single line.
        QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
        QVERIFY(run.out.isEmpty());
    }

    // A candidate committee whose office has no term stops before any page is drawn.
    void invalidOfficeCode()
    {
        TestDataFolder folder;
        folder.createDatabase();
        QCOMPARE(sample(20).status, 0);
        // Adds an office whose term is 0. The UPDATE has no WHERE clause, so every row in ORGS
        // becomes a candidate committee (type 1) for that office.
        execSql(folder, {QStringLiteral("INSERT INTO OFFCODE (OFFICEYEAR, OFFICEID, OFFICENAME, OFFICETERM, COUNTYID) "
                                        "VALUES (2018, 9003, 'Broken Office', 0, 1)"),
                         QStringLiteral("UPDATE ORGS SET COMMITTEETYPEID = 1, CANDOFFICEID = 9003, CANDYEAR = 2018")});
        const QString path = folder.path() + QStringLiteral("report.pdf");
        const CliRun run =
            runQel({"report", "--committee", Committee, "--cycle", "2018", "--period", "9", "--pdf", path});
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err, QStringLiteral("Invalid office code set.\n"));
        QVERIFY(run.out.isEmpty());
        // The command stops before the file is created.
        QVERIFY(!QFile::exists(path));
    }

    void statementRegisterAndAccounts()
    {
        TestDataFolder folder;
        folder.createDatabase();
        QCOMPARE(sample(200).status, 0);
        const QString statement = folder.path() + QStringLiteral("statement.pdf");
        CliRun run = runQel({"statement", "--committee", Committee, "--pdf", statement});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // The statement of organization is always a single page here, and the command prints that
        // count.
        QCOMPARE(run.out, QStringLiteral("1\n"));
        QStringList pages = pdfPages(statement);
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages.at(0).contains(QStringLiteral("STATEMENT OF ORGANIZATION")));
        QVERIFY(pages.at(0).contains(Committee));

        const QString accounts = folder.path() + QStringLiteral("accounts.pdf");
        run = runQel({"accounts", "--committee", Committee, "--pdf", accounts});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        pages = pdfPages(accounts);
        QCOMPARE(run.out.trimmed(), QString::number(pages.size()));
        QVERIFY(pages.at(0).contains(QStringLiteral("Account List Report")));
        const CliRun json = runQel({"accounts", "--committee", Committee, "--json"});
        // Every account name from the JSON rows must appear somewhere in the joined pages, on any
        // page and in any order.
        const QJsonArray rows = QJsonDocument::fromJson(json.out.toUtf8()).object().value("rows").toArray();
        const QString all = pages.join(QLatin1Char('\n'));
        for (const QJsonValue &row : rows)
            QVERIFY(all.contains(row.toObject().value("name").toString()));

        const QString reg = folder.path() + QStringLiteral("register.pdf");
        run = runQel({"register", "--committee", Committee, "--account", "100", "--pdf", reg});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        pages = pdfPages(reg);
        QCOMPARE(run.out.trimmed(), QString::number(pages.size()));
        // More than one page, so the column header check that follows runs on a page after the
        // first as well.
        QVERIFY(pages.size() > 1);
        for (const QString &page : pages)
            QVERIFY(squeezedLines(page).contains(QStringLiteral("Date Name Credit Debit Balance")));
        // The last row's balance is the ending balance.
        const CliRun register100 = runQel({"register", "--committee", Committee, "--account", "100", "--json"});
        const QJsonObject cash = QJsonDocument::fromJson(register100.out.toUtf8()).object();
        // The JSON ending balance is passed through Currency's parse and format to reach the form
        // printed on the pages.
        const QString ending = Currency::parse(cash.value("ending_balance").toString())->format();
        QVERIFY2(pages.last().contains(ending), qPrintable(ending));
    }
};

QEL_TEST(TestCliPdf)
#include "tst_pdf.moc"
