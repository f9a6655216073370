/*
 * Runs the file command end to end against local HTTP servers and checks its exit status, its
 * output and the committee's report flag in the database. Each case seeds committee 900-0003's
 * books with the sample command and points the FilingURL setting at a server. It also writes the
 * password to a file that is passed with --password-file. flagOf then reads GENREPORTFLAG straight
 * from the database: an accepted filing must leave it "N", and a refused or interrupted one
 * anything else. The signal tests use a scripted server that answers the filer-ID check and then
 * holds the upload open.
 */
#include "CliRunner.h"
#include "ReferenceServer.h"
#include "ScriptedHttpServer.h"
#include "TestDataFolder.h"
#include "TestMain.h"
#include "TestProcess.h"

#include "core/Database.h"
#include "core/IniFile.h"

#include <QSqlQuery>
#include <QTcpServer>
#include <QTest>
#include <csignal>

namespace {
const QString Committee = QStringLiteral("900-0003");

QString flagOf(const TestDataFolder &folder)
{
    QString flag;
    {
        ConnectionParams params;
        params.databasePath = folder.databasePath();
        QSqlDatabase db = Database::open(QStringLiteral("clifile"), params);
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT GENREPORTFLAG FROM ORGS WHERE FILERID='900-0003'"));
        flag = query.next() ? query.value(0).toString() : QStringLiteral("<none>");
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("clifile"));
    return flag;
}

// A data folder with the committee's sample books, filing to `url` with the password in a file.
struct FilingFolder {
    TestDataFolder folder;
    QString passwordFile;

    // qFatal aborts the whole test binary if seeding fails, or if the password file does not
    // receive all five bytes of "pw 1\n".
    explicit FilingFolder(const QString &url)
    {
        folder.createDatabase();
        if (runQel({QStringLiteral("sample"), QStringLiteral("--committee"), Committee,
                    QStringLiteral("--transactions"), QStringLiteral("30"), QStringLiteral("--seed"),
                    QStringLiteral("3")})
                .status != 0)
            qFatal("no sample books");
        IniFile settings(folder.settingsPath());
        settings.writeString(QStringLiteral("General"), QStringLiteral("FilingURL"), url);
        passwordFile = folder.path() + QStringLiteral("password.txt");
        QFile file(passwordFile);
        if (!file.open(QIODevice::WriteOnly) || file.write("pw 1\n") != 5)
            qFatal("no password file");
    }

    // Asks for a custom report from 01/01/2018 to 03/31/2018 in a cycle starting 01/01/2017, filed
    // as user t with the password read from the file.
    QStringList arguments() const
    {
        return {QStringLiteral("file"),
                QStringLiteral("--committee"),
                Committee,
                QStringLiteral("--custom"),
                QStringLiteral("--cycle-start"),
                QStringLiteral("01/01/2017"),
                QStringLiteral("--begin"),
                QStringLiteral("01/01/2018"),
                QStringLiteral("--end"),
                QStringLiteral("03/31/2018"),
                QStringLiteral("--filing-desc"),
                QStringLiteral("First quarter"),
                QStringLiteral("--user"),
                QStringLiteral("t"),
                QStringLiteral("--password-file"),
                passwordFile};
    }
};
} // namespace

// `qel file` end to end against the reference filing server.
class TestCliFile : public QObject {
    Q_OBJECT

private slots:
    void file_data()
    {
        // The reference server knows only serverFilerId, with user t and password "pw 1". Expected
        // statuses are 0 when accepted, 1 when the server refuses the filer ID, and 2 when no
        // server is reachable.
        QTest::addColumn<QString>("serverFilerId");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<int>("status");
        QTest::newRow("accepted") << Committee << true << 0;
        QTest::newRow("unknown filer ID") << "900-9999" << true << 1;
        QTest::newRow("server down") << Committee << false << 2;
    }
    void file()
    {
        QFETCH(QString, serverFilerId);
        QFETCH(bool, listening);
        QFETCH(int, status);
        TestDataFolder folder;
        folder.createDatabase();
        QCOMPARE(runQel({QStringLiteral("sample"), QStringLiteral("--committee"), Committee,
                         QStringLiteral("--transactions"), QStringLiteral("30"), QStringLiteral("--seed"),
                         QStringLiteral("3")})
                     .status,
                 0);
        ReferenceServer server({{serverFilerId, QStringLiteral("t"), QStringLiteral("pw 1")}});
        QString url = server.url();
        // probe takes a free local port and is destroyed when this block ends. The URL then points
        // at a port that nothing serves, so connections to it are refused.
        if (!listening) {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            url = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        }
        {
            // Scoped so that the IniFile object is gone before qel runs.
            IniFile settings(folder.settingsPath());
            settings.writeString(QStringLiteral("General"), QStringLiteral("FilingURL"), url);
        }
        const QString passwordFile = folder.path() + QStringLiteral("password.txt");
        {
            QFile file(passwordFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("pw 1\n");
        }
        const CliRun run =
            runQel({QStringLiteral("file"), QStringLiteral("--committee"), Committee, QStringLiteral("--custom"),
                    QStringLiteral("--cycle-start"), QStringLiteral("01/01/2017"), QStringLiteral("--begin"),
                    QStringLiteral("01/01/2018"), QStringLiteral("--end"), QStringLiteral("03/31/2018"),
                    QStringLiteral("--filing-desc"), QStringLiteral("First quarter"), QStringLiteral("--user"),
                    QStringLiteral("t"), QStringLiteral("--password-file"), passwordFile});
        QVERIFY2(run.status == status, qPrintable(run.out + run.err));
        // trimmed drops the trailing newline, so lines.last() is the last printed line. On success
        // that line is the bare receipt 100000, printed after the acceptance message.
        const QStringList lines = run.out.trimmed().split(QLatin1Char('\n'));
        if (status == 0) {
            QCOMPARE(lines.last(), QStringLiteral("100000"));
            QVERIFY(lines.contains(QStringLiteral("Your filing was accepted with receipt: 100000")));
            QCOMPARE(flagOf(folder), QStringLiteral("N"));
        } else {
            QVERIFY2(lines.last().startsWith(QStringLiteral("The report was NOT filed: ")), qPrintable(run.out));
            QVERIFY(!run.out.contains(QStringLiteral("accepted")));
            // A refused or unreachable filing leaves the report unfiled, so the flag must not be
            // "N".
            QVERIFY(flagOf(folder) != QStringLiteral("N"));
        }
        // The password must appear in neither stdout nor stderr.
        QVERIFY(!run.out.contains(QStringLiteral("pw 1")) && !run.err.contains(QStringLiteral("pw 1")));
    }

    // SIGINT and SIGTERM stop a filing that waits for the server: the upload is dropped, "Interrupted", 128 + the
    // signal's number, and the report stays unfiled.
    void signalStopsTheUpload_data()
    {
        // Each expected exit code is 128 plus the signal number: 130 for SIGINT (2) and 143 for
        // SIGTERM (15).
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("SIGINT") << int(SIGINT) << 130;
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
    }
    void signalStopsTheUpload()
    {
        QFETCH(int, signalNumber);
        QFETCH(int, exitCode);
        // The filer ID is verified; the upload's answer then never comes.
        ScriptedHttpServer::Response never("status=ok\r\nReceipt=1\r\n");
        never.dripMs = 3600000;
        // The server answers the first request with the plain "status=ok" response and the second
        // with never.
        ScriptedHttpServer server({ScriptedHttpServer::Response("status=ok\r\n"), never});
        FilingFolder filing(server.url());

        QProcess qel;
        // Started directly with QProcess instead of runQel, so the test can read output while qel
        // runs and then signal it.
        qel.start(QStringLiteral(QEL_CLI_PATH), filing.arguments());
        QVERIFY(qel.waitForStarted());
        QString out;
        // Blocks until stdout shows the Transmitting Filing line. out keeps what was read so far,
        // for the "accepted" check at the end.
        QCOMPARE(TestProcess::waitForOutputLine(qel, QStringLiteral("Transmitting Filing"), out),
                 QStringLiteral("Transmitting Filing"));
        // The upload has reached the server before the signal comes.
        QVERIFY(QTest::qWaitFor([&] { return server.requestLines().size() == 2; }, 60000));
        TestProcess::sendSignal(qel, signalNumber);
        const TestProcess::Result result = TestProcess::finish(qel);
        // qel must end by itself with a normal exit and the 128-plus code, not be killed by the
        // signal.
        QVERIFY(result.finished);
        QCOMPARE(result.exitStatus, QProcess::NormalExit);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.contains(QStringLiteral("Interrupted")), qPrintable(result.err));
        QVERIFY(!(out + result.out).contains(QStringLiteral("accepted")));
        QVERIFY(flagOf(filing.folder) != QStringLiteral("N"));
    }
};

QEL_TEST(TestCliFile)
#include "tst_file.moc"
