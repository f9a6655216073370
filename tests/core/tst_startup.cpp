/*
 * Drives the data module's start-up against a real data folder and database file. Each slot makes
 * a fresh TestDataFolder and may write settings or a database at a chosen revision. It then builds
 * a Tdm with ScriptedPrompts, plus a FakeClock where log lines are checked, and calls start().
 * ScriptedPrompts records every message the module shows, so an empty list or a one-entry list is
 * how a quiet start or a failure with a reason is checked. Results are read back directly through
 * Sql::scalar, IniFile and the day's log file. Several slots prepare the file with a first Tdm
 * inside an inner scope, so that object is gone before the Tdm under test starts.
 */
#include "FakeClock.h"
#include "ScriptedPrompts.h"
#include "TestDataFolder.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "core/IniFile.h"
#include "core/Sql.h"
#include "core/TLogFile.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"
#include "database/SchemaRevisions.h"
#include "program/Tdm.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// Builds the name from the folder, the log subfolder and the day written as yyyyMMdd, so 15 March
// 2017 gives log/qel20170315.LOG. The folder path is joined without a separator, as the other
// joins in this file are, so it must end with one. A missing or unreadable file gives an empty
// string, which makes every later contains() check fail instead of stopping the helper.
QString readLog(const QString &dataFolder, const QDate &day)
{
    QFile file(dataFolder + QStringLiteral("log/qel") + day.toString(QStringLiteral("yyyyMMdd")) +
               QStringLiteral(".LOG"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Reads the revision as stored in the control table. Tdm::databaseRevision() can differ from it,
// because it still holds the value read before the revision steps ran.
int storedRevision(Tdm &dm)
{
    return Sql::scalar(dm.qeldb(), QStringLiteral("SELECT DATABASEREVISION FROM GLOBALCONTROL")).toInt();
}

// The where text is appended as it stands, so callers pass a complete condition such as OFFICEID
// >= 5000.
int officeCount(Tdm &dm, const QString &where)
{
    return Sql::scalar(dm.qeldb(), QStringLiteral("select count(*) from OFFCODE where ") + where).toInt();
}
} // namespace

// The data start-up of the data module on real folders and a real database.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // The first start in a data folder makes the delivered database there and brings it to the current revision.
    void firstStartWithoutDatabase()
    {
        TestDataFolder folder;
        // Deleting the whole folder means start() has to create the data folder itself, not only
        // the database inside it.
        QDir(folder.path()).removeRecursively();
        ScriptedPrompts prompts;
        FakeClock clock;
        Tdm dm(prompts, clock);

        QVERIFY(dm.start());
        QVERIFY(QFileInfo(folder.path()).isDir());
        QVERIFY(QFileInfo(folder.scratchPath()).isDir());
        // Every group and other bit. Masking the scratch folder's permissions with these must
        // leave nothing set, so only the owner can use it.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFileInfo(folder.scratchPath()).permissions() & others, QFileDevice::Permissions());
        QVERIFY(QFileInfo(folder.path() + QStringLiteral("log")).isDir());
        // A first start shows no prompt at all; making the delivered database is only written to
        // the log.
        QCOMPARE(prompts.messages(), QStringList());
        QVERIFY(QFileInfo(folder.databasePath()).isFile());
        QCOMPARE(Sql::scalar(dm.qeldb(), QStringLiteral("SELECT DATABASEREVISION FROM GLOBALCONTROL")).toInt(),
                 SchemaRevisions::CurrentRevision);

        IniFile ini(folder.settingsPath());
        // When the settings file has no updater keys, start-up writes this build's version text
        // and the default update address.
        QCOMPARE(ini.readString(QStringLiteral("UPDATER"), QStringLiteral("LastVersion")), TextUtils::versionText());
        QCOMPARE(ini.readString(QStringLiteral("UPDATER"), QStringLiteral("UpdateURL")), TOptData::DefaultUpdateUrl);

        // The log is named after the fake clock's day, so the same clock object has to be handed
        // to Tdm and read here.
        const QString log = readLog(folder.path(), clock.today());
        // The first-entry marker opens the file, so nothing was logged before it.
        QVERIFY(log.startsWith(QStringLiteral(">>First Entry.<<")));
        QVERIFY(log.contains(QStringLiteral(" AppPath=") + folder.path() + QLatin1Char('\n')));
        QVERIFY(log.contains(QStringLiteral(" IniFile=") + folder.settingsPath() + QLatin1Char('\n')));
        QVERIFY(log.contains(QStringLiteral(" Saving application version 10.0.0.82\n")));
        QVERIFY(log.contains(
            QStringLiteral(" There is no database at %1: making the delivered one.\n").arg(folder.databasePath())));
    }

    // A database that cannot be made, or a file that is no database, stops the start with the reason.
    void databaseThatCannotBeOpened_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QByteArray>("file");
        // Each row changes one thing in a fresh folder: either settings that point the database at
        // a folder that does not exist, or a database file that holds plain text. An empty column
        // means that file is not written.
        QTest::newRow("folder that does not exist") << QByteArray("[db]\npath=/nonexistent/qel/\n") << QByteArray();
        QTest::newRow("not a database") << QByteArray() << QByteArray("this is no database\n");
    }

    void databaseThatCannotBeOpened()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, file);
        TestDataFolder folder;
        if (!settings.isEmpty())
            writeText(folder.settingsPath(), settings);
        if (!file.isEmpty())
            writeText(folder.databasePath(), file);
        ScriptedPrompts prompts;
        FakeClock clock;
        Tdm dm(prompts, clock);
        QVERIFY(!dm.start());
        // Exactly one message is shown. The length check below rules out a heading with no reason
        // after it.
        QCOMPARE(prompts.messages().size(), 1);
        QVERIFY2(prompts.messages().first().startsWith(QStringLiteral("Error opening database \n")),
                 qPrintable(prompts.messages().first()));
        QVERIFY(prompts.messages().first().size() > QStringLiteral("Error opening database \n").size());
        // The failed start must not have created a database in the folder that does not exist.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/nonexistent/qel/qeldb.gdb")));
    }

    void updaterKeys()
    {
        TestDataFolder folder;
        folder.createDatabase();
        {
            IniFile ini(folder.settingsPath());
            ini.writeString(QStringLiteral("updater"), QStringLiteral("updateurl"),
                            QStringLiteral("http://mirror/x.ini"));
            ini.writeString(QStringLiteral("UPDATER"), QStringLiteral("LastSFUpdate"), QStringLiteral("01/01/2017"));
            ini.writeString(QStringLiteral("UPDATER"), QStringLiteral("LastVersion"), QStringLiteral("9.0.0.1"));
        }
        ScriptedPrompts prompts;
        // No clock is passed here, since nothing in this slot depends on the day.
        Tdm dm(prompts);
        QVERIFY(dm.start());
        IniFile ini(folder.settingsPath());
        QCOMPARE(ini.readString(QStringLiteral("UPDATER"), QStringLiteral("UpdateURL")),
                 QStringLiteral("http://mirror/x.ini"));
        QVERIFY(!ini.valueExists(QStringLiteral("UPDATER"), QStringLiteral("LastSFUpdate")));
        QCOMPARE(ini.readString(QStringLiteral("UPDATER"), QStringLiteral("LastVersion")), QStringLiteral("10.0.0.82"));
    }

    // A db path given without a trailing separator still finds qeldb.gdb inside that folder: the
    // resulting path is elsewhere/qeldb.gdb, not elsewherqeldb.gdb.
    void databaseFolderWithoutTrailingSeparator()
    {
        TestDataFolder folder;
        const QString elsewhere = folder.path() + QStringLiteral("elsewhere");
        QDir().mkpath(elsewhere);
        QVERIFY(QFile::copy(TestDataFolder::templateDatabase(48), elsewhere + QStringLiteral("/qeldb.gdb")));
        {
            IniFile ini(folder.settingsPath());
            ini.writeString(QStringLiteral("db"), QStringLiteral("path"), elsewhere);
        }
        ScriptedPrompts prompts;
        Tdm dm(prompts);
        // On failure, the recorded messages joined with | become the failure text.
        QVERIFY2(dm.start(), qPrintable(prompts.messages().join(QLatin1Char('|'))));
        QCOMPARE(dm.databasePath(), elsewhere + QStringLiteral("/qeldb.gdb"));
        QVERIFY(dm.qeldb().isOpen());
    }

    // Upgrading a file at revision 22 runs the revision steps on the first start. A second start
    // on the upgraded file sets the office rows again and reports nothing.
    void revisionRunAndOfficeSeeding()
    {
        TestDataFolder folder;
        folder.createDatabase(22);
        ScriptedPrompts prompts;
        {
            Tdm dm(prompts);
            QVERIFY(dm.start());
            QCOMPARE(dm.databaseRevision(), 22); // the value as read, before the steps
            QCOMPARE(storedRevision(dm), SchemaRevisions::CurrentRevision);
            // This range count after the upgrade is the baseline the second start must reproduce.
            QCOMPARE(officeCount(dm, QStringLiteral("OFFICEID >= 5000")), 85);
            // An extra row in the seeded range. The second start must drop it and leave the count
            // at 85, so the range is rewritten on every start, not only when steps ran.
            dm.execute(QStringLiteral("INSERT INTO OFFCODE VALUES (2010, 5999, 'Dog Catcher', 2, 0, 0, 0, 11)"));
        }
        Tdm again(prompts);
        QVERIFY(again.start());
        // The second start reads the already-upgraded value, so no step ran this time.
        QCOMPARE(again.databaseRevision(), SchemaRevisions::CurrentRevision);
        QCOMPARE(officeCount(again, QStringLiteral("OFFICEID = 5999")), 0);
        QCOMPARE(officeCount(again, QStringLiteral("OFFICEID >= 5000")), 85);
        // The same prompts object watched both starts, so neither one showed a message.
        QVERIFY(prompts.messages().isEmpty());
    }

    // A failing revision step is logged and reported, the start-up fails (working on a file left at an older
    // revision would miss its periods and limits), and the office codes stay as they were.
    void failingRevisionStep()
    {
        TestDataFolder folder;
        folder.createDatabase(37);
        {
            ScriptedPrompts quiet;
            Tdm prepare(quiet);
            QVERIFY(prepare.start()); // brings it to the current revision; put it back to 37 with a row step 38 will
                                      // clash with
            prepare.execute(QStringLiteral("UPDATE GLOBALCONTROL SET DATABASEREVISION = 37"));
            // Period 11 of cycle 2020 is swapped for a row named Clash. Its text is checked again
            // at the end.
            prepare.execute(QStringLiteral("DELETE FROM PERIODS WHERE CYCLE = 2020 AND PERIODID = 11"));
            prepare.execute(QStringLiteral("INSERT INTO PERIODS VALUES (2020, 11, 'Clash', '01/01/2020', "
                                           "'01/02/2020', '01/03/2020', '01/04/2020', 'N')"));
            // A marker row in the seeded office range. It is still there only if the failed start
            // left the office codes untouched.
            prepare.execute(QStringLiteral("INSERT INTO OFFCODE VALUES (2010, 5999, 'Dog Catcher', 2, 0, 0, 0, 11)"));
        }
        ScriptedPrompts prompts;
        FakeClock clock;
        Tdm dm(prompts, clock);
        // The revision stays at 37, since the failed step did not raise it.
        QVERIFY(!dm.start());
        QCOMPARE(storedRevision(dm), 37);
        QCOMPARE(officeCount(dm, QStringLiteral("OFFICEID = 5999")), 1);
        QCOMPARE(prompts.messages().size(), 1);
        QVERIFY(prompts.messages().first().startsWith(QStringLiteral("App Exception: ")));
        // The error text after the prefix must appear in the log twice: once as the update failure
        // and once as the exception line.
        const QString error = prompts.messages().first().mid(QStringLiteral("App Exception: ").size());
        const QString log = readLog(folder.path(), clock.today());
        QVERIFY(log.contains(QStringLiteral(" Exception during update database. ") + error));
        QVERIFY(log.contains(QStringLiteral(" App Exception: ") + error));
        // The clashing row is unchanged, so the failed step left PERIODS as it found it.
        QCOMPARE(Sql::scalar(dm.qeldb(),
                             QStringLiteral("select PERIODNAME from PERIODS where CYCLE = 2020 and PERIODID = 11"))
                     .toString(),
                 QStringLiteral("Clash"));
    }

    // A settings file that cannot be written is kept as it is, and the log says so.
    void unwritableSettingsFileIsLogged()
    {
        TestDataFolder folder;
        folder.createDatabase();
        QVERIFY(QDir().mkpath(folder.settingsPath())); // a folder where the file should be
        ScriptedPrompts prompts;
        FakeClock clock;
        Tdm dm(prompts, clock);
        QVERIFY(dm.start());
        // saveSettings returns false because a file cannot replace the directory, and the
        // directory stays where it was.
        QVERIFY(!dm.saveSettings());
        QVERIFY(QFileInfo(folder.settingsPath()).isDir());
        const QString log = readLog(folder.path(), clock.today());
        const QString line =
            QStringLiteral(" Settings file %1 not written, the old one is kept: ").arg(folder.settingsPath());
        QCOMPARE(log.count(line), 2); // at start-up (the version keys) and at exit
    }

    // A file without its control row is not a database of the program: refused, never "upgraded".
    void databaseWithoutControlRowIsRefused()
    {
        TestDataFolder folder;
        folder.createDatabase(22);
        {
            ScriptedPrompts quiet;
            Tdm prepare(quiet);
            QVERIFY(prepare.start());
            // Emptying GLOBALCONTROL after a full upgrade leaves every other table at its upgraded
            // content. That is what the row check below relies on.
            prepare.execute(QStringLiteral("DELETE FROM GLOBALCONTROL"));
        }
        ScriptedPrompts prompts;
        FakeClock clock;
        Tdm dm(prompts, clock);
        QVERIFY(!dm.start());
        QCOMPARE(prompts.messages().size(), 1);
        QVERIFY2(prompts.messages().first().startsWith(QStringLiteral("Error opening database \n")),
                 qPrintable(prompts.messages().first()));
        QCOMPARE(Sql::scalar(dm.qeldb(), QStringLiteral("select count(*) from ACCOUNTS where ACCOUNTID = 810")).toInt(),
                 1); // nothing ran again
        // The refusal is logged as well as shown.
        QVERIFY(readLog(folder.path(), clock.today()).contains(QStringLiteral(" Error opening database ")));
    }

    // nextId returns one more than the highest ID among the current filer's rows only. With filer
    // 123-4567 holding TRANSID 7 and 765-4321 holding 40, the answers are 8 and 41; an empty table
    // gives 1.
    void nextIdPerCommittee()
    {
        TestDataFolder folder;
        folder.createDatabase();
        ScriptedPrompts prompts;
        Tdm dm(prompts);
        QVERIFY(dm.start());
        dm.options().setCurrentFilerId(QStringLiteral("123-4567"));
        QCOMPARE(dm.nextId(QStringLiteral("TRANSACT"), QStringLiteral("TRANSID")), 1);
        QCOMPARE(dm.nextId(QStringLiteral("NAMELIST"), QStringLiteral("NAMEID")), 1);
        const QString insert =
            QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, TRANSDATE, AMOUNT, NAMEID, "
                           "CREDITACCOUNTID, DEBITACCOUNTID, MODIFIED_DATE, MODIFIED_USER, DELETED) VALUES (%1, %2, "
                           "'03/15/2017', %2, '03/15/2017', 10, 0, 100, 210, '03/15/2017', 'USER', 'F')");
        // The first arg() puts the quoted filer into %1. The second puts the ID into both %2
        // places, TRANSID and MASTERTRANSID.
        dm.execute(insert.arg(TextUtils::quote(QStringLiteral("123-4567"))).arg(7));
        dm.execute(insert.arg(TextUtils::quote(QStringLiteral("765-4321"))).arg(40));
        QCOMPARE(dm.nextId(QStringLiteral("TRANSACT"), QStringLiteral("TRANSID")), 8);
        dm.options().setCurrentFilerId(QStringLiteral("765-4321"));
        QCOMPARE(dm.nextId(QStringLiteral("TRANSACT"), QStringLiteral("TRANSID")), 41);
        // A filer ID with a quote reaches SQL as text, not as SQL.
        dm.options().setCurrentFilerId(QStringLiteral("1' or '1'='1"));
        // No row carries this filer ID, so the answer is 1.
        QCOMPARE(dm.nextId(QStringLiteral("TRANSACT"), QStringLiteral("TRANSID")), 1);
    }

    // Load picks today's period; a stored cycle is kept while PERIODS knows it.
    void settingsLoadUsesPeriods_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("storedCycle");
        QTest::addColumn<QString>("storedPeriod");
        QTest::addColumn<int>("cycle");
        QTest::addColumn<int>("period");
        // Each row gives the clock's day, the stored cycle and period (empty means the keys are
        // not written), and the cycle and period expected after loadSettings.
        QTest::newRow("nothing stored, today in a period") << QDate(2018, 5, 1) << QString() << QString() << 2018 << 9;
        // No period holds today: the newest cycle and its last period keep entry working.
        QTest::newRow("nothing stored, today in no period")
            << QDate(2026, 12, 12) << QString() << QString() << 2024 << 11;
        // The stored cycle 2030 has no periods, so it is dropped. No period holds the day, so the
        // newest cycle 2024 and its last period 11 are used.
        QTest::newRow("stored cycle without periods, today in no period") << QDate(2026, 12, 12) << "2030"
                                                                          << "0" << 2024 << 11;
        // Cycle 2022 is known and kept. Its stored period 0 is replaced, and with no period
        // holding the day, the cycle's last period, 11, is taken.
        QTest::newRow("stored cycle with periods, period 0, today in no period") << QDate(2026, 12, 12) << "2022"
                                                                                 << "0" << 2022 << 11;
        QTest::newRow("stored cycle with periods kept") << QDate(2026, 12, 12) << "2022"
                                                        << "5" << 2022 << 5;
        // Cycle 2030 gives way to the day's cycle 2018, yet the stored period 3 is kept.
        QTest::newRow("stored cycle without periods replaced") << QDate(2018, 5, 1) << "2030"
                                                               << "3" << 2018 << 3;
        QTest::newRow("stored period 0 takes today's") << QDate(2018, 5, 1) << "2018"
                                                       << "0" << 2018 << 9;
    }

    void settingsLoadUsesPeriods()
    {
        QFETCH(QDate, today);
        QFETCH(QString, storedCycle);
        QFETCH(QString, storedPeriod);
        TestDataFolder folder;
        folder.createDatabase();
        // Writing only when a cycle is given leaves the first two rows with no General keys at
        // all.
        if (!storedCycle.isEmpty()) {
            IniFile ini(folder.settingsPath());
            ini.writeString(QStringLiteral("General"), QStringLiteral("CurrentCycle"), storedCycle);
            ini.writeString(QStringLiteral("General"), QStringLiteral("CurrentPeriod"), storedPeriod);
        }
        ScriptedPrompts prompts;
        // Fixed at 10:00 on the row's day, so "today" comes from this clock and not the system
        // date.
        FakeClock clock(QDateTime(today, QTime(10, 0)));
        Tdm dm(prompts, clock);
        QVERIFY(dm.start());
        // Called after start(), once the database whose PERIODS decide the result is open.
        dm.loadSettings();
        QTEST(dm.options().currentCycle(), "cycle");
        QTEST(dm.options().currentPeriod(), "period");
    }
};

// The class is declared in this .cpp with Q_OBJECT, so the moc output included after this line has
// to be compiled here.
QEL_TEST(TestStartup)
#include "tst_startup.moc"
