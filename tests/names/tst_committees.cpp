/*
 * Qt Test suite for committee records, driven through CommitteeStore over a NamesFixture. The
 * fixture supplies the database, a recorder for message boxes, questions and beeps, a fixed clock
 * and the data module `dm`; it starts with one committee, 123-4567, as the current one. Tests
 * check results three ways: FinishResult or other outcome enums, the recorded prompts, and row
 * counts in ORGS, NAMELIST and TRANSACT. Answers are queued before the call that asks, and each
 * question takes the next queued answer, so the order of queueAnswer calls must match the order of
 * questions. LookupLists and CommitteeListModel, which feed the committee screens, are checked at
 * the end.
 */
#include "NamesFixture.h"
#include "TestMain.h"

#include "names/CommitteeListModel.h"
#include "names/LookupLists.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {
using Outcome = CommitteeStore::FinishResult::Outcome;
using Page = CommitteeRecord::Page;

// A new committee as the Committee Properties screen would hold it with every required field typed.
CommitteeRow typedCommittee(CommitteeStore &store, const QString &filerId, int type = 2)
{
    // STATE is never typed here, so newCommittee must supply it; clearing it is what makes the
    // "state" row of requiredFields fail.
    CommitteeRow row = store.newCommittee();
    CommitteeRecord &r = row.record;
    r.setValue(QStringLiteral("FILERID"), filerId);
    r.setValue(QStringLiteral("COMMITTEETYPEID"), type);
    // Values are typed in lower case on purpose, so newCommitteeSaved can check that the save
    // upper-cases them.
    r.setValue(QStringLiteral("NAME"), QStringLiteral("citizens for parks"));
    r.setValue(QStringLiteral("ADDRESS1"), QStringLiteral("1 main st"));
    r.setValue(QStringLiteral("CITY"), QStringLiteral("verde"));
    r.setValue(QStringLiteral("ZIP"), QStringLiteral("85001"));
    r.setValue(QStringLiteral("CHNAME"), QStringLiteral("chair, carl"));
    r.setValue(QStringLiteral("TRNAME"), QStringLiteral("treasurer, tess"));
    // Marks the row as edited, as typing would. existingCommitteeSavesAndStaysOpen shows that
    // finish on an unmodified existing row closes without saving again.
    row.modified = true;
    return row;
}

// Counts every ORGS row. The fixture holds one committee, so a result of 1 means a failed finish
// inserted nothing.
int committees(NamesFixture &f)
{
    return f.count(QStringLiteral("select count(*) from ORGS"));
}
} // namespace

// Committee records: Finish and Cancel, the committee commands and the start-up repair.
class TestCommittees : public QObject {
    Q_OBJECT

private slots:
    // A new committee that passes every check returns Close with no message box and exactly one
    // beep. The stored record carries upper-cased text and the defaults finish fills in.
    void newCommitteeSaved()
    {
        NamesFixture f;
        CommitteeStore store(*f.dm);
        CommitteeRow row = typedCommittee(store, QStringLiteral("555-0001"));
        const CommitteeStore::FinishResult result = store.finish(row);
        QCOMPARE(result.outcome, Outcome::Close);
        QCOMPARE(f.prompts.messages(), QStringList());
        QCOMPARE(f.prompts.count(QStringLiteral("beep")), 1);
        const auto stored = store.load(QStringLiteral("555-0001"));
        QVERIFY(stored);
        QCOMPARE(stored->filerId, QStringLiteral("555-0001"));
        QCOMPARE(stored->name, QStringLiteral("CITIZENS FOR PARKS"));
        QCOMPARE(stored->chName, QStringLiteral("CHAIR, CARL"));
        QCOMPARE(stored->deleted, QStringLiteral("F"));
        QCOMPARE(stored->modifiedUser, TestDataFolder::rowUser());
        // The stamp comes from the fixture's fixed clock, so equality with f.clock.now() is exact.
        QCOMPARE(stored->modifiedDate, f.clock.now());
        QCOMPARE(stored->outOfState, QStringLiteral("F"));
        QCOMPARE(stored->candIncumbant, QStringLiteral("F"));
        QCOMPARE(stored->reallocationFlag, QStringLiteral("N"));
        QCOMPARE(stored->designeeState, QStringLiteral("VD"));
        // The in-memory row is brought in line with the stored record, so the caller sees the
        // filled-in defaults too.
        QCOMPARE(row.record, *stored);
        // Saving a new committee does not open it; the main window does.
        QCOMPARE(f.dm->currentFilerId(), QLatin1String(NamesFixture::FilerId));
        // The trailing space is trimmed on open, so "555-0001 " opens 555-0001.
        QVERIFY(store.openCommittee(QStringLiteral("555-0001 ")));
        QCOMPARE(f.dm->currentFilerId(), QStringLiteral("555-0001"));
    }

    // Each row lists the fields to clear, the reason expected after the "Error posting data: "
    // prefix, and the column and page a failed finish reports so the screen can move focus there.
    void requiredFields_data()
    {
        QTest::addColumn<QStringList>("cleared");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("page");
        QTest::newRow("filer ID") << QStringList{QStringLiteral("FILERID")} << "Field 'Filer ID' must have a value"
                                  << "FILERID" << int(Page::Committee);
        QTest::newRow("type") << QStringList{QStringLiteral("COMMITTEETYPEID")} << "Field 'Type' must have a value"
                              << "COMMITTEETYPEID" << int(Page::Committee);
        QTest::newRow("name") << QStringList{QStringLiteral("NAME")} << "Field 'Name' must have a value"
                              << "NAME" << int(Page::Committee);
        QTest::newRow("address") << QStringList{QStringLiteral("ADDRESS1")} << "Field 'Address 1' must have a value"
                                 << "ADDRESS1" << int(Page::Committee);
        QTest::newRow("city") << QStringList{QStringLiteral("CITY")} << "Field 'City' must have a value"
                              << "CITY" << int(Page::Committee);
        QTest::newRow("state") << QStringList{QStringLiteral("STATE")} << "Field 'St' must have a value"
                               << "STATE" << int(Page::Committee);
        QTest::newRow("zip") << QStringList{QStringLiteral("ZIP")} << "Field 'Zip' must have a value"
                             << "ZIP" << int(Page::Committee);
        QTest::newRow("chairman") << QStringList{QStringLiteral("CHNAME")} << "Field 'Chairman Name' must have a value"
                                  << "CHNAME" << int(Page::Chairman);
        QTest::newRow("treasurer") << QStringList{QStringLiteral("TRNAME")}
                                   << "Field 'Treasurer Name' must have a value"
                                   << "TRNAME" << int(Page::Treasurer);
        // The report follows column order, not the order the fields were cleared in. With TRNAME,
        // CITY and CHNAME cleared, City is reported first and Committee is its page.
        QTest::newRow("first in table order")
            << QStringList{QStringLiteral("TRNAME"), QStringLiteral("CITY"), QStringLiteral("CHNAME")}
            << "Field 'City' must have a value"
            << "CITY" << int(Page::Committee);
    }
    void requiredFields()
    {
        QFETCH(QStringList, cleared);
        QFETCH(QString, reason);
        QFETCH(QString, column);
        QFETCH(int, page);
        NamesFixture f;
        CommitteeStore store(*f.dm);
        CommitteeRow row = typedCommittee(store, QStringLiteral("555-0001"));
        for (const QString &field : cleared)
            row.record.setValue(field, QVariant());
        const CommitteeRow typed = row;
        // A failed finish keeps the typed values and the Inserting state, so the user can correct
        // and retry. It inserts no row and gives no beep.
        const CommitteeStore::FinishResult result = store.finish(row);
        QCOMPARE(result.outcome, Outcome::Failed);
        QCOMPARE(result.column, column);
        QCOMPARE(int(result.page), page);
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Error posting data: ") + reason});
        QCOMPARE(row.record, typed.record);
        QCOMPARE(row.state, CommitteeRow::State::Inserting);
        QCOMPARE(committees(f), 1);
        QCOMPARE(f.prompts.count(QStringLiteral("beep")), 0);
    }

    // Type 1 is treated as a candidate committee and type 9 is not. The year is checked before the
    // office. An empty message means the candidate checks pass.
    void candidateYearBeforeOffice_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("year");
        QTest::addColumn<QVariant>("office");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("column");
        QTest::newRow("neither") << 1 << QVariant() << QVariant() << "Candidate year MUST be specified"
                                 << "CANDYEAR";
        QTest::newRow("office only") << 1 << QVariant() << QVariant(3001) << "Candidate year MUST be specified"
                                     << "CANDYEAR";
        QTest::newRow("year only") << 1 << QVariant(2018) << QVariant() << "Candidate Office MUST be specified"
                                   << "CANDOFFICEID";
        QTest::newRow("both") << 1 << QVariant(2018) << QVariant(3001) << ""
                              << "";
        QTest::newRow("not a candidate committee") << 9 << QVariant() << QVariant() << ""
                                                   << "";
    }
    // The candidate checks come first, even before the required fields.
    void candidateYearBeforeOffice()
    {
        QFETCH(int, type);
        QFETCH(QVariant, year);
        QFETCH(QVariant, office);
        QFETCH(QString, message);
        QFETCH(QString, column);
        NamesFixture f;
        CommitteeStore store(*f.dm);
        CommitteeRow row = typedCommittee(store, QStringLiteral("555-0001"), type);
        row.record.setValue(QStringLiteral("CANDYEAR"), year);
        row.record.setValue(QStringLiteral("CANDOFFICEID"), office);
        // TRNAME is cleared so that, once the candidate checks pass, finish still fails on a
        // required field. That shows the candidate checks (Invalid) run before the required-field
        // checks (Failed).
        row.record.setValue(QStringLiteral("TRNAME"), QVariant());
        const CommitteeStore::FinishResult result = store.finish(row);
        if (message.isEmpty()) {
            QCOMPARE(result.outcome, Outcome::Failed);
            QCOMPARE(result.column, QStringLiteral("TRNAME"));
            return;
        }
        // Candidate problems come back as Invalid on the Candidate page. Their message is shown
        // alone, without the posting-error prefix.
        QCOMPARE(result.outcome, Outcome::Invalid);
        QCOMPARE(result.column, column);
        QCOMPARE(result.page, Page::Candidate);
        QCOMPARE(f.prompts.messages(), QStringList{message});
    }

    // A second committee with an existing filer ID is refused in the user's terms, and nothing is lost.
    void duplicateFilerId()
    {
        NamesFixture f;
        CommitteeStore store(*f.dm);
        // Reuses the fixture's own filer ID, which is already in ORGS.
        CommitteeRow row = typedCommittee(store, QLatin1String(NamesFixture::FilerId));
        const CommitteeRow typed = row;
        const CommitteeStore::FinishResult result = store.finish(row);
        QCOMPARE(result.outcome, Outcome::Failed);
        QCOMPARE(result.column, QStringLiteral("FILERID"));
        QCOMPARE(f.prompts.messages(),
                 QStringList{QStringLiteral("Error posting data: FilerID '123-4567' already exists.")});
        QCOMPARE(row.record, typed.record);
        QCOMPARE(row.state, CommitteeRow::State::Inserting);
        // The existing committee of that ID keeps its name, so the refused insert overwrote
        // nothing.
        QCOMPARE(store.load(QLatin1String(NamesFixture::FilerId))->name, QStringLiteral("Friends of Test"));
        // Corrected, the same row saves.
        row.record.setValue(QStringLiteral("FILERID"), QStringLiteral("555-0002"));
        QCOMPARE(store.finish(row).outcome, Outcome::Close);
        QCOMPARE(committees(f), 2);
    }

    // A 91-character name is refused by the database, not by finish's own checks. The single
    // message carries the posting prefix and the database's reason, and the row keeps the
    // over-long value.
    void refusedValueIsReportedWithItsReason()
    {
        NamesFixture f;
        CommitteeStore store(*f.dm);
        CommitteeRow row = typedCommittee(store, QStringLiteral("555-0001"));
        row.record.setValue(QStringLiteral("NAME"), QString(91, QLatin1Char('N')));
        QCOMPARE(store.finish(row).outcome, Outcome::Failed);
        QCOMPARE(f.prompts.messages().size(), 1);
        QVERIFY(f.prompts.messages().first().startsWith(QLatin1String("Error posting data: ")));
        QVERIFY(f.prompts.messages().first().contains(QLatin1String("truncation")));
        QCOMPARE(row.record.name, QString(91, QLatin1Char('N')));
        QCOMPARE(committees(f), 1);
    }

    // An existing committee is edited through editCurrent after openCommittee, which gives an
    // Editing row. A modified save returns SavedStayOpen, beeps once and refreshes current().
    void existingCommitteeSavesAndStaysOpen()
    {
        NamesFixture f;
        CommitteeStore store(*f.dm);
        Fixtures::insertCommittee(f.db(), QStringLiteral("555-0001"), 2, QStringLiteral("General"));
        QVERIFY(store.openCommittee(QStringLiteral("555-0001")));
        std::optional<CommitteeRow> row = store.editCurrent();
        QVERIFY(row);
        QCOMPARE(row->state, CommitteeRow::State::Editing);
        row->record.setValue(QStringLiteral("EMAIL"), QStringLiteral("Info@Example.org"));
        row->modified = true;
        QCOMPARE(store.finish(*row).outcome, Outcome::SavedStayOpen);
        QCOMPARE(f.prompts.count(QStringLiteral("beep")), 1);
        QCOMPARE(store.current()->email, QStringLiteral("Info@Example.org"));
        QCOMPARE(store.current()->modifiedDate, f.clock.now());
        // finish clears the modified flag after saving, so the second finish just returns Close
        // with no second beep.
        QVERIFY(!row->modified);
        QCOMPARE(store.finish(*row).outcome, Outcome::Close);
        QCOMPARE(f.prompts.count(QStringLiteral("beep")), 1);
    }

    // Validation runs even when nothing was changed. An untouched candidate committee with no year
    // is refused.
    void existingCandidateCommitteeIsCheckedEvenUnchanged()
    {
        NamesFixture f; // the fixture's committee is type 1 without year or office
        CommitteeStore store(*f.dm);
        std::optional<CommitteeRow> row = store.editCurrent();
        QCOMPARE(store.finish(*row).outcome, Outcome::Invalid);
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Candidate year MUST be specified")});
    }

    // An unmodified row cancels without asking. A modified row asks each time, and No keeps it
    // open. The same question is asked twice, and nothing is written either way.
    void cancel()
    {
        NamesFixture f;
        CommitteeStore store(*f.dm);
        CommitteeRow row = store.newCommittee();
        QVERIFY(store.confirmCancel(row));
        QCOMPARE(f.prompts.questions(), QStringList());
        row.modified = true;
        f.prompts.queueAnswer(Prompts::No);
        QVERIFY(!store.confirmCancel(row));
        f.prompts.queueAnswer(Prompts::Yes);
        QVERIFY(store.confirmCancel(row));
        QCOMPARE(f.prompts.questions(),
                 QStringList(2, QStringLiteral("Are you sure you want to cancel changes to Organization Data ?")));
        QCOMPARE(committees(f), 1);
    }

    // Lookups trim trailing spaces and need the whole ID to match, so "123-456" is not found.
    void filerIdExists()
    {
        NamesFixture f;
        CommitteeStore store(*f.dm);
        QVERIFY(store.filerIdExists(QStringLiteral("123-4567")));
        QVERIFY(store.filerIdExists(QStringLiteral("123-4567   ")));
        QVERIFY(!store.filerIdExists(QStringLiteral("123-456")));
        // A value with embedded quotes is taken as a literal filer ID and matches nothing.
        QVERIFY(!store.filerIdExists(QStringLiteral("x' or '1'='1")));
        // A failed open, including one with an empty ID, leaves the current committee as it was.
        QVERIFY(!store.openCommittee(QStringLiteral("999-9999")));
        QVERIFY(!store.openCommittee(QString()));
        QCOMPARE(f.dm->currentFilerId(), QStringLiteral("123-4567"));
    }

    // correctFilerId renames the current committee, asking through the callback until it gets a
    // usable ID. Its NAMELIST and TRANSACT rows move with it, and another committee's rows stay
    // where they are.
    void correctFilerId()
    {
        NamesFixture f;
        CommitteeStore store(*f.dm);
        Fixtures::insertCommittee(f.db(), QStringLiteral("555-0001"), 2, QStringLiteral("Taken"));
        f.addName(1, 1, QStringLiteral("SMITH, JOHN"));
        f.addName(2, 4, QStringLiteral("ACME"));
        f.addTransaction(1, 1);
        f.addTransaction(2, 2);
        // This name belongs to 555-0001 and must keep that filer ID after the rename.
        f.addName(1, 1, QStringLiteral("STAYS"), QStringLiteral("555-0001"));

        // Answers are taken in order. The empty one is refused as required and 555-0001 as taken;
        // " 765-4321 " is accepted once trimmed, so the callback runs three times.
        QStringList answers{QString(), QStringLiteral("555-0001"), QStringLiteral(" 765-4321 ")};
        int asked = 0;
        const bool renamed = store.correctFilerId([&]() -> std::optional<QString> {
            ++asked;
            return answers.takeFirst();
        });
        QVERIFY(renamed);
        QCOMPARE(asked, 3);
        QCOMPARE(f.prompts.messages(), (QStringList{QStringLiteral("Filerid is required."),
                                                    QStringLiteral("FilerID '555-0001' already exists.")}));
        QCOMPARE(f.dm->currentFilerId(), QStringLiteral("765-4321"));
        QVERIFY(!store.filerIdExists(QStringLiteral("123-4567")));
        QCOMPARE(store.current()->name, QStringLiteral("Friends of Test"));
        QCOMPARE(f.count(QStringLiteral("select count(*) from NAMELIST where FILERID = '765-4321'")), 2);
        QCOMPARE(f.count(QStringLiteral("select count(*) from TRANSACT where FILERID = '765-4321'")), 2);
        QCOMPARE(f.count(QStringLiteral("select count(*) from NAMELIST where FILERID = '555-0001'")), 1);
        QCOMPARE(f.count(QStringLiteral("select count(*) from NAMELIST where FILERID = '123-4567'")), 0);
    }

    // A callback returning nullopt cancels: correctFilerId returns false and the current committee
    // and its ID are unchanged.
    void correctFilerIdCancelled()
    {
        NamesFixture f;
        CommitteeStore store(*f.dm);
        QVERIFY(!store.correctFilerId([]() -> std::optional<QString> { return std::nullopt; }));
        QCOMPARE(f.dm->currentFilerId(), QStringLiteral("123-4567"));
        QVERIFY(store.filerIdExists(QStringLiteral("123-4567")));
    }

    // An ID with no dash and at least four characters gets a dash after its third character:
    // "7654321" becomes "765-4321" and "1234" becomes "123-4". An ID with a dash, or of three
    // characters, is left alone.
    void startUpRepair_data()
    {
        QTest::addColumn<QString>("filerId");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("outcome");
        QTest::newRow("seven digits") << "7654321"
                                      << "765-4321" << int(CommitteeStore::RepairOutcome::Renamed);
        QTest::newRow("four characters") << "1234"
                                         << "123-4" << int(CommitteeStore::RepairOutcome::Renamed);
        QTest::newRow("with a dash") << "12-34567"
                                     << "12-34567" << int(CommitteeStore::RepairOutcome::NothingToDo);
        QTest::newRow("three characters") << "123"
                                          << "123" << int(CommitteeStore::RepairOutcome::NothingToDo);
    }
    void startUpRepair()
    {
        QFETCH(QString, filerId);
        QFETCH(QString, after);
        QFETCH(int, outcome);
        NamesFixture f;
        CommitteeStore store(*f.dm);
        Fixtures::insertCommittee(f.db(), filerId, 2, QStringLiteral("Old Format"));
        f.addName(1, 1, QStringLiteral("SMITH, JOHN"), filerId);
        f.addTransaction(1, 1, filerId);
        QVERIFY(store.openCommittee(filerId));
        // A repair shows no message. The current committee follows the new ID, and its one name
        // and one transaction are found under it.
        QCOMPARE(int(store.repairFilerIdFormat()), outcome);
        QCOMPARE(f.prompts.messages(), QStringList());
        QCOMPARE(f.dm->currentFilerId(), after);
        QCOMPARE(store.current()->name, QStringLiteral("Old Format"));
        QCOMPARE(
            f.count(QStringLiteral("select count(*) from NAMELIST where FILERID = %1").arg(TextUtils::quote(after))),
            1);
        QCOMPARE(
            f.count(QStringLiteral("select count(*) from TRANSACT where FILERID = %1").arg(TextUtils::quote(after))),
            1);
    }

    // Repairing 1234567 would produce 123-4567, the fixture's own ID. The result is Clash, one
    // message, and both committees and their names stay as they were.
    void startUpRepairClash()
    {
        NamesFixture f;
        CommitteeStore store(*f.dm);
        Fixtures::insertCommittee(f.db(), QStringLiteral("1234567"), 2, QStringLiteral("Old Format"));
        f.addName(1, 1, QStringLiteral("SMITH, JOHN"), QStringLiteral("1234567"));
        QVERIFY(store.openCommittee(QStringLiteral("1234567")));
        QCOMPARE(store.repairFilerIdFormat(), CommitteeStore::RepairOutcome::Clash);
        QCOMPARE(f.prompts.messages(),
                 QStringList{QStringLiteral("Attempt to correct format of Filerid '1234567' to include dash in 4th "
                                            "postion but that id already exists: '123-4567'")});
        QCOMPARE(f.dm->currentFilerId(), QStringLiteral("1234567"));
        QCOMPARE(store.load(QStringLiteral("1234567"))->name, QStringLiteral("Old Format"));
        QCOMPARE(store.load(QStringLiteral("123-4567"))->name, QStringLiteral("Friends of Test"));
        QCOMPARE(f.count(QStringLiteral("select count(*) from NAMELIST where FILERID = '1234567'")), 1);
    }

    // With no committee open there is nothing to repair.
    void repairWithoutCommittee()
    {
        NamesFixture f;
        CommitteeStore store(*f.dm);
        store.closeCommittee();
        QCOMPARE(store.repairFilerIdFormat(), CommitteeStore::RepairOutcome::NothingToDo);
    }

    // deleteCommittee asks before deleting, and No returns Cancelled with nothing removed. When
    // the deleted committee is current, the close callback runs while it is still current;
    // afterwards no committee is current.
    void deleteCurrentCommittee()
    {
        NamesFixture f;
        CommitteeStore store(*f.dm);
        Fixtures::insertCommittee(f.db(), QStringLiteral("555-0001"), 2, QStringLiteral("Stays"));
        f.addName(1, 1, QStringLiteral("SMITH, JOHN"));
        f.addTransaction(1, 1);
        f.addName(1, 1, QStringLiteral("STAYS"), QStringLiteral("555-0001"));

        f.prompts.queueAnswer(Prompts::No);
        QCOMPARE(store.deleteCommittee(QStringLiteral("123-4567")), CommitteeStore::DeleteOutcome::Cancelled);
        QCOMPARE(committees(f), 2);
        QCOMPARE(f.dm->currentFilerId(), QStringLiteral("123-4567"));

        QString currentWhenClosed = QStringLiteral("not closed");
        f.prompts.queueAnswer(Prompts::Yes);
        QCOMPARE(store.deleteCommittee(QStringLiteral("123-4567"), [&] { currentWhenClosed = f.dm->currentFilerId(); }),
                 CommitteeStore::DeleteOutcome::Deleted);
        QCOMPARE(currentWhenClosed, QStringLiteral("123-4567"));
        QCOMPARE(f.dm->currentFilerId(), QString());
        QVERIFY(!store.current());
        QCOMPARE(f.prompts.questions(),
                 QStringList(
                     2, QStringLiteral("Are you SURE you want to delete this committee.  THIS IS UNRECOVERABLE !!")));
        QCOMPARE(f.prompts.messages(),
                 QStringList{QStringLiteral("Deleted organization\nFriends of Test ('123-4567').")});
        QCOMPARE(committees(f), 1);
        // The deleted committee's name and transaction are gone. The one name left belongs to
        // 555-0001.
        QCOMPARE(f.count(QStringLiteral("select count(*) from NAMELIST")), 1);
        QCOMPARE(f.count(QStringLiteral("select count(*) from TRANSACT")), 0);
    }

    // Deleting a committee that is not current never calls the close callback and keeps the
    // current committee open.
    void deleteAnotherCommitteeKeepsTheCurrentOne()
    {
        NamesFixture f;
        CommitteeStore store(*f.dm);
        Fixtures::insertCommittee(f.db(), QStringLiteral("555-0001"), 2, QStringLiteral("Goes"));
        bool closed = false;
        f.prompts.queueAnswer(Prompts::Yes);
        QCOMPARE(store.deleteCommittee(QStringLiteral("555-0001"), [&] { closed = true; }),
                 CommitteeStore::DeleteOutcome::Deleted);
        QVERIFY(!closed);
        QCOMPARE(f.dm->currentFilerId(), QStringLiteral("123-4567"));
        QVERIFY(!store.filerIdExists(QStringLiteral("555-0001")));
    }

    // `names` picks between clearing transactions only and clearing names and transactions.
    // `backupAnswer` is the reply to the backup offer.
    void clearCommands_data()
    {
        QTest::addColumn<bool>("names");
        QTest::addColumn<int>("backupAnswer");
        QTest::newRow("transactions, no backup") << false << int(Prompts::No);
        QTest::newRow("transactions, backup") << false << int(Prompts::Yes);
        QTest::newRow("names and transactions") << true << int(Prompts::No);
    }
    void clearCommands()
    {
        QFETCH(bool, names);
        QFETCH(int, backupAnswer);
        NamesFixture f;
        CommitteeStore store(*f.dm);
        Fixtures::insertCommittee(f.db(), QStringLiteral("555-0001"), 2, QStringLiteral("Untouched"));
        f.addName(1, 1, QStringLiteral("SMITH, JOHN"));
        f.addTransaction(1, 1);
        f.addName(1, 1, QStringLiteral("SMITH, JOHN"), QStringLiteral("555-0001"));
        f.addTransaction(1, 1, QStringLiteral("555-0001"));
        // Counts ledgerChanged over the whole test. The declined first run must not emit, so the
        // total is 1.
        QSignalSpy refreshed(f.dm.get(), &Tdm::ledgerChanged);
        int backups = 0;
        const auto backup = [&] { ++backups; };
        const auto run = [&] {
            return names ? store.clearAllNamesAndTransactions(backup) : store.clearAllTransactions(backup);
        };

        // Declining the first question ends the command: no backup offer, nothing deleted, and
        // run() returns false.
        f.prompts.queueAnswer(Prompts::No);
        QVERIFY(!run());
        QCOMPARE(f.count(QStringLiteral("select count(*) from TRANSACT")), 2);

        f.prompts.queueAnswer(Prompts::Yes);
        f.prompts.queueAnswer(Prompts::Button(backupAnswer));
        QVERIFY(run());
        QCOMPARE(backups, backupAnswer == Prompts::Yes ? 1 : 0);
        // Both commands ask the same confirmation text, then offer a backup. The backup callback
        // runs only on Yes. The texts use "\r" as their line break.
        QCOMPARE(
            f.prompts.questions(),
            (QStringList{QStringLiteral("This will delete all transactions from the current committee.\rAre you sure?"),
                         QStringLiteral("This will delete all transactions from the current committee.\rAre you sure?"),
                         QStringLiteral("We recommend that you backup your data prior to this operation.\rWould you "
                                        "like to backup your data now?")}));
        QCOMPARE(refreshed.count(), 1);
        // Only the current committee's rows are cleared, and the committee record itself stays.
        QCOMPARE(f.count(QStringLiteral("select count(*) from TRANSACT where FILERID = '123-4567'")), 0);
        QCOMPARE(f.count(QStringLiteral("select count(*) from NAMELIST where FILERID = '123-4567'")), names ? 0 : 1);
        QCOMPARE(f.count(QStringLiteral("select count(*) from TRANSACT where FILERID = '555-0001'")), 1);
        QCOMPARE(f.count(QStringLiteral("select count(*) from NAMELIST where FILERID = '555-0001'")), 1);
        QVERIFY(store.filerIdExists(QStringLiteral("123-4567")));
    }

    // Converting asks "Are you sure?". No keeps type 9; Yes sets type 1, stamps the modified date
    // and tells the user to file a new statement.
    void convertExploratory()
    {
        NamesFixture f;
        CommitteeStore store(*f.dm);
        Fixtures::insertCommittee(f.db(), QStringLiteral("555-0001"), 9, QStringLiteral("Exploring"));
        QVERIFY(store.openCommittee(QStringLiteral("555-0001")));
        f.prompts.queueAnswer(Prompts::No);
        QVERIFY(!store.convertExploratoryToCandidate());
        QCOMPARE(store.current()->committeeTypeId, std::optional<int>(9));
        f.prompts.queueAnswer(Prompts::Yes);
        QVERIFY(store.convertExploratoryToCandidate());
        QCOMPARE(store.current()->committeeTypeId, std::optional<int>(1));
        QCOMPARE(store.current()->modifiedDate, f.clock.now());
        QCOMPARE(f.prompts.questions(), QStringList(2, QStringLiteral("Are you sure?")));
        QCOMPARE(f.prompts.messages(),
                 QStringList{QStringLiteral("Committee has been converted.  Please print and file a new "
                                            "Statement of Organization with the Secretary of State's office")});
    }

    // An office ID absent from the table gives an empty name and a term of 0, with no message box.
    void officeLookups()
    {
        NamesFixture f;
        CommitteeStore store(*f.dm);
        QCOMPARE(store.officeName(1), QStringLiteral("Office Not Listed"));
        QCOMPARE(store.officeTerm(1), 2);
        QCOMPARE(store.officeName(1001), QStringLiteral("Mayor"));
        QCOMPARE(store.officeTerm(1001), 4);
        QCOMPARE(store.officeName(4999), QString());
        QCOMPARE(store.officeTerm(4999), 0);
        QCOMPARE(f.prompts.messages(), QStringList());
    }

    // With qeldb closed, each lookup fails to its empty or zero value and shows one message
    // prefixed with that lookup's name.
    void failedOfficeLookups()
    {
        NamesFixture f;
        CommitteeStore store(*f.dm);
        f.dm->qeldb().close();
        QCOMPARE(store.officeName(1), QString());
        QCOMPARE(store.officeTerm(1), 0);
        QCOMPARE(f.prompts.messages().size(), 2);
        QVERIFY(f.prompts.messages().at(0).startsWith(QLatin1String("OfficeLookup: ")));
        QVERIFY(f.prompts.messages().at(1).startsWith(QLatin1String("LookupTerm: ")));
    }

    // Office 1 and every office tied to a county, and nothing else.
    void officeListFilter()
    {
        // Adds one office with a NULL county and one with county 3, so both sides of the filter
        // are covered.
        NamesFixture f;
        Sql::exec(f.db(), QStringLiteral(
                              "INSERT INTO OFFCODE (OFFICEID, OFFICENAME, COUNTYID) VALUES (4990, 'No County', NULL)"));
        Sql::exec(f.db(), QStringLiteral(
                              "INSERT INTO OFFCODE (OFFICEID, OFFICENAME, COUNTYID) VALUES (4991, 'County Seat', 3)"));
        const QList<LookupItem> offices = LookupLists::offices(f.db());
        QSet<int> offered;
        QStringList names;
        for (const LookupItem &item : offices) {
            offered.insert(item.key.toInt());
            names << item.text;
        }
        QSqlQuery all = Sql::select(f.db(), QStringLiteral("select OFFICEID, COUNTYID from OFFCODE"));
        int expected = 0;
        while (all.next()) {
            const int id = all.value(0).toInt();
            // A county ID of 0 counts as no tie, the same as NULL.
            const bool tied = !all.value(1).isNull() && all.value(1).toInt() != 0;
            QCOMPARE(offered.contains(id), id == 1 || tied);
            expected += id == 1 || tied ? 1 : 0;
        }
        QCOMPARE(offices.size(), expected);
        QVERIFY(offered.contains(1));
        QVERIFY(offered.contains(4991));
        QVERIFY(!offered.contains(4990));
        QVERIFY(!offered.contains(1090));
        // The list must already be in ascending name order as LookupLists returns it.
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(names, sorted);
    }

    // committeeTypes returns one item per COMTYPE row. States include VD with the same key and
    // text.
    void otherLists()
    {
        NamesFixture f;
        const QList<LookupItem> types = LookupLists::committeeTypes(f.db());
        QCOMPARE(types.size(), f.count(QStringLiteral("select count(*) from COMTYPE")));
        QCOMPARE(types.first().text, QStringLiteral("Ballot Measure Committee"));
        const QList<LookupItem> states = LookupLists::states(f.db());
        QVERIFY(states.contains(LookupItem{QStringLiteral("VD"), QStringLiteral("VD")}));
        QCOMPARE(states.first().text, QStringLiteral("AK"));
        QVERIFY(!LookupLists::counties(f.db()).isEmpty());
    }

    // The years are the even years from 2010 up to the current year plus eight. For 2018 that ends
    // at 2026; for 2025, 2033 is odd, so it ends at 2032. For 2003 the limit 2011 leaves only
    // 2010; for 2001 the limit 2009 is below 2010, so none.
    void candidateYears_data()
    {
        QTest::addColumn<int>("currentYear");
        QTest::addColumn<QList<int>>("years");
        QTest::newRow("even year: eight years on")
            << 2018 << QList<int>{2010, 2012, 2014, 2016, 2018, 2020, 2022, 2024, 2026};
        QTest::newRow("odd year: the last even year before eight years on")
            << 2025 << QList<int>{2010, 2012, 2014, 2016, 2018, 2020, 2022, 2024, 2026, 2028, 2030, 2032};
        QTest::newRow("before the first year: up to eight years on") << 2003 << QList<int>{2010};
        QTest::newRow("long before: none") << 2001 << QList<int>{};
    }

    // The Year list of the Candidate page follows the calendar.
    void candidateYears()
    {
        QFETCH(int, currentYear);
        QFETCH(QList<int>, years);
        QCOMPARE(LookupLists::candidateYears(currentYear), years);
    }

    // The model is checked by QAbstractItemModelTester through reload and every sort. After reload
    // rows are in ascending name order (Able PAC, the fixture's committee, Zebra Fund), so the
    // current committee is at row 1.
    void committeeSelectList()
    {
        NamesFixture f;
        Fixtures::insertCommittee(f.db(), QStringLiteral("555-0001"), 2, QStringLiteral("Zebra Fund"));
        Fixtures::insertCommittee(f.db(), QStringLiteral("999-0001"), 2, QStringLiteral("Able PAC"));
        CommitteeListModel model(*f.dm);
        QAbstractItemModelTester tester(&model);
        model.reload();
        const auto ids = [&] {
            QStringList list;
            for (const CommitteeListModel::Row &row : model.rows())
                list << row.filerId;
            return list;
        };
        QCOMPARE(ids(),
                 (QStringList{QStringLiteral("999-0001"), QStringLiteral("123-4567"), QStringLiteral("555-0001")}));
        QCOMPARE(model.rowOf(f.dm->currentFilerId()), 1);
        QCOMPARE(CommitteeListModel::initialSortState(CommitteeListModel::FilerId), 2);
        QCOMPARE(model.headerData(CommitteeListModel::FilerId, Qt::Horizontal).toString(), QStringLiteral("ID#"));

        // Sort state 1 orders descending and state 2 ascending, on the filer ID column and the
        // Name column alike.
        model.sortByTitleState(CommitteeListModel::FilerId, 1);
        QCOMPARE(ids(),
                 (QStringList{QStringLiteral("999-0001"), QStringLiteral("555-0001"), QStringLiteral("123-4567")}));
        model.sortByTitleState(CommitteeListModel::FilerId, 2);
        QCOMPARE(ids(),
                 (QStringList{QStringLiteral("123-4567"), QStringLiteral("555-0001"), QStringLiteral("999-0001")}));
        model.sortByTitleState(CommitteeListModel::Name, 1);
        QCOMPARE(ids(),
                 (QStringList{QStringLiteral("555-0001"), QStringLiteral("123-4567"), QStringLiteral("999-0001")}));
        // filerIdAt reverses rowOf for the same ID.
        QCOMPARE(model.filerIdAt(model.rowOf(QStringLiteral("123-4567"))), QStringLiteral("123-4567"));
        QCOMPARE(model.data(model.index(0, CommitteeListModel::Name)).toString(), QStringLiteral("Zebra Fund"));
    }
};

QEL_TEST(TestCommittees)
#include "tst_committees.moc"
