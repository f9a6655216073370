#include "TestDataFolder.h"
#include "TestMain.h"
#include "TestProcess.h"

#include "core/Database.h"
#include "core/Sql.h"

#include <QTest>
#include <csignal>

namespace {
const QString Committee = QStringLiteral("900-0009");
const QString Qel = QStringLiteral(QEL_CLI_PATH);

// Rows of the tables a sample job writes, read by a connection of the test's own.
int storedRows(const QString &databasePath)
{
    ConnectionParams params;
    params.databasePath = databasePath;
    int rows = 0;
    {
        const QSqlDatabase db = Database::open(QStringLiteral("interrupt-check"), params);
        for (const char *table : {"ORGS", "NAMELIST", "TRANSACT"})
            rows += Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("interrupt-check"));
    return rows;
}
} // namespace

// `qel` stops a long job when the system asks it to end, and keeps nothing of it.
class TestCliInterrupt : public QObject {
    Q_OBJECT

private slots:
    void sampleStopsAndRollsBack_data()
    {
        QTest::addColumn<QList<int>>("signalNumbers");
        QTest::addColumn<QList<int>>("exitCodes");
        QTest::addColumn<bool>("saysInterrupted");
        QTest::newRow("SIGINT") << QList<int>{SIGINT} << QList<int>{130} << true;
        QTest::newRow("SIGTERM") << QList<int>{SIGTERM} << QList<int>{143} << true;
        // The second request does not wait for the rollback: the process ends at once, with the status of
        // whichever of the two its threads took second.
        QTest::newRow("SIGINT, then SIGTERM while stopping")
            << QList<int>{SIGINT, SIGTERM} << QList<int>{130, 143} << false;
    }

    void sampleStopsAndRollsBack()
    {
        QFETCH(QList<int>, signalNumbers);
        QFETCH(QList<int>, exitCodes);
        QFETCH(bool, saysInterrupted);
        TestDataFolder folder;
        const TestProcess::Result made = TestProcess::run(Qel, {QStringLiteral("makedb"), folder.databasePath()});
        QVERIFY2(made.finished && made.exitCode == 0, qPrintable(made.err));

        QProcess sample;
        sample.start(Qel, {QStringLiteral("sample"), QStringLiteral("--committee"), Committee,
                           QStringLiteral("--transactions"), QStringLiteral("200000")});
        QVERIFY(sample.waitForStarted());
        // The job has begun writing rows once it logs its start.
        QVERIFY2(TestProcess::waitForLog(folder.path(), QStringLiteral("Sample data for ") + Committee, sample),
                 qPrintable(sample.readAllStandardError()));
        for (const int number : signalNumbers)
            TestProcess::sendSignal(sample, number);
        const TestProcess::Result result = TestProcess::finish(sample);

        QVERIFY(result.finished);
        QCOMPARE(result.exitStatus, QProcess::NormalExit);
        QVERIFY2(exitCodes.contains(result.exitCode), qPrintable(QString::number(result.exitCode)));
        QCOMPARE(result.err.contains(QStringLiteral("Interrupted")), saysInterrupted);
        QVERIFY2(result.out.isEmpty(), qPrintable(result.out));
        QCOMPARE(storedRows(folder.databasePath()), 0);
    }
};

QEL_TEST(TestCliInterrupt)
#include "tst_interrupt.moc"
