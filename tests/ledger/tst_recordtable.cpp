/*
 * Checks that a TransactionRecord written and read through either the Qt SQL driver or a committed
 * ClientTransaction is stored by the same column rules and loads back equal. The insert, update
 * and load helpers branch on Path: they call the record's methods on the QSqlDatabase, or open a
 * ClientTransaction, act on it and commit. Raw SELECTs on TRANSACT show how each column is held,
 * whichever path wrote it. Each test builds its own LedgerFixture and works on transIds 7 to 9.
 */
#include "LedgerFixture.h"
#include "TestMain.h"

#include "core/ClientTransaction.h"
#include "core/QelError.h"
#include "core/Sql.h"
#include "ledger/TransactionRecord.h"

#include <QSqlQuery>

// The two ways to the database.
enum class Path { QtDriver, ClientLibrary };
// Registering Path lets it serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Path)

namespace {

// A row with every kind of column set, and some left empty.
TransactionRecord sampleRow(int transId)
{
    TransactionRecord r;
    // Padded on both sides: the tests expect it stored as "123-4567".
    r.filerId = QStringLiteral(" 123-4567  ");
    r.transId = transId;
    // Unlike transDate, this value carries a time of day, so the checks can tell a kept timestamp
    // from a date returned at midnight.
    r.transTs = QDateTime(QDate(2018, 3, 4), QTime(13, 14, 15));
    r.masterTransId = transId;
    r.transDate = QDate(2018, 3, 5);
    r.amount = *Currency::parse(QStringLiteral("1234.5678"));
    r.nameId = 2;
    r.creditAccountId = 100;
    r.debitAccountId = 210;
    r.refNo = QStringLiteral("1001");
    // The apostrophe has to come back unchanged on every pair of paths.
    r.transMemo = QStringLiteral("O'NEIL DINNER");
    r.cecSolicitorNameId = 3;
    r.modifiedDate = QDateTime(QDate(2018, 3, 6), QTime(8, 0));
    r.modifiedUser = QStringLiteral("USER");
    r.deleted = QStringLiteral("F");
    r.startDate = QDate(2018, 1, 1);
    return r;
}

void insert(Path path, LedgerFixture &f, const TransactionRecord &r)
{
    if (path == Path::QtDriver) {
        r.insert(f.dm->qeldb());
        return;
    }
    // The client path commits before returning, so the raw SELECTs that follow run after the write
    // is committed.
    ClientTransaction transaction(f.dm->qeldb());
    TransactionRecord::table().insert(transaction, r);
    transaction.commit();
}

void update(Path path, LedgerFixture &f, const TransactionRecord &r)
{
    if (path == Path::QtDriver) {
        r.update(f.dm->qeldb());
        return;
    }
    ClientTransaction transaction(f.dm->qeldb());
    r.update(transaction);
    transaction.commit();
}

std::optional<TransactionRecord> load(Path path, LedgerFixture &f, int transId)
{
    // Looked up with a trailing space, unlike the trimmed stored value, so a hit shows a padded
    // filer ID still finds the row.
    if (path == Path::QtDriver)
        return TransactionRecord::load(f.dm->qeldb(), QStringLiteral("123-4567 "), transId);
    ClientTransaction transaction(f.dm->qeldb());
    return TransactionRecord::load(transaction, QStringLiteral("123-4567 "), transId);
}

} // namespace

// TRANSACT's column table: both ways to the database store a row by the same rules and read it back whole.
class TestRecordTable : public QObject {
    Q_OBJECT

private slots:
    void storesByTheColumnRules_data()
    {
        QTest::addColumn<Path>("written");
        QTest::addColumn<Path>("read");
        QTest::newRow("Qt driver, read by Qt driver") << Path::QtDriver << Path::QtDriver;
        QTest::newRow("Qt driver, read by client library") << Path::QtDriver << Path::ClientLibrary;
        QTest::newRow("client library, read by Qt driver") << Path::ClientLibrary << Path::QtDriver;
        QTest::newRow("client library, read by client library") << Path::ClientLibrary << Path::ClientLibrary;
    }

    void storesByTheColumnRules()
    {
        QFETCH(Path, written);
        QFETCH(Path, read);
        LedgerFixture f;
        const TransactionRecord row = sampleRow(7);
        insert(written, f, row);

        // As the engine holds it: the filer ID trimmed, empty texts and dates and a missing id as NULL, a date
        // at midnight, the amount to four places.
        QSqlQuery stored = Sql::select(
            f.dm->qeldb(), QStringLiteral("SELECT FILERID, BENEFIT, EVENTDATE, CANDIDATEID, CECSOLICITORNAMEID, "
                                          "TRANSDATE, AMOUNT, TRANSTS FROM TRANSACT WHERE TRANSID = 7"));
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toString(), QStringLiteral("123-4567"));
        QVERIFY(stored.isNull(1));
        QVERIFY(stored.isNull(2));
        QVERIFY(stored.isNull(3));
        QCOMPARE(stored.value(4).toInt(), 3);
        QCOMPARE(stored.value(5).toDateTime(), QDateTime(QDate(2018, 3, 5), QTime(0, 0)));
        // The amount is kept to four places: 1234.5678, not rounded to cents.
        QCOMPARE(stored.value(6).toDouble(), 1234.5678);
        QCOMPARE(stored.value(7).toDateTime(), row.transTs);

        // Only the filer ID differs from what was written; candidateId and eventDate were never
        // set and must load back empty.
        TransactionRecord expected = row;
        expected.filerId = QStringLiteral("123-4567");
        const std::optional<TransactionRecord> back = load(read, f, 7);
        QVERIFY(back);
        QCOMPARE(*back, expected);
        QVERIFY(!back->candidateId);
        QVERIFY(!back->eventDate.isValid());
        // No row 8 was inserted, so the load gives an empty optional rather than throwing.
        QVERIFY(!load(read, f, 8));
    }

    void updatesAllButTheKey_data()
    {
        QTest::addColumn<Path>("path");
        QTest::newRow("Qt driver") << Path::QtDriver;
        QTest::newRow("client library") << Path::ClientLibrary;
    }

    void updatesAllButTheKey()
    {
        QFETCH(Path, path);
        LedgerFixture f;
        // Both rows go in through the Qt driver, so only the update's path varies. Row 8 shows
        // that an update of row 7 leaves other rows alone.
        insert(Path::QtDriver, f, sampleRow(7));
        insert(Path::QtDriver, f, sampleRow(8));

        TransactionRecord changed = sampleRow(7);
        // Minus 250 cents is -2.50. The changes below move columns from a value to NULL and from
        // NULL to a value.
        changed.amount = Currency::fromCents(-250);
        changed.transMemo.clear();
        changed.cecSolicitorNameId.reset();
        changed.candidateId = 9;
        changed.eventDate = QDate(2018, 4, 21);
        update(path, f, changed);

        changed.filerId = QStringLiteral("123-4567");
        QCOMPARE(*load(Path::QtDriver, f, 7), changed);
        // A cleared memo is stored as NULL, not as an empty string.
        QVERIFY(
            Sql::scalar(f.dm->qeldb(), QStringLiteral("SELECT TRANSMEMO FROM TRANSACT WHERE TRANSID = 7")).isNull());
        TransactionRecord untouched = sampleRow(8);
        untouched.filerId = QStringLiteral("123-4567");
        QCOMPARE(*load(Path::QtDriver, f, 8), untouched);

        // No row has transId 9, so the update must throw this QelError instead of changing nothing
        // in silence.
        changed.transId = 9;
        try {
            update(path, f, changed);
            QFAIL("an update of a missing row went through");
        } catch (const QelError &e) {
            QCOMPARE(e.text(), QStringLiteral("The transaction 9 no longer exists."));
        }
    }

    // Uses the same one-column table of paths.
    void keyViolationOnBothPaths_data() { updatesAllButTheKey_data(); }

    void keyViolationOnBothPaths()
    {
        QFETCH(Path, path);
        LedgerFixture f;
        insert(Path::QtDriver, f, sampleRow(7));
        // A second insert of key 7 must throw on either path, and the count of 1 shows the failed
        // insert added no row.
        QVERIFY_THROWS_EXCEPTION(QelError, insert(path, f, sampleRow(7)));
        QCOMPARE(Sql::scalar(f.dm->qeldb(), QStringLiteral("SELECT COUNT(*) FROM TRANSACT")).toInt(), 1);
    }
};

QEL_TEST(TestRecordTable)
#include "tst_recordtable.moc"
