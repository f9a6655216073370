/*
 * Tests the generator that fills the database with a demonstration committee, its names and its
 * transactions. initTestCase makes one 2000-row run with seed 42 on a fixture that already holds
 * another committee's rows, and keeps that fixture and the run's summary in m_f and m_summary.
 * Most slots only read that shared database, so initTestCase must run before them. The slots from
 * sameSeedSameData on build their own fixtures instead. The helpers in the anonymous namespace
 * build SQL limited to the sample committee and compare whole tables as text.
 */
#include "LedgerFixture.h"
#include "TestMain.h"

#include "core/QelError.h"
#include "core/Sql.h"
#include "core/TextUtils.h"
#include "ledger/TransactionKinds.h"
#include "sample/SampleData.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace {
// Filer id every sample run in this file uses; the ids refused in refusesBadArguments differ from
// it in shape.
constexpr const char *Sample = "555-0101";

// Quotes the sample filer id as an SQL literal through TextUtils::quote, so the queries below can
// paste it into WHERE clauses with arg().
QString filer()
{
    return TextUtils::quote(QLatin1String(Sample));
}

// Runs a one-value query through Sql::scalar and converts the result to int for counts, minimums
// and maximums.
int count(const QSqlDatabase &db, const QString &sql)
{
    return Sql::scalar(db, sql).toInt();
}

// Every row of a table for one committee, in key order, as text: what two runs are compared by.
QStringList dump(const QSqlDatabase &db, const QString &table, const QString &key)
{
    // One text line per row, so two runs can be compared as plain string lists.
    QStringList lines;
    // SELECT * takes every column of the table, and ORDER BY the key gives both runs the same row
    // order.
    QSqlQuery query =
        Sql::select(db, QStringLiteral("SELECT * FROM %1 WHERE FILERID = %2 ORDER BY %3").arg(table, filer(), key));
    while (query.next()) {
        QStringList values;
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            values << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
        lines << values.join(QLatin1Char('|'));
    }
    return lines;
}

// Dump of the three tables one run writes, compared member by member in sameSeedSameData.
struct Dumps {
    QStringList orgs, names, transactions;
};

// Each call builds a fresh LedgerFixture, so two calls with one seed start from the same state;
// the fixture is destroyed on return and only the text survives.
Dumps sampleDump(quint32 seed)
{
    LedgerFixture f;
    SampleData(*f.dm).run(QLatin1String(Sample), 400, seed);
    const QSqlDatabase db = f.dm->qeldb();
    // ORGS is keyed by FILERID, NAMELIST by NAMEID and TRANSACT by TRANSID.
    return {dump(db, QStringLiteral("ORGS"), QStringLiteral("FILERID")),
            dump(db, QStringLiteral("NAMELIST"), QStringLiteral("NAMEID")),
            dump(db, QStringLiteral("TRANSACT"), QStringLiteral("TRANSID"))};
}

// Balance of each bill (400 to 700) or taken-over debt (630 to 1) of the sample committee, with its PAID flag.
QString masterBalances(const QString &masterPair, const QString &settlingPairs)
{
    // Balance = master AMOUNT minus the sum of rows whose MASTERTRANSID points at it. The master's
    // own row is excluded because it points at itself. COALESCE gives a master with no settling
    // rows its full AMOUNT. The settling condition sits in parentheses so its ORs stay apart from
    // the other conditions. Example: bill 300, payment 200, vendor credit 100 gives 0.
    return QStringLiteral("SELECT T.TRANSID, T.AMOUNT - COALESCE((SELECT SUM(P.AMOUNT) FROM TRANSACT P\n"
                          "  WHERE P.FILERID = T.FILERID AND P.MASTERTRANSID = T.TRANSID AND P.TRANSID <> T.TRANSID\n"
                          "  AND (%1)), 0), T.PAID\n"
                          "FROM TRANSACT T WHERE T.FILERID = %2 AND %3")
        .arg(settlingPairs, filer(), masterPair);
}
} // namespace

// The demonstration data: a committee, its names and transactions that obey the ledger's rules.
class TestSampleData : public QObject {
    Q_OBJECT

private:
    // Fixture shared by the read-only slots; created in initTestCase and released in
    // cleanupTestCase.
    std::unique_ptr<LedgerFixture> m_f;
    // Counts the shared 2000-row run reported; later slots check the tables against them.
    SampleData::Summary m_summary;

    QSqlDatabase db() const { return m_f->dm->qeldb(); }

private slots:
    // Runs once before every other slot; the shared fixture and summary it fills are what those
    // slots read.
    void initTestCase()
    {
        // Another committee with names and rows already in the database: the sample's keys start at 1 anyway.
        m_f = std::make_unique<LedgerFixture>();
        // This row is written before the sample exists, so keysStartAtOneAndRunWithoutGaps shows
        // the sample numbers its keys on its own.
        m_f->add(m_f->smith, 210, 100, QDate(2018, 1, 3), "25");
        // Seed 42 makes the shared data repeatable from one test run to the next.
        m_summary = SampleData(*m_f->dm).run(QLatin1String(Sample), 2000, 42);
    }

    void cleanupTestCase() { m_f.reset(); }

    void summary()
    {
        // The sample filer did not exist before this run, so the run has to report creating it.
        QVERIFY(m_summary.committeeCreated);
        QCOMPARE(m_summary.transactionsAdded, 2000);
        // The database count must agree with the summary, not only the summary with the request.
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1").arg(filer())), 2000);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = %1").arg(filer())),
                 m_summary.namesAdded);
        // The test asks for at least 300 names from a 2000-row run.
        QVERIFY(m_summary.namesAdded >= 300);
        // A run leaves the sample committee as the current filer.
        QCOMPARE(m_f->dm->currentFilerId(), QLatin1String(Sample));
        // The committee that was there keeps exactly what it had.
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = '123-4567'")), 1);
        // The one row added in initTestCase and the names already there stay as they were.
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = '123-4567'")), 4);
    }

    // The engine plans the report and limit queries by index selectivity, which a database made empty and filled
    // since would leave at 0.
    void indexStatisticsRefreshed()
    {
        // RDB$STATISTICS is the index selectivity the engine keeps; every index on the three
        // tables must hold a value above 0.
        QSqlQuery q = Sql::select(db(), QStringLiteral("SELECT TRIM(RDB$INDEX_NAME), RDB$STATISTICS FROM RDB$INDICES "
                                                       "WHERE RDB$RELATION_NAME IN ('TRANSACT', 'NAMELIST', 'ORGS')"));
        int indexes = 0;
        while (q.next()) {
            ++indexes;
            // The index name is the failure message, so a failure shows which index lacks
            // statistics.
            QVERIFY2(q.value(1).toDouble() > 0.0, qPrintable(q.value(0).toString()));
        }
        // More than three indexes must be seen, so the loop cannot pass by finding none.
        QVERIFY(indexes > 3);
    }

    void keysStartAtOneAndRunWithoutGaps()
    {
        // MIN = 1, MAX = rows and rows distinct values prove the keys are exactly 1..rows. For
        // 2000 transactions: 1, 2000 and 2000.
        for (const auto &[table, key, rows] :
             {std::tuple{"TRANSACT", "TRANSID", 2000}, std::tuple{"NAMELIST", "NAMEID", m_summary.namesAdded}}) {
            const QString sql = QStringLiteral("SELECT MIN(%1), MAX(%1), COUNT(DISTINCT %1) FROM %2 WHERE FILERID = %3")
                                    .arg(QLatin1String(key), QLatin1String(table), filer());
            QSqlQuery q = Sql::select(db(), sql);
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 1);
            QCOMPARE(q.value(1).toInt(), rows);
            QCOMPARE(q.value(2).toInt(), rows);
        }
    }

    void committeeRecord()
    {
        // The LEFT JOIN leaves F.OFFICEID NULL when no office code matches, and that fails the
        // check against CANDOFFICEID.
        QSqlQuery q =
            Sql::select(db(), QStringLiteral("SELECT O.COMMITTEETYPEID, O.CANDYEAR, O.CANDOFFICEID, O.ZIP, O.NAME, "
                                             "O.ADDRESS1, O.CITY, O.STATE, O.CHNAME, O.TRNAME, O.CANDNAME, "
                                             "O.MODIFIED_USER, O.DELETED, O.PHONE, F.OFFICEID\n"
                                             "FROM ORGS O LEFT JOIN OFFCODE F ON F.OFFICEID = O.CANDOFFICEID\n"
                                             "WHERE O.FILERID = %1")
                                  .arg(filer()));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toInt(), 2024);
        // CANDOFFICEID must fall between 3000 and 3999.
        QVERIFY(q.value(2).toInt() >= 3000 && q.value(2).toInt() <= 3999);
        QCOMPARE(q.value(14).toInt(), q.value(2).toInt()); // the office exists
        // ORGS.ZIP has 5 or 9 digits without a dash. NAMELIST's form, checked in
        // nameRecordsAreComplete, has a dash.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{5}(\\d{4})?$")).match(q.value(3).toString()).hasMatch(),
                 qPrintable(q.value(3).toString()));
        // Name, address, city, state and the three person columns must not be blank after
        // trimming; the failure message is the column name.
        for (int column : {4, 5, 6, 7, 8, 9, 10})
            QVERIFY2(!q.value(column).toString().trimmed().isEmpty(), qPrintable(q.record().fieldName(column)));
        QCOMPARE(q.value(7).toString(), QStringLiteral("VD"));
        // Uppercase "LAST, FIRST" with an optional middle name; the last name may hold apostrophes
        // and spaces.
        const QRegularExpression person(QStringLiteral("^[A-Z' ]+, [A-Z]+( [A-Z]+)?$"));
        for (int column : {8, 9, 10})
            QVERIFY2(person.match(q.value(column).toString()).hasMatch(), qPrintable(q.value(column).toString()));
        // The committee name must already be uppercase.
        QCOMPARE(q.value(4).toString(), q.value(4).toString().toUpper());
        QCOMPARE(q.value(11).toString(), TestDataFolder::rowUser());
        QCOMPARE(q.value(12).toString(), QStringLiteral("F"));
        // The committee phone is ten bare digits, unlike the punctuated NAMELIST phone.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{10}$")).match(q.value(13).toString()).hasMatch());
        // The sample committee has exactly one ORGS row.
        QVERIFY(!q.next());
    }

    void namesOfEveryType()
    {
        // Each name type from 1 to 11 must appear at least once; the failure message is the type
        // number.
        for (int type = 1; type <= 11; ++type)
            QVERIFY2(count(db(), QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = %1 AND NAMETYPEID = %2")
                                     .arg(filer())
                                     .arg(type)) > 0,
                     qPrintable(QString::number(type)));
        // At least one type-5 name carries USER4 'FAM'.
        QVERIFY(count(db(), QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = %1 AND NAMETYPEID = 5 "
                                           "AND USER4 = 'FAM'")
                                .arg(filer())) > 0);
        // At least one type-2 name carries USER4 'SPAC'.
        QVERIFY(count(db(), QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = %1 AND NAMETYPEID = 2 "
                                           "AND USER4 = 'SPAC'")
                                .arg(filer())) > 0);
        // Names of types 2 and 7 never lack a PACID.
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = %1 AND NAMETYPEID IN (2, 7) "
                                            "AND PACID IS NULL")
                                 .arg(filer())),
                 0);
        // At least one type-1 name has both occupation and employer filled.
        QVERIFY(count(db(), QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = %1 AND NAMETYPEID = 1 "
                                           "AND OCCUPATION IS NOT NULL AND EMPLOYER IS NOT NULL")
                                .arg(filer())) > 0);
        // The same text and type never twice, as name entry refuses it.
        QCOMPARE(
            count(db(), QStringLiteral("SELECT COUNT(*) FROM (SELECT NAME, NAMETYPEID FROM NAMELIST WHERE FILERID = %1 "
                                       "GROUP BY NAME, NAMETYPEID HAVING COUNT(*) > 1)")
                            .arg(filer())),
            0);
    }

    void nameRecordsAreComplete()
    {
        // NAMELIST ZIPs take the dashed nine-digit form, unlike ORGS.
        const QRegularExpression zip(QStringLiteral("^\\d{5}(-\\d{4})?$"));
        // A phone must look like (ddd)ddd-dddd.
        const QRegularExpression phone(QStringLiteral("^\\(\\d{3}\\)\\d{3}-\\d{4}$"));
        // Stricter than the committee pattern: the first character must be a letter or an
        // apostrophe, never a space.
        const QRegularExpression person(QStringLiteral("^[A-Z'][A-Z' ]*, [A-Z]+( [A-Z]+)?$"));
        QSqlQuery q =
            Sql::select(db(), QStringLiteral("SELECT NAMETYPEID, NAME, ADDRESS1, CITY, STATE, ZIP, PHONE, "
                                             "MODIFIED_USER, DELETED, NAMETS FROM NAMELIST WHERE FILERID = %1")
                                  .arg(filer()));
        int rows = 0;
        while (q.next()) {
            ++rows;
            const QString name = q.value(1).toString();
            // Every name is non-empty and already uppercase.
            QVERIFY2(!name.isEmpty() && name == name.toUpper(), qPrintable(name));
            // Only types 1, 5 and 6 are held to the person pattern.
            if (QList<int>{1, 5, 6}.contains(q.value(0).toInt()))
                QVERIFY2(person.match(name).hasMatch(), qPrintable(name));
            for (int column : {2, 3, 4})
                QVERIFY2(!q.value(column).toString().isEmpty(), qPrintable(name));
            QVERIFY2(zip.match(q.value(5).toString()).hasMatch(), qPrintable(q.value(5).toString()));
            // A phone may be missing, but a phone that is present must match the pattern.
            QVERIFY2(q.isNull(6) || phone.match(q.value(6).toString()).hasMatch(), qPrintable(q.value(6).toString()));
            QCOMPARE(q.value(7).toString(), TestDataFolder::rowUser());
            QCOMPARE(q.value(8).toString(), QStringLiteral("F"));
            // Every name has its NAMETS stamp.
            QVERIFY(!q.isNull(9));
        }
        // Counting the loop's rows ties the per-row checks to the number the summary reported.
        QCOMPARE(rows, m_summary.namesAdded);
    }

    // One test row per account pair a screen can enter. Kinds marked editOnly are left out because
    // the multi-kind screen only edits them.
    void everyPairAppears_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("destination");
        // What the multi-kind screen enters in new mode ...
        for (const KindInfo &kind : allKinds())
            if (!kind.editOnly)
                QTest::addRow("kind %d", kind.number) << kind.pair.source << kind.pair.destination;
        // ... and what the special screens post.
        const QList<std::pair<int, int>> screens = {
            {100, 400}, {700, 400}, {100, 630}, {100, 300}, {300, 420}, {100, 310}, {310, 420},
            {320, 100}, {100, 510}, {620, 100}, {100, 210}, {100, 211}, {100, 220}, {100, 221},
            {100, 222}, {100, 223}, {100, 224}, {100, 225}, {810, 100}, {811, 100}, {812, 100}};
        // The special screens' pairs are added after the kinds, named "source to destination".
        for (const auto &[source, destination] : screens)
            QTest::addRow("%d to %d", source, destination) << source << destination;
    }

    void everyPairAppears()
    {
        QFETCH(int, source);
        QFETCH(int, destination);
        // The pair only needs to occur once among the sample's transactions.
        QVERIFY(count(db(), QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1 AND DEBITACCOUNTID = %2 "
                                           "AND CREDITACCOUNTID = %3")
                                .arg(filer())
                                .arg(source)
                                .arg(destination)) > 0);
    }

    void mostRowsAreContributionsAndExpenses()
    {
        // Counts rows posted from 210 to 100.
        const int individual = count(db(), QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1 AND "
                                                          "DEBITACCOUNTID = 210 AND CREDITACCOUNTID = 100")
                                               .arg(filer()));
        // Counts rows posted from 100 to 700.
        const int cash = count(db(), QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1 AND "
                                                    "DEBITACCOUNTID = 100 AND CREDITACCOUNTID = 700")
                                         .arg(filer()));
        // The two counts must pass 600 and 200, with the first larger.
        QVERIFY2(individual > 600 && cash > 200 && individual > cash,
                 qPrintable(QStringLiteral("%1 %2").arg(individual).arg(cash)));
        // Together they stay under 1600 of the 2000 rows, so at least 400 rows are of other kinds.
        QVERIFY(individual + cash < 1600);
    }

    void followUpsLinkToTheirMaster_data()
    {
        // Both columns hold "debit credit" pairs as text, split apart in
        // followUpsLinkToTheirMaster.
        QTest::addColumn<QString>("followUp");
        QTest::addColumn<QString>("master");
        QTest::newRow("bill payment") << "100 400"
                                      << "400 700";
        QTest::newRow("vendor credit") << "700 400"
                                       << "400 700";
        QTest::newRow("debt payment") << "100 630"
                                      << "630 1";
        QTest::newRow("campaign loan repayment") << "100 300"
                                                 << "300 100";
        QTest::newRow("campaign loan interest") << "300 420"
                                                << "300 100";
        QTest::newRow("other loan repayment") << "100 310"
                                              << "310 100";
        QTest::newRow("other loan interest") << "310 420"
                                             << "310 100";
        QTest::newRow("committee loan repayment") << "320 100"
                                                  << "100 320";
        // The in-kind expenditure 100 to 510 points to a 500 to 100 row.
        QTest::newRow("in-kind expenditure") << "100 510"
                                             << "500 100";
    }

    void followUpsLinkToTheirMaster()
    {
        QFETCH(QString, followUp);
        QFETCH(QString, master);
        // f[0] and m[0] are debit accounts; f[1] and m[1] are credit accounts.
        const QStringList f = followUp.split(QLatin1Char(' '));
        const QStringList m = master.split(QLatin1Char(' '));
        // The LEFT JOIN keeps follow-ups whose master is missing; their M.TRANSID is NULL, and the
        // check below counts them as faults.
        const QString rows =
            QStringLiteral("FROM TRANSACT R LEFT JOIN TRANSACT M ON M.FILERID = R.FILERID AND M.TRANSID = "
                           "R.MASTERTRANSID\nWHERE R.FILERID = %1 AND R.DEBITACCOUNTID = %2 AND "
                           "R.CREDITACCOUNTID = %3")
                .arg(filer(), f[0], f[1]);
        // At least one follow-up of the pair must exist, so the check after it cannot pass by
        // matching nothing.
        QVERIFY(count(db(), QStringLiteral("SELECT COUNT(*) ") + rows) > 0);
        // The master has the right pair, is another row, is not later, and has the same name.
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) ") + rows +
                                 QStringLiteral(
                                     "\nAND (M.TRANSID IS NULL OR M.TRANSID = R.TRANSID OR M.DEBITACCOUNTID <> %1 "
                                     "OR M.CREDITACCOUNTID <> %2 OR M.TRANSDATE > R.TRANSDATE OR M.NAMEID <> R.NAMEID)")
                                     .arg(m[0], m[1])),
                 0);
    }

    void everyOtherRowLinksToItself()
    {
        // The pairs listed here are the nine follow-up pairs of followUpsLinkToTheirMaster_data;
        // every other row must name itself as master.
        QCOMPARE(count(db(), QStringLiteral(
                                 "SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1 AND MASTERTRANSID <> TRANSID "
                                 "AND NOT ((DEBITACCOUNTID = 100 AND CREDITACCOUNTID IN (400, 630, 300, 310, 510)) "
                                 "OR (DEBITACCOUNTID = 700 AND CREDITACCOUNTID = 400) "
                                 "OR (DEBITACCOUNTID IN (300, 310) AND CREDITACCOUNTID = 420) "
                                 "OR (DEBITACCOUNTID = 320 AND CREDITACCOUNTID = 100))")
                                 .arg(filer())),
                 0);
        // The first query does not count a NULL MASTERTRANSID, because a comparison with NULL is
        // not true, so NULLs are counted here.
        QCOMPARE(
            count(db(), QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1 AND MASTERTRANSID IS NULL")
                            .arg(filer())),
            0);
    }

    void balancesAndPaidFlags_data()
    {
        QTest::addColumn<QString>("masterPair");
        QTest::addColumn<QString>("settlingPairs");
        // Bills are settled by payments 100 to 400 and by vendor credits 700 to 400.
        QTest::newRow("bills") << "T.DEBITACCOUNTID = 400 AND T.CREDITACCOUNTID = 700"
                               << "P.CREDITACCOUNTID = 400 AND P.DEBITACCOUNTID IN (100, 700)";
        // Debts count only payments 100 to 630; a 700 to 630 credit does not reduce them, as
        // debtPayments in the store tests shows.
        QTest::newRow("debts") << "T.DEBITACCOUNTID = 630 AND T.CREDITACCOUNTID = 1"
                               << "P.DEBITACCOUNTID = 100 AND P.CREDITACCOUNTID = 630";
    }

    void balancesAndPaidFlags()
    {
        QFETCH(QString, masterPair);
        QFETCH(QString, settlingPairs);
        QSqlQuery q = Sql::select(db(), masterBalances(masterPair, settlingPairs));
        int settled = 0;
        int open = 0;
        while (q.next()) {
            const Currency balance = Currency::fromVariant(q.value(1));
            const QString paid = q.value(2).toString();
            QVERIFY2(!balance.isNegative(),
                     qPrintable(QStringLiteral("%1: %2").arg(q.value(0).toInt()).arg(balance.plainText())));
            // PAID is "T" exactly when nothing is owed any more.
            QCOMPARE(paid == QLatin1String("T"), balance.isZero());
            // A fully settled master adds to settled and any other to open.
            ++(balance.isZero() ? settled : open);
        }
        // At least one master must be settled.
        QVERIFY(settled > 0);
        // Bills must include an open one, but every debt may be settled.
        QVERIFY(open > 0 || masterPair.contains(QLatin1String("630")));
        // PAID is NULL on every row that is neither a bill nor a debt.
        QCOMPARE(
            count(db(), QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1 AND PAID IS NOT NULL AND NOT "
                                       "((DEBITACCOUNTID = 400 AND CREDITACCOUNTID = 700) OR (DEBITACCOUNTID = 630 AND "
                                       "CREDITACCOUNTID = 1))")
                            .arg(filer())),
            0);
    }

    // Only the balance sign is checked for these two kinds; PAID is not.
    void loanAndInKindBalancesNeverNegative()
    {
        // Repayments of loans the committee made never exceed what is owed, nor in-kind expenditures the gift.
        for (const auto &[master, settling] : {std::pair{"T.DEBITACCOUNTID = 100 AND T.CREDITACCOUNTID = 320",
                                                         "P.DEBITACCOUNTID = 320 AND P.CREDITACCOUNTID = 100"},
                                               std::pair{"T.DEBITACCOUNTID = 500 AND T.CREDITACCOUNTID = 100",
                                                         "P.DEBITACCOUNTID = 100 AND P.CREDITACCOUNTID = 510"}}) {
            // Committee loans (100 to 320) are settled by 320 to 100 repayments, and in-kind gifts
            // (500 to 100) by 100 to 510 expenditures.
            QSqlQuery q = Sql::select(db(), masterBalances(QLatin1String(master), QLatin1String(settling)));
            while (q.next())
                QVERIFY(!Currency::fromVariant(q.value(1)).isNegative());
        }
    }

    // The period test uses TRANSDATE < ENDDATE + 1, so a row on a period's last day still counts
    // as inside it. The yearly loop asks for more than 50 rows in each of 2017 to 2024, at least
    // 400 of the 2000.
    void amountsDatesAndStamps()
    {
        // Every amount is present and positive.
        QCOMPARE(count(db(), QStringLiteral(
                                 "SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1 AND (AMOUNT IS NULL OR AMOUNT <= 0)")
                                 .arg(filer())),
                 0);
        // Every date lies in a reporting period of the cycles 2018 to 2024, none before 11/09/2016.
        QCOMPARE(
            count(db(), QStringLiteral("SELECT COUNT(*) FROM TRANSACT T WHERE T.FILERID = %1 AND (T.TRANSDATE < "
                                       "'11/09/2016' OR NOT EXISTS (SELECT 1 FROM PERIODS P WHERE P.CYCLE BETWEEN 2018 "
                                       "AND 2024 AND T.TRANSDATE >= P.BEGINDATE AND T.TRANSDATE < P.ENDDATE + 1))")
                            .arg(filer())),
            0);
        // Spread over the whole range rather than bunched.
        for (int year = 2017; year <= 2024; ++year)
            QVERIFY2(count(db(), QStringLiteral(
                                     "SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1 AND TRANSDATE >= '01/01/%2' "
                                     "AND TRANSDATE < '01/01/%3'")
                                     .arg(filer())
                                     .arg(year)
                                     .arg(year + 1)) > 50,
                     qPrintable(QString::number(year)));
        // Each row is undeleted, stamped with the test's row user, and has both TRANSTS and
        // MODIFIED_DATE.
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1 AND (DELETED <> 'F' OR "
                                            "MODIFIED_USER <> '%2' OR TRANSTS IS NULL OR MODIFIED_DATE IS NULL)")
                                 .arg(filer(), TestDataFolder::rowUser())),
                 0);
        // Memos stay within 70 characters; the store tests show 71 is too long for the column.
        QCOMPARE(count(db(), QStringLiteral(
                                 "SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1 AND CHAR_LENGTH(TRANSMEMO) > 70")
                                 .arg(filer())),
                 0);
        // Bills need their memo.
        QCOMPARE(
            count(db(), QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1 AND DEBITACCOUNTID = 400 AND "
                                       "CREDITACCOUNTID = 700 AND TRANSMEMO IS NULL")
                            .arg(filer())),
            0);
        // One previous surplus.
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1 AND DEBITACCOUNTID = 620")
                                 .arg(filer())),
                 1);
    }

    // (NAMEID = 0) <> (...) compares two truth values, so a row counts when it lacks a name but is
    // none of the three pairs, or has a name but is one of them.
    void namesExistAndFitTheKind()
    {
        // Rows without a name are exactly the aggregate kinds and the surplus.
        QCOMPARE(
            count(db(), QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1 AND (NAMEID = 0) <> "
                                       "((DEBITACCOUNTID = 200 AND CREDITACCOUNTID = 100) OR (DEBITACCOUNTID = 100 AND "
                                       "CREDITACCOUNTID = 450) OR (DEBITACCOUNTID = 620 AND CREDITACCOUNTID = 100))")
                            .arg(filer())),
            0);
        // Every non-zero NAMEID exists among the same committee's names.
        QCOMPARE(
            count(db(), QStringLiteral(
                            "SELECT COUNT(*) FROM TRANSACT T WHERE T.FILERID = %1 AND T.NAMEID <> 0 AND NOT "
                            "EXISTS (SELECT 1 FROM NAMELIST N WHERE N.FILERID = T.FILERID AND N.NAMEID = T.NAMEID)")
                            .arg(filer())),
            0);
        // Each row's name has a type its kind offers.
        for (const KindInfo &kind : allKinds()) {
            // Kinds that accept any name type or take no name have nothing to check here.
            if (kind.anyNameType || kind.noName)
                continue;
            QStringList types;
            // The allowed types become a comma list for NOT IN, such as "1,5,6".
            for (int type : kind.nameTypes)
                types << QString::number(type);
            const int wrong =
                count(db(), QStringLiteral("SELECT COUNT(*) FROM TRANSACT T JOIN NAMELIST N ON N.FILERID = "
                                           "T.FILERID AND N.NAMEID = T.NAMEID WHERE T.FILERID = %1 AND "
                                           "T.DEBITACCOUNTID = %2 AND T.CREDITACCOUNTID = %3 AND N.NAMETYPEID "
                                           "NOT IN (%4)")
                                .arg(filer())
                                .arg(kind.pair.source)
                                .arg(kind.pair.destination)
                                .arg(types.join(QLatin1Char(','))));
            // The failure message is the kind's name.
            QVERIFY2(wrong == 0, qPrintable(kind.name));
        }
        // Independent expenditures name the candidate they are about.
        QCOMPARE(count(db(), QStringLiteral(
                                 "SELECT COUNT(*) FROM TRANSACT T WHERE T.FILERID = %1 AND T.CREDITACCOUNTID IN (410, "
                                 "461) AND NOT EXISTS (SELECT 1 FROM NAMELIST N WHERE N.FILERID = T.FILERID AND "
                                 "N.NAMEID = T.CANDIDATEID AND N.NAMETYPEID = 7)")
                                 .arg(filer())),
                 0);
    }

    // The year plus the year MOD 2 moves an odd year to the next even one: 2017 and 2018 both
    // become 2018. A 100 to 210 refund is subtracted because its credit account is not 100.
    void noIndividualGivesMoreThanTheLimit()
    {
        // Contributions and in-kind gifts of individuals, net of refunds, per even-year cycle.
        QSqlQuery q =
            Sql::select(db(), QStringLiteral("SELECT T.NAMEID, EXTRACT(YEAR FROM T.TRANSDATE) + MOD(EXTRACT(YEAR FROM "
                                             "T.TRANSDATE), 2), SUM(CASE WHEN T.CREDITACCOUNTID = 100 THEN T.AMOUNT "
                                             "ELSE -T.AMOUNT END)\nFROM TRANSACT T JOIN NAMELIST N ON N.FILERID = "
                                             "T.FILERID AND N.NAMEID = T.NAMEID\nWHERE T.FILERID = %1 AND "
                                             "N.NAMETYPEID = 1 AND ((T.DEBITACCOUNTID IN (210, 500) AND "
                                             "T.CREDITACCOUNTID = 100) OR (T.DEBITACCOUNTID = 100 AND "
                                             "T.CREDITACCOUNTID = 210))\nGROUP BY 1, 2")
                                  .arg(filer()));
        // Each individual's net in each cycle must stay at or under 500000 cents, i.e. 5000.00;
        // the failure message is the NAMEID.
        while (q.next())
            QVERIFY2(Currency::fromVariant(q.value(2)) <= Currency::fromCents(500000),
                     qPrintable(q.value(0).toString()));
    }

    // Equal seeds must give identical tables, and a different seed different names and
    // transactions.
    void sameSeedSameData()
    {
        const Dumps first = sampleDump(7);
        const Dumps second = sampleDump(7);
        // Checks the run's size, so the comparisons below do not pass on two empty dumps.
        QCOMPARE(first.transactions.size(), 400);
        QCOMPARE(second.orgs, first.orgs);
        QCOMPARE(second.names, first.names);
        QCOMPARE(second.transactions, first.transactions);
        const Dumps other = sampleDump(8);
        QVERIFY(other.transactions != first.transactions);
        QVERIFY(other.names != first.names);
    }

    // A second and third run on an existing sample committee must add to it, not rebuild it.
    void secondRunAddsToTheCommittee()
    {
        LedgerFixture f;
        const SampleData::Summary first = SampleData(*f.dm).run(QLatin1String(Sample), 300, 1);
        const QSqlDatabase db = f.dm->qeldb();
        // ORGS is captured after the first run to show the second run leaves the committee record
        // as it was.
        const QStringList orgs = dump(db, QStringLiteral("ORGS"), QStringLiteral("FILERID"));
        // The second run uses a different seed on the same fixture.
        const SampleData::Summary second = SampleData(*f.dm).run(QLatin1String(Sample), 250, 2);
        QVERIFY(first.committeeCreated);
        QVERIFY(!second.committeeCreated);
        QCOMPARE(second.transactionsAdded, 250);
        QCOMPARE(dump(db, QStringLiteral("ORGS"), QStringLiteral("FILERID")), orgs);
        // The names it has are enough; none is made twice.
        QCOMPARE(second.namesAdded, 0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = %1").arg(filer())),
                 first.namesAdded);
        // 300 + 250 rows.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1").arg(filer())), 550);
        // A maximum of 550 with 550 rows and keys from 1 means the second run continued at 301
        // with no gap.
        QCOMPARE(count(db, QStringLiteral("SELECT MAX(TRANSID) FROM TRANSACT WHERE FILERID = %1").arg(filer())), 550);
        // The previous surplus is still written only once across runs.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1 AND DEBITACCOUNTID = 620")
                               .arg(filer())),
                 1);
        // A larger run needs more individuals than the committee has.
        const SampleData::Summary third = SampleData(*f.dm).run(QLatin1String(Sample), 9000, 3);
        // 9000 rows make this run add names even though the committee already has some.
        QVERIFY(third.namesAdded > 0);
        QCOMPARE(
            count(db, QStringLiteral("SELECT COUNT(*) FROM (SELECT NAME, NAMETYPEID FROM NAMELIST WHERE FILERID = %1 "
                                     "GROUP BY NAME, NAMETYPEID HAVING COUNT(*) > 1)")
                          .arg(filer())),
            0);
        // After this run the committee holds exactly 9000 / 40 = 225 individuals (type 1),
        // whatever the earlier runs made.
        QCOMPARE(
            count(db,
                  QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = %1 AND NAMETYPEID = 1").arg(filer())),
            9000 / 40);
    }

    void refusesBadArguments_data()
    {
        QTest::addColumn<QString>("filerId");
        QTest::addColumn<int>("transactions");
        // Filer ids without a dash, with a letter, or empty are refused, as is a negative row
        // count.
        QTest::newRow("no dash") << "5550101" << 10;
        QTest::newRow("letters") << "55A-0101" << 10;
        QTest::newRow("empty") << "" << 10;
        QTest::newRow("negative count") << "555-0101" << -1;
    }

    void refusesBadArguments()
    {
        QFETCH(QString, filerId);
        QFETCH(int, transactions);
        LedgerFixture f;
        // The run must throw QelError.
        QVERIFY_THROWS_EXCEPTION(QelError, SampleData(*f.dm).run(filerId, transactions, 1));
        // After the refused run ORGS must hold a single row, so a refused run leaves no committee
        // behind.
        QCOMPARE(count(f.dm->qeldb(), QStringLiteral("SELECT COUNT(*) FROM ORGS")), 1);
    }

    void noTransactionsMakesCommitteeAndNamesOnly()
    {
        LedgerFixture f;
        // A run of zero transactions is allowed; it still creates the committee and its names.
        const SampleData::Summary summary = SampleData(*f.dm).run(QLatin1String(Sample), 0, 5);
        QVERIFY(summary.committeeCreated);
        QVERIFY(summary.namesAdded > 0);
        QCOMPARE(count(f.dm->qeldb(), QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1").arg(filer())),
                 0);
    }
};

QEL_TEST(TestSampleData)
#include "tst_sample.moc"
