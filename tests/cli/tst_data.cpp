/*
 * Runs the command-line tool's sample, register, accounts, summary and schedules commands against
 * a fresh data folder and checks that their outputs agree with each other. Each test makes a
 * TestDataFolder and creates its database. Most tests then seed one committee's books through the
 * sample command and parse the other commands' JSON with the json and money helpers, so Currency
 * values can be summed and compared exactly. Refused calls must exit with status 2, print a
 * prefixed message on stderr and leave stdout empty.
 */
#include "CliRunner.h"
#include "TestDataFolder.h"
#include "TestMain.h"

#include "core/Currency.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// Filer ID for every sample run and query in this file; the "no such committee" rows below use a
// different ID on purpose.
const QString Committee = QStringLiteral("900-0002");

QJsonDocument json(const CliRun &run)
{
    // Parses stdout as UTF-8 JSON. Output that isn't JSON gives a null document, whose object()
    // and array() are empty, so the chained lookups return empty values and the comparisons fail
    // instead of crashing.
    return QJsonDocument::fromJson(run.out.toUtf8());
}

Currency money(const QJsonValue &value)
{
    // A value that isn't a string or doesn't parse becomes a default-constructed Currency instead
    // of an empty optional, so running sums can go on and the mismatch shows up in the
    // comparisons.
    return Currency::parse(value.toString()).value_or(Currency());
}

CliRun sample(int transactions, int seed = 7)
{
    // A fixed seed (7 unless one is given) makes every run produce the same transactions and
    // balances. --json makes the command report counts such as transactions_added.
    return runQel({QStringLiteral("sample"), QStringLiteral("--committee"), Committee, QStringLiteral("--transactions"),
                   QString::number(transactions), QStringLiteral("--seed"), QString::number(seed),
                   QStringLiteral("--json")});
}
} // namespace

// The companion's data commands run end to end on sample data.
class TestCliData : public QObject {
    Q_OBJECT

private slots:
    void sampleRefusesBadArguments_data()
    {
        // Each row breaks or drops one argument of an otherwise valid sample call. The rows cover
        // a missing committee, a filer ID of just "12", a missing count, a negative count, a
        // non-numeric count and a negative seed.
        QTest::addColumn<QStringList>("arguments");
        const QString t = QStringLiteral("--transactions");
        const QString c = QStringLiteral("--committee");
        QTest::newRow("no committee") << QStringList{t, QStringLiteral("5")};
        QTest::newRow("malformed filer ID") << QStringList{c, QStringLiteral("12"), t, QStringLiteral("5")};
        QTest::newRow("no count") << QStringList{c, Committee};
        QTest::newRow("negative count") << QStringList{c, Committee, t, QStringLiteral("-1")};
        QTest::newRow("count not a number") << QStringList{c, Committee, t, QStringLiteral("many")};
        QTest::newRow("bad seed") << QStringList{
            c, Committee, t, QStringLiteral("5"), QStringLiteral("--seed"), QStringLiteral("-3")};
    }

    void sampleRefusesBadArguments()
    {
        QFETCH(QStringList, arguments);
        TestDataFolder folder;
        folder.createDatabase();
        // The sample verb is put in front here, so each data row lists only what follows it.
        const CliRun run = runQel(QStringList{QStringLiteral("sample")} + arguments);
        // Status 2 marks a usage error. The message must carry the "qel sample: " prefix, and
        // stdout must stay empty.
        QCOMPARE(run.status, 2);
        QVERIFY(run.err.startsWith(QStringLiteral("qel sample: ")));
        QVERIFY(run.out.isEmpty());
        // Nothing was written.
        const CliRun info = runQel({QStringLiteral("info"), QStringLiteral("--json")});
        // info --json lists the committees in the database, so an empty array shows the refused
        // call added no committee.
        QVERIFY(json(info).object().value(QStringLiteral("committees")).toArray().isEmpty());
    }

    // The register, the account list and the report commands read the same ledger and agree on it.
    void ledgerCommandsAgree()
    {
        TestDataFolder folder;
        folder.createDatabase();
        // Three hundred transactions give account 100 enough rows for the balance checks below.
        const CliRun made = sample(300);
        QVERIFY2(made.status == 0, qPrintable(made.err));
        QCOMPARE(json(made).object().value(QStringLiteral("transactions_added")).toInt(), 300);

        const CliRun reg = runQel({QStringLiteral("register"), QStringLiteral("--committee"), Committee,
                                   QStringLiteral("--account"), QStringLiteral("100"), QStringLiteral("--json")});
        QVERIFY2(reg.status == 0, qPrintable(reg.err));
        const QJsonObject cash = json(reg).object();
        // The running balance adds up row by row to the ending balance.
        Currency running;
        // Each row's balance must equal all increases minus all decreases up to and including that
        // row, so rows must come in ledger order. For example, an increase of 10.00, an increase
        // of 5.00 and then a decrease of 3.00 give balances of 10.00, 15.00 and 12.00.
        for (const QJsonValue &row : cash.value(QStringLiteral("rows")).toArray()) {
            running = running + money(row[QStringLiteral("increase")]) - money(row[QStringLiteral("decrease")]);
            QCOMPARE(money(row[QStringLiteral("balance")]), running);
        }
        // After the loop, running holds the last row's balance, and ending_balance must match it.
        QCOMPARE(money(cash.value(QStringLiteral("ending_balance"))), running);

        const CliRun accounts =
            runQel({QStringLiteral("accounts"), QStringLiteral("--committee"), Committee, QStringLiteral("--json")});
        QVERIFY2(accounts.status == 0, qPrintable(accounts.err));
        bool found = false;
        // Account 100's balance in the account list must equal the register's final balance. found
        // catches the row being absent, which the loop alone would let pass.
        for (const QJsonValue &row : json(accounts).object().value(QStringLiteral("rows")).toArray()) {
            if (row[QStringLiteral("id")].toInt() == 100) {
                found = true;
                QCOMPARE(money(row[QStringLiteral("balance")]), running);
            }
        }
        QVERIFY(found);

        // summary and schedules share the same arguments: cycle 2018, period 9. The summary's
        // dates show that this period runs from 04/01/2018 to 06/30/2018.
        const QStringList period = {
            QStringLiteral("--committee"), Committee,           QStringLiteral("--cycle"), QStringLiteral("2018"),
            QStringLiteral("--period"),    QStringLiteral("9"), QStringLiteral("--json")};
        const CliRun summary = runQel(QStringList{QStringLiteral("summary")} + period);
        QVERIFY2(summary.status == 0, qPrintable(summary.err));
        QCOMPARE(json(summary).object().value(QStringLiteral("BeginDate")).toString(), QStringLiteral("04/01/2018"));
        QCOMPARE(json(summary).object().value(QStringLiteral("EndDate")).toString(), QStringLiteral("06/30/2018"));

        const CliRun schedules = runQel(QStringList{QStringLiteral("schedules")} + period);
        QVERIFY2(schedules.status == 0, qPrintable(schedules.err));
        // schedules --json gives a top-level array of schedules, each with Name, SumTotal and
        // rows.
        const QJsonArray list = json(schedules).array();
        QVERIFY(!list.isEmpty());
        // Every schedule must have rows, and every row must be dated within the period. SumTotal
        // must equal the formatted sum of the AMOUNT values: rows of 10.00 and 2.50 need SumTotal
        // to equal the formatted 12.50.
        for (const QJsonValue &schedule : list) {
            const QJsonArray rows = schedule[QStringLiteral("rows")].toArray();
            QVERIFY(!rows.isEmpty());
            Currency total;
            for (const QJsonValue &row : rows) {
                total = total + money(row[QStringLiteral("AMOUNT")]);
                const QDate date =
                    QDate::fromString(row[QStringLiteral("TRANSDATE")].toString(), QStringLiteral("MM/dd/yyyy"));
                QVERIFY2(date >= QDate(2018, 4, 1) && date <= QDate(2018, 6, 30),
                         qPrintable(schedule[QStringLiteral("Name")].toString()));
            }
            QCOMPARE(schedule[QStringLiteral("SumTotal")].toString(), total.format());
        }
    }

    // The register goes out row by row: the JSON is exactly the compact document of its own content, the text
    // form has the same rows and balances, and a name filter keeps the whole account's balances.
    void registerTextAndJsonAgree()
    {
        TestDataFolder folder;
        folder.createDatabase();
        const CliRun made = sample(300);
        QVERIFY2(made.status == 0, qPrintable(made.err));
        const QStringList account = {QStringLiteral("register"), QStringLiteral("--committee"), Committee,
                                     QStringLiteral("--account"), QStringLiteral("100")};
        const CliRun asJson = runQel(account + QStringList{QStringLiteral("--json")});
        QVERIFY2(asJson.status == 0, qPrintable(asJson.err));
        // Re-serializing the parsed output compactly must reproduce stdout byte for byte, plus one
        // newline. So the output is a single compact document with no indentation and no extra
        // text.
        QCOMPARE(asJson.out, QString::fromUtf8(json(asJson).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
        const QJsonObject cash = json(asJson).object();
        const QJsonArray rows = cash.value(QStringLiteral("rows")).toArray();
        // More than ten rows make the line-by-line comparison and the name search below run over
        // real data.
        QVERIFY(rows.size() > 10);

        const CliRun asText = runQel(account);
        QVERIFY2(asText.status == 0, qPrintable(asText.err));
        const QStringList lines = asText.out.split(QLatin1Char('\n'));
        // Caption, heading, two lines per row, the ending balance and the final line break.
        QCOMPARE(lines.size(), 2 + 2 * rows.size() + 2);
        QCOMPARE(lines.first(), cash.value(QStringLiteral("caption")).toString());
        // Row i's first line is at index 2 + 2i, after the caption and the heading. It must start
        // with the row's date and two spaces, and end with a space and the formatted balance.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QJsonObject row = rows.at(i).toObject();
            const QString first = lines.at(2 + 2 * i);
            QVERIFY2(first.startsWith(row.value(QStringLiteral("date")).toString() + QStringLiteral("  ")),
                     qPrintable(first));
            QVERIFY2(first.endsWith(QLatin1Char(' ') + money(row.value(QStringLiteral("balance"))).format()),
                     qPrintable(first));
        }
        // The ending-balance line is second to last, because the last element is the empty piece
        // after the final newline.
        QCOMPARE(lines.at(lines.size() - 2),
                 QStringLiteral("Ending Balance: ") + money(cash.value(QStringLiteral("ending_balance"))).format());

        // The first row with a name (an empty filter shows every row).
        QString name;
        // The loop stops as soon as name is non-empty.
        for (qsizetype i = 0; i < rows.size() && name.isEmpty(); ++i)
            name = rows.at(i)[QStringLiteral("name")].toString();
        QVERIFY(!name.isEmpty());
        const CliRun filtered =
            runQel(account + QStringList{QStringLiteral("--json"), QStringLiteral("--name-filter"), name});
        QVERIFY2(filtered.status == 0, qPrintable(filtered.err));
        const QJsonObject one = json(filtered).object();
        // Filtering narrows the rows but not the total: the ending balance equals the unfiltered
        // one.
        QCOMPARE(one.value(QStringLiteral("ending_balance")), cash.value(QStringLiteral("ending_balance")));
        QJsonArray expected;
        // The expected rows are the unfiltered rows whose name equals the filter, ignoring case,
        // in their original order. Whole-row equality means each kept row also keeps its
        // unfiltered balance.
        for (const QJsonValue &row : rows)
            if (row[QStringLiteral("name")].toString().compare(name, Qt::CaseInsensitive) == 0)
                expected.append(row);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(one.value(QStringLiteral("rows")).toArray(), expected);
    }

    void reportCommandsRefuseUnknownPeriodOrCommittee_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("committee");
        QTest::addColumn<QString>("periodNumber");
        QTest::addColumn<QString>("message");
        // Each command gets two rows. One uses period 99, which cycle 2018 lacks, with the seeded
        // committee. The other uses period 9 with 999-0002, which is not in the database. addRow
        // builds each row name from the command.
        for (const char *command : {"summary", "schedules"}) {
            QTest::addRow("%s, no such period", command)
                << QString::fromLatin1(command) << Committee << QStringLiteral("99")
                << QStringLiteral("There is no period 99 in cycle 2018.");
            QTest::addRow("%s, no such committee", command)
                << QString::fromLatin1(command) << QStringLiteral("999-0002") << QStringLiteral("9")
                << QStringLiteral("There is no committee with filer ID 999-0002.");
        }
    }

    void reportCommandsRefuseUnknownPeriodOrCommittee()
    {
        QFETCH(QString, command);
        QFETCH(QString, committee);
        QFETCH(QString, periodNumber);
        QFETCH(QString, message);
        TestDataFolder folder;
        folder.createDatabase();
        // Twenty transactions are enough to create the committee, so only the period or the filer
        // ID is unknown.
        QCOMPARE(sample(20).status, 0);
        const CliRun run = runQel({command, QStringLiteral("--committee"), committee, QStringLiteral("--cycle"),
                                   QStringLiteral("2018"), QStringLiteral("--period"), periodNumber});
        QCOMPARE(run.status, 2);
        // The message only has to appear somewhere in stderr, not at its start.
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }
};

QEL_TEST(TestCliData)
#include "tst_data.moc"
