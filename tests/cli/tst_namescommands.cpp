/*
 * Runs `qel import-names` and `qel export` through `runQel`, each test on a fresh `TestDataFolder`
 * database, and checks their messages and exit statuses. Status 0 means success, 1 means a record
 * was skipped, and 2 means a refusal, a failed write or a usage error. `importThenExport` chains
 * an import, repeated imports with each `--replace` choice and both export kinds.
 * `escapesAndFailures` covers terminal escaping and a write that cannot succeed, and `usageErrors`
 * is table-driven over bad arguments.
 */
#include "CliRunner.h"
#include "TestDataFolder.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {
const QString Committee = QStringLiteral("900-0005");
// Header line of every import file: tab-separated columns, CRLF line end.
const QByteArray Header = "TYPE\tNAME\tADDRESS1\tCITY\tSTATE\tZIP\r\n";
} // namespace

// `qel export` and `qel import-names` end to end.
class TestCliNames : public QObject {
    Q_OBJECT

private slots:
    void importThenExport()
    {
        TestDataFolder folder;
        folder.createDatabase();
        QCOMPARE(runQel({"sample", "--committee", Committee, "--transactions", "40"}).status, 0);
        const QString file = folder.path() + "names.txt";
        // Two new individuals ("I") whose names the sample data does not contain, so the first
        // import adds both.
        writeText(file, Header + "I\tZZTOP, ZED\t1 A ST\tPHOENIX\tAZ\t85001\r\n"
                                 "I\tZZTOP, ZOE\t2 B ST\tPHOENIX\tAZ\t85001\r\n");

        const CliRun first = runQel({"import-names", "--committee", Committee, file});
        QVERIFY2(first.status == 0, qPrintable(first.err));
        QVERIFY(first.out.contains("Added name ZZTOP, ZED\n"));
        QVERIFY(first.out.contains("Names Added:2\n"));
        QVERIFY(first.out.endsWith("Import Complete.\n"));

        // The names exist now: without --replace the run refuses clearly; --replace none keeps them.
        const CliRun again = runQel({"import-names", "--committee", Committee, file});
        // A second import of the same names is refused with status 2 unless `--replace` says what
        // to do.
        QCOMPARE(again.status, 2);
        QVERIFY2(again.err.contains("give --replace all or --replace none"), qPrintable(again.err));
        const CliRun keep = runQel({"import-names", "--committee", Committee, "--replace", "none", file});
        QCOMPARE(keep.status, 0);
        // With `--replace none` the existing names are kept: nothing is added or updated.
        QVERIFY(keep.out.contains("Names Added:0\nNames Updated:0\n"));
        const CliRun replace = runQel({"import-names", "--committee", Committee, "--replace", "all", file});
        QCOMPARE(replace.status, 0);
        // With `--replace all` both existing names are overwritten and counted as updated.
        QVERIFY(replace.out.contains("Names Updated:2\n"));

        // A skipped record makes the exit status 1.
        const QString bad = folder.path() + "bad.txt";
        // Type "PA" is not accepted. Records are numbered from 1, counting from the first line
        // after the header.
        writeText(bad, Header + "PA\tDOE PARTNERS\t1 A ST\tPHOENIX\tAZ\t85001\r\n");
        const CliRun skipped = runQel({"import-names", "--committee", Committee, bad});
        QCOMPARE(skipped.status, 1);
        QVERIFY(skipped.out.contains("Record 1 is of invalid type (\"PA\").  Skipping.\n"));

        const QString names = folder.path() + "out.txt";
        const CliRun exported = runQel({"export", "names", "--committee", Committee, names});
        QVERIFY2(exported.status == 0, qPrintable(exported.err));
        const QByteArray text = readText(names);
        QVERIFY(text.startsWith("Type\tName\tAddress1\t"));
        // The export writes names in mixed case ("Zztop, Zed"), and an empty field follows
        // ADDRESS1.
        QVERIFY(text.contains("I\tZztop, Zed\t1 A ST\t\tPHOENIX\tAZ\t85001\t"));

        const QString filtered = folder.path() + "filtered.txt";
        const CliRun f =
            runQel({"export", "filtered", "--committee", Committee, "--min", "1", "--sort", "city,name", filtered});
        QVERIFY2(f.status == 0, qPrintable(f.err));
        QVERIFY(readText(filtered).startsWith("Type\tNAME\tADDRESS1\t"));
        // The imported names have no contributions, so the minimum of 1 excludes them.
        QVERIFY(!readText(filtered).contains("Zztop")); // no contributions
    }

    // Control characters of an imported file reach the terminal escaped; a failed export ends with status 2 and
    // its reason, and the file that was there stays.
    void escapesAndFailures()
    {
        TestDataFolder folder;
        folder.createDatabase();
        QCOMPARE(runQel({"sample", "--committee", Committee, "--transactions", "5"}).status, 0);
        const QString file = folder.path() + "bell.txt";
        // The name holds a BEL character and an ESC [2J sequence, which would clear the screen if
        // printed raw.
        writeText(file, Header + "I\tRING\a\x1b[2J, BELL\t1 A ST\tPHOENIX\tAZ\t85001\r\n");
        const CliRun imported = runQel({"import-names", "--committee", Committee, file});
        QVERIFY2(imported.status == 0, qPrintable(imported.err));
        // Both control characters are shown as \x07 and \x1b hex escapes, and the rest of the name
        // is printed as is.
        QVERIFY2(imported.out.contains("Added name RING\\x07\\x1b[2J, BELL\n"), qPrintable(imported.out));
        QVERIFY(!imported.out.contains(QLatin1Char('\a')) && !imported.out.contains(QLatin1Char('\x1b')));

        const QString taken = folder.path() + "taken.txt";
        // A folder at the export path makes the file impossible to write.
        QVERIFY(QDir().mkpath(taken));
        const CliRun failed = runQel({"export", "names", "--committee", Committee, taken});
        QCOMPARE(failed.status, 2);
        QVERIFY2(failed.err.startsWith("Error writing name data to export file!\n"), qPrintable(failed.err));
        // The reason given for the failure mentions that the path is a folder.
        QVERIFY2(failed.err.contains("folder"), qPrintable(failed.err));
        QVERIFY(failed.out.isEmpty());
        // The folder is still there: the failed export removed and replaced nothing.
        QVERIFY(QFileInfo(taken).isDir());
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown export") << QStringList{"export", "everything", "x.txt"} << "give names, contributors";
        QTest::newRow("minimum not a number")
            << QStringList{"export", "filtered", "--min", "lots", "x.txt"} << "Minimum must be an amount";
        QTest::newRow("filter on names") << QStringList{"export", "names", "--city", "PHO%", "x.txt"}
                                         << "belong to the filtered export";
        QTest::newRow("bad sort field") << QStringList{"export", "filtered", "--sort", "EMAIL", "x.txt"}
                                        << "Cannot sort by EMAIL";
        QTest::newRow("replace value") << QStringList{"import-names", "--replace", "some", "x.txt"}
                                       << "--replace takes all or none";
        // The import file is missing, so the command is refused before any name is read.
        QTest::newRow("missing import file") << QStringList{"import-names", "absent.txt"} << "File doesn't exist.";
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        TestDataFolder folder;
        // A database exists, so each refusal comes from the arguments themselves; every row must
        // end with status 2 and its message on stderr.
        folder.createDatabase();
        const CliRun run = runQel(arguments);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }
};

QEL_TEST(TestCliNames)
#include "tst_namescommands.moc"
