#include "FakeClock.h"
#include "LocalHttpServer.h"
#include "ScriptedPrompts.h"
#include "TestDataFolder.h"
#include "TestMain.h"
#include "TestProcess.h"

#include "core/IniFile.h"
#include "core/TOptData.h"
#include "program/CommandHost.h"
#include "program/Tdm.h"
#include "update/forms/UpdateSteps.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

Q_DECLARE_METATYPE(Prompts::Button)

namespace {

// The main window as the update steps see it: it records the commands run.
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

// A started data module on a fresh folder, a host and a program folder that holds no updater until a test puts
// one there.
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

    UpdateSteps steps()
    {
        UpdateSteps steps(*host);
        steps.setProgramFolder(programFolder.path());
        return steps;
    }

    QString updaterPath() const { return programFolder.filePath(UpdateSteps::UpdaterName); }
    QString runFailure() const
    {
        return QStringLiteral("Could not run ") + updaterPath() + QStringLiteral(" : \r\rfile not found");
    }
    void writeUpdater(const QByteArray &script, QFile::Permissions permissions)
    {
        QFile file(updaterPath());
        if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
            qFatal("cannot write the updater");
        file.close();
        file.setPermissions(permissions);
    }

    // The list's address and the installed version 10.0.0.82.
    void writeUpdaterSettings(const QString &url)
    {
        IniFile ini(folder.settingsPath());
        ini.writeString(QStringLiteral("UPDATER"), QStringLiteral("UpdateURL"), url);
        ini.writeString(QStringLiteral("UPDATER"), QStringLiteral("LastVersion"), QStringLiteral("10.0.0.82"));
        ini.updateFile();
    }
};

constexpr QFile::Permissions Runnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

// The update question at start-up, on the Online menu and before a report, the word on a newer version where no
// updater can install it, and the hand-over to the updater.
class TestUpdateSteps : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char *name : {"http_proxy", "HTTP_PROXY", "no_proxy", "NO_PROXY"})
            qunsetenv(name);
    }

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

        QVERIFY(!f.steps().launchUpdater());
        QCOMPARE(f.prompts.questions(), QStringList{UpdateSteps::BackupOffer});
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
        f.writeUpdater("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$(dirname \"$0\")/arguments\"\n", Runnable);
        f.prompts.queueAnswer(Prompts::No);

        if (!f.steps().launchUpdater())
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
        QTest::addColumn<QString>("updater"); // beside the program: none, runnable, not executable
        QTest::addColumn<QList<Prompts::Button>>("answers");
        QTest::addColumn<QStringList>("said"); // questions and messages in order, "?" before questions
        QTest::addColumn<bool>("endsReport");

        using Answers = QList<Prompts::Button>;
        const QString update = QLatin1Char('?') + UpdateSteps::UpdateQuestion;
        const QString backup = QLatin1Char('?') + UpdateSteps::BackupOffer;
        const QString newer = QStringLiteral("newer version");
        const QString refused = QStringLiteral("HTTP Error");

        QTest::newRow("start-up, nothing newer") << "startup"
                                                 << "10.0.0.82"
                                                 << "runnable" << Answers{} << QStringList{} << false;
        QTest::newRow("start-up, no updater") << "startup"
                                              << "99.0.0.0"
                                              << "none" << Answers{} << QStringList{newer} << false;
        QTest::newRow("start-up, updater not executable")
            << "startup"
            << "99.0.0.0"
            << "not executable" << Answers{} << QStringList{newer} << false;
        QTest::newRow("start-up, update declined")
            << "startup"
            << "99.0.0.0"
            << "runnable" << Answers{Prompts::No} << QStringList{update} << false;
        QTest::newRow("start-up, update accepted")
            << "startup"
            << "99.0.0.0"
            << "runnable" << Answers{Prompts::Yes, Prompts::No} << QStringList{update, backup} << false;
        QTest::newRow("start-up, no network") << "startup"
                                              << ""
                                              << "runnable" << Answers{} << QStringList{} << false;
        QTest::newRow("command, up to date") << "command"
                                             << "10.0.0.82"
                                             << "runnable" << Answers{} << QStringList{UpdateSteps::UpToDate} << false;
        QTest::newRow("command, no updater") << "command"
                                             << "99.0.0.0"
                                             << "none" << Answers{} << QStringList{newer} << false;
        QTest::newRow("command, update declined") << "command"
                                                  << "99.0.0.0"
                                                  << "runnable" << Answers{Prompts::No} << QStringList{update} << false;
        QTest::newRow("command, no network") << "command"
                                             << ""
                                             << "runnable" << Answers{} << QStringList{refused} << false;
        QTest::newRow("report, nothing newer") << "report"
                                               << "10.0.0.82"
                                               << "runnable" << Answers{} << QStringList{} << false;
        QTest::newRow("report, no updater") << "report"
                                            << "99.0.0.0"
                                            << "none" << Answers{} << QStringList{newer} << false;
        QTest::newRow("report, update declined") << "report"
                                                 << "99.0.0.0"
                                                 << "runnable" << Answers{Prompts::No} << QStringList{update} << false;
        QTest::newRow("report, update accepted") << "report"
                                                 << "99.0.0.0"
                                                 << "runnable" << Answers{Prompts::Yes, Prompts::No}
                                                 << QStringList{update, UpdateSteps::RerunReport, backup} << true;
        QTest::newRow("report, no network") << "report"
                                            << ""
                                            << "runnable" << Answers{} << QStringList{} << false;
    }

    void questions()
    {
        QFETCH(QString, entry);
        QFETCH(QString, version);
        QFETCH(QString, updater);
        QFETCH(QList<Prompts::Button>, answers);
        QFETCH(QStringList, said);
        QFETCH(bool, endsReport);

        Fixture f;
        LocalHttpServer server;
        server.setResponse(200, "OK",
                           "[FILES]\nF1=zo.bin," + version.toUtf8() +
                               ",03/15/2018,14:30:00,http://example.org/files,<INSTALLDIR>,1\n");
        const QString url = version.isEmpty()
                                ? QStringLiteral("http://127.0.0.1:%1/x.ini").arg(LocalHttpServer::closedPort())
                                : server.url();
        f.writeUpdaterSettings(url);
        // A started updater says so through a pipe, which the test reads once it expects the launch.
        const QString ran = f.programFolder.filePath(QStringLiteral("ran"));
        QCOMPARE(::mkfifo(QFile::encodeName(ran).constData(), 0600), 0);
        if (updater != QLatin1String("none"))
            f.writeUpdater("#!/bin/sh\necho ran > \"$(dirname \"$0\")/ran\"\n",
                           updater == QLatin1String("runnable") ? Runnable : QFile::ReadOwner | QFile::WriteOwner);
        for (Prompts::Button answer : answers)
            f.prompts.queueAnswer(answer);

        UpdateSteps steps = f.steps();
        bool ended = false;
        if (entry == QLatin1String("startup"))
            steps.startupCheck();
        else if (entry == QLatin1String("command"))
            steps.checkCommand();
        else
            ended = steps.askBeforeReport();

        const QString newerText = QStringLiteral("Version 99.0.0.0 of the software is available (you have "
                                                 "10.0.0.82).\rGet it through your system's software updates or "
                                                 "from ") +
                                  url;
        QStringList actual;
        for (const ScriptedPrompts::Entry &e : f.prompts.entries()) {
            if (e.what == QLatin1String("ask"))
                actual << QLatin1Char('?') + e.text;
            else if (e.title == QLatin1String("HTTP Error"))
                actual << e.title;
            else if (e.text == newerText)
                actual << QStringLiteral("newer version");
            else
                actual << e.text;
        }
        QCOMPARE(actual, said);
        QCOMPARE(ended, endsReport);
        QCOMPARE(f.prompts.unansweredQuestions(), 0);
        // Only an accepted update launches the updater, which closes the program.
        const bool launched = said.contains(QLatin1Char('?') + UpdateSteps::BackupOffer);
        QCOMPARE(f.host->commands, launched ? QStringList{"Exit1"} : QStringList{});
        if (launched) {
            QFile pipe(ran);
            QVERIFY(pipe.open(QIODevice::ReadOnly));
            QCOMPARE(pipe.readAll(), QByteArray("ran\n"));
        }
        QCOMPARE(f.dm->closingForUpdate(), launched);
        // The checks the user did not ask for keep their failure in the log.
        const QString failure = QStringLiteral("Failed to download updates ini file. Please check internet "
                                               "connection.  RC(0) Connection refused ") +
                                url;
        QCOMPARE(TestProcess::logText(f.folder.path()).contains(failure),
                 version.isEmpty() && entry != QLatin1String("command"));
    }
};

QEL_TEST(TestUpdateSteps)
#include "tst_updatesteps.moc"
