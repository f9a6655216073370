#include "LedgerFixture.h"
#include "TestMain.h"
#include "TestProcess.h"

#include "core/Sql.h"
#include "ledger/Accounts.h"

#include <QProcess>
#include <QSet>

namespace {
// Every (TRANSID, MASTERTRANSID, NAMEID, TRANSMEMO) of the fixture's committee.
struct Row {
    int transId;
    int master;
    int nameId;
    QString memo;
};

QList<Row> rows(LedgerFixture &f)
{
    QSqlQuery q = Sql::select(f.dm->qeldb(), QStringLiteral("select TRANSID, MASTERTRANSID, NAMEID, TRANSMEMO "
                                                            "from TRANSACT where FILERID = '123-4567' order by 1"));
    QList<Row> list;
    while (q.next())
        list.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString()});
    return list;
}
} // namespace

// Two writers adding to one committee at the same moment: neither loses a row to a key the other took.
class TestWriters : public QObject {
    Q_OBJECT

private slots:
    // A long transaction sees the committee as it was when it began; a key another connection committed since
    // is refused, and the row goes in under the next free key, linked to itself.
    void bulkWriterTakesTheKeyAfterOneCommittedMeanwhile()
    {
        LedgerFixture f;
        Tdm other(f.prompts, f.clock);
        QVERIFY(other.start());
        other.options().setCurrentFilerId(QLatin1String(LedgerFixture::FilerId));
        {
            TransactionStore::BulkScope bulk(f.store());
            QVERIFY(f.store().nextId(QStringLiteral("Transact"), QStringLiteral("Transid")) == 1);
            int otherId = 0;
            QCOMPARE(other.transactions().addTransaction(f.smith, Account::IndividualContributions, Account::Cash,
                                                         QDate(2018, 4, 2), Currency::fromCents(500), 0,
                                                         QStringLiteral("other"), QString(), &otherId),
                     TransactionStore::Outcome::Done);
            QCOMPARE(otherId, 1);
            QCOMPARE(f.add(f.individual, Account::IndividualContributions, Account::Cash, QDate(2018, 4, 3), "7", 0,
                           QStringLiteral("bulk first")),
                     2);
            QCOMPARE(f.add(f.individual, Account::IndividualContributions, Account::Cash, QDate(2018, 4, 4), "8", 0,
                           QStringLiteral("bulk second")),
                     3);
            bulk.commit();
        }
        QCOMPARE(f.prompts.messages(), QStringList());
        const QList<Row> stored = rows(f);
        QCOMPARE(stored.size(), 3);
        const QStringList memos{QStringLiteral("other"), QStringLiteral("bulk first"), QStringLiteral("bulk second")};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(stored.at(i).transId, i + 1);
            QCOMPARE(stored.at(i).master, i + 1);
            QCOMPARE(stored.at(i).memo, memos.at(i));
        }
    }

    // Two processes save names and receipts as fast as they can; every save goes through under its own keys and
    // each receipt names the name its own process saved.
    void twoWriterProcessesLoseNothing()
    {
        LedgerFixture f;
        constexpr int Count = 40;
        QProcess a;
        QProcess b;
        a.start(QStringLiteral(QEL_WRITER_PROGRAM_PATH),
                {QLatin1String(LedgerFixture::FilerId), QString::number(Count), QStringLiteral("A")});
        b.start(QStringLiteral(QEL_WRITER_PROGRAM_PATH),
                {QLatin1String(LedgerFixture::FilerId), QString::number(Count), QStringLiteral("B")});
        const TestProcess::Result ra = TestProcess::finish(a);
        const TestProcess::Result rb = TestProcess::finish(b);
        QVERIFY2(ra.finished && ra.exitStatus == QProcess::NormalExit && ra.exitCode == 0,
                 qPrintable(QStringLiteral("%1 %2").arg(ra.exitCode).arg(ra.err)));
        QVERIFY2(rb.finished && rb.exitStatus == QProcess::NormalExit && rb.exitCode == 0,
                 qPrintable(QStringLiteral("%1 %2").arg(rb.exitCode).arg(rb.err)));

        QMap<int, QString> names;
        QSqlQuery q =
            Sql::select(f.dm->qeldb(), QStringLiteral("select NAMEID, NAME from NAMELIST where FILERID = '123-4567'"));
        while (q.next())
            names.insert(q.value(0).toInt(), q.value(1).toString());
        QCOMPARE(names.size(), 4 + 2 * Count);

        const QList<Row> stored = rows(f);
        QCOMPARE(stored.size(), 2 * Count);
        QSet<QString> memos;
        for (const Row &row : stored) {
            QCOMPARE(row.master, row.transId);
            memos.insert(row.memo);
            // "A 7" was saved by writer A for its name "A WRITER, NUMBER 7".
            const QStringList parts = row.memo.split(QLatin1Char(' '));
            QCOMPARE(names.value(row.nameId), QStringLiteral("%1 WRITER, NUMBER %2").arg(parts.at(0), parts.at(1)));
        }
        QCOMPARE(memos.size(), 2 * Count);
    }
};

QEL_TEST(TestWriters)
#include "tst_writers.moc"
