#include "DialogScript.h"
#include "MainFormFixture.h"
#include "NamesFormsFixture.h"
#include "TestMain.h"

#include "FirstStart.h"
#include "TFirstStartForm.h"

#include "core/Sql.h"
#include "exchange/DataBackup.h"
#include "names/forms/TCommitteeInfoForm.h"
#include "ui/DialogPlacer.h"

#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

using Typing::choose;
using Typing::type;

namespace {
const QString MainCaption = QStringLiteral("Zevavodi Devizuz");

// The program's own main window on the fixture's folder, created, with start-up checks that stay quiet: no update
// list to fetch, and the fixture's clock inside the shipped periods.
std::unique_ptr<TMainForm> startProgramWindow(MainFormFixture &f)
{
    f.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
    f.setting(QStringLiteral("UPDATER"), QStringLiteral("UpdateURL"), QStringLiteral("none"));
    auto form = f.makeForm<TMainForm>();
    if (!form->create())
        qFatal("the main window did not start");
    f.prompts.clear();
    return form;
}

// Leaves the first-start screen with a key, as the user does.
DialogScript::Step press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [key, modifiers](QDialog *dialog) {
        QVERIFY(qobject_cast<TFirstStartForm *>(dialog));
        // Mnemonics answer in the active window.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog->focusWidget(), key, modifiers);
        // A mnemonic presses its button the way a click does, shown for a moment before it acts.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 30000);
    };
}

int count(TMainForm &form, const char *table)
{
    return Sql::scalar(form.dm().qeldb(), QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
}

QString onlyFilerId(TMainForm &form)
{
    return Sql::scalar(form.dm().qeldb(), QStringLiteral("SELECT FILERID FROM ORGS")).toString().trimmed();
}
} // namespace

// The first start on a database without committees: one small screen with the three ways in.
class TestFirstStart : public QObject {
    Q_OBJECT

private slots:
    // Offered once the window is on the screen, and only while the database holds no committee, whatever the
    // settings remember.
    void offeredOnlyWithoutCommittee_data()
    {
        QTest::addColumn<bool>("committee");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<int>("offers");
        QTest::newRow("empty database") << false << "" << 1;
        QTest::newRow("empty database, a committee remembered") << false << "123-4567" << 1;
        QTest::newRow("a committee, none remembered") << true << "" << 0;
        QTest::newRow("a committee, remembered") << true << "123-4567" << 0;
    }

    void offeredOnlyWithoutCommittee()
    {
        QFETCH(bool, committee);
        QFETCH(QString, remembered);
        QFETCH(int, offers);
        MainFormFixture f;
        if (committee)
            f.insertCommittee();
        f.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        f.setting(QStringLiteral("General"), QStringLiteral("LastOrg"), remembered);
        auto form = f.makeForm();
        QVERIFY(form->create());
        QCoreApplication::processEvents();
        QCOMPARE(form->firstStartOffers, 0);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents();
        QCOMPARE(form->firstStartOffers, offers);
        QCOMPARE(form->updateChecks, 1);
    }

    // While the splash is up the screen waits for it to go, so that nothing stands over it.
    void waitsForTheSplash()
    {
        MainFormFixture f;
        auto form = f.makeForm();
        QVERIFY(form->create());
        QVERIFY(form->splashTimerActive());
        form->runStartupChecks();
        QCOMPARE(form->updateChecks, 1);
        QCOMPARE(form->firstStartOffers, 0);
        form->splashTimerTimeout();
        QCOMPARE(form->firstStartOffers, 1);
    }

    // Enter takes the first way: the New Committee screen; the window then stands on the new committee.
    void newCommittee()
    {
        MainFormFixture f;
        auto form = startProgramWindow(f);
        DialogScript script;
        script.then(press(Qt::Key_Return)).then([](QDialog *dialog) {
            auto *screen = qobject_cast<TCommitteeInfoForm *>(dialog);
            QVERIFY(screen);
            type(screen->field(QStringLiteral("FILERID")), QStringLiteral("5550001"));
            choose(screen->field(QStringLiteral("COMMITTEETYPEID")), 2);
            for (const char *column : {"ADDRESS1", "CITY", "ZIP", "CHNAME", "TRNAME"})
                type(screen->field(QLatin1String(column)), QStringLiteral("85001"));
            type(screen->field(QStringLiteral("NAME")), QStringLiteral("parks fund"));
            QTest::mouseClick(screen->finishButton(), Qt::LeftButton);
        });
        form->runStartupChecks();
        QCOMPARE(script.seen(), (QStringList{"TFirstStartForm", "TCommitteeInfoForm"}));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(f.prompts.messages(), QStringList());
        QVERIFY(form->committeeOpen());
        QCOMPARE(form->windowTitle(), MainCaption + QStringLiteral("  Name: PARKS FUND  Filerid: 555-0001"));
        QCOMPARE(count(*form, "ORGS"), 1);
    }

    // The demonstration committee installed with the program (beside the build here) goes through the restore:
    // what the file holds is shown beside the empty database, and only Yes replaces anything.
    void demonstrationCommittee_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("confirmed") << int(Prompts::Yes);
        QTest::newRow("declined") << int(Prompts::No);
    }

    void demonstrationCommittee()
    {
        QFETCH(int, answer);
        const QString sample = FirstStart::demonstrationBackup();
        QVERIFY2(QFileInfo(sample).isFile(), qPrintable(sample));
        MainFormFixture f;
        auto form = startProgramWindow(f);
        f.prompts.queueAnswer(Prompts::Button(answer));
        DialogScript script;
        script.then(press(Qt::Key_D, Qt::AltModifier));
        form->runStartupChecks();

        QCOMPARE(script.seen(), QStringList{"TFirstStartForm"});
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(f.prompts.count(QStringLiteral("open")), 0);
        const QStringList questions = f.prompts.questions();
        QCOMPARE(questions.size(), 1);
        QVERIFY2(questions.first().startsWith(QStringLiteral("Committees: 1 in the file, 0 in the database now\r")),
                 qPrintable(questions.first()));
        QVERIFY(questions.first().endsWith(DataBackup::ReplaceQuestion));
        QCOMPARE(f.prompts.messages(), QStringList());
        if (answer == Prompts::No) {
            QCOMPARE(count(*form, "ORGS"), 0);
            QVERIFY(!form->committeeOpen());
            return;
        }
        QCOMPARE(count(*form, "ORGS"), 1);
        QVERIFY(count(*form, "TRANSACT") > 0);
        QVERIFY(form->committeeOpen());
        QCOMPARE(form->committee()->filerId, onlyFilerId(*form));
        QVERIFY(form->action(QStringLiteral("Lists1"))->isEnabled());
    }

    // Alt+R runs the Restore command itself: its question, the file chooser, then what the file holds.
    void restoreBackup()
    {
        MainFormFixture f;
        auto form = startProgramWindow(f);
        f.prompts.queueAnswer(Prompts::Yes);
        f.prompts.queueFileName(FirstStart::demonstrationBackup());
        f.prompts.queueAnswer(Prompts::Yes);
        DialogScript script;
        script.then(press(Qt::Key_R, Qt::AltModifier));
        form->runStartupChecks();

        QCOMPARE(script.seen(), QStringList{"TFirstStartForm"});
        QCOMPARE(f.prompts.count(QStringLiteral("open")), 1);
        const QStringList questions = f.prompts.questions();
        QCOMPARE(questions.size(), 2);
        QCOMPARE(questions.first(), DataBackup::RestoreQuestion);
        QVERIFY(questions.last().endsWith(DataBackup::ReplaceQuestion));
        QCOMPARE(count(*form, "ORGS"), 1);
        QVERIFY(form->committeeOpen());
        QCOMPARE(form->committee()->filerId, onlyFilerId(*form));
    }

    // Esc closes the screen and changes nothing; the next start offers it again, and the start after a committee
    // came does not.
    void closedComesBackUntilACommitteeExists()
    {
        MainFormFixture f;
        {
            auto form = startProgramWindow(f);
            DialogScript script;
            script.then(press(Qt::Key_Escape));
            form->runStartupChecks();
            QCOMPARE(script.seen(), QStringList{"TFirstStartForm"});
            QCOMPARE(script.unexpected(), 0);
            QVERIFY(f.prompts.entries().isEmpty());
            QVERIFY(!form->committeeOpen());
            QCOMPARE(form->windowTitle(), MainCaption);
            form->close();
        }
        {
            auto form = startProgramWindow(f);
            DialogScript script;
            script.then(press(Qt::Key_Escape));
            form->runStartupChecks();
            QCOMPARE(script.seen(), QStringList{"TFirstStartForm"});
            form->close();
        }
        f.insertCommittee();
        auto form = startProgramWindow(f);
        DialogScript script;
        form->runStartupChecks();
        QVERIFY(script.seen().isEmpty());
    }

    // Without the demonstration backup its way is closed and says why; the keys of the other ways still work.
    void withoutDemonstration()
    {
        QWidget owner;
        TFirstStartForm screen(false, &owner);
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QCOMPARE(screen.focusWidget(), screen.button(TFirstStartForm::NewCommittee));
        QVERIFY(!screen.button(TFirstStartForm::Demonstration)->isEnabled());
        QTest::keyClick(screen.focusWidget(), Qt::Key_D, Qt::AltModifier);
        QTest::keyClick(screen.focusWidget(), Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!screen.isVisible(), 30000);
        QCOMPARE(screen.result(), int(TFirstStartForm::RestoreBackup));
    }

    // Not a check: with QEL_SCREENSHOT_DIR set, writes the first window on an empty database, with the screen
    // over it where the program places it.
    void screenshot()
    {
        const QString folder = qEnvironmentVariable("QEL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("QEL_SCREENSHOT_DIR is not set");
        QDir().mkpath(folder);
        DialogPlacer placer;
        qApp->installEventFilter(&placer);
        MainFormFixture f;
        auto form = startProgramWindow(f);
        // A window of its usual proportions, whole on the screen (Qt's offscreen screen is 800 pixels wide).
        const QRect available = form->screen()->availableGeometry();
        form->setGeometry(QRect(available.topLeft() + QPoint(20, 20),
                                QSize(std::min(1000, available.width() - 40), std::min(640, available.height() - 40))));
        bool saved = false;
        DialogScript script;
        script.then([&](QDialog *dialog) {
            QCoreApplication::processEvents();
            QPixmap picture = form->grab();
            QPainter painter(&picture);
            painter.drawPixmap(dialog->geometry().topLeft() - form->geometry().topLeft(), dialog->grab());
            painter.end();
            saved = picture.save(QDir(folder).filePath(QStringLiteral("first-start.png")));
            dialog->reject();
        });
        // As in the program: the screen comes once the window is on the screen.
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_VERIFY_WITH_TIMEOUT(script.pending() == 0 && !QApplication::activeModalWidget(), 60000);
        qApp->removeEventFilter(&placer);
        QVERIFY(saved);
    }
};

QEL_TEST(TestFirstStart)
#include "tst_firststart.moc"
