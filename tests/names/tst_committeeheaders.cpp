/*
 * Tests the committee header lookups the main window relies on, each against a started data module
 * in a fresh database folder. committeeLookup inserts one committee and checks that find returns
 * it for a padded filer ID and matches nothing else. It also checks that first is empty until a
 * committee exists. dataChangedInRun takes the run start from a fake clock, writes at most one
 * committee row, and asks changedSince whether the current committee changed since that start.
 */
#include "FakeClock.h"
#include "Fixtures.h"
#include "ScriptedPrompts.h"
#include "TestDataFolder.h"
#include "TestMain.h"

#include "core/TOptData.h"
#include "names/CommitteeHeaders.h"
#include "program/Tdm.h"

#include <QTest>

// What the main window reads of the committees: the committee it opens and the exit-time change check.
class TestCommitteeHeaders : public QObject {
    Q_OBJECT

private slots:
    void committeeLookup()
    {
        TestDataFolder folder;
        folder.createDatabase();
        ScriptedPrompts prompts;
        Tdm dm(prompts);
        QVERIFY(dm.start());
        // No committee has been inserted yet, so first returns nothing.
        QVERIFY(!CommitteeHeaders::first(dm.qeldb()));
        Fixtures::insertCommittee(dm.qeldb(), QStringLiteral("123-4567"), 1, QStringLiteral("FRIENDS OF PAT"));
        // Sets the report flag and date so the header find returns can be checked for them; the
        // stored date text must read back as the QDate compared below.
        dm.execute(QStringLiteral("UPDATE ORGS SET GENREPORTFLAG = 'Y', GENREPORTDATE = '07/04/2018' "
                                  "WHERE FILERID = '123-4567'"));

        const std::optional<CommitteeHeader> found = CommitteeHeaders::find(dm.qeldb(), QStringLiteral(" 123-4567 "));
        QVERIFY(found);
        QCOMPARE(found->filerId, QStringLiteral("123-4567"));
        QCOMPARE(found->name, QStringLiteral("FRIENDS OF PAT"));
        QCOMPARE(found->genReportFlag, QStringLiteral("Y"));
        QCOMPARE(found->genReportDate.date(), QDate(2018, 7, 4));
        QVERIFY(!CommitteeHeaders::find(dm.qeldb(), QStringLiteral("999-9999")));
        // A filer ID carrying quote and or text finds nothing, so the value is matched as literal
        // text.
        QVERIFY(!CommitteeHeaders::find(dm.qeldb(), QStringLiteral("123-4567' or '1' = '1")));
        QCOMPARE(CommitteeHeaders::first(dm.qeldb())->filerId, QStringLiteral("123-4567"));
    }

    // past lies before the machine time the rows get, and future lies after it. So a write counts
    // only when the run starts in the past and the row belongs to the current committee.
    void dataChangedInRun_data()
    {
        QTest::addColumn<QDateTime>("runStart");
        QTest::addColumn<QString>("table"); // where a row of the committee is written, if any
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("changed");
        const QDateTime past(QDate(2018, 5, 1), QTime(9, 0));
        const QDateTime future(QDate(2100, 1, 1), QTime(0, 0));
        QTest::newRow("nothing written") << past << QString() << QString() << QStringLiteral("123-4567") << false;
        QTest::newRow("name written in this run")
            << past << QStringLiteral("NAMELIST") << QStringLiteral("123-4567") << QStringLiteral("123-4567") << true;
        QTest::newRow("transaction written in this run")
            << past << QStringLiteral("TRANSACT") << QStringLiteral("123-4567") << QStringLiteral("123-4567") << true;
        QTest::newRow("written before the run") << future << QStringLiteral("NAMELIST") << QStringLiteral("123-4567")
                                                << QStringLiteral("123-4567") << false;
        QTest::newRow("another committee's row")
            << past << QStringLiteral("TRANSACT") << QStringLiteral("555-0000") << QStringLiteral("123-4567") << false;
        // A quote in the filer ID is matched as itself.
        QTest::newRow("filer ID with a quote")
            << past << QStringLiteral("NAMELIST") << QStringLiteral("12'-4567") << QStringLiteral("12'-4567") << true;
        QTest::newRow("quote, another committee's row")
            << past << QStringLiteral("NAMELIST") << QStringLiteral("123-4567") << QStringLiteral("12'-4567") << false;
    }

    void dataChangedInRun()
    {
        QFETCH(QDateTime, runStart);
        QFETCH(QString, table);
        QFETCH(QString, owner);
        QFETCH(QString, current);
        QFETCH(bool, changed);

        TestDataFolder folder;
        folder.createDatabase();
        ScriptedPrompts prompts;
        // The fake clock makes runStartTime equal to this row's runStart.
        FakeClock clock(runStart);
        Tdm dm(prompts, clock);
        QVERIFY(dm.start());
        Fixtures::insertCommittee(dm.qeldb(), QStringLiteral("123-4567"));
        Fixtures::insertCommittee(dm.qeldb(), QStringLiteral("555-0000"));
        Fixtures::insertCommittee(dm.qeldb(), QStringLiteral("12'-4567"));
        dm.options().setCurrentFilerId(current);
        // Rows are stamped with the machine's time, which lies between the two run starts.
        if (table == QLatin1String("NAMELIST")) {
            Fixtures::insertName(dm.qeldb(), owner, 1, 1, QStringLiteral("SMITH, JOHN"));
        } else if (table == QLatin1String("TRANSACT")) {
            // TRANSTS and MODIFIED_DATE take CURRENT_TIMESTAMP. owner is placed between literal
            // quotes, so only rows without a quote in the filer ID use this branch.
            dm.execute(QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, NAMEID, DEBITACCOUNTID, "
                                      "CREDITACCOUNTID, TRANSDATE, AMOUNT, MASTERTRANSID, TRANSTS, MODIFIED_DATE, "
                                      "MODIFIED_USER, DELETED) VALUES ('%1', 1, 0, 210, 100, '05/02/2018', 10, 1, "
                                      "CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, 'USER', 'F')")
                           .arg(owner));
        }
        // The expected result is true only when a row of the current committee was written after
        // runStartTime.
        QCOMPARE(CommitteeHeaders::changedSince(dm.qeldb(), dm.currentFilerId(), dm.runStartTime()), changed);
    }
};

QEL_TEST(TestCommitteeHeaders)
#include "tst_committeeheaders.moc"
