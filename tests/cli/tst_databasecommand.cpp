/*
 * Checks that every database command rejects bad usage, and answers --help, before it touches the
 * data folder. Each test makes an empty TestDataFolder without creating a database and runs one
 * command line. It then requires that neither the database file nor the settings file exists.
 * Usage errors must exit with status 2 and a given stderr message with stdout empty; help must
 * exit 0 with a usage text on stdout and nothing on stderr.
 */
#include "CliRunner.h"
#include "TestDataFolder.h"
#include "TestMain.h"

#include <QFile>
#include <QTest>

// Every command that works on the database checks its arguments first: help and usage errors leave an empty data
// folder as it was (no database made, no settings written).
class TestCliDatabaseCommand : public QObject {
    Q_OBJECT

private slots:
    void usageErrorsOpenNoDatabase_data()
    {
        // Each row pairs a command line with the exact start of its stderr, including the newline.
        // This checks both the wording and the "qel <command>: " prefix.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown option") << QStringList{"accounts", "--bogus"}
                                        << "qel accounts: Unknown option 'bogus'.\n";
        // Under info, --committee is reported as an unknown option.
        QTest::newRow("json alone takes no committee")
            << QStringList{"info", "--committee", "900-0002"} << "qel info: Unknown option 'committee'.\n";
        QTest::newRow("check-update stray argument")
            << QStringList{"check-update", "extra"} << "qel check-update: unexpected argument extra\n";
        QTest::newRow("register without account")
            << QStringList{"register"} << "qel register: --account N is required\n";
        QTest::newRow("statement without pdf") << QStringList{"statement"} << "qel statement: --pdf FILE is required\n";
        QTest::newRow("check-limits cycle not a year") << QStringList{"check-limits", "--cycle", "soon"}
                                                       << "qel check-limits: --cycle needs a year such as 2018\n";
        // The seed must fit in 32 unsigned bits, so -3 is refused and the message states the
        // range.
        QTest::newRow("sample bad seed") << QStringList{"sample", "--committee", "900-0002", "--transactions",
                                                        "5",      "--seed",      "-3"}
                                         << "qel sample: --seed must be a number from 0 to 4294967295\n";
        QTest::newRow("backup without file") << QStringList{"backup"} << "qel backup: give one FILE to write\n";
        QTest::newRow("restore two files")
            << QStringList{"restore", "a.qbk", "b.qbk", "--yes"} << "qel restore: unexpected argument b.qbk\n";
        QTest::newRow("restore without file")
            << QStringList{"restore", "--yes"} << "qel restore: give one FILE to read\n";
        QTest::newRow("import-names bad replace") << QStringList{"import-names", "names.txt", "--replace", "some"}
                                                  << "qel import-names: --replace takes all or none\n";
        // A missing names file is also refused with status 2, and still before any database is
        // opened.
        QTest::newRow("import-names missing file")
            << QStringList{"import-names", "no-such-names.txt"} << "qel import-names: File doesn't exist.\n";
        QTest::newRow("export unknown kind")
            << QStringList{"export", "people", "out.txt"}
            << "qel export: give names, contributors or filtered, then the FILE to write\n";
        QTest::newRow("export filter on names")
            << QStringList{"export", "names", "out.txt", "--city", "Verde"}
            << "qel export: the filter and sort options belong to the filtered export\n";
        // 02/30/2018 has the mm/dd/yyyy shape but is not a real day, so the date must be checked
        // against the calendar.
        QTest::newRow("export impossible date")
            << QStringList{"export", "filtered", "out.txt", "--entered-to", "02/30/2018"}
            << "qel export: --entered-to needs a date as mm/dd/yyyy\n";
        // Four sort fields are one more than the three allowed.
        QTest::newRow("export four sort fields")
            << QStringList{"export", "filtered", "out.txt", "--sort", "NAME,CITY,ZIP,CONTRIBUTION"}
            << "qel export: give at most three sort fields\n";
        QTest::newRow("periods without action")
            << QStringList{"periods"} << "qel periods: give list, import FILE, export FILE or new-cycle CYCLE\n";
        // list takes no further argument, so "extra" gets the same message as giving no action at
        // all.
        QTest::newRow("periods list with a file")
            << QStringList{"periods", "list", "extra"}
            << "qel periods: give list, import FILE, export FILE or new-cycle CYCLE\n";
        QTest::newRow("periods new-cycle not a year") << QStringList{"periods", "new-cycle", "next", "--yes"}
                                                      << "qel periods: new-cycle needs a year such as 2026\n";
    }

    void usageErrorsOpenNoDatabase()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        TestDataFolder folder;
        // No createDatabase call: the folder starts empty, which is what lets the two exists
        // checks show that nothing was created.
        const CliRun run = runQel(arguments);
        QCOMPARE(run.status, 2);
        // startsWith allows further text after the expected first line.
        QVERIFY2(run.err.startsWith(error), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFile::exists(folder.databasePath()));
        QVERIFY(!QFile::exists(folder.settingsPath()));
    }

    void helpOpensNoDatabase_data()
    {
        // Each row pairs a command with one option or placeholder its help must contain. This
        // shows the text is that command's own help.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("accounts") << "accounts"
                                  << "--committee <FILERID>";
        QTest::newRow("backup") << "backup"
                                << "FILE";
        QTest::newRow("check-limits") << "check-limits"
                                      << "--cycle <C>";
        QTest::newRow("check-update") << "check-update"
                                      << "--json";
        QTest::newRow("export") << "export"
                                << "--sort <FIELDS>";
        QTest::newRow("import-names") << "import-names"
                                      << "--replace <all|none>";
        QTest::newRow("info") << "info"
                              << "--json";
        QTest::newRow("periods") << "periods"
                                 << "--yes";
        QTest::newRow("register") << "register"
                                  << "--name-filter <TEXT>";
        QTest::newRow("restore") << "restore"
                                 << "--yes";
        QTest::newRow("sample") << "sample"
                                << "--transactions <N>";
        QTest::newRow("statement") << "statement"
                                   << "--pdf <FILE>";
    }

    void helpOpensNoDatabase()
    {
        QFETCH(QString, command);
        QFETCH(QString, mentions);
        TestDataFolder folder;
        const CliRun run = runQel({command, QStringLiteral("--help")});
        QCOMPARE(run.status, 0);
        // The help must begin with a usage line that names the command.
        QVERIFY2(run.out.startsWith(QStringLiteral("Usage: qel %1 [options]").arg(command)), qPrintable(run.out));
        QVERIFY2(run.out.contains(mentions), qPrintable(run.out));
        QVERIFY(run.err.isEmpty());
        QVERIFY(!QFile::exists(folder.databasePath()));
        QVERIFY(!QFile::exists(folder.settingsPath()));
    }
};

QEL_TEST(TestCliDatabaseCommand)
#include "tst_databasecommand.moc"
