/*
 * Checks the user stamp the data module writes on rows, and the line the edit screens build from a
 * stamp and a time. One test starts a Tdm on a fresh embedded database, posts a name and a
 * transaction, and reads the stamps back with SQL. A data-driven pair feeds
 * DataModule::lastChangedText rows of user, time and expected text. The last test runs two Tdm
 * instances on one database and counts the first one's ledgerChanged emissions as the second
 * commits.
 */
#include "FakeClock.h"
#include "Fixtures.h"
#include "ScriptedPrompts.h"
#include "TestDataFolder.h"
#include "TestMain.h"

#include "core/Sql.h"
#include "core/TOptData.h"
#include "ledger/Accounts.h"
#include "ledger/TransactionStore.h"
#include "names/NameStore.h"
#include "program/Tdm.h"

#include <QSignalSpy>
#include <QTest>

// The user stamp of the rows the program writes, and the line the edit screens make of it.
class TestRowUser : public QObject {
    Q_OBJECT

private slots:
    // On the embedded engine (one treasurer, one machine) every row the program writes says "USER", whatever
    // user the settings name.
    void embeddedEngineStampsUser()
    {
        // An empty server setting means the embedded engine is in use; with a server named, the
        // test is skipped.
        if (!TestDataFolder::server().isEmpty())
            QSKIP("the embedded engine only");
        TestDataFolder folder;
        folder.createDatabase();
        ScriptedPrompts prompts;
        FakeClock clock{QDateTime(QDate(2018, 5, 1), QTime(9, 0))};
        Tdm dm(prompts, clock);
        QVERIFY(dm.start());
        QCOMPARE(dm.rowUser(), QStringLiteral("USER"));

        // The name and the transaction need a committee to belong to, so one is inserted and made
        // the current filer before anything is posted.
        Fixtures::insertCommittee(dm.qeldb(), QStringLiteral("123-4567"));
        dm.options().setCurrentFilerId(QStringLiteral("123-4567"));
        NameRow name = dm.names().newName(1, QStringLiteral("SMITH, JOHN"));
        name.record.address1 = QStringLiteral("1 Elm St");
        name.record.city = QStringLiteral("Verde");
        name.record.zip = QStringLiteral("85001");
        const NameStore::PostResult saved = dm.names().post(name);
        QCOMPARE(saved.outcome, NameStore::PostResult::Outcome::Saved);
        QCOMPARE(dm.transactions().addTransaction(saved.nameId, Account::IndividualContributions, Account::Cash,
                                                  QDate(2018, 4, 2), Currency::fromCents(500), 0, QString(), QString()),
                 TransactionStore::Outcome::Done);
        // list(distinct …) joins the table's distinct stamps into one string, so it equals "USER"
        // only when every row carries that stamp.
        for (const char *table : {"NAMELIST", "TRANSACT"})
            QCOMPARE(
                Sql::scalar(dm.qeldb(),
                            QStringLiteral("select list(distinct MODIFIED_USER) from %1").arg(QLatin1String(table)))
                    .toString(),
                QStringLiteral("USER"));
    }

    void lastChangedText_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("expected");
        const QDateTime morning(QDate(2018, 5, 1), QTime(9, 5));
        QTest::newRow("server user") << "TREASURER2" << morning << "Last changed by TREASURER2 on 05/01/2018 9:05 AM";
        QTest::newRow("afternoon") << "ALICE" << QDateTime(QDate(2018, 12, 31), QTime(14, 0))
                                   << "Last changed by ALICE on 12/31/2018 2:00 PM";
        // The trailing padding the column stores is dropped, so the name reads "ALICE" in the
        // text.
        QTest::newRow("padded as stored") << "ALICE   " << morning << "Last changed by ALICE on 05/01/2018 9:05 AM";
        // The embedded engine's stamp, like an empty one, leaves out the "by" part.
        QTest::newRow("embedded engine") << "USER" << morning << "Last changed on 05/01/2018 9:05 AM";
        QTest::newRow("no user") << "" << morning << "Last changed on 05/01/2018 9:05 AM";
        // An invalid time means the row was never stored, and it yields no text at all, whatever
        // the user.
        QTest::newRow("never stored") << "ALICE" << QDateTime() << "";
    }

    void lastChangedText()
    {
        QFETCH(QString, user);
        QFETCH(QDateTime, when);
        QFETCH(QString, expected);
        QCOMPARE(DataModule::lastChangedText(user, when), expected);
    }

    // A data module that follows the other writers hears a commit of another connection to each of the three
    // tables, and keeps following after it connects again.
    void followsCommitsOfAnotherConnection()
    {
        TestDataFolder folder;
        folder.createDatabase();
        ScriptedPrompts prompts;
        FakeClock clock{QDateTime(QDate(2018, 5, 1), QTime(9, 0))};
        Tdm dm(prompts, clock);
        QVERIFY(dm.start());
        // Called twice on purpose: each count below must rise by exactly one per commit, so the
        // second call must not make one commit heard twice.
        dm.followOtherWriters();
        dm.followOtherWriters();
        Tdm other(prompts, clock);
        QVERIFY(other.start());
        QSignalSpy reread(&dm, &DataModule::ledgerChanged);

        Fixtures::insertCommittee(other.qeldb(), QStringLiteral("123-4567"));
        // The commit is heard asynchronously, so the count is polled for up to 60 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(reread.count(), 1, 60000);
        const int name = Fixtures::insertName(other.qeldb(), QStringLiteral("123-4567"), 1, 1, QStringLiteral("A"));
        QTRY_COMPARE_WITH_TIMEOUT(reread.count(), 2, 60000);
        // The connection made again (a restore does that) follows too.
        QVERIFY(dm.start());
        Fixtures::insertTransaction(other.qeldb(), QStringLiteral("123-4567"), name, Account::IndividualContributions,
                                    Account::Cash, QDate(2018, 4, 2), 500);
        QTRY_COMPARE_WITH_TIMEOUT(reread.count(), 3, 60000);
        // None of this may raise a prompt to the user.
        QCOMPARE(prompts.messages(), QStringList());
    }
};

QEL_TEST(TestRowUser)
#include "tst_rowuser.moc"
