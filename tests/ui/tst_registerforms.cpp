/*
 * Drives the ledger register window and the accounts list through their real widgets against a
 * newly created database. It checks captions, row order, running and ending balances, deletes,
 * edits, name filters and column sorting. Each test builds its own RegisterFixture, which starts
 * the data module with prompts, screens and a clock the test can script, adds names and
 * transactions through TransactionStore, and then opens a TRegisterForm or TAccountsListForm on
 * one account. Helpers read what a grid cell shows through its row and cell definitions. The fill
 * tests shrink the slice size, compare the finished grid with RegisterReader's one-pass read, and
 * count engine attachments to see that a read's snapshot is released.
 */
#include "MainFormFixture.h"
#include "TestMain.h"

#include "core/ChildWindowList.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"
#include "ledger/AccountsListModel.h"
#include "ledger/RegisterModel.h"
#include "ledger/RegisterReader.h"
#include "ledger/TransactionStore.h"
#include "ledger/forms/LedgerCommands.h"
#include "ledger/forms/TAccountsListForm.h"
#include "ledger/forms/TRegisterForm.h"
#include "ui/TDBLedger.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

namespace {

// These dates fall before the April deposits that addDeposits makes, so rows on them sort first in
// a register. March1 < March2 < March3 sets the expected order in the tests that mix them.
const QDate March1(2018, 3, 1);
const QDate March2(2018, 3, 2);
const QDate March3(2018, 3, 3);

// A started data module with committee 123-4567 current and a few names.
struct RegisterFixture {
    // Used both to insert the committee and to make it the current filer, so every name and
    // transaction below belongs to it.
    static constexpr const char *FilerId = "123-4567";
    // The folder, prompts, screens and clock are declared before dm. They are therefore built
    // before the data module that is given them and, since members are destroyed in reverse order,
    // outlive it.
    TestDataFolder folder;
    ScriptedPrompts prompts;
    TestScreens screens;
    FakeClock clock{QDateTime(QDate(2018, 5, 1), QTime(9, 0))};
    std::unique_ptr<Tdm> dm;
    // Ids returned by Fixtures::insertName for the four names, zero until the constructor runs.
    int pat = 0;
    int smith = 0;
    int smithers = 0;
    int vendor = 0;

    RegisterFixture()
    {
        // The database must exist before Tdm starts. If start() fails, qFatal aborts the whole
        // test run rather than failing one test.
        folder.createDatabase();
        dm = std::make_unique<Tdm>(prompts, screens, clock);
        if (!dm->start())
            qFatal("the data module did not start");
        const QString filer = QLatin1String(FilerId);
        Fixtures::insertCommittee(dm->qeldb(), filer);
        dm->options().setCurrentFilerId(filer);
        pat = Fixtures::insertName(dm->qeldb(), filer, 1, 1, QStringLiteral("O'NEIL, PAT"));
        smith = Fixtures::insertName(dm->qeldb(), filer, 2, 1, QStringLiteral("SMITH, JOHN"));
        smithers = Fixtures::insertName(dm->qeldb(), filer, 3, 1, QStringLiteral("SMITHERS, WAYLON"));
        vendor = Fixtures::insertName(dm->qeldb(), filer, 4, 4, QStringLiteral("ACME PRINTING"));
        // Drops whatever start() and the inserts put in the prompt log, so each test's checks of
        // questions and messages see only its own prompts.
        prompts.clear();
    }

    TransactionStore &store() { return dm->transactions(); }

    // Adds one transaction from the source account to the destination account for the name and
    // returns its TRANSID. The amount is text such as "500.00"; master and memo default to none.
    // Any outcome other than Done aborts the run, so callers can rely on the returned id.
    int add(int nameId, int source, int destination, const QDate &date, const char *amount, int master = 0,
            const QString &memo = QString())
    {
        int id = 0;
        if (store().addTransaction(nameId, source, destination, date, *Currency::parse(QLatin1String(amount)), master,
                                   memo, QString(), &id) != TransactionStore::Outcome::Done)
            qFatal("add wrote nothing");
        return id;
    }

    // Pays part or all of a bill from the vendor with reference 1001, which the register then
    // shows in the Ref/Chk cell. Returns the payment's TRANSID, or 0 if the store reports none.
    int payBill(int billId, const char *amount, const QDate &date)
    {
        int id = 0;
        store().payBillTransaction(billId, vendor, QStringLiteral("1001"), QString(),
                                   *Currency::parse(QLatin1String(amount)), date, &id);
        return id;
    }

    // Reads the PAID flag straight from the table ("T" or "F" in these tests), so checks see what
    // the store wrote rather than what a form shows.
    QString paid(int transId) const
    {
        return Sql::scalar(dm->qeldb(), QStringLiteral("select PAID from TRANSACT where TRANSID=%1").arg(transId))
            .toString();
    }
    // 1 while the transaction is stored, 0 once it is deleted.
    int rowsInStore(int transId) const
    {
        return Sql::scalar(dm->qeldb(), QStringLiteral("select count(*) from TRANSACT where TRANSID=%1").arg(transId))
            .toInt();
    }
};

// What the grid shows in a cell of a line of a row (line 0: Date, Name, increase, decrease, Balance; line 1:
// Ref/Chk, Account, Memo).
QString shown(const TDBLedger *grid, int line, int cell, int row)
{
    // Looks up the cell's definition on the given line and uses the model column it resolved to.
    // The check thus reads the same column the grid paints, whatever the model's column order.
    const TDBLedgerCellDefItem *def = grid->rowDef(line)->cellDef(cell);
    return grid->model()->index(row, def->resolvedColumn()).data().toString();
}

QString title(const TDBLedger *grid, int line, int cell)
{
    // The heading text the grid draws for that cell.
    return grid->rowDef(line)->cellDef(cell)->title();
}

QColor balanceColour(const TRegisterForm &form, int row)
{
    // Reads the foreground role of the balance column at that row. The tests expect red for a
    // negative balance and no colour (an invalid QColor) otherwise.
    const QModelIndex index = form.model()->index(row, form.balanceCell()->resolvedColumn());
    return index.data(Qt::ForegroundRole).value<QColor>();
}

QPushButton *button(const QWidget &form, const char *name)
{
    // Finds the form's child by object name, such as DeleteBtn or FilterBtn; returns nullptr when
    // no child has that name.
    return form.findChild<QPushButton *>(QLatin1String(name));
}

QAction *menuItem(const QWidget &form, const char *name)
{
    return form.findChild<QAction *>(QLatin1String(name));
}

QPoint titlePoint(const TDBLedgerCellDefItem *cell)
{
    // A point 4 pixels inside the title cell's left edge, at its vertical centre, so a click lands
    // on the heading itself.
    return QPoint(cell->rect().left() + 4, cell->rect().center().y());
}

QPoint recordPoint(const TDBLedger *grid, int row)
{
    // Turns a model row into the band it occupies on screen: topRow removes the rows scrolled off
    // above, and firstRecordBand skips the title bands. With topRow 0 and firstRecordBand 1, row 0
    // is band 1; with bandHeight 40 and linePitch 20, its point is y = 40 + 10 = 50, mid-width, in
    // the middle of the record's first line.
    const int band = row - grid->topRow() + grid->firstRecordBand();
    return QPoint(grid->viewport()->width() / 2, band * grid->bandHeight() + grid->linePitch() / 2);
}

// Deposits of cash from a name on successive days from 04/01/2018, of 10.00, 10.01, ...; their TRANSIDs.
QList<int> addDeposits(TransactionStore &store, int nameId, int count)
{
    // Account 210 into 100, like the other individual contributions here, dated from 04/01/2018
    // onward so they follow any March rows.
    QList<int> ids;
    for (int i = 0; i < count; ++i) {
        int id = 0;
        // Amounts grow by 100 units a step: i = 0 gives 100000 units, shown as 10.00, and i = 1
        // gives 100100, shown as 10.01. Ten deposits therefore total 100.45.
        if (store.addTransaction(nameId, 210, 100, QDate(2018, 4, 1).addDays(i), Currency::fromUnits(100000 + 100 * i),
                                 0, QString(), QString(), &id) != TransactionStore::Outcome::Done)
            qFatal("add wrote nothing");
        ids << id;
    }
    return ids;
}

// The attachments the engine has open: a register's read holds one of its own for its snapshot.
int attachments(const QSqlDatabase &db)
{
    // Counts rows in the engine's monitoring table of attachments. Tests take the count while idle
    // and compare against it, so only the one extra attachment a running fill holds matters, not
    // the absolute number.
    return Sql::scalar(db, QStringLiteral("select count(*) from MON$ATTACHMENTS")).toInt();
}

// The register's rows as the grid shows them: date, name, amount and running balance.
QStringList shownRows(const TDBLedger *grid)
{
    QStringList rows;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        rows << QStringList{shown(grid, 0, 0, row), shown(grid, 0, 1, row), shown(grid, 0, 2, row),
                            shown(grid, 0, 3, row), shown(grid, 0, 4, row)}
                    .join(QLatin1Char(' '));
    return rows;
}

// The same rows read at once by the one-pass reader, formatted as the grid shows them, and the ending balance.
std::pair<QStringList, QString> readAtOnce(Tdm &dm, int accountId)
{
    QStringList rows;
    // RegisterReader walks the account's rows in one pass, calling back for each, and returns the
    // ending balance. An absent increase or decrease becomes an empty string, so each string lines
    // up with shownRows for a row-by-row comparison.
    const Currency ending = RegisterReader(dm, accountId).read([&rows](const RegisterRow &row) {
        rows << QStringList{TextUtils::shortDate(row.date), row.name, row.increase ? row.increase->format() : QString(),
                            row.decrease ? row.decrease->format() : QString(), row.balance.format()}
                    .join(QLatin1Char(' '));
    });
    return {rows, ending.format()};
}

bool finishesFill(const TRegisterForm &form)
{
    // Processes events while it waits, so pending slices can arrive. Returns false after 60
    // seconds, and QVERIFY then fails instead of the test hanging.
    return QTest::qWaitFor([&form] { return !form.model()->isFilling(); }, 60000);
}

} // namespace

// Each slot builds its own fixture and forms, so no state carries over between tests. Each _data
// slot feeds rows to the slot of the same name.
class TestRegisterForms : public QObject {
    Q_OBJECT

private slots:
    // An empty caption means the test only checks that some window title is set, for accounts
    // whose title is not pinned here.
    void captionsByAccount_data()
    {
        QTest::addColumn<int>("account");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("increase");
        QTest::addColumn<QString>("decrease");
        QTest::newRow("cash") << 100 << "Cash in Bank"
                              << "Deposit"
                              << "Payment";
        QTest::newRow("campaign loans") << 300 << ""
                                        << "Loan Amt"
                                        << "Payment";
        QTest::newRow("unpaid bills") << 400 << "Accounts Payable"
                                      << "Billed"
                                      << "Paid";
        QTest::newRow("individual contributions") << 210 << ""
                                                  << "Contribution"
                                                  << "Refund";
        QTest::newRow("operating expenses") << 700 << "Operating Expenses"
                                            << "Increase"
                                            << "Decrease";
    }

    void captionsByAccount()
    {
        QFETCH(int, account);
        QFETCH(QString, caption);
        QFETCH(QString, increase);
        QFETCH(QString, decrease);
        RegisterFixture f;
        TRegisterForm form(*f.dm, account);
        if (!caption.isEmpty())
            QCOMPARE(form.windowTitle(), caption);
        QVERIFY(!form.windowTitle().isEmpty());
        const QStringList first{title(form.grid(), 0, 0), title(form.grid(), 0, 1), title(form.grid(), 0, 2),
                                title(form.grid(), 0, 3), title(form.grid(), 0, 4)};
        QCOMPARE(first, (QStringList{"Date", "Name", increase, decrease, "Balance"}));
        const QStringList second{title(form.grid(), 1, 0), title(form.grid(), 1, 1), title(form.grid(), 1, 2)};
        QCOMPARE(second, (QStringList{"Ref/Chk", "Account", "Memo"}));
        // A new fixture has no transactions, so the ending balance starts at $0.00.
        QCOMPARE(form.endingBalanceLabel()->text(), QStringLiteral("$0.00"));
    }

    void depositsAndPaymentsOfCash()
    {
        RegisterFixture f;
        // A 500.00 contribution into cash, then 120.00 paid out, gives running balances of 500.00
        // and 380.00; the latter is also the ending balance.
        f.add(f.pat, 210, 100, March1, "500.00");
        f.add(f.vendor, 100, 700, March2, "120.00", 0, QStringLiteral("Yard signs"));
        TRegisterForm form(*f.dm, 100);
        const TDBLedger *grid = form.grid();
        QCOMPARE(form.model()->rowCount(), 2);
        QCOMPARE(shown(grid, 0, 0, 0), QStringLiteral("03/01/2018"));
        QCOMPARE(shown(grid, 0, 1, 0), QStringLiteral("O'NEIL, PAT"));
        QCOMPARE(shown(grid, 0, 2, 0), QStringLiteral("$500.00"));
        QCOMPARE(shown(grid, 0, 3, 0), QString());
        QCOMPARE(shown(grid, 0, 4, 0), QStringLiteral("$500.00"));
        QCOMPARE(shown(grid, 1, 1, 0), QStringLiteral("Individual Contributions"));
        QCOMPARE(shown(grid, 0, 2, 1), QString());
        QCOMPARE(shown(grid, 0, 3, 1), QStringLiteral("$120.00"));
        QCOMPARE(shown(grid, 0, 4, 1), QStringLiteral("$380.00"));
        QCOMPARE(shown(grid, 1, 1, 1), QStringLiteral("Operating Expenses"));
        QCOMPARE(shown(grid, 1, 2, 1), QStringLiteral("Yard signs"));
        QCOMPARE(form.endingBalanceLabel()->text(), QStringLiteral("$380.00"));
        // A non-negative ending balance is drawn in black; sameDateRowsAndNegativeBalances covers
        // the red case.
        QCOMPARE(form.endingBalanceLabel()->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(grid->rowDef(0)->cellDef(0)->alignment(), Qt::AlignHCenter);
    }

    void billedAndPaid()
    {
        RegisterFixture f;
        // The bill raises account 400 by 300.00 and the 100.00 payment lowers it, leaving 200.00.
        // The payment row carries the 1001 reference that payBill passes.
        const int bill = f.add(f.vendor, 400, 700, March1, "300.00");
        f.payBill(bill, "100.00", March2);
        TRegisterForm form(*f.dm, 400);
        QCOMPARE(form.model()->rowCount(), 2);
        QCOMPARE(shown(form.grid(), 0, 2, 0), QStringLiteral("$300.00"));
        QCOMPARE(shown(form.grid(), 0, 3, 0), QString());
        QCOMPARE(shown(form.grid(), 0, 2, 1), QString());
        QCOMPARE(shown(form.grid(), 0, 3, 1), QStringLiteral("$100.00"));
        QCOMPARE(shown(form.grid(), 1, 0, 1), QStringLiteral("1001"));
        QCOMPARE(form.endingBalanceLabel()->text(), QStringLiteral("$200.00"));
    }

    void sameDateRowsAndNegativeBalances()
    {
        RegisterFixture f;
        // Added out of date order. Rows are expected by date, with the two March2 rows in the
        // order they were added: 50.00, then +100.00 = 150.00, -30.00 = 120.00 and -200.00 =
        // -80.00.
        const int deposit = f.add(f.pat, 210, 100, March2, "100.00");
        const int payment = f.add(f.vendor, 100, 700, March2, "30.00");
        const int earlier = f.add(f.smith, 210, 100, March1, "50.00");
        const int overdraft = f.add(f.vendor, 100, 700, March3, "200.00");
        TRegisterForm form(*f.dm, 100);
        QList<int> order;
        QStringList balances;
        for (int row = 0; row < form.model()->rowCount(); ++row) {
            order << form.model()->rows().at(row).transId;
            balances << shown(form.grid(), 0, 4, row);
        }
        QCOMPARE(order, (QList<int>{earlier, deposit, payment, overdraft}));
        QCOMPARE(balances, (QStringList{"$50.00", "$150.00", "$120.00", "-$80.00"}));
        // Row 2's positive balance has no colour of its own; only the negative row 3 is red.
        QVERIFY(!balanceColour(form, 2).isValid());
        QCOMPARE(balanceColour(form, 3), QColor(Qt::red));
        QCOMPARE(form.endingBalanceLabel()->text(), QStringLiteral("-$80.00"));
        QCOMPARE(form.endingBalanceLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
    }

    void deleteBillPaymentResetsPaid_data()
    {
        QTest::addColumn<int>("account");
        QTest::addColumn<QString>("how");
        // The same delete reached three ways, from the cash side and from the unpaid bills side of
        // the payment.
        QTest::newRow("button in cash") << 100 << "button";
        QTest::newRow("menu in unpaid bills") << 400 << "menu";
        QTest::newRow("Delete key in unpaid bills") << 400 << "key";
    }

    void deleteBillPaymentResetsPaid()
    {
        QFETCH(int, account);
        QFETCH(QString, how);
        RegisterFixture f;
        const int bill = f.add(f.vendor, 400, 700, March1, "300.00");
        // A payment of the whole 300.00 marks the bill paid, so the test can see the flag revert.
        const int payment = f.payBill(bill, "300.00", March2);
        QCOMPARE(f.paid(bill), QStringLiteral("T"));
        TRegisterForm form(*f.dm, account);
        form.show();
        form.grid()->setCurrentRow(form.model()->rowOf(payment));
        // Clears earlier prompts so the log holds only the delete confirmation, then queues Ok as
        // its answer.
        f.prompts.clear();
        f.prompts.queueAnswer(Prompts::Ok);
        if (how == QLatin1String("button"))
            QTest::mouseClick(button(form, "DeleteBtn"), Qt::LeftButton);
        else if (how == QLatin1String("menu"))
            menuItem(form, "DeleteTransaction1")->trigger();
        else
            QTest::keyClick(form.grid(), Qt::Key_Delete);
        // Exactly one question was asked, and it was a confirmation.
        QCOMPARE(f.prompts.questions(), QStringList{TRegisterForm::DeleteQuestion});
        QCOMPARE(f.prompts.entries().first().kind, Prompts::Kind::Confirmation);
        QCOMPARE(f.rowsInStore(payment), 0);
        // Deleting the payment sets the bill's PAID back to F, and the row leaves the model.
        QCOMPARE(f.paid(bill), QStringLiteral("F"));
        QCOMPARE(form.model()->rowOf(payment), -1);
        // The current row moves to the last remaining row.
        QCOMPARE(form.grid()->currentRow(), form.model()->rowCount() - 1);
    }

    void deleteDebtPaymentResetsPaid()
    {
        RegisterFixture f;
        // A debt paid in full through payDebtTransaction. Deleting that payment from the cash
        // register must reset the debt's PAID just as it does a bill's.
        const int debt = f.add(f.vendor, 630, 1, March1, "80.00");
        int payment = 0;
        f.store().payDebtTransaction(debt, f.vendor, QString(), QString(), *Currency::parse(QStringLiteral("80.00")),
                                     March2, &payment);
        QCOMPARE(f.paid(debt), QStringLiteral("T"));
        TRegisterForm form(*f.dm, 100);
        // The form is never shown; deleteTransaction acts on the current row all the same.
        form.grid()->setCurrentRow(form.model()->rowOf(payment));
        f.prompts.queueAnswer(Prompts::Ok);
        form.deleteTransaction();
        QCOMPARE(f.rowsInStore(payment), 0);
        QCOMPARE(f.paid(debt), QStringLiteral("F"));
    }

    void deleteCancelledKeepsRow()
    {
        RegisterFixture f;
        const int id = f.add(f.pat, 210, 100, March1, "500.00");
        TRegisterForm form(*f.dm, 100);
        // Cancel answers the same question, and nothing changes: the stored row, the row count and
        // the ending balance stay.
        f.prompts.queueAnswer(Prompts::Cancel);
        QTest::mouseClick(button(form, "DeleteBtn"), Qt::LeftButton);
        QCOMPARE(f.prompts.questions(), QStringList{TRegisterForm::DeleteQuestion});
        QCOMPARE(f.rowsInStore(id), 1);
        QCOMPARE(form.model()->rowCount(), 1);
        QCOMPARE(form.endingBalanceLabel()->text(), QStringLiteral("$500.00"));
    }

    void deleteOfLinkedRowIsRefused()
    {
        RegisterFixture f;
        const int bill = f.add(f.vendor, 400, 700, March1, "300.00");
        f.payBill(bill, "100.00", March2);
        TRegisterForm form(*f.dm, 400);
        // The bill has a payment linked to it, so the delete is refused with a message and the
        // bill stays in the store and the grid.
        form.grid()->setCurrentRow(form.model()->rowOf(bill));
        f.prompts.queueAnswer(Prompts::Ok);
        form.deleteTransaction();
        QCOMPARE(f.prompts.messages(),
                 QStringList{
                     QStringLiteral("Transaction linked to another transaction.\nDelete linked transaction first !")});
        QCOMPARE(f.rowsInStore(bill), 1);
        QCOMPARE(form.model()->rowCount(), 2);
    }

    void emptyRegisterAsksNothing()
    {
        RegisterFixture f;
        TRegisterForm form(*f.dm, 100);
        int edits = 0;
        // With no rows, both commands must return before asking anything or reaching the edit
        // screen; the lambda counts any call that gets through.
        f.screens.edit = [&](int, std::optional<int>, QWidget *) { return bool(++edits); };
        form.deleteTransaction();
        form.editTransaction();
        QCOMPARE(f.prompts.entries().size(), 0);
        QCOMPARE(edits, 0);
    }

    void editRoutesByKind_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("destination");
        QTest::addColumn<int>("kind"); // -1: the general screen
        // The kind the edit screen should receive for each source and destination; -1 in the data
        // becomes nullopt below.
        QTest::newRow("individual contribution") << 210 << 100 << 0;
        QTest::newRow("cash expense") << 100 << 700 << 27;
        QTest::newRow("party contribution") << 222 << 100 << -1;
    }

    void editRoutesByKind()
    {
        QFETCH(int, source);
        QFETCH(int, destination);
        QFETCH(int, kind);
        RegisterFixture f;
        const int id = f.add(f.pat, source, destination, March1, "75.00");
        TRegisterForm form(*f.dm, 100);
        form.show();
        QList<std::pair<int, std::optional<int>>> calls;
        QWidget *parent = nullptr;
        // Records every call and the parent widget. Each of the three paths below must reach it
        // once, with the same id and kind and with the form as parent.
        f.screens.edit = [&](int transId, std::optional<int> k, QWidget *p) {
            calls.append({transId, k});
            parent = p;
            return true;
        };
        const std::optional<int> expected = kind < 0 ? std::nullopt : std::optional<int>(kind);
        QTest::mouseClick(button(form, "EditBtn"), Qt::LeftButton);
        menuItem(form, "EditTransaction1")->trigger();
        // Double-clicks in the middle of row 0's first line.
        QTest::mouseDClick(form.grid()->viewport(), Qt::LeftButton, {}, recordPoint(form.grid(), 0));
        QCOMPARE(calls.size(), 3);
        for (const auto &call : std::as_const(calls)) {
            QCOMPARE(call.first, id);
            QCOMPARE(call.second, expected);
        }
        QCOMPARE(parent, &form);
    }

    void editRefreshesBillPaidAfterwards()
    {
        RegisterFixture f;
        const int bill = f.add(f.vendor, 400, 700, March1, "300.00");
        const int payment = f.payBill(bill, "100.00", March2);
        // 100.00 of a 300.00 bill leaves it unpaid.
        QCOMPARE(f.paid(bill), QStringLiteral("F"));
        TRegisterForm form(*f.dm, 100);
        form.grid()->setCurrentRow(form.model()->rowOf(payment));
        // The screen raises the payment to the whole bill.
        f.screens.edit = [&](int transId, std::optional<int>, QWidget *) {
            f.dm->execute(QStringLiteral("update TRANSACT set AMOUNT=300 where TRANSID=%1").arg(transId));
            return true;
        };
        // After the screen returns, the form updates the bill's PAID from the edited amount, so it
        // reads T with no further call.
        form.editTransaction();
        QCOMPARE(f.paid(bill), QStringLiteral("T"));
    }

    void editWithoutScreenSaysSo()
    {
        RegisterFixture f;
        f.add(f.pat, 210, 100, March1, "75.00");
        TRegisterForm form(*f.dm, 100);
        // The fixture sets no edit screen, so the form shows this message instead of editing.
        form.editTransaction();
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Not yet implemented")});
    }

    void filterKeepsEndingBalance()
    {
        RegisterFixture f;
        f.add(f.smith, 210, 100, March1, "100.00");
        const int smithers = f.add(f.smithers, 210, 100, March2, "40.00");
        f.add(f.pat, 210, 100, March3, "25.00");
        f.add(f.vendor, 100, 700, March3, "15.00");
        TRegisterForm form(*f.dm, 100);
        QStringList asked;
        // smith* matches SMITH, JOHN and SMITHERS, WAYLON but neither of the other names.
        std::optional<QString> answer = QStringLiteral("smith*");
        // The filter screen receives the last text used (empty the first time) and returns an
        // optional answer; nullopt stands for a cancelled prompt.
        f.screens.nameFilter = [&](const QString &last, QWidget *) {
            asked << last;
            return answer;
        };
        QTest::mouseClick(button(form, "FilterBtn"), Qt::LeftButton);
        QCOMPARE(form.model()->rowCount(), 2);
        QCOMPARE(shown(form.grid(), 0, 1, 0), QStringLiteral("SMITH, JOHN"));
        QCOMPARE(shown(form.grid(), 0, 1, 1), QStringLiteral("SMITHERS, WAYLON"));
        // Running balances stay those of the whole account.
        QCOMPARE(shown(form.grid(), 0, 4, 1), QStringLiteral("$140.00"));
        QCOMPARE(form.filterLabel()->text(), QStringLiteral("(Name='smith*')"));
        // The ending balance is the whole account's: 100 + 40 + 25 - 15 = 150, not the filtered
        // rows' 140.
        QCOMPARE(form.endingBalanceLabel()->text(), QStringLiteral("$150.00"));

        // A cancelled prompt changes nothing; the next one starts from the last text.
        answer = std::nullopt;
        form.filter();
        QCOMPARE(asked, (QStringList{QString(), QStringLiteral("smith*")}));
        QCOMPARE(form.model()->rowCount(), 2);

        // The filter survives a change to the ledger.
        form.grid()->setCurrentRow(form.model()->rowOf(smithers));
        // Adding a transaction reloads the register. The new SMITH, JOHN row passes the filter,
        // giving 3 rows; the current row stays on the same transaction; the ending balance becomes
        // 160.00.
        f.add(f.smith, 210, 100, March3, "10.00");
        QCOMPARE(form.model()->rowCount(), 3);
        QCOMPARE(form.currentTransId(), smithers);
        QCOMPARE(form.endingBalanceLabel()->text(), QStringLiteral("$160.00"));

        QTest::mouseClick(button(form, "ClearFilterBtn"), Qt::LeftButton);
        // All five transactions return, and the selection follows its transaction id rather than
        // its row number.
        QCOMPARE(form.model()->rowCount(), 5);
        QCOMPARE(form.filterLabel()->text(), QString());
        QCOMPARE(form.currentTransId(), smithers);
    }

    void refreshKeepsCurrentRow()
    {
        RegisterFixture f;
        const int a = f.add(f.pat, 210, 100, March2, "10.00");
        const int b = f.add(f.smith, 210, 100, March3, "20.00");
        const int c = f.add(f.smithers, 210, 100, March3, "30.00");
        TRegisterForm form(*f.dm, 100);
        form.grid()->setCurrentRow(form.model()->rowOf(b));
        // A March1 payment sorts ahead of the other three and pushes b down a row; the current row
        // follows b. Ending balance: 10 + 20 + 30 - 5 = 55.
        f.add(f.vendor, 100, 700, March1, "5.00");
        QCOMPARE(form.model()->rowCount(), 4);
        QCOMPARE(form.currentTransId(), b);
        QCOMPARE(form.endingBalanceLabel()->text(), QStringLiteral("$55.00"));
        // A row that is gone leaves the register on its last row.
        f.dm->execute(QStringLiteral("delete from TRANSACT where TRANSID=%1").arg(b));
        // The rows are now the payment, a and c. With b gone, the current row falls to the last
        // row, index 2, which is c, and a stays at row 1.
        f.dm->refreshLedgerViews();
        QCOMPARE(form.grid()->currentRow(), 2);
        QCOMPARE(form.currentTransId(), c);
        QCOMPARE(form.model()->rowOf(a), 1);
    }

    void balanceColumnsFollowTheSettings()
    {
        RegisterFixture f;
        f.add(f.pat, 210, 100, March1, "10.00");
        // Both options are off before the forms are built. The changes below show that each open
        // form follows its own option and ignores the other.
        f.dm->options().setShowBalancesInLedger(false);
        f.dm->options().setShowBalancesInAccounts(false);
        TRegisterForm reg(*f.dm, 100);
        TAccountsListForm list(*f.dm);
        QVERIFY(!reg.balancesShown());
        // A hidden balance column has an empty rectangle.
        QVERIFY(reg.balanceCell()->rect().isEmpty());
        QVERIFY(!list.balancesShown());
        // The ending balance is there either way.
        QCOMPARE(reg.endingBalanceLabel()->text(), QStringLiteral("$10.00"));

        f.dm->options().setShowBalancesInLedger(true);
        QVERIFY(reg.balancesShown());
        QVERIFY(!reg.balanceCell()->rect().isEmpty());
        QVERIFY(!list.balancesShown());
        f.dm->options().setShowBalancesInAccounts(true);
        QVERIFY(list.balancesShown());
        f.dm->options().setShowBalancesInLedger(false);
        QVERIFY(!reg.balancesShown());
    }

    void accountsListColumnsAndRefresh()
    {
        RegisterFixture f;
        TAccountsListForm list(*f.dm);
        QCOMPARE(list.windowTitle(), QStringLiteral("Accounts List"));
        const TDBLedger *grid = list.grid();
        const QStringList titles{title(grid, 0, 0), title(grid, 0, 1), title(grid, 0, 2), title(grid, 0, 3)};
        QCOMPARE(titles, (QStringList{"#", "Account", "Type", "Balance"}));
        QCOMPARE(list.balanceCell()->alignment(), Qt::AlignRight);
        // The balance heading cannot be clicked, which accountsListSortClicks depends on.
        QVERIFY(!list.balanceCell()->allowClickTitle());

        list.selectAccount(700);
        const int row700 = list.model()->rowOf(700);
        QCOMPARE(shown(grid, 0, 0, row700), QStringLiteral("700"));
        QCOMPARE(shown(grid, 0, 1, row700), QStringLiteral("Operating Expenses"));
        // The payment out of cash shows on account 100 as -12.50, and the list keeps account 700
        // selected through the refresh.
        f.add(f.vendor, 100, 700, March1, "12.50");
        QCOMPARE(list.selectedAccountId(), 700);
        QCOMPARE(shown(grid, 0, 3, list.model()->rowOf(100)), QStringLiteral("-$12.50"));
    }

    void accountsListSortClicks()
    {
        RegisterFixture f;
        TAccountsListForm list(*f.dm);
        // The list is sized, shown and exposed so the title cells have real rectangles for
        // titlePoint to hit.
        list.resize(600, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        TDBLedger *grid = list.grid();
        using Order = AccountsListModel::SortOrder;
        // sortState 2 on the number cell goes with the initial ascending order by account id;
        // below, 0 is the state of a cell that is not sorted on.
        QCOMPARE(list.numberCell()->sortState(), 2);
        QCOMPARE(list.model()->sortOrder(), Order::AccountID_ASC);
        list.selectAccount(400);

        const auto click = [&](TDBLedgerCellDefItem *cell) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, titlePoint(cell));
        };
        const auto column = [&](int cell) {
            QStringList values;
            for (int row = 0; row < list.model()->rowCount(); ++row)
                values << shown(grid, 0, cell, row);
            return values;
        };
        // Case-insensitive checks that a shown column is in order; equal neighbours pass either
        // way.
        const auto ascending = [](const QStringList &values) {
            return std::is_sorted(values.begin(), values.end(), [](const QString &a, const QString &b) {
                return a.compare(b, Qt::CaseInsensitive) < 0;
            });
        };
        const auto descending = [](const QStringList &values) {
            return std::is_sorted(values.begin(), values.end(), [](const QString &a, const QString &b) {
                return a.compare(b, Qt::CaseInsensitive) > 0;
            });
        };

        // Clicking the sorted heading reverses it. Clicking another heading sorts by that column
        // ascending and clears the first heading's state.
        click(list.numberCell());
        QCOMPARE(list.model()->sortOrder(), Order::AccountID_DSC);
        QVERIFY(descending(column(0)));
        click(list.nameCell());
        QCOMPARE(list.model()->sortOrder(), Order::AccountName_ASC);
        QCOMPARE(list.numberCell()->sortState(), 0);
        QVERIFY(ascending(column(1)));
        click(list.nameCell());
        QCOMPARE(list.model()->sortOrder(), Order::AccountName_DSC);
        QVERIFY(descending(column(1)));
        click(list.typeCell());
        QCOMPARE(list.model()->sortOrder(), Order::AccountType_ASC);
        QVERIFY(ascending(column(2)));
        click(list.typeCell());
        QCOMPARE(list.model()->sortOrder(), Order::AccountType_DSC);
        QVERIFY(descending(column(2)));
        // A click on the balance heading leaves the order unchanged.
        click(list.balanceCell());
        QCOMPARE(list.model()->sortOrder(), Order::AccountType_DSC);
        // With its state cleared by the earlier clicks, the number heading starts again from
        // ascending.
        click(list.numberCell());
        QCOMPARE(list.model()->sortOrder(), Order::AccountID_ASC);
        QVERIFY(ascending(column(0)));
        // The selection stays on its account through every order.
        QCOMPARE(list.selectedAccountId(), 400);
    }

    // A long register: the window is shown with its columns, a progress line and the first rows while the others
    // arrive a slice at a time; then it has every row with the one-pass reader's balances, the ending balance and
    // the last row current.
    void windowShowsBeforeTheRowsAreIn()
    {
        // Ten deposits total 100.45; minus 150.00 gives -49.55 and plus 33.33 gives -16.22 over 12
        // rows, the ending balance checked below.
        RegisterFixture f;
        addDeposits(f.store(), f.smith, 10);
        f.add(f.vendor, 100, 700, QDate(2018, 4, 20), "150.00");
        f.add(f.pat, 210, 100, QDate(2018, 4, 21), "33.33");
        TRegisterForm form(*f.dm, 100);
        // Three rows per slice, set before refresh so the new read uses it.
        form.model()->setFillSliceRows(3);
        QSignalSpy slices(form.model(), &RegisterModel::fillProgress);
        form.refresh();
        form.show();
        QVERIFY(form.isVisible());
        QVERIFY(form.model()->isFilling());
        // Right after refresh and show, only the first slice is in, and the progress line counts
        // it.
        QCOMPARE(form.model()->rowCount(), 3);
        const QStringList columns{title(form.grid(), 0, 0), title(form.grid(), 0, 1), title(form.grid(), 0, 2),
                                  title(form.grid(), 0, 3), title(form.grid(), 0, 4)};
        QCOMPARE(columns, (QStringList{"Date", "Name", "Deposit", "Payment", "Balance"}));
        QVERIFY(form.progressLabel()->isVisible());
        QCOMPARE(form.progressLabel()->text(), QStringLiteral("Reading rows... 3"));
        // The ending balance waits for the last row.
        QCOMPARE(form.endingBalanceLabel()->text(), QString());

        QVERIFY(finishesFill(form));
        // 3, 6, 9 and 12 rows, then the end.
        QCOMPARE(slices.size(), 5);
        QVERIFY(!form.progressLabel()->isVisible());
        const auto [rows, ending] = readAtOnce(*f.dm, 100);
        QCOMPARE(rows.size(), 12);
        QCOMPARE(shownRows(form.grid()), rows);
        QCOMPARE(form.endingBalanceLabel()->text(), ending);
        QCOMPARE(ending, QStringLiteral("-$16.22"));
        // With no row chosen during the fill, the last row (index 11) becomes current.
        QCOMPARE(form.grid()->currentRow(), 11);
    }

    // Esc while the rows arrive closes the window and ends the read, its snapshot with it; once the rows are in,
    // Esc leaves the window open.
    void escapeDuringFill_data()
    {
        QTest::addColumn<bool>("inMainWindow");
        QTest::newRow("on its own") << false;
        QTest::newRow("in the main window") << true;
    }

    void escapeDuringFill()
    {
        QFETCH(bool, inMainWindow);
        // Starts the whole main form with this committee as the last one used and the splash
        // turned off.
        MainFormFixture fixture;
        fixture.insertCommittee();
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        fixture.setting(QStringLiteral("General"), QStringLiteral("LastOrg"), QStringLiteral("123-4567"));
        auto main = fixture.startForm();
        main->show();
        Tdm &dm = fixture.dm();
        // Nine deposits from a new name, made through the main form's data module.
        addDeposits(dm.transactions(), Fixtures::insertName(dm.qeldb(), QStringLiteral("123-4567"), 1, 1, "DOE, JO"),
                    9);
        fixture.prompts.clear();

        std::unique_ptr<TRegisterForm> own;
        QPointer<TRegisterForm> form;
        if (inMainWindow) {
            form = qobject_cast<TRegisterForm *>(main->showChildWindow(ChildWindowList::Register, 100));
        } else {
            own = std::make_unique<TRegisterForm>(dm, 100);
            own->show();
            form = own.get();
        }
        QVERIFY(form);
        QCOMPARE(form->model()->rowCount(), 9);
        // Taken while no fill runs; a running fill should add exactly one attachment.
        const int idle = attachments(dm.qeldb());
        // Esc with every row in leaves the window open and, in the main window, still listed as a
        // child.
        QTest::keyClick(form->grid(), Qt::Key_Escape);
        QVERIFY(form && form->isVisible());
        if (inMainWindow)
            QVERIFY(main->findChildWindow(ChildWindowList::Register, 100));

        // Two rows per slice, so a refresh of nine rows is still filling when Esc arrives.
        form->model()->setFillSliceRows(2);
        form->refresh();
        QVERIFY(form->model()->isFilling());
        QCOMPARE(attachments(dm.qeldb()), idle + 1);
        QTest::keyClick(form->grid(), Qt::Key_Escape);
        // Esc ends the read at once, releasing its attachment before the window closes.
        QCOMPARE(attachments(dm.qeldb()), idle);
        if (inMainWindow) {
            // The MDI child can disappear later, after further events, so the check is retried.
            QTRY_VERIFY(!main->findChildWindow(ChildWindowList::Register, 100));
        } else {
            QVERIFY(!form->isVisible());
            QVERIFY(!form->model()->isFilling());
            // Lets any queued events run. The count stays at the first slice's 2, showing that no
            // rows arrive after the read ended.
            QCoreApplication::processEvents();
            QCOMPARE(form->model()->rowCount(), 2);
        }
        // Closing a read in progress raises no error message.
        QCOMPARE(fixture.prompts.messages(), QStringList());
    }

    // The user's choice during a fill stands: moving to a row keeps the fill from going to the last row, and the
    // reloads that follow (another change to the ledger, while rows still arrive) start the read over and select
    // that row again when it comes back, without doubling a row or keeping a read open.
    void reloadDuringFillKeepsTheSelection()
    {
        RegisterFixture f;
        const QList<int> ids = addDeposits(f.store(), f.smith, 12);
        TRegisterForm form(*f.dm, 100);
        form.show();
        const int idle = attachments(f.dm->qeldb());
        form.model()->setFillSliceRows(2);
        form.refresh();
        // Waits until at least three slices are in, then moves to row 3 by keyboard. A row chosen
        // by the user keeps the fill from moving to the last row when it ends.
        QVERIFY(QTest::qWaitFor([&] { return form.model()->rowCount() >= 6; }, 60000));
        QVERIFY(form.model()->isFilling());
        form.grid()->setFocus();
        form.grid()->setCurrentRow(0);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(form.grid(), Qt::Key_Down);
        QCOMPARE(form.currentTransId(), ids.at(3));
        QVERIFY(finishesFill(form));
        QCOMPARE(form.currentTransId(), ids.at(3));

        // Two changes: the second comes while the first one's rows arrive.
        f.add(f.pat, 210, 100, March1, "1.00");
        // The add reloads the register: the read starts over and shows its first slice of 2 rows.
        QVERIFY(form.model()->isFilling());
        QCOMPARE(form.model()->rowCount(), 2);
        QVERIFY(QTest::qWaitFor([&] { return form.model()->rowCount() >= 4; }, 60000));
        f.add(f.pat, 210, 100, March2, "2.00");
        QVERIFY(form.model()->isFilling());
        // ids.at(3) comes back at row 5, because the two March rows sort ahead of the April
        // deposits: 3 + 2 = 5.
        QVERIFY(QTest::qWaitFor([&] { return form.model()->rowOf(ids.at(3)) >= 0; }, 60000));
        QCOMPARE(form.currentTransId(), ids.at(3));
        QVERIFY(finishesFill(form));
        QCOMPARE(form.currentTransId(), ids.at(3));
        QCOMPARE(form.grid()->currentRow(), 5);
        const auto [rows, ending] = readAtOnce(*f.dm, 100);
        // 12 deposits plus the 2 new rows. Matching the one-pass read shows that the restarted
        // reads doubled no row.
        QCOMPARE(rows.size(), 14);
        QCOMPARE(shownRows(form.grid()), rows);
        QCOMPARE(form.endingBalanceLabel()->text(), ending);
        // Back at the idle count, so neither interrupted read left its attachment open.
        QCOMPARE(attachments(f.dm->qeldb()), idle);
        QCOMPARE(f.prompts.messages(), QStringList());
    }

    // A name filter chosen while the rows arrive starts the read over and shows only its rows as they come, with
    // the whole account's balances; the ending balance comes at the end.
    void filterDuringFill()
    {
        RegisterFixture f;
        addDeposits(f.store(), f.smith, 4);
        addDeposits(f.store(), f.pat, 4);
        addDeposits(f.store(), f.smithers, 4);
        TRegisterForm form(*f.dm, 100);
        // The whole register's rows, captured before the filter with the whole account's balances,
        // to compare against.
        const QStringList whole = shownRows(form.grid());
        form.model()->setFillSliceRows(2);
        form.refresh();
        QVERIFY(form.model()->isFilling());
        f.screens.nameFilter = [](const QString &, QWidget *) {
            return std::optional<QString>(QStringLiteral("smith*"));
        };
        // Filtering while the read still runs starts it over with the filter, and the ending
        // balance stays empty until the read ends.
        QTest::mouseClick(button(form, "FilterBtn"), Qt::LeftButton);
        QVERIFY(form.model()->isFilling());
        QCOMPARE(form.endingBalanceLabel()->text(), QString());
        QVERIFY(finishesFill(form));
        QStringList smiths;
        // The rows of SMITH, JOHN and SMITHERS, WAYLON, 4 each, with their unfiltered running
        // balances.
        for (const QString &row : whole)
            if (row.contains(QLatin1String(" SMITH")))
                smiths << row;
        QCOMPARE(smiths.size(), 8);
        QCOMPARE(shownRows(form.grid()), smiths);
        QCOMPARE(form.filterLabel()->text(), QStringLiteral("(Name='smith*')"));
        QCOMPARE(form.endingBalanceLabel()->text(), readAtOnce(*f.dm, 100).second);
    }

    void accountsCommandAndOpeningRegisters()
    {
        MainFormFixture fixture;
        fixture.insertCommittee();
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        fixture.setting(QStringLiteral("General"), QStringLiteral("LastOrg"), QStringLiteral("123-4567"));
        auto form = fixture.startForm();
        form->show();
        fixture.prompts.clear();
        QMdiArea *area = form->mdiArea();

        // The action and the command each open the accounts list, yet only one subwindow results.
        form->action(QStringLiteral("Accounts1"))->trigger();
        form->runCommand(QStringLiteral("Accounts1"));
        QCOMPARE(area->subWindowList().size(), 1);
        QMdiSubWindow *listWindow = form->findChildWindow(ChildWindowList::AccountsList);
        QVERIFY(listWindow);
        auto *list = qobject_cast<TAccountsListForm *>(listWindow->widget());
        QVERIFY(list);
        QCOMPARE(listWindow->windowTitle(), QStringLiteral("Accounts List"));

        list->selectAccount(700);
        // OpenBtn opens a register for the selected account 700 as a second subwindow titled with
        // the account's name.
        QTest::mouseClick(button(*list, "OpenBtn"), Qt::LeftButton);
        QCOMPARE(area->subWindowList().size(), 2);
        QMdiSubWindow *registerWindow = form->findChildWindow(ChildWindowList::Register, 700);
        QVERIFY(registerWindow);
        QCOMPARE(registerWindow->windowTitle(), QStringLiteral("Operating Expenses"));
        QVERIFY(qobject_cast<TRegisterForm *>(registerWindow->widget()));

        // Opening it again brings the open register to the front.
        area->setActiveSubWindow(listWindow);
        QCOMPARE(area->activeSubWindow(), listWindow);
        // A double-click on the list's current row, still account 700, activates the open register
        // instead of adding another.
        QTest::mouseDClick(list->grid()->viewport(), Qt::LeftButton, {},
                           recordPoint(list->grid(), list->grid()->currentRow()));
        QCOMPARE(area->subWindowList().size(), 2);
        QCOMPARE(area->activeSubWindow(), registerWindow);

        list->selectAccount(100);
        // open() with account 100 selected adds a third window.
        list->open();
        QCOMPARE(area->subWindowList().size(), 3);
        QVERIFY(form->findChildWindow(ChildWindowList::Register, 100));
        QCOMPARE(fixture.prompts.messages(), QStringList());
        // Closes every child window while the main form still exists, before the test's objects
        // are destroyed.
        form->closeAllChildWindows();
    }
};

QEL_TEST(TestRegisterForms)
#include "tst_registerforms.moc"
