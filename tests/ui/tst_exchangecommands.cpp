/*
 * Drives the main window's Backup1 and RestoreData1 actions and its close sequence through
 * scripted prompts, then checks the written file, the settings and the database. Each test builds
 * a MainFormFixture and writes its settings and data before start() creates the window. Answers
 * and file names are queued in fixture.prompts in the exact order the window asks for them, so a
 * change in the order of questions or file dialogs breaks the tests. BackupCount is read back
 * after each backup to see that writing one resets it to zero.
 */
#include "MainFormFixture.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "core/MainWindowState.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "exchange/DataBackup.h"

#include <QAction>

// The Database menu's Backup and Restore, and the backup offered at exit, in the program's main window.
class TestExchangeCommands : public QObject {
    Q_OBJECT

    static std::unique_ptr<TMainForm> start(MainFormFixture &fixture)
    {
        // Every test needs a working window, so a failed create() stops the whole run with qFatal
        // rather than letting later steps fail one by one.
        auto form = fixture.makeForm<TMainForm>();
        if (!form->create())
            qFatal("the main window did not start");
        // Pending events are processed once before the form is handed back, so the test starts
        // driving a window whose queued start-up work has run.
        QCoreApplication::processEvents();
        return form;
    }

private slots:
    void backupThenRestore()
    {
        MainFormFixture fixture;
        // Settings are written before start() so the window reads them when it is created; the
        // BackupCount of 7 must read 0 after the backup below.
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        fixture.setting(QStringLiteral("General"), QStringLiteral("BackupCount"), QStringLiteral("7"));
        fixture.insertCommittee();
        fixture.withData([](Tdm &dm) {
            Fixtures::insertName(dm.qeldb(), QLatin1String(MainFormFixture::FilerId), 1, 1,
                                 QStringLiteral("DOE, JANE"));
        });
        auto form = start(fixture);
        QVERIFY(form->openCommittee(QLatin1String(MainFormFixture::FilerId)));
        const QString path = fixture.folder.path() + QStringLiteral("menu.zob");

        // Prompts raised while opening the committee are dropped, so the message check below sees
        // only what Backup1 shows; the queued name answers its save dialog.
        fixture.prompts.clear();
        fixture.prompts.queueFileName(path);
        form->action(QStringLiteral("Backup1"))->trigger();
        QCOMPARE(fixture.prompts.messages(), QStringList{DataBackup::SuccessText});
        QVERIFY(readText(path).startsWith("!HDR"));
        // A completed backup sets the counter back to 0 from the 7 written above.
        QCOMPARE(fixture.setting(QStringLiteral("General"), QStringLiteral("BackupCount")), QStringLiteral("0"));

        // A second committee comes after the backup; the restore brings back the one committee and opens it.
        Fixtures::insertCommittee(form->dm().qeldb(), QStringLiteral("765-4321"), 1, QStringLiteral("OTHER"));
        // The committee is closed before restoring, and the check further down shows the restore
        // opens it again.
        form->closeCommittee();
        fixture.prompts.clear();
        // Queue order follows the restore's asking order: Yes to the first question, the file name
        // for the open dialog, then Yes to the question comparing file and database.
        fixture.prompts.queueAnswer(Prompts::Yes);
        fixture.prompts.queueFileName(path);
        fixture.prompts.queueAnswer(Prompts::Yes);
        form->action(QStringLiteral("RestoreData1"))->trigger();
        // The second question shows what the file holds beside what the database holds.
        QCOMPARE(fixture.prompts.questions().size(), 2);
        QCOMPARE(fixture.prompts.questions().first(), DataBackup::RestoreQuestion);
        // The counts come from ORGS: one committee when the backup was taken, two after the insert
        // above.
        QVERIFY(fixture.prompts.questions().last().startsWith(
            QStringLiteral("Committees: 1 in the file, 2 in the database now\r")));
        QCOMPARE(fixture.prompts.count(QStringLiteral("open")), 1);
        QVERIFY(fixture.prompts.messages().isEmpty());
        // Only one ORGS row remains, so the restore replaced the table's rows with the file's
        // rather than adding to them.
        QCOMPARE(Sql::scalar(form->dm().qeldb(), QStringLiteral("SELECT COUNT(*) FROM ORGS")).toInt(), 1);
        QCOMPARE(Sql::scalar(form->dm().qeldb(), QStringLiteral("SELECT NAME FROM NAMELIST")).toString(),
                 QStringLiteral("DOE, JANE"));
        QVERIFY(form->committeeOpen());
        QCOMPARE(form->dm().options().currentFilerId(), QLatin1String(MainFormFixture::FilerId));
        QCOMPARE(form->dm().runStartTime(), QDateTime(QDate(1960, 1, 1), QTime(0, 0)));

        // No to the question restores nothing and asks for no file.
        fixture.prompts.clear();
        // Only a No is queued; an open dialog after it would raise the "open" count above 0.
        fixture.prompts.queueAnswer(Prompts::No);
        form->action(QStringLiteral("RestoreData1"))->trigger();
        QCOMPARE(fixture.prompts.count(QStringLiteral("open")), 0);
    }

    // The twelfth exit offers a backup; Yes writes it through the same dialog.
    void backupAtExit()
    {
        MainFormFixture fixture;
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        // Starting from 11, this close is the exit that makes the offer; afterwards BackupFile
        // holds the chosen path and the count is 0 again.
        fixture.setting(QStringLiteral("General"), QStringLiteral("BackupCount"), QStringLiteral("11"));
        auto form = start(fixture);
        const QString path = fixture.folder.path() + QStringLiteral("exit.zob");
        fixture.prompts.clear();
        fixture.prompts.queueAnswer(Prompts::Yes);
        fixture.prompts.queueFileName(path);
        // Closing the form runs the exit sequence, which asks the single queued question and takes
        // the file name for the save dialog.
        form->close();
        QCOMPARE(fixture.prompts.questions(), QStringList{MainWindowState::BackupQuestion});
        QVERIFY(readText(path).startsWith("!HDR"));
        QCOMPARE(fixture.setting(QStringLiteral("General"), QStringLiteral("BackupFile")), path);
        QCOMPARE(fixture.setting(QStringLiteral("General"), QStringLiteral("BackupCount")), QStringLiteral("0"));
    }
};

QEL_TEST(TestExchangeCommands)
#include "tst_exchangecommands.moc"
