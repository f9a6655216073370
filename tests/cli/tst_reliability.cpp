/*
 * Runs the qel command-line program as a child process against throwaway data folders and checks
 * how it behaves when things go wrong: upgrades that cannot finish, a database without its control
 * row, paths holding a colon, bad arguments and files that are no database. The helpers below work
 * underneath the program. execute edits a folder's database over a separate connection, and
 * todaysLog reads the log file the program appends to. revisionOf asks the program for its schema
 * revision, and inode tells whether a file was replaced. Each test first makes its own
 * TestDataFolder, and the program's database, settings and log are then looked for there.
 */
#include "CliRunner.h"
#include "TestDataFolder.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "TestProcess.h"

#include "core/Database.h"
#include "core/Sql.h"
#include "core/TextUtils.h"
#include "database/SchemaRevisions.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <sys/stat.h>

namespace {
// Filer ID of the committee used throughout; sample creates it, and failuresAreLogged expects the
// program's message to quote it.
const QString Committee = QStringLiteral("900-0002");

// Builds the name log/qel plus today's date as yyyyMMdd plus .LOG inside the folder, so only
// entries written on the current day are seen.
QString todaysLog(const TestDataFolder &folder)
{
    return QString::fromUtf8(readText(folder.path() + QStringLiteral("log/qel") +
                                      QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                                      QStringLiteral(".LOG")));
}

// Runs statements on the folder's database from a connection of the test's own.
void execute(const TestDataFolder &folder, const QStringList &statements)
{
    // One fixed connection name; removeDatabase at the end frees it so the next call can reuse it.
    const QString name = QStringLiteral("tst-reliability");
    {
        // The inner scope destroys the QSqlDatabase handle before removeDatabase runs; Qt warns
        // that the connection is still in use if a handle outlives the removal.
        ConnectionParams params;
        params.databasePath = folder.databasePath();
        QSqlDatabase db = Database::open(name, params);
        for (const QString &statement : statements)
            Sql::exec(db, statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Returns -1 when info fails, a value that can never equal SchemaRevisions::CurrentRevision, so
// callers comparing against it fail instead of passing; a missing "revision" key reads as 0.
int revisionOf()
{
    const CliRun info = runQel({QStringLiteral("info"), QStringLiteral("--json")});
    if (info.status != 0)
        return -1;
    return QJsonDocument::fromJson(info.out.toUtf8()).object().value(QStringLiteral("revision")).toInt();
}

// Returns the file's inode number, or 0 when stat fails; a file rewritten through a new file and a
// rename gets a new inode even when its bytes are identical.
ino_t inode(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}
} // namespace

// What the companion does when things go wrong: failed upgrades, bad files, bad arguments.
class TestCliReliability : public QObject {
    Q_OBJECT

private slots:
    // A revision step that cannot run stops every command: none goes on at the old revision.
    void failedUpgradeStopsEveryCommand()
    {
        TestDataFolder folder;
        // Builds a database at revision 22, older than the current one, so the next start of any
        // command has to run revision steps.
        QCOMPARE(runQel({QStringLiteral("makedb"), folder.databasePath(), QStringLiteral("--revision"),
                         QStringLiteral("22")})
                     .status,
                 0);
        // Account 810 is put in by hand so that a later revision step collides with it on the
        // PK_ACCOUNTS key, which is what the loop below expects to see in each error.
        execute(folder, {QStringLiteral("INSERT INTO ACCOUNTS VALUES (810, 'Entered by hand', 5)")});

        const QList<QStringList> commands = {
            {QStringLiteral("info")},
            {QStringLiteral("sample"), QStringLiteral("--committee"), Committee, QStringLiteral("--transactions"),
             QStringLiteral("1")},
            {QStringLiteral("accounts"), QStringLiteral("--committee"), Committee},
        };
        // Each command retries the upgrade on its own start and must fail the same way: exit 2, an
        // "App Exception: " message naming PK_ACCOUNTS, and nothing on standard output, so no
        // command ran against the older revision.
        for (const QStringList &command : commands) {
            const CliRun run = runQel(command);
            QCOMPARE(run.status, 2);
            QVERIFY2(run.err.startsWith(QStringLiteral("App Exception: ")), qPrintable(run.err));
            QVERIFY(run.err.contains(QStringLiteral("PK_ACCOUNTS")));
            QVERIFY(run.out.isEmpty());
        }
        // One log entry per failed start, so the three commands above must leave exactly three.
        QCOMPARE(todaysLog(folder).count(QStringLiteral(" Exception during update database. ")), commands.size());

        // Once the clash is gone the next start finishes the upgrade.
        execute(folder, {QStringLiteral("DELETE FROM ACCOUNTS WHERE ACCOUNTID = 810")});
        // revisionOf runs info, whose start now completes every remaining step and reports the
        // current revision.
        QCOMPARE(revisionOf(), SchemaRevisions::CurrentRevision);
    }

    // Programs starting at the same moment on a data folder without a database, or on an older file: one makes the
    // database and runs each revision step, the others wait for it, and every one starts.
    void simultaneousFirstStarts_data()
    {
        // 0 means no database file at all, so the programs race to create it; 22 gives them an
        // existing file that needs upgrading.
        QTest::addColumn<int>("revision");
        QTest::newRow("no database") << 0;
        QTest::newRow("revision 22") << 22;
    }

    void simultaneousFirstStarts()
    {
        QFETCH(int, revision);
        TestDataFolder folder;
        if (revision > 0)
            folder.createDatabase(revision);
        std::vector<std::unique_ptr<QProcess>> starts;
        // All four processes are started before any is waited on, so their first starts overlap.
        for (int i = 0; i < 4; ++i) {
            starts.push_back(std::make_unique<QProcess>());
            starts.back()->start(QStringLiteral(QEL_CLI_PATH), {QStringLiteral("info"), QStringLiteral("--json")});
        }
        // Every process must exit 0 and report the current revision; one that saw a half-made or
        // half-upgraded database would fail or report an older number.
        for (const auto &start : starts) {
            const TestProcess::Result result = TestProcess::finish(*start);
            QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.err));
            QCOMPARE(QJsonDocument::fromJson(result.out.toUtf8()).object().value(QStringLiteral("revision")).toInt(),
                     SchemaRevisions::CurrentRevision);
        }
        QCOMPARE(revisionOf(), SchemaRevisions::CurrentRevision);
    }

    // GLOBALCONTROL holds the database revision; with its row gone the program cannot tell which
    // steps to run and must refuse to open rather than guess.
    void databaseWithoutControlRowIsRefused()
    {
        TestDataFolder folder;
        folder.createDatabase(22);
        execute(folder, {QStringLiteral("DELETE FROM GLOBALCONTROL")});
        const CliRun info = runQel({QStringLiteral("info")});
        QCOMPARE(info.status, 2);
        QVERIFY2(info.err.startsWith(QStringLiteral("Error opening database \n")), qPrintable(info.err));
        // Putting the row back at revision 22 makes the database usable again, and the next start
        // upgrades it to the current revision.
        execute(folder, {QStringLiteral("INSERT INTO GLOBALCONTROL (DATABASEREVISION) VALUES (22)")});
        QCOMPARE(revisionOf(), SchemaRevisions::CurrentRevision);
    }

    // makedb builds beside the target and renames at the end: no half-made file, no leftovers.
    void makedbLeavesOnlyTheFinishedFile()
    {
        TestDataFolder folder;
        QCOMPARE(runQel({QStringLiteral("makedb"), folder.databasePath(), QStringLiteral("--revision"),
                         QStringLiteral("30")})
                     .status,
                 0);
        // Matches every name containing .gdb, hidden files included, so a temporary file built
        // beside the target would show up; only qeldb.gdb may remain.
        QCOMPARE(QDir(folder.path()).entryList(QStringList{QStringLiteral("*.gdb*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("qeldb.gdb")});
        QCOMPARE(revisionOf(), SchemaRevisions::CurrentRevision);
    }

    // A data folder whose name holds a colon is a local folder, not a server; the engine itself would take
    // the colon for a host name, so such a path is refused with a reason instead of a network error.
    void dataFolderWithColon()
    {
        TestDataFolder outer;
        // The folder name holds a colon, which the engine would read as a host separator.
        const QString folder = outer.path() + QStringLiteral("office:2024/");
        QVERIFY(QDir().mkpath(folder));
        // QEL_DATA_DIR is saved and restored at once after the two runs, before any check: a
        // failing QCOMPARE returns from the slot and would otherwise leave the variable set for
        // later tests.
        const QByteArray saved = qgetenv("QEL_DATA_DIR");
        qputenv("QEL_DATA_DIR", QFile::encodeName(folder));
        const CliRun made = runQel({QStringLiteral("makedb"), folder + QStringLiteral("qeldb.gdb")});
        const CliRun info = runQel({QStringLiteral("info")});
        qputenv("QEL_DATA_DIR", saved);
        // makedb reports this reason directly, while info wraps it after its "Error opening
        // database" line; both are checked below.
        const QString reason = QStringLiteral("The database engine cannot use a local path that contains \":\": ");
        QCOMPARE(made.status, 2);
        QVERIFY2(made.err.startsWith(reason), qPrintable(made.err));
        QCOMPARE(info.status, 2);
        QVERIFY2(info.err.startsWith(QStringLiteral("Error opening database \n") + reason), qPrintable(info.err));
        // Neither command may have left any database file in the folder.
        QCOMPARE(QDir(folder).entryList(QStringList{QStringLiteral("*.gdb*")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // The rows take in a host with a slash-separated port, whose colon comes after a slash, and a
    // relative local path whose colon also comes after a slash; whatever rule isServerPath uses
    // must tell these two apart.
    void serverPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("server");
        QTest::newRow("host and path") << "dbhost:/srv/qel/qeldb.gdb" << true;
        QTest::newRow("address and path") << "10.0.0.5:/srv/qeldb.gdb" << true;
        QTest::newRow("address, port and path") << "127.0.0.1/3058:/srv/qeldb.gdb" << true;
        QTest::newRow("host, port and path") << "dbhost/3050:/srv/qeldb.gdb" << true;
        QTest::newRow("local path") << "/home/u/qeldb.gdb" << false;
        QTest::newRow("colon in a folder name") << "/home/u/office:2024/qeldb.gdb" << false;
        QTest::newRow("relative folder with colon") << "data/a:b/qeldb.gdb" << false;
        QTest::newRow("leading colon") << ":/srv/qeldb.gdb" << false;
    }

    void serverPaths()
    {
        QFETCH(QString, path);
        QFETCH(bool, server);
        // Calls the function directly in the test process; no program is run.
        QCOMPARE(Database::isServerPath(path), server);
    }

    // Commands that change no setting leave the settings file alone: its comments, its stray lines and the
    // file itself stay as they are.
    void readingCommandsDoNotRewriteSettings()
    {
        TestDataFolder folder;
        // The sample data gives register and summary something to read, so they run their full
        // paths rather than stopping early.
        folder.createDatabase();
        QCOMPARE(runQel({QStringLiteral("sample"), QStringLiteral("--committee"), Committee,
                         QStringLiteral("--transactions"), QStringLiteral("5")})
                     .status,
                 0);
        // Hand-written text with comment lines, a key before any section and a second [General]
        // section, all of which a settings writer would likely reorder or drop; LastVersion
        // carries the running program's own version text.
        const QByteArray text =
            "; hand-kept notes\nstray=1\n[General]\n; which committee\nLastOrg=" + Committee.toUtf8() +
            "\n[UPDATER]\nLastVersion=" + TextUtils::versionText().toUtf8() +
            "\nUpdateURL=http://mirror.example/list.ini\n[General]\nSounds=0\n";
        writeText(folder.settingsPath(), text);
        // Recorded before any command runs, so the check at the end also catches a rewrite that
        // produced identical bytes.
        const ino_t before = inode(folder.settingsPath());
        const QList<QStringList> commands = {
            {QStringLiteral("info")},
            {QStringLiteral("accounts")},
            {QStringLiteral("register"), QStringLiteral("--account"), QStringLiteral("100")},
            {QStringLiteral("summary"), QStringLiteral("--custom"), QStringLiteral("--cycle-start"),
             QStringLiteral("01/01/2017"), QStringLiteral("--begin"), QStringLiteral("01/01/2018"),
             QStringLiteral("--end"), QStringLiteral("03/31/2018"), QStringLiteral("--filing-desc"),
             QStringLiteral("Test")},
        };
        for (const QStringList &command : commands) {
            const CliRun run = runQel(command);
            // The failure message names the command, so a broken row is easy to identify.
            QVERIFY2(run.status == 0, qPrintable(command.join(QLatin1Char(' ')) + QLatin1Char(' ') + run.err));
        }
        // Bytes equal and the same inode together mean the file was neither edited nor replaced.
        QCOMPARE(readText(folder.settingsPath()), text);
        QCOMPARE(inode(folder.settingsPath()), before);
    }

    void checkLimitsNeedsACycleWithPeriods()
    {
        TestDataFolder folder;
        folder.createDatabase();
        QCOMPARE(runQel({QStringLiteral("sample"), QStringLiteral("--committee"), Committee,
                         QStringLiteral("--transactions"), QStringLiteral("5")})
                     .status,
                 0);
        const QString c = QStringLiteral("--committee");
        // No reporting period exists for 2030, so the command refuses with exit 2 and this exact
        // message.
        const CliRun unknown =
            runQel({QStringLiteral("check-limits"), c, Committee, QStringLiteral("--cycle"), QStringLiteral("2030")});
        QCOMPARE(unknown.status, 2);
        QCOMPARE(unknown.err, QStringLiteral("qel check-limits: cycle 2030 has no reporting periods\n"));

        // A remembered cycle the periods no longer know falls back to the newest cycle with periods, which is
        // checked for real.
        writeText(folder.settingsPath(), "[General]\nCurrentCycle=1990\n");
        // A remembered cycle of 1990 is unknown to the periods; the command must still run, and 0
        // or 1 are both accepted since either is a real check result, while 2 would mean it
        // refused.
        const CliRun fallback = runQel({QStringLiteral("check-limits"), c, Committee});
        QVERIFY2(fallback.status == 0 || fallback.status == 1, qPrintable(fallback.err));

        const CliRun known =
            runQel({QStringLiteral("check-limits"), c, Committee, QStringLiteral("--cycle"), QStringLiteral("2018")});
        QVERIFY2(known.status == 0 || known.status == 1, qPrintable(known.err));
    }

    // Bad usage is refused before any work: no database is opened (there is none here), and the log says why.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        // Each row is refused during argument parsing: 10000001 is one above the 10000000 maximum,
        // the filer ID has 21 characters, February 30 does not exist, and month 13 is rejected in
        // --cycle-start.
        QTest::newRow("stray argument") << QStringList{"info", "extra"} << "qel info: unexpected argument extra\n";
        QTest::newRow("stray argument after makedb path")
            << QStringList{"makedb", "/tmp/a.gdb", "/tmp/b.gdb"} << "qel makedb: unexpected argument /tmp/b.gdb\n";
        QTest::newRow("too many sample transactions")
            << QStringList{"sample", "--committee", "900-0002", "--transactions", "10000001"}
            << "qel sample: --transactions N is required (a number from 0 to 10000000)\n";
        QTest::newRow("filer ID too long")
            << QStringList{"register", "--committee", QString(21, QLatin1Char('9')), "--account", "100"}
            << "qel register: Filer ID too long\n";
        QTest::newRow("impossible date") << QStringList{"summary", "--custom",   "--cycle-start", "01/01/2017",
                                                        "--begin", "02/30/2018", "--end",         "03/31/2018"}
                                         << "qel summary: Invalid date: --begin 02/30/2018\n";
        QTest::newRow("impossible date in schedules")
            << QStringList{"schedules", "--custom",   "--cycle-start", "13/01/2017",
                           "--begin",   "01/01/2018", "--end",         "03/31/2018"}
            << "qel schedules: Invalid date: --cycle-start 13/01/2017\n";
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        // The folder has no database, so any attempt to open one would print "Error opening
        // database", which is checked to be absent.
        TestDataFolder folder;
        const CliRun run = runQel(arguments);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.startsWith(error), qPrintable(run.err));
        QVERIFY(!run.err.contains(QStringLiteral("Error opening database")));
        const QString log = todaysLog(folder);
        // Exactly one failure line is logged, in the form "qel COMMAND failed (exit 2): MESSAGE"
        // with the message's trailing newline trimmed.
        QCOMPARE(log.count(QStringLiteral(" failed (exit 2): ")), 1);
        QVERIFY2(log.contains(QStringLiteral(" qel %1 failed (exit 2): %2").arg(arguments.first(), error.trimmed())),
                 qPrintable(log));
    }

    void failuresAreLogged()
    {
        TestDataFolder folder;
        // A text file in the database's place, so the open itself fails.
        writeText(folder.databasePath(), "this is no database\n");
        const CliRun info = runQel({QStringLiteral("info")});
        QCOMPARE(info.status, 2);
        const QString log = todaysLog(folder);
        // Two log entries are expected: the open error itself and the command's own failure
        // summary quoting it.
        QCOMPARE(log.count(QStringLiteral(" Error opening database ")), 1);
        QCOMPARE(log.count(QStringLiteral(" qel info failed (exit 2): Error opening database")), 1);

        // A real database with no committee, so accounts fails for a reason other than opening.
        folder.createDatabase();
        const CliRun missing = runQel({QStringLiteral("accounts"), QStringLiteral("--committee"), Committee});
        QCOMPARE(missing.status, 2);
        QVERIFY(todaysLog(folder).contains(
            QStringLiteral(" qel accounts failed (exit 2): There is no committee with filer ID 900-0002.")));
    }

    void topLevelHelpAndVersion_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        // Help and version go to standard output with exit 0; the checks also require standard
        // error to be empty.
        QTest::newRow("-h") << "-h"
                            << "usage: qel COMMAND";
        QTest::newRow("--help") << "--help"
                                << "usage: qel COMMAND";
        QTest::newRow("--version") << "--version"
                                   << "qel 10.0.0.82\n";
    }

    void topLevelHelpAndVersion()
    {
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        TestDataFolder folder;
        const CliRun run = runQel({argument});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.startsWith(expected), qPrintable(run.out));
        QVERIFY(run.err.isEmpty());
    }

    void commandHelpNamesTheCommand()
    {
        TestDataFolder folder;
        // Asked for help, a command prints usage naming itself and exits 0, while an unknown
        // option to info gives exit 2 with that command's usage on standard error.
        const CliRun run = runQel({QStringLiteral("summary"), QStringLiteral("--help")});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.startsWith(QStringLiteral("Usage: qel summary [options]\n")), qPrintable(run.out));
        const CliRun wrong = runQel({QStringLiteral("info"), QStringLiteral("--bogus")});
        QCOMPARE(wrong.status, 2);
        QVERIFY2(wrong.err.contains(QStringLiteral("\nUsage: qel info [options]\n")), qPrintable(wrong.err));
    }

    // Names are data: a control character in one is shown escaped, never sent to the terminal.
    void controlCharactersInNamesAreEscaped()
    {
        TestDataFolder folder;
        folder.createDatabase();
        // The name holds an escape character, the text "[2J" and a carriage return, built with
        // ASCII_CHAR so the literal stays printable.
        execute(folder, {QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, CITY, STATE, ZIP, "
                                        "CHNAME, TRNAME, MODIFIED_DATE, MODIFIED_USER) VALUES ('100-2000', 1, "
                                        "'Friends' || ASCII_CHAR(27) || '[2J' || ASCII_CHAR(13) || 'of Ann', '1 Main', "
                                        "'Verde', 'VD', '85001', 'A', 'B', '03/15/2017', 'USER')")});
        const CliRun info = runQel({QStringLiteral("info")});
        QCOMPARE(info.status, 0);
        // Text output writes each control character as a backslash, x and two lowercase hex
        // digits, so neither the escape nor the carriage return reaches the terminal.
        QVERIFY2(info.out.contains(QStringLiteral("100-2000  Friends\\x1b[2J\\x0dof Ann\n")), qPrintable(info.out));
        QVERIFY(!info.out.contains(QChar(27)));
        QVERIFY(!info.out.contains(QLatin1Char('\r')));
        // JSON carries the name as it is.
        const CliRun json = runQel({QStringLiteral("info"), QStringLiteral("--json")});
        QVERIFY(json.out.contains(QStringLiteral("Friends\\u001b[2J\\rof Ann")));
    }
};

QEL_TEST(TestCliReliability)
#include "tst_reliability.moc"
