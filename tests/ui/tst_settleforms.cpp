/*
 * Tests the settlement screens that pay or credit an outstanding master entry: pay bill, pay
 * transferred debt, receive credit, campaign loan interest and repayment, and committee loan
 * repayment. SettleFixture starts a data module on a scripted prompt list and a fake clock and
 * writes one committee, four names and the masters described below. Its screen() builds a form by
 * a short name. Each test types into a form and reads back the prompts and the stored TRANSACT
 * rows. The last test runs each entry command through the main window and checks that it either
 * opens the expected dialog with its one master, or reports that the list is empty.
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
#include "entry/forms/TPayBillForm.h"
#include "entry/forms/TTranCommitteeLoanRepaymentsForm.h"
#include "entry/forms/TTranLoanCreditForm.h"
#include "ledger/Accounts.h"
#include "ledger/CommandTable.h"
#include "ledger/TransactionRecord.h"
#include "program/Tdm.h"
#include "ui/TDBLedger.h"
#include "ui/TStatusForm.h"

#include <QGroupBox>
#include <QHash>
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

// A started data module on committee 123-4567 in cycle 2018, period 9, with names 1 "O'NEIL, PAT", 3 "FIRST BANK",
// 4 "ACME PRINTING" and 10 "WIDGET CORP", and one master of every screen dated `day`, inside the period:
// a bill of 100.00 with a 30.00 credit and a 50.00 payment (balance 20.00) and a bill of 25.00 from WIDGET CORP,
// a debt of 100.00 with 80.00 paid, a campaign loan of 1,000.00 and a committee loan of 500.00.
struct SettleFixture {
    // Every row is written and loaded under this filer.
    static constexpr const char *FilerId = "123-4567";
    TestDataFolder folder;
    ScriptedPrompts prompts;
    // Handed to the data module, so every date the module reads from it starts at this fixed
    // moment.
    FakeClock clock{QDateTime(QDate(2018, 5, 1), QTime(9, 0))};
    std::unique_ptr<Tdm> dm;
    // Five days after the start of cycle 2018, period 9, read from PERIODS, so every master is
    // dated inside the current period.
    QDate day;
    // Transaction ids of the masters, returned by addRow. Tests use them to find list rows and to
    // check masterTransId on posted rows.
    int acmeBill = 0;
    int widgetBill = 0;
    int debt = 0;
    int loan = 0;
    int committeeLoan = 0;

    SettleFixture()
    {
        folder.createDatabase();
        dm = std::make_unique<Tdm>(prompts, clock);
        // qFatal ends the whole test run, because none of the screens can work without a started
        // module.
        if (!dm->start())
            qFatal("the data module did not start");
        const QString filer = QLatin1String(FilerId);
        const QSqlDatabase db = dm->qeldb();
        Fixtures::insertCommittee(db, filer);
        // The screens read committee, cycle and period from these options. The period check stays
        // on, so the committee loan row dated 60 days early is refused.
        dm->options().setCurrentFilerId(filer);
        dm->options().setCurrentCycle(2018);
        dm->options().setCurrentPeriod(9);
        dm->options().setDisablePeriodCheck(false);
        Fixtures::insertName(db, filer, 1, 1, QStringLiteral("O'NEIL, PAT"));
        Fixtures::insertName(db, filer, 3, 3, QStringLiteral("FIRST BANK"));
        Fixtures::insertName(db, filer, 4, 4, QStringLiteral("ACME PRINTING"));
        Fixtures::insertName(db, filer, 10, 10, QStringLiteral("WIDGET CORP"));
        day = Sql::scalar(db, QStringLiteral("select BEGINDATE from PERIODS where CYCLE = 2018 and PERIODID = 9"))
                  .toDate()
                  .addDays(5);
        // Amounts are in cents. The 10000 bill gets a 3000 credit and a 5000 payment tied to it
        // through acmeBill, leaving 2000, which is the 20.00 the pay screen offers on opening.
        acmeBill = addRow(db, filer, 4, {UnpaidBills, OperatingExpenses}, day, 10000, 0, QStringLiteral("Flyers"));
        addRow(db, filer, 4, {OperatingExpenses, UnpaidBills}, day, 3000, acmeBill);
        addRow(db, filer, 4, {Cash, UnpaidBills}, day, 5000, acmeBill);
        widgetBill = addRow(db, filer, 10, {UnpaidBills, OperatingExpenses}, day, 2500, 0, QStringLiteral("Signs"));
        // 10000 owed with 8000 paid leaves 20.00, the amount the transferred-debt screen offers.
        debt = addRow(db, filer, 4, {TransferredDebts, DebtCounterAccount}, day, 10000);
        addRow(db, filer, 4, {Cash, TransferredDebts}, day, 8000, debt);
        // 100000 is 1,000.00 and 50000 is 500.00, so 500.01 on the committee screen is one cent
        // over its balance.
        loan = addRow(db, filer, 3, {CampaignLoans, Cash}, day, 100000);
        committeeLoan = addRow(db, filer, 1, {Cash, LoansMade}, day, 50000);
        // Drops whatever setup prompted, so each test sees only its own messages.
        prompts.clear();
    }

    // Counts every TRANSACT row. Tests compare it before and after to prove that nothing was
    // posted.
    int rows() { return Sql::scalar(dm->qeldb(), QStringLiteral("select count(*) from TRANSACT")).toInt(); }
    TransactionRecord stored(int transId)
    {
        // The load result is dereferenced as is, so the id must exist.
        return *TransactionRecord::load(dm->qeldb(), QLatin1String(FilerId), transId);
    }
    TransactionRecord last()
    {
        // The row with the highest TRANSID, taken to be the one posted last.
        return stored(Sql::scalar(dm->qeldb(), QStringLiteral("select max(TRANSID) from TRANSACT")).toInt());
    }

    // The screen of a name used in the tables below.
    std::unique_ptr<TSettlementForm> screen(const QString &name)
    {
        // "bill", "debt" and "credit" are three kinds of TPayBillForm, and "committee" is the
        // committee loan form. Any other name builds a TTranLoanCreditForm from a command's
        // account, posted pair, caption and list title: "interest" uses CandidateLoanInterest, and
        // every other name (the tests use "repay") uses CandidateLoanRepay.
        if (name == QLatin1String("bill"))
            return std::make_unique<TPayBillForm>(*dm, SettlementSetup::Kind::PayBill);
        if (name == QLatin1String("debt"))
            return std::make_unique<TPayBillForm>(*dm, SettlementSetup::Kind::PayDebt);
        if (name == QLatin1String("credit"))
            return std::make_unique<TPayBillForm>(*dm, SettlementSetup::Kind::ReceiveCredit);
        if (name == QLatin1String("committee"))
            return std::make_unique<TTranCommitteeLoanRepaymentsForm>(*dm);
        const TransactionCommand &command =
            *transactionCommand(name == QLatin1String("interest") ? QStringLiteral("CandidateLoanInterest")
                                                                  : QStringLiteral("CandidateLoanRepay"));
        return std::make_unique<TTranLoanCreditForm>(*dm, command.account, command.postedPair, command.windowCaption,
                                                     command.listTitle);
    }
};

} // namespace

class TestSettleForms : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the screen's short name, then what it must show on opening: caption, list
    // title, entry group title (empty where there is no group), date and text labels, the text
    // field's maximum length, the buttons in order, the grid titles and the amount.
    void screensAreConfigured_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("dateLabel");
        QTest::addColumn<QString>("textLabel");
        QTest::addColumn<int>("textLength");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("amount"); // what the amount field shows on opening

        const QStringList billColumns = {"Date", "Name", "Amount", "Payments", "Credits", "Balance"};
        // 20.00 is the ACME bill's balance, and that bill is the selected row.
        QTest::newRow("pay bill") << "bill"
                                  << "Pay Bill"
                                  << "Outstanding Debts"
                                  << "Payment"
                                  << "&Date of Expenditure"
                                  << "Check#" << 10 << QStringList{"&Pay", "Next", "&Close"} << billColumns << "20.00";
        QTest::newRow("pay transferred debt")
            << "debt"
            << "Pay Transferred Debt"
            << "Outstanding Transferred Debts"
            << "Payment"
            << "&Date"
            << "Check#" << 10 << QStringList{"&Pay", "Next", "&Close"}
            << QStringList{"Date", "Name", "Amount", "Payments", "Balance"} << "20.00";
        QTest::newRow("receive credit") << "credit"
                                        << "Receive Credit"
                                        << "Receive Credit"
                                        << "Credit"
                                        << "&Date"
                                        << "&Memo" << 70 << QStringList{"&Process", "Next", "&Close"} << billColumns
                                        << "0.00";
        // Built on the interest screen, so the campaign loan's list, labels and buttons are taken
        // from CandidateLoanInterest.
        QTest::newRow("loan") << "interest"
                              << "Accrued Interest Campaign Expense Loan"
                              << "Campaign Expense Loans" << QString() << "&Date"
                              << "&Memo" << 70 << QStringList{"&Process", "&Close", "Next"}
                              << QStringList{"Date", "Name", "Amount", "Interest", "Payments", "Balance"} << "0.00";
        QTest::newRow("committee loan") << "committee"
                                        << "Receive Committee Loan Repayment"
                                        << "Loans made by Committee" << QString() << "&Date"
                                        << "&Memo" << 70 << QStringList{"&Process", "&Close", "Next"}
                                        << QStringList{"Date", "Name", "Amount", "Repayments", "Balance"} << "0.00";
    }
    void screensAreConfigured()
    {
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(QString, group);
        QFETCH(QString, dateLabel);
        QFETCH(QString, textLabel);
        QFETCH(int, textLength);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, columns);
        QFETCH(QString, amount);
        SettleFixture f;
        const auto form = f.screen(screen);
        QVERIFY(form->loaded());
        QVERIFY(!form->isEmpty());

        QCOMPARE(form->windowTitle(), caption);
        QCOMPARE(form->titleLabel()->text(), title);
        // A screen without an entry group compares as an empty title.
        QCOMPARE(form->entryGroup() ? form->entryGroup()->title() : QString(), group);
        QCOMPARE(form->dateLabel()->text(), dateLabel);
        QCOMPARE(form->textLabel()->text(), textLabel);
        QCOMPARE(form->textField()->maxLength(), textLength);
        QCOMPARE(buttonOrder(*form), buttons);
        // gridTitles gives the grid's titles joined with '|', so the expected list is joined the
        // same way.
        QCOMPARE(gridTitles(form->grid()), columns.join(QLatin1Char('|')));
        QVERIFY(form->nextButton()->isDefault());
        QCOMPARE(form->nextButton()->toolTip(), QStringLiteral("Add this transaction and prepare to enter next one"));
        QCOMPARE(form->amountField()->toolTip(), QStringLiteral("Amount of Transaction"));
        QCOMPARE(form->dateField()->toolTip(), QStringLiteral("Date of Transaction"));
        // This tooltip is only required on the screens without an entry group.
        if (group.isEmpty())
            QCOMPARE(form->mainButton()->toolTip(), QStringLiteral("Add this transaction and close window"));
        // The date starts empty; the pay screens offer the first row's balance.
        QCOMPARE(form->dateField()->text(), QStringLiteral("//"));
        QCOMPARE(form->amountField()->text(), amount);
        // Opening any of these screens must not prompt.
        QCOMPARE(f.prompts.entries().size(), 0);
    }

    void paySelectionFillsTheAmountAndNextGoesOn()
    {
        SettleFixture f;
        TPayBillForm form(*f.dm, SettlementSetup::Kind::PayBill);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        MasterListModel &list = form.settlement().list();
        // Both bills are outstanding: ACME's with 20.00 left and WIDGET CORP's with 25.00.
        QCOMPARE(list.rowCount(), 2);
        // rowOf maps a master's transaction id to its row in the list. Moving the selection
        // refills the amount with that row's balance.
        form.grid()->setCurrentRow(list.rowOf(f.widgetBill));
        QCOMPARE(form.amountField()->text(), QStringLiteral("25.00"));
        form.grid()->setCurrentRow(list.rowOf(f.acmeBill));
        QCOMPARE(form.amountField()->text(), QStringLiteral("20.00"));

        // Paying the rest of the first bill with Enter takes it off the list.
        const QDate paidOn = f.day.addDays(1);
        typeDate(form.dateField(), paidOn);
        typeInto(form.textField(), QStringLiteral("1001"));
        // Return in the text field posts the way Next does, so the screen stays open.
        QTest::keyClick(form.textField(), Qt::Key_Return);
        QCOMPARE(f.prompts.messages(), QStringList());
        QVERIFY(form.isVisible());
        const TransactionRecord paid = f.last();
        QCOMPARE(paid.debitAccountId, 100);
        QCOMPARE(paid.creditAccountId, 400);
        QCOMPARE(paid.masterTransId, f.acmeBill);
        // 2000 cents is the whole remaining balance, so the bill is then stored as paid ("T").
        QCOMPARE(paid.amount, Currency::fromCents(2000));
        QCOMPARE(paid.refNo, QStringLiteral("1001"));
        // The memo is copied from the master's "Flyers", not typed.
        QCOMPARE(paid.transMemo, QStringLiteral("Flyers"));
        QCOMPARE(f.stored(f.acmeBill).paid, QStringLiteral("T"));

        // The re-read ran under the status box.
        QVERIFY(form.statusForm());
        QCOMPARE(form.statusForm()->windowTitle(), QStringLiteral("Please wait ..."));
        QCOMPARE(form.statusForm()->message(), QStringLiteral("Calculating outstanding debts ..."));
        // The status box still exists after the re-read, but it is hidden by the time control
        // returns.
        QVERIFY(!form.statusForm()->isVisible());

        // The paid bill is gone. The remaining bill is selected and its 25.00 offered. The date is
        // kept, the check number cleared and focus put back on the date.
        QCOMPARE(list.rowCount(), 1);
        QCOMPARE(form.grid()->currentRow(), 0);
        QCOMPARE(form.dateField()->text(), paidOn.toString(DateFormat));
        QCOMPARE(form.amountField()->text(), QStringLiteral("25.00"));
        QCOMPARE(form.textField()->text(), QString());
        QCOMPARE(form.focusWidget(), form.dateField());

        // Paying the last bill closes the screen after saying so.
        QTest::mouseClick(form.nextButton(), Qt::LeftButton);
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("There are no more outstanding expenses. Closing.")});
        QCOMPARE(f.prompts.entries().first().kind, Prompts::Kind::Information);
        QVERIFY(!form.isVisible());
        QCOMPARE(f.stored(f.widgetBill).paid, QStringLiteral("T"));
    }

    void refusalsKeepTheScreenOpen_data()
    {
        // Each row gives: the screen, the entered date as a day offset from the masters' date, the
        // amount text, whether Next or the main button is clicked, the one expected message, and
        // which field must get focus (an empty value is not checked).
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("days"); // the entered date from the master's
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("next");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");

        QTest::newRow("pay bill: a day early")
            << "bill" << -1 << "20" << false << "Payment cannot come before original bill date"
            << "date";
        // One cent over the 20.00 balance.
        QTest::newRow("pay bill: over the balance, Next")
            << "bill" << 0 << "20.01" << true << "Cannot pay more than outstanding balance."
            << "";
        QTest::newRow("pay debt: a day early")
            << "debt" << -1 << "5" << true << "Payment cannot come before original date"
            << "date";
        QTest::newRow("credit: a day early")
            << "credit" << -1 << "5" << false << "Refund cannot come before original date"
            << "date";
        QTest::newRow("loan: a day early")
            << "repay" << -1 << "5" << true << "Interest cannot come before original date"
            << "date";
        QTest::newRow("loan: no amount") << "interest" << 0 << "0" << false << "Amount must be entered"
                                         << "amount";
        QTest::newRow("committee loan: over the balance")
            << "committee" << 0 << "500.01" << false << "Repayment cannot exceed balance"
            << "amount";
        // Sixty days before a date only five days into the period lands outside the period.
        QTest::newRow("committee loan: outside the period") << "committee" << -60 << "5" << true << "Date not in period"
                                                            << "date";
    }
    void refusalsKeepTheScreenOpen()
    {
        QFETCH(QString, screen);
        QFETCH(int, days);
        QFETCH(QString, amount);
        QFETCH(bool, next);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        SettleFixture f;
        const auto form = f.screen(screen);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Counted before the click, so the refusal can be shown to have posted nothing.
        const int rows = f.rows();
        typeDate(form->dateField(), f.day.addDays(days));
        typeInto(form->amountField(), amount);
        typeInto(form->textField(), QStringLiteral("typed"));
        // The same refusal must come from Next and from the main button, so each row picks one of
        // the two.
        QTest::mouseClick(next ? form->nextButton() : form->mainButton(), Qt::LeftButton);

        QCOMPARE(f.prompts.messages(), QStringList{message});
        QVERIFY(form->isVisible());
        QCOMPARE(f.rows(), rows);
        // What was typed stays for correcting.
        QCOMPARE(form->dateField()->text(), f.day.addDays(days).toString(DateFormat));
        QCOMPARE(form->textField()->text(), QStringLiteral("typed"));
        // A row with an empty focus value leaves the focus unchecked.
        if (focus == QLatin1String("date"))
            QCOMPARE(form->focusWidget(), form->dateField());
        else if (focus == QLatin1String("amount"))
            QCOMPARE(form->focusWidget(), form->amountField());
    }

    void mainButtonPostsAndCloses_data()
    {
        // Each row gives the screen, the amount typed, the debit and credit account ids of the
        // posted row, and where the typed text "typed" must end up. On the pay screens it is the
        // check number; elsewhere it is the memo. The pay bill screen copies the master's memo,
        // and the pay debt screen leaves it empty.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("destination");
        QTest::addColumn<QString>("refNo");
        QTest::addColumn<QString>("memo");
        QTest::newRow("pay bill, part") << "bill"
                                        << "5" << 100 << 400 << "typed"
                                        << "Flyers";
        QTest::newRow("pay debt") << "debt"
                                  << "20" << 100 << 630 << "typed"
                                  << "";
        // Credit and repayment are accepted even above the balance: 75 against 20.00, and "2,000"
        // against the 1,000.00 loan.
        QTest::newRow("credit above the balance") << "credit"
                                                  << "75" << 700 << 400 << ""
                                                  << "typed";
        QTest::newRow("repay above the balance") << "repay"
                                                 << "2,000" << 100 << 300 << ""
                                                 << "typed";
        QTest::newRow("interest") << "interest"
                                  << "15" << 300 << 420 << ""
                                  << "typed";
        QTest::newRow("committee loan") << "committee"
                                        << "500" << 320 << 100 << ""
                                        << "typed";
    }
    void mainButtonPostsAndCloses()
    {
        QFETCH(QString, screen);
        QFETCH(QString, amount);
        QFETCH(int, source);
        QFETCH(int, destination);
        QFETCH(QString, refNo);
        QFETCH(QString, memo);
        SettleFixture f;
        const auto form = f.screen(screen);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // The master is the grid's current row on opening, which the posted row must point back
        // to.
        const int master = form->settlement().list().rows().at(form->grid()->currentRow()).transId;
        typeDate(form->dateField(), f.day);
        typeInto(form->amountField(), amount);
        typeInto(form->textField(), QStringLiteral("typed"));
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);

        QCOMPARE(f.prompts.messages(), QStringList());
        QVERIFY(!form->isVisible());
        QCOMPARE(form->result(), int(QDialog::Accepted));
        const TransactionRecord posted = f.last();
        QCOMPARE(posted.debitAccountId, source);
        QCOMPARE(posted.creditAccountId, destination);
        QCOMPARE(posted.masterTransId, master);
        // The expected amount is parsed from the same text that was typed, so "2,000" becomes
        // 2000.00.
        QCOMPARE(posted.amount, *Currency::parse(amount));
        QCOMPARE(posted.transDate, f.day);
        QCOMPARE(posted.refNo, refNo);
        QCOMPARE(posted.transMemo, memo);
    }

    void enterAnywherePressesNext_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("list") << "list";
        QTest::newRow("date") << "date";
        QTest::newRow("amount") << "amount";
        QTest::newRow("memo") << "memo";
        QTest::newRow("Close button") << "close";
        QTest::newRow("Process button") << "process";
    }
    // Return in any of the six widgets, the Close and Process buttons included, must post the way
    // Next does and keep the repayment screen open.
    void enterAnywherePressesNext()
    {
        QFETCH(QString, where);
        SettleFixture f;
        const auto form = f.screen(QStringLiteral("repay"));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        typeDate(form->dateField(), f.day);
        // "12.5" must be stored as 1250 cents.
        typeInto(form->amountField(), QStringLiteral("12.5"));
        typeInto(form->textField(), QStringLiteral("first"));
        const QHash<QString, QWidget *> widgets = {
            {QStringLiteral("list"), form->grid()},          {QStringLiteral("date"), form->dateField()},
            {QStringLiteral("amount"), form->amountField()}, {QStringLiteral("memo"), form->textField()},
            {QStringLiteral("close"), form->closeButton()},  {QStringLiteral("process"), form->mainButton()}};
        // The widget picked by the data row's name.
        QWidget *target = widgets.value(where);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);

        QCOMPARE(f.prompts.messages(), QStringList());
        QVERIFY(form->isVisible());
        const TransactionRecord posted = f.last();
        QCOMPARE(posted.debitAccountId, 100);
        QCOMPARE(posted.creditAccountId, 300);
        QCOMPARE(posted.amount, Currency::fromCents(1250));
        QCOMPARE(posted.masterTransId, f.loan);
        // Ready for the next one: the same date, amount 0, no memo, the loan still selected.
        QCOMPARE(form->dateField()->text(), f.day.toString(DateFormat));
        QCOMPARE(form->amountField()->text(), QStringLiteral("0.00"));
        QCOMPARE(form->textField()->text(), QString());
        QCOMPARE(form->focusWidget(), form->dateField());
        QCOMPARE(form->settlement().list().rows().at(form->grid()->currentRow()).transId, f.loan);
    }

    void closeLeavesWithoutPosting()
    {
        SettleFixture f;
        const auto form = f.screen(QStringLiteral("bill"));
        // Shown without waiting for exposure, since only the Close click matters here.
        form->show();
        const int rows = f.rows();
        // A date is typed so there is an entry to throw away, and Close must still post nothing.
        typeDate(form->dateField(), f.day);
        QTest::mouseClick(form->closeButton(), Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QCOMPARE(form->result(), int(QDialog::Rejected));
        QCOMPARE(f.rows(), rows);
        QCOMPARE(f.prompts.entries().size(), 0);
    }

    // Each row gives: the command, whether a matching master is inserted first, the message
    // expected instead of a screen, the class name of the dialog expected, and its caption. An
    // empty message or class means none is expected.
    void commandOpensScreenOrSaysItsListIsEmpty_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("withData");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        QTest::newRow("PayBill, empty") << "PayBill" << false << "There are no outstanding expenses."
                                        << ""
                                        << "";
        QTest::newRow("PayDebt1, empty") << "PayDebt1" << false << "There are no outstanding expenses."
                                         << ""
                                         << "";
        QTest::newRow("ReceiveCreditfromVendor, empty")
            << "ReceiveCreditfromVendor" << false << "There are no expenses."
            << ""
            << "";
        QTest::newRow("OtherLoanInterest, empty")
            << "OtherLoanInterest" << false << "There are no Non Campaign Expense Loans."
            << ""
            << "";
        QTest::newRow("ReceiveLoanRepayment1, empty")
            << "ReceiveLoanRepayment1" << false << "There are no outstanding committee loans made."
            << ""
            << "";
        QTest::newRow("PayBill") << "PayBill" << true << ""
                                 << "TPayBillForm"
                                 << "Pay Bill";
        QTest::newRow("PayDebt1") << "PayDebt1" << true << ""
                                  << "TPayBillForm"
                                  << "Pay Transferred Debt";
        QTest::newRow("CandidateLoanRepay") << "CandidateLoanRepay" << true << ""
                                            << "TTranLoanCreditForm"
                                            << "Repay Campaign Expense Loan";
        QTest::newRow("OtherLoanInterest") << "OtherLoanInterest" << true << ""
                                           << "TTranLoanCreditForm"
                                           << "Accrued Interest Non Campaign Expense Loan";
        QTest::newRow("ReceiveLoanRepayment1") << "ReceiveLoanRepayment1" << true << ""
                                               << "TTranCommitteeLoanRepaymentsForm"
                                               << "Receive Committee Loan Repayment";
        QTest::newRow("IndividualRefund, empty")
            << "IndividualRefund" << false << "There are no outstanding individual contributions."
            << ""
            << "";
        QTest::newRow("RefundFromPAC1, empty")
            << "RefundFromPAC1" << false << "There are no outstanding PAC contributions."
            << ""
            << "";
        QTest::newRow("ExpendInKind, empty")
            << "ExpendInKind" << false << "There are no outstanding In-Kind contributions."
            << ""
            << "";
        // This command opens its screen even when the database holds no masters.
        QTest::newRow("Surplus1 opens on an empty database") << "Surplus1" << false << ""
                                                             << "TTranPreviousSurplusForm"
                                                             << "Enter Surplus From Previous Campaign";
        QTest::newRow("IndividualRefund") << "IndividualRefund" << true << ""
                                          << "TTranRefundContributionsForm"
                                          << "Refund Contribution from an Individual";
        QTest::newRow("Refund5") << "Refund5" << true << ""
                                 << "TTranRefundContributionsForm"
                                 << "Refund Contributions from Corporation/LLC";
        QTest::newRow("ExpendInKind") << "ExpendInKind" << true << ""
                                      << "TTranInKindExpenditureForm"
                                      << "In-Kind Expenditure";
    }
    void commandOpensScreenOrSaysItsListIsEmpty()
    {
        QFETCH(QString, item);
        QFETCH(bool, withData);
        QFETCH(QString, message);
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        // Runs through the main window rather than SettleFixture, so the command's own path
        // decides between the message and the dialog.
        MainFormFixture f;
        f.insertCommittee();
        const TransactionCommand &command = *transactionCommand(item);
        if (withData) {
            f.withData([&](Tdm &dm) {
                Fixtures::insertName(dm.qeldb(), QLatin1String(MainFormFixture::FilerId), 4, 4,
                                     QStringLiteral("ACME PRINTING"));
                // One 100.00 master under the command's listed account pair for ACME PRINTING,
                // which is the one row the opened list must show.
                addRow(dm.qeldb(), QLatin1String(MainFormFixture::FilerId), 4, *command.listedPair, QDate(2018, 4, 2),
                       10000);
            });
        }
        f.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        auto form = f.startForm();
        QVERIFY(form->openCommittee(QLatin1String(MainFormFixture::FilerId)));
        // Drops the prompts from starting up and opening the committee, so only the command's own
        // prompts are compared.
        f.prompts.clear();

        QString shownCaption;
        int listed = -1;
        // A handler is queued only when a dialog is expected. The checks below then require that
        // exactly that class was seen, that no other dialog came up, and that no handler was left
        // unused.
        DialogScript script;
        if (!screen.isEmpty()) {
            script.then([&](QDialog *dialog) {
                shownCaption = dialog->windowTitle();
                // Settlement screens are left through their Close button and record their row
                // count first. Any other dialog is rejected.
                if (auto *settle = qobject_cast<TSettlementForm *>(dialog)) {
                    listed = settle->settlement().list().rowCount();
                    QTest::mouseClick(settle->closeButton(), Qt::LeftButton);
                } else {
                    dialog->reject();
                }
            });
        }
        // Returns after the dialog has closed or the message has been shown.
        form->runCommand(item);

        QCOMPARE(f.prompts.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(f.prompts.entries().first().kind, Prompts::Kind::Information);
        QCOMPARE(script.seen(), screen.isEmpty() ? QStringList() : QStringList{screen});
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(shownCaption, caption);
        // Each row with data must have shown a settlement form listing exactly the inserted
        // master, because listed stays -1 for any other dialog.
        if (withData)
            QCOMPARE(listed, 1);
    }
};

QEL_TEST(TestSettleForms)
#include "tst_settleforms.moc"
