/*
 * Runs the qel pre-filing check on one sample committee and compares its findings with what other
 * commands print. initTestCase builds a single database of seeded sample data that every slot
 * shares, and m_folder keeps it alive for the whole run. sampleQuarter checks the JSON findings
 * for inner consistency, then against the rows the schedules command prints for the same quarter,
 * then against the text output. exitStatus covers the other exit codes: 0 when nothing is found,
 * and 2 for an unknown period or a bad date.
 */
#include "CliRunner.h"
#include "TestDataFolder.h"
#include "TestMain.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

namespace {
// Filer ID of the committee that sample creates and every command here refers to.
const QString Committee = QStringLiteral("900-0007");

// Parses standard output; output that is not JSON gives an empty document, so later lookups return
// empty values and the checks fail.
QJsonDocument json(const CliRun &run)
{
    return QJsonDocument::fromJson(run.out.toUtf8());
}

// The same cycle-2018, period-9 arguments are used for both the check and schedules, so the two
// commands describe one and the same report.
QStringList quarter(const char *command)
{
    return {QLatin1String(command), QStringLiteral("--committee"), Committee,          QStringLiteral("--cycle"),
            QStringLiteral("2018"), QStringLiteral("--period"),    QStringLiteral("9")};
}
} // namespace

// `qel review`: the review before filing from the command line, on the sample committee.
class TestReviewCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Held in a member so the database outlives this slot and serves every test that follows.
        m_folder = std::make_unique<TestDataFolder>();
        m_folder->createDatabase();
        // 600 transactions with fixed seed 3 give the same sample data on every run, so the
        // findings compared below stay stable.
        const CliRun sample = runQel({QStringLiteral("sample"), QStringLiteral("--committee"), Committee,
                                      QStringLiteral("--transactions"), QStringLiteral("600"), QStringLiteral("--seed"),
                                      QStringLiteral("3")});
        QVERIFY2(sample.status == 0, qPrintable(sample.err));
    }

    // The 2018 2nd quarter of the sample lists its gaps, exits 1, and the JSON agrees with the schedules the report
    // prints: every itemized contributor printed "<<occupation not specified>>" is questioned, and every bill from
    // before the quarter still owed at its end.
    void sampleQuarter()
    {
        const CliRun run = runQel(quarter("review") << QStringLiteral("--json"));
        // Exit 1 means findings were reported; the sample quarter is expected to have some.
        QVERIFY2(run.status == 1, qPrintable(run.err + run.out));
        const QJsonObject root = json(run).object();
        QCOMPARE(root.value(QStringLiteral("report")).toString(), QStringLiteral("2018 2nd Quarter Report"));
        const QJsonArray findings = root.value(QStringLiteral("findings")).toArray();
        QVERIFY(!findings.isEmpty());
        int errors = 0;
        int warnings = 0;
        QSet<QString> withoutOccupation;
        QSet<int> oldBills;
        bool late = false;
        // Counts severities one by one, to compare with the totals the root object states.
        for (const QJsonValue &value : findings) {
            const QJsonObject f = value.toObject();
            const QString severity = f.value(QStringLiteral("severity")).toString();
            QVERIFY(severity == QLatin1String("error") || severity == QLatin1String("warning"));
            (severity == QLatin1String("error") ? errors : warnings)++;
            QVERIFY(!f.value(QStringLiteral("problem")).toString().isEmpty());
            QVERIFY(!f.value(QStringLiteral("fix")).toString().isEmpty());
            const QString rule = f.value(QStringLiteral("rule")).toString();
            const QString subject = f.value(QStringLiteral("subject")).toString();
            // A finding about a name must carry a positive nameId, and one about an entry a
            // positive transId, so each finding can be traced to its record.
            if (subject == QLatin1String("name"))
                QVERIFY(f.value(QStringLiteral("nameId")).toInt() > 0);
            if (subject == QLatin1String("entry"))
                QVERIFY(f.value(QStringLiteral("transId")).toInt() > 0);
            // Occupation findings are keyed by their "concerns" text, which is matched below
            // against the first line of a printed address.
            if (rule == QLatin1String("contributor-details") &&
                f.value(QStringLiteral("problem")).toString().contains(QLatin1String("occupation")))
                withoutOccupation.insert(f.value(QStringLiteral("concerns")).toString());
            if (rule == QLatin1String("old-unpaid-bill"))
                oldBills.insert(f.value(QStringLiteral("transId")).toInt());
            if (rule == QLatin1String("filed-late")) {
                late = true;
                // The expected day count runs up to today, so the message changes daily; 10 days
                // past the last filing day gives "Filed 10 days after the last filing day, ...".
                const qint64 days = QDate(2018, 7, 16).daysTo(QDate::currentDate());
                QCOMPARE(f.value(QStringLiteral("problem")).toString(),
                         QStringLiteral("Filed %1 days after the last filing day, 07/16/2018.").arg(days));
            }
        }
        QCOMPARE(root.value(QStringLiteral("errors")).toInt(), errors);
        QCOMPARE(root.value(QStringLiteral("warnings")).toInt(), warnings);
        QVERIFY(late);

        const CliRun schedules = runQel(quarter("schedules") << QStringLiteral("--json"));
        QVERIFY2(schedules.status == 0, qPrintable(schedules.err));
        QSet<QString> printedWithoutOccupation;
        QSet<int> printedOldBills;
        for (const QJsonValue &value : json(schedules).array()) {
            const QJsonObject schedule = value.toObject();
            const QString name = schedule.value(QStringLiteral("Name")).toString();
            for (const QJsonValue &rowValue : schedule.value(QStringLiteral("rows")).toArray()) {
                const QJsonObject row = rowValue.toObject();
                const QString lines = row.value(QStringLiteral("AddressML")).toString();
                // Schedules whose names start with A-, except A-9, are the contributor lists; the
                // first line of AddressML is the contributor's name, which matches "concerns".
                if (name.startsWith(QLatin1String("A-")) && name != QLatin1String("A-9") &&
                    lines.contains(QLatin1String("<<occupation not specified>>")))
                    printedWithoutOccupation.insert(lines.section(QLatin1Char('\n'), 0, 0));
                // F-3 rows dated before the quarter's first day are bills carried in from earlier
                // and still owed, which is what the old-unpaid-bill findings must match.
                if (name == QLatin1String("F-3") && QDate::fromString(row.value(QStringLiteral("TRANSDATE")).toString(),
                                                                      QStringLiteral("MM/dd/yyyy")) < QDate(2018, 4, 1))
                    printedOldBills.insert(row.value(QStringLiteral("TRANSID")).toInt());
            }
        }
        // Set equality fails both when a printed gap has no finding and when a finding has no
        // printed row.
        QCOMPARE(withoutOccupation, printedWithoutOccupation);
        QCOMPARE(oldBills, printedOldBills);
        QVERIFY(!oldBills.isEmpty());

        // The text lists the same findings, one line and one fix line each.
        const CliRun text = runQel(quarter("review"));
        QCOMPARE(text.status, 1);
        // SkipEmptyParts drops blank lines, leaving a header plus two lines per finding; 3
        // findings would give 7 lines.
        const QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.first(),
                 QStringLiteral("2018 2nd Quarter Report: %1 errors, %2 warnings").arg(errors).arg(warnings));
        QCOMPARE(lines.size(), 1 + 2 * findings.size());
        // Errors come first, so the first finding line starts with ERROR whenever any error
        // exists.
        QVERIFY(lines.at(1).startsWith(errors > 0 ? QLatin1String("ERROR") : QLatin1String("WARNING")));
    }

    // Exit status: 0 when nothing is found (a custom report of a quiet month long before the sample's books), 2 on
    // a period that does not exist or a bad date.
    void exitStatus_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        // A custom report on a month before any sample data, so no rule finds anything and the
        // report takes its name from --name.
        QTest::newRow("nothing found") << QStringList{QStringLiteral("--custom"),    QStringLiteral("--cycle-start"),
                                                      QStringLiteral("01/01/2010"),  QStringLiteral("--begin"),
                                                      QStringLiteral("01/01/2010"),  QStringLiteral("--end"),
                                                      QStringLiteral("01/31/2010"),  QStringLiteral("--name"),
                                                      QStringLiteral("Quiet Month"), QStringLiteral("--filing-desc"),
                                                      QStringLiteral("January 2010")}
                                       << 0 << "";
        QTest::newRow("unknown period") << QStringList{QStringLiteral("--cycle"), QStringLiteral("2018"),
                                                       QStringLiteral("--period"), QStringLiteral("99")}
                                        << 2 << "There is no period 99 in cycle 2018.";
        QTest::newRow("bad date") << QStringList{QStringLiteral("--custom"), QStringLiteral("--begin"),
                                                 QStringLiteral("13/45/2018")}
                                  << 2 << "qel review: Invalid date: --begin 13/45/2018";
    }
    void exitStatus()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, error);
        // The common prefix with --json goes before each row's arguments, so every case uses the
        // same committee and output form.
        const CliRun run = runQel(
            QStringList{QStringLiteral("review"), QStringLiteral("--committee"), Committee, QStringLiteral("--json")} +
            arguments);
        QVERIFY2(run.status == status, qPrintable(run.err + run.out));
        if (status == 0) {
            const QJsonObject root = json(run).object();
            QCOMPARE(root.value(QStringLiteral("errors")).toInt(), 0);
            QCOMPARE(root.value(QStringLiteral("warnings")).toInt(), 0);
            QVERIFY(root.value(QStringLiteral("findings")).toArray().isEmpty());
            QCOMPARE(root.value(QStringLiteral("report")).toString(), QStringLiteral("Quiet Month"));
        } else {
            // On failure the reason goes to standard error and standard output stays empty, so
            // scripts reading the JSON get nothing partial.
            QVERIFY2(run.err.contains(error), qPrintable(run.err));
            QVERIFY(run.out.isEmpty());
        }
    }

private:
    std::unique_ptr<TestDataFolder> m_folder;
};

QEL_TEST(TestReviewCommand)
#include "tst_reviewcommand.moc"
