/*
 * Tests TransactionStore on a fresh LedgerFixture in every slot, so keys and counts start from an
 * empty ledger each time. Rows go in through the fixture's add helper or the store's own add, post
 * and pay calls. They are read back with TransactionRecord::load, and the fixture's prompts record
 * the messages and sounds the store gives. The slots cover per-committee keys, stored amounts and
 * texts, posting new and edited rows, failed writes, delete rules, bill and debt payments with
 * their PAID flags, and date-bounded sums.
 */
#include "LedgerFixture.h"
#include "TestMain.h"

#include "core/Sql.h"
#include "ledger/Accounts.h"

#include <QSignalSpy>

namespace {
// Turns a decimal literal into Currency through Currency::parse for comparisons.
Currency money(const char *text)
{
    return *Currency::parse(QLatin1String(text));
}

// Reads one row of the fixture's committee; an empty optional means the row is gone, which
// deleteRules checks.
std::optional<TransactionRecord> load(LedgerFixture &f, int id)
{
    return TransactionRecord::load(f.dm->qeldb(), QLatin1String(LedgerFixture::FilerId), id);
}

// Counts TRANSACT rows of every committee, not only the fixture's.
int rowCount(LedgerFixture &f)
{
    return Sql::scalar(f.dm->qeldb(), QStringLiteral("select count(*) from TRANSACT")).toInt();
}
} // namespace

// Adding, posting, deleting and paying through the transaction store.
class TestTransactionStore : public QObject {
    Q_OBJECT

private slots:
    // Two rows of another committee come first, yet the fixture committee's first row gets TRANSID
    // 1, because keys are numbered per FILERID.
    void keysPerCommittee()
    {
        LedgerFixture f;
        Fixtures::insertCommittee(f.dm->qeldb(), QStringLiteral("999-0000"), 1, QStringLiteral("Other"));
        f.dm->options().setCurrentFilerId(QStringLiteral("999-0000"));
        f.add(0, 200, 100, QDate(2018, 1, 2), "10");
        f.add(0, 200, 100, QDate(2018, 1, 2), "10");
        f.dm->options().setCurrentFilerId(QLatin1String(LedgerFixture::FilerId));
        const int first = f.add(f.smith, 210, 100, QDate(2018, 1, 3), "25");
        QCOMPARE(first, 1);
        const auto row = load(f, first);
        QVERIFY(row);
        // A new row names itself as master.
        QCOMPARE(row->masterTransId, 1);
        QCOMPARE(row->deleted, QStringLiteral("F"));
        QCOMPARE(row->modifiedUser, TestDataFolder::rowUser());
        QCOMPARE(row->debitAccountId, 210);
        QCOMPARE(row->creditAccountId, 100);
        QCOMPARE(row->amount, money("25"));
        // TRANSTS is taken from the fixture's clock.
        QCOMPARE(row->transTs, f.clock.now());
    }

    void addAmounts()
    {
        LedgerFixture f;
        // Counts ledgerChanged emissions, so the test sees that a refused add leaves the ledger
        // unsignalled.
        QSignalSpy refreshed(f.dm.get(), &Tdm::ledgerChanged);
        int id = -1;
        // An empty Currency is refused as NothingToDo, with no row and no signal.
        QCOMPARE(
            f.store().addTransaction(f.smith, 210, 100, QDate(2018, 1, 3), Currency(), 0, QString(), QString(), &id),
            TransactionStore::Outcome::NothingToDo);
        QCOMPARE(rowCount(f), 0);
        QCOMPARE(refreshed.count(), 0);
        // A negative amount is stored as given and emits ledgerChanged once.
        const int negative = f.add(f.smith, 210, 100, QDate(2018, 1, 3), "-5.25");
        QCOMPARE(load(f, negative)->amount, money("-5.25"));
        QCOMPARE(refreshed.count(), 1);
        // Four decimal places are kept.
        const int fine = f.add(f.smith, 210, 100, QDate(2018, 1, 3), "0.0001");
        // 0.0001 is stored as one unit, so four decimal places survive.
        QCOMPARE(load(f, fine)->amount, Currency::fromUnits(1));
    }

    void textsWithQuotesStayIntact()
    {
        LedgerFixture f;
        int id = 0;
        // Quotes and an SQL comment in memo and reference must go through as plain text.
        f.store().addTransaction(f.individual, 210, 100, QDate(2018, 1, 3), money("5"), 0,
                                 QStringLiteral("From O'NEIL; -- not SQL"), QStringLiteral("O'1"), &id);
        const auto row = load(f, id);
        QCOMPARE(row->transMemo, QStringLiteral("From O'NEIL; -- not SQL"));
        QCOMPARE(row->refNo, QStringLiteral("O'1"));
        f.dm->options().setCurrentFilerId(QStringLiteral("O'NEIL"));
        // A filer id holding a quote still gives a sum: the empty Currency, since that committee
        // has no rows.
        QCOMPARE(f.store().sumTransactions(QStringLiteral("O'NEIL"), 0, 0, QDate(2000, 1, 1), QDate(2030, 1, 1)),
                 Currency());
    }

    void postNewAndEdited()
    {
        LedgerFixture f;
        f.dm->options().setSounds(true);
        TransactionRow row;
        row.state = TransactionRow::State::Inserting;
        row.record.transDate = QDate(2018, 2, 1);
        row.record.amount = money("100");
        row.record.nameId = f.smith;
        int id = 0;
        // A row in Inserting state is written with the pair passed in, here 210 to 100, and gets
        // TRANSID 1.
        QVERIFY(f.store().postNewTransaction(row, 210, 100, &id));
        QCOMPARE(id, 1);
        auto stored = load(f, id);
        QCOMPARE(stored->masterTransId, id);
        QCOMPARE(stored->filerId, QLatin1String(LedgerFixture::FilerId));
        // With sounds on, each successful post plays "twoTones" once.
        QCOMPARE(f.prompts.count(QStringLiteral("twoTones")), 1);

        // Editing never moves a row to other accounts.
        TransactionRow edit;
        edit.record = *stored;
        edit.state = TransactionRow::State::Editing;
        edit.record.amount = money("150");
        edit.modified = true;
        // The pair 100 to 700 passed with an edit is ignored; the checks below show the row keeps
        // 210 to 100.
        QVERIFY(f.store().postNewTransaction(edit, 100, 700));
        stored = load(f, id);
        QCOMPARE(stored->amount, money("150"));
        QCOMPARE(stored->debitAccountId, 210);
        QCOMPARE(stored->creditAccountId, 100);
        QCOMPARE(f.prompts.count(QStringLiteral("twoTones")), 2);

        // Nothing to apply.
        TransactionRow unchanged;
        unchanged.record = *stored;
        unchanged.state = TransactionRow::State::Editing;
        // An unmodified row counts as posted for postTransaction, but postNewTransaction returns
        // false for it.
        QVERIFY(f.store().postTransaction(unchanged));
        QVERIFY(!f.store().postNewTransaction(unchanged, 210, 100));

        // Sounds off: silent.
        f.dm->options().setSounds(false);
        TransactionRow quiet;
        quiet.state = TransactionRow::State::Inserting;
        quiet.record.transDate = QDate(2018, 2, 2);
        quiet.record.amount = money("1");
        // This row has no name and still posts; with sounds off the count stays at 2.
        QVERIFY(f.store().postNewTransaction(quiet, 200, 100));
        QCOMPARE(f.prompts.count(QStringLiteral("twoTones")), 2);
    }

    void postFailureKeepsTheRow()
    {
        LedgerFixture f;
        TransactionRow row;
        row.state = TransactionRow::State::Inserting;
        row.record.transDate = QDate(2018, 2, 1);
        row.record.amount = money("100");
        // 71 characters make the insert fail.
        row.record.transMemo = QString(71, QLatin1Char('x')); // longer than the column
        QVERIFY(!f.store().postNewTransaction(row, 210, 100));
        QCOMPARE(rowCount(f), 0);
        // The failure shows one message with the fixed prefix, and no row is written.
        QCOMPARE(f.prompts.messages().size(), 1);
        QVERIFY(f.prompts.messages().first().startsWith(QStringLiteral("Error posting transaction !\n")));
        // The row keeps its memo and stays modified, so its entry can be corrected and posted
        // again.
        QCOMPARE(row.record.transMemo.size(), 71);
        QVERIFY(row.modified);
    }

    void billPaymentFailureIsReported()
    {
        LedgerFixture f;
        const int bill = f.add(f.vendor, 400, 700, QDate(2018, 3, 1), "300");
        const QString paidBefore = load(f, bill)->paid;
        const QString tooLong(71, QLatin1Char('x')); // longer than the memo column
        // A payment whose insert fails still returns Done; the failure shows only as the message
        // below.
        QCOMPARE(f.store().payBillTransaction(bill, f.vendor, QStringLiteral("101"), tooLong, money("300"),
                                              QDate(2018, 3, 5)),
                 TransactionStore::Outcome::Done);
        QCOMPARE(f.prompts.messages().size(), 1);
        QVERIFY2(f.prompts.messages().first().startsWith(QStringLiteral("Error adding bill payment transaction.\n")),
                 qPrintable(f.prompts.messages().first()));
        // The bill's PAID flag stays as it was and no payment row exists.
        QCOMPARE(load(f, bill)->paid, paidBefore);
        QCOMPARE(rowCount(f), 1);
    }

    void deleteRules()
    {
        LedgerFixture f;
        f.dm->options().setSounds(true);
        const int bill = f.add(f.vendor, 400, 700, QDate(2018, 3, 1), "300");
        int payment = 0;
        QCOMPARE(f.store().payBillTransaction(bill, f.vendor, QStringLiteral("101"), QString(), money("300"),
                                              QDate(2018, 3, 5), &payment),
                 TransactionStore::Outcome::Done);
        // Paying the full 300 marks the bill PAID 'T'.
        QCOMPARE(load(f, bill)->paid, QStringLiteral("T"));

        // The payment names the bill as master, so the delete is refused with this message and the
        // bill stays.
        f.store().deleteTransaction(bill);
        QCOMPARE(f.prompts.messages(),
                 QStringList{
                     QStringLiteral("Transaction linked to another transaction.\nDelete linked transaction first !")});
        QVERIFY(load(f, bill));

        f.dm->setRunStartTime(f.clock.now());
        // Deleting the payment resets the bill's PAID to 'F' and beeps.
        f.store().deleteBillPayment(payment);
        QVERIFY(!load(f, payment));
        QCOMPARE(load(f, bill)->paid, QStringLiteral("F"));
        QCOMPARE(f.prompts.count(QStringLiteral("beep")), 1);

        f.store().deleteTransaction(bill); // its own TRANSID as master does not block it
        QVERIFY(!load(f, bill));
        // Once both deletions have run, the run start time set just before is back at 1960-01-01
        // 00:00.
        QCOMPARE(f.dm->runStartTime(), QDateTime(QDate(1960, 1, 1), QTime(0, 0)));
        QCOMPARE(f.prompts.count(QStringLiteral("beep")), 2);
    }

    void payBill_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("paid");
        // The bill's balance is 250, 300 less the 50 credit: paying exactly that gives 'T' and
        // paying less gives 'F'. More than the balance, or zero, writes nothing and leaves PAID
        // empty.
        QTest::newRow("exactly the balance") << "250.00" << true << "T";
        QTest::newRow("less") << "100.00" << true << "F";
        QTest::newRow("more") << "250.01" << false << "";
        QTest::newRow("zero") << "0" << false << "";
    }

    void payBill()
    {
        QFETCH(QString, amount);
        QFETCH(bool, written);
        QFETCH(QString, paid);
        LedgerFixture f;
        const int bill = f.add(f.vendor, 400, 700, QDate(2018, 3, 1), "300");
        // The credit's last argument links it to the bill as its master.
        f.add(f.vendor, 700, 400, QDate(2018, 3, 2), "50", bill); // a vendor credit
        // 300 - 50 = 250.
        QCOMPARE(f.store().billBalance(bill), money("250"));
        int id = 0;
        const auto outcome = f.store().payBillTransaction(bill, f.vendor, QString(), QStringLiteral("check"),
                                                          *Currency::parse(amount), QDate(2018, 3, 5), &id);
        QCOMPARE(outcome, written ? TransactionStore::Outcome::Done : TransactionStore::Outcome::NothingToDo);
        // Two rows before the payment (bill and credit), three after it.
        QCOMPARE(rowCount(f), written ? 3 : 2);
        QCOMPARE(load(f, bill)->paid, paid);
        if (written) {
            const auto row = load(f, id);
            QCOMPARE(row->masterTransId, bill);
            QCOMPARE(row->debitAccountId, 100);
            QCOMPARE(row->creditAccountId, 400);
        }
    }

    void debtPayments()
    {
        LedgerFixture f;
        const int debt = f.add(f.vendor, 630, 1, QDate(2018, 3, 1), "80");
        // The credit names the debt as master but leaves debtBalance at 80.
        f.add(f.vendor, 700, 630, QDate(2018, 3, 1), "30", debt); // a credit does not count against a debt
        QCOMPARE(f.store().debtBalance(debt), money("80"));
        int id = 0;
        QCOMPARE(
            f.store().payDebtTransaction(debt, f.vendor, QString(), QString(), money("80"), QDate(2018, 3, 9), &id),
            TransactionStore::Outcome::Done);
        QCOMPARE(load(f, debt)->paid, QStringLiteral("T"));
        QCOMPARE(f.store().debtBalance(debt), Currency());
        // Deleting the debt payment resets PAID to 'F' and restores the balance of 80.
        f.store().deleteDebtPayment(id);
        QCOMPARE(load(f, debt)->paid, QStringLiteral("F"));
        QCOMPARE(f.store().debtBalance(debt), money("80"));
    }

    void refreshBillPaidAfterCreditEdit()
    {
        LedgerFixture f;
        const int bill = f.add(f.vendor, 400, 700, QDate(2018, 3, 1), "300");
        f.store().payBillTransaction(bill, f.vendor, QString(), QString(), money("200"), QDate(2018, 3, 5));
        const int credit = f.add(f.vendor, 700, 400, QDate(2018, 3, 6), "40", bill);
        // 300 - 200 - 40 leaves 60 owed, so PAID stays 'F'.
        QCOMPARE(load(f, bill)->paid, QStringLiteral("F"));

        TransactionRow edit;
        edit.record = *load(f, credit);
        edit.state = TransactionRow::State::Editing;
        edit.record.amount = money("100");
        edit.modified = true;
        QVERIFY(f.store().postTransaction(edit));
        // Given the credit's id, this recomputes its master bill: 300 - 200 - 100 = 0 gives 'T'.
        f.store().refreshBillPaid(credit);
        QCOMPARE(load(f, bill)->paid, QStringLiteral("T"));

        // A row that belongs to no bill changes nothing.
        const int other = f.add(f.smith, 210, 100, QDate(2018, 3, 6), "5");
        // The row names itself as master, and its empty PAID stays empty.
        f.store().refreshBillPaid(other);
        QCOMPARE(load(f, other)->paid, QString());
    }

    void sums_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("destination");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("expected");
        // Account 0 matches any account. Rows: 10 on 01/05, 25 on 01/30 and 100 on 01/31 into 100,
        // then 7.50 out of 100 and 1000 into it on 02/01. Both ends of the range are included:
        // January into 100 gives 10 + 25 + 100 = 135, and 01/31 to 02/28 gives 100 + 1000 = 1100.
        QTest::newRow("all into cash, to date included")
            << 0 << 100 << QDate(2018, 1, 1) << QDate(2018, 1, 31) << "135.00";
        QTest::newRow("one pair") << 210 << 100 << QDate(2018, 1, 1) << QDate(2018, 1, 31) << "35.00";
        QTest::newRow("from date included") << 0 << 100 << QDate(2018, 1, 31) << QDate(2018, 2, 28) << "1100.00";
        QTest::newRow("out of cash") << 100 << 0 << QDate(2018, 1, 1) << QDate(2018, 12, 31) << "7.50";
        QTest::newRow("nothing") << 220 << 100 << QDate(2018, 1, 1) << QDate(2018, 12, 31) << "0.00";
    }

    void sums()
    {
        QFETCH(int, source);
        QFETCH(int, destination);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, expected);
        LedgerFixture f;
        f.add(f.smith, 210, 100, QDate(2018, 1, 5), "10");
        f.add(f.smith, 210, 100, QDate(2018, 1, 30), "25");
        f.add(0, 200, 100, QDate(2018, 1, 31), "100");
        f.add(f.vendor, 100, 700, QDate(2018, 2, 1), "7.50");
        f.add(f.smith, 210, 100, QDate(2018, 2, 1), "1000");
        // Another committee's rows never count.
        Fixtures::insertCommittee(f.dm->qeldb(), QStringLiteral("999-0000"), 1, QStringLiteral("Other"));
        // The 5000 row belongs to another committee and is never summed.
        f.dm->options().setCurrentFilerId(QStringLiteral("999-0000"));
        f.add(0, 200, 100, QDate(2018, 1, 20), "5000");
        // plainText prints two decimals, so no rows gives "0.00".
        QCOMPARE(
            f.store().sumTransactions(QLatin1String(LedgerFixture::FilerId), source, destination, from, to).plainText(),
            expected);
    }
};

QEL_TEST(TestTransactionStore)
#include "tst_store.moc"
