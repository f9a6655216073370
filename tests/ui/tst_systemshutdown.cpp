#include "MainFormFixture.h"
#include "TestMain.h"

#include "core/ShutdownSignals.h"
#include "ui/SystemShutdown.h"

#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <csignal>

namespace {
// A window on a committee whose names changed in this run (the exit limit check would run) and whose next exit
// would ask about a backup.
std::unique_ptr<ProbeMainForm> startChangedCommittee(MainFormFixture &fixture)
{
    fixture.insertCommittee();
    fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
    fixture.setting(QStringLiteral("General"), QStringLiteral("LastOrg"), QStringLiteral("123-4567"));
    fixture.setting(QStringLiteral("General"), QStringLiteral("BackupCount"), QStringLiteral("11"));
    auto form = fixture.startForm();
    Fixtures::insertName(form->dm().qeldb(), QStringLiteral("123-4567"), 1, 1, QStringLiteral("SMITH, JOHN"));
    form->show();
    return form;
}

// A modal dialog with one line field, as a screen would be.
struct Screen {
    QDialog dialog;
    QLineEdit *field = new QLineEdit(&dialog);
    explicit Screen(QWidget *parent, const QString &title) : dialog(parent) { dialog.setWindowTitle(title); }
};
} // namespace

// The desktop program's answer to the system's request to end: nothing waits for a person.
class TestSystemShutdown : public QObject {
    Q_OBJECT

private slots:
    void closesWithoutQuestions()
    {
        MainFormFixture fixture;
        auto form = startChangedCommittee(fixture);
        ShutdownSignals shutdownSignals;
        SystemShutdown shutdown(*form, shutdownSignals);

        QEventLoop programLoop;
        connect(&shutdown, &SystemShutdown::closed, &programLoop, &QEventLoop::quit);
        QTimer::singleShot(0, form.get(), [&] { shutdown.begin(SIGTERM); });
        shutdown.mainLoopStarting();
        programLoop.exec();

        QVERIFY(shutdown.closing());
        QVERIFY(!form->isVisible());
        QVERIFY(fixture.prompts.questions().isEmpty());
        QCOMPARE(form->limitChecks, 0);
        QCOMPARE(form->backups, 0);
        QCOMPARE(fixture.setting(QStringLiteral("General"), QStringLiteral("BackupCount")), QStringLiteral("12"));
        QVERIFY(fixture.todaysLog().contains(QStringLiteral("Closing at the system's request (SIGTERM).")));
    }

    // A request that comes while a start-up check runs its own loop, before the program's loop, closes nothing
    // under the check; the window closes once the program's loop runs.
    void waitsForTheProgramLoop()
    {
        MainFormFixture fixture;
        auto form = startChangedCommittee(fixture);
        ShutdownSignals shutdownSignals;
        SystemShutdown shutdown(*form, shutdownSignals);

        QEventLoop checkLoop;
        QTimer::singleShot(0, form.get(), [&] { shutdown.begin(SIGTERM); });
        QTimer::singleShot(200, &checkLoop, &QEventLoop::quit);
        checkLoop.exec();
        QVERIFY(shutdown.closing());
        QVERIFY(form->isVisible());

        QEventLoop programLoop;
        connect(&shutdown, &SystemShutdown::closed, &programLoop, &QEventLoop::quit);
        shutdown.mainLoopStarting();
        programLoop.exec();
        QVERIFY(!form->isVisible());
        QCOMPARE(fixture.setting(QStringLiteral("General"), QStringLiteral("BackupCount")), QStringLiteral("12"));
    }

    // An open screen is dismissed without its own question, its typing is named in the log, and a screen that a
    // command opens afterwards does not wait either.
    void dismissesScreens()
    {
        MainFormFixture fixture;
        auto form = startChangedCommittee(fixture);
        ShutdownSignals shutdownSignals;
        SystemShutdown shutdown(*form, shutdownSignals);

        int typedResult = -1;
        int laterResult = -1;
        QEventLoop programLoop;
        connect(&shutdown, &SystemShutdown::closed, &programLoop, &QEventLoop::quit);
        QTimer::singleShot(0, form.get(), [&] {
            Screen typed(form.get(), QStringLiteral("Receive Contribution"));
            Screen untouched(form.get(), QStringLiteral("Select Name"));
            QTimer::singleShot(0, form.get(), [&] {
                QTest::keyClicks(typed.field, QStringLiteral("Dinner"));
                shutdown.begin(SIGINT);
            });
            typedResult = typed.dialog.exec();
            laterResult = untouched.dialog.exec();
        });
        shutdown.mainLoopStarting();
        programLoop.exec();

        QCOMPARE(typedResult, int(QDialog::Rejected));
        QCOMPARE(laterResult, int(QDialog::Rejected));
        QVERIFY(!form->isVisible());
        const QString log = fixture.todaysLog();
        QCOMPARE(log.count(QStringLiteral("Unsaved entry discarded")), 1);
        QVERIFY(log.contains(
            QStringLiteral("Unsaved entry discarded at the system's request: \"Receive Contribution\" (QDialog).")));
        QCOMPARE(fixture.setting(QStringLiteral("General"), QStringLiteral("BackupCount")), QStringLiteral("12"));
    }

    void unsavedTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("clearedAfter");
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("typed") << QStringLiteral("Dinner") << false << true;
        QTest::newRow("only what the program filled in") << QString() << false << false;
        QTest::newRow("typed, then erased") << QStringLiteral("Dinner") << true << false;
    }

    void unsavedTyping()
    {
        QFETCH(QString, typed);
        QFETCH(bool, clearedAfter);
        QFETCH(bool, unsaved);
        Screen screen(nullptr, QStringLiteral("Screen"));
        screen.field->setText(QStringLiteral("filled by the program"));
        QTest::keyClicks(screen.field, typed);
        if (clearedAfter) {
            screen.field->selectAll();
            QTest::keyClick(screen.field, Qt::Key_Delete);
        }
        QCOMPARE(SystemShutdown::hasUnsavedTyping(&screen.dialog), unsaved);
    }
};

QEL_TEST(TestSystemShutdown)
#include "tst_systemshutdown.moc"
