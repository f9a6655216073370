/*
 * Tests the backup and restore commands end to end, run in-process through runQel on a fresh test
 * database that the sample command fills. They check the printed counts, and that a restore
 * without --yes changes nothing. They also check that a connected isql-fb session blocks a
 * restore, and that each failure ends with status 2 while the data stays. Backups are compared
 * with their second line removed, because that line holds the time.
 */
#include "CliRunner.h"
#include "TestDataFolder.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "core/Database.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {
const QString Committee = QStringLiteral("900-0003");

// Each call adds rows to the same committee, so sample(60) and then sample(15) leave 75
// transactions.
CliRun sample(int transactions)
{
    return runQel({QStringLiteral("sample"), QStringLiteral("--committee"), Committee, QStringLiteral("--transactions"),
                   QString::number(transactions)});
}

// The file without its header time.
QByteArray withoutTime(QByteArray file)
{
    // Splitting on "\n" keeps every "\r", so the join gives back the exact bytes apart from the
    // removed line.
    QList<QByteArray> lines = file.split('\n');
    // A file of a single line comes back unchanged.
    if (lines.size() > 1)
        lines.removeAt(1);
    return lines.join('\n');
}
} // namespace

// `qel backup` and `qel restore` end to end.
class TestCliBackup : public QObject {
    Q_OBJECT

private slots:
    void backupAndRestore()
    {
        TestDataFolder folder;
        folder.createDatabase();
        QCOMPARE(sample(60).status, 0);
        const QString first = folder.path() + QStringLiteral("first.zob");
        const CliRun backup = runQel({QStringLiteral("backup"), first});
        QVERIFY2(backup.status == 0, qPrintable(backup.err));
        QVERIFY(backup.out.contains(QStringLiteral(": 1 committees, ")));
        QVERIFY(backup.out.contains(QStringLiteral(", 60 transactions")));
        // The header line ends in CRLF, and this check reads the raw bytes.
        QVERIFY(readText(first).startsWith("!HDR\tPROD\tVER\tNAME\tDATE\r\n"));

        // More data after the backup; without --yes the restore shows what the file holds beside what the database
        // holds, refuses and changes nothing.
        QCOMPARE(sample(15).status, 0);
        const QString second = folder.path() + QStringLiteral("second.zob");
        // Without --yes the command ends with status 2 after writing the comparison to stderr.
        const CliRun refused = runQel({QStringLiteral("restore"), first});
        QCOMPARE(refused.status, 2);
        QVERIFY2(
            refused.err.contains(QStringLiteral("Restoring data will delete all data from your current database.")),
            qPrintable(refused.err));
        // 60 against 75 shows the comparison reads both the file and the live database.
        QVERIFY2(refused.err.contains(QStringLiteral("\nTransactions: 60 in the file, 75 in the database now\n")),
                 qPrintable(refused.err));
        QVERIFY(refused.err.startsWith(QStringLiteral("Committees: 1 in the file, 1 in the database now\n")));
        QVERIFY(refused.out.isEmpty());
        QCOMPARE(runQel({QStringLiteral("backup"), second}).status, 0);
        // The two backups differ before the restore, so the later match shows the restore really
        // changed the data.
        QVERIFY(withoutTime(readText(second)) != withoutTime(readText(first)));

        const CliRun restored = runQel({QStringLiteral("restore"), first, QStringLiteral("--yes")});
        QVERIFY2(restored.status == 0, qPrintable(restored.err));
        QVERIFY(restored.err.contains(QStringLiteral("\nTransactions: 60 in the file, 75 in the database now\n")));
        QVERIFY(restored.out.startsWith(QStringLiteral("Restored from ")));
        QVERIFY(restored.out.contains(QStringLiteral(", 60 transactions")));
        QCOMPARE(runQel({QStringLiteral("backup"), second}).status, 0);
        // After the restore, a fresh backup equals the first one apart from its time line.
        QCOMPARE(withoutTime(readText(second)), withoutTime(readText(first)));
    }

    // With another program connected to the database `qel restore --yes` refuses, names it and changes nothing;
    // once it has gone the restore goes through.
    void refusedWhileAnotherProgramIsConnected()
    {
        const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
        // The test is skipped where the Firebird command-line client is missing.
        if (isql.isEmpty())
            QSKIP("isql-fb (firebird3.0-utils) is not installed");
        TestDataFolder folder;
        folder.createDatabase();
        QCOMPARE(sample(5).status, 0);
        const QString file = folder.path() + QStringLiteral("five.zob");
        QCOMPARE(runQel({QStringLiteral("backup"), file}).status, 0);
        QCOMPARE(sample(3).status, 0);

        QProcess other;
        QStringList arguments{QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("sysdba")};
        // The password is passed only when the environment sets one; otherwise only the user is
        // given.
        if (qEnvironmentVariableIsSet("QEL_DB_PASSWORD"))
            arguments << QStringLiteral("-password") << qEnvironmentVariable("QEL_DB_PASSWORD");
        // It keeps its connection until its input ends.
        other.start(isql, arguments << folder.connectionPath());
        {
            ConnectionParams params;
            params.databasePath = folder.connectionPath();
            params.password = qEnvironmentVariable("QEL_DB_PASSWORD");
            const QSqlDatabase db = Database::open(QStringLiteral("clibackup"), params);
            // Polls for up to two minutes until another attachment shows, so the restore below
            // meets a live connection.
            QTRY_VERIFY_WITH_TIMEOUT(!Database::otherAttachments(db).isEmpty(), 120000);
        }
        // The block above has already ended db; removeDatabase needs every handle on the
        // connection gone.
        QSqlDatabase::removeDatabase(QStringLiteral("clibackup"));
        const CliRun refused = runQel({QStringLiteral("restore"), file, QStringLiteral("--yes")});
        QCOMPARE(refused.status, 2);
        QVERIFY2(refused.err.contains(QStringLiteral(
                     "The restore needs the database to itself, and other programs are connected to it:\nSYSDBA: ")),
                 qPrintable(refused.err));
        // The refusal names the other program together with its process.
        QVERIFY2(refused.err.contains(QStringLiteral("isql-fb (process ")), qPrintable(refused.err));
        QVERIFY2(refused.err.contains(QStringLiteral("Nothing was restored; the data is as it was.")),
                 qPrintable(refused.err));
        QVERIFY(refused.out.isEmpty());
        const QString kept = folder.path() + QStringLiteral("kept.zob");
        // Still 8 transactions, the 5 backed up plus 3 added later, so the refused restore touched
        // nothing.
        QVERIFY(runQel({QStringLiteral("backup"), kept}).out.contains(QStringLiteral(", 8 transactions")));

        // Ending isql-fb's input makes it disconnect and exit, which frees the database.
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(120000));
        const CliRun restored = runQel({QStringLiteral("restore"), file, QStringLiteral("--yes")});
        QVERIFY2(restored.status == 0, qPrintable(restored.err));
        // The comparison shows the 8 transactions present before the restore replaces them with 5.
        QVERIFY(restored.err.contains(QStringLiteral("\nTransactions: 5 in the file, 8 in the database now\n")));
        QVERIFY(restored.out.contains(QStringLiteral(", 5 transactions")));
    }

    // Each row gives the arguments, with FILE as a placeholder, the content written to FILE unless
    // it is empty, and the text expected in stderr.
    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("fileContent");
        QTest::addColumn<QString>("error");
        QTest::newRow("backup without file")
            << QStringList{QStringLiteral("backup")} << QByteArray() << "qel backup: give one FILE to write";
        QTest::newRow("restore without file") << QStringList{QStringLiteral("restore"), QStringLiteral("--yes")}
                                              << QByteArray() << "qel restore: give one FILE to read";
        // FILE is made a plain file, so no path below it can be created.
        QTest::newRow("backup into a file's folder")
            << QStringList{QStringLiteral("backup"), QStringLiteral("FILE/backup.zob")} << QByteArray("plain")
            << "Error writing backup file. Disk may be full.\n";
        // Only the start of the message is checked.
        QTest::newRow("restore of a missing file")
            << QStringList{QStringLiteral("restore"), QStringLiteral("missing.zob"), QStringLiteral("--yes")}
            << QByteArray() << "File error: ";
        QTest::newRow("restore of another file")
            << QStringList{QStringLiteral("restore"), QStringLiteral("FILE"), QStringLiteral("--yes")}
            << QByteArray("a,b\r\n1,2\r\n") << "Error: invalid backup file\nLine 1 of the file should begin with !HDR.";
        // The second line lacks its CRLF, so the file counts as cut short.
        QTest::newRow("restore of a file cut short")
            << QStringList{QStringLiteral("restore"), QStringLiteral("FILE"), QStringLiteral("--yes")}
            << QByteArray("!HDR\tPROD\tVER\tNAME\tDATE\r\nHDR\tRAREZADA RA")
            << "Error: the backup file is cut short, not a complete backup\nLine 2 of the file ends without its line "
               "end.";
    }

    // Failures end with status 2 and their message; the data stays.
    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, fileContent);
        QFETCH(QString, error);
        TestDataFolder folder;
        folder.createDatabase();
        QCOMPARE(sample(5).status, 0);
        const QString file = folder.path() + QStringLiteral("input.txt");
        // Empty content writes no file, so FILE names a path that does not exist.
        if (!fileContent.isEmpty())
            writeText(file, fileContent);
        for (QString &argument : arguments)
            argument.replace(QLatin1String("FILE"), file);
        const CliRun run = runQel(arguments);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
        const QString kept = folder.path() + QStringLiteral("kept.zob");
        // A fresh backup still counting 5 transactions shows the failed command changed no data.
        const CliRun check = runQel({QStringLiteral("backup"), kept});
        QVERIFY(check.out.contains(QStringLiteral(", 5 transactions")));
    }
};

QEL_TEST(TestCliBackup)
#include "tst_backup.moc"
