/*
 * Runs qel check-update against a local HTTP server whose response each test sets. Before each
 * run, setUpdateUrl writes the server's address into the folder's settings file, and listLine
 * builds the [FILES] entries. The exit code carries the result: 0 when no line is newer, 1 when
 * some are, 2 when the list cannot be fetched or used, and 128 plus the signal number when
 * interrupted. Text and JSON output are checked for the same newer keys, and stderr and the log
 * are checked for size so that large or broken lists leave little behind.
 */
#include "CliRunner.h"
#include "LocalHttpServer.h"
#include "TestDataFolder.h"
#include "TestMain.h"
#include "TestProcess.h"

#include "core/IniFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>
#include <csignal>

namespace {
// The update address is kept by the data start-up; the installed version it writes is the running program's,
// so the served lines are far newer or far older.
void setUpdateUrl(const TestDataFolder &folder, const QString &url)
{
    IniFile ini(folder.settingsPath());
    ini.writeString(QStringLiteral("UPDATER"), QStringLiteral("UpdateURL"), url);
    ini.updateFile();
}

QByteArray listLine(const QByteArray &key, const QByteArray &version)
{
    return key + "=\"" + key + ".bin\"," + version + ",03/15/2018,14:30:00,http://example.org/files,<INSTALLDIR>,1\n";
}
} // namespace

// `qel check-update` against a real HTTP server.
class TestCliCheckUpdate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Clears proxy settings from the test's environment so that they cannot come between the
        // program and the server on 127.0.0.1.
        for (const char *name : {"http_proxy", "HTTP_PROXY", "no_proxy", "NO_PROXY"})
            qunsetenv(name);
    }

    void results_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("newer");
        // Only F2's version is newer than the running program's, so the status is 1 and only F2 is
        // listed.
        QTest::newRow("newer line") << listLine("F1", "1.0.0.0") + listLine("F2", "999.0.0.0") << 1
                                    << QStringList{"F2"};
        QTest::newRow("nothing newer") << listLine("F1", "1.0.0.0") << 0 << QStringList{};
        // This line has only six fields and no flag, so even its newer version is not counted and
        // the status is 0.
        QTest::newRow("newer line without its seventh field")
            << QByteArray("F1=a,999.0.0.0,03/15/2018,14:30,,x\n") << 0 << QStringList{};
    }

    void results()
    {
        QFETCH(QByteArray, lines);
        QFETCH(int, status);
        QFETCH(QStringList, newer);
        TestDataFolder folder;
        folder.createDatabase();
        LocalHttpServer server;
        server.setResponse(200, "OK", "[FILES]\n" + lines);
        setUpdateUrl(folder, server.url());

        const CliRun text = runQel({QStringLiteral("check-update")});
        QCOMPARE(text.status, status);
        QVERIFY2(text.err.isEmpty(), qPrintable(text.err));
        QCOMPARE(text.out.startsWith(QLatin1String("Updates available")), status == 1);
        // Each newer line appears in the text form as two spaces, the key, two spaces and the file
        // name, as in "  F2  F2.bin".
        for (const QString &key : newer)
            QVERIFY(
                text.out.contains(QStringLiteral("  ") + key + QStringLiteral("  ") + key + QStringLiteral(".bin")));

        const CliRun json = runQel({QStringLiteral("check-update"), QStringLiteral("--json")});
        QCOMPARE(json.status, status);
        const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(root.value(QStringLiteral("update_available")).toBool(), status == 1);
        QCOMPARE(root.value(QStringLiteral("update_url")).toString(), server.url());
        QStringList keys;
        for (const QJsonValue &line : root.value(QStringLiteral("newer")).toArray())
            keys << line.toObject().value(QStringLiteral("key")).toString();
        QCOMPARE(keys, newer);
        if (status == 1) {
            // The first newer entry keeps its version and date, has a slash added to its download
            // base, and turns the flag "1" into true.
            const QJsonObject line = root.value(QStringLiteral("newer")).toArray().first().toObject();
            QCOMPARE(line.value(QStringLiteral("version")).toString(), QStringLiteral("999.0.0.0"));
            QCOMPARE(line.value(QStringLiteral("date")).toString(), QStringLiteral("03/15/2018"));
            QCOMPARE(line.value(QStringLiteral("download")).toString(), QStringLiteral("http://example.org/files/"));
            QVERIFY(line.value(QStringLiteral("flag")).toBool());
        }
    }

    void notObtained_data()
    {
        QTest::addColumn<QString>("url"); // "%1" is the server's address
        QTest::addColumn<QString>("reason");
        QTest::newRow("404") << "%1"
                             << "Could not download updates ini file from web. (404). ";
        // An ftp address is refused with status 2 and a message quoting the address, while the 404
        // row reaches the server and reports the HTTP code.
        QTest::newRow("refused scheme") << "ftp://127.0.0.1/x.ini"
                                        << "Update URL is not set correctly in Zo INI. \"ftp://127.0.0.1/x.ini\"";
    }

    void notObtained()
    {
        QFETCH(QString, url);
        QFETCH(QString, reason);
        TestDataFolder folder;
        folder.createDatabase();
        LocalHttpServer server;
        server.setResponse(404, "Not Found", QByteArray());
        // Only the 404 row has "%1", which is replaced by the server's address; the ftp row is
        // used as it stands.
        setUpdateUrl(folder, url.contains(QLatin1String("%1")) ? url.arg(server.url()) : url);

        const CliRun run = runQel({QStringLiteral("check-update"), QStringLiteral("--json")});
        QCOMPARE(run.status, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.startsWith(QStringLiteral("qel check-update: ") + reason), qPrintable(run.err));
        // The reason is a single line on stderr.
        QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    }

    // What is not an update list, or is more than the program takes, is no answer: exit 2 with one line saying
    // why, and nothing of it kept or echoed.
    void unusableList_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        // 1 << 20 is 1,048,576 bytes, and the fixed seed 7 gives the same bytes on every run.
        QByteArray random(1 << 20, '\0');
        QRandomGenerator generator(7);
        for (char &byte : random)
            byte = char(generator.bounded(256));
        const QString notAList = QStringLiteral("is not an update list");
        QTest::newRow("1 MB of random bytes") << random << notAList;
        QTest::newRow("no section") << QByteArray("F1=a.bin,999.0.0.0,03/15/2018,14:30:00,,x,1\n") << notAList;
        QTest::newRow("another section only")
            << QByteArray("[OTHER]\nF1=a.bin,999.0.0.0,03/15/2018,14:30:00,,x,1\n") << notAList;
        // The NUL byte comes after an otherwise usable list, so that byte alone makes the list
        // unusable.
        QTest::newRow("a NUL byte") << QByteArray("[FILES]\n" + listLine("F1", "999.0.0.0") + '\0') << notAList;
        // 2 << 20 divided by 80 gives 26,214 entries of 82 bytes each, about 2.1 MB, over the 1 MB
        // limit.
        QTest::newRow("more than 1 MB") << QByteArray("[FILES]\n" +
                                                      listLine("F1", "999.0.0.0").repeated((2 << 20) / 80))
                                        << QStringLiteral("larger than 1 MB");
    }
    void unusableList()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        TestDataFolder folder;
        folder.createDatabase();
        LocalHttpServer server;
        server.setResponse(200, "OK", body);
        setUpdateUrl(folder, server.url());

        const CliRun run = runQel({QStringLiteral("check-update")});
        QCOMPARE(run.status, 2);
        QVERIFY(run.out.isEmpty());
        // Only the first 300 characters are printed on failure, so a message that echoed the body
        // would not flood the output.
        QVERIFY2(run.err.startsWith(QStringLiteral("qel check-update: ")) && run.err.contains(reason),
                 qPrintable(run.err.left(300)));
        QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
        // Fewer than 400 characters shows the body was not echoed, the missing qelupdate.ini shows
        // nothing was kept, and the log stays under 20,000 characters.
        QVERIFY(run.err.size() < 400);
        QVERIFY(!QFile::exists(folder.scratchPath() + QStringLiteral("qelupdate.ini")));
        QVERIFY(TestProcess::logText(folder.path()).size() < 20000);
    }

    // A long list takes time in proportion to its length and leaves a few log lines, not one per line.
    void longListLogsLittle()
    {
        TestDataFolder folder;
        folder.createDatabase();
        QByteArray lines;
        for (int i = 0; i < 10000; ++i)
            lines += listLine("F" + QByteArray::number(i), i == 9999 ? "999.0.0.0" : "1.0.0.0");
        QVERIFY(lines.size() < (1 << 20));
        LocalHttpServer server;
        server.setResponse(200, "OK", "[FILES]\n" + lines);
        setUpdateUrl(folder, server.url());

        const CliRun run = runQel({QStringLiteral("check-update")});
        QCOMPARE(run.status, 1);
        QVERIFY(run.out.contains(QStringLiteral("  F9999  F9999.bin  999.0.0.0")));
        // Fewer than 100 log lines for 10,000 list lines shows the program does not log each line.
        QVERIFY(TestProcess::logText(folder.path()).count(QLatin1Char('\n')) < 100);
    }

    // SIGINT and SIGTERM end a check that waits for a server that never answers: "Interrupted", 128 + the
    // signal's number.
    void signalStopsTheCheck_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<int>("exitCode");
        // 130 is 128 + 2 and 143 is 128 + 15, the POSIX numbers of SIGINT and SIGTERM.
        QTest::newRow("SIGINT") << int(SIGINT) << 130;
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
    }
    void signalStopsTheCheck()
    {
        QFETCH(int, signalNumber);
        QFETCH(int, exitCode);
        TestDataFolder folder;
        folder.createDatabase();
        LocalHttpServer server;
        server.setMode(LocalHttpServer::Mode::Silent);
        setUpdateUrl(folder, server.url());

        QProcess qel;
        qel.start(QStringLiteral(QEL_CLI_PATH), {QStringLiteral("check-update")});
        QVERIFY(qel.waitForStarted());
        // The signal is sent only after the log shows the check has begun and the silent server
        // holds the connection, so it arrives while the request waits for an answer.
        QVERIFY(TestProcess::waitForLog(folder.path(), QStringLiteral("Checking for updates on web site"), qel));
        QVERIFY(QTest::qWaitFor([&] { return server.connections() == 1; }, 60000));
        TestProcess::sendSignal(qel, signalNumber);
        const TestProcess::Result result = TestProcess::finish(qel);
        QVERIFY(result.finished);
        // NormalExit means the program caught the signal and exited with its own code rather than
        // being killed by it.
        QCOMPARE(result.exitStatus, QProcess::NormalExit);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.contains(QStringLiteral("Interrupted")), qPrintable(result.err));
        QVERIFY(result.out.isEmpty());
    }
};

QEL_TEST(TestCliCheckUpdate)
#include "tst_checkupdate.moc"
