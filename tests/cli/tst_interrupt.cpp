/*
 * Starts the real `qel` on long jobs (sample data, a restore, a names import, a report or a
 * backup) and waits until each job is visibly under way. It then sends SIGINT or SIGTERM and
 * expects a normal exit with 128 plus the signal number, "Interrupted" on stderr and nothing on
 * stdout. Afterwards it checks that nothing of the job was kept. The database is read back through
 * the test's own connections (`storedRows`, `contents`), and an output file is checked byte for
 * byte. Each test builds its own `TestDataFolder`, so no run sees another's database.
 */
#include "TestDataFolder.h"
#include "TestMain.h"
#include "TestProcess.h"

#include "core/Database.h"
#include "core/Sql.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {
const QString Committee = QStringLiteral("900-0009");
// Path of the `qel` binary, fixed when the tests are compiled.
const QString Qel = QStringLiteral(QEL_CLI_PATH);

// Rows of the tables a sample job writes, read by a connection of the test's own.
int storedRows(const QString &databasePath)
{
    ConnectionParams params;
    params.databasePath = databasePath;
    int rows = 0;
    {
        // The connection lives in this inner block so its handle is gone before `removeDatabase`
        // below; removing a connection while a `QSqlDatabase` copy still exists makes Qt warn and
        // leaves it in use.
        const QSqlDatabase db = Database::open(QStringLiteral("interrupt-check"), params);
        // The three counts are summed, so a result of 0 means every one of the tables is empty.
        for (const char *table : {"ORGS", "NAMELIST", "TRANSACT"})
            rows += Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("interrupt-check"));
    return rows;
}
// What the database holds, row by row in outline: every committee, name and transaction with its amount.
QString contents(const QString &databasePath)
{
    ConnectionParams params;
    params.databasePath = databasePath;
    QString text;
    {
        const QSqlDatabase db = Database::open(QStringLiteral("interrupt-contents"), params);
        // Each row is tagged O, N or T and carries its filer id, an id and a name or amount. The
        // amount is cast to text so all three branches share the fourth column's type. Ordering by
        // tag, filer and id makes two snapshots of the same data give the same string.
        QSqlQuery query =
            Sql::select(db, QStringLiteral("SELECT 'O', FILERID, 0, NAME FROM ORGS UNION ALL "
                                           "SELECT 'N', FILERID, NAMEID, NAME FROM NAMELIST UNION ALL "
                                           "SELECT 'T', FILERID, TRANSID, CAST(AMOUNT AS VARCHAR(30)) FROM TRANSACT "
                                           "ORDER BY 1, 2, 3"));
        // A committee row becomes for example "O\t900-0009\t0\tNAME\n": values are trimmed, tabs
        // go between the four columns and a newline follows the last.
        while (query.next())
            for (int c = 0; c < 4; ++c)
                text += query.value(c).toString().trimmed() + (c == 3 ? QLatin1Char('\n') : QLatin1Char('\t'));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("interrupt-contents"));
    return text;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A short write fails the check, so the job never reads a truncated input file.
    QCOMPARE(file.write(bytes), bytes.size());
}
} // namespace

// `qel` stops a long job when the system asks it to end, and keeps nothing of it.
class TestCliInterrupt : public QObject {
    Q_OBJECT

private slots:
    void sampleStopsAndRollsBack_data()
    {
        // Signals are sent in list order; the exit code may be any of `exitCodes`.
        QTest::addColumn<QList<int>>("signalNumbers");
        QTest::addColumn<QList<int>>("exitCodes");
        QTest::addColumn<bool>("saysInterrupted");
        // 130 is 128 + SIGINT (2) and 143 is 128 + SIGTERM (15), the shell's convention for a
        // signal-ended process.
        QTest::newRow("SIGINT") << QList<int>{SIGINT} << QList<int>{130} << true;
        QTest::newRow("SIGTERM") << QList<int>{SIGTERM} << QList<int>{143} << true;
        // The second request does not wait for the rollback: the process ends at once, with the status of
        // whichever of the two its threads took second.
        QTest::newRow("SIGINT, then SIGTERM while stopping")
            << QList<int>{SIGINT, SIGTERM} << QList<int>{130, 143} << false;
    }

    void sampleStopsAndRollsBack()
    {
        QFETCH(QList<int>, signalNumbers);
        QFETCH(QList<int>, exitCodes);
        QFETCH(bool, saysInterrupted);
        TestDataFolder folder;
        // Only `makedb` runs first, so the database starts with no rows and any row found
        // afterwards came from the interrupted job.
        const TestProcess::Result made = TestProcess::run(Qel, {QStringLiteral("makedb"), folder.databasePath()});
        QVERIFY2(made.finished && made.exitCode == 0, qPrintable(made.err));

        QProcess sample;
        // 200000 transactions keep the job busy well past the moment the signal is sent.
        sample.start(Qel, {QStringLiteral("sample"), QStringLiteral("--committee"), Committee,
                           QStringLiteral("--transactions"), QStringLiteral("200000")});
        QVERIFY(sample.waitForStarted());
        // The job has begun writing rows once it logs its start.
        QVERIFY2(TestProcess::waitForLog(folder.path(), QStringLiteral("Sample data for ") + Committee, sample),
                 qPrintable(sample.readAllStandardError()));
        // With two signals they go back to back, so the second arrives while the first is still
        // being handled.
        for (const int number : signalNumbers)
            TestProcess::sendSignal(sample, number);
        const TestProcess::Result result = TestProcess::finish(sample);

        QVERIFY(result.finished);
        QCOMPARE(result.exitStatus, QProcess::NormalExit);
        QVERIFY2(exitCodes.contains(result.exitCode), qPrintable(QString::number(result.exitCode)));
        QCOMPARE(result.err.contains(QStringLiteral("Interrupted")), saysInterrupted);
        // Empty stdout means the job reported no result of its own.
        QVERIFY2(result.out.isEmpty(), qPrintable(result.out));
        // Zero rows in all three tables: the rollback took back everything the job had written,
        // not just its last part.
        QCOMPARE(storedRows(folder.databasePath()), 0);
    }

    // A restore and a names import stop at their next row: the database holds exactly what it held before.
    void writersStopAndRollBack_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("restore, SIGINT") << QStringLiteral("restore") << int(SIGINT) << 130;
        QTest::newRow("restore, SIGTERM") << QStringLiteral("restore") << int(SIGTERM) << 143;
        QTest::newRow("names import, SIGINT") << QStringLiteral("import-names") << int(SIGINT) << 130;
        QTest::newRow("names import, SIGTERM") << QStringLiteral("import-names") << int(SIGTERM) << 143;
    }

    void writersStopAndRollBack()
    {
        QFETCH(QString, job);
        QFETCH(int, signalNumber);
        QFETCH(int, exitCode);
        TestDataFolder folder;
        // Forty sampled transactions give the database content that an interrupted job must leave
        // exactly as it was.
        folder.createDatabase();
        const TestProcess::Result sampled =
            TestProcess::run(Qel, {QStringLiteral("sample"), QStringLiteral("--committee"), Committee,
                                   QStringLiteral("--transactions"), QStringLiteral("40")});
        QVERIFY2(sampled.finished && sampled.exitCode == 0, qPrintable(sampled.err));
        const QString before = contents(folder.databasePath());
        // Checks that the snapshot really holds transactions of the committee, so the final
        // comparison is not made between two empty strings.
        QVERIFY(before.contains(QStringLiteral("T\t") + Committee));

        // Files far too long to be done before the signal arrives.
        constexpr int Rows = 150000;
        const QString file = folder.path() + QStringLiteral("input.txt");
        QStringList arguments{job};
        QString started;
        if (job == QLatin1String("restore")) {
            // A real backup is taken only for its first two lines, which become the header of the
            // crafted restore file.
            const TestProcess::Result backup = TestProcess::run(Qel, {QStringLiteral("backup"), file});
            QVERIFY2(backup.finished && backup.exitCode == 0, qPrintable(backup.err));
            QFile written(file);
            QVERIFY(written.open(QIODevice::ReadOnly));
            // The header of a real backup; one committee, one name and many transactions of another committee.
            QByteArray bytes = written.readLine();
            bytes += written.readLine();
            // After the header come one committee 900-0001, one name and then `Rows` transactions.
            // Transaction t has TRANSID and MASTERTRANSID both t, an amount of 10, name 1 and
            // accounts 100 and 210.
            bytes += "!ORGS\tFILERID\tNAME\r\nORGS\t900-0001\tBIG COMMITTEE\r\n"
                     "!NAMELIST\tFILERID\tNAMEID\tNAMETYPEID\tNAME\r\nNAMELIST\t900-0001\t1\t1\tDOE, JANE\r\n"
                     "!TRANSACT\tFILERID\tTRANSID\tMASTERTRANSID\tTRANSDATE\tAMOUNT\tNAMEID\tCREDITACCOUNTID\t"
                     "DEBITACCOUNTID\r\n";
            for (int t = 1; t <= Rows; ++t)
                bytes += "TRANSACT\t900-0001\t" + QByteArray::number(t) + '\t' + QByteArray::number(t) +
                         "\t05/01/2018\t10\t1\t100\t210\r\n";
            // The backup is closed before `writeFile` reopens the same path for writing and
            // replaces its content.
            written.close();
            writeFile(file, bytes);
            arguments << file << QStringLiteral("--yes");
            started = QStringLiteral("Restoring the backup ");
        } else {
            QByteArray bytes = "TYPE\tNAME\tADDRESS1\tCITY\tSTATE\tZIP\r\n";
            for (int n = 1; n <= Rows; ++n)
                bytes += "I\tIMPORTED, NAME " + QByteArray::number(n) + "\t1 A ST\tPHOENIX\tAZ\t85001\r\n";
            writeFile(file, bytes);
            arguments << QStringLiteral("--committee") << Committee << file;
            // Must match the job's log line, with the row count filled in: "Importing 150000
            // records".
            started = QStringLiteral("Importing %1 records").arg(Rows);
        }

        QProcess process;
        process.start(Qel, arguments);
        QVERIFY(process.waitForStarted());
        // The signal is sent only after the start line is logged, so it lands while rows are being
        // written.
        QVERIFY2(TestProcess::waitForLog(folder.path(), started, process), qPrintable(process.readAllStandardError()));
        TestProcess::sendSignal(process, signalNumber);
        const TestProcess::Result result = TestProcess::finish(process);

        QVERIFY(result.finished);
        QCOMPARE(result.exitStatus, QProcess::NormalExit);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.contains(QStringLiteral("Interrupted")), qPrintable(result.err));
        QVERIFY2(result.out.isEmpty(), qPrintable(result.out));
        // The whole database, row by row, equals the snapshot: neither job kept a single row.
        QCOMPARE(contents(folder.databasePath()), before);
    }
    // The long readers that write a file stop at their next page or row as well, and leave neither the file nor
    // a piece of it behind (an earlier file of that name stays as it was).
    void readersStopAndLeaveNoFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<int>("exitCode");
        // The custom span from 2000 to 2030 covers every sampled transaction, so the PDF is long.
        // The target path is appended after `--pdf`.
        const QStringList report{"report",     "--committee", Committee,       "--custom",  "--cycle-start",
                                 "01/01/2000", "--begin",     "01/01/2000",    "--end",     "12/31/2030",
                                 "--name",     "Everything",  "--filing-desc", "all of it", "--pdf"};
        QTest::newRow("report, SIGTERM") << report << int(SIGTERM) << 143;
        QTest::newRow("report, SIGINT") << report << int(SIGINT) << 130;
        QTest::newRow("backup, SIGTERM") << QStringList{"backup"} << int(SIGTERM) << 143;
    }

    void readersStopAndLeaveNoFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, signalNumber);
        QFETCH(int, exitCode);
        TestDataFolder folder;
        folder.createDatabase();
        // 20000 transactions make both the report and the backup take long enough to be caught
        // mid-write.
        const TestProcess::Result sampled =
            TestProcess::run(Qel, {QStringLiteral("sample"), QStringLiteral("--committee"), Committee,
                                   QStringLiteral("--transactions"), QStringLiteral("20000")});
        QVERIFY2(sampled.finished && sampled.exitCode == 0, qPrintable(sampled.err));
        QTemporaryDir outputs;
        const QString target = outputs.filePath(QStringLiteral("output"));
        // A file with known bytes sits at the target, so the test can see whether the job replaced
        // or damaged it.
        writeFile(target, "kept");

        QProcess process;
        // `<<` appends the target to the fetched copy of the arguments, which then go to `start`.
        process.start(Qel, arguments << target);
        QVERIFY(process.waitForStarted());
        // The job is under way once the file it writes exists beside the target.
        QElapsedTimer waited;
        waited.start();
        // Polls every 5 ms until a second file appears beside "output", the process has ended, or
        // 120 s have passed. The signal is sent in every case. If the job already ended, the
        // exit-code check below fails.
        while (QDir(outputs.path()).entryList(QDir::Files | QDir::Hidden).size() < 2 &&
               process.state() == QProcess::Running && waited.elapsed() < 120000)
            QTest::qWait(5);
        TestProcess::sendSignal(process, signalNumber);
        const TestProcess::Result result = TestProcess::finish(process);

        QVERIFY(result.finished);
        QCOMPARE(result.exitStatus, QProcess::NormalExit);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.contains(QStringLiteral("Interrupted")), qPrintable(result.err));
        // Only "output" is left: the job's working file beside it was removed.
        QCOMPARE(QDir(outputs.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("output")});
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The earlier file still holds its four bytes, untouched by the interrupted job.
        QCOMPARE(kept.readAll(), QByteArray("kept"));
    }
};

QEL_TEST(TestCliInterrupt)
#include "tst_interrupt.moc"
