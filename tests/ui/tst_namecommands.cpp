/*
 * Tests the committee commands of the main window by running them by name through runCommand and
 * answering the dialogs and prompts they raise. Each test builds a MainFormFixture, usually
 * through startWithCommittee, which seeds and opens a committee. It then queues prompt answers on
 * f.prompts and dialog steps on a DialogScript before it issues the command. Answers are queued in
 * the order the questions are asked, and all of them before the command runs. Results are read
 * from the caption, the child-window list, action enablement and direct SQL counts on the
 * committee database.
 */
#include "DialogScript.h"
#include "MainFormFixture.h"
#include "NamesFormsFixture.h"
#include "TestMain.h"

#include "core/ChildWindowList.h"
#include "names/CommitteeListModel.h"
#include "names/NamesListModel.h"
#include "names/forms/NameCommands.h"
#include "names/forms/TCommitteeInfoForm.h"
#include "names/forms/TCorrectFilerIdForm.h"
#include "names/forms/TNamesListForm.h"
#include "names/forms/TOpenOrgForm.h"
#include "ui/TDBLedger.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

using Typing::choose;
using Typing::type;

namespace {
// Leading part of every expected caption; with no committee open the main window's caption is this
// alone, as deleteCurrentCommittee checks.
const QString Title = QStringLiteral("Zevavodi Devizuz");

QString caption(const QString &name, const QString &filerId)
{
    // Expected caption for an open committee: caption("FRIENDS OF PAT", "123-4567") gives Title,
    // two spaces, "Name: FRIENDS OF PAT", two spaces, "Filerid: 123-4567".
    return Title + QStringLiteral("  Name: ") + name + QStringLiteral("  Filerid: ") + filerId;
}

// A main window with the name commands, on committee 123-4567 ("FRIENDS OF PAT") with two names when `open`.
std::unique_ptr<ProbeMainForm> startWithCommittee(MainFormFixture &f, bool open = true)
{
    f.insertCommittee();
    // Names are written through withData on the fixture's data module, before the form is started.
    f.withData([](Tdm &dm) {
        Fixtures::insertName(dm.qeldb(), QLatin1String(MainFormFixture::FilerId), 1, 1, QStringLiteral("SMITH, PAT"));
        Fixtures::insertName(dm.qeldb(), QLatin1String(MainFormFixture::FilerId), 2, 4, QStringLiteral("ACME"));
    });
    // ShowSplash is set to "0" before startForm, so the setting is already in place when the form
    // starts.
    f.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
    auto form = f.startForm();
    // qFatal stops the whole run instead of failing one test, because QVERIFY cannot be used in a
    // function that returns a value.
    if (open && !form->openCommittee(QLatin1String(MainFormFixture::FilerId)))
        qFatal("the committee did not open");
    // Prompts raised while starting and opening are dropped, so each test checks only the prompts
    // of its own commands.
    f.prompts.clear();
    return form;
}

TNamesListForm *namesList(TMainForm &form)
{
    // Returns nullptr when the names list is not open; tests use this to see whether a command
    // closed the window or reopened it.
    QMdiSubWindow *sub = form.findChildWindow(ChildWindowList::NamesList);
    return sub ? qobject_cast<TNamesListForm *>(sub->widget()) : nullptr;
}

int count(TMainForm &form, const QString &sql)
{
    // Counts are read from whatever database the form's data module holds at that moment, so they
    // follow a committee switch.
    return Sql::scalar(form.dm().qeldb(), sql).toInt();
}

DialogScript::Step pickCommittee(const QString &filerId)
{
    // The filer ID is captured by value because the step runs later, when the open-organization
    // dialog appears; it selects that committee's row and presses Return to accept it.
    return [filerId](QDialog *dialog) {
        auto *select = qobject_cast<TOpenOrgForm *>(dialog);
        QVERIFY(select);
        select->grid()->setCurrentRow(select->model()->rowOf(filerId));
        QTest::keyClick(select->grid(), Qt::Key_Return);
    };
}

DialogScript::Step enterFilerId(const QString &typed)
{
    // Types the text digit by digit and presses Return; correctFilerId types IDs without a dash
    // and expects them back dashed, e.g. 2220001 is reported as '222-0001'.
    return [typed](QDialog *dialog) {
        auto *entry = qobject_cast<TCorrectFilerIdForm *>(dialog);
        QVERIFY(entry);
        QCOMPARE(entry->windowTitle(), QStringLiteral("Correct Filer ID"));
        QTest::keyClicks(entry->edit(), typed);
        QTest::keyClick(entry->edit(), Qt::Key_Return);
    };
}
} // namespace

// The committee and name commands of the main window, as a user runs them from the menus.
class TestNameCommands : public QObject {
    Q_OBJECT

private slots:
    void newCommittee()
    {
        MainFormFixture f;
        // Started with open = false, so no committee is open when New runs and no "close all
        // windows" question is asked.
        auto form = startWithCommittee(f, false);
        DialogScript script;
        script.then([](QDialog *dialog) {
            auto *screen = qobject_cast<TCommitteeInfoForm *>(dialog);
            QVERIFY(screen);
            // Typed as seven digits; the caption later shows "555-0001", so the dash is added
            // after the third digit.
            type(screen->field(QStringLiteral("FILERID")), QStringLiteral("5550001"));
            choose(screen->field(QStringLiteral("COMMITTEETYPEID")), 2);
            // Every required column is first filled with the same text, then NAME is overwritten
            // with the real name.
            for (const char *column : {"NAME", "ADDRESS1", "CITY", "ZIP", "CHNAME", "TRNAME"})
                type(screen->field(QLatin1String(column)), QStringLiteral("85001"));
            // Typed in lower case; the caption expects "PARKS FUND", so the name is stored
            // upper-cased.
            type(screen->field(QStringLiteral("NAME")), QStringLiteral("parks fund"));
            QTest::mouseClick(screen->finishButton(), Qt::LeftButton);
        });
        form->runCommand(QStringLiteral("NewOrganizationMenu"));
        QCOMPARE(script.seen(), QStringList{QStringLiteral("TCommitteeInfoForm")});
        QCOMPARE(f.prompts.messages(), QStringList());
        QVERIFY(form->committeeOpen());
        QCOMPARE(form->windowTitle(), caption(QStringLiteral("PARKS FUND"), QStringLiteral("555-0001")));
        // Lists1 is enabled only once a committee is open; deleteCurrentCommittee checks the
        // reverse.
        QVERIFY(form->action(QStringLiteral("Lists1"))->isEnabled());
    }

    // With windows open New asks first; a cancelled screen leaves the committee and its windows as they were.
    void newCommitteeCancelled()
    {
        MainFormFixture f;
        auto form = startWithCommittee(f);
        form->runCommand(QStringLiteral("Names1"));
        QVERIFY(namesList(*form));

        // First pass: Cancel to the question, so no screen opens and the names list stays.
        f.prompts.queueAnswer(Prompts::Cancel);
        form->runCommand(QStringLiteral("NewOrganizationMenu"));
        QCOMPARE(
            f.prompts.questions(),
            QStringList{QStringLiteral("Changing organizations will close all windows.\r\nDo you want to continue ?")});
        QVERIFY(namesList(*form));

        DialogScript script;
        script.then([](QDialog *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("CancelButton")), Qt::LeftButton);
        });
        // Second pass: Ok to the question, then the committee screen is dismissed with its
        // CancelButton.
        f.prompts.queueAnswer(Prompts::Ok);
        form->runCommand(QStringLiteral("NewOrganizationMenu"));
        QCOMPARE(script.seen(), QStringList{QStringLiteral("TCommitteeInfoForm")});
        QCOMPARE(form->windowTitle(), caption(QStringLiteral("FRIENDS OF PAT"), QStringLiteral("123-4567")));
        QVERIFY(namesList(*form));
        // Still one committee row, so a cancelled screen stores nothing.
        QCOMPARE(count(*form, QStringLiteral("select count(*) from ORGS")), 1);
    }

    // Open closes the windows, opens the picked committee and brings the windows back on its data.
    void openCommittee()
    {
        MainFormFixture f;
        auto form = startWithCommittee(f);
        // A second committee is written straight to the database after startup, so it is present
        // when the open dialog lists committees.
        Fixtures::insertCommittee(form->dm().qeldb(), QStringLiteral("222-0001"), 2, QStringLiteral("ZEBRA FUND"));
        form->runCommand(QStringLiteral("Names1"));
        QCOMPARE(namesList(*form)->model()->count(), 2);

        DialogScript script;
        script.then(pickCommittee(QStringLiteral("222-0001")));
        form->runCommand(QStringLiteral("OpenOrganizationMenu"));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(form->windowTitle(), caption(QStringLiteral("ZEBRA FUND"), QStringLiteral("222-0001")));
        QVERIFY(namesList(*form));
        // The names list is reopened on the new committee, which has no names, and it is the only
        // child window.
        QCOMPARE(namesList(*form)->model()->count(), 0);
        QCOMPARE(form->childWindows().size(), 1);
    }

    void openWithoutCommittees()
    {
        MainFormFixture f;
        // No committee is inserted, so the organization table is empty.
        f.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        auto form = f.startForm();
        f.prompts.clear();
        // No to "create one", so the committee screen never opens and the script sees no dialog.
        f.prompts.queueAnswer(Prompts::No);
        DialogScript script;
        form->runCommand(QStringLiteral("OpenOrganizationMenu"));
        QCOMPARE(f.prompts.questions(),
                 QStringList{QStringLiteral("No organizations exist.\r\nDo you want to create one ?")});
        QCOMPARE(script.seen(), QStringList());

        // Delete with no committees shows a message only and asks nothing.
        form->runCommand(QStringLiteral("DeleteOrganization1"));
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("No organizations exist.")});
        QCOMPARE(script.seen(), QStringList());
    }

    // Deleting the current committee leaves no committee open and the caption bare.
    void deleteCurrentCommittee()
    {
        MainFormFixture f;
        auto form = startWithCommittee(f);
        form->runCommand(QStringLiteral("Names1"));
        // Ok answers the close-windows question, Yes the unrecoverable-delete question, in that
        // order.
        f.prompts.queueAnswer(Prompts::Ok);
        f.prompts.queueAnswer(Prompts::Yes);
        DialogScript script;
        // The committee picked for deletion is the one that is open.
        script.then(pickCommittee(QLatin1String(MainFormFixture::FilerId)));
        form->runCommand(QStringLiteral("DeleteOrganization1"));
        QCOMPARE(
            f.prompts.questions(),
            (QStringList{QStringLiteral("Changing organizations will close all windows and close committee. Do you "
                                        "want to continue ?"),
                         QStringLiteral("Are you SURE you want to delete this committee.  THIS IS UNRECOVERABLE !!")}));
        QCOMPARE(f.prompts.messages(),
                 QStringList{QStringLiteral("Deleted organization\nFRIENDS OF PAT ('123-4567').")});
        QVERIFY(!form->committeeOpen());
        QCOMPARE(form->windowTitle(), Title);
        QVERIFY(!form->action(QStringLiteral("Lists1"))->isEnabled());
        QVERIFY(form->childWindows().isEmpty());
        QCOMPARE(count(*form, QStringLiteral("select count(*) from ORGS")), 0);
        // The committee's names are deleted along with it.
        QCOMPARE(count(*form, QStringLiteral("select count(*) from NAMELIST")), 0);
    }

    // An ID that exists is refused and the dialog asks again; a free one carries the names over, and the committee
    // is opened again under it with its windows.
    void correctFilerId()
    {
        MainFormFixture f;
        auto form = startWithCommittee(f);
        Fixtures::insertCommittee(form->dm().qeldb(), QStringLiteral("222-0001"), 2, QStringLiteral("ZEBRA FUND"));
        form->runCommand(QStringLiteral("Names1"));
        DialogScript script;
        // The first step types an existing ID and is refused with a message; the dialog comes
        // back, and the second step gives a free ID.
        script.then(enterFilerId(QStringLiteral("2220001"))).then(enterFilerId(QStringLiteral("3330001")));
        form->runCommand(QStringLiteral("ChangeFilerid1"));
        QCOMPARE(script.seen(), (QStringList{"TCorrectFilerIdForm", "TCorrectFilerIdForm"}));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("FilerID '222-0001' already exists.")});
        QCOMPARE(form->windowTitle(), caption(QStringLiteral("FRIENDS OF PAT"), QStringLiteral("333-0001")));
        // Both seeded names now carry the new ID.
        QCOMPARE(count(*form, QStringLiteral("select count(*) from NAMELIST where FILERID = '333-0001'")), 2);
        QVERIFY(namesList(*form));
        QCOMPARE(namesList(*form)->model()->count(), 2);

        // Cancel changes nothing.
        script.then([](QDialog *dialog) { dialog->reject(); });
        form->runCommand(QStringLiteral("ChangeFilerid1"));
        // Rejecting the dialog leaves the caption and the ID unchanged.
        QCOMPARE(form->windowTitle(), caption(QStringLiteral("FRIENDS OF PAT"), QStringLiteral("333-0001")));
    }

    void startupRepair_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("messages");
        // Columns: the ID stored as LastOrg, another committee to insert (empty means none), the
        // ID expected to be open afterwards, and the messages expected.
        QTest::newRow("seven digits gain the dash") << "1234567"
                                                    << ""
                                                    << "123-4567" << QStringList{};
        // When the dashed form already belongs to another committee, the ID is kept undashed and
        // one message reports the clash.
        QTest::newRow("clash") << "1234567"
                               << "123-4567"
                               << "1234567"
                               << QStringList{"Attempt to correct format of Filerid '1234567' to include dash in 4th "
                                              "postion but that id already exists: '123-4567'"};
        QTest::newRow("dash already there") << "555-0001"
                                            << ""
                                            << "555-0001" << QStringList{};
        // A three-character ID is left as it is, with no message.
        QTest::newRow("three characters") << "123"
                                          << ""
                                          << "123" << QStringList{};
    }

    void startupRepair()
    {
        QFETCH(QString, current);
        QFETCH(QString, other);
        QFETCH(QString, opened);
        QFETCH(QStringList, messages);
        MainFormFixture f;
        f.insertCommittee(current, QStringLiteral("FRIENDS OF PAT"));
        // The second committee is created only when the row names one, which is needed for the
        // clash case.
        if (!other.isEmpty())
            f.insertCommittee(other, QStringLiteral("OTHER FUND"));
        f.withData(
            [&current](Tdm &dm) { Fixtures::insertName(dm.qeldb(), current, 1, 1, QStringLiteral("SMITH, PAT")); });
        f.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        // LastOrg holds the ID that the repair works on.
        f.setting(QStringLiteral("General"), QStringLiteral("LastOrg"), current);
        auto form = f.startForm();
        form->runCommand(QStringLiteral("Names1"));
        f.prompts.clear();

        // The repair is called directly with a DesktopHost over the form and the fixture's data
        // module, not through a menu command.
        DesktopHost host(*form, f.dm());
        repairFilerIdAtStartup(host);
        QCOMPARE(f.prompts.messages(), messages);
        QCOMPARE(form->windowTitle(), caption(QStringLiteral("FRIENDS OF PAT"), opened));
        QCOMPARE(form->dm().currentFilerId(), opened);
        // The single name follows the committee to whatever ID ended up open.
        QCOMPARE(count(*form, QStringLiteral("select count(*) from NAMELIST where FILERID = '%1'").arg(opened)), 1);
        QVERIFY(namesList(*form));
        QCOMPARE(namesList(*form)->model()->count(), 1);
    }

    // The names list is one window: the command brings it forward. Without a remembered place it fits inside the
    // main window, 30 pixels short of the right and bottom.
    void namesListIsOneWindow()
    {
        MainFormFixture f;
        auto form = startWithCommittee(f);
        // The window is made small enough that its viewport is narrower than DesignedWidth, so the
        // list must be fitted into it.
        form->resize(520, 380);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->runCommand(QStringLiteral("Names1"));
        // The second run must bring the existing list forward rather than open another one.
        form->runCommand(QStringLiteral("Names1"));
        // Pending events are processed so that the sub-window's geometry is settled before it is
        // measured.
        QCoreApplication::processEvents();
        // Exactly one entry: the names list, with second value 0.
        QCOMPARE(form->childWindows(), (QList<ChildWindowList::Entry>{{ChildWindowList::NamesList, 0}}));
        QMdiSubWindow *sub = form->findChildWindow(ChildWindowList::NamesList);
        QCOMPARE(sub->windowTitle(), QStringLiteral("Names List"));
        const QSize area = form->mdiArea()->viewport()->size();
        QVERIFY(area.width() < TNamesListForm::DesignedWidth);
        // QRect::right() is x + width - 1, so adding 1 gives the right edge; it must be 30 pixels
        // inside the viewport.
        QCOMPARE(sub->geometry().right() + 1, area.width() - 30);
        QCOMPARE(sub->geometry().bottom() + 1, area.height() - 30);
    }

    // Clearing names and transactions empties the open names list; the committee stays.
    void clearAllNamesAndTransactions()
    {
        MainFormFixture f;
        auto form = startWithCommittee(f);
        form->runCommand(QStringLiteral("Names1"));
        // The count label shows the two seeded names before the clear.
        QCOMPARE(namesList(*form)->countLabel()->text(), QStringLiteral("2"));
        // Yes to the first question and No to the second; with this answer form->backups stays at
        // 0.
        f.prompts.queueAnswer(Prompts::Yes);
        f.prompts.queueAnswer(Prompts::No);
        form->runCommand(QStringLiteral("ClearAllNamesTransactions1"));
        QCOMPARE(f.prompts.questions().size(), 2);
        QCOMPARE(form->backups, 0);
        // The open list's count label is refreshed to 0 without reopening the window.
        QCOMPARE(namesList(*form)->countLabel()->text(), QStringLiteral("0"));
        QCOMPARE(count(*form, QStringLiteral("select count(*) from ORGS")), 1);
        QVERIFY(form->committeeOpen());
    }

    // Committee Properties edits the current committee; the caption follows its new name.
    void committeeProperties()
    {
        MainFormFixture f;
        auto form = startWithCommittee(f);
        DialogScript script;
        script.then([](QDialog *dialog) {
            auto *screen = qobject_cast<TCommitteeInfoForm *>(dialog);
            QVERIFY(screen);
            // The filer ID cannot be edited on an existing committee.
            QVERIFY(!screen->field(QStringLiteral("FILERID"))->isEnabled());
            type(screen->field(QStringLiteral("NAME")), QStringLiteral("friends of sam"));
            type(screen->field(QStringLiteral("CANDYEAR")), QStringLiteral("2018"));
            choose(screen->field(QStringLiteral("CANDOFFICEID")), 1);
            // The first Finish click leaves the screen open, and the test expects the second click
            // to close it.
            QTest::mouseClick(screen->finishButton(), Qt::LeftButton);
            QVERIFY(screen->isVisible());
            QTest::mouseClick(screen->finishButton(), Qt::LeftButton);
        });
        form->runCommand(QStringLiteral("OrganizationInfoMenu"));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(form->windowTitle(), caption(QStringLiteral("FRIENDS OF SAM"), QStringLiteral("123-4567")));
    }
};

QEL_TEST(TestNameCommands)
#include "tst_namecommands.moc"
