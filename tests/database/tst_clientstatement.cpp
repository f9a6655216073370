/*
 * Tests ClientStatement and ClientTransaction, a second path to the database beside Qt's driver,
 * against a fresh revision-48 database holding a scratch table of every column type. Each test
 * opens a transaction on the fixture's connection, prepares statements in it, binds parameters by
 * zero-based index, executes, and steps through rows with next(). Results are read both through
 * the statement's typed getters and through Qt queries, so the two paths must agree. A transaction
 * that is never committed leaves nothing behind, and refusals surface as QelError or KeyViolation
 * exceptions.
 */
#include "DatabaseFixture.h"
#include "TestMain.h"

#include "core/ClientStatement.h"
#include "core/ClientTransaction.h"
#include "core/KeyViolation.h"
#include "core/QelError.h"

#include <QTest>

namespace {
// Every type the program's tables use, NULL allowed in each.
const char *const ScratchTable = "CREATE TABLE SCRATCH (ID INTEGER NOT NULL PRIMARY KEY, SMALL SMALLINT, BIG BIGINT,"
                                 " AMOUNT DOUBLE PRECISION, ON_DAY DATE, STAMPED TIMESTAMP, NAME VARCHAR(40),"
                                 " CODE CHAR(3) CHARACTER SET NONE, WIDE CHAR(4))";
// Nine placeholders in column order, one for each value of a roundTrip row.
const char *const InsertRow = "INSERT INTO SCRATCH (ID, SMALL, BIG, AMOUNT, ON_DAY, STAMPED, NAME, CODE, WIDE)"
                              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
} // namespace

class TestClientStatement : public QObject {
    Q_OBJECT

private:
    // A new fixture is made in init and dropped in cleanup, so no test sees another test's rows or
    // its SCRATCH table.
    std::unique_ptr<DatabaseFixture> m_fixture;

    QSqlDatabase &db() { return m_fixture->db(); }

private slots:
    void init()
    {
        m_fixture = std::make_unique<DatabaseFixture>(48);
        // The table must be created for every test because each fixture is a brand-new database
        // file.
        m_fixture->exec(QString::fromLatin1(ScratchTable));
    }
    void cleanup() { m_fixture.reset(); }

    // Values written through the client library, bound in their own types or as QVariants, read back the same
    // through Qt's driver and through the client library itself, NULLs included.
    void roundTrip_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("asVariants");
        // A leap day and a time with 250 milliseconds test that the date and the sub-second part
        // survive the round trip.
        const QDate leapDay(2024, 2, 29);
        const QDateTime stamp(QDate(2018, 5, 1), QTime(13, 45, 7, 250));
        QList<std::pair<const char *, QVariantList>> rows;
        // 9000000000 is beyond the 32-bit range, so the BIGINT must not be truncated.
        rows.append({"plain", QVariantList{1, 12, Q_INT64_C(9000000000), 1234.56, leapDay, stamp,
                                           QStringLiteral("Smith"), QStringLiteral("ABC"), QStringLiteral("xy")}});
        rows.append(
            {"accents and wide letters",
             QVariantList{2, -5, Q_INT64_C(-1), -0.01, QDate(1900, 1, 1), QDateTime(QDate(1999, 12, 31), QTime(0, 0)),
                          QStringLiteral("Renée Øster Łódź 東京"), QStringLiteral("A"), QStringLiteral("é東")}});
        // Untyped null QVariants; the typed ones come in a later row.
        rows.append({"nulls", QVariantList{3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                           QVariant(), QVariant()}});
        // Empty strings are not NULL, so the isNull comparison below must still see values here.
        rows.append({"empty text",
                     QVariantList{4, 0, 0, 0.0, QDate(2016, 11, 9), stamp, QString(""), QString(""), QString("")}});
        // Nulls of a type, as the program's writers carry them.
        rows.append({"typed nulls",
                     QVariantList{5, QVariant(QMetaType::fromType<int>()), QVariant(QMetaType::fromType<qlonglong>()),
                                  QVariant(QMetaType::fromType<double>()), QVariant(QMetaType::fromType<QDate>()),
                                  QVariant(QMetaType::fromType<QDateTime>()), QVariant(QMetaType::fromType<QString>()),
                                  QVariant(QMetaType::fromType<QString>()), QVariant(QMetaType::fromType<QString>())}});
        // Every row runs twice, once with the typed bind calls and once with bindVariant.
        for (const auto &[name, values] : rows) {
            QTest::addRow("%s", name) << values << false;
            QTest::addRow("%s, as variants", name) << values << true;
        }
    }
    void roundTrip()
    {
        QFETCH(QVariantList, values);
        QFETCH(bool, asVariants);
        {
            // The block ends the transaction and the statement before Qt reads the table.
            ClientTransaction transaction(db());
            ClientStatement insert(transaction, QString::fromLatin1(InsertRow));
            // The count comes from the prepared statement's placeholders, not from the values
            // bound.
            QCOMPARE(insert.parameterCount(), 9);
            for (int i = 0; i < values.size(); ++i) {
                const QVariant &value = values[i];
                // On the typed path, a null of any type goes to bindNull, ints and long longs go
                // as 64-bit, and everything else not matched goes as a string.
                if (asVariants)
                    insert.bindVariant(i, value);
                else if (value.isNull())
                    insert.bindNull(i);
                else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
                    insert.bind(i, value.toLongLong());
                else if (value.typeId() == QMetaType::Double)
                    insert.bind(i, value.toDouble());
                else if (value.typeId() == QMetaType::QDate)
                    insert.bind(i, value.toDate());
                else if (value.typeId() == QMetaType::QDateTime)
                    insert.bind(i, value.toDateTime());
                else
                    insert.bind(i, value.toString());
            }
            insert.execute();
            // Without the commit, the row would be rolled back when the transaction goes out of
            // scope and the Qt query would find nothing.
            transaction.commit();
        }

        // What the rest of the program sees.
        QSqlQuery query = Sql::select(db(), QStringLiteral("SELECT * FROM SCRATCH"));
        QVERIFY(query.next());
        for (int i = 0; i < values.size(); ++i) {
            const QVariant expected = values[i];
            const QVariant actual = query.value(i);
            QCOMPARE(actual.isNull(), expected.isNull());
            if (expected.isNull())
                continue;
            // CHAR columns come back padded to their width, so only the expected length is
            // compared: "A" in CHAR(3) reads as "A  ". Empty text compares left(0) against "".
            if (expected.typeId() == QMetaType::QString)
                QCOMPARE(actual.toString().left(expected.toString().size()), expected.toString());
            else if (expected.typeId() == QMetaType::QDateTime)
                QCOMPARE(actual.toDateTime(), expected.toDateTime());
            else if (expected.typeId() == QMetaType::QDate)
                QCOMPARE(actual.toDate(), expected.toDate());
            else
                QCOMPARE(actual.toString(), expected.toString());
        }

        // The same through the client library.
        ClientTransaction transaction(db());
        ClientStatement select(transaction, QStringLiteral("SELECT * FROM SCRATCH"));
        QCOMPARE(select.columnCount(), 9);
        QCOMPARE(select.columnName(6), QStringLiteral("NAME"));
        select.execute();
        QVERIFY(select.next());
        // ID is never NULL in any row.
        QCOMPARE(select.toInt(0), values[0].toInt());
        for (int i = 1; i < values.size(); ++i)
            QCOMPARE(select.isNull(i), values[i].isNull());
        // In every row all columns but ID are either all NULL or all set, so column 1 decides for
        // the rest.
        if (!values[1].isNull()) {
            QCOMPARE(select.toInt64(1), values[1].toLongLong());
            QCOMPARE(select.toInt64(2), values[2].toLongLong());
            QCOMPARE(select.toDouble(3), values[3].toDouble());
            QCOMPARE(select.toDate(4), values[4].toDate());
            QCOMPARE(select.toDateTime(5), values[5].toDateTime());
            QCOMPARE(select.toString(6), values[6].toString());
            // utf8 gives the raw bytes, and decoding them must give back the same text, wide
            // letters included.
            QCOMPARE(QString::fromUtf8(select.utf8(6)), values[6].toString());
            // CHAR keeps its width: three bytes of a NONE column, four letters of a UTF8 one.
            QCOMPARE(select.toString(7), values[7].toString().leftJustified(3));
            QCOMPARE(select.toString(8), values[8].toString().leftJustified(4));
            // The CHAR column at 7 counts as text just like the VARCHAR at 6.
            QVERIFY(select.isInteger(1) && select.isInteger(2) && select.isFloating(3));
            QVERIFY(select.isDate(4) && select.isTimestamp(5) && select.isText(6) && select.isText(7));
        } else {
            // NULL reads give an empty string, empty bytes and an invalid date instead of
            // throwing.
            QCOMPARE(select.toString(6), QString());
            QVERIFY(select.utf8(6).isEmpty());
            QVERIFY(!select.toDate(4).isValid());
        }
        // The table holds exactly the one row inserted above.
        QVERIFY(!select.next());
    }

    // The rows an insert, an update or a delete changed; a select changes none.
    void rowsAffected()
    {
        ClientTransaction transaction(db());
        ClientStatement insert(transaction, QStringLiteral("INSERT INTO SCRATCH (ID, NAME) VALUES (?, 'A')"));
        for (int id = 1; id <= 3; ++id) {
            // The prepared insert is run three times, each with a new value bound to the same
            // parameter.
            insert.bind(0, id);
            insert.execute();
            QCOMPARE(insert.rowsAffected(), 1);
        }
        ClientStatement update(transaction, QStringLiteral("UPDATE SCRATCH SET NAME = 'B' WHERE ID >= ?"));
        update.bind(0, 2);
        update.execute();
        // IDs 2 and 3 match `>= 2`.
        QCOMPARE(update.rowsAffected(), 2);
        update.bind(0, 10);
        update.execute();
        // No row matches, which gives zero and no error.
        QCOMPARE(update.rowsAffected(), 0);
        ClientStatement remove(transaction, QStringLiteral("DELETE FROM SCRATCH WHERE ID <> ?"));
        remove.bind(0, 1);
        remove.execute();
        // IDs 2 and 3 are deleted, and ID 1 is the only row left.
        QCOMPARE(remove.rowsAffected(), 2);
        ClientStatement select(transaction, QStringLiteral("SELECT ID FROM SCRATCH"));
        select.execute();
        QVERIFY(select.next());
        // A select reports zero even after a row has been fetched.
        QCOMPARE(select.rowsAffected(), 0);
    }

    // A transaction that is not committed leaves nothing; a committed one is seen by Qt's queries.
    void rollbackUnlessCommitted()
    {
        {
            ClientTransaction transaction(db());
            // execute on the transaction runs SQL without a separate statement object.
            transaction.execute(QStringLiteral("INSERT INTO SCRATCH (ID) VALUES (1)"));
            ClientStatement count(transaction, QStringLiteral("SELECT COUNT(*) FROM SCRATCH"));
            count.execute();
            QVERIFY(count.next());
            QCOMPARE(count.toInt(0), 1); // its own insert is seen inside
        }
        // Zero rows after the scope ends means the destructor rolled the insert back.
        QCOMPARE(m_fixture->integer(QStringLiteral("SELECT COUNT(*) FROM SCRATCH")), 0);
        {
            ClientTransaction transaction(db());
            transaction.execute(QStringLiteral("INSERT INTO SCRATCH (ID) VALUES (2)"));
            transaction.commit();
            // Once committed, the transaction is inactive, and a second commit throws instead of
            // doing nothing.
            QVERIFY(!transaction.isActive());
            QVERIFY_THROWS_EXCEPTION(QelError, transaction.commit());
        }
        QCOMPARE(m_fixture->integer(QStringLiteral("SELECT ID FROM SCRATCH")), 2);
    }

    // A read-only snapshot sees what was committed when it started, nothing committed later, and refuses to
    // write; the same on the connection's attachment and on one of its own.
    void readOnlySnapshot_data()
    {
        QTest::addColumn<int>("ownCachePages");
        // Zero pages means the transaction runs on the connection's own attachment.
        QTest::newRow("connection's attachment") << 0;
        QTest::newRow("attachment of its own") << int(ClientTransaction::LongReadCachePages);
    }
    void readOnlySnapshot()
    {
        QFETCH(int, ownCachePages);
        // The row is written through Qt with no transaction open, and the test relies on it being
        // committed before the snapshot starts.
        m_fixture->exec(QStringLiteral("INSERT INTO SCRATCH (ID, NAME) VALUES (1, 'Renée')"));
        const auto ids = [](ClientTransaction &transaction) {
            ClientStatement select(transaction, QStringLiteral("SELECT ID, NAME FROM SCRATCH ORDER BY ID"));
            select.execute();
            QStringList rows;
            while (select.next())
                rows << QString::number(select.toInt(0)) + QLatin1Char(' ') + select.toString(1);
            return rows;
        };
        {
            ClientTransaction reading(db(), ClientTransaction::Access::ReadOnly, ownCachePages);
            QVERIFY(reading.isActive());
            // This row is committed after the snapshot began, so the read below must not show it.
            m_fixture->exec(QStringLiteral("INSERT INTO SCRATCH (ID, NAME) VALUES (2, 'later')"));
            QCOMPARE(ids(reading), QStringList{QStringLiteral("1 Renée")});
            // A read-only transaction refuses writes with a QelError.
            QVERIFY_THROWS_EXCEPTION(QelError, reading.execute(QStringLiteral("INSERT INTO SCRATCH (ID) VALUES (3)")));
        }
        // A snapshot started after both commits sees both rows.
        ClientTransaction after(db(), ClientTransaction::Access::ReadOnly, ownCachePages);
        QCOMPARE(ids(after), QStringList({QStringLiteral("1 Renée"), QStringLiteral("2 later")}));
        // What the connection has not committed stays unseen.
        QVERIFY(db().transaction());
        m_fixture->exec(QStringLiteral("INSERT INTO SCRATCH (ID, NAME) VALUES (4, 'open')"));
        ClientTransaction during(db(), ClientTransaction::Access::ReadOnly, ownCachePages);
        QCOMPARE(ids(during).size(), 2);
        // The rollback discards ID 4, so later tests start from a clean fixture in any case.
        QVERIFY(db().rollback());
    }

    // An attachment of its own is opened as the connection was (user, role, character set), with its own page
    // cache, and is gone when the transaction is.
    void ownAttachment()
    {
        // The monitoring query reads the current attachment's user, role, character set and ID.
        const QString who =
            QStringLiteral("SELECT A.MON$USER, A.MON$ROLE, A.MON$CHARACTER_SET_ID, A.MON$ATTACHMENT_ID\n"
                           "FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
        QSqlQuery connection = Sql::select(db(), who);
        QVERIFY(connection.next());
        // The attachment count taken before shows that an attachment of its own is added and later
        // released.
        const int before = m_fixture->integer(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS"));
        {
            // A nonzero cache size asks for an attachment of its own.
            ClientTransaction own(db(), ClientTransaction::Access::ReadOnly, 100);
            ClientStatement self(own, who);
            self.execute();
            QVERIFY(self.next());
            QCOMPARE(self.toString(0).trimmed(), connection.value(0).toString().trimmed());
            QCOMPARE(self.toString(1).trimmed(), connection.value(1).toString().trimmed());
            QCOMPARE(self.toInt(2), connection.value(2).toInt());
            QCOMPARE(self.toInt(2), 4); // UTF8
            // A different attachment ID shows the query really ran on a separate attachment.
            QVERIFY(self.toInt64(3) != connection.value(3).toLongLong());
            ClientStatement cache(own, QStringLiteral("SELECT MON$PAGE_BUFFERS FROM MON$DATABASE"));
            cache.execute();
            QVERIFY(cache.next());
            // The own attachment reports the 100 page buffers that were asked for.
            QCOMPARE(cache.toInt(0), 100);
            // The count is read through the fixture's connection while the own attachment is still
            // open.
            QCOMPARE(m_fixture->integer(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS")), before + 1);
        }
        QCOMPARE(m_fixture->integer(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS")), before);
    }

    // A select run again with new values starts over, even when the earlier rows were not all read.
    void selectRunAgain()
    {
        ClientTransaction transaction(db());
        ClientStatement insert(transaction, QStringLiteral("INSERT INTO SCRATCH (ID, NAME) VALUES (?, ?)"));
        for (int id = 1; id <= 5; ++id) {
            insert.bind(0, id);
            insert.bind(1, QStringLiteral("n%1").arg(id));
            insert.execute();
        }
        ClientStatement select(transaction, QStringLiteral("SELECT ID FROM SCRATCH WHERE ID >= ? ORDER BY ID"));
        select.bind(0, 2);
        // Only the first row, 2, is read, and 3 to 5 are left unread.
        select.execute();
        QVERIFY(select.next());
        QCOMPARE(select.toInt(0), 2);
        // Binding anew and executing drops the open cursor, so reading starts at 4 and not at 3.
        select.bind(0, 4);
        select.execute();
        QList<int> ids;
        while (select.next())
            ids << select.toInt(0);
        QCOMPARE(ids, QList<int>({4, 5}));
        // After the last row, next stays false.
        QVERIFY(!select.next());
    }

    // A statement that returns one row has it at once.
    void returningRow()
    {
        ClientTransaction transaction(db());
        ClientStatement insert(
            transaction, QStringLiteral("INSERT INTO SCRATCH (ID, AMOUNT) VALUES (?, ?) RETURNING ID * 10, AMOUNT"));
        insert.bind(0, 7);
        insert.bind(1, 2.5);
        // A RETURNING row is readable right after execute, with no call to next(): 7 * 10 = 70.
        insert.execute();
        QCOMPARE(insert.toInt(0), 70);
        QCOMPARE(insert.toDouble(1), 2.5);
    }

    // The engine converts the program's values into the parameter's type, and refuses what does not convert.
    void conversionsAndErrors()
    {
        ClientTransaction transaction(db());
        ClientStatement insert(transaction, QStringLiteral("INSERT INTO SCRATCH (ID, SMALL, NAME) VALUES (?, ?, ?)"));
        // The engine turns the text "11" into the integer ID.
        insert.bind(0, QStringLiteral("11"));
        insert.bind(1, 3);
        // The number 42 goes into a VARCHAR and reads back as "42" below.
        insert.bind(2, 42);
        insert.execute();
        // The Qt connection sees none of this transaction's uncommitted rows.
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM SCRATCH")).toInt(), 0); // not committed

        insert.bind(0, QStringLiteral("twelve"));
        QVERIFY_THROWS_EXCEPTION(QelError, insert.execute());
        // Each earlier binding stays in place until replaced, so every refusal below is caused by
        // the one value changed.
        insert.bind(0, 12);
        insert.bind(1, qint64(100000)); // too large for SMALLINT
        QVERIFY_THROWS_EXCEPTION(QelError, insert.execute());
        insert.bind(1, 1);
        insert.bind(2, QString(41, QLatin1Char('x'))); // longer than VARCHAR(40)
        QVERIFY_THROWS_EXCEPTION(QelError, insert.execute());
        // Index 3 is past the three parameters, so bind itself throws before any execute.
        QVERIFY_THROWS_EXCEPTION(QelError, insert.bind(3, 1));

        // A taken key is a KeyViolation, which writers retry with a fresh key.
        insert.bind(0, 11);
        insert.bind(2, QStringLiteral("again"));
        QVERIFY_THROWS_EXCEPTION(KeyViolation, insert.execute());

        // The transaction still works after the refusals.
        ClientStatement select(transaction, QStringLiteral("SELECT ID, SMALL, NAME FROM SCRATCH"));
        select.execute();
        QVERIFY(select.next());
        QCOMPARE(select.toInt(0), 11);
        QCOMPARE(select.toString(2), QStringLiteral("42"));

        // A prepare error is thrown from the constructor, and its text names the unknown column.
        try {
            ClientStatement wrong(transaction, QStringLiteral("SELECT NOSUCHCOLUMN FROM SCRATCH"));
            QFAIL("a statement on an unknown column was prepared");
        } catch (const QelError &error) {
            QVERIFY2(error.text().contains(QLatin1String("NOSUCHCOLUMN")), qPrintable(error.text()));
        }
    }
};

QEL_TEST(TestClientStatement)
#include "tst_clientstatement.moc"
