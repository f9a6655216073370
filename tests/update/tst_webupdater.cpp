/*
 * Tests TWebUpdater and the UpdateList helpers without the data module. The pure helpers
 * (compareVersions, splitFields, parseEntry) are checked from data rows. Each test that calls
 * check writes settings into a fresh TestDataFolder and serves the list from LocalHttpServer,
 * ScriptedHttpServer or a QSslServer. The Check struct collects the prompts and log lines the
 * updater produces, so tests can compare exact messages, titles and kinds. In these tests, check
 * returns 1 when a newer file is listed, 0 when none is, and -1 on any failure.
 */
#include "ScriptedHttpServer.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "UpdateTestSupport.h"

#include "update/TWebUpdater.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace UpdateTestSupport;

namespace {

// One check against the folder's settings, with its prompts and log lines kept.
struct Check {
    // prompts and log are declared before updater, so they are constructed before the updater
    // receives the pointer to prompts and the lambda that captures this. Reordering the members
    // would hand the updater objects that do not exist yet.
    explicit Check(const TestDataFolder &folder)
        : updater(folder.settingsPath(), folder.scratchPath(), &prompts, [this](const QString &line) { log << line; })
    {
    }
    ScriptedPrompts prompts;
    QStringList log;
    TWebUpdater updater;
};

// This is the shared start of download failures that report a code: the code and text follow
// "RC(". It is "500) Internal Server Error\r" for an HTTP answer, and 0 when no HTTP answer came
// (refused, timed out, TLS failure).
const QString HttpErrorStart =
    QStringLiteral("Failed to download updates ini file. Please check internet connection. \rRC(");

} // namespace

// The update module against a real HTTP server: reading the list, the versions, the failures and the address rules.
class TestWebUpdater : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { clearProxyEnvironment(); }

    void compareVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("newer build") << "10.0.0.83"
                                     << "10.0.0.82" << 1;
        QTest::newRow("same") << "10.0.0.82"
                              << "10.0.0.82" << 0;
        // Parts are compared left to right, and the first difference decides. Here 9 < 10 settles
        // it, even though every later part is higher.
        QTest::newRow("older major, higher rest") << "9.9.9.99"
                                                  << "10.0.0.82" << -1;
        QTest::newRow("numbers, not text") << "10.0.0.100"
                                           << "10.0.0.99" << 1;
        QTest::newRow("minor decides before build") << "10.1.0.0"
                                                    << "10.0.9.99" << 1;
        // "10.1" compares as 10.1.0.0. A missing part counts as 0.
        QTest::newRow("missing parts are 0") << "10.1"
                                             << "10.1.0.0" << 0;
        QTest::newRow("non-numeric part is 0") << "10.0.0.x"
                                               << "10.0.0.0" << 0;
        // "x" counts as 0, and 0 < 1, so the result is -1.
        QTest::newRow("non-numeric part against 1") << "10.0.0.x"
                                                    << "10.0.0.1" << -1;
    }

    void compareVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(UpdateList::compareVersions(a, b), expected);
        // Swapping the arguments must negate the result, so each row also checks that the
        // comparison is antisymmetric.
        QCOMPARE(UpdateList::compareVersions(b, a), -expected);
    }

    void splitFields_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("plain") << "a,b,c" << QStringList{"a", "b", "c"};
        // Double quotes protect a comma inside a field and are removed from the result.
        QTest::newRow("quoted comma") << "\"setup, full.exe\",b" << QStringList{"setup, full.exe", "b"};
        // Inside quotes, a doubled quote stands for one quote character.
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\",x" << QStringList{"say \"hi\"", "x"};
        QTest::newRow("blank is no separator") << "a b,c" << QStringList{"a b", "c"};
        // Trailing commas keep their empty fields: "a,," gives three fields.
        QTest::newRow("empty fields kept") << "a,," << QStringList{"a", "", ""};
        // An empty value gives no fields at all, not one empty field.
        QTest::newRow("empty value") << "" << QStringList{};
    }

    void splitFields()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, fields);
        QCOMPARE(UpdateList::splitFields(value), fields);
    }

    void parseEntry()
    {
        // The four folders fill the placeholders <WINSYSDIR>, <WINDIR>… in the order system,
        // windows, temp and install. Only the system, temp and install ones are exercised here.
        const UpdateList::Folders folders{"/sys/", "/win/", "/tmp/", "/opt/zo/"};
        // The value needs seven fields: file name, version, date, time, download address, target
        // folder and flag.
        const auto entry = UpdateList::parseEntry(
            "File1",
            "\"Zo, main.bin\",\"10.0.0.83\",\"3/5/2018\",\"2:30 PM\",\"http://example.org/dl\",<InstallDir>lib,1",
            folders);
        QVERIFY(entry);
        QCOMPARE(entry->fileName, QStringLiteral("Zo, main.bin"));
        QCOMPARE(entry->version, QStringLiteral("10.0.0.83"));
        // The date is read month first, and a 12-hour time such as "2:30 PM" becomes 14:30.
        QCOMPARE(entry->timestamp, QDateTime(QDate(2018, 3, 5), QTime(14, 30)));
        // A trailing slash is added to the download address.
        QCOMPARE(entry->downloadAddress, QStringLiteral("http://example.org/dl/"));
        // The placeholder is matched regardless of case. <InstallDir> becomes "/opt/zo/", and
        // "lib" is appended with a closing slash.
        QCOMPARE(entry->targetFolder, QStringLiteral("/opt/zo/lib/"));
        QVERIFY(entry->flag);

        const auto other =
            UpdateList::parseEntry("File2", "a.bin,1.0.0.0,12/31/2017,23:59:59,,<tempdir><WINSYSDIR>,2", folders);
        QVERIFY(other);
        QCOMPARE(other->downloadAddress, QString());
        // Placeholders expand in place: "/tmp/" then "/sys/" gives "/tmp//sys/". No extra slash is
        // added, because the folder already ends in one.
        QCOMPARE(other->targetFolder, QStringLiteral("/tmp//sys/"));
        // Only "1" sets the flag; "2" leaves it false.
        QVERIFY(!other->flag);
    }

    // Each list is served and checked against the installed version.
    void check_data()
    {
        QTest::addColumn<QString>("lastVersion");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("compared"); // versions of the "Checking mod version" lines
        QTest::addColumn<QStringList>("newer");    // keys of the newer lines

        QTest::newRow("newer build") << "10.0.0.82" << list(listLine("F1", "10.0.0.83")) << 1
                                     << QStringList{"10.0.0.83"} << QStringList{"F1"};
        QTest::newRow("same version") << "10.0.0.82" << list(listLine("F1", "10.0.0.82")) << 0
                                      << QStringList{"10.0.0.82"} << QStringList{};
        QTest::newRow("older version") << "10.0.0.82" << list(listLine("F1", "9.9.9.99")) << 0
                                       << QStringList{"9.9.9.99"} << QStringList{};
        QTest::newRow("one newer among several")
            << "10.0.0.82" << list(listLine("F1", "9.9.9.99") + listLine("F2", "10.0.0.83")) << 1
            << QStringList{"9.9.9.99", "10.0.0.83"} << QStringList{"F2"};
        // A value needs exactly seven fields. Six or eight fields skip the line before its version
        // is compared, so no "Checking mod version" line is logged.
        QTest::newRow("six fields ignored though newer")
            << "10.0.0.82" << list("F1=a.bin,10.0.0.83,03/15/2018,14:30:00,http://example.org/,<INSTALLDIR>\n") << 0
            << QStringList{} << QStringList{};
        QTest::newRow("eight fields ignored though newer")
            << "10.0.0.82" << list("F1=a.bin,10.0.0.83,03/15/2018,14:30:00,http://example.org/,<INSTALLDIR>,1,x\n") << 0
            << QStringList{} << QStringList{};
        // A date not written month/day/year skips F1, even though F1 is newer. F2 on the next line
        // is still compared.
        QTest::newRow("unreadable date ignored though newer")
            << "10.0.0.82" << list(listLine("F1", "10.0.0.83", "2018-03-15") + listLine("F2", "10.0.0.82")) << 0
            << QStringList{"10.0.0.82"} << QStringList{};
        // The form is right but the day does not exist, so the line is skipped.
        QTest::newRow("impossible date ignored though newer")
            << "10.0.0.82" << list(listLine("F1", "10.0.0.83", "02/30/2018")) << 0 << QStringList{} << QStringList{};
        QTest::newRow("unreadable time ignored though newer")
            << "10.0.0.82" << list(listLine("F1", "10.0.0.83", "03/15/2018", "noon")) << 0 << QStringList{}
            << QStringList{};
        QTest::newRow("quoted fields")
            << "10.0.0.82"
            << list("F1=\"Zo, full.bin\",\"10.0.0.83\",\"03/15/2018\",\"14:30:00\",\"http://example.org/a,b\","
                    "\"<INSTALLDIR>\",\"1\"\n")
            << 1 << QStringList{"10.0.0.83"} << QStringList{"F1"};
        QTest::newRow("duplicate key: the first line's value, older")
            << "10.0.0.82" << list(listLine("F1", "10.0.0.80") + listLine("F1", "10.0.0.90")) << 0
            << QStringList{"10.0.0.80", "10.0.0.80"} << QStringList{};
        // The lookup ignores case, so "f1" reads F1's newer value. Each line keeps its own key, so
        // both appear in newerFiles.
        QTest::newRow("duplicate key: the first line's value, newer")
            << "10.0.0.82" << list(listLine("F1", "10.0.0.90") + listLine("f1", "10.0.0.80")) << 1
            << QStringList{"10.0.0.90", "10.0.0.90"} << QStringList{"F1", "f1"};
        // A null LastVersion is passed to writeUpdaterSettings, and the updater then compares
        // against 10.0.0.1.
        QTest::newRow("missing LastVersion is 10.0.0.1")
            << QString() << list(listLine("F1", "10.0.0.2")) << 1 << QStringList{"10.0.0.2"} << QStringList{"F1"};
    }

    void check()
    {
        QFETCH(QString, lastVersion);
        QFETCH(QByteArray, body);
        QFETCH(int, result);
        QFETCH(QStringList, compared);
        QFETCH(QStringList, newer);

        TestDataFolder folder;
        LocalHttpServer server;
        server.setResponse(200, "OK", body);
        writeUpdaterSettings(folder, server.url(), lastVersion);

        Check run(folder);
        QCOMPARE(int(run.updater.check()), result);
        // On failure, the prompts' text is printed to show what was raised.
        QVERIFY2(run.prompts.entries().isEmpty(), qPrintable(run.prompts.messages().join('\n')));

        // Mirrors the updater's default when LastVersion is missing.
        const QString installed = lastVersion.isNull() ? QStringLiteral("10.0.0.1") : lastVersion;
        QStringList expectedLog{QStringLiteral("Checking for updates on web site... ") + server.url()};
        for (const QString &version : compared)
            expectedLog << QStringLiteral("Checking mod version %1 against update date %2").arg(version, installed);
        expectedLog << (result == 1 ? QStringLiteral("Update available...") : QStringLiteral("No update available..."));
        QCOMPARE(run.log, expectedLog);

        QStringList keys;
        for (const UpdateList::Entry &entry : run.updater.newerFiles())
            keys << entry.key;
        QCOMPARE(keys, newer);

        // The list stays in the scratch folder; the request looked like a browser's.
        QFile file(folder.scratchPath() + QStringLiteral("qelupdate.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), body);
        QCOMPARE(server.requests().size(), 1);
        QVERIFY(server.requests().first().startsWith("GET /qelupdate.ini HTTP/1.1"));
        // The request must carry this Accept header line exactly after a line break.
        QVERIFY(server.requests().first().contains("\r\nAccept: text/html, */*"));
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reason");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("textStart"); // the message up to the address

        // A 404 has its own message and a null title. Other statuses use the "HTTP Error" title
        // and the RC text with the reason phrase.
        QTest::newRow("404") << 404 << QByteArray("Not Found") << QString()
                             << "Could not download updates ini file from web. (404). ";
        QTest::newRow("500") << 500 << QByteArray("Internal Server Error") << "HTTP Error"
                             << HttpErrorStart + "500) Internal Server Error\r";
        QTest::newRow("403") << 403 << QByteArray("Forbidden") << "HTTP Error" << HttpErrorStart + "403) Forbidden\r";
    }

    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reason);
        QFETCH(QString, title);
        QFETCH(QString, textStart);

        TestDataFolder folder;
        LocalHttpServer server;
        // The body is a valid list naming a newer version, so a result of -1 shows that the status
        // alone decides and an error answer's body is not read.
        server.setResponse(status, reason, "[FILES]\n" + listLine("F1", "99.0.0.0"));
        writeUpdaterSettings(folder, server.url(), "10.0.0.82");
        // A list from an earlier check must not be read again.
        const QString previous = folder.scratchPath() + QStringLiteral("qelupdate.ini");
        QVERIFY(QDir().mkpath(folder.scratchPath()));
        QFile old(previous);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(list(listLine("F1", "99.0.0.0")));
        old.close();

        Check run(folder);
        QCOMPARE(int(run.updater.check()), -1);
        QCOMPARE(run.prompts.messages(), QStringList{textStart + server.url()});
        QCOMPARE(run.prompts.entries().first().title, title);
        // The stale list is deleted, not left behind for a later read.
        QVERIFY(!QFile::exists(previous));
        // The last log line is the start line: no version lines are logged once the download
        // fails.
        QCOMPARE(run.log.last(), QStringLiteral("Checking for updates on web site... ") + server.url());
    }

    void connectionRefused()
    {
        TestDataFolder folder;
        const QString url = QStringLiteral("http://127.0.0.1:%1/qelupdate.ini").arg(LocalHttpServer::closedPort());
        writeUpdaterSettings(folder, url, "10.0.0.82");

        Check run(folder);
        QCOMPARE(int(run.updater.check()), -1);
        // With no HTTP answer the code is 0, and the socket error text follows it.
        QCOMPARE(run.prompts.messages(), QStringList{HttpErrorStart + "0) Connection refused\r" + url});
        QCOMPARE(run.prompts.entries().first().title, QStringLiteral("HTTP Error"));
        QCOMPARE(run.prompts.entries().first().kind, Prompts::Kind::Error);
    }

    // A server that takes the connection and never answers: the time-out ends the wait, and the program's other
    // work (here a timer) goes on meanwhile.
    void silentServerTimesOut()
    {
        TestDataFolder folder;
        LocalHttpServer server;
        server.setMode(LocalHttpServer::Mode::Silent);
        writeUpdaterSettings(folder, server.url(), "10.0.0.82");

        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(10);

        Check run(folder);
        // The wait is kept short so the test stays quick. The 10 ms timer below fires during it
        // only if the event loop keeps running.
        run.updater.setTimeout(400);
        QCOMPARE(int(run.updater.check()), -1);
        timer.stop();
        // Exactly one connection: the updater did not try again after the time-out.
        QCOMPARE(server.connections(), 1);
        QCOMPARE(run.prompts.messages(), QStringList{HttpErrorStart + "0) Connection timed out\r" + server.url()});
        // Ticks that counted during check show the wait did not block the event loop.
        QVERIFY(ticks > 0);
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("http") << "http" << true;
        // The scheme is accepted regardless of case.
        QTest::newRow("capitals") << "HTTP" << true;
        QTest::newRow("mixed case") << "Http" << true;
        QTest::newRow("ftp") << "ftp" << false;
        QTest::newRow("file") << "file" << false;
        QTest::newRow("no scheme") << "" << false;
    }

    void addresses()
    {
        QFETCH(QString, scheme);
        QFETCH(bool, accepted);

        TestDataFolder folder;
        LocalHttpServer server;
        server.setResponse(200, "OK", list(listLine("F1", "10.0.0.83")));
        QString url = server.url();
        url.replace(QLatin1String("http://"), scheme.isEmpty() ? QString() : scheme + QStringLiteral("://"));
        writeUpdaterSettings(folder, url, "10.0.0.82");

        Check run(folder);
        QCOMPARE(int(run.updater.check()), accepted ? 1 : -1);
        // A rejected address never reaches the server.
        QCOMPARE(server.requests().size(), accepted ? 1 : 0);
        QVERIFY(run.prompts.entries().isEmpty());
        if (!accepted)
            QCOMPARE(run.log, QStringList{"Update URL is not set correctly in Zo INI. \"" + url + "\""});
    }

    void missingAddress()
    {
        TestDataFolder folder;
        // No settings are written, so the address is empty and goes down the same rejected path,
        // with empty quotes in the log.
        Check run(folder);
        QCOMPARE(int(run.updater.check()), -1);
        QCOMPARE(run.log, QStringList{"Update URL is not set correctly in Zo INI. \"\""});
        QVERIFY(run.prompts.entries().isEmpty());
    }

    // The secure scheme is accepted and tried; a server that does not speak it fails the download, which is
    // reported like any other.
    void secureSchemeIsTried()
    {
        TestDataFolder folder;
        LocalHttpServer server;
        server.setMode(LocalHttpServer::Mode::AnswerAtOnce);
        server.setResponse(200, "OK", list(listLine("F1", "10.0.0.83")));
        // The capital letters also test that the secure scheme is accepted regardless of case.
        const QString url = server.url().replace(QLatin1String("http://"), QLatin1String("HTTPS://"));
        writeUpdaterSettings(folder, url, "10.0.0.82");

        Check run(folder);
        QCOMPARE(int(run.updater.check()), -1);
        // The one connection shows that the secure download was really attempted and not rejected
        // as an address.
        QCOMPARE(server.connections(), 1);
        QCOMPARE(run.log, QStringList{QStringLiteral("Checking for updates on web site... ") + url});
        const QStringList messages = run.prompts.messages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(HttpErrorStart + "0) ") && messages.first().endsWith("\r" + url),
                 qPrintable(messages.first()));
        // The failure text must mention SSL, in any case, to tell it apart from other code-0
        // failures.
        QVERIFY2(messages.first().contains(QLatin1String("SSL"), Qt::CaseInsensitive), qPrintable(messages.first()));
        QCOMPARE(run.prompts.entries().first().title, QStringLiteral("HTTP Error"));
    }

    // A TLS server whose certificate nobody vouches for: the download fails on the certificate, reported in the
    // "HTTP Error" box, and nothing is read.
    void untrustedCertificateFails()
    {
        QTemporaryDir keys;
        QVERIFY(keys.isValid());
        const QString certificateFile = keys.filePath(QStringLiteral("cert.pem"));
        const QString keyFile = keys.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                       "-keyout", keyFile, "-out", certificateFile});
        // Waits with no limit for the tool to finish. If it fails, its error output becomes the
        // failure text.
        QVERIFY2(openssl.waitForFinished(-1) && openssl.exitCode() == 0, openssl.readAllStandardError().constData());
        QFile certificateText(certificateFile);
        QFile keyText(keyFile);
        QVERIFY(certificateText.open(QIODevice::ReadOnly) && keyText.open(QIODevice::ReadOnly));

        // Starts from the default configuration, so only the local certificate and key differ.
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(certificateText.readAll(), QSsl::Pem));
        configuration.setPrivateKey(QSslKey(keyText.readAll(), QSsl::Rsa, QSsl::Pem));
        QSslServer server;
        server.setSslConfiguration(configuration);
        int handshakes = 0;
        // Counting handshakes proves the client reached TLS and failed there, not earlier.
        connect(&server, &QSslServer::startedEncryptionHandshake, [&handshakes] { ++handshakes; });
        // Port 0 lets the system pick a free port, which serverPort then reports.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));

        TestDataFolder folder;
        const QString url = QStringLiteral("https://127.0.0.1:%1/qelupdate.ini").arg(server.serverPort());
        writeUpdaterSettings(folder, url, "10.0.0.82");

        Check run(folder);
        QCOMPARE(int(run.updater.check()), -1);
        QCOMPARE(handshakes, 1);
        const QStringList messages = run.prompts.messages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(HttpErrorStart + "0) ") && messages.first().endsWith("\r" + url),
                 qPrintable(messages.first()));
        QVERIFY2(messages.first().contains(QLatin1String("certificate"), Qt::CaseInsensitive),
                 qPrintable(messages.first()));
        QCOMPARE(run.prompts.entries().first().title, QStringLiteral("HTTP Error"));
        // Nothing is kept in the scratch folder after the certificate is rejected.
        QVERIFY(!QFile::exists(folder.scratchPath() + QStringLiteral("qelupdate.ini")));
    }

    // What is not an update list is no answer: the check fails with a message saying so and keeps nothing.
    void notAnUpdateList_data()
    {
        QTest::addColumn<QByteArray>("body");
        QByteArray random(64 * 1024, '\0');
        // A fixed seed gives the same 64 KiB of bytes on every run.
        QRandomGenerator generator(11);
        for (char &byte : random)
            byte = char(generator.bounded(256));
        QTest::newRow("random bytes") << random;
        QTest::newRow("no FILES section") << QByteArray("[OTHER]\nF1=x\n");
        // Lines before any section header do not count as a [FILES] section.
        QTest::newRow("lines without a section") << listLine("F1", "99.0.0.0");
        QTest::newRow("empty") << QByteArray();
        // A single NUL byte after an otherwise valid list gets the whole download refused, with
        // the same "no [FILES] section" message.
        QTest::newRow("a NUL byte") << list(listLine("F1", "99.0.0.0")) + QByteArray(1, '\0');
    }
    void notAnUpdateList()
    {
        QFETCH(QByteArray, body);
        TestDataFolder folder;
        LocalHttpServer server;
        server.setResponse(200, "OK", body);
        writeUpdaterSettings(folder, server.url(), "10.0.0.82");

        Check run(folder);
        QCOMPARE(int(run.updater.check()), -1);
        const QString text = QStringLiteral("The file downloaded from ") + server.url() +
                             QStringLiteral(" is not an update list: it has no [FILES] section.");
        QCOMPARE(run.prompts.messages(), QStringList{text});
        QCOMPARE(run.prompts.entries().first().kind, Prompts::Kind::Error);
        // failure() returns the same text that was shown.
        QCOMPARE(run.updater.failure(), text);
        QVERIFY(!QFile::exists(folder.scratchPath() + QStringLiteral("qelupdate.ini")));
    }

    // The list may be no larger than 1 MB and may take no longer than the time limit, however it trickles in.
    void boundedDownload_data()
    {
        QTest::addColumn<int>("padding"); // bytes after the list's one line
        QTest::addColumn<bool>("withLength");
        QTest::addColumn<int>("dripMs");
        QTest::addColumn<QString>("reason");
        // 1 << 20 is 1,048,576 bytes of padding, which with the list line goes past 1 MB. The
        // announced length lets the size be judged from the header.
        QTest::newRow("larger than 1 MB, length announced") << (1 << 20) << true << 0 << "larger than 1 MB";
        // 3 << 20 is 3 MiB with no length header, so the limit must be enforced while the body is
        // read.
        QTest::newRow("larger than 1 MB, no length") << (3 << 20) << false << 0 << "larger than 1 MB";
        // One byte every 200 ms cannot deliver even the one list line within the 1500 ms limit set
        // below.
        QTest::newRow("one byte at a time") << 0 << false << 200 << "no complete answer came within 1500 ms";
    }
    void boundedDownload()
    {
        QFETCH(int, padding);
        QFETCH(bool, withLength);
        QFETCH(int, dripMs);
        QFETCH(QString, reason);
        ScriptedHttpServer::Response response(list(listLine("F1", "99.0.0.0")) + QByteArray(padding, ';'));
        response.withLength = withLength;
        response.dripMs = dripMs;
        ScriptedHttpServer server({response});
        TestDataFolder folder;
        // This server's url() has no path, so the list's file name is appended.
        writeUpdaterSettings(folder, server.url() + QStringLiteral("/qelupdate.ini"), "10.0.0.82");

        Check run(folder);
        // setTimeLimit caps the whole download, unlike setTimeout in silentServerTimesOut.
        run.updater.setTimeLimit(1500);
        QCOMPARE(int(run.updater.check()), -1);
        QCOMPARE(run.prompts.messages().size(), 1);
        QVERIFY2(run.prompts.messages().first().contains(reason), qPrintable(run.prompts.messages().first()));
        // A refused download leaves no newer files behind.
        QVERIFY(run.updater.newerFiles().isEmpty());
        QVERIFY(!QFile::exists(folder.scratchPath() + QStringLiteral("qelupdate.ini")));
    }

    // A long list is read whole in one pass, and only its first usable lines are logged one by one.
    void longList()
    {
        QByteArray lines;
        const int count = 10000;
        for (int i = 0; i < count; ++i)
            lines += listLine("F" + QByteArray::number(i), i == count - 1 ? "10.0.0.83" : "10.0.0.1");
        lines += listLine("f0", "99.0.0.0"); // a key again: the first line's value counts
        // The list stays under the size limit, so only the line count is being tested here.
        QVERIFY(lines.size() < UpdateList::MaxBytes);
        TestDataFolder folder;
        LocalHttpServer server;
        server.setResponse(200, "OK", list(lines));
        writeUpdaterSettings(folder, server.url(), "10.0.0.82");

        Check run(folder);
        QCOMPARE(int(run.updater.check()), 1);
        QCOMPARE(run.updater.newerFiles().size(), 1);
        QCOMPARE(run.updater.newerFiles().first().key, QStringLiteral("F9999"));
        // The log holds the start line, LoggedLines version lines, one summary line and the
        // verdict.
        QCOMPARE(run.log.size(), UpdateList::LoggedLines + 3);
        QCOMPARE(run.log.at(UpdateList::LoggedLines + 1),
                 QStringLiteral("Checked %1 more lines of the update list against update date 10.0.0.82")
                     .arg(count + 1 - UpdateList::LoggedLines));
    }

    // A version that is text from outside is logged short and without control characters.
    void loggedVersionIsShort()
    {
        TestDataFolder folder;
        LocalHttpServer server;
        // An escape byte plus 500 nines after a readable prefix.
        const QByteArray version = "1.2.3.4\x1b[2J" + QByteArray(500, '9');
        server.setResponse(200, "OK", list(listLine("F1", version)));
        writeUpdaterSettings(folder, server.url(), "10.0.0.82");

        Check run(folder);
        run.updater.check();
        // The log has three lines: the start line, the one version line and the verdict.
        QCOMPARE(run.log.size(), 3);
        QVERIFY2(run.log.at(1).size() < 150 && !run.log.at(1).contains(QChar(0x1b)), qPrintable(run.log.at(1)));
        // The escape byte is written out as the text \x1b.
        QVERIFY(run.log.at(1).contains(QStringLiteral("1.2.3.4\\x1b[2J")));
    }
};

QEL_TEST(TestWebUpdater)
#include "tst_webupdater.moc"
