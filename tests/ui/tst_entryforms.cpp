/*
 * Tests the transaction entry screens against a newly created database. The fixture starts a data
 * module with scripted prompts, test screens and a fixed clock, then adds one committee, eleven
 * names and a day inside the current period. Each test builds its own fixture, so the TRANSACT
 * table starts empty and the prompt log holds nothing from startup. Forms are opened through
 * OpenRequest, either new or editing an existing id, and driven with key and mouse events. Results
 * are read back with TransactionRecord::load, the row count and the prompt log.
 */
#include "FakeClock.h"
#include "Fixtures.h"
#include "ScriptedPrompts.h"
#include "TestDataFolder.h"
#include "TestMain.h"
#include "TestScreens.h"

#include "core/Sql.h"
#include "core/TOptData.h"
#include "entry/forms/TGeneralTransactionForm.h"
#include "entry/forms/TMTypeTransactionForm.h"
#include "entry/forms/TSelectNameForm.h"
#include "ledger/TransactionKinds.h"
#include "ledger/TransactionRecord.h"
#include "ledger/TransactionStore.h"
#include "names/NameStore.h"
#include "program/Tdm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// A started data module: committee 123-4567 in cycle 2018, period 9, one name of each type 1 to 11 (NAMEID =
// type).
struct EntryFormsFixture {
    // The fields are built in declaration order, so the folder, prompts, screens and clock all
    // exist before the constructor body uses them.
    static constexpr const char *FilerId = "123-4567";
    TestDataFolder folder;
    ScriptedPrompts prompts;
    TestScreens screens;
    FakeClock clock{QDateTime(QDate(2018, 5, 1), QTime(9, 0))};
    // The data module is held by pointer because it can only be built after createDatabase has
    // made the database it opens.
    std::unique_ptr<Tdm> dm;
    QDate day; // a day of the current period

    EntryFormsFixture()
    {
        folder.createDatabase();
        dm = std::make_unique<Tdm>(prompts, screens, clock);
        if (!dm->start())
            qFatal("the data module did not start");
        Fixtures::insertCommittee(dm->qeldb(), QLatin1String(FilerId));
        dm->options().setCurrentFilerId(QLatin1String(FilerId));
        dm->options().setCurrentCycle(2018);
        dm->options().setCurrentPeriod(9);
        // Period checks stay on so that dates are validated. Over-limit warnings are off so that
        // amounts raise no extra question in the prompt log.
        dm->options().setDisablePeriodCheck(false);
        dm->options().setDisableOverlimitWarning(true);
        const char *names[] = {"O'NEIL, PAT",     "FRIENDS PAC", "FIRST BANK",    "ACME PRINTING",
                               "CANDIDATE, SELF", "OTHER NAME",  "ROE, RITA",     "STATE PARTY",
                               "DOE PARTNERS",    "WIDGET CORP", "LOCAL 99 UNION"};
        // The name id equals the type id, so name 4 is "ACME PRINTING" of type 4. The tests rely
        // on this when they count the list and check saved ids.
        for (int type = 1; type <= 11; ++type)
            Fixtures::insertName(dm->qeldb(), QLatin1String(FilerId), type, type, QString::fromLatin1(names[type - 1]));
        // Two days after the start of cycle 2018 period 9, read from the PERIODS table that the
        // database creation filled.
        day = Sql::scalar(dm->qeldb(),
                          QStringLiteral("select BEGINDATE from PERIODS where CYCLE = 2018 and PERIODID = 9"))
                  .toDate()
                  .addDays(2);
        // The log is cleared so that anything prompted during startup does not count in the tests'
        // message and question checks.
        prompts.clear();
    }

    // Counts every row in TRANSACT, whatever the committee. The table starts empty in each
    // fixture.
    int rows() { return Sql::scalar(dm->qeldb(), QStringLiteral("select count(*) from TRANSACT")).toInt(); }
};

// Selecting all first makes the typed text replace what is there, such as "0.00", instead of being
// added to it.
void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// The Name Entry screen as a test plays it: saves the proposed text as a new name of the type.
class SavingNameDialogs : public Screens {
public:
    // Always answers type 1 when asked for a name type. For each new-name request, it takes the
    // next free id, inserts the proposed text as a name of the requested type for the current
    // filer, logs the request and returns the id.
    explicit SavingNameDialogs(Tdm &dm) : m_dm(dm) {}
    int selectNameType() override { return 1; }
    int enterNewName(int nameTypeId, const QString &proposed) override
    {
        const int id = m_dm.names().nextNameId();
        Fixtures::insertName(m_dm.qeldb(), m_dm.currentFilerId(), id, nameTypeId, proposed);
        requests << std::pair(nameTypeId, proposed);
        return id;
    }
    QList<std::pair<int, QString>> requests;

private:
    Tdm &m_dm;
};

} // namespace

class TestEntryForms : public QObject {
    Q_OBJECT

private slots:
    // One data row per transaction kind, labelled with the kind's number and name.
    void configuresFromTheKind_data()
    {
        QTest::addColumn<int>("kind");
        for (const KindInfo &kind : allKinds())
            QTest::addRow("%d %s", kind.number, qPrintable(kind.name)) << kind.number;
    }
    // Each part of the screen must follow the kind's KindInfo: caption, instruction, date and name
    // labels, memo state, and which titled group boxes show. There is one name per type, so the
    // name list must hold exactly as many entries as the kind accepts types.
    void configuresFromTheKind()
    {
        QFETCH(int, kind);
        EntryFormsFixture f;
        const KindInfo &info = *kindInfo(kind);
        TMTypeTransactionForm form(*f.dm, info);
        QVERIFY(form.load(OpenRequest::enterNew(info.kind())));

        QCOMPARE(form.windowTitle(), info.caption);
        QCOMPARE(form.instructionLabel()->isVisibleTo(&form), !info.instruction.isEmpty());
        QCOMPARE(form.instructionLabel()->text(), info.instruction);
        QCOMPARE(form.dateLabel()->text(), info.dateLabel);
        QCOMPARE(form.nameBox()->isVisibleTo(&form), !info.noName);
        QCOMPARE(form.nameLabel()->text(), info.nameLabel);
        QCOMPARE(form.memoField()->isEnabled(), info.memo != MemoRule::Disabled);
        const QList<std::pair<const char *, KindGroup>> groups = {
            {"Additional Info", KindGroup::AdditionalInfo},
            {"Event Info", KindGroup::EventInfo},
            {"In-Kind Info", KindGroup::InKindInfo},
            {"Independent Expenditure Info", KindGroup::IndependentExpenditureInfo},
            {"Ballot Measure Info", KindGroup::BallotMeasureInfo},
            {"Advertising Info", KindGroup::AdvertisingInfo},
        };
        for (const auto &[title, group] : groups) {
            QGroupBox *box = form.group(QString::fromLatin1(title));
            QVERIFY(box);
            QVERIFY2(box->isVisibleTo(&form) == info.shows(group), title);
        }
        // The list holds exactly the names of the kind's types (NAMEID = type here).
        int expected = 0;
        for (int type = 1; type <= 11; ++type)
            expected += info.acceptsNameType(type) ? 1 : 0;
        QCOMPARE(form.nameBox()->count(), expected);
        for (int i = 0; i < form.nameBox()->count(); ++i)
            QVERIFY(info.acceptsNameType(form.nameBox()->itemData(i).toInt()));
        QVERIFY(form.nextButton()->isDefault());
    }

    void untouchedWindowClosesWithoutSaving_data()
    {
        QTest::addColumn<bool>("next");
        QTest::newRow("OK") << false;
        QTest::newRow("Next") << true;
    }
    // A new window that was never touched closes on OK or Next without saving a row or logging any
    // prompt.
    void untouchedWindowClosesWithoutSaving()
    {
        QFETCH(bool, next);
        EntryFormsFixture f;
        TMTypeTransactionForm form(*f.dm, kindInfo(TransactionKind::ReceiveIndividualContribution));
        QVERIFY(form.load(OpenRequest::enterNew(TransactionKind::ReceiveIndividualContribution)));
        form.show();
        QTest::mouseClick(next ? form.nextButton() : form.okButton(), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(f.rows(), 0);
        QCOMPARE(f.prompts.entries().size(), 0);
    }

    // The lower-case name is matched to ACME PRINTING, id 4. The date is typed as eight digits.
    // "$1,234.5" is read as 123450 cents. The table starts empty, so the first saved row has id 1.
    // Next saves and clears the row but keeps the date. The accounts 100 and 700 come from the
    // CashExpense kind.
    void typedEntrySavesAndNextRowKeepsDate()
    {
        EntryFormsFixture f;
        TMTypeTransactionForm form(*f.dm, kindInfo(TransactionKind::CashExpense));
        QVERIFY(form.load(OpenRequest::enterNew(TransactionKind::CashExpense)));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QTest::keyClicks(form.nameBox()->lineEdit(), QStringLiteral("acme printing"));
        typeInto(form.dateField(), f.day.toString(QStringLiteral("MMddyyyy")));
        typeInto(form.amountField(), QStringLiteral("$1,234.5"));
        typeInto(form.memoField(), QStringLiteral("Flyers"));
        QCOMPARE(form.entry().record().amount, Currency::fromCents(123450));
        QTest::mouseClick(form.nextButton(), Qt::LeftButton);

        QCOMPARE(f.prompts.messages(), QStringList());
        QVERIFY(form.isVisible());
        const auto saved = TransactionRecord::load(f.dm->qeldb(), QLatin1String(EntryFormsFixture::FilerId), 1);
        QVERIFY(saved);
        QCOMPARE(saved->nameId, 4);
        QCOMPARE(saved->transDate, f.day);
        QCOMPARE(saved->amount, Currency::fromCents(123450));
        QCOMPARE(saved->transMemo, QStringLiteral("Flyers"));
        QCOMPARE(saved->debitAccountId, 100);
        QCOMPARE(saved->creditAccountId, 700);

        QCOMPARE(form.dateField()->text(), f.day.toString(QStringLiteral("MM/dd/yyyy")));
        QCOMPARE(form.amountField()->text(), QStringLiteral("0.00"));
        QVERIFY(form.nameBox()->currentText().isEmpty());
        QVERIFY(form.memoField()->text().isEmpty());

        // The fresh row runs the checks on OK; Cancel then closes without a question.
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Name must be specified")});
        QVERIFY(form.isVisible());
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(f.prompts.questions(), QStringList());
        QCOMPARE(f.rows(), 1);
    }

    // Finishing the edit reformats the amount with thousands separators and two decimals. 2500
    // becomes "2,500.00", stored as 250000 cents.
    void amountShowsTwoDecimals()
    {
        EntryFormsFixture f;
        TMTypeTransactionForm form(*f.dm, kindInfo(TransactionKind::OtherReceipts));
        QVERIFY(form.load(OpenRequest::enterNew(TransactionKind::OtherReceipts)));
        typeInto(form.amountField(), QStringLiteral("2500"));
        emit form.amountField()->editingFinished();
        QCOMPARE(form.amountField()->text(), QStringLiteral("2,500.00"));
        QCOMPARE(form.entry().record().amount, Currency::fromCents(250000));
    }

    void cancelWithChangesAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stays");
        QTest::newRow("No keeps the window") << int(Prompts::No) << true;
        QTest::newRow("Yes closes") << int(Prompts::Yes) << false;
    }
    // Cancel after an edit asks the question. The queued answer decides: No keeps the window and
    // Yes closes it. Nothing is saved either way.
    void cancelWithChangesAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, stays);
        EntryFormsFixture f;
        TMTypeTransactionForm form(*f.dm, kindInfo(TransactionKind::OtherReceipts));
        QVERIFY(form.load(OpenRequest::enterNew(TransactionKind::OtherReceipts)));
        form.show();
        typeInto(form.memoField(), QStringLiteral("typed"));
        f.prompts.queueAnswer(Prompts::Button(answer));
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
        QCOMPARE(
            f.prompts.questions(),
            QStringList{QStringLiteral("Data has been modified.  Do you want to quit without saving your changes?")});
        QCOMPARE(form.isVisible(), stays);
        QCOMPARE(f.rows(), 0);
    }

    // The existing row is written with name id 4, so the name box must show ACME PRINTING. Editing
    // hides Next, makes OK the default and locks the expended box unchecked. A new in-kind entry
    // starts with the box checked and enabled.
    void editModeHidesNextAndExpending()
    {
        EntryFormsFixture f;
        int id = 0;
        f.dm->transactions().addTransaction(4, 500, 100, f.day, Currency::fromCents(1000), 0, QStringLiteral("Chairs"),
                                            QString(), &id);
        TMTypeTransactionForm form(*f.dm, kindInfo(TransactionKind::ReceiveInKind));
        QVERIFY(form.load(OpenRequest::edit(id, 5)));
        QVERIFY(!form.nextButton()->isVisibleTo(&form));
        QVERIFY(form.okButton()->isDefault());
        QVERIFY(!form.expendedBox()->isChecked());
        QVERIFY(!form.expendedBox()->isEnabled());
        QCOMPARE(form.amountField()->text(), QStringLiteral("10.00"));
        QCOMPARE(form.memoField()->text(), QStringLiteral("Chairs"));
        QCOMPARE(form.nameBox()->currentText(), QStringLiteral("ACME PRINTING"));

        TMTypeTransactionForm fresh(*f.dm, kindInfo(TransactionKind::ReceiveInKind));
        QVERIFY(fresh.load(OpenRequest::enterNew(TransactionKind::ReceiveInKind)));
        QVERIFY(fresh.expendedBox()->isChecked());
        QVERIFY(fresh.expendedBox()->isEnabled());
    }

    // The general screen loads the row's accounts, 240 and 210, and keeps the from account
    // disabled. A negative amount is accepted and saved as -500 cents. The log is cleared just
    // before OK, so the one "beep" comes from the save.
    void generalScreenEditsWithoutChecks()
    {
        EntryFormsFixture f;
        int id = 0;
        f.dm->transactions().addTransaction(1, 240, 210, f.day, Currency::fromCents(1000), 0, QString(), QString(),
                                            &id);
        TGeneralTransactionForm form(*f.dm);
        QVERIFY(form.load(id));
        QCOMPARE(form.windowTitle(), QStringLiteral("General Transaction"));
        QVERIFY(!form.fromAccount()->isEnabled());
        QCOMPARE(form.fromAccount()->currentData().toInt(), 240);
        QCOMPARE(form.toAccount()->currentData().toInt(), 210);
        typeInto(form.amountField(), QStringLiteral("-5"));
        typeInto(form.memoField(), QStringLiteral("corrected"));
        f.prompts.clear();
        form.okClick();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const auto saved = TransactionRecord::load(f.dm->qeldb(), QLatin1String(EntryFormsFixture::FilerId), id);
        QCOMPARE(saved->amount, -Currency::fromCents(500));
        QCOMPARE(saved->transMemo, QStringLiteral("corrected"));
        QCOMPARE(saved->debitAccountId, 240);
        QCOMPARE(f.prompts.count(QStringLiteral("beep")), 1);
    }

    // The filter is upper-cased both when the form is built and as each character is typed.
    void selectNameTurnsIntoCapitals()
    {
        TSelectNameForm form(QStringLiteral("smi*"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Select Name"));
        QCOMPARE(form.filter(), QStringLiteral("SMI*"));
        form.filterField()->clear();
        QTest::keyClicks(form.filterField(), QStringLiteral("jo*"));
        QCOMPARE(form.filter(), QStringLiteral("JO*"));
    }
    // Leaving the name box with a name the list does not hold offers to add it, even when another committee
    // has a name of that text; Cancel keeps the typed text unlinked, OK links the new name.
    void typedNameIsOfferedForAdding_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("OK adds") << true;
        QTest::newRow("Cancel leaves it") << false;
    }
    // SMITH, JOHN belongs only to committee 999-9999, so the name list does not hold it and
    // leaving the box asks to add it. The window must be active so that moving focus delivers the
    // focus-out, and processEvents lets the resulting check run. An added name gets an id past the
    // fixture's eleven.
    void typedNameIsOfferedForAdding()
    {
        QFETCH(bool, accept);
        EntryFormsFixture f;
        Fixtures::insertCommittee(f.dm->qeldb(), QStringLiteral("999-9999"));
        Fixtures::insertName(f.dm->qeldb(), QStringLiteral("999-9999"), 1, 1, QStringLiteral("SMITH, JOHN"));
        SavingNameDialogs dialogs(*f.dm);
        f.screens.useNameScreens(&dialogs);
        TMTypeTransactionForm form(*f.dm, *kindInfo(0));
        QVERIFY(form.load(OpenRequest::enterNew(TransactionKind(0))));
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));

        f.prompts.queueAnswer(accept ? Prompts::Ok : Prompts::Cancel);
        form.nameBox()->setFocus();
        QTest::keyClicks(form.nameBox()->lineEdit(), QStringLiteral("Smith, John"));
        form.amountField()->setFocus();
        QCoreApplication::processEvents();

        QCOMPARE(f.prompts.questions(),
                 QStringList{QStringLiteral("Smith, John not in Individual list. Add to list?")});
        QCOMPARE(dialogs.requests.size(), accept ? 1 : 0);
        if (accept) {
            QCOMPARE(dialogs.requests.first(), std::pair(1, QStringLiteral("Smith, John")));
            const int newId = form.entry().record().nameId;
            QVERIFY(newId > 11);
            QCOMPARE(form.nameBox()->currentData().toInt(), newId);
        } else {
            QCOMPARE(form.entry().record().nameId, 0);
        }
        // Focus goes back to the name box either way.
        QCOMPARE(QApplication::focusWidget() == form.nameBox() ||
                     QApplication::focusWidget() == form.nameBox()->lineEdit(),
                 true);
        // The fixture outlives dialogs, so the screens must stop pointing at it before it is
        // destroyed at the end of the test.
        f.screens.useNameScreens(nullptr);
    }
};

QEL_TEST(TestEntryForms)
#include "tst_entryforms.moc"
