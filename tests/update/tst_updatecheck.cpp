#include "FakeClock.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "UpdateTestSupport.h"

#include "core/TOptData.h"
#include "program/CommandHost.h"
#include "program/Tdm.h"
#include "update/UpdateCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace UpdateTestSupport;

Q_DECLARE_METATYPE(Prompts::Button)

namespace {

// The main window as the update check sees it: it records the commands run.
class RecordingHost : public CommandHost {
public:
    RecordingHost(Tdm &dm, Prompts &prompts) : m_dm(dm), m_prompts(prompts) {}

    Tdm &dm() override { return m_dm; }
    Prompts &prompts() override { return m_prompts; }
    QWidget *window() override { return nullptr; }
    void setCommandHandler(const QString &, CommandHandler) override {}
    void runCommand(const QString &objectName) override { commands << objectName; }
    void setChildFactory(const QString &, ChildFactory) override {}
    QWidget *showChildWindow(const QString &, int) override { return nullptr; }
    bool hasChildWindows() const override { return false; }
    QMdiArea *mdiArea() const override { return nullptr; }
    bool committeeOpen() const override { return false; }
    bool openCommittee(const QString &) override { return false; }
    void closeCommittee() override {}
    void saveChildWindowList() override {}
    void closeAllChildWindows() override {}
    void reopenChildWindows() override {}
    void setCaption() override {}
    void applyMenuState() override {}
    void refreshPeriodPanel() override {}
    void handleException(const QString &) override {}

    QStringList commands;

private:
    Tdm &m_dm;
    Prompts &m_prompts;
};

// A started data module on a fresh folder, a host and an update check whose program folder holds no updater.
struct Fixture {
    TestDataFolder folder;
    ScriptedPrompts prompts;
    FakeClock clock{QDateTime(QDate(2018, 5, 1), QTime(9, 0))};
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<RecordingHost> host;
    QTemporaryDir programFolder;

    Fixture()
    {
        folder.createDatabase();
        dm = std::make_unique<Tdm>(prompts, clock);
        if (!dm->start())
            qFatal("the data module did not start");
        host = std::make_unique<RecordingHost>(*dm, prompts);
    }

    UpdateCheck check()
    {
        UpdateCheck check(*host);
        check.setProgramFolder(programFolder.path());
        return check;
    }

    QString updaterPath() const { return programFolder.filePath(UpdateCheck::UpdaterName); }
    QString runFailure() const
    {
        return QStringLiteral("Could not run ") + updaterPath() + QStringLiteral(" : \r\rfile not found");
    }
};

} // namespace

// The update question at start-up, on the Online menu and before a report, and the hand-over to the updater.
class TestUpdateCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { clearProxyEnvironment(); }

    void launchWithoutUpdater_data()
    {
        QTest::addColumn<Prompts::Button>("backup");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("backup first") << Prompts::Yes << QStringList{"Backup1"};
        QTest::newRow("no backup") << Prompts::No << QStringList{};
    }

    // The updater is missing: Run program's failure shows and the program goes on.
    void launchWithoutUpdater()
    {
        QFETCH(Prompts::Button, backup);
        QFETCH(QStringList, commands);
        Fixture f;
        f.prompts.queueAnswer(backup);

        QVERIFY(!f.check().launchUpdater());
        QCOMPARE(f.prompts.questions(), QStringList{UpdateCheck::BackupOffer});
        QCOMPARE(f.prompts.entries().first().kind, Prompts::Kind::Information);
        QCOMPARE(f.prompts.messages(), QStringList{f.runFailure()});
        QCOMPARE(f.prompts.entries().last().title, QStringLiteral("Error"));
        QCOMPARE(f.host->commands, commands);
        QVERIFY(!f.dm->closingForUpdate());
        QCOMPARE(f.dm->options().lastUpdateCheckDate(), f.clock.now());
    }

    // The updater starts with the program's own path as its one argument; the program closes for the update.
    void launchStartsUpdater()
    {
        Fixture f;
        const QString pipe = f.programFolder.filePath(QStringLiteral("arguments"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QFile script(f.updaterPath());
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$(dirname \"$0\")/arguments\"\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        f.prompts.queueAnswer(Prompts::No);

        if (!f.check().launchUpdater())
            QFAIL(qPrintable(f.prompts.messages().join('\n')));
        QFile reader(pipe);
        QVERIFY(reader.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(reader.readAll()), "1|" + QCoreApplication::applicationFilePath() + "|");
        QVERIFY(f.dm->closingForUpdate());
        QCOMPARE(f.host->commands, QStringList{"Exit1"});
        QVERIFY(f.prompts.messages().isEmpty());
        QCOMPARE(f.dm->options().lastUpdateCheckDate(), f.clock.now());
    }

    void questions_data()
    {
        QTest::addColumn<QString>("entry");   // startup, command, report
        QTest::addColumn<QString>("version"); // of the served list line; empty: nothing listens
        QTest::addColumn<QList<Prompts::Button>>("answers");
        QTest::addColumn<QStringList>("said"); // questions and messages in order, "?" before questions
        QTest::addColumn<bool>("endsReport");

        using Answers = QList<Prompts::Button>;
        const QString update = QLatin1Char('?') + UpdateCheck::UpdateQuestion;
        const QString backup = QLatin1Char('?') + UpdateCheck::BackupOffer;
        const QString failed = QStringLiteral("run failure");
        const QString refused = QStringLiteral("HTTP Error");

        QTest::newRow("start-up, nothing newer") << "startup"
                                                 << "10.0.0.82" << Answers{} << QStringList{} << false;
        QTest::newRow("start-up, update declined")
            << "startup"
            << "99.0.0.0" << Answers{Prompts::No} << QStringList{update} << false;
        QTest::newRow("start-up, update accepted")
            << "startup"
            << "99.0.0.0" << Answers{Prompts::Yes, Prompts::No} << QStringList{update, backup, failed} << false;
        QTest::newRow("start-up, no server") << "startup"
                                             << "" << Answers{} << QStringList{refused} << false;
        QTest::newRow("command, up to date") << "command"
                                             << "10.0.0.82" << Answers{} << QStringList{UpdateCheck::UpToDate} << false;
        QTest::newRow("command, update declined") << "command"
                                                  << "99.0.0.0" << Answers{Prompts::No} << QStringList{update} << false;
        QTest::newRow("command, no server") << "command"
                                            << "" << Answers{} << QStringList{refused} << false;
        QTest::newRow("report, nothing newer") << "report"
                                               << "10.0.0.82" << Answers{} << QStringList{} << false;
        QTest::newRow("report, update declined") << "report"
                                                 << "99.0.0.0" << Answers{Prompts::No} << QStringList{update} << false;
        QTest::newRow("report, update accepted")
            << "report"
            << "99.0.0.0" << Answers{Prompts::Yes, Prompts::No}
            << QStringList{update, UpdateCheck::RerunReport, backup, failed} << true;
        QTest::newRow("report, no server") << "report"
                                           << "" << Answers{} << QStringList{refused} << false;
    }

    void questions()
    {
        QFETCH(QString, entry);
        QFETCH(QString, version);
        QFETCH(QList<Prompts::Button>, answers);
        QFETCH(QStringList, said);
        QFETCH(bool, endsReport);

        Fixture f;
        LocalHttpServer server;
        server.setResponse(200, "OK", list(listLine("F1", version.toUtf8())));
        const QString url = version.isEmpty()
                                ? QStringLiteral("http://127.0.0.1:%1/x.ini").arg(LocalHttpServer::closedPort())
                                : server.url();
        // The data start-up wrote the running version; the list is compared with a fixed one here.
        writeUpdaterSettings(f.folder, url, "10.0.0.82");
        for (Prompts::Button answer : answers)
            f.prompts.queueAnswer(answer);

        UpdateCheck check = f.check();
        bool ended = false;
        if (entry == QLatin1String("startup"))
            check.startupCheck();
        else if (entry == QLatin1String("command"))
            check.checkCommand();
        else
            ended = check.askBeforeReport();

        QStringList actual;
        for (const ScriptedPrompts::Entry &e : f.prompts.entries()) {
            if (e.what == QLatin1String("ask"))
                actual << QLatin1Char('?') + e.text;
            else if (e.text == f.runFailure())
                actual << QStringLiteral("run failure");
            else if (e.title == QLatin1String("HTTP Error"))
                actual << e.title;
            else
                actual << e.text;
        }
        QCOMPARE(actual, said);
        QCOMPARE(ended, endsReport);
        QCOMPARE(f.prompts.unansweredQuestions(), 0);
        QVERIFY(f.host->commands.isEmpty());
        QVERIFY(!f.dm->closingForUpdate());
    }
};

QEL_TEST(TestUpdateCheck)
#include "tst_updatecheck.moc"
