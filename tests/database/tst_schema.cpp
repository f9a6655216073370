/*
 * Checks the delivered database: each table's column layout read from the engine's RDB$ system
 * tables, the shipped lookup rows, per-committee keys and indexes, the filer-ID cascade, the
 * stored procedures, database creation and the script splitter. Most tests build a fresh
 * DatabaseFixture with 22, seed one or two committees through addCommittee, and compare query
 * results against literal expectations. Those results come through columnsOf, through countsOf, or
 * through the fixture's rows, whose columns are joined by '|'. Each *_data function feeds the test
 * function of the same name, which fetches its columns by those names. The creation tests work in
 * a temporary directory and remove the connection they open, so neither files nor connections
 * outlive them.
 */
#include "DatabaseFixture.h"
#include "TestMain.h"

#include "core/QelError.h"
#include "database/Schema.h"

#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Both IDs are eight characters, shorter than the 20-character FILERID in ORGS, so the padding and
// trimming tests can tell a padded value from a trimmed one.
const QString FilerA = QStringLiteral("100-0001");
const QString FilerB = QStringLiteral("100-0002");

// "NAME TYPE" per column in table order: I integer, S small integer, D double, T timestamp, Vn / Cn text.
QString columnsOf(DatabaseFixture &fx, const QString &table)
{
    // The table name is put straight into the literal, so callers pass it in the upper case the
    // system tables hold; TRIM strips the blank padding the engine keeps on system names.
    QSqlQuery query = Sql::select(
        fx.db(),
        QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH "
                       "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE RF.RDB$RELATION_NAME = '%1' ORDER BY RF.RDB$FIELD_POSITION")
            .arg(table));
    QStringList columns;
    while (query.next()) {
        QString type;
        // Each system type code maps to one letter as listed above; text types append the
        // character length, so a VARCHAR(20) column reads "V20".
        switch (query.value(1).toInt()) {
        case 7:
            type = QStringLiteral("S");
            break;
        case 8:
            type = QStringLiteral("I");
            break;
        case 27:
            type = QStringLiteral("D");
            break;
        case 35:
            type = QStringLiteral("T");
            break;
        case 14:
            type = QStringLiteral("C") + query.value(2).toString();
            break;
        case 37:
            type = QStringLiteral("V") + query.value(2).toString();
            break;
        default:
            // Any other type code shows as '?' plus the raw number, so an unexpected type makes
            // the comparison fail visibly instead of being dropped.
            type = QStringLiteral("?") + query.value(1).toString();
        }
        columns.append(query.value(0).toString() + QLatin1Char(' ') + type);
    }
    // The result is one string in field-position order, e.g. "ACCOUNTID I, ACCOUNTNAME V50,
    // ACCOUNTTYPEID I", which tests compare whole or split back on ", ".
    return columns.join(QStringLiteral(", "));
}

// Seeds one committee: an ORGS row with non-null trigger levels 5 and 6, names 1..names and
// transactions 1..transactions, each transaction its own master with name 1; zero counts give an
// org row only.
void addCommittee(DatabaseFixture &fx, const QString &filerId, int names, int transactions)
{
    // The trigger levels start non-null so that triggersCleared can tell the ClearTriggers
    // procedures' effect apart from the starting state.
    fx.exec(
        QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, TRIGGERLEVELPRIMARY, TRIGGERLEVELGENERAL) "
                       "VALUES ('%1', 1, 'Committee %1', 5, 6)")
            .arg(filerId));
    for (int id = 1; id <= names; ++id)
        fx.exec(QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETYPEID, NAME) VALUES ('%1', %2, 1, 'N%2')")
                    .arg(filerId)
                    .arg(id));
    // Every transaction uses the same date, amount and account pair; only the ID and its equal
    // MASTERTRANSID vary, so ID uniqueness is the only thing that can make these inserts fail.
    for (int id = 1; id <= transactions; ++id)
        fx.exec(QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, MASTERTRANSID, TRANSDATE, AMOUNT, NAMEID, "
                               "CREDITACCOUNTID, DEBITACCOUNTID) VALUES ('%1', %2, %2, '03/15/2017', 100, 1, 100, 210)")
                    .arg(filerId)
                    .arg(id));
}

// "orgs/names/transactions" of one committee.
QString countsOf(DatabaseFixture &fx, const QString &filerId)
{
    // Counts rows of one table matching the filer ID exactly as given, so a padded or renamed ID
    // counts separately.
    auto count = [&](const char *table) {
        return fx.integer(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FILERID = '%2'").arg(QLatin1String(table), filerId));
    };
    // For example, a committee seeded with 2 names and 3 transactions reads "1/2/3", and a deleted
    // one reads "0/0/0".
    return QStringLiteral("%1/%2/%3").arg(count("ORGS")).arg(count("NAMELIST")).arg(count("TRANSACT"));
}

// True only when exactly one ORGS row for the filer has both trigger levels null; a missing row
// also yields false, which is why procedures() checks this only when the org survives.
bool triggersCleared(DatabaseFixture &fx, const QString &filerId)
{
    return fx.integer(QStringLiteral("SELECT COUNT(*) FROM ORGS WHERE FILERID = '%1' AND TRIGGERLEVELPRIMARY IS NULL "
                                     "AND TRIGGERLEVELGENERAL IS NULL")
                          .arg(filerId)) == 1;
}

} // namespace

// The delivered database: its tables, shipped content, keys, trigger and procedures, and the script splitter.
class TestSchema : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this once before the first test function, so the engine preparation is shared
    // by every test below.
    void initTestCase() { TestDataFolder::prepareEngine(); }

    // One row per table; the full-string comparison means any added, dropped, reordered or resized
    // column fails its row.
    void tableColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::newRow("ORGS")
            << "ORGS"
            << "FILERID C20, COMMITTEETYPEID I, NAME V90, ADDRESS1 V40, ADDRESS2 V40, CITY V20, "
               "STATE V2, ZIP V10, MAILADDRESS1 V40, MAILADDRESS2 V40, MAILCITY V20, MAILSTATE V2, "
               "MAILZIP V10, PHONE V14, FAXPHONE V14, EMAIL V150, CHNAME V50, CHADDRESS1 V40, "
               "CHADDRESS2 V40, CHCITY V20, CHSTATE V2, CHZIP V10, CHPHONE V14, CHFAXPHONE V14, "
               "CHOCCUPATION V50, CHEMPLOYER V50, TRNAME V50, TRADDRESS1 V40, TRADDRESS2 V40, "
               "TRCITY V20, TRSTATE V2, TRZIP V10, TRPHONE V14, TRFAXPHONE V14, TROCCUPATION V50, "
               "TREMPLOYER V50, CANDNAME V50, CANDADDRESS1 V40, CANDADDRESS2 V40, CANDCITY V20, "
               "CANDSTATE V2, CANDZIP V10, CANDPARTY V30, CANDOFFICEID I, CANDCOUNTYID I, "
               "CANDINCUMBANT V1, CANDPHONE V14, CANDFAXPHONE V14, CANDEMAIL V50, CANDOFFICENAME V30, "
               "CANDYEAR S, DESIGNEENAME V50, DESIGNEEADDRESS1 V40, DESIGNEEADDRESS2 V40, "
               "DESIGNEECITY V20, DESIGNEESTATE V2, DESIGNEEZIP V10, DESIGNEEPHONE V14, "
               "DESIGNEEFAXPHONE V14, DESIGNEEEMAIL V50, SPONSOR V50, SPONSORADDRESS1 V40, "
               "SPONSORCITY V20, SPONSORSTATE V2, SPONSORZIP V10, SPONSORRELATIONSHIP V40, REG_DATE T, "
               "AMEND_DATE T, ALLOWEXCESS V1, EXCESS_DATE T, OUTOFSTATE V1, CECAPPLYDATE T, CECDATE T, "
               "NOACTIVITYDATE T, LASTREPORTDATE T, TRIGGERLEVELPRIMARY I, TRIGGERLEVELGENERAL I, "
               "GENREPORTFLAG V1, GENREPORTDATE T, MODIFIED_DATE T, MODIFIED_USER V20, DELETED V1, "
               "FINANCIALINSTITUTION1 V30, FINANCIALINSTITUTION2 V30, FINANCIALINSTITUTION3 V30, "
               "REALLOCATIONFLAG V1, FORAGAINST V1, STATUS C1, TERM_DATE T, CHEMAIL V150, TREMAIL V150";
        QTest::newRow("NAMELIST")
            << "NAMELIST"
            << "FILERID V20, NAMEID I, NAMETS T, NAMETYPEID I, NAME V50, ADDRESS1 V40, "
               "ADDRESS2 V40, CITY V20, STATE V5, ZIP V10, PHONE V14, OCCUPATION V50, "
               "EMPLOYER V50, PACID V20, FAXPHONE V14, EMAIL V30, USER1 V10, USER2 V10, USER3 V10, "
               "USER4 V10, OFFICEID I, AFFILIATION V15, COUNTYID I, MODIFIED_DATE T, "
               "MODIFIED_USER V20, DELETED V1, CANDYEAR S";
        QTest::newRow("TRANSACT") << "TRANSACT"
                                  << "FILERID V20, TRANSID I, TRANSTS T, MASTERTRANSID I, TRANSDATE T, AMOUNT D, "
                                     "NAMEID I, CREDITACCOUNTID I, DEBITACCOUNTID I, BENEFIT V1, REFNO V10, "
                                     "RECEIPTNO V10, PAID V1, EVENTCODE V10, EVENTDATE T, TRANSMEMO V70, "
                                     "CECSOLICITORNAMEID I, DEPOSITBATCH V10, MODIFIED_DATE T, MODIFIED_USER V20, "
                                     "CLEARED V1, DELETED V1, CANDIDATEID I, STARTDATE T, ENDDATE T, MEDIATYPE V30, "
                                     "ENTITYID V20";
        QTest::newRow("ACCOUNTS") << "ACCOUNTS"
                                  << "ACCOUNTID I, ACCOUNTNAME V50, ACCOUNTTYPEID I";
        QTest::newRow("accttype") << "ACCTTYPE"
                                  << "ACCOUNTTYPEID I, ACCOUNTTYPE V20, BALANCESHEET V1";
        QTest::newRow("PERIODS") << "PERIODS"
                                 << "CYCLE I, PERIODID I, PERIODNAME V30, BEGINDATE T, ENDDATE T, BEGINFILINGDATE T, "
                                    "ENDFILINGDATE T, SPECIALREPORT C1";
        QTest::newRow("LIMITS") << "LIMITS"
                                << "CYCLE I, CONTRIBUTIONTYPE I, DESCRIPTION V90, REVISEDDATE T, LOCALLIMIT D, "
                                   "STATEWIDELIMIT D, STATUTES V60, LEGLIMIT D, TARNLEGLIMIT D, TARNSTATEWIDELIMIT D";
        QTest::newRow("COMTYPE") << "COMTYPE"
                                 << "COMMITTEETYPEID I, COMMITTEETYPEDESCRIPTION V100";
        QTest::newRow("NAMETYPE") << "NAMETYPE"
                                  << "NAMETYPEID I, NAMETYPE V25";
        QTest::newRow("COUNTIES") << "COUNTIES"
                                  << "COUNTYID I, STATE V2, COUNTYNAME V30";
        QTest::newRow("STATES") << "STATES"
                                << "STATEID V2, STATENAME V20";
        QTest::newRow("GLOBALCONTROL") << "GLOBALCONTROL"
                                       << "DATABASEREVISION I";
    }

    // Each row gets its own fixture, so one table's check cannot be affected by another row's
    // data.
    void tableColumns()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        DatabaseFixture fx(22);
        QCOMPARE(columnsOf(fx, table), columns);
    }

    void offcodeColumns()
    {
        // Eight integer/text columns; only OFFICEID, OFFICENAME, OfficeTerm and COUNTYID are named by the program.
        DatabaseFixture fx(22);
        // Splitting on ", " restores one entry per column so positions can be checked one by one.
        const QStringList columns = columnsOf(fx, QStringLiteral("OFFCODE")).split(QStringLiteral(", "));
        QCOMPARE(columns.size(), 8);
        // The first column and columns 4 to 6 are only required to be integers; their names are
        // not checked.
        QVERIFY(columns.at(0).endsWith(QLatin1String(" I")));
        QCOMPARE(columns.at(1), QStringLiteral("OFFICEID I"));
        QCOMPARE(columns.at(2), QStringLiteral("OFFICENAME V45"));
        QCOMPARE(columns.at(3), QStringLiteral("OFFICETERM I"));
        for (int i = 4; i < 7; ++i)
            QVERIFY(columns.at(i).endsWith(QLatin1String(" I")));
        QCOMPARE(columns.at(7), QStringLiteral("COUNTYID I"));
    }

    void shippedAccounts_data()
    {
        QTest::addColumn<int>("accountId");
        // Each ID becomes its own row named after the number, so a missing account is reported by
        // its ID.
        for (int id : {1,   100, 200, 210, 211, 220, 221, 222, 223, 224, 225, 230, 240, 300, 310, 320,
                       400, 410, 420, 440, 450, 460, 461, 500, 510, 600, 610, 620, 630, 700, 710})
            QTest::addRow("%d", id) << id;
    }

    void shippedAccounts()
    {
        QFETCH(int, accountId);
        DatabaseFixture fx(22);
        const QStringList rows = fx.rows(QStringLiteral("SELECT A.ACCOUNTNAME, T.ACCOUNTTYPE FROM ACCOUNTS A "
                                                        "JOIN ACCTTYPE T ON T.ACCOUNTTYPEID = A.ACCOUNTTYPEID "
                                                        "WHERE A.ACCOUNTID = %1")
                                             .arg(accountId));
        // Exactly one row means the account exists and its type ID joins to an ACCTTYPE row; an
        // unknown type would give no row.
        QCOMPARE(rows.size(), 1);
        // Columns in a row are joined by '|', so an empty account name would leave the row
        // starting with the separator.
        QVERIFY(!rows.first().startsWith(QLatin1Char('|')));
    }

    void accountTypeRule()
    {
        // The balance sign and the register captions need cash on type 1 or 5 and these accounts on another type.
        DatabaseFixture fx(22);
        // Account 100 is the cash account named in the comment above; 1 and 5 are the two types it
        // may have.
        const int cash = fx.integer(QStringLiteral("SELECT ACCOUNTTYPEID FROM ACCOUNTS WHERE ACCOUNTID = 100"));
        QVERIFY(cash == 1 || cash == 5);
        for (int id : {200, 210, 220, 300, 310, 400}) {
            const int type =
                fx.integer(QStringLiteral("SELECT ACCOUNTTYPEID FROM ACCOUNTS WHERE ACCOUNTID = %1").arg(id));
            // Types outside 1..7 are refused as well, since ACCTTYPE ships only IDs 1 to 7; the
            // failure message names the account.
            QVERIFY2(type >= 1 && type <= 7 && type != 1 && type != 5, qPrintable(QString::number(id)));
        }
        // Accounts 810 to 812 must be absent at this revision; createDatabaseAtRevision shows they
        // exist once revision 27 is applied.
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM ACCOUNTS WHERE ACCOUNTID IN (810, 811, 812)")), 0);
    }

    void accountTypes()
    {
        DatabaseFixture fx(22);
        // Rows come back as "ID|TYPE|BALANCESHEET"; the ORDER BY makes the list order stable for
        // an exact comparison.
        QCOMPARE(fx.rows(QStringLiteral("SELECT ACCOUNTTYPEID, ACCOUNTTYPE, BALANCESHEET FROM ACCTTYPE "
                                        "ORDER BY ACCOUNTTYPEID")),
                 QStringList({"1|Bank|Y", "2|Equity|Y", "3|Liability|Y", "4|Income|N", "5|Expense|N",
                              "6|Accounts Payable|Y", "7|Accounts Receivable|Y"}));
    }

    void nameTypes()
    {
        DatabaseFixture fx(22);
        QCOMPARE(fx.rows(QStringLiteral("SELECT NAMETYPEID, NAMETYPE FROM NAMETYPE ORDER BY NAMETYPEID")),
                 QStringList({"1|Individual", "2|PAC", "3|Bank", "4|Vendor", "5|Candidate/Family Member", "6|Other",
                              "7|Candidate Committee", "8|Party", "9|Partnership", "10|Corporation/LLC",
                              "11|Labor Organization"}));
    }

    void lookupContent()
    {
        DatabaseFixture fx(22);
        // Committee types 1, 9, 11 and 14 must each exist with a non-empty description; the next
        // check only demands that more types exist beyond these four.
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM COMTYPE WHERE COMMITTEETYPEID IN (1, 9, 11, 14) "
                                           "AND COMMITTEETYPEDESCRIPTION <> ''")),
                 4);
        QVERIFY(fx.integer(QStringLiteral("SELECT COUNT(*) FROM COMTYPE")) > 4);
        QCOMPARE(fx.text(QStringLiteral("SELECT STATENAME FROM STATES WHERE STATEID = 'VD'")),
                 QStringLiteral("Vandoria"));
        // 52 rows, which include DC, checked just below, and the 'VD' code, which county 11 also
        // refers to.
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM STATES")), 52);
        QCOMPARE(fx.text(QStringLiteral("SELECT STATENAME FROM STATES WHERE STATEID = 'DC'")),
                 QStringLiteral("District of Columbia"));
        QCOMPARE(fx.text(QStringLiteral("SELECT STATE FROM COUNTIES WHERE COUNTYID = 11")), QStringLiteral("VD"));
        // The fixture built with 22 must report that revision, and GLOBALCONTROL must hold a
        // single row so a scalar read of it is unambiguous.
        QCOMPARE(fx.integer(QStringLiteral("SELECT DATABASEREVISION FROM GLOBALCONTROL")), 22);
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM GLOBALCONTROL")), 1);
    }

    void shippedOffices()
    {
        DatabaseFixture fx(22);
        // The trailing space lets each check append its own AND clause to this shared filter.
        const QString offered =
            QStringLiteral("SELECT COUNT(*) FROM OFFCODE WHERE ((OFFICEID = 1) OR (COUNTYID <> 0)) ");
        // Office 1 passes the filter through its own clause whatever its county.
        QCOMPARE(fx.integer(offered + QStringLiteral("AND OFFICEID = 1")), 1);
        // Each limit category has offices a candidate can choose, each with a term.
        for (int low : {1000, 2000, 3000}) {
            // For low = 1000 the range is 1000 to 1999; the message names the low bound of a
            // category that has no choosable office with a positive term.
            QVERIFY2(fx.integer(
                         offered +
                         QStringLiteral("AND OFFICEID BETWEEN %1 AND %2 AND OFFICETERM > 0").arg(low).arg(low + 999)) >
                         0,
                     qPrintable(QString::number(low)));
        }
        // No office IDs from 5000 upward are shipped, and office 2001 carries a four-year term.
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM OFFCODE WHERE OFFICEID >= 5000")), 0);
        QCOMPARE(fx.integer(QStringLiteral("SELECT OFFICETERM FROM OFFCODE WHERE OFFICEID = 2001")), 4);
    }

    void shippedPeriodsAndLimits()
    {
        DatabaseFixture fx(22);
        // The two rows that revisions 24 and 25 move, and nothing in their way.
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM PERIODS WHERE CYCLE = 2016 AND PERIODID = 9")), 1);
        // Cycle 2018 holds only period 1, and no later cycle exists yet.
        QCOMPARE(fx.rows(QStringLiteral("SELECT PERIODID FROM PERIODS WHERE CYCLE = 2018")), QStringList{"1"});
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM PERIODS WHERE CYCLE > 2018")), 0);
        for (int cycle : {2010, 2012, 2014, 2016}) {
            // Each cycle from 2010 to 2016 has at least four periods.
            QVERIFY(fx.integer(QStringLiteral("SELECT COUNT(*) FROM PERIODS WHERE CYCLE = %1").arg(cycle)) >= 4);
            // The limit check asks for contribution types 1, 2 and 3.
            QCOMPARE(
                fx.integer(QStringLiteral("SELECT COUNT(*) FROM LIMITS WHERE CYCLE = %1 AND CONTRIBUTIONTYPE "
                                          "IN (1, 2, 3) AND LOCALLIMIT > 0 AND STATEWIDELIMIT > 0 AND LEGLIMIT > 0")
                               .arg(cycle)),
                3);
        }
        // Limits stop at cycle 2016.
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM LIMITS WHERE CYCLE > 2016")), 0);
        // Every period's dates run forward and its special-report flag is Y or N; any row breaking
        // either rule is counted.
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM PERIODS WHERE BEGINDATE > ENDDATE "
                                           "OR BEGINFILINGDATE > ENDFILINGDATE OR SPECIALREPORT NOT IN ('Y', 'N')")),
                 0);
    }

    // Each row names the columns an index must cover in order, and whether it must be descending.
    void indexesForTheQueries_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("segments");
        QTest::addColumn<bool>("descending");
        QTest::newRow("next transaction id") << "TRANSACT"
                                             << "FILERID,TRANSID" << true;
        QTest::newRow("next name id") << "NAMELIST"
                                      << "FILERID,NAMEID" << true;
        QTest::newRow("date range") << "TRANSACT"
                                    << "FILERID,TRANSDATE" << false;
        QTest::newRow("destination account") << "TRANSACT"
                                             << "FILERID,CREDITACCOUNTID,TRANSDATE" << false;
        QTest::newRow("source account") << "TRANSACT"
                                        << "FILERID,DEBITACCOUNTID,TRANSDATE" << false;
        QTest::newRow("master") << "TRANSACT"
                                << "FILERID,MASTERTRANSID" << false;
    }

    void indexesForTheQueries()
    {
        QFETCH(QString, table);
        QFETCH(QString, segments);
        QFETCH(bool, descending);
        DatabaseFixture fx(22);
        // COALESCE turns a null index type into 0 so every row has a second field to read after
        // the split on '|'.
        const QStringList indexes =
            fx.rows(QStringLiteral("SELECT TRIM(I.RDB$INDEX_NAME), COALESCE(I.RDB$INDEX_TYPE, 0) FROM RDB$INDICES I "
                                   "WHERE I.RDB$RELATION_NAME = '%1'")
                        .arg(table));
        QStringList found;
        for (const QString &index : indexes) {
            const QStringList parts = index.split(QLatin1Char('|'));
            // Segments are read in field-position order, so an index on the right columns in
            // another order does not match.
            const QStringList fields = fx.rows(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS "
                                                              "WHERE RDB$INDEX_NAME = '%1' ORDER BY RDB$FIELD_POSITION")
                                                   .arg(parts.at(0)));
            // Type "1" is read as descending and gets the " desc" suffix, e.g. "FILERID,TRANSID
            // desc".
            found.append(fields.join(QLatin1Char(',')) + (parts.at(1) == QLatin1String("1") ? " desc" : ""));
        }
        // On failure the message lists every index found on the table, separated by ';'.
        QVERIFY2(found.contains(segments + (descending ? " desc" : "")), qPrintable(found.join(QLatin1Char(';'))));
    }

    void idsPerCommittee()
    {
        DatabaseFixture fx(22);
        addCommittee(fx, FilerA, 1, 1);
        addCommittee(fx, FilerB, 1, 1);
        // The same transaction and name ID in two committees is accepted, so uniqueness covers the
        // filer ID together with the ID.
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE TRANSID = 1")), 2);
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE NAMEID = 1")), 2);
        // The same id twice in one committee is refused.
        QVERIFY_THROWS_EXCEPTION(QelError, fx.exec(QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID) "
                                                                  "VALUES ('%1', 1)")
                                                       .arg(FilerA)));
        QVERIFY_THROWS_EXCEPTION(QelError, fx.exec(QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID) "
                                                                  "VALUES ('%1', 1)")
                                                       .arg(FilerB)));
        // An ID gap is allowed: after inserting 7, the maximum for FilerA is 7 while FilerB's
        // stays 1.
        fx.exec(QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID) VALUES ('%1', 7)").arg(FilerA));
        QCOMPARE(fx.integer(QStringLiteral("select max(TRANSID)\n  from TRANSACT\n where FilerID = '%1'").arg(FilerA)),
                 7);
        QCOMPARE(fx.integer(QStringLiteral("select max(TRANSID)\n  from TRANSACT\n where FilerID = '%1'").arg(FilerB)),
                 1);
        // MAX over no rows is NULL in SQL, so a filer with no names gives a null value rather than
        // 0.
        QVERIFY(Sql::scalar(fx.db(), QStringLiteral("select max(NAMEID) from NAMELIST where FilerID = '999-9999'"))
                    .isNull());
    }

    void filerIdIsBlankPadded()
    {
        DatabaseFixture fx(22);
        addCommittee(fx, FilerA, 0, 0);
        // ORGS.FILERID is C20, so the eight-character ID comes back padded with blanks to 20.
        const QString stored = fx.text(QStringLiteral("SELECT FILERID FROM ORGS"));
        QCOMPARE(stored.size(), 20);
        QCOMPARE(stored, FilerA.leftJustified(20, QLatin1Char(' ')));
        QCOMPARE(stored.trimmed(), FilerA);
        // The WHERE still matches the unpadded literal, so lookups need not pad the ID themselves.
        QCOMPARE(fx.integer(QStringLiteral("SELECT COUNT(*) FROM ORGS WHERE FILERID = '%1'").arg(FilerA)), 1);
    }

    void filerIdChangeCarriesNamesAndTransactions()
    {
        DatabaseFixture fx(22);
        addCommittee(fx, FilerA, 2, 3);
        addCommittee(fx, FilerB, 1, 1);
        // Renaming the filer in ORGS alone must carry the two names and three transactions to the
        // new ID, while FilerB's rows stay put.
        fx.exec(QStringLiteral("UPDATE ORGS SET FILERID = '200-0009' WHERE FILERID = '%1'").arg(FilerA));
        QCOMPARE(countsOf(fx, QStringLiteral("200-0009")), QStringLiteral("1/2/3"));
        QCOMPARE(countsOf(fx, FilerA), QStringLiteral("0/0/0"));
        QCOMPARE(countsOf(fx, FilerB), QStringLiteral("1/1/1"));
        // The children hold the trimmed ID.
        QCOMPARE(fx.integer(QStringLiteral("SELECT MAX(CHAR_LENGTH(FILERID)) FROM TRANSACT")), 8);

        // Saving other columns leaves the children alone.
        fx.exec(QStringLiteral("UPDATE ORGS SET NAME = 'Renamed' WHERE FILERID = '%1'").arg(FilerB));
        QCOMPARE(countsOf(fx, FilerB), QStringLiteral("1/1/1"));
    }

    void procedures_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("countsA");
        QTest::addColumn<QString>("countsB");
        QTest::addColumn<bool>("clearedA");
        QTest::addColumn<bool>("clearedB");
        // countsA and countsB are the expected "orgs/names/transactions" after the call, starting
        // from 1/2/3 for both committees; clearedA and clearedB are checked only where the org row
        // remains.
        QTest::newRow("DeleteAll") << "Execute Procedure DeleteAll;"
                                   << ""
                                   << ""
                                   << "0/0/0"
                                   << "0/0/0" << false << false;
        // Removes only FilerA's transactions, keeping its org and names.
        QTest::newRow("DeleteTransFromFilerid") << "Execute Procedure DeleteTransFromFilerid(:FILERID);"
                                                << ":FILERID" << FilerA << "1/2/0"
                                                << "1/2/3" << false << false;
        // Removes FilerA's names and transactions but keeps its org row.
        QTest::newRow("DeleteFromFilerID") << "Execute Procedure DeleteFromFilerID(:FILERID);"
                                           << ":FILERID" << FilerA << "1/0/0"
                                           << "1/2/3" << false << false;
        QTest::newRow("DeleteFilerID") << "execute procedure DeleteFilerID(:FilerID);"
                                       << ":FilerID" << FilerA << "0/0/0"
                                       << "1/2/3" << false << false;
        // The current filer ID as read from ORGS carries the padding.
        QTest::newRow("DeleteFilerID padded") << "execute procedure DeleteFilerID(:FilerID);"
                                              << ":FilerID" << FilerA.leftJustified(20, QLatin1Char(' ')) << "0/0/0"
                                              << "1/2/3" << false << false;
        // Clears trigger levels for FilerA only; no rows are deleted and FilerB keeps its levels.
        QTest::newRow("ClearTriggers") << "Execute Procedure ClearTriggers(:FILERID);"
                                       << ":FILERID" << FilerA << "1/2/3"
                                       << "1/2/3" << true << false;
        QTest::newRow("ClearAllTriggers") << "Execute Procedure ClearAllTriggers;"
                                          << ""
                                          << ""
                                          << "1/2/3"
                                          << "1/2/3" << true << true;
    }

    void procedures()
    {
        QFETCH(QString, statement);
        QFETCH(QString, parameter);
        QFETCH(QString, value);
        QFETCH(QString, countsA);
        QFETCH(QString, countsB);
        QFETCH(bool, clearedA);
        QFETCH(bool, clearedB);
        DatabaseFixture fx(22);
        addCommittee(fx, FilerA, 2, 3);
        // Both committees are seeded alike, so any rows lost from FilerB show that a filer-scoped
        // procedure reached beyond its filer.
        addCommittee(fx, FilerB, 2, 3);

        {
            // Qt runs a procedure call like a select: its transaction commits when the query is destroyed.
            QSqlQuery query(fx.db());
            QVERIFY2(query.prepare(statement), qPrintable(query.lastError().text()));
            // Rows without a parameter call the procedure with no arguments.
            if (!parameter.isEmpty())
                query.bindValue(parameter, value);
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }

        // These reads run after the query's scope has closed, so they see the procedure's
        // committed result.
        QCOMPARE(countsOf(fx, FilerA), countsA);
        QCOMPARE(countsOf(fx, FilerB), countsB);
        // When the org row was deleted the trigger check is skipped, since triggersCleared would
        // report false for a missing row.
        if (countsA.startsWith(QLatin1Char('1')))
            QCOMPARE(triggersCleared(fx, FilerA), clearedA);
        if (countsB.startsWith(QLatin1Char('1')))
            QCOMPARE(triggersCleared(fx, FilerB), clearedB);
    }

    void createDatabaseRefusesExistingFile()
    {
        QTemporaryDir dir;
        ConnectionParams params;
        params.databasePath = dir.filePath(QStringLiteral("existing.gdb"));
        // A small file with known content stands at the target path before creation is attempted.
        QFile file(params.databasePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
        file.close();
        QVERIFY_THROWS_EXCEPTION(QelError, Schema::createDatabase(params));
        // After the refusal the file must still hold exactly its original bytes.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));
    }

    void createDatabaseAtRevision()
    {
        QTemporaryDir dir;
        ConnectionParams params;
        params.databasePath = dir.filePath(QStringLiteral("made.gdb"));
        const QStringList connectionsBefore = QSqlDatabase::connectionNames();
        // Revision 27 is asked for instead of the fixture's 22, so the later steps' effects can be
        // checked.
        Schema::createDatabase(params, 27);
        // Creation must leave no extra named connection behind in Qt's registry.
        QCOMPARE(QSqlDatabase::connectionNames(), connectionsBefore);

        {
            QSqlDatabase db = Database::open(QStringLiteral("tst-made"), params);
            QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT DATABASEREVISION FROM GLOBALCONTROL")).toInt(), 27);
            // Steps up to 27 ran, later ones did not.
            QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ACCOUNTS WHERE ACCOUNTID IN (810, 811, 812)"))
                         .toInt(),
                     3);
            // Five periods in cycle 2018 at revision 27, against the single one shipped at
            // revision 22.
            QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PERIODS WHERE CYCLE = 2018")).toInt(), 5);
            db.close();
        }
        // Runs after the inner block has released db, because Qt warns when a connection still in
        // use is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("tst-made"));
    }

    void splitScript_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("plain") << "SELECT 1 FROM A;\nSELECT 2 FROM B;"
                               << QStringList{"SELECT 1 FROM A", "SELECT 2 FROM B"};
        // A last statement without a terminator is still emitted, trimmed of surrounding blanks.
        QTest::newRow("last without terminator") << "DELETE FROM A;\n  DELETE FROM B  \n"
                                                 << QStringList{"DELETE FROM A", "DELETE FROM B"};
        // Line comments and lines holding only a comment vanish, and blank lines inside a
        // statement are dropped, so "SELECT\n\n  2" becomes "SELECT\n  2".
        QTest::newRow("comments and blank lines")
            << "-- heading; not a statement\nSELECT 1; -- trailing; note\n\n   \n-- alone\nSELECT\n\n  2;\n"
            << QStringList{"SELECT 1", "SELECT\n  2"};
        // A block comment is skipped along with the terminators inside it.
        QTest::newRow("block comment") << "/* a; b */ SELECT 1;" << QStringList{"SELECT 1"};
        // Terminators and "--" inside single or double quotes stay text, and a doubled quote does
        // not end the string.
        QTest::newRow("quotes hold terminators and dashes")
            << "INSERT INTO T VALUES ('a;b', 'it''s; -- fine');\nSELECT \"odd;name\" FROM T;"
            << QStringList{"INSERT INTO T VALUES ('a;b', 'it''s; -- fine')", "SELECT \"odd;name\" FROM T"};
        // After SET TERM ^ the inner semicolon no longer splits, the comment inside is stripped,
        // and the SET TERM lines themselves produce no statements.
        QTest::newRow("terminator change")
            << "SET TERM ^ ;\nCREATE PROCEDURE P\nAS\nBEGIN\n    DELETE FROM T; -- inside\nEND^\nSET TERM ; ^\nSELECT "
               "1;"
            << QStringList{"CREATE PROCEDURE P\nAS\nBEGIN\n    DELETE FROM T;\nEND", "SELECT 1"};
        // The keyword may be lower case and the terminator longer than one character, so "A; B"
        // stays one statement.
        QTest::newRow("lower-case long terminator")
            << "set term !! ;\nA; B!!\nset term ; !!\nC;" << QStringList{"A; B", "C"};
        // Terminators with nothing before them and comment-only lines yield an empty list.
        QTest::newRow("empty statements") << ";;\n  ;\n-- nothing\n" << QStringList{};
    }

    void splitScript()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        // Compares the whole list, so order, count and the exact text of each statement must all
        // match.
        QCOMPARE(Schema::splitScript(script), statements);
    }
};

QEL_TEST(TestSchema)
#include "tst_schema.moc"
