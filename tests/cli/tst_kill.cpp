#include "CliRunner.h"
#include "TestDataFolder.h"
#include "TestMain.h"

#include "core/Database.h"
#include "core/Sql.h"
#include "database/SchemaRevisions.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

namespace {
// The killed processes and the checks after them use a lock folder of their own: a process killed while it
// holds the engine's shared lock memory must not stall other programs on the machine that use the engine.
QProcessEnvironment privateEngineEnvironment()
{
    static QTemporaryDir lockFolder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), lockFolder.path());
    return environment;
}

// Starts the real `qel` with `arguments` and kills it (SIGKILL, as a power cut or the OOM killer would)
// after `delayMs`.
void killDuring(const QStringList &arguments, int delayMs)
{
    QProcess process;
    process.setProcessEnvironment(privateEngineEnvironment());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(QEL_BINARY), arguments);
    if (!process.waitForStarted())
        qFatal("cannot start %s", QEL_BINARY);
    QThread::msleep(delayMs);
    ::kill(pid_t(process.processId()), SIGKILL);
    process.waitForFinished(-1);
}

// Runs the real `qel` to its end.
CliRun runProcess(const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(privateEngineEnvironment());
    process.start(QStringLiteral(QEL_BINARY), arguments);
    process.waitForFinished(-1);
    CliRun run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

int revision(const CliRun &info)
{
    return QJsonDocument::fromJson(info.out.toUtf8()).object().value(QStringLiteral("revision")).toInt();
}
} // namespace

// A companion process killed in the middle of making or upgrading a database leaves a file that the next
// start brings to the current revision, or no file at all; never one that wedges every later start.
class TestKill : public QObject {
    Q_OBJECT

private slots:
    void interruptionPoints_data()
    {
        QTest::addColumn<int>("delayMs");
        for (int delay : {0, 20, 60, 150, 300, 600, 1000, 1600, 2500})
            QTest::addRow("after %d ms", delay) << delay;
    }

    void killedMakedb_data() { interruptionPoints_data(); }

    void killedMakedb()
    {
        QFETCH(int, delayMs);
        TestDataFolder folder;
        killDuring(
            {QStringLiteral("makedb"), folder.databasePath(), QStringLiteral("--revision"), QStringLiteral("30")},
            delayMs);
        if (!QFile::exists(folder.databasePath())) {
            // Nothing half-made where the program looks; a new attempt succeeds.
            const CliRun again = runProcess({QStringLiteral("makedb"), folder.databasePath()});
            QVERIFY2(again.status == 0, qPrintable(again.err));
        }
        const CliRun info = runProcess({QStringLiteral("info"), QStringLiteral("--json")});
        QVERIFY2(info.status == 0, qPrintable(info.err));
        QCOMPARE(revision(info), SchemaRevisions::CurrentRevision);
    }

    void killedUpgrade_data() { interruptionPoints_data(); }

    void killedUpgrade()
    {
        QFETCH(int, delayMs);
        TestDataFolder folder;
        folder.createDatabase(22);
        killDuring({QStringLiteral("info")}, delayMs);
        const CliRun info = runProcess({QStringLiteral("info"), QStringLiteral("--json")});
        QVERIFY2(info.status == 0, qPrintable(info.err));
        QCOMPARE(revision(info), SchemaRevisions::CurrentRevision);
        // The upgrade's content is whole, whichever step the kill hit (read once no process has the file open).
        const QString name = QStringLiteral("tst-kill");
        {
            ConnectionParams params;
            params.databasePath = folder.databasePath();
            QSqlDatabase db = Database::open(name, params);
            QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ACCOUNTS WHERE ACCOUNTID IN (810, 811, 812)"))
                         .toInt(),
                     3);
            QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PERIODS WHERE CYCLE = 2018")).toInt(), 13);
            QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PERIODS WHERE CYCLE = 2024")).toInt(), 11);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
};

QEL_TEST(TestKill)
#include "tst_kill.moc"
