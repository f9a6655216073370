/*
 * Tests the three tab-delimited exports of `NameExports` (names, contributors over the fixture's
 * window, and filtered contributors) against data written through `NameDataFixture`. Each test
 * builds a fresh fixture, fills it, writes a file and reads it back with `rowsOf`, whose first row
 * is the header. The pure writers are checked for content. The interactive wrappers are checked
 * through the fixture's prompt stub: which file names it suggests, what messages and progress
 * texts it records, and what the `ExportFile` option holds afterwards.
 */
#include "NameDataFixture.h"
#include "TestMain.h"
#include "TestProcess.h"

#include "exchange/NameExports.h"

#include <QFileInfo>
#include <QSet>

// Registering the type lets `ExportCriteria` be a `QTest` data column and be read back with
// `QFETCH` in `filtered()`.
Q_DECLARE_METATYPE(ExportCriteria)

namespace {

// Five names: two contributors in the window, one fully refunded, one without transactions, one of type 0 in a
// city holding a quote, and one whose only in-window row is a small gift after an older large one.
void fillNames(NameDataFixture &f)
{
    // Every dated row uses `in`, ten days into the window, plus a small offset, so all of them
    // stay inside the window except Roe's deliberately older gift.
    const QDate in = f.windowStart.addDays(10);
    f.addName(1, 1, "DOE, JANE Q", "PHOENIX", "85001", "democrat");
    f.addName(2, 1, "SMITH, JOHN", "PHOENIX", "85002");
    f.addName(3, 1, "NOBODY, NED", "TUCSON");
    f.addName(4, 0, "ACME WIDGETS", "O'FALLON", "63366");
    f.addName(5, 2, "ROE, RITA", "MESA", "85201");
    // Doe: 100 + 50.25 = 150.25 in the window, with the last gift on window start + 13.
    f.contribution(1, in, 100);
    f.contribution(1, in.addDays(3), 50.25);
    // Smith's 500 is refunded in full the next day, so his net in the window is 0.00.
    f.contribution(2, in, 500);
    f.refund(2, in.addDays(1), 500);
    f.contribution(4, in.addDays(2), 600);
    // Only the 20 falls in the window, so the contributors export nets 20.00 for Roe, while the
    // filtered export, which sums the whole history, gives 1000 + 20 = 1020.
    f.contribution(5, f.windowStart.addDays(-5), 1000); // before the window
    f.contribution(5, in.addDays(4), 20);
}

// The value of `column` in every data row, in file order.
QStringList column(const QList<QStringList> &rows, const QString &name)
{
    // The header is the first row; an unknown name gives index -1, and `value()` then yields empty
    // strings instead of failing.
    const qsizetype index = rows.first().indexOf(name);
    QStringList values;
    for (int i = 1; i < rows.size(); ++i)
        values << rows.at(i).value(index);
    return values;
}

// Returns the first row whose `nameColumn` cell equals `name`, or an empty list when none does.
// The header row is scanned too, but its cell holds the column title, not a person's name.
QStringList rowFor(const QList<QStringList> &rows, const QString &nameColumn, const QString &name)
{
    const qsizetype index = rows.first().indexOf(nameColumn);
    for (const QStringList &row : rows)
        if (row.value(index) == name)
            return row;
    return {};
}

} // namespace

// The three tab-delimited exports of a committee's names and contributors.
class TestExports : public QObject {
    Q_OBJECT

private slots:
    void namesExportHasEveryNameInNameOrder()
    {
        NameDataFixture f;
        fillNames(f);
        // This sixth name reuses id 1 but carries "999-9999" as its last argument; the expected
        // count of 5 shows that it is left out of the export.
        f.addName(1, 1, "OTHER COMMITTEE", "PHOENIX", "85001", {}, "999-9999");
        const QString path = f.file("names.txt");
        QCOMPARE(NameExports(*f.dm).writeNames(path), 5);
        const QByteArray bytes = readText(path);
        QVERIFY(bytes.startsWith("Type\tName\tAddress1\tAddress2\tCity\tState\tZip\tPhone\tOccupation\tEmployer\t"
                                 "PACID\tFaxPhone\tEmail\tUser1\tUser2\tUser3\tUser4\tAffiliation\r\n"));
        // One CRLF for the header plus one for each of the five names, so every line, including
        // the last, ends in CRLF.
        QCOMPARE(bytes.count("\r\n"), 6);
        const QList<QStringList> rows = NameDataFixture::rowsOf(path);
        // Names come out in title case and sorted by name ("ACME WIDGETS" becomes "Acme Widgets"
        // and comes first), while cities keep their stored case.
        QCOMPARE(column(rows, "Name"),
                 QStringList({"Acme Widgets", "Doe, Jane Q", "Nobody, Ned", "Roe, Rita", "Smith, John"}));
        QCOMPARE(column(rows, "Type"), QStringList({"U", "I", "I", "P", "I"}));
        QCOMPARE(column(rows, "City"), QStringList({"O'FALLON", "PHOENIX", "TUCSON", "MESA", "PHOENIX"}));
        // The names export capitalises "democrat"; the contributors export keeps it as stored (see
        // the `AFFILIATION` check below).
        QCOMPARE(column(rows, "Affiliation"), QStringList({"", "Democrat", "", "", ""}));
        QCOMPARE(column(rows, "PACID"), QStringList({"", "", "", "77", ""}));
        for (const QStringList &row : rows)
            QCOMPARE(row.size(), NameExports::NamesColumns.size());
    }

    void contributorsExportNetsRefundsOverTheWindow()
    {
        NameDataFixture f;
        fillNames(f);
        const QString path = f.file("contributors.txt");
        // Four rows: Doe, Smith, Acme and Roe. Nobody has no transactions and is checked below to
        // be absent.
        QCOMPARE(NameExports(*f.dm).writeContributors(path), 4);
        const QList<QStringList> rows = NameDataFixture::rowsOf(path);
        QCOMPARE(rows.first(), NameExports::ContributorsColumns);
        QVERIFY(
            readText(path).startsWith("Type\tName\tAddress1\tAddress2\tCity\tState\tZip\tPhone\tOccupation\t"
                                      "Employer\tFaxPhone\tEmail\tUser1\tUser2\tUser3\tUser4\tAFFILIATION\t"
                                      "lastname\tfirstname\tsuffix\tmiddlename\tPACID\tCONTRIBUTION\tLASTDATE\r\n"));
        QVERIFY(rowFor(rows, "Name", "Nobody, Ned").isEmpty());

        const QStringList doe = rowFor(rows, "Name", "Doe, Jane Q");
        QCOMPARE(doe.value(rows.first().indexOf("CONTRIBUTION")), QStringLiteral("150.25"));
        // The date is `in` + 3 = window start + 13, Doe's 50.25 gift; a midnight timestamp prints
        // as the date alone.
        QCOMPARE(doe.value(rows.first().indexOf("LASTDATE")), TextUtils::shortDate(f.windowStart.addDays(13)));
        QCOMPARE(doe.value(rows.first().indexOf("AFFILIATION")), QStringLiteral("democrat"));
        // Four consecutive columns, in header order, split "DOE, JANE Q" into last, first, suffix
        // (empty) and middle name.
        QCOMPARE(doe.mid(rows.first().indexOf("lastname"), 4), QStringList({"Doe", "Jane", "", "Q"}));

        const QStringList smith = rowFor(rows, "Name", "Smith, John");
        // A name whose refunds cancel its gifts still gets a row, with a zero amount formatted to
        // two decimals.
        QCOMPARE(smith.value(rows.first().indexOf("CONTRIBUTION")), QStringLiteral("0.00"));
        QCOMPARE(rowFor(rows, "Name", "Acme Widgets").value(0), QStringLiteral("U"));
        QCOMPARE(rowFor(rows, "Name", "Roe, Rita").value(rows.first().indexOf("CONTRIBUTION")),
                 QStringLiteral("20.00"));
    }

    // The grouped query gives, per name, what the per-name sums of the original lines give.
    void contributorsMatchPerNameSums()
    {
        NameDataFixture f;
        // Twelve names, "NAME 01" to "NAME 12", with types cycling through 1 to 8.
        for (int n = 1; n <= 12; ++n)
            f.addName(n, 1 + n % 8, QStringLiteral("NAME %1").arg(n, 2, 10, QLatin1Char('0')), "PHOENIX");
        const int span = int(f.windowStart.daysTo(f.windowEnd));
        // Only the first four pairs match the received or refunded conditions used below; {100,
        // 500} and {310, 100} must not move any sum.
        const int pairs[][2] = {{100, 210}, {100, 220}, {210, 100}, {220, 100}, {100, 500}, {310, 100}};
        for (int i = 0; i < 150; ++i) {
            // 7 and 12 are coprime, so the 150 rows cycle over all twelve names.
            const int nameId = 1 + (i * 7) % 12;
            // Offsets run from -20 to span + 19, so rows fall up to 20 days before the window and
            // up to 19 days after its end, which tests both edges.
            const QDate date = f.windowStart.addDays((i * 37) % (span + 40) - 20);
            const auto &pair = pairs[(i * 5) % 6];
            // Hours alternate between 0 and 14, both with minute 30; amounts vary, e.g. i = 3
            // gives 10.01 * 3 + 0.5 = 30.53.
            f.addRow(nameId, pair[0], pair[1], QDateTime(date, QTime(i % 3 ? 0 : 14, 30)), 10.01 * (i % 23) + 0.5);
        }
        const QString path = f.file("contributors.txt");
        NameExports(*f.dm).writeContributors(path);
        const QList<QStringList> rows = NameDataFixture::rowsOf(path);

        const QString begin = TextUtils::dateLiteral(f.windowStart);
        // The upper bound is exclusive and one day past the window end, so rows later in the last
        // day still count.
        const QString end = TextUtils::dateLiteral(f.windowEnd.addDays(1));
        // Builds an independent SQL aggregate per name over the same window, for comparison with
        // the export's grouped query.
        const auto sum = [&](const QString &what, int nameId, const QString &pair) {
            return f.value(QStringList{"select " + what, "from transact",
                                       "where filerid=" + TextUtils::quote(NameDataFixture::FilerId),
                                       "and nameid=" + QString::number(nameId), "and (transdate >= " + begin,
                                       " and transdate < " + end + ")", pair}
                               .join('\n'));
        };
        int expectedRows = 0;
        for (int n = 1; n <= 12; ++n) {
            const QVariant received =
                sum("sum(amount)", n, "and (creditaccountid = 100 and debitaccountid in (210,220))");
            const QVariant refunded =
                sum("sum(amount)", n, "and (creditaccountid in (210,220) and debitaccountid = 100)");
            const QVariant last =
                sum("max(transdate)", n, "and (creditaccountid = 100 and debitaccountid in (210,220))");
            const QStringList row = rowFor(rows, "Name", QStringLiteral("Name %1").arg(n, 2, 10, QLatin1Char('0')));
            // A name with neither received nor refunded rows in the window must have no row, even
            // when it has rows outside it or rows with other account pairs.
            if (received.isNull() && refunded.isNull()) {
                QVERIFY(row.isEmpty());
                continue;
            }
            ++expectedRows;
            QVERIFY2(!row.isEmpty(), qPrintable(QString::number(n)));
            QCOMPARE(row.value(rows.first().indexOf("CONTRIBUTION")),
                     (Currency::fromVariant(received) - Currency::fromVariant(refunded)).plainText());
            QString lastText;
            if (!last.isNull()) {
                const QDateTime stamp = last.toDateTime();
                lastText = TextUtils::shortDate(stamp.date()) +
                           (stamp.time() == QTime(0, 0) ? QString() : " " + stamp.time().toString("hh:mm:ss"));
            }
            QCOMPARE(row.value(rows.first().indexOf("LASTDATE")), lastText);
        }
        // Guards against data where almost every name drops out, which would make the comparison
        // meaningless.
        QVERIFY(expectedRows > 3);
        QCOMPARE(rows.size() - 1, expectedRows);
    }

    void filtered_data()
    {
        QTest::addColumn<ExportCriteria>("criteria");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("amounts");
        // Builds a criteria value by applying a setup lambda to a default-constructed
        // `ExportCriteria`.
        const auto make = [](auto setup) {
            ExportCriteria c;
            setup(c);
            return c;
        };
        // Filtered sums contributions (not refunds) over the whole history.
        QTest::newRow("no criterion: every contributor by name")
            << ExportCriteria() << QStringList({"Acme Widgets", "Doe, Jane Q", "Roe, Rita", "Smith, John"})
            << QStringList({"600", "150.25", "1020", "500"});
        QTest::newRow("minimum and maximum both apply") << make([](ExportCriteria &c) {
            // Both bounds are inclusive: Smith's 500 is kept, while Acme's 600 and Roe's 1020 fall
            // outside.
            c.minimum = "100";
            c.maximum = "500";
        }) << QStringList({"Doe, Jane Q", "Smith, John"})
                                                        << QStringList({"150.25", "500"});
        // 600 is inclusive, so Acme stays alongside Roe at 1020.
        QTest::newRow("minimum alone") << make([](ExportCriteria &c) { c.minimum = "600"; })
                                       << QStringList({"Acme Widgets", "Roe, Rita"}) << QStringList({"600", "1020"});
        QTest::newRow("maximum alone") << make([](ExportCriteria &c) { c.maximum = "500.00"; })
                                       << QStringList({"Doe, Jane Q", "Smith, John"}) << QStringList({"150.25", "500"});
        // City patterns match regardless of case: "pho%" finds both PHOENIX names.
        QTest::newRow("city PHO%") << make([](ExportCriteria &c) { c.city = "pho%"; })
                                   << QStringList({"Doe, Jane Q", "Smith, John"}) << QStringList({"150.25", "500"});
        QTest::newRow("city holding a quote matches it literally")
            << make([](ExportCriteria &c) { c.city = "O'F%"; }) << QStringList({"Acme Widgets"})
            << QStringList({"600"});
        // The quote is matched as part of the city text, so this pattern finds no city and returns
        // no rows.
        QTest::newRow("quote that breaks out of the pattern matches nothing")
            << make([](ExportCriteria &c) { c.city = "X' OR 1=1 OR CITY LIKE '%"; }) << QStringList() << QStringList();
        QTest::newRow("zip and affiliation") << make([](ExportCriteria &c) {
            c.zip = "8500%";
            c.affiliation = "DEM%";
        }) << QStringList({"Doe, Jane Q"}) << QStringList({"150.25"});
        // MESA, O'FALLON, then PHOENIX, with the two Phoenix names ordered by name.
        QTest::newRow("sort CITY then NAME") << make([](ExportCriteria &c) {
            c.sortFields = {"CITY", "NAME"};
        }) << QStringList({"Roe, Rita", "Acme Widgets", "Doe, Jane Q", "Smith, John"})
                                             << QStringList({"1020", "600", "150.25", "500"});
        // Sorting on the amount orders the rows ascending: 150.25, 500, 600, 1020.
        QTest::newRow("sort CONTRIBUTION") << make([](ExportCriteria &c) { c.sortFields = {"CONTRIBUTION"}; })
                                           << QStringList({"Doe, Jane Q", "Smith, John", "Acme Widgets", "Roe, Rita"})
                                           << QStringList({"150.25", "500", "600", "1020"});
        // "gala" matches the stored 'GALA', and only Doe's 50.25 row carries that event code, so
        // his 100 is left out of the sum.
        QTest::newRow("event limits the summed rows") << make([](ExportCriteria &c) { c.event = "gala"; })
                                                      << QStringList({"Doe, Jane Q"}) << QStringList({"50.25"});
        QTest::newRow("date range limits the summed rows") << make([](ExportCriteria &c) {
            c.dateFrom = QDate(2000, 1, 1);
            // The window start is only known once a fixture exists, so `filtered()` swaps this
            // marker date for window start + 12.
            c.dateTo = QDate(2000, 1, 1); // replaced in the test by window start + 10
        }) << QStringList({"Acme Widgets"}) << QStringList({"600"});
        QTest::newRow("entered range limits the summed rows") << make([](ExportCriteria &c) {
            // Only Roe's 20 row has its entry stamp moved to this day by `filtered()`, so the 1000
            // gift is not summed.
            c.enteredFrom = QDate(2019, 3, 1);
            c.enteredTo = QDate(2019, 3, 1);
        }) << QStringList({"Roe, Rita"}) << QStringList({"20"});
    }

    void filtered()
    {
        QFETCH(ExportCriteria, criteria);
        QFETCH(QStringList, names);
        QFETCH(QStringList, amounts);
        NameDataFixture f;
        fillNames(f);
        // Rows that only the event and date criteria tell apart: Doe's second gift at the gala, Acme's the only
        // one on window start + 12, Roe's in-window gift entered on 03/01/2019.
        Sql::exec(f.db(), QStringLiteral("UPDATE TRANSACT SET EVENTCODE = 'GALA' WHERE NAMEID = 1 AND AMOUNT = 50.25"));
        Sql::exec(f.db(), QStringLiteral("UPDATE TRANSACT SET TRANSTS = '03/01/2019 15:00:00' WHERE NAMEID = 5 AND "
                                         "AMOUNT = 20"));
        if (criteria.dateFrom == QDate(2000, 1, 1)) {
            criteria.dateFrom = f.windowStart.addDays(12);
            criteria.dateTo = f.windowStart.addDays(12);
        }
        const QString path = f.file("filtered.txt");
        // The writer returns the number of data rows, which must equal the expected names.
        QCOMPARE(NameExports(*f.dm).writeFiltered(path, criteria), names.size());
        const QList<QStringList> rows = NameDataFixture::rowsOf(path);
        QCOMPARE(rows.first(), NameExports::FilteredColumns);
        QCOMPARE(column(rows, "NAME"), names);
        QCOMPARE(column(rows, "CONTRIBUTION"), amounts);
    }

    void filteredRefusesBadCriteria_data()
    {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("field");
        QTest::newRow("minimum text") << "abc"
                                      << ""
                                      << "minimum";
        // The second character is the letter O, not a zero, so the value is not a number.
        QTest::newRow("maximum with a letter") << ""
                                               << "5O0"
                                               << "maximum";
        // An embedded SQL condition must be rejected as a bad number.
        QTest::newRow("maximum as SQL") << "10"
                                        << "1 OR 1=1"
                                        << "maximum";
    }

    void filteredRefusesBadCriteria()
    {
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(QString, field);
        NameDataFixture f;
        fillNames(f);
        ExportCriteria criteria;
        criteria.minimum = minimum;
        criteria.maximum = maximum;
        QString at;
        // `checkCriteria` returns a non-empty message for bad input and reports the offending
        // field through `at`.
        QVERIFY(!NameExports::checkCriteria(criteria, &at).isEmpty());
        QCOMPARE(at, field);
        f.prompts.queueFileName(f.file("never.txt"));
        // Bad criteria stop the export before the save dialog: no save prompt is counted, one
        // message names the field, and the queued file is never created.
        QVERIFY(!NameExports(*f.dm).exportFiltered(criteria));
        QCOMPARE(f.prompts.count("save"), 0);
        QCOMPARE(f.prompts.messages().size(), 1);
        QVERIFY(f.prompts.messages().first().startsWith(field == "minimum" ? "Minimum" : "Maximum"));
        QVERIFY(!QFile::exists(f.file("never.txt")));
    }

    // Names and Contributors remember the file in ExportFile; Filtered adds ".txt" and remembers nothing.
    void interactiveExportsAndTheExportFileSetting()
    {
        NameDataFixture f;
        fillNames(f);
        NameExports exports(*f.dm);
        // The prompt stub hands out queued file names in order; each interactive export consumes
        // one.
        f.prompts.queueFileName(f.file("n.txt"));
        QVERIFY(exports.exportNames());
        QCOMPARE(f.dm->options().exportFile(), f.file("n.txt"));
        QCOMPARE(f.prompts.messages(), QStringList{NameExports::SuccessText});
        QVERIFY(f.prompts.progressTexts().contains("Writing Name Data"));

        f.prompts.queueFileName(f.file("c.txt"));
        QVERIFY(exports.exportContributors());
        QCOMPARE(f.dm->options().exportFile(), f.file("c.txt"));
        QVERIFY(f.prompts.progressTexts().contains("Writing Combined Data"));

        // No extension is given here; the check below shows that the filtered export adds ".txt".
        f.prompts.queueFileName(f.file("filtered"));
        QVERIFY(exports.exportFiltered({}));
        QVERIFY(QFile::exists(f.file("filtered.txt")));
        // The filtered export leaves the remembered file at the contributors export's path.
        QCOMPARE(f.dm->options().exportFile(), f.file("c.txt"));

        // Cancel in the dialog writes nothing; a folder in place of the file reports the failure.
        QVERIFY(!exports.exportNames());
        QDir(f.folder.path()).mkdir("taken.txt");
        // Clearing the stub's record leaves only the failure message from the next export to be
        // counted.
        f.prompts.clear();
        f.prompts.queueFileName(f.file("taken.txt"));
        QVERIFY(!exports.exportContributors());
        QCOMPARE(f.prompts.messages().size(), 1);
        QVERIFY(f.prompts.messages().first().startsWith(NameExports::CombinedErrorText));
        // A failed export keeps the previously remembered file.
        QCOMPARE(f.dm->options().exportFile(), f.file("c.txt"));
    }

    // Each export offers its own name, in the folder of the last export: the file remembered may be the other
    // export's. The status window is captioned for the exports.
    void defaultNamesAndCaption()
    {
        NameDataFixture f;
        fillNames(f);
        NameExports exports(*f.dm);
        // The suggestion offered to the most recent file prompt.
        const auto offered = [&f] { return f.prompts.entries().last().suggested; };
        // With nothing remembered yet, each export suggests its own bare file name.
        QVERIFY(!exports.exportNames());
        QCOMPARE(offered(), NameExports::NamesFileName);
        QVERIFY(!exports.exportContributors());
        QCOMPARE(offered(), NameExports::ContributorsFileName);

        QVERIFY(QDir().mkpath(f.file("lists")));
        f.prompts.queueFileName(f.file("lists/names.txt"));
        QVERIFY(exports.exportNames());
        QVERIFY(!exports.exportContributors());
        // After a names export into lists/, the contributors export suggests its own name in that
        // folder rather than the remembered names.txt.
        QCOMPARE(offered(), f.file("lists/") + NameExports::ContributorsFileName);
        QVERIFY(!exports.exportNames());
        QCOMPARE(offered(), f.file("lists/") + NameExports::NamesFileName);

        f.prompts.clear();
        f.prompts.queueFileName(f.file("lists/filtered.txt"));
        QVERIFY(exports.exportFiltered({}));
        QVERIFY(f.prompts.progressTexts().contains("Writing Filtered Data"));
        // Every progress window opened during these exports has the same caption.
        QCOMPARE(QSet<QString>(f.prompts.progressCaptions().cbegin(), f.prompts.progressCaptions().cend()),
                 QSet<QString>{NameExports::StatusCaption});
    }

    // A names export that fails says why, logs it and reports the failure to its caller.
    void failedNamesExport()
    {
        NameDataFixture f;
        fillNames(f);
        // A folder at the target path makes writing fail.
        QVERIFY(QDir().mkpath(f.file("taken.txt")));
        f.prompts.queueFileName(f.file("taken.txt"));
        QVERIFY(!NameExports(*f.dm).exportNames());
        QCOMPARE(f.prompts.messages().size(), 1);
        const QString message = f.prompts.messages().first();
        // The message is the fixed error text, then '\r' and the reason, which mentions the
        // folder.
        QVERIFY2(message.startsWith(NameExports::NamesErrorText + QLatin1Char('\r')), qPrintable(message));
        QVERIFY2(message.contains("folder"), qPrintable(message));
        // Nothing had been exported successfully, so no export file is remembered.
        QVERIFY(f.dm->options().exportFile().isEmpty());
        QVERIFY(QFileInfo(f.file("taken.txt")).isDir());
        // The failure also reaches the log found in the fixture's folder.
        QVERIFY(TestProcess::logText(f.folder.path()).contains(NameExports::NamesErrorText));
    }
};

// `TestExports` declares `Q_OBJECT` inside a .cpp file, so the moc output included below is needed
// to build it.
QEL_TEST(TestExports)
#include "tst_exports.moc"
