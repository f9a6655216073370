/*
 * Tests UpdateCheck, which runs the web update check on a started Tdm data module and returns an
 * Outcome: the result, the newest listed version, the installed version and the list's address.
 * Each test builds a Fixture, points a local HTTP server or a closed port at it, and calls
 * Fixture::check. That call rewrites the updater settings and then runs a new UpdateCheck. outcome
 * covers successful lists. failures runs every failure kind in both the Shown and the Logged mode
 * and checks that the reason reaches the prompts in one mode and the log in the other, never both.
 */
#include "FakeClock.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "TestProcess.h"
#include "UpdateTestSupport.h"

#include "program/Tdm.h"
#include "update/UpdateCheck.h"

#include <QTest>

using namespace UpdateTestSupport;

// Registers the enum with Qt's meta-type system so that failures_data can use it as a QTest data
// column.
Q_DECLARE_METATYPE(UpdateCheck::Failures)

namespace {

// A started data module on a fresh folder whose settings name the installed version 10.0.0.82.
struct Fixture {
    TestDataFolder folder;
    ScriptedPrompts prompts;
    // A fixed starting moment keeps anything the start-up reads from the clock the same on every
    // run.
    FakeClock clock{QDateTime(QDate(2018, 5, 1), QTime(9, 0))};
    // Declared last, so it is destroyed first, before the prompts and clock it was handed by
    // reference.
    std::unique_ptr<Tdm> dm;

    Fixture()
    {
        // The database is created first, so the module starts on a folder that already holds one.
        folder.createDatabase();
        dm = std::make_unique<Tdm>(prompts, clock);
        // A failed start ends the whole test run with qFatal, not just the current row.
        if (!dm->start())
            qFatal("the data module did not start");
        // Prompts raised during start-up are dropped, so a count of entries after check sees only
        // the check's own prompts. outcome, for example, expects zero.
        prompts.clear();
    }

    UpdateCheck::Outcome check(const QString &url, UpdateCheck::Failures failures)
    {
        // The data start-up wrote the running version; the list is compared with a fixed one here.
        writeUpdaterSettings(folder, url, "10.0.0.82");
        // A new UpdateCheck is built for each call on the same module and prompts, so only the
        // failure mode varies between calls.
        return UpdateCheck(*dm, prompts).check(failures);
    }

    // The log file is read again on each call, so it includes lines that check wrote.
    QString log() const { return TestProcess::logText(folder.path()); }
};

QString closedUrl()
{
    // Nothing listens on this port, so the request is refused. The status-0 rows use it for "no
    // network".
    return QStringLiteral("http://127.0.0.1:%1/qelupdate.ini").arg(LocalHttpServer::closedPort());
}

} // namespace

// The check on the data module's settings: what it reports of the list, and where a failure goes.
class TestUpdateCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { clearProxyEnvironment(); }

    void outcome_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("newerVersion");

        QTest::newRow("nothing newer") << listLine("F1", "10.0.0.82") + listLine("F2", "9.9.9.99")
                                       << int(TWebUpdater::NoUpdate) << QString();
        QTest::newRow("one newer") << listLine("F1", "10.0.0.82") + listLine("F2", "10.1.0.0")
                                   << int(TWebUpdater::UpdateAvailable) << "10.1.0.0";
        QTest::newRow("the newest of several")
            << listLine("F1", "10.0.1.0") + listLine("F2", "10.2.0.0") + listLine("F3", "10.1.5.0")
            << int(TWebUpdater::UpdateAvailable) << "10.2.0.0";
        // Compared as text, "100" would sort before "99". As numbers, 100 is greater, so it is the
        // newer one.
        QTest::newRow("versions compared as numbers") << listLine("F1", "10.0.0.100") + listLine("F2", "10.0.0.99")
                                                      << int(TWebUpdater::UpdateAvailable) << "10.0.0.100";
        // The escape byte in the listed version comes back written out as the four characters
        // \x1b, which is why the expected string holds an escaped backslash.
        QTest::newRow("control characters of the list")
            << listLine("F1", "11.0.0.0\x1b[2J") << int(TWebUpdater::UpdateAvailable) << "11.0.0.0\\x1b[2J";
    }

    // The result, the newest version the list names, the installed version and the list's address.
    void outcome()
    {
        QFETCH(QByteArray, lines);
        QFETCH(int, result);
        QFETCH(QString, newerVersion);

        Fixture f;
        LocalHttpServer server;
        server.setResponse(200, "OK", list(lines));

        // Shown mode is used even for successes. The check at the end proves that a good list
        // raises no prompt at all.
        const UpdateCheck::Outcome outcome = f.check(server.url(), UpdateCheck::Failures::Shown);
        QCOMPARE(int(outcome.result), result);
        QCOMPARE(outcome.newerVersion, newerVersion);
        QCOMPARE(outcome.installedVersion, QStringLiteral("10.0.0.82"));
        QCOMPARE(outcome.listUrl, server.url());
        QCOMPARE(f.prompts.entries().size(), 0);
    }

    void failures_data()
    {
        QTest::addColumn<UpdateCheck::Failures>("failures");
        // A status of 0 means the request goes to closedUrl instead of the server.
        QTest::addColumn<int>("status"); // of the server; 0: nothing listens
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text"); // %1: the list's address

        // The parts of the message are separated by carriage returns, and %1 is filled with the
        // address in failures().
        const QString refused =
            QStringLiteral("Failed to download updates ini file. Please check internet connection. \rRC(0) "
                           "Connection refused\r%1");
        const QString notFound = QStringLiteral("Could not download updates ini file from web. (404). %1");
        const QString notAList =
            QStringLiteral("The file downloaded from %1 is not an update list: it has no [FILES] section.");
        // Each of the three failure kinds is added once per mode, which gives six rows.
        for (const auto failures : {UpdateCheck::Failures::Shown, UpdateCheck::Failures::Logged}) {
            const char *how = failures == UpdateCheck::Failures::Shown ? "shown" : "logged";
            QTest::addRow("no network, %s", how) << failures << 0 << QByteArray() << refused;
            QTest::addRow("404, %s", how) << failures << 404 << QByteArray("gone") << notFound;
            QTest::addRow("not a list, %s", how) << failures << 200 << QByteArray("<html></html>") << notAList;
        }
    }

    // A check the user asked for shows the reason; an automatic one writes it to the log on one line.
    void failures()
    {
        QFETCH(UpdateCheck::Failures, failures);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);

        Fixture f;
        LocalHttpServer server;
        // The reason phrase "OK" for status 0 is unused, because that row's URL points at the
        // closed port.
        server.setResponse(status, status == 404 ? "Not Found" : "OK", body);
        const QString url = status == 0 ? closedUrl() : server.url();
        const QString expected = text.arg(url);
        // The log keeps each entry on one line, so carriage returns become spaces. For example,
        // "...connection. \rRC(0) Connection refused\r<url>" is logged as "...connection.  RC(0)
        // Connection refused <url>".
        const QString logged = QString(expected).replace(QLatin1Char('\r'), QLatin1Char(' '));

        const UpdateCheck::Outcome outcome = f.check(url, failures);
        // On every failure the outcome still carries the address, but no newer version.
        QCOMPARE(int(outcome.result), int(TWebUpdater::NotObtained));
        QVERIFY(outcome.newerVersion.isEmpty());
        QCOMPARE(outcome.listUrl, url);
        if (failures == UpdateCheck::Failures::Shown) {
            QCOMPARE(f.prompts.messages(), QStringList{expected});
            // A shown failure must not also be written to the log.
            QVERIFY(!f.log().contains(logged));
        } else {
            QCOMPARE(f.prompts.entries().size(), 0);
            QVERIFY2(f.log().contains(logged), qPrintable(f.log()));
        }
        // The start line is logged in both modes before the download is tried.
        QVERIFY(f.log().contains(QStringLiteral("Checking for updates on web site... ") + url));
    }
};

QEL_TEST(TestUpdateCheck)
#include "tst_updatecheck.moc"
