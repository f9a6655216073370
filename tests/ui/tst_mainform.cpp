/*
 * Drives the main window on a real database through MainFormFixture and checks what the user sees:
 * menu states, the caption, child windows and their saved places, backups, the splash, start-up
 * checks and error handling. Each test builds its own fixture, writes settings and data before the
 * form starts, then starts the form and reads back its actions, windows, counters and the prompts
 * the fixture recorded. Settings written before startForm are what the form reads at start, and
 * settings read after close are what it saved. Child windows are plain labels made by factories
 * registered on the form, so the list, restore and placement tests need no real screens.
 */
#include "MainFormFixture.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "core/ChildWindowList.h"
#include "core/MainWindowState.h"
#include "core/MenuEntry.h"
#include "core/QelError.h"
#include "core/TOptData.h"
#include "ledger/CommandTable.h"
#include "program/MainMenu.h"
#include "ui/TQelApplication.h"
#include "ui/TReadMeForm.h"
#include "ui/TSplashForm.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QWindow>

using Entry = ChildWindowList::Entry;

namespace {
// The message a command with no handler shows; unhandledErrorIsLoggedAndShown and
// commandsWithoutScreens both compare against it.
const QString NotYetImplemented = QStringLiteral("Not yet implemented");

// Child windows stand-ins: a label per class that knows its number.
void registerChildFactories(TMainForm &form, int *made = nullptr)
{
    // One factory per class name; any class not in this list has no factory registered here.
    for (const QString &className :
         {ChildWindowList::AccountsList, ChildWindowList::NamesList, ChildWindowList::Register}) {
        // className is captured by value so each factory keeps its own name after the loop moves
        // on, and made is a pointer so one counter can be shared by all three factories.
        form.setChildFactory(className, [className, made](int number) {
            // A null counter, the default, means the caller does not count creations.
            if (made)
                ++*made;
            // The label's text and its title are what later checks read, so the title must stay
            // "Register N" for registers and the bare class name otherwise.
            auto *label = new QLabel(className);
            // Registers differ only by number, so the title carries it: a factory called with 700
            // gives "Register 700", which restoreSectionSaveAndReopen compares.
            label->setWindowTitle(className == ChildWindowList::Register ? QStringLiteral("Register %1").arg(number)
                                                                         : className);
            // The widget is returned to the form, which wraps it in its own sub-window; these
            // factories do not keep it.
            return label;
        });
    }
}

// The titles of the menus holding an action, outermost first, followed by the action's own text.
QStringList captionPath(QAction *action)
{
    // The action's own text goes in first, and each enclosing menu's title is put in front of it
    // as the loop climbs, so the result reads from outermost to innermost.
    QStringList path{action->text()};
    // Climbs one menu level per turn. A menu's menuAction is associated with the menu that holds
    // it, so following it reaches the next level up.
    for (QAction *current = action;;) {
        QMenu *container = nullptr;
        // Only the first QMenu among the associated objects is taken; an action placed in several
        // menus follows whichever comes first.
        for (QObject *object : current->associatedObjects()) {
            if ((container = qobject_cast<QMenu *>(object)))
                break;
        }
        // A top-level menu's action sits on the menu bar and not in a QMenu, so the climb stops
        // there without adding the bar.
        if (!container)
            break;
        // For an item two levels down the path grows as [item], then [sub, item], then [top, sub,
        // item].
        path.prepend(container->title());
        current = container->menuAction();
    }
    // Titles keep their '&' mnemonics, because command.captionPath is compared with them as they
    // stand.
    return path;
}

// Gathers leaf object names depth-first in menu order; order matters because
// transactionsMenuFollowsTheCommandTable compares the list with the command table as it stands,
// without sorting.
void collectLeaves(const QMenu *menu, QStringList &names)
{
    for (QAction *action : menu->actions()) {
        // Separators have no object name to compare and are not commands, so they are skipped.
        if (action->isSeparator())
            continue;
        // An action that opens a submenu is not a leaf itself; only its contents are collected.
        if (const QMenu *submenu = QMenu::menuInAction(action))
            collectLeaves(submenu, names);
        else
            names << action->objectName();
    }
}
} // namespace

// The main window on a real database, driven as the user would.
class TestMainForm : public QObject {
    Q_OBJECT

private slots:
    // One row per menu item, with the item's enabled state before any committee is open, while one
    // is open and after it is closed.
    void menusEnabledPerState_data()
    {
        // The item is an action's object name, looked up through form->action.
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("withoutCommittee");
        QTest::addColumn<bool>("withCommittee");
        QTest::addColumn<bool>("afterClose");
        // Top-level menus that stay usable without a committee read true in all three columns.
        QTest::newRow("File") << "File1" << true << true << true;
        // Rows that read false, true, false are items that need an open committee; the third
        // column checks that closing puts the first state back.
        QTest::newRow("Lists") << "Lists1" << false << true << false;
        QTest::newRow("Transactions") << "Transactions1" << false << true << false;
        QTest::newRow("Reports") << "Reports1" << false << true << false;
        QTest::newRow("Window") << "Window1" << true << true << true;
        QTest::newRow("Online") << "Online1" << true << true << true;
        QTest::newRow("Help") << "Help1" << true << true << true;
        // Committee items nested in menus are checked too, not only the top level.
        QTest::newRow("Committee Properties") << "OrganizationInfoMenu" << false << true << false;
        QTest::newRow("Committee Actions") << "CommitteeActivitiesMenuItem" << false << true << false;
        QTest::newRow("Set current period") << "OpenClosedPeriod1" << true << true << true;
        QTest::newRow("Preferences") << "Preferences1" << true << true << true;
        QTest::newRow("New Committee") << "NewOrganizationMenu" << true << true << true;
        // Rows 103 to 105 set nested items that follow the committee against ones that stay
        // enabled, as their row names record.
        QTest::newRow("Accounts, tag 1 below a menu") << "Accounts1" << false << true << false;
        QTest::newRow("Campaign Limits, tag 0 below a menu") << "DisplayLimits1" << true << true << true;
        QTest::newRow("Names export, deeper tag 1 left alone") << "Export1" << true << true << true;
        // A single transaction item stays enabled in every state.
        QTest::newRow("a transaction item") << "IndividualReceive" << true << true << true;
    }

    // Runs one item through closed, open and closed again on a single form, so the third check
    // sees the state that closeCommittee leaves.
    void menusEnabledPerState()
    {
        QFETCH(QString, item);
        QFETCH(bool, withoutCommittee);
        QFETCH(bool, withCommittee);
        QFETCH(bool, afterClose);
        // Each row gets a fresh fixture, so no state carries over between rows.
        MainFormFixture fixture;
        fixture.insertCommittee();
        auto form = fixture.startForm();
        // A missing object name yields a null action, which QVERIFY stops on before it is
        // dereferenced.
        QAction *action = form->action(item);
        QVERIFY(action);

        // The opening state is checked only after confirming that no committee opened by itself at
        // start.
        QVERIFY(!form->committeeOpen());
        QCOMPARE(action->isEnabled(), withoutCommittee);
        QVERIFY(form->openCommittee(QLatin1String(MainFormFixture::FilerId)));
        QCOMPARE(action->isEnabled(), withCommittee);
        form->closeCommittee();
        QCOMPARE(action->isEnabled(), afterClose);
        // Switching states must not prompt the user at all.
        QVERIFY(fixture.prompts.entries().isEmpty());
    }

    // The caption shows the committee only while one is open; opens that fail leave both the
    // caption and the data module untouched.
    void captionPerState()
    {
        MainFormFixture fixture;
        fixture.insertCommittee();
        auto form = fixture.startForm();
        // The bare program title, before any committee is open.
        QCOMPARE(form->windowTitle(), QStringLiteral("Zevavodi Devizuz"));

        // An unknown filer id and a blank one are both refused.
        QVERIFY(!form->openCommittee(QStringLiteral("999-9999")));
        QVERIFY(!form->openCommittee(QStringLiteral("   ")));
        QCOMPARE(form->windowTitle(), QStringLiteral("Zevavodi Devizuz"));
        QVERIFY(!form->committeeOpen());

        QVERIFY(form->openCommittee(QStringLiteral("123-4567")));
        // A successful open appends the name and the filer id, each after two spaces.
        QCOMPARE(form->windowTitle(), QStringLiteral("Zevavodi Devizuz  Name: FRIENDS OF PAT  Filerid: 123-4567"));
        QCOMPARE(form->dm().currentFilerId(), QStringLiteral("123-4567"));

        // A failed open leaves the open committee as it was.
        QVERIFY(!form->openCommittee(QStringLiteral("999-9999")));
        // A failed open does not close the committee that was already open.
        QVERIFY(form->committeeOpen());

        form->closeCommittee();
        QCOMPARE(form->windowTitle(), QStringLiteral("Zevavodi Devizuz"));
        // Closing clears the data module's current filer id as well as the caption.
        QVERIFY(form->dm().currentFilerId().isEmpty());
    }

    // Covers the committee remembered from the last run: one that still exists, one that no longer
    // does, and none at all.
    void rememberedCommitteeAtStart_data()
    {
        // The value stored under General/LastOrg before start.
        QTest::addColumn<QString>("lastOrg");
        QTest::addColumn<bool>("opens");
        QTest::newRow("exists") << "123-4567" << true;
        QTest::newRow("no longer exists") << "999-9999" << false;
        QTest::newRow("none remembered") << "" << false;
    }

    // The remembered committee opens at start only if it still exists, with no message either way,
    // and the value saved on close follows what was open.
    void rememberedCommitteeAtStart()
    {
        QFETCH(QString, lastOrg);
        QFETCH(bool, opens);
        MainFormFixture fixture;
        fixture.insertCommittee();
        // The splash is turned off so nothing shown at start waits on a timer.
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        fixture.setting(QStringLiteral("General"), QStringLiteral("LastOrg"), lastOrg);
        {
            // The inner block ends the form's life before the saved setting is read below.
            auto form = fixture.startForm();
            QCOMPARE(form->committeeOpen(), opens);
            // Lists1 needs an open committee, so it is enabled exactly when the committee opened.
            QCOMPARE(form->action(QStringLiteral("Lists1"))->isEnabled(), opens);
            QCOMPARE(form->windowTitle(),
                     opens ? QStringLiteral("Zevavodi Devizuz  Name: FRIENDS OF PAT  Filerid: 123-4567")
                           : QStringLiteral("Zevavodi Devizuz"));
            QVERIFY2(fixture.prompts.entries().isEmpty(), "no message either way");
            // The log line shows that the update check was queued at start.
            QVERIFY(fixture.todaysLog().contains(QStringLiteral("Posting CheckforUpdates message.")));
            // Each start-up check ran exactly once, whether or not the committee opened.
            QCOMPARE(form->filerIdRepairs, 1);
            QCOMPARE(form->updateChecks, 1);
            form->close();
        }
        // A missing committee is cleared from the settings rather than kept for the next start.
        QCOMPARE(fixture.setting(QStringLiteral("General"), QStringLiteral("LastOrg")),
                 opens ? QStringLiteral("123-4567") : QString());
    }

    // A database file that cannot be opened makes create fail; closing then writes no settings and
    // runs no limit check.
    void startWithoutDatabaseEndsAndSavesNothing()
    {
        // The false argument is passed to the fixture's constructor, and the test then writes text
        // that is not a database at the database path.
        MainFormFixture fixture(false);
        writeText(fixture.folder.databasePath(), "this is no database\n");
        auto form = fixture.makeForm();
        QVERIFY(!form->create());
        // Exactly one message is shown for the failure.
        QCOMPARE(fixture.prompts.messages().size(), 1);
        QVERIFY(fixture.prompts.messages().first().startsWith(QStringLiteral("Error opening database \n")));
        form->close();
        // Neither the backup count nor the window placement is written after a failed start.
        QVERIFY(!fixture.hasSetting(QStringLiteral("General"), QStringLiteral("BackupCount")));
        QVERIFY(!fixture.hasSetting(QStringLiteral("Window"), QStringLiteral("Maximized")));
        // The limit check at exit does not run without an open database.
        QCOMPARE(form->limitChecks, 0);
    }

    // The rows fit a split where the first panel gets width * 7 / 10 rounded down and the second
    // the rest: 801 * 7 / 10 = 560.7 gives 560, leaving 241.
    void statusPanelSplit_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("1000") << 1000 << 700 << 300;
        // An odd width checks that the rounding down lands on the first panel and the rest goes to
        // the second.
        QTest::newRow("801") << 801 << 560 << 241;
        QTest::newRow("640") << 640 << 448 << 192;
    }

    // Resizes a shown window and reads the two panel widths the form works out.
    void statusPanelSplit()
    {
        QFETCH(int, width);
        QFETCH(int, first);
        QFETCH(int, second);
        MainFormFixture fixture;
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        auto form = fixture.startForm();
        // The window is shown and exposed first so that resize takes effect on a real window.
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->resize(width, 500);
        // Confirms that the window really took the width before the panels are checked.
        QCOMPARE(form->width(), width);
        QCOMPARE(form->statusPanelWidths().first, first);
        QCOMPARE(form->statusPanelWidths().second, second);
    }

    // The status bar follows the ShowStatusBar option while running, without a restart.
    void statusBarFollowsTheSetting()
    {
        MainFormFixture fixture;
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowStatusBar"), QStringLiteral("0"));
        // The cycle and period are set so the first panel has a period to show.
        fixture.setting(QStringLiteral("General"), QStringLiteral("CurrentCycle"), QStringLiteral("2012"));
        fixture.setting(QStringLiteral("General"), QStringLiteral("CurrentPeriod"), QStringLiteral("1"));
        auto form = fixture.startForm();
        form->show();
        // With ShowStatusBar at 0 the bar stays hidden even though the window is shown.
        QVERIFY(!form->statusBar()->isVisible());
        // Changing the option at run time is enough to show the bar.
        form->dm().options().setShowStatusBar(true);
        QVERIFY(form->statusBar()->isVisible());
        // The period in force shows right after start-up.
        QVERIFY2(form->panelText(0).startsWith(QStringLiteral("Current Period:  ")), qPrintable(form->panelText(0)));
        // The second panel starts empty.
        QVERIFY(form->panelText(1).isEmpty());
    }

    // Closing a committee writes its open child windows to the Restore section and closes them;
    // opening the committee again and reopening restores the same list.
    void restoreSectionSaveAndReopen()
    {
        MainFormFixture fixture;
        fixture.insertCommittee();
        auto form = fixture.startForm();
        // Factories are registered before any child window is asked for, since the form builds
        // child windows through them.
        registerChildFactories(*form);
        QVERIFY(form->openCommittee(QStringLiteral("123-4567")));
        QVERIFY(form->showChildWindow(ChildWindowList::NamesList));
        form->openRegister(100);
        form->openRegister(700);
        // Single-instance lists are listed with number 0 and registers with their account number,
        // in the order they were opened.
        const QList<Entry> open = {{"TNamesListForm", 0}, {"TRegisterForm", 100}, {"TRegisterForm", 700}};
        QCOMPARE(form->childWindows(), open);

        form->closeCommittee();
        // closeCommittee closes every sub-window as well as saving them.
        QVERIFY(form->mdiArea()->subWindowList().isEmpty());
        const IniFile ini(fixture.folder.settingsPath());
        // Single-instance forms are keyed by class name alone; registers are keyed by class name
        // plus a running index from 0, because there can be several.
        QCOMPARE(ini.keys(QStringLiteral("Restore")),
                 (QStringList{"TNamesListForm", "TRegisterForm0", "TRegisterForm1"}));
        // The value is the window's number: 0 for a list, the account for a register.
        QCOMPARE(ini.readString(QStringLiteral("Restore"), QStringLiteral("TNamesListForm")), QStringLiteral("0"));
        QCOMPARE(ini.readString(QStringLiteral("Restore"), QStringLiteral("TRegisterForm0")), QStringLiteral("100"));
        QCOMPARE(ini.readString(QStringLiteral("Restore"), QStringLiteral("TRegisterForm1")), QStringLiteral("700"));

        // Reopening needs the committee open again first.
        QVERIFY(form->openCommittee(QStringLiteral("123-4567")));
        form->reopenChildWindows();
        // The order and numbers match what was saved.
        QCOMPARE(form->childWindows(), open);
        QCOMPARE(form->findChildWindow(ChildWindowList::Register, 700)->windowTitle(), QStringLiteral("Register 700"));
        // Neither saving nor reopening prompts the user.
        QVERIFY(fixture.prompts.entries().isEmpty());
    }

    // A Restore value that is not a number does not stop the reopen: the expected list shows the
    // register coming back as number 100 and the accounts list still opened.
    void reopenValueNotANumber()
    {
        MainFormFixture fixture;
        fixture.insertCommittee();
        auto form = fixture.startForm();
        registerChildFactories(*form);
        QVERIFY(form->openCommittee(QStringLiteral("123-4567")));
        // The Restore keys are written after the committee is open and before reopenChildWindows
        // reads them.
        fixture.setting(QStringLiteral("Restore"), QStringLiteral("TRegisterForm0"), QStringLiteral("abc"));
        fixture.setting(QStringLiteral("Restore"), QStringLiteral("TAccountsListForm"), QStringLiteral("0"));
        form->reopenChildWindows();
        QCOMPARE(form->childWindows(), (QList<Entry>{{"TRegisterForm", 100}, {"TAccountsListForm", 0}}));
    }

    // Reopening at the first show needs both RestoreWindows on and a remembered committee; the
    // last row checks that an empty LastOrg gives no windows.
    void reopenAtFirstDisplay_data()
    {
        QTest::addColumn<QString>("restoreWindows");
        QTest::addColumn<QString>("lastOrg");
        QTest::addColumn<int>("windows");
        QTest::newRow("restore on") << "1"
                                    << "123-4567" << 2;
        QTest::newRow("restore off") << "0"
                                     << "123-4567" << 0;
        QTest::newRow("no committee") << "1"
                                      << "" << 0;
    }

    // Windows are reopened when the form is first shown, not when it starts, and only once.
    void reopenAtFirstDisplay()
    {
        QFETCH(QString, restoreWindows);
        QFETCH(QString, lastOrg);
        QFETCH(int, windows);
        MainFormFixture fixture;
        fixture.insertCommittee();
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        fixture.setting(QStringLiteral("General"), QStringLiteral("RestoreWindows"), restoreWindows);
        fixture.setting(QStringLiteral("General"), QStringLiteral("LastOrg"), lastOrg);
        // Restore keys for a names list and register 700.
        fixture.setting(QStringLiteral("Restore"), QStringLiteral("TNamesListForm"), QStringLiteral("0"));
        fixture.setting(QStringLiteral("Restore"), QStringLiteral("TRegisterForm0"), QStringLiteral("700"));
        auto form = fixture.startForm();
        // Factories are registered after start and before show; this works only because reopening
        // waits for the first show.
        registerChildFactories(*form);
        // Nothing has been reopened yet: the form has started but is not shown.
        QVERIFY(form->childWindows().isEmpty());
        form->show();
        QCOMPARE(form->childWindows().size(), windows);
        form->hide();
        // Hiding and showing again must not reopen a second set.
        form->show();
        QCOMPARE(form->childWindows().size(), windows);
    }

    // A list command whose list is already open brings that window to the front rather than making
    // another.
    void listCommandBringsTheOpenListToFront()
    {
        MainFormFixture fixture;
        fixture.insertCommittee();
        auto form = fixture.startForm();
        // Counts every child window the factories create, to prove the second trigger made none.
        int made = 0;
        registerChildFactories(*form, &made);
        form->show();
        // The window is made active so the MDI area's active sub-window can be checked.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QVERIFY(form->openCommittee(QStringLiteral("123-4567")));
        form->action(QStringLiteral("Accounts1"))->trigger();
        form->openRegister(100);
        // The new register takes the focus from the accounts list.
        QCOMPARE(form->mdiArea()->activeSubWindow(), form->findChildWindow(ChildWindowList::Register, 100));
        form->action(QStringLiteral("Accounts1"))->trigger();
        // One accounts list and one register were made: 2, not 3.
        QCOMPARE(made, 2);
        QCOMPARE(form->childWindows().size(), 2);
        // The existing list is both activated and raised to the top of the stacking order.
        QCOMPARE(form->mdiArea()->activeSubWindow(), form->findChildWindow(ChildWindowList::AccountsList));
        QCOMPARE(form->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(),
                 form->findChildWindow(ChildWindowList::AccountsList));
    }

    // Each child window's geometry is saved on close and applied when it opens again; registers
    // are saved per account, lists per class.
    void childWindowsKeepTheirPlacement()
    {
        MainFormFixture fixture;
        fixture.insertCommittee();
        auto form = fixture.startForm();
        registerChildFactories(*form);
        form->show();
        QVERIFY(form->openCommittee(QStringLiteral("123-4567")));
        form->openRegister(100);
        form->openRegister(700);
        // Two registers get different rectangles, so per-account saving can be told apart.
        form->findChildWindow(ChildWindowList::Register, 100)->setGeometry(10, 20, 300, 200);
        form->findChildWindow(ChildWindowList::Register, 700)->setGeometry(40, 50, 320, 210);
        form->closeAllChildWindows();
        QVERIFY(form->childWindows().isEmpty());
        // A register's placement is stored under a section named after its class and account
        // number.
        QCOMPARE(fixture.setting(QStringLiteral("Window_TRegisterForm_100"), QStringLiteral("Left")),
                 QStringLiteral("10"));
        QCOMPARE(fixture.setting(QStringLiteral("Window_TRegisterForm_700"), QStringLiteral("Width")),
                 QStringLiteral("320"));

        // Reopening register 700 alone gets its own rectangle back, not that of 100.
        form->openRegister(700);
        QCOMPARE(form->findChildWindow(ChildWindowList::Register, 700)->geometry(), QRect(40, 50, 320, 210));
        form->showChildWindow(ChildWindowList::NamesList);
        // Single-instance windows use a section named after the class alone.
        form->findChildWindow(ChildWindowList::NamesList)->setGeometry(5, 6, 250, 150);
        form->closeAllChildWindows();
        QCOMPARE(fixture.setting(QStringLiteral("Window_TNamesListForm"), QStringLiteral("Height")),
                 QStringLiteral("150"));
    }

    // A child window opens at the size its widget was given in the factory, and its sub-window
    // gets an icon.
    void childWindowKeepsItsDesignedSize()
    {
        MainFormFixture fixture;
        fixture.insertCommittee();
        auto form = fixture.startForm();
        form->show();
        // The factory sets a size of its own, which the form must not change.
        form->setChildFactory(ChildWindowList::NamesList, [](int) {
            auto *list = new QLabel(QStringLiteral("names"));
            list->resize(420, 260);
            return list;
        });
        QVERIFY(form->openCommittee(QStringLiteral("123-4567")));
        // showChildWindow returns the widget the factory made.
        QWidget *list = form->showChildWindow(ChildWindowList::NamesList);
        QVERIFY(list);
        QCOMPARE(list->size(), QSize(420, 260));
        // The sub-window that holds the list is the one given a window icon.
        QVERIFY(!form->findChildWindow(ChildWindowList::NamesList)->windowIcon().isNull());
    }

    // Each normal exit adds one to BackupCount; the exit that reaches 12 asks about a backup and
    // resets the count to 0, whether or not a backup is run.
    void backupCountOverTwelveExits()
    {
        MainFormFixture fixture;
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        // Twelve starts and exits in a row: exits 1 to 11 save 1 to 11, and exit 12 asks and saves
        // 0.
        for (int exit = 1; exit <= 12; ++exit) {
            // Prompts are cleared each turn, so the questions checked are those of this exit
            // alone.
            fixture.prompts.clear();
            if (exit == 12)
                fixture.prompts.queueAnswer(Prompts::No);
            auto form = fixture.startForm();
            form->close();
            QCOMPARE(fixture.setting(QStringLiteral("General"), QStringLiteral("BackupCount")),
                     QString::number(exit == 12 ? 0 : exit));
            QCOMPARE(fixture.prompts.questions(),
                     exit == 12 ? QStringList{MainWindowState::BackupQuestion} : QStringList());
            // Answering No runs no backup.
            QCOMPARE(form->backups, 0);
        }
        // Yes runs the backup, and the count starts again either way.
        fixture.setting(QStringLiteral("General"), QStringLiteral("BackupCount"), QStringLiteral("11"));
        fixture.prompts.clear();
        fixture.prompts.queueAnswer(Prompts::Yes);
        auto form = fixture.startForm();
        form->close();
        QCOMPARE(form->backups, 1);
        QCOMPARE(fixture.setting(QStringLiteral("General"), QStringLiteral("BackupCount")), QStringLiteral("0"));
        // The queued Yes was used, so no answer was left over.
        QCOMPARE(fixture.prompts.unansweredQuestions(), 0);
    }

    // Running the backup command resets the count to 0 in both the settings and the options, and
    // the exit then adds one on top of that.
    void backupCommandStartsTheCountAgain()
    {
        MainFormFixture fixture;
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        fixture.setting(QStringLiteral("General"), QStringLiteral("BackupCount"), QStringLiteral("7"));
        auto form = fixture.startForm();
        // Backup1 runs the backup directly, without the question asked at exit.
        form->action(QStringLiteral("Backup1"))->trigger();
        QCOMPARE(form->backups, 1);
        QCOMPARE(fixture.setting(QStringLiteral("General"), QStringLiteral("BackupCount")), QStringLiteral("0"));
        QCOMPARE(form->dm().options().backupCount(), 0);
        form->close();
        // The exit after a backup counts from 0, giving 1.
        QCOMPARE(fixture.setting(QStringLiteral("General"), QStringLiteral("BackupCount")), QStringLiteral("1"));
    }

    // Closing for an update skips the backup question and the limit check but still counts the
    // exit and keeps LastOrg.
    void closingForUpdate()
    {
        MainFormFixture fixture;
        fixture.insertCommittee();
        fixture.withData(
            [](Tdm &dm) { Fixtures::insertName(dm.qeldb(), QStringLiteral("123-4567"), 1, 1, "SMITH, JOHN"); });
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        fixture.setting(QStringLiteral("General"), QStringLiteral("LastOrg"), QStringLiteral("123-4567"));
        // Count 11 would normally ask at exit, which makes the missing question visible here.
        fixture.setting(QStringLiteral("General"), QStringLiteral("BackupCount"), QStringLiteral("11"));
        auto form = fixture.startForm();
        form->dm().setClosingForUpdate(true);
        form->close();
        QVERIFY(fixture.prompts.questions().isEmpty());
        QCOMPARE(form->limitChecks, 0);
        // The count still goes up, 11 to 12, while the question is skipped.
        QCOMPARE(fixture.setting(QStringLiteral("General"), QStringLiteral("BackupCount")), QStringLiteral("12"));
        QCOMPARE(fixture.setting(QStringLiteral("General"), QStringLiteral("LastOrg")), QStringLiteral("123-4567"));
    }

    // The limit check at exit runs only if data was written in this run.
    void exitLimitCheckOnlyAfterChanges_data()
    {
        QTest::addColumn<bool>("nameWritten");
        QTest::addColumn<int>("checks");
        QTest::newRow("nothing changed") << false << 0;
        QTest::newRow("a name written in this run") << true << 1;
    }

    // A second close must not run the check again.
    void exitLimitCheckOnlyAfterChanges()
    {
        QFETCH(bool, nameWritten);
        QFETCH(int, checks);
        MainFormFixture fixture;
        fixture.insertCommittee();
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        fixture.setting(QStringLiteral("General"), QStringLiteral("LastOrg"), QStringLiteral("123-4567"));
        // The clock stands before the machine's time, so rows written now count as written in this run.
        auto form = fixture.startForm();
        // Writing a name after start is what counts as a change in this run.
        if (nameWritten)
            Fixtures::insertName(form->dm().qeldb(), QStringLiteral("123-4567"), 1, 1, QStringLiteral("SMITH, JOHN"));
        form->close();
        // The first close runs the check at most once.
        QCOMPARE(form->limitChecks, checks);
        form->close();
        // Closing again leaves the count as it was.
        QCOMPARE(form->limitChecks, checks);
    }

    // The columns are the settings, whether a committee is remembered, and whether the splash, the
    // notice and the filing reminder should each appear.
    void splashNoticeAndReminder_data()
    {
        QTest::addColumn<QString>("showSplash");
        QTest::addColumn<QString>("showNotice");
        QTest::addColumn<bool>("committeeOpen");
        QTest::addColumn<bool>("splash");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<bool>("reminder");
        QTest::newRow("splash off: none of the three") << "0"
                                                       << "1" << true << false << false << false;
        QTest::newRow("splash, notice and reminder") << "1"
                                                     << "1" << true << true << true << true;
        QTest::newRow("notice switched off") << "1"
                                             << "0" << true << true << false << true;
        // Even with no committee open, the reminder for the first committee is shown, as the row
        // name records.
        QTest::newRow("no committee open: the first one's reminder") << "1"
                                                                     << "1" << false << true << true << true;
    }

    // The splash is up at start and the notice and reminder wait for its timer; once the timer is
    // handled the splash goes and they follow.
    void splashNoticeAndReminder()
    {
        QFETCH(QString, showSplash);
        QFETCH(QString, showNotice);
        QFETCH(bool, committeeOpen);
        QFETCH(bool, splash);
        QFETCH(bool, notice);
        QFETCH(bool, reminder);
        MainFormFixture fixture;
        fixture.insertCommittee();
        // Marks every committee as due to file, with a date that should appear in the reminder.
        fixture.withData([](Tdm &dm) {
            dm.execute(QStringLiteral("UPDATE ORGS SET GENREPORTFLAG = 'Y', GENREPORTDATE = '07/04/2018'"));
        });
        // A notice document in RTF whose plain text is checked below.
        fixture.writeProgramFile(QStringLiteral("Notice.rtf"),
                                 "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Please read this notice.\\par}");
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), showSplash);
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowNotice"), showNotice);
        fixture.setting(QStringLiteral("General"), QStringLiteral("LastOrg"),
                        committeeOpen ? QStringLiteral("123-4567") : QString());
        auto form = fixture.startForm();

        // The splash exists exactly when its timer runs.
        QCOMPARE(form->splash() != nullptr, splash);
        QCOMPARE(form->splashTimerActive(), splash);
        if (splash) {
            QVERIFY(form->splash()->isVisible());
            // The splash has a fixed size and is not in its About mode.
            QCOMPARE(form->splash()->size(), QSize(400, 266));
            QVERIFY(!form->splash()->aboutMode());
        }
        // Before the timer nothing else has appeared: no notice and no prompt.
        QVERIFY(!form->notice());
        QVERIFY(fixture.prompts.entries().isEmpty());

        // The timer's four seconds are not waited for: its handler runs as it would when they are up.
        if (form->splashTimerActive())
            form->splashTimerTimeout();
        // The timer's handler removes the splash.
        QVERIFY(!form->splash());
        QCOMPARE(form->notice() != nullptr, notice);
        if (notice) {
            QVERIFY(form->notice()->isVisible());
            QCOMPARE(form->notice()->windowTitle(), QStringLiteral("ReadMeForm"));
            // The notice shows the RTF's text without its markup.
            QCOMPARE(form->notice()->text(), QStringLiteral("Please read this notice."));
        }
        // The reminder quotes the stored filing date as it was written.
        QCOMPARE(fixture.prompts.messages(),
                 reminder ? QStringList{QStringLiteral("Remember you're required to file on the next available "
                                                       "filing date: 07/04/2018")}
                          : QStringList());
    }

    // One row per kind of thing a command can throw: the program's own error, a standard
    // exception, and anything else, which has no message and is shown as "Unknown error".
    void unhandledErrorIsLoggedAndShown_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("program error") << 0 << "boom";
        QTest::newRow("standard exception") << 1 << "bad thing";
        QTest::newRow("anything else") << 2 << "Unknown error";
    }

    // An exception from a menu command is caught, logged with its text and shown as one error
    // prompt, and the program keeps running.
    void unhandledErrorIsLoggedAndShown()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        MainFormFixture fixture;
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        auto form = fixture.startForm();
        // Replacing the command's handler lets a plain menu trigger throw the chosen kind.
        form->setCommandHandler(QStringLiteral("DisplayLimits1"), [kind, text] {
            if (kind == 0)
                throw QelError(text);
            if (kind == 1)
                throw std::runtime_error(text.toStdString());
            // An int carries no text, so the expected text for this row is the fallback one.
            throw 42;
        });
        form->action(QStringLiteral("DisplayLimits1"))->trigger();
        // The log line puts "App Exception: " before the error text.
        QVERIFY(fixture.todaysLog().contains(QStringLiteral("App Exception: ") + text));
        QCOMPARE(fixture.prompts.messages().size(), 1);
        // The shown message ends with the error text; what comes before it is not checked.
        QVERIFY2(fixture.prompts.messages().first().endsWith(text), qPrintable(fixture.prompts.messages().first()));
        QCOMPARE(fixture.prompts.entries().first().kind, Prompts::Kind::Error);

        // The program goes on.
        form->runCommand(QStringLiteral("TerminateCommittee1"));
        // A later command still runs and shows its own message.
        QCOMPARE(fixture.prompts.messages().last(), NotYetImplemented);
    }

    // TQelApplication::guarded returns what the function returns when nothing is thrown, and on a
    // QelError returns false and passes its text to the handler.
    void applicationHandlerCatchesWhatReachesTheEventLoop()
    {
        QStringList reported;
        const auto handler = [&](const QString &text) { reported << text; };
        // A normal call reports nothing.
        QCOMPARE(TQelApplication::guarded([] { return true; }, handler), true);
        QVERIFY(reported.isEmpty());
        QCOMPARE(TQelApplication::guarded([]() -> bool { throw QelError(QStringLiteral("engine said no")); }, handler),
                 false);
        // The handler gets the error's text as it stands.
        QCOMPARE(reported, QStringList{QStringLiteral("engine said no")});
    }

    // Every item of the menu has a handler once the program's commands are installed, and every handler belongs
    // to an item: a command named wrongly on either side shows here.
    void menuItemsAndHandlersMatch()
    {
        // makeForm is enough here: the commands are compared without starting the form.
        MainFormFixture fixture;
        auto form = fixture.makeForm();
        QStringList items;
        // A std::function is used because the lambda calls itself for submenus, which a plain
        // lambda cannot name.
        const std::function<void(const std::vector<MenuEntry> &)> collect = [&](const std::vector<MenuEntry> &entries) {
            for (const MenuEntry &entry : entries) {
                // Submenus and separators are not commands; only leaf entries carry a handler
                // name.
                if (entry.isMenu())
                    collect(entry.items);
                else if (!entry.isSeparator())
                    items << entry.objectName;
            }
        };
        collect(MainMenu::entries());
        QStringList handlers = form->commandNames();
        // Both sides are sorted because menu order and handler order differ; a name present on one
        // side only, or twice on one, makes the lists differ.
        items.sort();
        handlers.sort();
        QCOMPARE(handlers, items);
    }

    // Lists the commands that have no screen yet and so show the not-implemented message.
    void commandsWithoutScreens_data()
    {
        QTest::addColumn<QString>("item");
        for (const char *item : {"TerminateCommittee1"})
            QTest::newRow(item) << QString::fromLatin1(item);
    }

    // A command without a screen shows an information message; adding a handler replaces the
    // message with the handler.
    void commandsWithoutScreens()
    {
        QFETCH(QString, item);
        MainFormFixture fixture;
        fixture.insertCommittee();
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        fixture.setting(QStringLiteral("General"), QStringLiteral("LastOrg"), QStringLiteral("123-4567"));
        auto form = fixture.startForm();
        // The action is looked up once; choose below decides how to run it.
        QAction *action = form->action(item);
        // Hidden items have no way in from the menu.
        const auto choose = [&] {
            // A hidden action cannot be chosen from the menu, so it is run by name instead.
            if (action->isVisible())
                action->trigger();
            else
                form->runCommand(item);
        };
        choose();
        QCOMPARE(fixture.prompts.messages(), QStringList{NotYetImplemented});
        // The message is information, not an error.
        QCOMPARE(fixture.prompts.entries().first().kind, Prompts::Kind::Information);

        // Wiring a screen is adding a handler.
        fixture.prompts.clear();
        // Counts the handler's runs to prove it ran once and the message did not appear.
        int runs = 0;
        form->setCommandHandler(item, [&runs] { ++runs; });
        choose();
        QCOMPARE(runs, 1);
        QVERIFY(fixture.prompts.entries().isEmpty());
    }

    // Restoring asks first: No leaves the data untouched and Yes runs the restore.
    void restoreAsksFirst()
    {
        MainFormFixture fixture;
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        auto form = fixture.startForm();
        // The answer is queued before the trigger that asks.
        fixture.prompts.queueAnswer(Prompts::No);
        form->action(QStringLiteral("RestoreData1"))->trigger();
        QCOMPARE(fixture.prompts.questions(),
                 QStringList{QStringLiteral("Restoring data will delete all data from your current database. Are you "
                                            "sure you want to continue?")});
        // No restore ran after No.
        QCOMPARE(form->restores, 0);
        fixture.prompts.queueAnswer(Prompts::Yes);
        form->action(QStringLiteral("RestoreData1"))->trigger();
        // With Yes the restore runs once.
        QCOMPARE(form->restores, 1);
    }

    // The Transactions menu is built from the command table: the same items in the same order,
    // each under its caption path and hidden where the table says.
    void transactionsMenuFollowsTheCommandTable()
    {
        MainFormFixture fixture;
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        auto form = fixture.startForm();
        QStringList leaves;
        // Transactions1 is the menu's own action; menuInAction gives its QMenu.
        collectLeaves(QMenu::menuInAction(form->action(QStringLiteral("Transactions1"))), leaves);
        QStringList expected;
        for (const TransactionCommand &command : transactionCommands()) {
            expected << command.objectName;
            QAction *action = form->action(command.objectName);
            QVERIFY2(action, qPrintable(command.objectName));
            // The full path of menu titles down to the item must match the table entry.
            QCOMPARE(captionPath(action), command.captionPath);
            QCOMPARE(action->isVisible(), !command.hidden);
        }
        // The leaves in menu order equal the table's order, so no item is extra, missing or moved.
        QCOMPARE(leaves, expected);
    }

    // The bar shows the top-level menus in order; a few items are checked for their shortcut and
    // visibility.
    void menuBarShowsTheTopLevelMenus()
    {
        MainFormFixture fixture;
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        auto form = fixture.startForm();
        QStringList titles;
        for (QAction *action : form->menuBar()->actions())
            titles << action->text();
        // Titles keep their '&' mnemonics.
        QCOMPARE(titles, (QStringList{"&File", "&Lists", "&Transactions", "&Reports", "&Window", "&Online", "&Help"}));
        QCOMPARE(form->action(QStringLiteral("Exit1"))->shortcut(), QKeySequence(QStringLiteral("Alt+F4")));
        // Some items exist but are hidden, while About stays visible.
        QVERIFY(!form->action(QStringLiteral("HelpContentsItem"))->isVisible());
        QVERIFY(!form->action(QStringLiteral("ConvertExploratoryMenuItem"))->isVisible());
        QVERIFY(form->action(QStringLiteral("HelpAboutItem"))->isVisible());
    }

    // The Window menu rebuilds its list of child windows each time it is about to show, and
    // choosing an entry activates that window.
    void windowMenuListsTheChildWindows()
    {
        MainFormFixture fixture;
        fixture.insertCommittee();
        auto form = fixture.startForm();
        registerChildFactories(*form);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QVERIFY(form->openCommittee(QStringLiteral("123-4567")));
        form->openRegister(100);
        form->openRegister(700);
        QMenu *menu = QMenu::menuInAction(form->action(QStringLiteral("Window1")));
        // The list is built on aboutToShow, so emitting the signal by hand fills it without
        // opening the menu.
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                texts << action->text();
        // The four fixed commands come first; window entries are numbered from 1 with a mnemonic
        // in the order the windows were opened.
        QCOMPARE(texts, (QStringList{"&Cascade", "&Tile", "Arrange &Icons", "Close &All", "&1 Register 100",
                                     "&2 Register 700"}));
        // With the two window entries last, size - 2 is the first entry, "&1 Register 100", and
        // triggering it activates that register.
        menu->actions().at(menu->actions().size() - 2)->trigger();
        QCOMPARE(form->mdiArea()->activeSubWindow(), form->findChildWindow(ChildWindowList::Register, 100));

        // Close All empties the window list.
        form->action(QStringLiteral("CloseAll1"))->trigger();
        QVERIFY(form->childWindows().isEmpty());
        emit menu->aboutToShow();
        // With no child windows only the four fixed commands are left, and no separator.
        QCOMPARE(menu->actions().size(), 4);
    }

    // The first start, and a place remembered on a larger screen, give 80 per cent of the screen, centred.
    void mainWindowFirstPlacement_data()
    {
        // An empty rectangle means nothing is written to the settings.
        QTest::addColumn<QRect>("remembered");
        QTest::newRow("nothing remembered") << QRect();
        // Both remembered rectangles are refused, so the window falls back to the first-start
        // placement.
        QTest::newRow("wider than the screen") << QRect(0, 0, 4000, 300);
        QTest::newRow("off the screen's edge") << QRect(-500, 10, 400, 300);
    }

    // With no placement, or one that does not fit the screen, the window takes four fifths of the
    // screen's free area in each direction, centred: a 1920 by 1040 area gives 1536 by 832.
    void mainWindowFirstPlacement()
    {
        QFETCH(QRect, remembered);
        MainFormFixture fixture;
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        // QRect() is not valid, so the first row writes no Window keys.
        if (remembered.isValid()) {
            fixture.setting(QStringLiteral("Window"), QStringLiteral("Maximized"), QStringLiteral("0"));
            fixture.setting(QStringLiteral("Window"), QStringLiteral("Left"), QString::number(remembered.left()));
            fixture.setting(QStringLiteral("Window"), QStringLiteral("Top"), QString::number(remembered.top()));
            fixture.setting(QStringLiteral("Window"), QStringLiteral("Width"), QString::number(remembered.width()));
            fixture.setting(QStringLiteral("Window"), QStringLiteral("Height"), QString::number(remembered.height()));
        }
        auto form = fixture.startForm();
        const QRect screen = form->screen()->availableGeometry();
        // Integer division rounds down, as the form is expected to.
        QCOMPARE(form->size(), QSize(screen.width() * 4 / 5, screen.height() * 4 / 5));
        QCOMPARE(QRect(form->pos(), form->size()).center(), screen.center());
    }

    // The placement is saved on close; a normal window saves its rectangle, a maximized one saves
    // only the flag and drops the old rectangle.
    void mainWindowPlacement()
    {
        MainFormFixture fixture;
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        {
            auto form = fixture.startForm();
            form->show();
            form->setGeometry(30, 40, 620, 410);
            form->close();
        }
        // The window's own rectangle, inside the frame.
        QCOMPARE(fixture.setting(QStringLiteral("Window"), QStringLiteral("Maximized")), QStringLiteral("0"));
        QCOMPARE(fixture.setting(QStringLiteral("Window"), QStringLiteral("Left")), QStringLiteral("30"));
        QCOMPARE(fixture.setting(QStringLiteral("Window"), QStringLiteral("Top")), QStringLiteral("40"));
        QCOMPARE(fixture.setting(QStringLiteral("Window"), QStringLiteral("Width")), QStringLiteral("620"));
        QCOMPARE(fixture.setting(QStringLiteral("Window"), QStringLiteral("Height")), QStringLiteral("410"));
        {
            // The next start uses the saved rectangle.
            auto form = fixture.startForm();
            QCOMPARE(form->geometry(), QRect(30, 40, 620, 410));
            form->showMaximized();
            form->close();
        }
        QCOMPARE(fixture.setting(QStringLiteral("Window"), QStringLiteral("Maximized")), QStringLiteral("1"));
        // Each rectangle key is checked by name so a failure reports which one is still there.
        for (const char *key : {"Left", "Top", "Width", "Height"})
            QVERIFY2(!fixture.hasSetting(QStringLiteral("Window"), QLatin1String(key)), key);
        auto form = fixture.startForm();
        // The following start comes up maximized.
        QVERIFY(form->windowState() & Qt::WindowMaximized);
    }

    // Start after start the window opens exactly where it was closed: asked for there before it shows, and there
    // once it is on the screen, however often the user moves it between starts.
    void mainWindowOpensWhereItClosed()
    {
        // Four starts, each closing at a new spot, 15 pixels right and 10 down from the last.
        MainFormFixture fixture;
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        QRect closedAt;
        for (int round = 0; round < 4; ++round) {
            auto form = fixture.startForm();
            // The first round has nothing saved yet, so there is nothing to compare.
            if (round > 0)
                QCOMPARE(form->geometry(), closedAt);
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            // Still in place once the window is on the screen, after the window manager has placed
            // it.
            if (round > 0)
                QCOMPARE(form->geometry(), closedAt);
            form->setGeometry(QRect(QPoint(90 + 15 * round, 60 + 10 * round), QSize(640, 420)));
            // The geometry the window really took is kept for the next round, not the one asked
            // for.
            closedAt = form->geometry();
            form->close();
        }
    }

    // The start-up checks wait for the window to be shown and on the screen, so that a question they ask stands
    // over the main window; they run once.
    void startupChecksWaitForTheVisibleWindow()
    {
        // The form is made and created by hand so that each step before it is shown can be
        // checked.
        MainFormFixture fixture;
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        auto form = fixture.makeForm();
        QVERIFY(form->create());
        // Pending events are run to show that nothing was queued that would run the checks before
        // show.
        QCoreApplication::processEvents();
        QCOMPARE(form->updateChecks, 0);
        form->show();
        // show alone does not run the checks at once.
        QCOMPARE(form->updateChecks, 0);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents();
        // After the window is exposed and events run, each check has run exactly once.
        QCOMPARE(form->filerIdRepairs, 1);
        QCOMPARE(form->updateChecks, 1);
        QCOMPARE(form->calendarOffers, 1);
        QVERIFY(form->windowHandle()->isExposed());

        // Hiding and showing again must not repeat the checks.
        form->hide();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents();
        QCOMPARE(form->updateChecks, 1);
    }
};

// Registers TestMainForm with the test runner; the moc include after it is needed because the
// Q_OBJECT class is declared in this source file.
QEL_TEST(TestMainForm)
#include "tst_mainform.moc"
