/*
 * Tests MasterSettlement, which lists open master transactions (bills, transferred debts and
 * loans) with their linked sums and posts settlements against the selected one. Each test writes
 * rows straight into the fixture database with addRow and links them to a master through its
 * returned id. It then builds a MasterSettlement from a SettlementSetup picked by screen name or
 * command. load() must run before list(), settle() or next() are used. Data-driven tests pair a
 * _data function, which declares columns and rows, with a body that fetches them. The bodies check
 * the shown rows, the prompts raised, the focus field and the stored records.
 */
#include "EntryFixture.h"
#include "TestMain.h"

#include "entry/MasterSettlement.h"
#include "ledger/Accounts.h"
#include "ledger/CommandTable.h"

#include <QAbstractItemModelTester>

#include <algorithm>

// Registering the enums lets QTest data columns carry them and QCOMPARE print them.
Q_DECLARE_METATYPE(MasterSettlement::Field)
Q_DECLARE_METATYPE(Prompts::Kind)

namespace {

using namespace Account;

// Each pair is {source, destination}. addRow passes them in that order, and the posted-record
// checks below compare source with the debit account and destination with the credit account.
constexpr AccountPair Bill{UnpaidBills, OperatingExpenses};
constexpr AccountPair BillPayment{Cash, UnpaidBills};
constexpr AccountPair VendorCredit{OperatingExpenses, UnpaidBills};
constexpr AccountPair Debt{TransferredDebts, DebtCounterAccount};
constexpr AccountPair DebtPayment{Cash, TransferredDebts};
// Campaign loans, their repayments and interest share the CampaignLoans account. Interest adds to
// a loan's balance and repayments take from it.
constexpr AccountPair CampaignLoan{CampaignLoans, Cash};
constexpr AccountPair Repayment{Cash, CampaignLoans};
constexpr AccountPair Interest{CampaignLoans, AccruedInterest};
// Loans made by the committee run the other way from campaign loans: Cash is the source of the
// loan and the destination of its repayment.
constexpr AccountPair CommitteeLoan{Cash, LoansMade};
constexpr AccountPair CommitteeRepayment{LoansMade, Cash};

// Parses the literal dates in test data, such as "11/08/2016", into QDate.
const QString DateFormat = QStringLiteral("MM/dd/yyyy");

// Writes a row straight into TRANSACT; `master` 0 links the row to itself.
int addRow(EntryFixture &f, int nameId, AccountPair pair, const QDate &date, qint64 cents, int master = 0,
           const QString &paid = QString(), const QString &memo = QString(),
           const QString &filerId = QLatin1String(EntryFixture::FilerId))
{
    // Returns the new row's id. Later rows pass that id as `master` to count against it. Memo and
    // paid are handed to insertTransaction in the reverse of this function's order.
    return Fixtures::insertTransaction(f.dm->qeldb(), filerId, nameId, pair.source, pair.destination, date, cents,
                                       master, memo, paid);
}

// Maps the test's screen names to setups. Any name not matched, including "committee", falls
// through to the committee loan repayment screen.
SettlementSetup setupNamed(const QString &screen)
{
    if (screen == QLatin1String("bill"))
        return SettlementSetup::payBill();
    if (screen == QLatin1String("debt"))
        return SettlementSetup::payDebt();
    if (screen == QLatin1String("credit"))
        return SettlementSetup::receiveCredit();
    // The optional from forCommand is dereferenced, as is the command lookup, so these command
    // names must exist and must have a settlement screen.
    if (screen == QLatin1String("repay"))
        return *SettlementSetup::forCommand(*transactionCommand(QStringLiteral("CandidateLoanRepay")));
    if (screen == QLatin1String("interest"))
        return *SettlementSetup::forCommand(*transactionCommand(QStringLiteral("CandidateLoanInterest")));
    if (screen == QLatin1String("otherLoan"))
        return *SettlementSetup::forCommand(*transactionCommand(QStringLiteral("OtherLoanRepay")));
    return SettlementSetup::committeeLoanRepayment();
}

// The list as shown, one "|"-joined line per row.
QStringList shownRows(const MasterListModel &model)
{
    QStringList lines;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

// Column titles as the list reports them in its horizontal header.
QStringList headers(const MasterListModel &model)
{
    QStringList titles;
    for (int column = 0; column < model.columnCount(); ++column)
        titles << model.headerData(column, Qt::Horizontal).toString();
    return titles;
}

} // namespace

// A data-driven test's body runs once per row of its _data function. Each run builds a fresh
// EntryFixture, so no test sees another's rows.
class TestMasterSettlement : public QObject {
    Q_OBJECT

private:
    // One master per screen, dated `day`, with a balance of 20.00 on the bill and the debt, 815.00 on the
    // campaign loan and 400.00 on the committee loan.
    struct Masters {
        // Ids of the master rows. They are 0 until addMasters fills them.
        int bill = 0;
        int debt = 0;
        int loan = 0;
        int committeeLoan = 0;
    };
    // Each master is added with master 0, so it links to itself. The rows after it pass its id and
    // count toward its sums. Bill and debt masters carry PAID "F", so tests can check whether
    // settling flips it to "T".
    static Masters addMasters(EntryFixture &f, const QDate &day)
    {
        Masters m;
        m.bill = addRow(f, EntryFixture::Vendor, Bill, day, 10000, 0, QStringLiteral("F"), QStringLiteral("Flyers"));
        addRow(f, EntryFixture::Vendor, VendorCredit, day, 3000, m.bill);
        addRow(f, EntryFixture::Vendor, BillPayment, day, 5000, m.bill);
        m.debt = addRow(f, EntryFixture::Vendor, Debt, day, 10000, 0, QStringLiteral("F"), QStringLiteral("Old debt"));
        addRow(f, EntryFixture::Vendor, DebtPayment, day, 8000, m.debt);
        m.loan = addRow(f, EntryFixture::Individual, CampaignLoan, day, 100000);
        addRow(f, EntryFixture::Individual, Repayment, day, 20000, m.loan);
        addRow(f, EntryFixture::Individual, Interest, day, 1500, m.loan);
        m.committeeLoan = addRow(f, EntryFixture::Individual, CommitteeLoan, day, 50000);
        addRow(f, EntryFixture::Individual, CommitteeRepayment, day, 10000, m.committeeLoan);
        return m;
    }
    // The credit screen settles against the bill master. Any screen not named here (repay,
    // interest, otherLoan) gets the campaign loan.
    static int masterOf(const Masters &m, const QString &screen)
    {
        if (screen == QLatin1String("bill") || screen == QLatin1String("credit"))
            return m.bill;
        if (screen == QLatin1String("debt"))
            return m.debt;
        if (screen == QLatin1String("committee"))
            return m.committeeLoan;
        return m.loan;
    }

private slots:
    // `ordered` true means the rows must come in exactly the listed order. False means both lists
    // are sorted before comparing, so only the set of rows is checked.
    void listsMastersWithTheirSums_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("ordered");

        const QStringList billTitles = {"Date", "Name", "Amount", "Payments", "Credits", "Balance"};
        // ACME's 100.00 bill less its 50.00 payment and 30.00 credit leaves 20.00. Another
        // committee's 70.00 payment on it is not counted. WIDGET's 25.00 has nothing linked. The
        // credited, paid and to-the-cent bills reach zero and are left out.
        QTest::newRow("pay bill: balance above 0, by name")
            << "bill" << billTitles
            << QStringList{"03/01/2018|ACME PRINTING|$100.00|$50.00|$30.00|$20.00",
                           "03/10/2018|WIDGET CORP|$25.00|$0.00|$0.00|$25.00"}
            << true;
        // ACME's 500.00 debt paid 600.00 shows -100.00 and stays listed. The paid-off debt drops
        // out. The bank's 10.00 vendor credit does not reduce its 300.00 debt.
        QTest::newRow("pay transferred debt: balance not 0, overpaid included, credits ignored")
            << "debt" << QStringList{"Date", "Name", "Amount", "Payments", "Balance"}
            << QStringList{"03/02/2018|ACME PRINTING|$500.00|$600.00|-$100.00",
                           "03/03/2018|FIRST BANK|$300.00|$0.00|$300.00"}
            << true;
        // The same rows as pay bill. A bill is listed by balance, not by its PAID flag, so the
        // credited one at zero is absent.
        QTest::newRow("receive credit: bills not yet settled, new ones included")
            << "credit" << billTitles
            << QStringList{"03/01/2018|ACME PRINTING|$100.00|$50.00|$30.00|$20.00",
                           "03/10/2018|WIDGET CORP|$25.00|$0.00|$0.00|$25.00"}
            << true;
        // 1,000.00 plus 15.00 interest less 200.00 paid gives 815.00. The bank's 500.00 loan
        // repaid in full still shows with a 0.00 balance.
        QTest::newRow("campaign loans: every loan, repaid ones too")
            << "repay" << QStringList{"Date", "Name", "Amount", "Interest", "Payments", "Balance"}
            << QStringList{"03/04/2018|O'NEIL, PAT|$1,000.00|$15.00|$200.00|$815.00",
                           "03/05/2018|FIRST BANK|$500.00|$0.00|$500.00|$0.00"}
            << false;
        // 250.00 plus 5.00 interest with nothing repaid gives 255.00. Campaign loans are not
        // listed here.
        QTest::newRow("non-campaign loans")
            << "otherLoan" << QStringList{"Date", "Name", "Amount", "Interest", "Payments", "Balance"}
            << QStringList{"03/06/2018|FIRST BANK|$250.00|$5.00|$0.00|$255.00"} << false;
        // 500.00 lent less 100.00 repaid gives 400.00.
        QTest::newRow("loans made by the committee")
            << "committee" << QStringList{"Date", "Name", "Amount", "Repayments", "Balance"}
            << QStringList{"03/07/2018|O'NEIL, PAT|$500.00|$100.00|$400.00"} << false;
    }
    // One shared set of rows feeds every screen, so each data row proves its screen picks out only
    // its own pairs.
    void listsMastersWithTheirSums()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, rows);
        QFETCH(bool, ordered);
        EntryFixture f;
        // Every date falls in March 2018, matching the dates in the expected rows.
        const auto d = [](int day) { return QDate(2018, 3, day); };
        const int acme = EntryFixture::Vendor;
        // Name ids beside the fixture's constants. The expected rows show 3 as FIRST BANK and 10
        // as WIDGET CORP.
        const int other = 6;
        const int bank = 3;
        const int widget = 10;

        // Bills: partly paid and credited; settled by credits alone (PAID still "F"); marked paid; nothing
        // linked yet; settled to the cent.
        const int bill = addRow(f, acme, Bill, d(1), 10000, 0, QStringLiteral("F"));
        // The credit and payment both link to `bill` through its id.
        addRow(f, acme, VendorCredit, d(2), 3000, bill);
        addRow(f, acme, BillPayment, d(3), 5000, bill);
        const int credited = addRow(f, other, Bill, d(5), 4000, 0, QStringLiteral("F"));
        addRow(f, other, VendorCredit, d(6), 4000, credited);
        // Marked "T" and paid in full, so it has no balance to list.
        const int paid = addRow(f, acme, Bill, d(1), 6000, 0, QStringLiteral("T"));
        addRow(f, acme, BillPayment, d(2), 6000, paid);
        addRow(f, widget, Bill, d(10), 2500);
        // 100.10 less 60.05 paid and 40.05 credited is exactly 0.00. This shows the sums are
        // compared to the cent.
        const int cents = addRow(f, other, Bill, d(11), 10010);
        addRow(f, other, BillPayment, d(12), 6005, cents);
        addRow(f, other, VendorCredit, d(12), 4005, cents);
        // Another committee's payment carrying the same master number counts for nothing here.
        Fixtures::insertCommittee(f.dm->qeldb(), QStringLiteral("999-0000"));
        addRow(f, acme, BillPayment, d(4), 7000, bill, QString(), QString(), QStringLiteral("999-0000"));

        // Debts: overpaid; paid off; with a vendor credit, which debts ignore.
        const int overpaid = addRow(f, acme, Debt, d(2), 50000);
        addRow(f, acme, DebtPayment, d(3), 60000, overpaid);
        const int paidOff = addRow(f, other, Debt, d(2), 20000);
        addRow(f, other, DebtPayment, d(3), 20000, paidOff);
        // A vendor credit linked to a debt. The debt screen must not count it.
        const int credit = addRow(f, bank, Debt, d(3), 30000);
        addRow(f, bank, VendorCredit, d(4), 1000, credit);

        // Loans of each account, and the committee's own loans.
        const int loan = addRow(f, EntryFixture::Individual, CampaignLoan, d(4), 100000);
        addRow(f, EntryFixture::Individual, Repayment, d(5), 20000, loan);
        addRow(f, EntryFixture::Individual, Interest, d(6), 1500, loan);
        const int repaid = addRow(f, bank, CampaignLoan, d(5), 50000);
        addRow(f, bank, Repayment, d(6), 50000, repaid);
        // A non-campaign loan with 5.00 interest linked to it, for the otherLoan screen.
        const int other310 = addRow(f, bank, {NonCampaignLoans, Cash}, d(6), 25000);
        addRow(f, bank, {NonCampaignLoans, AccruedInterest}, d(7), 500, other310);
        const int made = addRow(f, EntryFixture::Individual, CommitteeLoan, d(7), 50000);
        addRow(f, EntryFixture::Individual, CommitteeRepayment, d(8), 10000, made);

        MasterSettlement settlement(*f.dm, setupNamed(screen));
        // The tester is attached before load(), so it checks the model's signals and invariants
        // through the reset. Its failures count as test failures.
        QAbstractItemModelTester tester(&settlement.list(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(settlement.load());
        QCOMPARE(headers(settlement.list()), titles);
        QStringList shown = shownRows(settlement.list());
        // For loan lists the test does not fix the order, so shown and expected rows are sorted
        // alike.
        if (!ordered) {
            shown.sort();
            rows.sort();
        }
        QCOMPARE(shown, rows);
        // isEmpty() must agree with whether any row was expected.
        QCOMPARE(settlement.isEmpty(), rows.isEmpty());
        // Loading and listing raise no prompt on any screen.
        QCOMPARE(f.prompts.entries().size(), 0);
        // Listing changes nothing: the credited bill keeps its flag.
        QCOMPARE(f.stored(credited).paid, QStringLiteral("F"));
    }

    // Each row gives an entry date and amount for settle() on one screen. It also gives the single
    // message expected (empty for none), its kind, the field focused afterwards, whether one row
    // is written, and the master's PAID flag.
    void mainButtonChecksAndPosts_data()
    {
        QTest::addColumn<QString>("screen");
        // "same" is the master's date and "+n"/"-n" are days from it. "outside" is the day before
        // the period starts, "empty" is a null date, and anything else is a literal MM/dd/yyyy
        // date.
        QTest::addColumn<QString>("when"); // the entered date against the master's
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<bool>("periodCheckOff");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Prompts::Kind>("kind");
        QTest::addColumn<MasterSettlement::Field>("focus");
        QTest::addColumn<bool>("posts");
        QTest::addColumn<QString>("paid"); // the master's PAID afterwards; empty: not a bill or debt

        using F = MasterSettlement::Field;
        const auto info = Prompts::Kind::Information;
        const auto error = Prompts::Kind::Error;
        const QString over = QStringLiteral("Cannot pay more than outstanding balance.");
        const QString billEarly = QStringLiteral("Payment cannot come before original bill date");
        // 20.00 is the bill's whole balance (100.00 - 30.00 - 50.00), so paying it flips PAID to
        // "T".
        QTest::newRow("bill: balance on the bill's own day")
            << "bill"
            << "same" << qint64(2000) << false << "" << info << F::None << true << "T";
        // 10.00 of 20.00 leaves a balance, so PAID stays "F".
        QTest::newRow("bill: less than the balance")
            << "bill"
            << "+3" << qint64(1000) << false << "" << info << F::None << true << "F";
        // 20.01 against a 20.00 balance is refused. The focus is left on no field.
        QTest::newRow("bill: a cent over")
            << "bill"
            << "same" << qint64(2001) << false << over << info << F::None << false << "F";
        QTest::newRow("bill: a day early")
            << "bill"
            << "-1" << qint64(1000) << false << billEarly << info << F::Date << false << "F";
        QTest::newRow("bill: no date") << "bill"
                                       << "empty" << qint64(1000) << false << billEarly << info << F::Date << false
                                       << "F";
        // 99.99 would also exceed the balance, but only the date message is raised, so the date is
        // checked first.
        QTest::newRow("bill: date checked before amount")
            << "bill"
            << "-1" << qint64(9999) << false << billEarly << info << F::Date << false << "F";
        // Zero is accepted with no message, and no row is written.
        QTest::newRow("bill: 0 goes on and writes nothing")
            << "bill"
            << "same" << qint64(0) << false << "" << info << F::None << false << "F";
        // The debt's balance is 100.00 - 80.00 = 20.00, so this pays it off.
        QTest::newRow("debt: balance") << "debt"
                                       << "same" << qint64(2000) << false << "" << info << F::None << true << "T";
        QTest::newRow("debt: a day early")
            << "debt"
            << "-1" << qint64(2000) << false << "Payment cannot come before original date" << info << F::Date << false
            << "F";
        QTest::newRow("debt: over") << "debt"
                                    << "+1" << qint64(2001) << false << over << info << F::None << false << "F";

        const QString refundEarly = QStringLiteral("Refund cannot come before original date");
        // A credit posts but never changes the bill's PAID flag.
        QTest::newRow("credit: posts, flag untouched")
            << "credit"
            << "same" << qint64(2000) << false << "" << info << F::None << true << "F";
        // 500.00 against a 20.00 balance is accepted: credits have no upper limit.
        QTest::newRow("credit: no limit") << "credit"
                                          << "+1" << qint64(50000) << false << "" << info << F::None << true << "F";
        QTest::newRow("credit: a day early")
            << "credit"
            << "-1" << qint64(100) << false << refundEarly << info << F::Date << false << "F";
        QTest::newRow("credit: 0 goes on and writes nothing")
            << "credit"
            << "same" << qint64(0) << false << "" << info << F::None << false << "F";

        const QString loanEarly = QStringLiteral("Interest cannot come before original date");
        const QString noAmount = QStringLiteral("Amount must be entered");
        // 2,000.00 against an 815.00 balance posts: loan repayments are not capped by the balance.
        QTest::newRow("repay: above the balance")
            << "repay"
            << "+1" << qint64(200000) << false << "" << info << F::None << true << "";
        // The repay screen raises the same date message as the interest screen.
        QTest::newRow("repay: a day early")
            << "repay"
            << "-1" << qint64(100) << false << loanEarly << info << F::Date << false << "";
        QTest::newRow("interest: posts") << "interest"
                                         << "same" << qint64(1500) << false << "" << info << F::None << true << "";
        QTest::newRow("interest: no date")
            << "interest"
            << "empty" << qint64(1500) << false << loanEarly << info << F::Date << false << "";
        // Unlike bills, loan screens refuse zero with an Error prompt and put focus on the amount.
        QTest::newRow("interest: 0") << "interest"
                                     << "same" << qint64(0) << false << noAmount << error << F::Amount << false << "";

        const QString statute = QStringLiteral("Statute Change Date Violation (date must be 11/9/2016 or later)");
        const QString notInPeriod = QStringLiteral("Date not in period");
        const QString loanDate = QStringLiteral("Repayment cannot come before original loan date");
        const QString exceeds = QStringLiteral("Repayment cannot exceed balance");
        // 400.00 is exactly the committee loan's balance (500.00 - 100.00).
        QTest::newRow("committee: the balance")
            << "committee"
            << "+1" << qint64(40000) << false << "" << info << F::None << true << "";
        // Even with the period check off, a date before the statute change is refused.
        QTest::newRow("committee: before the statute change, period check off")
            << "committee"
            << "11/08/2016" << qint64(100) << true << statute << info << F::Date << false << "";
        // A null date fails the statute check first, so it gets that message.
        QTest::newRow("committee: no date")
            << "committee"
            << "empty" << qint64(100) << false << statute << info << F::Date << false << "";
        // Before the period and before the loan: the period message wins over the loan-date
        // message.
        QTest::newRow("committee: outside the period, before the loan")
            << "committee"
            << "outside" << qint64(100) << false << notInPeriod << info << F::Date << false << "";
        QTest::newRow("committee: in the period, before the loan")
            << "committee"
            << "-1" << qint64(100) << false << loanDate << info << F::Date << false << "";
        // The date check comes before the balance check.
        QTest::newRow("committee: early date before a too large amount")
            << "committee"
            << "-1" << qint64(40001) << false << loanDate << info << F::Date << false << "";
        // 400.01 exceeds the 400.00 balance. Unlike the bill screen, focus goes to Amount.
        QTest::newRow("committee: a cent over")
            << "committee"
            << "same" << qint64(40001) << false << exceeds << info << F::Amount << false << "";
        QTest::newRow("committee: 0") << "committee"
                                      << "same" << qint64(0) << false << noAmount << error << F::Amount << false << "";
    }
    // Every row settles the same kind of master, dated five days into the period, so "-1" stays
    // inside the period and "outside" falls before it.
    void mainButtonChecksAndPosts()
    {
        QFETCH(QString, screen);
        QFETCH(QString, when);
        QFETCH(qint64, cents);
        QFETCH(bool, periodCheckOff);
        QFETCH(QString, message);
        QFETCH(Prompts::Kind, kind);
        QFETCH(MasterSettlement::Field, focus);
        QFETCH(bool, posts);
        QFETCH(QString, paid);
        EntryFixture f;
        // Sounds are turned on so the payment beep reaches the prompt record and can be counted.
        f.dm->options().setSounds(true);
        f.dm->options().setDisablePeriodCheck(periodCheckOff);
        // The masters are dated inside the current period with a day of the period before them.
        const QDate day = f.periodStart.addDays(5);
        const Masters masters = addMasters(f, day);
        const int master = masterOf(masters, screen);

        // A default QDate is null. It stays null for "empty".
        QDate date;
        if (when == QLatin1String("same"))
            date = day;
        else if (when == QLatin1String("outside"))
            date = f.periodStart.addDays(-1);
        else if (when.startsWith(QLatin1Char('+')) || when.startsWith(QLatin1Char('-')))
            date = day.addDays(when.toInt());
        else if (when != QLatin1String("empty"))
            date = QDate::fromString(when, DateFormat);

        MasterSettlement settlement(*f.dm, setupNamed(screen));
        QVERIFY(settlement.load());
        // rowOf returns -1 for a master that is not listed.
        const int row = settlement.list().rowOf(master);
        QVERIFY(row >= 0);
        // The condition holds for every row, so this counts all stored transactions before the
        // call.
        const int before = f.count(QStringLiteral("1 = 1"));
        // The entry's text is the check number on payment screens and the memo on the others, as
        // the checks at the end show.
        const bool ok = settlement.settle(row, {date, Currency::fromCents(cents), QStringLiteral("1234")});

        // settle() succeeds exactly when no message is raised. This includes the bill's zero
        // amount, which writes nothing.
        QCOMPARE(ok, message.isEmpty());
        QCOMPARE(f.prompts.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(f.prompts.entries().first().kind, kind);
        QCOMPARE(settlement.focusField(), focus);
        // At most one row is written per settle().
        QCOMPARE(f.count(QStringLiteral("1 = 1")), before + (posts ? 1 : 0));
        // Payments sound the short beep whenever they go on, even with nothing to write.
        QCOMPARE(f.prompts.count(QStringLiteral("beep")), ok && settlement.setup().isPayment() ? 1 : 0);
        // An empty `paid` marks the loan screens, whose masters carry no PAID flag to check.
        if (!paid.isEmpty())
            QCOMPARE(f.stored(master).paid, paid);
        if (!posts)
            return;

        // The row just written is read back to check what settle() posted.
        const TransactionRecord posted = f.stored(f.lastTransId());
        QCOMPARE(posted.debitAccountId, settlement.setup().posted.source);
        QCOMPARE(posted.creditAccountId, settlement.setup().posted.destination);
        QCOMPARE(posted.masterTransId, master);
        // The settlement takes the master's name, not one from the entry.
        QCOMPARE(posted.nameId, f.stored(master).nameId);
        QCOMPARE(posted.amount, Currency::fromCents(cents));
        QCOMPARE(posted.transDate, date);
        if (settlement.setup().isPayment()) {
            // The check number is the reference; the memo is the master's.
            QCOMPARE(posted.refNo, QStringLiteral("1234"));
            QCOMPARE(posted.transMemo, f.stored(master).transMemo);
        } else {
            QCOMPARE(posted.refNo, QString());
            QCOMPARE(posted.transMemo, QStringLiteral("1234"));
        }
    }

    // Source and destination are raw account numbers, compared with the posted debit and credit
    // accounts.
    void loanScreensPostTheirPairs_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("destination");
        QTest::newRow("campaign repay") << "CandidateLoanRepay" << 100 << 300;
        QTest::newRow("campaign interest") << "CandidateLoanInterest" << 300 << 420;
        QTest::newRow("non-campaign repay") << "OtherLoanRepay" << 100 << 310;
        QTest::newRow("non-campaign interest") << "OtherLoanInterest" << 310 << 420;
        QTest::newRow("committee loan") << "ReceiveLoanRepayment1" << 320 << 100;
    }
    // Each command posts its own account pair against a master of the pair it lists.
    void loanScreensPostTheirPairs()
    {
        QFETCH(QString, command);
        QFETCH(int, source);
        QFETCH(int, destination);
        EntryFixture f;
        const SettlementSetup setup = *SettlementSetup::forCommand(*transactionCommand(command));
        const QDate day = f.periodStart.addDays(1);
        // A master of the pair this command lists, 1,000.00, linked to itself.
        const int loan = addRow(f, EntryFixture::Individual, setup.list.listed, day, 100000);
        MasterSettlement settlement(*f.dm, setup);
        QVERIFY(settlement.load());
        QCOMPARE(settlement.list().rows().size(), 1);
        // Settles 5.00 against the only row.
        QVERIFY(settlement.settle(0, {day, Currency::fromCents(500), QStringLiteral("May")}));
        const TransactionRecord posted = f.stored(f.lastTransId());
        QCOMPARE(posted.debitAccountId, source);
        QCOMPARE(posted.creditAccountId, destination);
        QCOMPARE(posted.masterTransId, loan);

        // The posted row shows in its column on the next read.
        QVERIFY(settlement.load());
        const MasterListModel::Row &row = settlement.list().rows().first();
        const bool interest = destination == AccruedInterest;
        QCOMPARE(row.balance, Currency::fromCents(interest ? 100500 : 99500));
    }

    // Next posts like settle() and then re-reads the list through the given scope. The selection
    // and next entry depend on what is left afterwards.
    void nextKeepsDateAndSelectionUntilTheListEmpties()
    {
        EntryFixture f;
        const QDate day = f.periodStart.addDays(1);
        const int acme = addRow(f, EntryFixture::Vendor, Bill, day, 2000, 0, QStringLiteral("F"), QStringLiteral("a"));
        const int widget = addRow(f, 10, Bill, day, 2500, 0, QStringLiteral("F"), QStringLiteral("b"));
        MasterSettlement settlement(*f.dm, SettlementSetup::payBill());
        QVERIFY(settlement.load());
        // The list is ordered by name, so WIDGET CORP (name 10) is the second row.
        QCOMPARE(settlement.list().rowOf(widget), 1);
        // The pay-bill screen proposes the selected bill's balance as the amount.
        QCOMPARE(settlement.amountForRow(1), Currency::fromCents(2500));

        int reloads = 0;
        // next() hands its reload to this callable. Counting the calls shows when a re-read
        // happened. The callable must run reload(), or the list would not be re-read.
        const auto scope = [&reloads](const std::function<void()> &reload) {
            ++reloads;
            reload();
        };
        const QDate paidOn = day.addDays(2);
        // A part of the second bill: it stays selected with what is left to pay.
        QCOMPARE(settlement.next(1, {paidOn, Currency::fromCents(500), QStringLiteral("101")}, scope),
                 MasterSettlement::NextOutcome::Continue);
        QCOMPARE(reloads, 1);
        QCOMPARE(settlement.selectedRow(), settlement.list().rowOf(widget));
        MasterSettlement::Entry shown = settlement.nextEntry();
        QCOMPARE(shown.date, paidOn);
        // 25.00 less the 5.00 paid leaves 20.00, which is offered as the next amount. The date is
        // kept and the text cleared.
        QCOMPARE(shown.amount, Currency::fromCents(2000));
        QCOMPARE(shown.text, QString());

        // Paying off the first bill takes it off the list; the other one is selected.
        QCOMPARE(settlement.next(0, {paidOn, Currency::fromCents(2000), QString()}, scope),
                 MasterSettlement::NextOutcome::Continue);
        QCOMPARE(settlement.list().rowOf(acme), -1);
        QCOMPARE(settlement.selectedRow(), 0);
        QCOMPARE(settlement.nextEntry().amount, Currency::fromCents(2000));
        QCOMPARE(f.stored(acme).paid, QStringLiteral("T"));

        // A refusal re-reads nothing.
        QCOMPARE(settlement.next(0, {paidOn, Currency::fromCents(2001), QString()}, scope),
                 MasterSettlement::NextOutcome::Refused);
        QCOMPARE(reloads, 2);

        // Earlier prompts are cleared, so only the closing message is compared.
        f.prompts.clear();
        // Paying off the last bill empties the list, and next() reports Closing instead of
        // Continue.
        QCOMPARE(settlement.next(0, {paidOn, Currency::fromCents(2000), QString()}, scope),
                 MasterSettlement::NextOutcome::Closing);
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("There are no more outstanding expenses. Closing.")});
        QCOMPARE(f.prompts.entries().first().kind, Prompts::Kind::Information);
        QVERIFY(settlement.isEmpty());
    }

    // On the credit screen, next() keeps the date but clears the amount. A credit that brings the
    // last bill to zero closes the screen.
    void creditThatSettlesTheLastBillCloses()
    {
        EntryFixture f;
        const QDate day = f.periodStart.addDays(1);
        const int bill = addRow(f, EntryFixture::Vendor, Bill, day, 10000, 0, QStringLiteral("F"));
        // 100.00 less 60.00 paid leaves 40.00 to be credited.
        addRow(f, EntryFixture::Vendor, BillPayment, day, 6000, bill);
        MasterSettlement settlement(*f.dm, SettlementSetup::receiveCredit());
        QVERIFY(settlement.load());
        // The credit screen keeps what was typed when the selection moves.
        QCOMPARE(settlement.amountForRow(0), std::nullopt);
        // The single-argument next() is used here, so it runs with no scope passed by the test.
        QCOMPARE(settlement.next(0, {day, Currency::fromCents(1000), QStringLiteral("part")}),
                 MasterSettlement::NextOutcome::Continue);
        QCOMPARE(settlement.nextEntry().amount, Currency());
        QCOMPARE(settlement.nextEntry().date, day);
        // The 30.00 credit brings the remaining 30.00 (40.00 - 10.00) to zero.
        QCOMPARE(settlement.next(0, {day, Currency::fromCents(3000), QStringLiteral("rest")}),
                 MasterSettlement::NextOutcome::Closing);
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("There are no more outstanding expenses. Closing.")});
        // Credits leave the flag to the payments.
        QCOMPARE(f.stored(bill).paid, QStringLiteral("F"));
    }

    // The campaign loan list keeps repaid loans, so a Next that repays a loan in full leaves it
    // listed and selected with a zero balance.
    void loanNextKeepsTheRepaidLoan()
    {
        EntryFixture f;
        const QDate day = f.periodStart.addDays(1);
        addRow(f, EntryFixture::Individual, CampaignLoan, day, 30000);
        // Name 3's 500.00 loan, beside a 300.00 loan of the fixture's individual.
        const int loan = addRow(f, 3, CampaignLoan, day, 50000);
        MasterSettlement settlement(*f.dm, setupNamed(QStringLiteral("repay")));
        QVERIFY(settlement.load());
        const int row = settlement.list().rowOf(loan);
        // Repaying all 500.00 brings the balance to zero.
        QCOMPARE(settlement.next(row, {day, Currency::fromCents(50000), QStringLiteral("all")}),
                 MasterSettlement::NextOutcome::Continue);
        QCOMPARE(settlement.selectedRow(), settlement.list().rowOf(loan));
        QCOMPARE(settlement.list().rows().at(settlement.selectedRow()).balance, Currency());
        const MasterSettlement::Entry shown = settlement.nextEntry();
        QCOMPARE(shown.date, day);
        QCOMPARE(shown.amount, Currency());
        // After a loan repayment, the date is kept and the amount and text are cleared.
        QCOMPARE(shown.text, QString());

        // Amount 0 on Next is refused like on Process.
        QCOMPARE(settlement.next(row, {day, Currency(), QString()}), MasterSettlement::NextOutcome::Refused);
        QCOMPARE(settlement.focusField(), MasterSettlement::Field::Amount);
    }

    // An empty caption means forCommand is expected to return no setup for that command. Titles
    // are compared exactly as given.
    void commandsOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::newRow("PayBill") << "PayBill"
                                 << "Pay Bill"
                                 << "Outstanding Debts";
        QTest::newRow("PayDebt1") << "PayDebt1"
                                  << "Pay Transferred Debt"
                                  << "Outstanding Transferred Debts";
        QTest::newRow("ReceiveCreditfromVendor") << "ReceiveCreditfromVendor"
                                                 << "Receive Credit"
                                                 << "Receive Credit";
        QTest::newRow("OtherLoanRepay") << "OtherLoanRepay"
                                        << "Repay Non Campaign Expense Loan"
                                        << "Non Campaign Expensee Loans";
        QTest::newRow("ReceiveLoanRepayment1") << "ReceiveLoanRepayment1"
                                               << "Receive Committee Loan Repayment"
                                               << "Loans made by Committee";
        QTest::newRow("kind command") << "MakeLoan1"
                                      << ""
                                      << "";
        QTest::newRow("IndividualRefund") << "IndividualRefund"
                                          << "Refund Contribution from an Individual"
                                          << "Individual Contribution Totals";
        QTest::newRow("RefundFromPAC1") << "RefundFromPAC1"
                                        << "Refund of Contribution to a PAC"
                                        << "PAC Contribution Totals";
        QTest::newRow("ExpendInKind") << "ExpendInKind"
                                      << "In-Kind Expenditure"
                                      << "In-Kind Contributions Not Expended Yet";
        QTest::newRow("previous surplus has no list") << "Surplus1"
                                                      << ""
                                                      << "";
    }
    // Each command with a screen must give the caption and title shown, and must take its listed
    // and posted pairs from the command table.
    void commandsOpenTheirScreens()
    {
        QFETCH(QString, command);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        const TransactionCommand *item = transactionCommand(command);
        // Every command named here must exist in the command table.
        QVERIFY(item);
        const auto setup = SettlementSetup::forCommand(*item);
        QCOMPARE(setup.has_value(), !caption.isEmpty());
        if (!setup)
            return;
        QCOMPARE(setup->caption, caption);
        QCOMPARE(setup->listTitle, title);
        // The listed masters and the posted pair are the command's.
        QCOMPARE(setup->list.listed.source, item->listedPair->source);
        QCOMPARE(setup->list.listed.destination, item->listedPair->destination);
        QCOMPARE(setup->posted.source, item->postedPair.source);
        QCOMPARE(setup->posted.destination, item->postedPair.destination);
    }
};

// The class is declared in this .cpp file with Q_OBJECT, so the generated moc file is included
// after it.
QEL_TEST(TestMasterSettlement)
#include "tst_mastersettlement.moc"
