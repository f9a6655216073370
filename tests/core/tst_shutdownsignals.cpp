/*
 * Checks ShutdownSignals. Raising SIGTERM, SIGINT or SIGHUP while an instance exists must record
 * the number, emit requested through the event loop and make checkpoint throw Interrupted;
 * destroying the instance must put the default actions back. A second test replaces the installed
 * handlers by hand and checks that opening a connection through Database::open restores the
 * program's handler on SIGTERM and SIGINT, and that SIGHUP still has it.
 */
#include "TestDataFolder.h"
#include "TestMain.h"

#include "core/Database.h"
#include "core/Interrupted.h"
#include "core/ShutdownSignals.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>

namespace {
using Handler = void (*)(int);

// Reads the installed handler without changing it: a null new action makes sigaction only report.
Handler currentHandler(int number)
{
    struct sigaction action = {};
    sigaction(number, nullptr, &action);
    return action.sa_handler;
}

void foreignHandler(int) {}
} // namespace

// The system's requests to end the program reach the event loop and the long jobs.
class TestShutdownSignals : public QObject {
    Q_OBJECT

private slots:
    void requestReachesEventLoopAndJobs_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<QString>("name");
        QTest::newRow("SIGTERM") << int(SIGTERM) << QStringLiteral("SIGTERM");
        QTest::newRow("SIGINT") << int(SIGINT) << QStringLiteral("SIGINT");
        QTest::newRow("SIGHUP") << int(SIGHUP) << QStringLiteral("SIGHUP");
    }

    void requestReachesEventLoopAndJobs()
    {
        QFETCH(int, signalNumber);
        QFETCH(QString, name);
        {
            ShutdownSignals shutdownSignals;
            QSignalSpy requested(&shutdownSignals, &ShutdownSignals::requested);
            QCOMPARE(ShutdownSignals::received(), 0);
            ShutdownSignals::checkpoint(); // nothing asked yet: the job goes on

            // raise does not return until the handler has run, so received() already shows the
            // signal; requested arrives only once the event loop runs, hence the wait.
            QCOMPARE(raise(signalNumber), 0);
            QCOMPARE(ShutdownSignals::received(), signalNumber);
            QVERIFY(requested.wait(10000));
            QCOMPARE(requested.size(), 1);
            QCOMPARE(requested.at(0).at(0).toInt(), signalNumber);
            QCOMPARE(ShutdownSignals::name(signalNumber), name);
            // The exit status follows the shell convention of 128 plus the number, so SIGTERM as
            // 15 gives 143.
            QCOMPARE(ShutdownSignals::exitStatus(signalNumber), 128 + signalNumber);
            try {
                ShutdownSignals::checkpoint();
                QFAIL("the checkpoint let the job go on");
            } catch (const Interrupted &e) {
                QCOMPARE(e.signalNumber(), signalNumber);
                QCOMPARE(e.text(), QStringLiteral("Interrupted"));
            }
        }
        // Gone: the default actions are back and nothing is pending.
        QCOMPARE(ShutdownSignals::received(), 0);
        // The inner block ended the ShutdownSignals object's life, so this reads what its
        // destructor left.
        QVERIFY(currentHandler(signalNumber) == SIG_DFL);
    }

    // The engine puts its own handlers on SIGINT and SIGTERM when it attaches; opening a connection puts the
    // program's back.
    void connectionPutsHandlersBack()
    {
        TestDataFolder folder;
        folder.createDatabase();
        ShutdownSignals shutdownSignals;
        const Handler ours = currentHandler(SIGTERM);
        // Constructing ShutdownSignals must already have installed a handler of its own.
        QVERIFY(ours != SIG_DFL);
        signal(SIGTERM, foreignHandler);
        signal(SIGINT, foreignHandler);
        ConnectionParams params;
        params.databasePath = folder.databasePath();
        {
            // The connection lives in an inner block so that no copy is in use when removeDatabase
            // runs.
            const QSqlDatabase db = Database::open(QStringLiteral("signals-check"), params);
            QVERIFY(db.isOpen());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("signals-check"));
        QVERIFY(currentHandler(SIGTERM) == ours);
        QVERIFY(currentHandler(SIGINT) == ours);
        // SIGHUP was never replaced, so it still has the program's handler.
        QVERIFY(currentHandler(SIGHUP) == ours);
    }
};

QEL_TEST(TestShutdownSignals)
#include "tst_shutdownsignals.moc"
