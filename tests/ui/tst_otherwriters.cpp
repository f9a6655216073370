/*
 * Checks that one treasurer's open windows pick up what a second writer commits to the same
 * database, whether that writer is a separate program or a second data module in this process.
 * OfficeFixture builds the first program on a fresh database with a fixed clock, one name and two
 * receipts. Tests open registers, lists or edit screens on its data module, write through the
 * second writer, and poll with long timeouts until the windows have read themselves again. Each
 * test then checks that the current row, scroll position, selection and typed text are kept and
 * that no prompt was shown.
 */
#include "FakeClock.h"
#include "Fixtures.h"
#include "ScriptedPrompts.h"
#include "TestDataFolder.h"
#include "TestMain.h"
#include "TestProcess.h"
#include "TestScreens.h"

#include "core/Sql.h"
#include "core/TOptData.h"
#include "entry/forms/TGeneralTransactionForm.h"
#include "entry/forms/TMTypeTransactionForm.h"
#include "ledger/Accounts.h"
#include "ledger/AccountsListModel.h"
#include "ledger/RegisterModel.h"
#include "ledger/TransactionKinds.h"
#include "ledger/TransactionStore.h"
#include "ledger/forms/TAccountsListForm.h"
#include "ledger/forms/TRegisterForm.h"
#include "names/CommitteeListModel.h"
#include "names/CommitteeStore.h"
#include "names/NameStore.h"
#include "names/NamesListModel.h"
#include "names/forms/TCommitteeInfoForm.h"
#include "names/forms/TNameEntryForm.h"
#include "names/forms/TNamesListForm.h"
#include "names/forms/TOpenOrgForm.h"
#include "program/Tdm.h"
#include "ui/TDBLedger.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// The filer id for every fixture row and query; the SQL in cashRows, names and the update
// statements repeats it literally, so a change here must be made there too.
const QString Committee = QStringLiteral("123-4567");
// How long a window may take to show another program's commit before the test gives up.
constexpr int GiveUpMs = 60000;

// A treasurer's program on a fresh database with committee 123-4567 current and two receipts into Cash.
struct OfficeFixture {
    // Declared first so it is built before, and destroyed after, the data modules that work on its
    // database.
    TestDataFolder folder;
    // Collects the messages and questions the first program shows; the constructor clears it so
    // tests see only what their own steps caused.
    ScriptedPrompts prompts;
    TestScreens screens;
    // Passed to every data module the fixture starts, so both writers share one fixed time of 9:00
    // on May 1, 2018.
    FakeClock clock{QDateTime(QDate(2018, 5, 1), QTime(9, 0))};
    // The first treasurer's data module, started in the constructor; every window under test is
    // built on it.
    std::unique_ptr<Tdm> dm;
    // Id returned by insertName for O'NEIL, PAT; the fixture's receipts and the tests' later
    // receipts are all written against it.
    int pat = 0;
    // Transaction ids of the $10.00 and $20.00 receipts, kept so tests can select or open those
    // rows.
    int first = 0;
    int second = 0;

    // Order matters: the database must exist before the data module starts, and the committee and
    // name are inserted before the receipts that refer to them.
    OfficeFixture()
    {
        folder.createDatabase();
        dm = startedDm(prompts);
        Fixtures::insertCommittee(dm->qeldb(), Committee);
        pat = Fixtures::insertName(dm->qeldb(), Committee, 1, 1, QStringLiteral("O'NEIL, PAT"));
        first = receipt(*dm, pat, 1000);
        second = receipt(*dm, pat, 2000);
        // Clearing here lets tests assert that their own steps showed no message.
        prompts.clear();
    }

    // Another treasurer's program on the same database, committee 123-4567 current.
    std::unique_ptr<Tdm> startedDm(ScriptedPrompts &with)
    {
        // Each call makes a separate data module that shares the fixture's screens and clock but
        // uses the prompts passed in, so a second writer's messages stay apart from the first's.
        auto started = std::make_unique<Tdm>(with, screens, clock);
        // qFatal ends the whole test run, not just the current test, when a module cannot start.
        if (!started->start())
            qFatal("the data module did not start");
        // Both writers work on the same committee, so rows one commits are the ones the other's
        // windows list.
        started->options().setCurrentFilerId(Committee);
        return started;
    }

    // Writes one receipt from IndividualContributions into Cash dated April 2, 2018 and returns
    // its id; any outcome but Done aborts the run. With cents 1000 the amount is $10.00.
    static int receipt(Tdm &on, int nameId, qint64 cents)
    {
        int id = 0;
        if (on.transactions().addTransaction(nameId, Account::IndividualContributions, Account::Cash, QDate(2018, 4, 2),
                                             Currency::fromCents(cents), 0, QString(), QString(),
                                             &id) != TransactionStore::Outcome::Done)
            qFatal("the receipt was not written");
        return id;
    }

    // Runs a scalar query on the first writer's connection and returns the value as an int.
    int count(const QString &sql) const { return Sql::scalar(dm->qeldb(), sql).toInt(); }
    // Counts undeleted rows of the committee with account 100 on either side, read from the
    // database rather than from any window.
    int cashRows() const
    {
        return count(QStringLiteral("select count(*) from TRANSACT where FILERID = '123-4567' and DELETED = 'F' "
                                    "and (DEBITACCOUNTID = 100 or CREDITACCOUNTID = 100)"));
    }
    int names() const { return count(QStringLiteral("select count(*) from NAMELIST where FILERID = '123-4567'")); }
};

// Reads the Balance cell of the Cash row as the Accounts List displays it; the static_cast relies
// on the form's grid being backed by an AccountsListModel.
QString cashBalance(const TAccountsListForm &form)
{
    const AccountsListModel *model = static_cast<const AccountsListModel *>(form.grid()->model());
    return model->index(model->rowOf(Account::Cash), AccountsListModel::Balance).data().toString();
}

// Rows in the Names list grid, the count the user sees.
int namesShown(const TNamesListForm &form)
{
    return form.grid()->model()->rowCount();
}

} // namespace

// The open lists and registers of one treasurer follow what another treasurer's program commits to the same
// database: they read themselves again on their own, keep the row the user stands on, and leave typed text alone.
class TestOtherWriters : public QObject {
    Q_OBJECT

private slots:
    // Another program (a process of its own) or another connection of this one saves names and receipts into
    // Cash: the register of Cash, the Accounts List and the Names list show them, each on the row it stood on.
    void windowsShowAnotherTreasurersWork_data()
    {
        QTest::addColumn<bool>("otherProcess");
        QTest::newRow("another program") << true;
        QTest::newRow("another connection") << false;
    }

    void windowsShowAnotherTreasurersWork()
    {
        QFETCH(bool, otherProcess);
        OfficeFixture f;
        TRegisterForm cash(*f.dm, Account::Cash);
        TAccountsListForm accounts(*f.dm);
        TNamesListForm names(*f.dm);
        for (QWidget *window :
             {static_cast<QWidget *>(&cash), static_cast<QWidget *>(&accounts), static_cast<QWidget *>(&names)})
            window->show();
        // The register fills in the background; waiting for filling to end keeps the count and
        // rowOf from reading a half-filled model.
        QTRY_VERIFY_WITH_TIMEOUT(!cash.model()->isFilling(), GiveUpMs);
        QCOMPARE(cash.model()->rowCount(), 2);
        // The two fixture receipts, $10.00 plus $20.00, give $30.00.
        QCOMPARE(cashBalance(accounts), QStringLiteral("$30.00"));
        // The current row and selected account are set before the other writer runs, so the checks
        // after the reread show whether they were kept.
        cash.grid()->setCurrentRow(cash.model()->rowOf(f.first));
        accounts.selectAccount(Account::IndividualContributions);
        const int namesBefore = namesShown(names);

        constexpr int Added = 3; // each a name and a receipt of $1.00, $1.01, $1.02
        if (otherProcess) {
            // Runs the writer program from the test tree with the committee, the count and "B" as
            // arguments; a nonzero exit fails the test and shows the program's error output.
            const TestProcess::Result run = TestProcess::run(QStringLiteral(QEL_WRITER_PROGRAM_PATH),
                                                             {Committee, QString::number(Added), QStringLiteral("B")});
            QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        } else {
            // The second data module gets its own prompts, so anything it says stays out of
            // f.prompts.
            ScriptedPrompts quiet;
            std::unique_ptr<Tdm> other = f.startedDm(quiet);
            for (int i = 0; i < Added; ++i)
                OfficeFixture::receipt(*other, f.pat, 100 + i);
            Fixtures::insertName(other->qeldb(), Committee, 50, 1, QStringLiteral("B WRITER, ONE"));
            Fixtures::insertName(other->qeldb(), Committee, 51, 1, QStringLiteral("B WRITER, TWO"));
            Fixtures::insertName(other->qeldb(), Committee, 52, 1, QStringLiteral("B WRITER, THREE"));
        }
        // Checks the database at once, before any window could have read itself again, so a later
        // timeout points at the windows and not at the writer.
        QCOMPARE(f.cashRows(), 2 + Added);

        // Polling only: nothing in the test asks the windows to reread, they must notice the
        // commit themselves.
        QTRY_COMPARE_WITH_TIMEOUT(cash.model()->rowCount(), 2 + Added, GiveUpMs);
        // Rows can arrive before filling ends, so the current row and ending balance are read only
        // after it has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!cash.model()->isFilling(), GiveUpMs);
        // $30.00 plus $1.00, $1.01 and $1.02 gives $33.03.
        QTRY_COMPARE_WITH_TIMEOUT(cashBalance(accounts), QStringLiteral("$33.03"), GiveUpMs);
        QTRY_COMPARE_WITH_TIMEOUT(namesShown(names), namesBefore + Added, GiveUpMs);
        // The user's row and selected account must survive the reread.
        QCOMPARE(cash.currentTransId(), f.first);
        QCOMPARE(accounts.selectedAccountId(), Account::IndividualContributions);
        QCOMPARE(cash.endingBalanceLabel()->text(), QStringLiteral("$33.03"));
        // Nothing was said: the windows read themselves.
        QCOMPARE(f.prompts.messages(), QStringList());
    }

    // A list scrolled down stays where it was when another connection's rows make it read itself again: the same
    // first row shown, the same row current.
    void listsKeepTheirScrollPosition()
    {
        OfficeFixture f;
        // Sixty more receipts and names make both grids long; the topRow check below confirms that
        // the 400-pixel windows had to scroll.
        for (int i = 0; i < 60; ++i) {
            OfficeFixture::receipt(*f.dm, f.pat, 100 + i);
            Fixtures::insertName(f.dm->qeldb(), Committee, 10 + i, 1,
                                 QStringLiteral("NAME %1").arg(i, 2, 10, QChar('0')));
        }
        TRegisterForm cash(*f.dm, Account::Cash);
        TNamesListForm names(*f.dm);
        for (QWidget *window : {static_cast<QWidget *>(&cash), static_cast<QWidget *>(&names)}) {
            window->resize(window->width(), 400);
            window->show();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!cash.model()->isFilling(), GiveUpMs);
        QList<std::pair<int, int>> before; // top row, current row of each grid
        for (TDBLedger *grid : {cash.grid(), names.grid()}) {
            // Moving to the last row scrolls the grid down, and stepping three rows back up makes
            // the current row differ from the last one.
            grid->setCurrentRow(grid->model()->rowCount() - 1);
            grid->setCurrentRow(grid->currentRow() - 3);
            // Guards the test itself: if every row fit on screen, an unchanged top row would prove
            // nothing.
            QVERIFY(grid->topRow() > 0);
            before.append({grid->topRow(), grid->currentRow()});
        }
        // Counts taken after scrolling, so the waits below look for exactly one more row in each
        // grid.
        const int cashRows = cash.model()->rowCount();
        const int namesBefore = namesShown(names);

        ScriptedPrompts quiet;
        std::unique_ptr<Tdm> other = f.startedDm(quiet);
        int id = 0;
        // The other connection adds one receipt and one name, which must appear without moving
        // either grid.
        QCOMPARE(other->transactions().addTransaction(f.pat, Account::IndividualContributions, Account::Cash,
                                                      QDate(2018, 4, 30), Currency::fromCents(100), 0, QString(),
                                                      QString(), &id),
                 TransactionStore::Outcome::Done);
        Fixtures::insertName(other->qeldb(), Committee, 200, 1, QStringLiteral("ZZ LAST, NAME"));

        QTRY_COMPARE_WITH_TIMEOUT(cash.model()->rowCount(), cashRows + 1, GiveUpMs);
        QTRY_VERIFY_WITH_TIMEOUT(!cash.model()->isFilling(), GiveUpMs);
        QTRY_COMPARE_WITH_TIMEOUT(namesShown(names), namesBefore + 1, GiveUpMs);
        // The top row and current row of each grid are compared as a pair against those recorded
        // before the writes.
        QCOMPARE((std::pair{cash.grid()->topRow(), cash.grid()->currentRow()}), before.at(0));
        QCOMPARE((std::pair{names.grid()->topRow(), names.grid()->currentRow()}), before.at(1));
    }

    // Committee Select lists a committee another connection adds, staying on the one selected.
    void committeeListShowsAnotherTreasurersCommittee()
    {
        OfficeFixture f;
        // A second committee gives the list two rows, so the selection is a real choice.
        Fixtures::insertCommittee(f.dm->qeldb(), QStringLiteral("555-0001"), 1, QStringLiteral("ZEBRA FUND"));
        TOpenOrgForm select(*f.dm);
        select.show();
        QCOMPARE(select.model()->rowCount(), 2);
        // The selection is made by filer id, since the list order is expected to change under it.
        select.grid()->setCurrentRow(select.model()->rowOf(QStringLiteral("555-0001")));

        ScriptedPrompts quiet;
        std::unique_ptr<Tdm> other = f.startedDm(quiet);
        // The test expects 000-0001 to come first, pushing the selected committee down one row;
        // the selection must follow the committee, not the row number.
        Fixtures::insertCommittee(other->qeldb(), QStringLiteral("000-0001"), 1, QStringLiteral("AARDVARK PAC"));

        QTRY_COMPARE_WITH_TIMEOUT(select.model()->rowCount(), 3, GiveUpMs);
        QCOMPARE(select.model()->rowOf(QStringLiteral("000-0001")), 0);
        QCOMPARE(select.selectedFilerId(), QStringLiteral("555-0001"));
    }

    // An edit screen with typed text keeps it when another treasurer's change makes the windows read themselves
    // again, even a change of the very row on the screen; the register behind it shows the other's change.
    void typedTextSurvivesTheRefresh()
    {
        OfficeFixture f;
        TRegisterForm cash(*f.dm, Account::Cash);
        cash.show();
        // An edit screen opened on the first receipt with text typed into its memo; the other
        // writer then changes that same row's memo.
        TMTypeTransactionForm edit(*f.dm, kindInfo(TransactionKind::ReceiveIndividualContribution));
        QVERIFY(edit.load(OpenRequest::edit(f.first, int(TransactionKind::ReceiveIndividualContribution))));
        edit.show();
        edit.memoField()->setFocus();
        QTest::keyClicks(edit.memoField(), QStringLiteral("typed here"));
        // openName's result is checked before the name screen is built from it; the first address
        // line is cleared and retyped so the typed value differs from the stored one.
        auto stored = f.dm->names().openName(f.pat);
        QVERIFY(stored);
        TNameEntryForm name(*f.dm, *stored);
        name.show();
        auto *address = qobject_cast<QLineEdit *>(name.field(QStringLiteral("ADDRESS1")));
        QVERIFY(address);
        address->clear();
        QTest::keyClicks(address, QStringLiteral("9 TYPED WAY"));

        // Attached before the other writes, so any ledgerChanged signal they cause is counted;
        // waiting for one shows the first program noticed the change.
        QSignalSpy reread(f.dm.get(), &DataModule::ledgerChanged);
        ScriptedPrompts quiet;
        std::unique_ptr<Tdm> other = f.startedDm(quiet);
        // Plain SQL on the other connection, rather than the stores, changes the memo of the
        // receipt on screen and the address of the name on screen.
        Sql::exec(other->qeldb(), QStringLiteral("update TRANSACT set TRANSMEMO = 'changed by the other' "
                                                 "where FILERID = '123-4567' and TRANSID = %1")
                                      .arg(f.first));
        Sql::exec(other->qeldb(), QStringLiteral("update NAMELIST set ADDRESS1 = '1 Other St' "
                                                 "where FILERID = '123-4567' and NAMEID = %1")
                                      .arg(f.pat));
        QTRY_VERIFY_WITH_TIMEOUT(reread.count() > 0, GiveUpMs);
        QTRY_VERIFY_WITH_TIMEOUT(!cash.model()->isFilling(), GiveUpMs);

        // The screens keep what the user typed, while the register shows the other writer's memo
        // for the same row.
        QCOMPARE(edit.memoField()->text(), QStringLiteral("typed here"));
        QCOMPARE(address->text(), QStringLiteral("9 TYPED WAY"));
        const QModelIndex memo = cash.model()->index(cash.model()->rowOf(f.first), RegisterModel::Memo);
        QCOMPARE(memo.data().toString(), QStringLiteral("changed by the other"));
    }

    // The edit screens say who changed the row last and when; a row a treasurer's own user changed on a server
    // names that user, the embedded engine's "USER" names nobody, and a new row shows no line. Pictures of the
    // screens go to QEL_SCREENSHOT_DIR when it is set.
    void editScreensShowTheLastChange_data()
    {
        // Each row gives the user written into MODIFIED_USER and the label text every screen must
        // show for it; 15:25 on April 30, 2018 displays as 3:25 PM.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("expected");
        QTest::newRow("server user") << "TREASURER2"
                                     << "Last changed by TREASURER2 on 04/30/2018 3:25 PM";
        QTest::newRow("embedded engine") << "USER"
                                         << "Last changed on 04/30/2018 3:25 PM";
    }

    void editScreensShowTheLastChange()
    {
        QFETCH(QString, user);
        QFETCH(QString, expected);
        OfficeFixture f;
        // One past the largest id gives a TRANSID that is not yet in use.
        const int orphan = f.count(QStringLiteral("select max(TRANSID) from TRANSACT")) + 1;
        // A row whose accounts make no kind opens in the general screen.
        Sql::exec(f.dm->qeldb(), QStringLiteral("insert into TRANSACT (FILERID, TRANSID, MASTERTRANSID, TRANSDATE, "
                                                "AMOUNT, NAMEID, DEBITACCOUNTID, CREDITACCOUNTID, DELETED) values "
                                                "('123-4567', %1, %1, '04/02/2018', 5, %2, 100, 100, 'F')")
                                     .arg(orphan)
                                     .arg(f.pat));
        // The updates have no where clause, so every row in the three tables gets the same user
        // and time, whichever row a screen opens.
        for (const QString &table : {QStringLiteral("TRANSACT"), QStringLiteral("NAMELIST"), QStringLiteral("ORGS")})
            Sql::exec(f.dm->qeldb(), QStringLiteral("update %1 set MODIFIED_USER = '%2', "
                                                    "MODIFIED_DATE = '04/30/2018 15:25:00'")
                                         .arg(table, user));

        TMTypeTransactionForm kind(*f.dm, kindInfo(TransactionKind::ReceiveIndividualContribution));
        QVERIFY(kind.load(OpenRequest::edit(f.first, int(TransactionKind::ReceiveIndividualContribution))));
        TGeneralTransactionForm general(*f.dm);
        QVERIFY(general.load(orphan));
        TNameEntryForm name(*f.dm, *f.dm->names().openName(f.pat));
        f.dm->options().setCurrentFilerId(Committee);
        TCommitteeInfoForm committee(*f.dm, *CommitteeStore(*f.dm).editCurrent());
        // Each screen is paired with its label so one loop checks text, visibility and a picture
        // for all four.
        const QList<std::pair<QWidget *, QLabel *>> screens{{&kind, kind.lastChangedLabel()},
                                                            {&general, general.lastChangedLabel()},
                                                            {&name, name.lastChangedLabel()},
                                                            {&committee, committee.lastChangedLabel()}};
        for (const auto &[screen, label] : screens) {
            screen->show();
            // Waiting for the window to be exposed lets grab capture a painted screen.
            QVERIFY(QTest::qWaitForWindowExposed(screen));
            QCOMPARE(label->text(), expected);
            QVERIFY(label->isVisible());
            const QImage picture = screen->grab().toImage();
            QVERIFY(!picture.isNull());
            // With QEL_SCREENSHOT_DIR set, each picture is saved as last-changed-<data tag>-<class
            // name>.png with spaces turned into hyphens, for example
            // last-changed-server-user-TMTypeTransactionForm.png; a failed save fails the test.
            if (const QString folder = qEnvironmentVariable("QEL_SCREENSHOT_DIR"); !folder.isEmpty())
                QVERIFY(picture.save(QDir(folder).filePath(
                    QStringLiteral("last-changed-%1-%2.png")
                        .arg(QString::fromLatin1(QTest::currentDataTag()), screen->metaObject()->className())
                        .replace(QLatin1Char(' '), QLatin1Char('-')))));
        }

        // A new row has no last change.
        TMTypeTransactionForm fresh(*f.dm, kindInfo(TransactionKind::ReceiveIndividualContribution));
        // Each of the three screens is checked on a row that has never been saved.
        QVERIFY(fresh.load(OpenRequest::enterNew(TransactionKind::ReceiveIndividualContribution)));
        fresh.show();
        QVERIFY(fresh.lastChangedLabel()->isHidden());
        TNameEntryForm newName(*f.dm, f.dm->names().newName(1, QStringLiteral("NEW, NAME")));
        newName.show();
        QVERIFY(newName.lastChangedLabel()->isHidden());
        TCommitteeInfoForm newCommittee(*f.dm, CommitteeStore(*f.dm).newCommittee());
        newCommittee.show();
        QVERIFY(newCommittee.lastChangedLabel()->isHidden());
    }
};

QEL_TEST(TestOtherWriters)
#include "tst_otherwriters.moc"
