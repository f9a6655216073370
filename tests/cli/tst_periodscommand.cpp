/*
 * Runs the `qel periods` actions (list, new-cycle, export, import) against a fresh test database
 * in each test and checks their JSON, text, files and exit codes. The tests rely on the calendar
 * that createDatabase stores: cycle 2024 holds 11 periods, and the listed cycles run from 2010 to
 * 2024. Status 0 is success, 1 is refused data or a refused store, and 2 is bad usage with a "qel
 * periods: " prefix on standard error.
 */
#include "CliRunner.h"
#include "TestDataFolder.h"
#include "TestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// For output that is not a JSON object this gives an empty object, so later lookups yield empty
// arrays and the checks fail on their sizes.
QJsonObject json(const CliRun &run)
{
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

CliRun periods(const QStringList &arguments)
{
    return runQel(QStringList{QStringLiteral("periods")} + arguments);
}
} // namespace

// `qel periods`: the reporting calendar from the command line.
class TestPeriodsCommand : public QObject {
    Q_OBJECT

private slots:
    void listsACycleAsJson()
    {
        TestDataFolder folder;
        folder.createDatabase();
        const CliRun run = periods({"list", "--cycle", "2024", "--json"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QJsonObject root = json(run);
        const QJsonArray list = root.value(QStringLiteral("periods")).toArray();
        // 11 periods for the cycle. The first covers the first quarter of the year before the
        // cycle year, and its filing window runs from 04/01 to 04/17, just after the period ends.
        QCOMPARE(list.size(), 11);
        QCOMPARE(list.first().toObject(), (QJsonObject{{"cycle", 2024},
                                                       {"period", 1},
                                                       {"name", "2023 1st Quarter Report"},
                                                       {"begin", "01/01/2023"},
                                                       {"end", "03/31/2023"},
                                                       {"filing_begin", "04/01/2023"},
                                                       {"filing_end", "04/17/2023"},
                                                       {"special", "N"}}));
        const QJsonArray limits = root.value(QStringLiteral("limits")).toArray();
        QCOMPARE(limits.size(), 2);
        // Limits are strings with two decimals, e.g. "6650.00", while type is a number.
        QCOMPARE(limits.first().toObject().value(QStringLiteral("local")).toString(), QStringLiteral("6650.00"));
        QCOMPARE(limits.first().toObject().value(QStringLiteral("type")).toInt(), 1);

        // Without --cycle every stored cycle is listed, in ascending order by the first and last
        // entries.
        const CliRun all = periods({"list", "--json"});
        const QJsonArray every = json(all).value(QStringLiteral("periods")).toArray();
        QCOMPARE(every.first().toObject().value(QStringLiteral("cycle")).toInt(), 2010);
        QCOMPARE(every.last().toObject().value(QStringLiteral("cycle")).toInt(), 2024);
        const CliRun text = periods({"list", "--cycle", "2024"});
        QVERIFY(text.out.startsWith(QStringLiteral("Cycle 2024\n")));
        QVERIFY(text.out.contains(QStringLiteral("2024 Pre-General Report")));
    }

    void newCycleIsStoredOnlyWithYes()
    {
        TestDataFolder folder;
        folder.createDatabase();
        // Without --yes new-cycle only shows the proposed calendar; the list for 2026 stays empty
        // afterwards.
        const CliRun shown = periods({"new-cycle", "2026", "--json"});
        QVERIFY2(shown.status == 0, qPrintable(shown.err));
        const QJsonArray proposed = json(shown).value(QStringLiteral("periods")).toArray();
        QCOMPARE(proposed.size(), 11);
        // The proposal for 2026 starts with a period named after 2025, and its 11th period's
        // filing ends on 01/16/2027.
        QCOMPARE(proposed.at(0).toObject().value(QStringLiteral("name")).toString(),
                 QStringLiteral("2025 1st Quarter Report"));
        QCOMPARE(proposed.at(10).toObject().value(QStringLiteral("filing_end")).toString(),
                 QStringLiteral("01/16/2027"));
        QVERIFY(
            json(periods({"list", "--cycle", "2026", "--json"})).value(QStringLiteral("periods")).toArray().isEmpty());

        const CliRun stored = periods({"new-cycle", "2026", "--yes"});
        QVERIFY2(stored.status == 0, qPrintable(stored.err));
        QCOMPARE(json(periods({"list", "--cycle", "2026", "--json"})).value(QStringLiteral("periods")).toArray().size(),
                 11);

        const CliRun again = periods({"new-cycle", "2026", "--yes"});
        // Storing a cycle that already has periods is refused with status 1, not the usage status
        // 2, because the arguments themselves are valid.
        QCOMPARE(again.status, 1);
        QCOMPARE(again.err.trimmed(), QStringLiteral("Cycle 2026 already has periods or limits."));
    }

    void exportImportAndARefusedFile()
    {
        TestDataFolder folder;
        folder.createDatabase();
        const QString path = folder.path() + QStringLiteral("calendar.txt");
        QCOMPARE(periods({"export", path}).status, 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray exported = file.readAll();
        file.close();
        // The export is tab-separated text whose first line is a header starting with "!PERIODS".
        QVERIFY(exported.startsWith("!PERIODS\tCYCLE\tPERIODID\t"));

        // Importing the unchanged export must succeed.
        const CliRun imported = periods({"import", path});
        QVERIFY2(imported.status == 0, qPrintable(imported.err));

        QByteArray broken = exported;
        // Gives the 2024 period 11 begin date a two-digit year. The check that follows makes sure
        // the pattern was found; otherwise the original file would be imported again.
        broken.replace("\t2024\t11\t2024 4th Quarter Report\t10/20/2024",
                       "\t2024\t11\t2024 4th Quarter Report\t10/20/24");
        QVERIFY(broken != exported);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(broken);
        file.close();
        const CliRun refused = periods({"import", path});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains(QStringLiteral(", column BEGINDATE: \"10/20/24\" is not a date in the form "
                                                     "mm/dd/yyyy.")),
                 qPrintable(refused.err));
        // After the refused import the 2024 period 11 row still begins on 10/20/2024, so the bad
        // date reached the database neither whole nor in part.
        QCOMPARE(json(periods({"list", "--cycle", "2024", "--json"}))
                     .value(QStringLiteral("periods"))
                     .toArray()
                     .last()
                     .toObject()
                     .value(QStringLiteral("begin"))
                     .toString(),
                 QStringLiteral("10/20/2024"));

        // A NUL in a period name is refused with its line, not passed to the database.
        QByteArray nul = exported;
        // The explicit length of 25 keeps the NUL inside the replacement; read as a plain C
        // string, the text would end at "4th".
        nul.replace("\t2024 4th Quarter Report\t", QByteArray("\t2024 4th\0Quarter Report\t", 25));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(nul);
        file.close();
        const CliRun control = periods({"import", path});
        QCOMPARE(control.status, 1);
        QVERIFY2(control.err.contains(QStringLiteral(", column PERIODNAME: The period name holds a control character "
                                                     "(\\x00).")),
                 qPrintable(control.err));
        // The refusal does not mention SQL, so the name is stopped while the file is read.
        QVERIFY(!control.err.contains(QStringLiteral("SQL")));
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Five kinds of misuse: no action, an unknown action, an import without a file, and a
        // cycle that is not a year for new-cycle or list.
        QTest::newRow("no action") << QStringList{};
        QTest::newRow("unknown action") << QStringList{"rename"};
        QTest::newRow("import without a file") << QStringList{"import"};
        QTest::newRow("new cycle not a year") << QStringList{"new-cycle", "next"};
        QTest::newRow("list of a cycle not a year") << QStringList{"list", "--cycle", "x"};
    }

    void badUsage()
    {
        QFETCH(QStringList, arguments);
        TestDataFolder folder;
        folder.createDatabase();
        const CliRun run = periods(arguments);
        QCOMPARE(run.status, 2);
        QVERIFY(run.err.startsWith(QStringLiteral("qel periods: ")));
    }
};

QEL_TEST(TestPeriodsCommand)
#include "tst_periodscommand.moc"
