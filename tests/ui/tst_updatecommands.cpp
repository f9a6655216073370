#include "LocalHttpServer.h"
#include "MainFormFixture.h"
#include "TestMain.h"

#include "core/TOptData.h"
#include "update/UpdateCheck.h"

#include <QAction>
#include <QTest>

namespace {
QByteArray updateList(const QByteArray &version)
{
    return "[FILES]\nF1=zo.bin," + version + ",03/15/2018,14:30:00,http://example.org/,<INSTALLDIR>,1\n";
}
} // namespace

// The Online menu's "Check for &Update" and the start-up check in the program's window.
class TestUpdateCommands : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProbeMainForm> startWith(MainFormFixture &fixture, const QString &url)
    {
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
        const QString url = QStringLiteral("http://127.0.0.1:%1/qelupdate.ini").arg(LocalHttpServer::closedPort());
        auto form = startWith(fixture, url);
        fixture.prompts.clear();

        form->action(QStringLiteral("CheckforUpdate1"))->trigger();
        const QStringList messages = fixture.prompts.messages();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().startsWith(
            QStringLiteral("Failed to download updates ini file. Please check internet connection. \rRC(0) ")));
        QCOMPARE(fixture.prompts.entries().first().title, QStringLiteral("HTTP Error"));
        QVERIFY(fixture.prompts.questions().isEmpty());
        QVERIFY(!messages.contains(UpdateCheck::UpToDate));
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
        QCOMPARE(fixture.prompts.messages(), QStringList{UpdateCheck::UpToDate});
        QVERIFY(fixture.prompts.questions().isEmpty());
        QVERIFY(fixture.todaysLog().contains(QStringLiteral("No update available...")));
    }

    // An update accepted, a backup made first, and no updater beside the program: the failure shows and the window
    // stays open.
    void launchWithUpdaterMissing()
    {
        MainFormFixture fixture;
        LocalHttpServer server;
        server.setResponse(200, "OK", updateList("999.0.0.0"));
        auto form = startWith(fixture, server.url());
        form->show();
        fixture.prompts.clear();
        fixture.prompts.queueAnswer(Prompts::Yes); // update now
        fixture.prompts.queueAnswer(Prompts::Yes); // backup first

        form->action(QStringLiteral("CheckforUpdate1"))->trigger();
        QCOMPARE(fixture.prompts.questions(), (QStringList{UpdateCheck::UpdateQuestion, UpdateCheck::BackupOffer}));
        QCOMPARE(form->backups, 1);
        const QString updater = QCoreApplication::applicationDirPath() + QStringLiteral("/Zo2017Updater");
        QCOMPARE(fixture.prompts.messages(),
                 QStringList{QStringLiteral("Could not run ") + updater + QStringLiteral(" : \r\rfile not found")});
        QVERIFY(form->isVisible());
        QVERIFY(!fixture.dm().closingForUpdate());
        QCOMPARE(fixture.dm().options().lastUpdateCheckDate(), fixture.clock.now());
    }

    // The start-up check asks the update question; declined, nothing else happens.
    void startupCheckAsks()
    {
        MainFormFixture fixture;
        LocalHttpServer server;
        server.setResponse(200, "OK", updateList("999.0.0.0"));
        auto form = startWith(fixture, server.url());
        fixture.prompts.clear();
        fixture.prompts.queueAnswer(Prompts::No);

        form->runRealUpdateCheck();
        QCOMPARE(fixture.prompts.questions(), QStringList{UpdateCheck::UpdateQuestion});
        QVERIFY(fixture.prompts.messages().isEmpty());
        QCOMPARE(form->backups, 0);
    }
};

QEL_TEST(TestUpdateCommands)
#include "tst_updatecommands.moc"
