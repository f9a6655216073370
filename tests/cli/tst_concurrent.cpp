#include "TestDataFolder.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "TestProcess.h"

#include "core/Database.h"
#include "core/Sql.h"
#include "core/TextUtils.h"
#include "names/CommitteeStore.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

#include <memory>
#include <vector>

namespace {
const QString Committee = QStringLiteral("900-0001");

// A connection of the test's own to the folder's database (through the server when the test runs on one).
class TestConnection {
public:
    explicit TestConnection(const TestDataFolder &folder, const QString &name) : m_name(name)
    {
        ConnectionParams params;
        params.databasePath = folder.connectionPath();
        params.password = qEnvironmentVariable(Database::PasswordVariable);
        m_db = Database::open(m_name, params);
    }
    ~TestConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase &db() { return m_db; }
    int count(const QString &sql) { return Sql::scalar(m_db, sql).toInt(); }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// Holds a row uncommitted in a transaction of its own, so that every writer that takes the same key waits on it;
// once the writers wait, release() rolls the row back and they all go on at the same moment.
class HeldKey {
public:
    HeldKey(const TestDataFolder &folder, const QString &insertSql)
        : m_holder(folder, QStringLiteral("tst-concurrent-holder")),
          m_watcher(folder, QStringLiteral("tst-concurrent-watch"))
    {
        m_holderId = m_holder.count(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        m_holder.db().transaction();
        Sql::exec(m_holder.db(), insertSql);
    }
    ~HeldKey() { release(); }

    // Waits (with a generous bound) until `writers` statements of other connections that write `table` are
    // under way: they wait on the held row. True when they are.
    bool waitForWriters(int writers, const QString &table)
    {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS S\n"
                                           "WHERE S.MON$ATTACHMENT_ID NOT IN (CURRENT_CONNECTION, %1)\n"
                                           "AND S.MON$STATE = 1 AND S.MON$SQL_TEXT CONTAINING 'INSERT INTO %2'")
                                .arg(m_holderId)
                                .arg(table);
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 180000) {
            // Each count runs in a transaction of its own, so it sees the monitoring tables anew.
            if (m_watcher.count(sql) >= writers)
                return true;
            QTest::qWait(100);
        }
        return false;
    }
    void release()
    {
        if (m_held)
            m_holder.db().rollback();
        m_held = false;
    }

private:
    TestConnection m_holder;
    TestConnection m_watcher;
    int m_holderId = 0;
    bool m_held = true;
};

// Starts `qel` with each list of arguments at once.
std::vector<std::unique_ptr<QProcess>> startTogether(const QList<QStringList> &runs)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QStringList &arguments : runs) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start(QStringLiteral(QEL_CLI_PATH), arguments);
    }
    return processes;
}

QList<TestProcess::Result> finishAll(const std::vector<std::unique_ptr<QProcess>> &processes)
{
    QList<TestProcess::Result> results;
    for (const auto &process : processes)
        results << TestProcess::finish(*process, 600000);
    return results;
}

// A names file of `count` individuals whose names start with `prefix`.
QByteArray namesFile(const QString &prefix, int count)
{
    QByteArray text = "TYPE\tNAME\tADDRESS1\tCITY\tSTATE\tZIP\r\n";
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("I\t%1, NAME %2\t%2 MAIN ST\tPHOENIX\tAZ\t85001\r\n").arg(prefix).arg(i).toUtf8();
    return text;
}

QString quoted(const QString &text)
{
    return TextUtils::quote(text);
}

// What refers to a row that is not there: transactions to missing names or masters.
int danglingLinks(TestConnection &db)
{
    return db.count(QStringLiteral("SELECT COUNT(*) FROM TRANSACT T WHERE T.FILERID = %1 AND (\n"
                                   "(T.NAMEID <> 0 AND NOT EXISTS (SELECT 1 FROM NAMELIST N\n"
                                   "  WHERE N.FILERID = T.FILERID AND N.NAMEID = T.NAMEID)) OR\n"
                                   "NOT EXISTS (SELECT 1 FROM TRANSACT M\n"
                                   "  WHERE M.FILERID = T.FILERID AND M.TRANSID = T.MASTERTRANSID))")
                        .arg(quoted(Committee)));
}

QString committeeInsert()
{
    return QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, DELETED) VALUES (%1, 1, "
                          "'HELD BY THE TEST', 'F')")
        .arg(quoted(Committee));
}

QString nameInsert(int nameId)
{
    return QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETYPEID, NAME, DELETED) VALUES (%1, %2, 1, "
                          "'HELD, BY THE TEST', 'F')")
        .arg(quoted(Committee))
        .arg(nameId);
}
} // namespace

// Several programs writing the same committee at the same moment, as treasurers sharing one database do: each
// program that loses a race for a new key takes a fresh one, so every row of every program is kept; a committee
// that two programs create at once exists once, and the second program says so. The programs are held at the
// contested key by a row the test keeps uncommitted, then let go together.
class TestConcurrentWriters : public QObject {
    Q_OBJECT

private slots:
    void importsIntoOneCommittee()
    {
        TestDataFolder folder;
        folder.createDatabase();
        QCOMPARE(TestProcess::run(QStringLiteral(QEL_CLI_PATH),
                                  {"sample", "--committee", Committee, "--transactions", "0", "--json"})
                     .exitCode,
                 0);
        const int namesBefore =
            TestConnection(folder, QStringLiteral("tst-concurrent"))
                .count(QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = %1").arg(quoted(Committee)));
        const int perFile = 400;
        writeText(folder.path() + QStringLiteral("a.txt"), namesFile(QStringLiteral("ALPHA"), perFile));
        writeText(folder.path() + QStringLiteral("b.txt"), namesFile(QStringLiteral("BRAVO"), perFile));

        HeldKey held(folder, nameInsert(namesBefore + 1));
        const auto processes =
            startTogether({{"import-names", "--committee", Committee, folder.path() + QStringLiteral("a.txt")},
                           {"import-names", "--committee", Committee, folder.path() + QStringLiteral("b.txt")}});
        QVERIFY(held.waitForWriters(2, QStringLiteral("NAMELIST")));
        held.release();

        for (const TestProcess::Result &result : finishAll(processes)) {
            QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.err + result.out.right(2000)));
            QVERIFY2(result.out.contains(QStringLiteral("Names Added:%1\n").arg(perFile)), qPrintable(result.out));
            QVERIFY2(result.out.contains(QStringLiteral("Errors:0\n")), qPrintable(result.out));
            QVERIFY2(!result.out.contains(QStringLiteral("Error storing name")), qPrintable(result.out));
        }
        TestConnection db(folder, QStringLiteral("tst-concurrent"));
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = %1").arg(quoted(Committee))),
                 namesBefore + 2 * perFile);
        for (const char *prefix : {"ALPHA", "BRAVO"}) {
            QSqlQuery names = Sql::select(db.db(), QStringLiteral("SELECT NAME FROM NAMELIST WHERE FILERID = %1 AND "
                                                                  "NAME STARTING WITH '%2, '")
                                                       .arg(quoted(Committee), QLatin1String(prefix)));
            QSet<QString> found;
            while (names.next())
                found << names.value(0).toString();
            QCOMPARE(found.size(), perFile);
            QVERIFY(found.contains(QStringLiteral("%1, NAME 1").arg(QLatin1String(prefix))));
            QVERIFY(found.contains(QStringLiteral("%1, NAME %2").arg(QLatin1String(prefix)).arg(perFile)));
        }
    }

    // Two runs add names and transactions to one existing committee: every name and row of both is kept, and
    // every row still points at its own name and master under the keys they were stored with.
    void samplesIntoOneCommittee()
    {
        TestDataFolder folder;
        folder.createDatabase();
        QCOMPARE(TestProcess::run(QStringLiteral(QEL_CLI_PATH),
                                  {"sample", "--committee", Committee, "--transactions", "0", "--json"})
                     .exitCode,
                 0);
        TestConnection before(folder, QStringLiteral("tst-concurrent"));
        const int namesBefore =
            before.count(QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = %1").arg(quoted(Committee)));
        // Runs this large need more individuals than the committee has: both add names first.
        const int transactions = 12000;

        HeldKey held(folder, nameInsert(namesBefore + 1));
        const auto processes = startTogether({{"sample", "--committee", Committee, "--transactions",
                                               QString::number(transactions), "--seed", "1", "--json"},
                                              {"sample", "--committee", Committee, "--transactions",
                                               QString::number(transactions), "--seed", "2", "--json"}});
        QVERIFY(held.waitForWriters(2, QStringLiteral("NAMELIST")));
        held.release();

        int namesAdded = 0;
        for (const TestProcess::Result &result : finishAll(processes)) {
            QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.err));
            const QJsonObject summary = QJsonDocument::fromJson(result.out.toUtf8()).object();
            QCOMPARE(summary.value(QStringLiteral("committee_created")).toBool(), false);
            QCOMPARE(summary.value(QStringLiteral("transactions_added")).toInt(), transactions);
            QVERIFY(summary.value(QStringLiteral("names_added")).toInt() > 0);
            namesAdded += summary.value(QStringLiteral("names_added")).toInt();
        }
        TestConnection db(folder, QStringLiteral("tst-concurrent-after"));
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = %1").arg(quoted(Committee))),
                 namesBefore + namesAdded);
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1").arg(quoted(Committee))),
                 2 * transactions);
        QCOMPARE(danglingLinks(db), 0);
    }

    // Two runs create the same committee: one creates it with its names and rows, the other says why it added
    // nothing, in one sentence.
    void samplesCreateOneCommittee()
    {
        TestDataFolder folder;
        folder.createDatabase();
        const int transactions = 300;

        HeldKey held(folder, committeeInsert());
        const auto processes = startTogether({{"sample", "--committee", Committee, "--transactions",
                                               QString::number(transactions), "--seed", "1", "--json"},
                                              {"sample", "--committee", Committee, "--transactions",
                                               QString::number(transactions), "--seed", "2", "--json"}});
        QVERIFY(held.waitForWriters(2, QStringLiteral("ORGS")));
        held.release();

        const QList<TestProcess::Result> results = finishAll(processes);
        const TestProcess::Result &created = results.at(0).exitCode == 0 ? results.at(0) : results.at(1);
        const TestProcess::Result &refused = results.at(0).exitCode == 0 ? results.at(1) : results.at(0);
        QVERIFY2(created.finished && created.exitCode == 0, qPrintable(created.err));
        QVERIFY2(refused.finished && refused.exitCode == 2, qPrintable(refused.err));
        QCOMPARE(refused.err, CommitteeStore::createdElsewhereText(Committee) + QLatin1Char('\n'));
        QCOMPARE(refused.err,
                 QStringLiteral("Committee 900-0001 was just created by another program; nothing was added.\n"));
        QVERIFY(refused.out.isEmpty());
        const QJsonObject summary = QJsonDocument::fromJson(created.out.toUtf8()).object();
        QCOMPARE(summary.value(QStringLiteral("committee_created")).toBool(), true);

        TestConnection db(folder, QStringLiteral("tst-concurrent"));
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM ORGS WHERE FILERID = %1").arg(quoted(Committee))), 1);
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = %1").arg(quoted(Committee))),
                 summary.value(QStringLiteral("names_added")).toInt());
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1").arg(quoted(Committee))),
                 transactions);
        QCOMPARE(danglingLinks(db), 0);
    }
};

QEL_TEST(TestConcurrentWriters)
#include "tst_concurrent.moc"
