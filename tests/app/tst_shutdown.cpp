#include "TestDataFolder.h"
#include "TestMain.h"
#include "TestProcess.h"

#include "core/Database.h"
#include "core/IniFile.h"
#include "core/Sql.h"

#include <QTest>
#include <csignal>

namespace {
const QString Committee = QStringLiteral("900-0004");
const QString Qel = QStringLiteral(QEL_CLI_PATH);

// A data folder as a treasurer leaves it: a database made by `qel makedb`, a committee with some rows, and the
// settings that reopen the committee with its names list and cash register. The backup count is one exit short
// of the backup question.
void prepare(const TestDataFolder &folder)
{
    const TestProcess::Result made = TestProcess::run(
        Qel, {QStringLiteral("makedb"), folder.databasePath(), QStringLiteral("--revision"), QStringLiteral("48")});
    QVERIFY2(made.finished && made.exitCode == 0, qPrintable(made.err));
    const TestProcess::Result sample =
        TestProcess::run(Qel, {QStringLiteral("sample"), QStringLiteral("--committee"), Committee,
                               QStringLiteral("--transactions"), QStringLiteral("40")});
    QVERIFY2(sample.finished && sample.exitCode == 0, qPrintable(sample.err));

    IniFile ini(folder.settingsPath());
    const QString general = QStringLiteral("General");
    ini.writeString(general, QStringLiteral("LastOrg"), Committee);
    ini.writeBool(general, QStringLiteral("ShowSplash"), false);
    ini.writeBool(general, QStringLiteral("RestoreWindows"), true);
    ini.writeInteger(general, QStringLiteral("BackupCount"), 11);
    ini.writeString(QStringLiteral("Restore"), QStringLiteral("TNamesListForm"), QStringLiteral("0"));
    ini.writeString(QStringLiteral("Restore"), QStringLiteral("TRegisterForm0"), QStringLiteral("100"));
    QVERIFY(ini.updateFile());
}

int transactionCount(const QString &databasePath)
{
    ConnectionParams params;
    params.databasePath = databasePath;
    int rows = 0;
    {
        const QSqlDatabase db = Database::open(QStringLiteral("shutdown-check"), params);
        rows = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TRANSACT")).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("shutdown-check"));
    return rows;
}

// What the program writes when it closes: the settings (the backup count grew by one and no question came),
// the window list and the placements of the main window and of each child window.
void verifySettingsWritten(const TestDataFolder &folder)
{
    const IniFile ini(folder.settingsPath());
    QCOMPARE(ini.readInteger(QStringLiteral("General"), QStringLiteral("BackupCount"), -1), 12);
    QCOMPARE(ini.readString(QStringLiteral("General"), QStringLiteral("LastOrg")), Committee);
    QCOMPARE(ini.readString(QStringLiteral("Restore"), QStringLiteral("TNamesListForm")), QStringLiteral("0"));
    QCOMPARE(ini.readString(QStringLiteral("Restore"), QStringLiteral("TRegisterForm0")), QStringLiteral("100"));
    for (const char *section : {"Window", "Window_TNamesListForm", "Window_TRegisterForm_100"})
        QVERIFY2(ini.valueExists(QLatin1String(section), QStringLiteral("Width")), section);
}
} // namespace

// The desktop program ends cleanly when the system asks it to: a logout, kill, Ctrl+C, a closed terminal.
class TestShutdown : public QObject {
    Q_OBJECT

private slots:
    void closesWithCommitteeOpen_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<QString>("signalName");
        QTest::newRow("SIGTERM") << int(SIGTERM) << QStringLiteral("SIGTERM");
        QTest::newRow("SIGINT") << int(SIGINT) << QStringLiteral("SIGINT");
        QTest::newRow("SIGHUP") << int(SIGHUP) << QStringLiteral("SIGHUP");
    }

    void closesWithCommitteeOpen()
    {
        QFETCH(int, signalNumber);
        QFETCH(QString, signalName);
        TestDataFolder folder;
        prepare(folder);
        if (QTest::currentTestFailed())
            return;

        QProcess program;
        program.start(QStringLiteral(QEL_PROGRAM_PATH), {});
        QVERIFY(program.waitForStarted());
        QVERIFY2(TestProcess::waitForLog(folder.path(), QStringLiteral("Posting CheckforUpdates message."), program),
                 qPrintable(program.readAllStandardError()));
        TestProcess::sendSignal(program, signalNumber);
        const TestProcess::Result result = TestProcess::finish(program);

        QVERIFY2(result.finished, "the program did not end");
        QCOMPARE(result.exitStatus, QProcess::NormalExit);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY(TestProcess::logText(folder.path())
                    .contains(QStringLiteral("Closing at the system's request (%1).").arg(signalName)));
        verifySettingsWritten(folder);
    }

    // An entry screen open with typing in it is dropped without a question, and the log names it.
    void discardsUnsavedEntry()
    {
        TestDataFolder folder;
        prepare(folder);
        if (QTest::currentTestFailed())
            return;
        // No start-up message in the way of the person typing: no update list to fetch, no calendar notice.
        IniFile ini(folder.settingsPath());
        ini.writeString(QStringLiteral("UPDATER"), QStringLiteral("UpdateURL"), QStringLiteral("none"));
        ini.writeBool(QStringLiteral("General"), QStringLiteral("ShowCalendarNotice"), false);
        QVERIFY(ini.updateFile());
        const int before = transactionCount(folder.databasePath());

        QProcess program;
        program.start(QStringLiteral(QEL_TYPING_PROGRAM_PATH), {});
        QVERIFY(program.waitForStarted());
        QString out;
        const QString ready = TestProcess::waitForOutputLine(program, QStringLiteral("typing-ready\t"), out);
        QVERIFY2(!ready.isEmpty(), qPrintable(out + program.readAllStandardError()));
        const QStringList parts = ready.split(QLatin1Char('\t'));
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(2), QStringLiteral("TMTypeTransactionForm"));
        TestProcess::sendSignal(program, SIGTERM);
        const TestProcess::Result result = TestProcess::finish(program);

        QVERIFY2(result.finished, "the program did not end");
        QCOMPARE(result.exitStatus, QProcess::NormalExit);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        const QString log = TestProcess::logText(folder.path());
        const QString discarded = QStringLiteral("Unsaved entry discarded at the system's request: \"%1\" (%2).")
                                      .arg(parts.at(1), parts.at(2));
        QVERIFY2(log.count(discarded) == 1, qPrintable(log.right(2000)));
        verifySettingsWritten(folder);
        QCOMPARE(transactionCount(folder.databasePath()), before);
    }
};

QEL_TEST(TestShutdown)
#include "tst_shutdown.moc"
