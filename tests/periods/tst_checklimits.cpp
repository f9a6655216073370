/*
 * Runs the qel command-line program's check-limits command in a child process against a
 * LimitsFixture database. Each case compares the exit status and the standard output lines, and
 * for --json it compares the parsed document. scanLines builds the expected text of a whole scan,
 * so each case lists only its violation lines. Each case fills the fixture before it starts the
 * program.
 */
#include "LimitsFixture.h"
#include "TestMain.h"

#include "periods/LimitScan.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {
// The companion built beside this test, run as a separate program so that its exit status is the one the
// shell sees.
QString qelProgram()
{
    // Resolves the program path relative to the test binary's directory: one level up, then into
    // cli.
    return QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../cli/qel")).absoluteFilePath();
}

// status stays -1 when the program did not finish normally. lines is out split at newlines.
struct Outcome {
    int status = -1;
    QStringList lines;
    QString out;
    QString err;
};

Outcome runQel(const QStringList &arguments)
{
    QProcess process;
    process.start(qelProgram(), QStringList{QStringLiteral("check-limits")} + arguments);
    Outcome outcome;
    // Waits up to 300000 ms (five minutes). A timeout or a crash returns the outcome with status
    // -1 and no output.
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return outcome;
    outcome.status = process.exitCode();
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    // Dropping one trailing newline keeps split from adding an empty last line. Empty output still
    // yields one empty string, which is what the status-2 cases expect.
    QString out = outcome.out;
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    outcome.lines = out.split(QLatin1Char('\n'));
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

// The lines of a scan with the violation lines of each class.
QStringList scanLines(const QStringList &individual = {}, const QStringList &pac = {}, const QStringList &superPac = {})
{
    QStringList lines{QStringLiteral("Checking for limit violations"),
                      QStringLiteral("Checking individual contribution limits")};
    lines += individual;
    lines.append(QStringLiteral("Checking PAC contribution limits"));
    lines += pac;
    lines.append(QStringLiteral("Checking Super PAC contribution limits"));
    lines += superPac;
    // The all-clear line appears only when no class reported a violation.
    if (individual.isEmpty() && pac.isEmpty() && superPac.isEmpty())
        lines.append(QStringLiteral("No limit violations found"));
    // Every scan ends with a blank line and then the disclaimer text.
    return lines + QStringList{QString(), LimitScan::DisclaimerText};
}
} // namespace

// `qel check-limits`: the lines of the Checkup Results screen on standard output, its exit statuses and
// --cycle.
class TestCheckLimits : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Stops the whole run early with a clear message when the program has not been built.
        QVERIFY2(QFileInfo(qelProgram()).isExecutable(), qPrintable(qelProgram() + QStringLiteral(" is not built")));
    }

    void command_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines");
        // 2018: the Super PAC is within its 4000.00; 2020 has no Super PAC limit, and its window (from 2019)
        // holds only the Super PAC's 1.00 and the individual's 6450.00, exactly the 2020 local limit.
        QTest::newRow("2018 clean") << QStringList{"--committee", "123-4567", "--cycle", "2018"} << 0 << scanLines();
        // 2020 has no Super PAC limit, so the 1.00 given in 2019 is over in full.
        QTest::newRow("2020 Super PAC over")
            << QStringList{"--committee", "123-4567", "--cycle", "2020"} << 1
            << scanLines({}, {}, {QStringLiteral("Super PAC Contribution Limit Violation: MEGA SPAC $1.00")});
        // Under 555-0001 the individual gave 1000.01 in 2018 against a 1000.00 limit, which leaves
        // an excess of 0.01.
        QTest::newRow("2018, one cent more from the individual")
            << QStringList{"--committee", "555-0001", "--cycle", "2018"} << 1
            << scanLines({QStringLiteral("Individual Contribution Limit Violation: ADAMS, ANN $0.01")});
        // A general committee prints only the heading and exits 0, despite its 9000.00 row.
        QTest::newRow("general committee") << QStringList{"--committee", "222-0000", "--cycle", "2018"} << 0
                                           << QStringList{QStringLiteral("Checking for limit violations")};
        // Exit status 2 comes with empty standard output. The messages go to standard error and
        // are checked in command().
        QTest::newRow("no such committee")
            << QStringList{"--committee", "000-0000", "--cycle", "2018"} << 2 << QStringList{QString()};
        QTest::newRow("cycle not a year")
            << QStringList{"--committee", "123-4567", "--cycle", "next"} << 2 << QStringList{QString()};
    }

    void command()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        LimitsFixture f;
        const int ann = f.name(11, 1, QStringLiteral("ADAMS, ANN"));
        // The 2019 row falls outside the 2018 window but inside the 2020 one.
        f.row(ann, 210, 100, QDate(2018, 4, 1), "1000.00");
        f.row(ann, 210, 100, QDate(2019, 4, 1), "6450.00");
        const int mega = f.name(22, 2, QStringLiteral("MEGA SPAC"), QStringLiteral("SPAC"));
        f.row(mega, 220, 100, QDate(2018, 3, 1), "3999.00");
        f.row(mega, 220, 100, QDate(2019, 6, 1), "1.00");
        // The same individual one cent further in a second candidate committee.
        Fixtures::insertCommittee(f.dm->qeldb(), QStringLiteral("555-0001"), 1, QStringLiteral("Second"));
        // Name id 11 is reused directly for the other committees' rows, so one name id carries
        // rows under three filer IDs.
        f.name(11, 1, QStringLiteral("ADAMS, ANN"), QString(), QStringLiteral("555-0001"));
        f.row(11, 210, 100, QDate(2018, 4, 1), "1000.01", QStringLiteral("555-0001"));
        // A general committee with the same excess is never scanned.
        Fixtures::insertCommittee(f.dm->qeldb(), QStringLiteral("222-0000"), 2, QStringLiteral("General"));
        f.name(11, 1, QStringLiteral("ADAMS, ANN"), QString(), QStringLiteral("222-0000"));
        f.row(11, 210, 100, QDate(2018, 4, 1), "9000.00", QStringLiteral("222-0000"));

        const Outcome outcome = runQel(arguments);
        QVERIFY2(outcome.status == status, qPrintable(outcome.err));
        QCOMPARE(outcome.lines, lines);
        // Which message appears depends on the row: the bad cycle names the option, and the
        // unknown committee names the filer ID.
        if (status == 2)
            QVERIFY(outcome.err.contains(QStringLiteral("qel check-limits: --cycle")) ||
                    outcome.err.contains(QStringLiteral("There is no committee with filer ID 000-0000.")));
    }

    void json()
    {
        LimitsFixture f;
        const int ann = f.name(11, 1, QStringLiteral("ADAMS, ANN"));
        f.row(ann, 210, 100, QDate(2018, 4, 1), "1000.01");
        const Outcome outcome = runQel({QStringLiteral("--committee"), QStringLiteral("123-4567"),
                                        QStringLiteral("--cycle"), QStringLiteral("2018"), QStringLiteral("--json")});
        QVERIFY2(outcome.status == 1, qPrintable(outcome.err));
        // The JSON holds the same seven lines scanLines would give for one individual violation:
        // two headings, the violation at index 2, two more headings, the blank line and the
        // disclaimer.
        const QJsonObject root = QJsonDocument::fromJson(outcome.out.toUtf8()).object();
        QCOMPARE(root.value(QStringLiteral("violation")).toBool(), true);
        QCOMPARE(root.value(QStringLiteral("cycle")).toInt(), 2018);
        const QJsonArray lines = root.value(QStringLiteral("lines")).toArray();
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.at(2).toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("violation"));
        QCOMPARE(lines.at(2).toObject().value(QStringLiteral("text")).toString(),
                 QStringLiteral("Individual Contribution Limit Violation: ADAMS, ANN $0.01"));
    }
};

QEL_TEST(TestCheckLimits)
#include "tst_checklimits.moc"
