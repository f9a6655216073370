/*
 * Tests TransactionStore::BulkScope against the same ledger operations done outside it. Inside a
 * scope, TRANSACT keys come from a counter kept for each committee, and that counter continues
 * after rows written in the scope. The counter also hands out a deleted highest key again. The
 * writes share one database transaction: commit() keeps them, and destroying the scope without
 * commit() rolls them back. ledgerChanged is emitted once when a scope that wrote something is
 * destroyed, and no sounds play for each row. Only one scope may be open at a time, and none may
 * open inside another open transaction.
 */
#include "LedgerFixture.h"
#include "TestMain.h"

#include "core/QelError.h"
#include "core/Sql.h"
#include "core/TransactionGuard.h"

#include <QSignalSpy>

#include <optional>

namespace {
// Turns a literal such as "100.01" into Currency; the tests pass only text that parses, because
// the result is dereferenced.
Currency money(const char *text)
{
    return *Currency::parse(QLatin1String(text));
}

// Reads the highest committed TRANSID of one committee straight from the database; the tests call
// it only outside a scope. With no rows, max() is NULL and toInt() gives 0.
int maxId(LedgerFixture &f, const QString &filerId)
{
    return Sql::scalar(f.dm->qeldb(),
                       QStringLiteral("select max(TRANSID) from TRANSACT where FILERID = '%1'").arg(filerId))
        .toInt();
}
} // namespace

// The transaction store's bulk scope: keys from memory, one prepared insert, one refresh at the end.
class TestBulkScope : public QObject {
    Q_OBJECT

private slots:
    void keysContinueInAndAfterTheScope()
    {
        LedgerFixture f;
        Fixtures::insertCommittee(f.dm->qeldb(), QStringLiteral("999-0000"), 1, QStringLiteral("Other"));
        f.dm->options().setCurrentFilerId(QStringLiteral("999-0000"));
        // Committee 999-0000 gets keys 1 to 5 first, so its counter and the counter of 123-4567
        // are at different places when they are checked inside the scope.
        for (int i = 0; i < 5; ++i)
            f.add(0, 200, 100, QDate(2018, 1, 2), "10");
        f.dm->options().setCurrentFilerId(QLatin1String(LedgerFixture::FilerId));
        // Outside a scope the key comes from the database: 1 for the first row of 123-4567.
        QCOMPARE(f.add(f.smith, 210, 100, QDate(2018, 1, 3), "25"), 1);
        {
            TransactionStore::BulkScope bulk(f.store());
            QCOMPARE(f.add(f.smith, 210, 100, QDate(2018, 1, 3), "25"), 2);
            // nextId only reports the coming key; the add below still receives 3.
            QCOMPARE(f.store().nextId(QStringLiteral("Transact"), QStringLiteral("Transid")), 3);
            const int bill = f.add(f.vendor, 400, 700, QDate(2018, 1, 4), "100", 0, QStringLiteral("SIGNS"));
            QCOMPARE(bill, 3);
            int payment = 0;
            QCOMPARE(f.store().payBillTransaction(bill, f.vendor, QStringLiteral("1001"), QString(), money("100"),
                                                  QDate(2018, 1, 5), &payment),
                     TransactionStore::Outcome::Done);
            // The payment of the bill takes the next key from the same counter.
            QCOMPARE(payment, 4);
            TransactionRow row;
            row.state = TransactionRow::State::Inserting;
            row.modified = true;
            row.record.transDate = QDate(2018, 1, 6);
            row.record.nameId = f.smith;
            row.record.amount = money("40");
            int posted = 0;
            QVERIFY(f.store().postNewTransaction(row, 210, 100, &posted));
            QCOMPARE(posted, 5);
            // A new row posted without a master gets its own key, 5, as its master.
            QCOMPARE(row.record.masterTransId, 5);
            // Another committee gets its own keys, and switching back continues where it was.
            f.dm->options().setCurrentFilerId(QStringLiteral("999-0000"));
            // 999-0000 continues from its committed maximum of 5.
            QCOMPARE(f.add(0, 200, 100, QDate(2018, 1, 2), "10"), 6);
            f.dm->options().setCurrentFilerId(QLatin1String(LedgerFixture::FilerId));
            // 123-4567 takes 6 because its own counter stood at 5, even though the other committee
            // has just used 6.
            QCOMPARE(f.add(f.smith, 210, 100, QDate(2018, 1, 3), "25"), 6);
            // Other tables still read their keys from the database.
            QCOMPARE(f.store().nextId(QStringLiteral("NameList"), QStringLiteral("NameId")), 5);
            // The bill is settled through the store's own rule; the job's rows are seen in its own transaction.
            QCOMPARE(f.store().record(bill)->paid, QStringLiteral("T"));
            // store().record() above sees the uncommitted bill, but TransactionRecord::load on the
            // plain connection does not.
            QVERIFY(!TransactionRecord::load(f.dm->qeldb(), QLatin1String(LedgerFixture::FilerId), bill));
            bulk.commit();
        }
        // After the commit both committees' highest key is 6, and the next write outside a scope
        // gets 7 from the database.
        QCOMPARE(maxId(f, QLatin1String(LedgerFixture::FilerId)), 6);
        QCOMPARE(f.add(f.smith, 210, 100, QDate(2018, 1, 3), "25"), 7);
        QCOMPARE(maxId(f, QStringLiteral("999-0000")), 6);
    }

    void uncommittedScopeRollsBack()
    {
        LedgerFixture f;
        f.add(f.smith, 210, 100, QDate(2018, 1, 3), "25");
        QSignalSpy changed(f.dm.get(), &Tdm::ledgerChanged);
        {
            TransactionStore::BulkScope bulk(f.store());
            QCOMPARE(f.add(f.smith, 210, 100, QDate(2018, 1, 3), "25"), 2);
            QCOMPARE(f.add(f.smith, 210, 100, QDate(2018, 1, 3), "25"), 3);
        }
        // The two rows are rolled back, so only key 1 is left.
        QCOMPARE(maxId(f, QLatin1String(LedgerFixture::FilerId)), 1);
        // The views read again what is left.
        QCOMPARE(changed.count(), 1);
        // The next scope reads the key again instead of going on from the rolled-back rows.
        TransactionStore::BulkScope bulk(f.store());
        // The new scope gets 2 rather than 4, so the counter does not carry over from the scope
        // that was rolled back.
        QCOMPARE(f.add(f.smith, 210, 100, QDate(2018, 1, 4), "30"), 2);
    }

    void oneTransactionAtATime()
    {
        LedgerFixture f;
        {
            TransactionGuard open(f.dm->qeldb());
            // An open TransactionGuard on the same database makes the scope's constructor throw
            // QelError.
            QVERIFY_THROWS_EXCEPTION(QelError, TransactionStore::BulkScope(f.store()));
        }
        TransactionStore::BulkScope bulk(f.store());
        // A second scope while the first is alive throws too, and the keys of the first scope
        // continue at 1 and 2.
        QVERIFY_THROWS_EXCEPTION(QelError, TransactionStore::BulkScope(f.store()));
        // The first job goes on undisturbed.
        QCOMPARE(f.add(f.smith, 210, 100, QDate(2018, 1, 3), "25"), 1);
        QCOMPARE(f.add(f.smith, 210, 100, QDate(2018, 1, 3), "25"), 2);
        bulk.commit();
        // After the commit writes are ordinary ones again.
        QSignalSpy changed(f.dm.get(), &Tdm::ledgerChanged);
        QCOMPARE(f.add(f.smith, 210, 100, QDate(2018, 1, 3), "25"), 3);
        // Without a scope, each add emits ledgerChanged by itself.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(maxId(f, QLatin1String(LedgerFixture::FilerId)), 3);
    }

    void deletingTheHighestKeyIssuesItAgain()
    {
        LedgerFixture f;
        TransactionStore::BulkScope bulk(f.store());
        f.add(f.smith, 210, 100, QDate(2018, 1, 3), "25");
        const int last = f.add(f.smith, 210, 100, QDate(2018, 1, 3), "25");
        // Rows 1 and 2 exist; deleting 2 lets the counter hand out 2 again.
        f.store().deleteTransaction(last);
        QCOMPARE(f.add(f.smith, 210, 100, QDate(2018, 1, 3), "25"), last);
        const int bill = f.add(f.vendor, 400, 700, QDate(2018, 1, 4), "100", 0, QStringLiteral("SIGNS"));
        int payment = 0;
        f.store().payBillTransaction(bill, f.vendor, QString(), QString(), money("60"), QDate(2018, 1, 5), &payment);
        f.store().deleteBillPayment(payment);
        // Bill 3 gets payment 4 of $60; deleting the payment frees key 4 for the next add.
        QCOMPARE(f.add(f.smith, 210, 100, QDate(2018, 1, 3), "25"), payment);
    }

    void ledgerChangedOnceAtTheEnd()
    {
        LedgerFixture f;
        // Sounds are switched on, so any tone or beep for each row would show in the prompt
        // counts.
        f.dm->options().setSounds(true);
        QSignalSpy changed(f.dm.get(), &Tdm::ledgerChanged);
        {
            TransactionStore::BulkScope bulk(f.store());
            const int bill = f.add(f.vendor, 400, 700, QDate(2018, 1, 4), "100", 0, QStringLiteral("SIGNS"));
            f.store().payBillTransaction(bill, f.vendor, QString(), QString(), money("60"), QDate(2018, 1, 5));
            const int other = f.add(f.smith, 210, 100, QDate(2018, 1, 3), "25");
            f.store().deleteTransaction(other);
            TransactionRow row;
            row.state = TransactionRow::State::Inserting;
            row.modified = true;
            row.record.transDate = QDate(2018, 1, 6);
            row.record.nameId = f.smith;
            row.record.amount = money("40");
            QVERIFY(f.store().postNewTransaction(row, 210, 100));
            QCOMPARE(changed.count(), 0);
            bulk.commit();
            // Even commit() emits nothing; the signal comes when the scope is destroyed.
            QCOMPARE(changed.count(), 0);
        }
        QCOMPARE(changed.count(), 1);
        // A bulk job is silent: no confirmation tones or beeps per row.
        QCOMPARE(f.prompts.count(QStringLiteral("twoTones")), 0);
        QCOMPARE(f.prompts.count(QStringLiteral("beep")), 0);
        // Outside a scope every change refreshes and sounds again.
        f.store().deleteTransaction(f.add(f.smith, 210, 100, QDate(2018, 1, 3), "25"));
        // The add and the delete each emit ledgerChanged, taking the count from 1 to 3, and the
        // delete beeps once.
        QCOMPARE(changed.count(), 3);
        QCOMPARE(f.prompts.count(QStringLiteral("beep")), 1);
    }

    void balancesAndPaidFlagsAsOutsideTheScope_data()
    {
        QTest::addColumn<bool>("bulk");
        QTest::addColumn<bool>("bill");
        QTest::newRow("bill, one by one") << false << true;
        QTest::newRow("bill, bulk") << true << true;
        QTest::newRow("debt, one by one") << false << false;
        QTest::newRow("debt, bulk") << true << false;
    }

    void balancesAndPaidFlagsAsOutsideTheScope()
    {
        QFETCH(bool, bulk);
        QFETCH(bool, bill);
        LedgerFixture f;
        // A master of the same number in another committee must not count.
        Fixtures::insertCommittee(f.dm->qeldb(), QStringLiteral("999-0000"), 1, QStringLiteral("Other"));
        f.dm->options().setCurrentFilerId(QStringLiteral("999-0000"));
        // A bill is an entry from account 400 to 700, a debt one from 630 to 1. Both committees'
        // first rows get key 1, so a lookup that is not limited to the current committee would
        // count this $500.
        f.add(0, bill ? 400 : 630, bill ? 700 : 1, QDate(2018, 1, 2), "500", 0, QStringLiteral("OTHER"));
        f.dm->options().setCurrentFilerId(QLatin1String(LedgerFixture::FilerId));
        // Stale reads would show here: the bulk job's lookups are statements run again and again.
        std::optional<TransactionStore::BulkScope> scope;
        // The scope is never committed; only the reads made while it is open matter.
        if (bulk)
            scope.emplace(f.store());
        const int master =
            f.add(f.vendor, bill ? 400 : 630, bill ? 700 : 1, QDate(2018, 1, 4), "100", 0, QStringLiteral("SIGNS"));
        auto pay = [&](const char *amount) {
            return bill ? f.store().payBillTransaction(master, f.vendor, QString(), QString(), money(amount),
                                                       QDate(2018, 1, 5))
                        : f.store().payDebtTransaction(master, f.vendor, QString(), QString(), money(amount),
                                                       QDate(2018, 1, 5));
        };
        auto balance = [&] { return bill ? f.store().billBalance(master) : f.store().debtBalance(master); };
        auto paid = [&] { return f.store().record(master)->paid; };
        if (bill)
            f.add(f.vendor, 700, 400, QDate(2018, 1, 5), "10", master);
        const Currency owed = bill ? money("90") : money("100");
        QCOMPARE(balance(), owed);
        // One cent more than owed (90 or 100) is refused with NothingToDo and writes nothing.
        QCOMPARE(pay("100.01"), TransactionStore::Outcome::NothingToDo);
        QCOMPARE(pay("30"), TransactionStore::Outcome::Done);
        QCOMPARE(paid(), QStringLiteral("F"));
        QCOMPARE(balance(), owed - money("30"));
        // 90 - 30 = 60 for the bill and 100 - 30 = 70 for the debt clear the balance, and the paid
        // flag turns from F to T only then.
        QCOMPARE(pay(bill ? "60" : "70"), TransactionStore::Outcome::Done);
        QCOMPARE(paid(), QStringLiteral("T"));
        QCOMPARE(balance(), Currency());
        // Not a master of this kind: no balance.
        QCOMPARE(bill ? f.store().billBalance(master + 1) : f.store().debtBalance(master + 1), Currency());
    }

    // A row the job wrote is edited in the job's transaction; a row that is gone is reported, not written.
    void editsInTheScope()
    {
        LedgerFixture f;
        TransactionStore::BulkScope bulk(f.store());
        const int id = f.add(f.smith, 210, 100, QDate(2018, 1, 3), "25");
        TransactionRow row;
        row.record = *f.store().record(id);
        row.state = TransactionRow::State::Editing;
        row.modified = true;
        row.record.amount = money("35.5");
        row.record.transMemo = QStringLiteral("CORRECTED");
        QVERIFY(f.store().postTransaction(row));
        const std::optional<TransactionRecord> stored = f.store().record(id);
        QVERIFY(stored);
        QCOMPARE(stored->amount, money("35.5"));
        QCOMPARE(stored->transMemo, QStringLiteral("CORRECTED"));
        // The store stamps the user who made the edit, even inside a scope.
        QCOMPARE(stored->modifiedUser, TestDataFolder::rowUser());

        TransactionRow gone = row;
        // id + 1 was never written, so the post fails with one "no longer exists" message instead
        // of writing a row.
        gone.record.transId = id + 1;
        gone.modified = true;
        gone.state = TransactionRow::State::Editing;
        QVERIFY(!f.store().postTransaction(gone));
        QCOMPARE(f.prompts.messages().size(), 1);
        QVERIFY2(f.prompts.messages().first().contains(QStringLiteral("no longer exists")),
                 qPrintable(f.prompts.messages().first()));
        bulk.commit();
        // After the commit the plain connection sees the edited amount.
        QCOMPARE(TransactionRecord::load(f.dm->qeldb(), QLatin1String(LedgerFixture::FilerId), id)->amount,
                 money("35.5"));
    }

    void scopeWithoutChangesRefreshesNothing()
    {
        LedgerFixture f;
        QSignalSpy changed(f.dm.get(), &Tdm::ledgerChanged);
        {
            TransactionStore::BulkScope bulk(f.store());
            // A zero amount gives NothingToDo, so the scope ends with no writes and emits no
            // ledgerChanged.
            QCOMPARE(
                f.store().addTransaction(f.smith, 210, 100, QDate(2018, 1, 3), Currency(), 0, QString(), QString()),
                TransactionStore::Outcome::NothingToDo);
        }
        QCOMPARE(changed.count(), 0);
    }
};

QEL_TEST(TestBulkScope)
#include "tst_bulkscope.moc"
