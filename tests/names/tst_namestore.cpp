/*
 * Exercises NameStore through a names fixture whose prompts are scripted and whose clock is fixed.
 * It covers the next name ID of a committee, duplicate counting, post() with its outcomes Saved,
 * Unchanged, Invalid and Failed, closing with unsaved changes, opening a missing name, adding
 * names through recorded name dialogs, and deleting. Each question is answered by queueing an
 * answer before the call that asks; shown messages, questions and sounds are recorded and compared
 * afterwards. Timestamps are compared with the fake clock's now(). A QSignalSpy on ledgerChanged
 * counts the saves and deletes that change stored names.
 */
#include "NamesFixture.h"
#include "TestMain.h"

#include "names/NameTypes.h"

#include <QSignalSpy>

namespace {
using Outcome = NameStore::PostResult::Outcome;

// A complete new individual as the Name Entry screen would hold it after typing.
NameRow typedName(NameStore &store, const QString &name, int type = NameTypes::Individual)
{
    // Starts from newName(), an unsaved row in the Inserting state. It fills the three fields a
    // new name needs, in lower case, so the upper-casing on save shows in the stored row.
    NameRow row = store.newName(type, name);
    row.record.setValue(QStringLiteral("ADDRESS1"), QStringLiteral("1 main st"));
    row.record.setValue(QStringLiteral("CITY"), QStringLiteral("verde"));
    row.record.setValue(QStringLiteral("ZIP"), QStringLiteral("85001"));
    // Without the modified flag, post() reports Unchanged and stores nothing.
    row.modified = true;
    return row;
}
} // namespace

// The data-module name operations and the Name Entry screen's OK, Cancel and delete rules.
class TestNameStore : public QObject {
    Q_OBJECT

private slots:
    void nextNameIdPerCommittee()
    {
        NamesFixture f;
        // A committee with no names starts at 1.
        QCOMPARE(f.names().nextNameId(), 1);
        Fixtures::insertCommittee(f.db(), QStringLiteral("999-0000"), 2, QStringLiteral("Other"));
        f.addName(7, 1, QStringLiteral("ELSEWHERE"), QStringLiteral("999-0000"));
        // Name 7 of another committee does not raise this committee's next ID.
        QCOMPARE(f.names().nextNameId(), 1);
        f.addName(4, 1, QStringLiteral("FOUR"));
        // The next ID is the committee's highest ID plus one: with name 4 alone it is 5, not 2.
        QCOMPARE(f.names().nextNameId(), 5);
    }

    void duplicateCount_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("ownId");
        QTest::addColumn<int>("count");
        // An ownId of -1 stands for a name not yet stored, so any row with the same text and type
        // counts. Editing ID 2 still counts name 1.
        QTest::newRow("same text and type, new name") << "SMITH, JOHN" << 1 << -1 << 1;
        QTest::newRow("same text and type, another name edited") << "SMITH, JOHN" << 1 << 2 << 1;
        // The edited name's own row is left out of the count.
        QTest::newRow("the name itself edited") << "SMITH, JOHN" << 1 << 1 << 0;
        QTest::newRow("same text, other type") << "SMITH, JOHN" << 4 << -1 << 0;
        // The comparison is case-sensitive, so mixed case does not match the stored upper-case
        // text.
        QTest::newRow("other case") << "Smith, John" << 1 << -1 << 0;
        // A matching name in another committee is not counted.
        QTest::newRow("only in another committee") << "JONES, ANN" << 1 << -1 << 0;
        // A quote in the text must still match its stored row.
        QTest::newRow("quote in the text") << "O'NEIL, PAT" << 1 << -1 << 1;
    }
    void duplicateCount()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(int, ownId);
        QFETCH(int, count);
        NamesFixture f;
        f.addName(1, 1, QStringLiteral("SMITH, JOHN"));
        f.addName(2, 1, QStringLiteral("O'NEIL, PAT"));
        Fixtures::insertCommittee(f.db(), QStringLiteral("999-0000"), 2, QStringLiteral("Other"));
        f.addName(1, 1, QStringLiteral("JONES, ANN"), QStringLiteral("999-0000"));
        QCOMPARE(f.names().countDuplicateNames(name, type, ownId), count);
    }

    void newNameSaved()
    {
        NamesFixture f;
        f.addName(1, 1, QStringLiteral("SMITH, JOHN"));
        // Counts ledgerChanged emissions, one per stored save.
        QSignalSpy refreshed(f.dm.get(), &Tdm::ledgerChanged);
        NameRow row = typedName(f.names(), QStringLiteral("doe, jane"));
        row.record.setValue(QStringLiteral("PHONE"), QStringLiteral("(602)555-1212"));
        // Name 1 exists, so the new name takes ID 2.
        const NameStore::PostResult result = f.names().post(row);
        QCOMPARE(result.outcome, Outcome::Saved);
        QCOMPARE(result.nameId, 2);
        QCOMPARE(f.prompts.messages(), QStringList());
        // A successful save plays the two-tone sound once and shows no message.
        QCOMPARE(f.prompts.count(QStringLiteral("twoTones")), 1);
        QCOMPARE(refreshed.count(), 1);
        const auto stored = NameRecord::load(f.db(), QLatin1String(NamesFixture::FilerId), 2);
        QVERIFY(stored);
        // Name and address fields are stored upper-cased; the phone is kept as typed.
        QCOMPARE(stored->name, QStringLiteral("DOE, JANE"));
        QCOMPARE(stored->address1, QStringLiteral("1 MAIN ST"));
        QCOMPARE(stored->city, QStringLiteral("VERDE"));
        QCOMPARE(stored->state, QStringLiteral("VD"));
        QCOMPARE(stored->zip, QStringLiteral("85001"));
        QCOMPARE(stored->phone, QStringLiteral("(602)555-1212"));
        QCOMPARE(stored->nameTypeId, 1);
        QCOMPARE(stored->deleted, QStringLiteral("F"));
        QCOMPARE(stored->modifiedUser, TestDataFolder::rowUser());
        // A new name takes both its creation stamp and its modified date from the clock.
        QCOMPARE(stored->nameTs, f.clock.now());
        QCOMPARE(stored->modifiedDate, f.clock.now());
        QVERIFY(!stored->officeId);
        // After the save the row holds the stored record and is no longer modified, so a second OK
        // with nothing changed stores nothing.
        QCOMPARE(row.record, *stored);
        QVERIFY(!row.modified);
        // OK again with nothing changed does nothing.
        QCOMPARE(f.names().post(row).outcome, Outcome::Unchanged);
        QCOMPARE(f.count(QStringLiteral("select count(*) from NAMELIST")), 2);
    }

    void firstNameOfACommitteeIsOne()
    {
        NamesFixture f;
        NameRow row = typedName(f.names(), QStringLiteral("FIRST"));
        // The first name of a committee with none gets ID 1.
        QCOMPARE(f.names().post(row).nameId, 1);
    }

    void soundsOff()
    {
        NamesFixture f;
        // With sounds off in the options, the save plays nothing.
        f.dm->options().setSounds(false);
        NameRow row = typedName(f.names(), QStringLiteral("QUIET"));
        QCOMPARE(f.names().post(row).outcome, Outcome::Saved);
        QCOMPARE(f.prompts.count(QStringLiteral("twoTones")), 0);
    }

    void newNameChecks_data()
    {
        QTest::addColumn<QString>("name");
        // Each entry names a field to clear, or FIELD=value to set that field to the value.
        QTest::addColumn<QStringList>("cleared");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("column");
        const QStringList all{QStringLiteral("ADDRESS1"), QStringLiteral("CITY"), QStringLiteral("ZIP")};
        // The duplicate check runs before the address checks, so with every address field cleared,
        // the duplicate is still reported first.
        QTest::newRow("duplicate before the address") << "SMITH, JOHN" << all << "Duplicate name entered"
                                                      << "NAME";
        // The address checks then run in order (address, city, zip), and each failure names the
        // first field still empty.
        QTest::newRow("address first") << "NEW" << all << "Address must be specified"
                                       << "ADDRESS1";
        QTest::newRow("then city") << "NEW" << QStringList{QStringLiteral("CITY"), QStringLiteral("ZIP")}
                                   << "City must be specified"
                                   << "CITY";
        QTest::newRow("then zip") << "NEW" << QStringList{QStringLiteral("ZIP")} << "Zip must be specified"
                                  << "ZIP";
        // An address of only spaces counts as not given.
        QTest::newRow("blank address") << "NEW" << QStringList{QStringLiteral("ADDRESS1=   ")}
                                       << "Address must be specified"
                                       << "ADDRESS1";
    }
    void newNameChecks()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, cleared);
        QFETCH(QString, message);
        QFETCH(QString, column);
        NamesFixture f;
        f.addName(1, 1, QStringLiteral("SMITH, JOHN"));
        NameRow row = typedName(f.names(), name);
        for (const QString &field : cleared) {
            const QStringList parts = field.split(QLatin1Char('='));
            // With no '=', the field is set to a null QString.
            row.record.setValue(parts.first(), parts.size() > 1 ? parts.at(1) : QString());
        }
        // Copied before post(), to prove a refused save leaves the typed values untouched.
        const NameRow typed = row;
        const NameStore::PostResult result = f.names().post(row);
        QCOMPARE(result.outcome, Outcome::Invalid);
        QCOMPARE(result.column, column);
        QCOMPARE(f.prompts.messages(), QStringList{message});
        QCOMPARE(f.prompts.count(QStringLiteral("twoTones")), 0);
        // The refused row keeps its values and its modified flag, and only the fixture's name is
        // stored.
        QCOMPARE(row.record, typed.record);
        QVERIFY(row.modified);
        QCOMPARE(f.count(QStringLiteral("select count(*) from NAMELIST")), 1);
    }

    void sameTextOfAnotherTypeOrCommitteeIsAllowed()
    {
        NamesFixture f;
        f.addName(1, 1, QStringLiteral("ACME"));
        Fixtures::insertCommittee(f.db(), QStringLiteral("999-0000"), 2, QStringLiteral("Other"));
        f.addName(1, 4, QStringLiteral("ACME"), QStringLiteral("999-0000"));
        // The same text stored as type 1 here, and as type 4 in another committee, does not block
        // a vendor with that text in this committee.
        NameRow vendor = typedName(f.names(), QStringLiteral("ACME"), NameTypes::Vendor);
        QCOMPARE(f.names().post(vendor).outcome, Outcome::Saved);
        NameRow again = typedName(f.names(), QStringLiteral("ACME"), NameTypes::Vendor);
        // Once that vendor is stored, a second vendor with the same text is a duplicate.
        QCOMPARE(f.names().post(again).outcome, Outcome::Invalid);
    }

    void editedName()
    {
        NamesFixture f;
        f.addName(1, 1, QStringLiteral("SMITH, JOHN"));
        f.addName(2, 1, QStringLiteral("SMITH, JANE"));
        f.clock.advanceDays(3);
        // Three days later, name 2 is opened for editing.
        std::optional<NameRow> row = f.names().openName(2);
        QVERIFY(row);
        QCOMPARE(row->state, NameRow::State::Editing);
        // Kept to show that an edit leaves the creation stamp alone.
        const QDateTime created = row->record.nameTs;
        QCOMPARE(f.names().post(*row).outcome, Outcome::Unchanged);

        // A duplicate of another name is refused, the name's own text is not.
        row->record.setValue(QStringLiteral("NAME"), QStringLiteral("smith, john"));
        // The lower-case text is still refused as a duplicate, while countDuplicateNames is
        // case-sensitive, so post() compares the text after upper-casing it.
        row->modified = true;
        NameStore::PostResult result = f.names().post(*row);
        QCOMPARE(result.outcome, Outcome::Invalid);
        QCOMPARE(result.column, QStringLiteral("NAME"));
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Duplicate name entered")});

        // No address checks on an edit: an empty city is left to the record's own rule.
        row->record.setValue(QStringLiteral("NAME"), QStringLiteral("SMITH, JANE"));
        // The row stays modified after the refusal, so this post tries to store it. An edit skips
        // the new-name address checks; the record's own rule reports the empty city as Failed,
        // with the field.
        row->record.setValue(QStringLiteral("CITY"), QString());
        result = f.names().post(*row);
        QCOMPARE(result.outcome, Outcome::Failed);
        QCOMPARE(result.column, QStringLiteral("CITY"));
        QCOMPARE(f.prompts.messages().last(), QStringLiteral("Field 'City' must have a value"));

        row->record.setValue(QStringLiteral("CITY"), QStringLiteral("mesa"));
        result = f.names().post(*row);
        QCOMPARE(result.outcome, Outcome::Saved);
        QCOMPARE(result.nameId, 2);
        const auto stored = NameRecord::load(f.db(), QLatin1String(NamesFixture::FilerId), 2);
        QCOMPARE(stored->city, QStringLiteral("MESA"));
        QCOMPARE(stored->modifiedDate, f.clock.now());
        // The edit moves the modified date to the advanced clock and keeps the creation stamp.
        QCOMPARE(stored->nameTs, created);
        QCOMPARE(f.count(QStringLiteral("select count(*) from NAMELIST")), 2);
    }

    // A value the database refuses is reported with its reason, and the screen keeps what was typed.
    void refusedSaveKeepsTheTypedValues()
    {
        NamesFixture f;
        QSignalSpy refreshed(f.dm.get(), &Tdm::ledgerChanged);
        // A name of 51 characters, which the database refuses; the message carries its reason.
        NameRow row = typedName(f.names(), QString(51, QLatin1Char('X')));
        const NameRow typed = row;
        const NameStore::PostResult result = f.names().post(row);
        QCOMPARE(result.outcome, Outcome::Failed);
        QCOMPARE(f.prompts.messages().size(), 1);
        QVERIFY2(f.prompts.messages().first().contains(QLatin1String("truncation")),
                 qPrintable(f.prompts.messages().first()));
        QCOMPARE(f.prompts.entries().first().kind, Prompts::Kind::Error);
        // The refused row stays as typed, still Inserting and modified. No sound plays, no
        // ledgerChanged is emitted and no row is stored.
        QCOMPARE(row.record, typed.record);
        QCOMPARE(row.state, NameRow::State::Inserting);
        QVERIFY(row.modified);
        QCOMPARE(refreshed.count(), 0);
        QCOMPARE(f.prompts.count(QStringLiteral("twoTones")), 0);
        QCOMPARE(f.count(QStringLiteral("select count(*) from NAMELIST")), 0);

        row.record.setValue(QStringLiteral("NAME"), QString(50, QLatin1Char('X')));
        // Fifty characters fit, and the same row then saves.
        QCOMPARE(f.names().post(row).outcome, Outcome::Saved);
    }

    void confirmClose()
    {
        NamesFixture f;
        // A new row with no name typed closes without a question.
        const NameRow untouched = f.names().newName(NameTypes::Bank);
        QVERIFY(f.names().confirmClose(untouched));
        QCOMPARE(f.prompts.questions(), QStringList());

        // Giving newName() a name makes the row count as changed, so closing asks first. No keeps
        // the screen open; Yes closes it.
        const NameRow changed = f.names().newName(NameTypes::Bank, QStringLiteral("FIRST BANK"));
        f.prompts.queueAnswer(Prompts::No);
        QVERIFY(!f.names().confirmClose(changed));
        f.prompts.queueAnswer(Prompts::Yes);
        QVERIFY(f.names().confirmClose(changed));
        QCOMPARE(f.prompts.questions(),
                 QStringList(2, QStringLiteral("Data has been modified.  Do you want to quit without saving?")));
    }

    void openMissingName()
    {
        NamesFixture f;
        // A missing ID yields no row and a single message that begins with the exception prefix.
        QVERIFY(!f.names().openName(9));
        QCOMPARE(f.prompts.messages().size(), 1);
        QVERIFY(
            f.prompts.messages().first().startsWith(QLatin1String("Exception opening names table in name entry: ")));
    }

    void addName_data()
    {
        QTest::addColumn<QList<int>>("allowed");
        QTest::addColumn<int>("typeAnswer");
        QTest::addColumn<int>("typeQuestions");
        QTest::addColumn<int>("enteredType");
        // A single allowed type is used without asking.
        QTest::newRow("one type") << QList<int>{5} << -1 << 0 << 5;
        // A -1 in the list, or an empty list, means any type. The type dialog is then asked once
        // and its answer is entered.
        QTest::newRow("any type") << QList<int>{-1} << 3 << 1 << 3;
        QTest::newRow("no list: any type") << QList<int>{} << 4 << 1 << 4;
        // With several allowed types, the type dialog is asked and the chosen type is entered.
        QTest::newRow("several types") << QList<int>{2, 7} << 7 << 1 << 7;
        // A typeAnswer of -1 cancels the type question, so nothing is entered and addName returns
        // -1.
        QTest::newRow("type cancelled") << QList<int>{2, 7} << -1 << 1 << 0;
    }
    void addName()
    {
        QFETCH(QList<int>, allowed);
        QFETCH(int, typeAnswer);
        QFETCH(int, typeQuestions);
        QFETCH(int, enteredType);
        NamesFixture f;
        // Without name screens installed, addName returns -1 at once.
        QCOMPARE(f.names().addName(QStringLiteral("ACME"), allowed), -1); // no screens: nothing added
        RecordingNameDialogs dialogs;
        dialogs.typeAnswer = typeAnswer;
        // The name ID the recorded entry dialog reports as added, which addName returns.
        dialogs.entryAnswer = 12;
        f.screens.useNameScreens(&dialogs);
        const int id = f.names().addName(QStringLiteral("ACME"), allowed);
        QCOMPARE(dialogs.typeQuestions, typeQuestions);
        // An enteredType of 0 marks the cancelled case.
        if (enteredType == 0) {
            QCOMPARE(id, -1);
            QVERIFY(dialogs.entries.isEmpty());
        } else {
            QCOMPARE(id, 12);
            QCOMPARE(dialogs.entries, (QList<QPair<int, QString>>{{enteredType, QStringLiteral("ACME")}}));
        }
        // Cleared before the local dialogs object goes out of scope, so the fixture's screens keep
        // no pointer to it.
        f.screens.useNameScreens(nullptr);
    }

    void offerToAddName()
    {
        NamesFixture f;
        RecordingNameDialogs dialogs;
        dialogs.entryAnswer = 3;
        dialogs.typeAnswer = 8;
        f.screens.useNameScreens(&dialogs);

        // The offer is an Information question; Cancel returns -1 and opens no entry.
        f.prompts.queueAnswer(Prompts::Cancel);
        QCOMPARE(f.names().offerToAddName(QStringLiteral("ACME PRINTING"), NameTypes::Vendor), -1);
        QVERIFY(dialogs.entries.isEmpty());

        f.prompts.queueAnswer(Prompts::Ok);
        // Ok opens the entry with the vendor type, recorded as 4, and returns the ID the entry
        // reports.
        QCOMPARE(f.names().offerToAddName(QStringLiteral("ACME PRINTING"), NameTypes::Vendor), 3);
        f.prompts.queueAnswer(Prompts::Ok);
        // AnyType names no single type, so the type dialog is asked and its answer, 8, is entered.
        QCOMPARE(f.names().offerToAddName(QStringLiteral("GOP"), NameTypes::AnyType), 3);
        QCOMPARE(dialogs.typeQuestions, 1);
        QCOMPARE(dialogs.entries,
                 (QList<QPair<int, QString>>{{4, QStringLiteral("ACME PRINTING")}, {8, QStringLiteral("GOP")}}));
        QCOMPARE(f.prompts.questions(), (QStringList{QStringLiteral("ACME PRINTING not in Vendor list. Add to list?"),
                                                     QStringLiteral("ACME PRINTING not in Vendor list. Add to list?"),
                                                     QStringLiteral("GOP not in Name list. Add to list?")}));
        QCOMPARE(f.prompts.entries().first().kind, Prompts::Kind::Information);
        f.screens.useNameScreens(nullptr);
    }

    void deleteName()
    {
        NamesFixture f;
        f.addName(1, 1, QStringLiteral("O'NEIL, PAT"));
        f.addName(2, 4, QStringLiteral("UNUSED"));
        f.addTransaction(1, 1);
        QSignalSpy refreshed(f.dm.get(), &Tdm::ledgerChanged);

        // A name used in a transaction is refused with a message, before any question is asked.
        QCOMPARE(f.names().deleteName(1), NameStore::DeleteOutcome::InUse);
        QCOMPARE(f.prompts.messages(),
                 QStringList{QStringLiteral("Name <O'NEIL, PAT> is used in transactions. Cannot delete.")});
        QCOMPARE(f.prompts.questions(), QStringList());

        f.prompts.queueAnswer(Prompts::No);
        // Answering No deletes nothing and emits no ledgerChanged.
        QCOMPARE(f.names().deleteName(2), NameStore::DeleteOutcome::Cancelled);
        QCOMPARE(f.count(QStringLiteral("select count(*) from NAMELIST")), 2);
        QCOMPARE(refreshed.count(), 0);

        f.prompts.queueAnswer(Prompts::Yes);
        QCOMPARE(f.names().deleteName(2), NameStore::DeleteOutcome::Deleted);
        // Both attempts asked the same question. The Yes deletes the name and emits ledgerChanged
        // once.
        QCOMPARE(f.prompts.questions(), QStringList(2, QStringLiteral("Are you sure you want to delete this name ?")));
        QCOMPARE(f.count(QStringLiteral("select count(*) from NAMELIST")), 1);
        QCOMPARE(refreshed.count(), 1);
    }

    void useIsCountedPerCommittee()
    {
        NamesFixture f;
        f.addName(1, 1, QStringLiteral("SMITH, JOHN"));
        Fixtures::insertCommittee(f.db(), QStringLiteral("999-0000"), 2, QStringLiteral("Other"));
        f.addTransaction(1, 1, QStringLiteral("999-0000"));
        // The transaction belongs to another committee, so this committee counts no use of name 1
        // and the delete goes through.
        QCOMPARE(f.names().transactionCount(1), 0);
        f.prompts.queueAnswer(Prompts::Yes);
        QCOMPARE(f.names().deleteName(1), NameStore::DeleteOutcome::Deleted);
    }
};

QEL_TEST(TestNameStore)
#include "tst_namestore.moc"
