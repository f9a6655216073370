/*
 * Tests the update check, both from the menu command and at start-up, against a local HTTP server
 * or a port where nothing listens, then checks the prompts, log lines, backups and window state
 * that result. Each test sets the update list address, starts the window, clears the prompts from
 * start-up and only then triggers the check, so counts cover the check alone. Answers to questions
 * are queued before the check, and the prompt record keeps messages and questions in the order
 * shown. A shell updater placed beside the program reports that it started through a named pipe.
 */
#include "LocalHttpServer.h"
#include "MainFormFixture.h"
#include "TestMain.h"

#include "core/TOptData.h"
#include "update/forms/UpdateSteps.h"

#include <QAction>
#include <QFile>
#include <QTest>
#include <sys/stat.h>

namespace {
QByteArray updateList(const QByteArray &version)
{
    return "[FILES]\nF1=zo.bin," + version + ",03/15/2018,14:30:00,http://example.org/,<INSTALLDIR>,1\n";
}

// Nothing listens on this port, so the download fails with no server to answer it.
QString closedUrl()
{
    return QStringLiteral("http://127.0.0.1:%1/qelupdate.ini").arg(LocalHttpServer::closedPort());
}

// An updater beside the program; once started it writes a line into the pipe "ran" beside it.
bool installUpdater(MainFormFixture &fixture)
{
    // A pipe rather than a plain file: the script's write waits until the test opens "ran" for
    // reading, and that open waits for the script, so the final read sees the line as soon as the
    // updater has started, with no polling.
    if (::mkfifo(QFile::encodeName(fixture.programFolder.filePath(QStringLiteral("ran"))).constData(), 0600) != 0)
        return false;
    fixture.writeProgramFile(UpdateSteps::UpdaterName, "#!/bin/sh\necho ran > \"$(dirname \"$0\")/ran\"\n");
    // Owner execute is needed for the updater to be started; a false result from either step makes
    // the caller's QVERIFY stop the test.
    return QFile(fixture.programFolder.filePath(UpdateSteps::UpdaterName))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
} // namespace

// The Online menu's "Check for &Update" and the start-up check in the program's window.
class TestUpdateCommands : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProbeMainForm> startWith(MainFormFixture &fixture, const QString &url)
    {
        // Both settings are written before startForm, so the window starts with the splash off and
        // the test's update address.
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        fixture.setting(QStringLiteral("UPDATER"), QStringLiteral("UpdateURL"), url);
        return fixture.startForm();
    }

private slots:
    void initTestCase()
    {
        for (const char *name : {"http_proxy", "HTTP_PROXY", "no_proxy", "NO_PROXY"})
            qunsetenv(name);
    }

    // No server: the "HTTP Error" box and nothing else, in particular no "up to date".
    void checkWithoutNetwork()
    {
        MainFormFixture fixture;
        const QString url = closedUrl();
        auto form = startWith(fixture, url);
        fixture.prompts.clear();

        form->action(QStringLiteral("CheckforUpdate1"))->trigger();
        const QStringList messages = fixture.prompts.messages();
        // Exactly one message means the error box appears alone, with "\r" between the text and
        // the return code RC(0).
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().startsWith(
            QStringLiteral("Failed to download updates ini file. Please check internet connection. \rRC(0) ")));
        QCOMPARE(fixture.prompts.entries().first().title, QStringLiteral("HTTP Error"));
        QVERIFY(fixture.prompts.questions().isEmpty());
        QVERIFY(!messages.contains(UpdateSteps::UpToDate));
        QVERIFY(fixture.todaysLog().contains(QStringLiteral("Checking for updates on web site... ") + url));
    }

    void checkUpToDate()
    {
        MainFormFixture fixture;
        LocalHttpServer server;
        server.setResponse(200, "OK", updateList("1.0.0.0"));
        auto form = startWith(fixture, server.url());
        fixture.prompts.clear();

        form->action(QStringLiteral("CheckforUpdate1"))->trigger();
        QCOMPARE(fixture.prompts.messages(), QStringList{UpdateSteps::UpToDate});
        QVERIFY(fixture.prompts.questions().isEmpty());
        QVERIFY(fixture.todaysLog().contains(QStringLiteral("No update available...")));
    }

    // No server at start-up: nothing is shown, the log keeps the reason.
    void startupCheckWithoutNetwork()
    {
        MainFormFixture fixture;
        const QString url = closedUrl();
        auto form = startWith(fixture, url);
        fixture.prompts.clear();

        // The start-up check is called directly instead of through a menu action, and it must show
        // no prompt at all.
        form->runRealUpdateCheck();
        QCOMPARE(fixture.prompts.entries().size(), 0);
        QVERIFY(fixture.todaysLog().contains(
            QStringLiteral("Failed to download updates ini file. Please check internet connection.  RC(0) ")));
        QVERIFY(fixture.todaysLog().contains(QStringLiteral("Checking for updates on web site... ") + url));
    }

    // A newer version and no updater beside the program: the message names the version and the list's address,
    // and nothing offers to update now.
    void newerVersionWithoutUpdater()
    {
        MainFormFixture fixture;
        LocalHttpServer server;
        server.setResponse(200, "OK", updateList("999.0.0.0"));
        auto form = startWith(fixture, server.url());
        form->show();
        // The installed version must be non-empty for the expected message to name it.
        const QString installed = fixture.setting(QStringLiteral("UPDATER"), QStringLiteral("LastVersion"));
        QVERIFY(!installed.isEmpty());
        fixture.prompts.clear();

        form->action(QStringLiteral("CheckforUpdate1"))->trigger();
        QCOMPARE(fixture.prompts.messages(),
                 QStringList{QStringLiteral("Version 999.0.0.0 of the software is available (you have ") + installed +
                             QStringLiteral(").\rGet it through your system's software updates or from ") +
                             server.url()});
        QCOMPARE(fixture.prompts.entries().first().kind, Prompts::Kind::Information);
        QVERIFY(fixture.prompts.questions().isEmpty());
        QCOMPARE(form->backups, 0);
        QVERIFY(form->isVisible());
        QVERIFY(!fixture.dm().closingForUpdate());
        // The check date stays unset when nothing is installed; after an accepted update it equals
        // the fixture's clock.
        QVERIFY(!fixture.dm().options().lastUpdateCheckDate().isValid());
    }

    // An update accepted with the updater in place: a backup first, then the updater starts and the window closes.
    void updateAcceptedWithUpdater()
    {
        MainFormFixture fixture;
        QVERIFY(installUpdater(fixture));
        LocalHttpServer server;
        server.setResponse(200, "OK", updateList("999.0.0.0"));
        auto form = startWith(fixture, server.url());
        form->show();
        fixture.prompts.clear();
        // Answers are used in the order the questions come: first the update question, then the
        // backup offer, as the comparison below confirms.
        fixture.prompts.queueAnswer(Prompts::Yes); // update now
        fixture.prompts.queueAnswer(Prompts::Yes); // backup first

        form->action(QStringLiteral("CheckforUpdate1"))->trigger();
        QCOMPARE(fixture.prompts.questions(), (QStringList{UpdateSteps::UpdateQuestion, UpdateSteps::BackupOffer}));
        QVERIFY(fixture.prompts.messages().isEmpty());
        QCOMPARE(form->backups, 1);
        QVERIFY(fixture.dm().closingForUpdate());
        QVERIFY(!form->isVisible());
        QCOMPARE(fixture.dm().options().lastUpdateCheckDate(), fixture.clock.now());
        QFile ran(fixture.programFolder.filePath(QStringLiteral("ran")));
        QVERIFY(ran.open(QIODevice::ReadOnly));
        QCOMPARE(ran.readAll(), QByteArray("ran\n"));
    }

    // With the updater in place the start-up check asks the update question; declined, nothing else happens.
    void startupCheckAsks()
    {
        MainFormFixture fixture;
        QVERIFY(installUpdater(fixture));
        LocalHttpServer server;
        server.setResponse(200, "OK", updateList("999.0.0.0"));
        auto form = startWith(fixture, server.url());
        fixture.prompts.clear();
        // Declining the update question means no backup offer follows, so only one question is
        // recorded and no backup is made.
        fixture.prompts.queueAnswer(Prompts::No);

        form->runRealUpdateCheck();
        QCOMPARE(fixture.prompts.questions(), QStringList{UpdateSteps::UpdateQuestion});
        QVERIFY(fixture.prompts.messages().isEmpty());
        QCOMPARE(form->backups, 0);
    }
};

QEL_TEST(TestUpdateCommands)
#include "tst_updatecommands.moc"
