/*
 * Drives three settlement screens (individual and PAC refunds, in-kind expenditures) and the
 * previous-surplus dialog through real widgets against a started data module, then checks what
 * each screen shows and what it writes to TRANSACT. Every test builds its own RefundFixture, so
 * each starts from the same seeded ledger, a fake clock fixed at 06/20/2018 and an empty prompt
 * log. The tests type into fields or press buttons and keys, then read back the ScriptedPrompts
 * messages, the window's visibility and result, and the highest-numbered stored transaction. Row
 * counts taken before an action prove that refused entries write nothing.
 */
#include "DialogScript.h"
#include "FakeClock.h"
#include "Fixtures.h"
#include "MainFormFixture.h"
#include "ScriptedPrompts.h"
#include "SettleFormsSupport.h"
#include "TestDataFolder.h"
#include "TestMain.h"

#include "core/Sql.h"
#include "core/TOptData.h"
#include "entry/forms/TTranInKindExpenditureForm.h"
#include "entry/forms/TTranPreviousSurplusForm.h"
#include "entry/forms/TTranRefundContributionsForm.h"
#include "ledger/Accounts.h"
#include "ledger/CommandTable.h"
#include "ledger/TransactionRecord.h"
#include "program/Tdm.h"
#include "ui/TDBLedger.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

using namespace Account;
using namespace SettleForms;

// A started data module on committee 123-4567 in cycle 2018, today 06/20/2018, with names 1 "O'NEIL, PAT",
// 2 "FRIENDS PAC" and 4 "ACME PRINTING": PAT gave 300.00 in the cycle, the committee gave FRIENDS PAC 120.00,
// and ACME PRINTING gave two in-kind contributions, 250.00 "Printing donated" and 80.00 "Chairs lent", on `day`.
struct RefundFixture {
    // Passed to every fixture insert and record load, so all seeded and posted rows belong to one
    // committee.
    static constexpr const char *FilerId = "123-4567";
    TestDataFolder folder;
    ScriptedPrompts prompts;
    // Screens take today's date from this clock, which is why their date fields open on 06/20/2018
    // rather than the machine date.
    FakeClock clock{QDateTime(QDate(2018, 6, 20), QTime(9, 0))};
    std::unique_ptr<Tdm> dm;
    // Date of the seeded contributions; tests type it, or the day before it, to hit the in-kind
    // date rule.
    QDate day{2018, 4, 6};
    // Transaction ids returned by addRow for the two in-kind rows; tests compare them with the
    // masterTransId of posted expenditures.
    int printing = 0;
    int chairs = 0;

    RefundFixture()
    {
        // The database file must exist before the data module starts, or start() fails and the run
        // aborts below.
        folder.createDatabase();
        dm = std::make_unique<Tdm>(prompts, clock);
        if (!dm->start())
            qFatal("the data module did not start");
        const QString filer = QLatin1String(FilerId);
        const QSqlDatabase db = dm->qeldb();
        Fixtures::insertCommittee(db, filer);
        dm->options().setCurrentFilerId(filer);
        dm->options().setCurrentCycle(2018);
        dm->options().setCurrentPeriod(9);
        Fixtures::insertName(db, filer, 1, 1, QStringLiteral("O'NEIL, PAT"));
        Fixtures::insertName(db, filer, 2, 2, QStringLiteral("FRIENDS PAC"));
        Fixtures::insertName(db, filer, 4, 4, QStringLiteral("ACME PRINTING"));
        // PAT's two rows, 10000 and 20000 cents, sum to the $300.00 that the refund list shows in
        // both Contribs and Balance.
        addRow(db, filer, 1, {IndividualContributions, Cash}, day, 10000);
        addRow(db, filer, 1, {IndividualContributions, Cash}, day.addDays(1), 20000);
        addRow(db, filer, 2, {Cash, ContributionsToPACs}, day, 12000);
        // The 250.00 row is added before the 80.00 row on the same day, and the in-kind list puts
        // it first.
        printing = addRow(db, filer, 4, {InKindContributions, Cash}, day, 25000, 0, QStringLiteral("Printing donated"));
        chairs = addRow(db, filer, 4, {InKindContributions, Cash}, day, 8000, 0, QStringLiteral("Chairs lent"));
        // Drops any prompts raised while seeding, so tests can expect an exactly empty or
        // one-message log.
        prompts.clear();
    }

    // Counts every TRANSACT row regardless of filer; tests compare the count before and after an
    // action.
    int rows() { return Sql::scalar(dm->qeldb(), QStringLiteral("select count(*) from TRANSACT")).toInt(); }
    TransactionRecord stored(int transId)
    {
        // The id must exist, because the loaded result is dereferenced without a check.
        return *TransactionRecord::load(dm->qeldb(), QLatin1String(FilerId), transId);
    }
    TransactionRecord last()
    {
        // Takes the highest TRANSID as the row just posted by the screen under test.
        return stored(Sql::scalar(dm->qeldb(), QStringLiteral("select max(TRANSID) from TRANSACT")).toInt());
    }

    // "ExpendInKind" gets the in-kind screen; any other item is looked up in the command table, so
    // it must name an existing command, whose account, caption and list title configure a refund
    // screen.
    std::unique_ptr<TSettlementForm> screen(const QString &item)
    {
        if (item == QLatin1String("ExpendInKind"))
            return std::make_unique<TTranInKindExpenditureForm>(*dm);
        const TransactionCommand &command = *transactionCommand(item);
        return std::make_unique<TTranRefundContributionsForm>(*dm, command.account, command.windowCaption,
                                                              command.listTitle);
    }
};

// Reads a cell's display text from the settlement list model rather than the grid, so the
// formatted "$" strings are compared.
QString cell(TSettlementForm &form, int row, int column)
{
    return form.settlement().list().index(row, column).data().toString();
}

} // namespace

class TestRefundForms : public QObject {
    Q_OBJECT

private slots:
    // One row per screen; group is empty when the screen has no entry group box, and amount says
    // whether the screen has an amount field.
    void screensAreConfigured_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("firstRow"); // the first row's cells, "|"-joined
        QTest::addColumn<bool>("amount");

        QTest::newRow("individual refund") << "IndividualRefund"
                                           << "Refund Contribution from an Individual"
                                           << "Individual Contribution Totals" << QString()
                                           << QStringList{"&Process", "&Close", "Next"} << "Name|Contribs|Balance"
                                           << "O'NEIL, PAT|$300.00|$300.00" << true;
        QTest::newRow("refund from a PAC") << "RefundFromPAC1"
                                           << "Refund of Contribution to a PAC"
                                           << "PAC Contribution Totals" << QString()
                                           << QStringList{"&Process", "&Close", "Next"} << "Name|Contribs|Balance"
                                           << "FRIENDS PAC|$120.00|$120.00" << true;
        // The in-kind screen has no amount field, its main button is "Expend" without an
        // accelerator, and its last column holds the memo after the balance.
        QTest::newRow("in-kind expenditure")
            << "ExpendInKind"
            << "In-Kind Expenditure"
            << "In-Kind Contributions Not Expended Yet"
            << "Expenditure" << QStringList{"Expend", "&Close", "Next"} << "Date|Name|Amount|Balance/Memo"
            << "04/06/2018|ACME PRINTING|$250.00|$250.00|Printing donated" << false;
    }
    void screensAreConfigured()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(QString, group);
        QFETCH(QStringList, buttons);
        QFETCH(QString, columns);
        QFETCH(QString, firstRow);
        QFETCH(bool, amount);
        RefundFixture f;
        const auto form = f.screen(item);
        QVERIFY(form->loaded());
        QVERIFY(!form->isEmpty());

        QCOMPARE(form->windowTitle(), caption);
        QCOMPARE(form->titleLabel()->text(), title);
        // Refund screens have no entry group, so a null group is compared as an empty title.
        QCOMPARE(form->entryGroup() ? form->entryGroup()->title() : QString(), group);
        QCOMPARE(form->dateLabel()->text(), QStringLiteral("&Date"));
        QCOMPARE(form->textLabel()->text(), QStringLiteral("&Memo"));
        QCOMPARE(buttonOrder(*form), buttons);
        QCOMPARE(gridTitles(form->grid()), columns);
        QStringList cells;
        // Walks every list column, so firstRow must match the column count exactly.
        for (int column = 0; column < form->settlement().list().columnCount(); ++column)
            cells << cell(*form, 0, column);
        QCOMPARE(cells.join(QLatin1Char('|')), firstRow);
        QVERIFY(form->nextButton()->isDefault());
        QCOMPARE(form->mainButton()->toolTip(), QStringLiteral("Add this transaction and close window"));
        // Both screens open on today's date.
        QCOMPARE(form->dateField()->text(), QStringLiteral("06/20/2018"));
        // The in-kind screen has no amount field, so the amount checks only run for refund
        // screens.
        QCOMPARE(form->amountField() != nullptr, amount);
        if (amount) {
            QCOMPARE(form->amountField()->text(), QStringLiteral("0.00"));
            QCOMPARE(form->amountField()->toolTip(), QStringLiteral("Amount of Transaction"));
            QCOMPARE(form->dateField()->toolTip(), QStringLiteral("Date of Transaction"));
        }
        // Opening a screen must raise no prompt of any kind.
        QCOMPARE(f.prompts.entries().size(), 0);
    }

    void refundProcessPostsAndCloses()
    {
        RefundFixture f;
        const auto form = f.screen(QStringLiteral("IndividualRefund"));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Only the amount and memo are typed; the date is left at today, which is what the posted
        // record must carry.
        typeInto(form->amountField(), QStringLiteral("50"));
        typeInto(form->textField(), QStringLiteral("Over the limit"));
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);

        QCOMPARE(f.prompts.messages(), QStringList());
        QVERIFY(!form->isVisible());
        QCOMPARE(form->result(), int(QDialog::Accepted));
        const TransactionRecord posted = f.last();
        // A refund posts Cash as debit and the contribution account as credit, for the 50 typed,
        // i.e. 5000 cents.
        QCOMPARE(posted.debitAccountId, Cash);
        QCOMPARE(posted.creditAccountId, IndividualContributions);
        QCOMPARE(posted.amount, Currency::fromCents(5000));
        // A refund is its own master row, not linked to any of PAT's contributions.
        QCOMPARE(posted.masterTransId, posted.transId);
        QCOMPARE(posted.nameId, 1);
        QCOMPARE(posted.transDate, QDate(2018, 6, 20));
        QCOMPARE(posted.transMemo, QStringLiteral("Over the limit"));
    }

    void refundNextByEnterStaysOnTheName()
    {
        RefundFixture f;
        const auto form = f.screen(QStringLiteral("IndividualRefund"));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        typeDate(form->dateField(), f.day);
        typeInto(form->amountField(), QStringLiteral("50"));
        typeInto(form->textField(), QStringLiteral("first"));
        // Return in the memo field acts as Next: it posts and keeps the window open instead of
        // closing it.
        QTest::keyClick(form->textField(), Qt::Key_Return);

        QCOMPARE(f.prompts.messages(), QStringList());
        QVERIFY(form->isVisible());
        const TransactionRecord posted = f.last();
        QCOMPARE(posted.debitAccountId, Cash);
        QCOMPARE(posted.creditAccountId, IndividualContributions);
        QCOMPARE(posted.masterTransId, posted.transId);
        QCOMPARE(posted.transDate, f.day);
        // The list shows what is left, and the fields start again from today.
        QCOMPARE(form->grid()->currentRow(), 0);
        // Trace: 300.00 given minus the 50.00 refund leaves $250.00, and PAT stays the selected
        // row 0.
        QCOMPARE(cell(*form, 0, form->settlement().list().balanceColumn()), QStringLiteral("$250.00"));
        QCOMPARE(form->dateField()->text(), QStringLiteral("06/20/2018"));
        QCOMPARE(form->amountField()->text(), QStringLiteral("0.00"));
        QCOMPARE(form->textField()->text(), QString());
        // After Next the form resets for another entry and puts the focus back on the date field.
        QCOMPARE(form->focusWidget(), form->dateField());
    }

    void refundRefusalsKeepTheScreenOpen_data()
    {
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("next");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("focusDate");
        QTest::newRow("no date, Process") << false << "5" << false << "Date must be entered" << true;
        QTest::newRow("no date, Next") << false << "5" << true << "Date must be entered" << true;
        // An amount of "0" counts as no amount and moves focus to the amount field; a missing date
        // moves it to the date field instead.
        QTest::newRow("no amount, Process") << true << "0" << false << "Amount must be entered" << false;
        QTest::newRow("no amount, Next") << true << "0" << true << "Amount must be entered" << false;
    }
    void refundRefusalsKeepTheScreenOpen()
    {
        QFETCH(bool, dated);
        QFETCH(QString, amount);
        QFETCH(bool, next);
        QFETCH(QString, message);
        QFETCH(bool, focusDate);
        RefundFixture f;
        const auto form = f.screen(QStringLiteral("IndividualRefund"));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const int rows = f.rows();
        typeDate(form->dateField(), dated ? f.day : QDate());
        typeInto(form->amountField(), amount);
        typeInto(form->textField(), QStringLiteral("typed"));
        // Both Process and Next run the same checks, so each case is tried with both buttons.
        QTest::mouseClick(next ? form->nextButton() : form->mainButton(), Qt::LeftButton);

        QCOMPARE(f.prompts.messages(), QStringList{message});
        QVERIFY(form->isVisible());
        // A refused entry writes no row and keeps the typed memo.
        QCOMPARE(f.rows(), rows);
        QCOMPARE(form->textField()->text(), QStringLiteral("typed"));
        QCOMPARE(form->focusWidget(), focusDate ? form->dateField() : form->amountField());
    }

    void inKindExpendTakesAnEarlyDateAndCloses()
    {
        RefundFixture f;
        TTranInKindExpenditureForm form(*f.dm);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The in-kind screen opens with the 250.00 printing row selected.
        QCOMPARE(form.settlement().list().keyOf(form.grid()->currentRow()), f.printing);
        // Process accepts a date one day before the contribution and closes; the Next test below
        // refuses that same date.
        typeDate(form.dateField(), f.day.addDays(-1));
        typeInto(form.textField(), QStringLiteral("Mailers"));
        QTest::mouseClick(form.mainButton(), Qt::LeftButton);

        QCOMPARE(f.prompts.messages(), QStringList());
        QVERIFY(!form.isVisible());
        const TransactionRecord posted = f.last();
        QCOMPARE(posted.debitAccountId, Cash);
        QCOMPARE(posted.creditAccountId, InKindExpenditures);
        // No amount is typed; the posted amount is the whole 250.00 of the selected row, which
        // becomes the master.
        QCOMPARE(posted.amount, Currency::fromCents(25000));
        QCOMPARE(posted.masterTransId, f.printing);
        QCOMPARE(posted.transDate, f.day.addDays(-1));
        QCOMPARE(posted.transMemo, QStringLiteral("Mailers"));
    }

    void inKindNextRefusesAnEarlyDateThenEmptiesTheList()
    {
        RefundFixture f;
        TTranInKindExpenditureForm form(*f.dm);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const int rows = f.rows();
        typeDate(form.dateField(), f.day.addDays(-1));
        typeInto(form.textField(), QStringLiteral("Used"));
        // Return in the memo field acts as Next, which rejects a date before the contribution's
        // day.
        QTest::keyClick(form.textField(), Qt::Key_Return);
        QCOMPARE(f.prompts.messages(),
                 QStringList{QStringLiteral("Expenditure cannot come before original contribution date")});
        QCOMPARE(f.rows(), rows);
        QCOMPARE(form.focusWidget(), form.dateField());

        // On the contribution's day both go, one Next each; the screen stays open on the empty list.
        f.prompts.clear();
        typeDate(form.dateField(), f.day);
        QTest::mouseClick(form.nextButton(), Qt::LeftButton);
        QCOMPARE(f.prompts.messages(), QStringList());
        // The printing row is gone, leaving only the 80.00 chairs row; the date resets to today
        // but, unlike the refund screen, the memo "Used" is kept.
        QCOMPARE(form.settlement().list().rowCount(), 1);
        QCOMPARE(form.dateField()->text(), QStringLiteral("06/20/2018"));
        QCOMPARE(form.textField()->text(), QStringLiteral("Used"));
        QCOMPARE(form.focusWidget(), form.dateField());
        QTest::mouseClick(form.nextButton(), Qt::LeftButton);
        QCOMPARE(f.prompts.messages(), QStringList());
        QVERIFY(form.isVisible());
        QVERIFY(form.isEmpty());
        // Two Nexts added one expenditure per contribution, and the later one points at the chairs
        // row.
        QCOMPARE(f.rows(), rows + 2);
        QCOMPARE(f.stored(f.last().transId).masterTransId, f.chairs);

        // Nothing left to expend.
        QTest::mouseClick(form.mainButton(), Qt::LeftButton);
        // Process on an empty list raises this error-kind prompt and writes nothing.
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Internal Error 1601")});
        QCOMPARE(f.prompts.entries().first().kind, Prompts::Kind::Error);
        QVERIFY(form.isVisible());
        QCOMPARE(f.rows(), rows + 2);
    }

    void previousSurplusScreen()
    {
        RefundFixture f;
        TTranPreviousSurplusForm form(*f.dm);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Enter Surplus From Previous Campaign"));
        const auto *group = form.findChild<QGroupBox *>();
        QVERIFY(group);
        QCOMPARE(group->title(), QStringLiteral("Previous Surplus"));
        QStringList texts;
        for (const QLabel *label : form.findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("&Amount")));
        QVERIFY(texts.contains(QStringLiteral("Date")));
        QVERIFY(texts.contains(QStringLiteral(
            "Enter the amount of equity that this committee had at the point that you started entering transactions.  "
            "The amount is used to help set the correct equity for the committee for the reports.")));
        QVERIFY(texts.contains(QStringLiteral("Enter the date that this equity should be recorded.  This shows up as "
                                              "an income value in the transaction logs.")));
        QCOMPARE(form.okButton()->text(), QStringLiteral("OK"));
        QCOMPARE(form.cancelButton()->text(), QStringLiteral("Cancel"));
        QVERIFY(form.okButton()->isDefault());
        QCOMPARE(form.amountField()->text(), QStringLiteral("0.00"));
        // This dialog does not open on today's date; the test pins its fixed default.
        QCOMPARE(form.dateField()->text(), QStringLiteral("11/09/2016"));

        // Amount 0 is refused; Enter on Cancel presses OK.
        const int rows = f.rows();
        // Focus is put on Cancel so Return lands there; OK being the default button means Return
        // still submits.
        form.cancelButton()->setFocus();
        QTest::keyClick(form.cancelButton(), Qt::Key_Return);
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Amount must be entered")});
        QCOMPARE(f.prompts.entries().first().kind, Prompts::Kind::Error);
        QVERIFY(form.isVisible());
        QCOMPARE(form.focusWidget(), form.amountField());

        f.prompts.clear();
        // Negative amounts with thousands separators are accepted: "-1,250.50" is stored as
        // -125050 cents once a date is given.
        typeInto(form.amountField(), QStringLiteral("-1,250.50"));
        typeDate(form.dateField(), QDate());
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        // The amount check has passed, so the missing date is now the message and takes focus.
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Date must be specified")});
        QCOMPARE(form.focusWidget(), form.dateField());
        QCOMPARE(f.rows(), rows);

        f.prompts.clear();
        typeDate(form.dateField(), QDate(2017, 1, 3));
        // Return in the date field submits via the default OK button and closes with Accepted.
        QTest::keyClick(form.dateField(), Qt::Key_Return);
        QCOMPARE(f.prompts.messages(), QStringList());
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const TransactionRecord posted = f.last();
        // Posted with PreviousSurplus as debit, Cash as credit and a fixed memo, as its own master
        // row.
        QCOMPARE(posted.debitAccountId, PreviousSurplus);
        QCOMPARE(posted.creditAccountId, Cash);
        QCOMPARE(posted.amount, Currency::fromCents(-125050));
        QCOMPARE(posted.transDate, QDate(2017, 1, 3));
        QCOMPARE(posted.transMemo, QStringLiteral("Previous surplus"));
        QCOMPARE(posted.masterTransId, posted.transId);
    }

    // No exposure wait is needed because only button clicks and field text are used, and Cancel
    // must neither prompt nor post.
    void previousSurplusCancelWritesNothing()
    {
        RefundFixture f;
        TTranPreviousSurplusForm form(*f.dm);
        form.show();
        const int rows = f.rows();
        typeInto(form.amountField(), QStringLiteral("100"));
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(f.rows(), rows);
        QCOMPARE(f.prompts.entries().size(), 0);
    }
};

QEL_TEST(TestRefundForms)
#include "tst_refundforms.moc"
