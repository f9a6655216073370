/*
 * Runs the program against a private Firebird server started by TestServer, and skips every test
 * when the server package is missing. It drives both the command-line program through runQel and
 * the in-process Tdm data module, with scripted prompts and a fake clock, so separate processes
 * reach one database. The server's location and credentials reach the program through the settings
 * file, written by pointSettingsAt, and through the password variable, set by PasswordVariable.
 * addUser runs the server script that creates per-user logins. m_server is started in
 * initTestCase, stopped and restarted inside serverGoesAway, and destroyed in cleanupTestCase.
 */
#include "CliRunner.h"
#include "FakeClock.h"
#include "Fixtures.h"
#include "ScriptedPrompts.h"
#include "TestDataFolder.h"
#include "TestMain.h"
#include "TestProcess.h"
#include "TestServer.h"

#include "core/Database.h"
#include "core/IniFile.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "database/SchemaRevisions.h"
#include "ledger/Accounts.h"
#include "ledger/TransactionRecord.h"
#include "ledger/TransactionStore.h"
#include "names/NameStore.h"
#include "program/Tdm.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <optional>

namespace {
// Filer ID of the committee that the in-process tests insert and sample creates.
const QString Committee = QStringLiteral("123-4567");

// Sets or removes the password variable for one scope.
class PasswordVariable {
public:
    // nullopt unsets the variable instead of setting it empty, so "no password" and "empty
    // password" stay distinct cases.
    explicit PasswordVariable(const std::optional<QString> &value)
        : m_had(qEnvironmentVariableIsSet(Database::PasswordVariable)), m_old(qgetenv(Database::PasswordVariable))
    {
        if (value)
            qputenv(Database::PasswordVariable, value->toUtf8());
        else
            qunsetenv(Database::PasswordVariable);
    }
    // m_had decides between restoring the old value and unsetting, so a variable that was absent
    // before the scope is absent again afterwards.
    ~PasswordVariable()
    {
        if (m_had)
            qputenv(Database::PasswordVariable, m_old);
        else
            qunsetenv(Database::PasswordVariable);
    }

private:
    bool m_had;
    QByteArray m_old;
};

// Writes the server path under [db]; an empty password writes no key at all, which is how
// credentials_data's empty column means "no key".
void pointSettingsAt(const TestDataFolder &folder, const QString &path, const QString &password = QString())
{
    IniFile ini(folder.settingsPath());
    ini.writeString(QStringLiteral("db"), QStringLiteral("path"), path);
    if (!password.isEmpty())
        ini.writeString(QStringLiteral("db"), QStringLiteral("password"), password);
    QVERIFY(ini.updateFile());
}
} // namespace

// The program on a Firebird server of the test's own: creating a database there, the user and password of the
// settings, and the server going away during work.
class TestServerDatabase : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without the server package every slot in this class is skipped, not failed.
        if (!TestServer::isAvailable())
            QSKIP("the Firebird server package (firebird3.0-server) is not installed");
        m_server = std::make_unique<TestServer>();
        QVERIFY2(m_server->start(), qPrintable(m_server->lastOutput()));
        QVERIFY(!m_server->password().isEmpty());
        // The password file is the owner's alone.
        QCOMPARE(QFile::permissions(m_server->dataFolder() + QStringLiteral("../server/SYSDBA.password")) & 0x0077,
                 QFile::Permissions());
    }

    void makedbOnServer()
    {
        TestDataFolder folder;
        // The database path has the form host:folder/made.gdb, which the program treats as a
        // server path.
        const QString path = m_server->host() + QLatin1Char(':') + m_server->dataFolder() + QStringLiteral("made.gdb");
        {
            // Inside this scope no password is set, so makedb must be refused and the server must
            // not have created the file.
            PasswordVariable none(std::nullopt);
            const CliRun refused = runQel({QStringLiteral("makedb"), path});
            QCOMPARE(refused.status, 2);
            QVERIFY(!QFile::exists(m_server->dataFolder() + QStringLiteral("made.gdb")));
        }
        PasswordVariable right(m_server->password());
        const CliRun made =
            runQel({QStringLiteral("makedb"), path, QStringLiteral("--revision"), QStringLiteral("48")});
        QVERIFY2(made.status == 0, qPrintable(made.err));
        QCOMPARE(made.out, QStringLiteral("Created %1 at revision 48\n").arg(path));
        QVERIFY(QFile::exists(m_server->dataFolder() + QStringLiteral("made.gdb")));
        // A second makedb on the same path is refused rather than overwriting the existing
        // database.
        QCOMPARE(runQel({QStringLiteral("makedb"), path}).status, 2);

        // The settings point at the server folder, and the rename gives the file the name the
        // program then opens there.
        pointSettingsAt(folder, m_server->host() + QLatin1Char(':') + m_server->dataFolder());
        QFile::rename(m_server->dataFolder() + QStringLiteral("made.gdb"),
                      m_server->dataFolder() + QStringLiteral("qeldb.gdb"));
        const CliRun info = runQel({QStringLiteral("info")});
        QVERIFY2(info.status == 0, qPrintable(info.err));
        // The start brings it to the current revision.
        QVERIFY2(info.out.contains(QStringLiteral("Revision:      %1\n").arg(SchemaRevisions::CurrentRevision)),
                 qPrintable(info.out));
        // Removed so that later tests start with no qeldb.gdb in the server's data folder.
        QFile::remove(m_server->dataFolder() + QStringLiteral("qeldb.gdb"));
    }

    // Where the password comes from; the environment wins over the settings file, and no text the program
    // writes (messages, log) holds a password.
    void credentials_data()
    {
        QTest::addColumn<QString>("environment"); // "-": not set
        QTest::addColumn<QString>("settings");    // empty: no key
        QTest::addColumn<bool>("opens");
        QTest::newRow("environment") << "right"
                                     << "" << true;
        QTest::newRow("settings file") << "-"
                                       << "right" << true;
        QTest::newRow("environment wins") << "right"
                                          << "wrong" << true;
        QTest::newRow("wrong in the settings") << "-"
                                               << "wrong" << false;
        QTest::newRow("wrong in the environment") << "wrong"
                                                  << "right" << false;
        QTest::newRow("none") << "-"
                              << "" << false;
    }

    void credentials()
    {
        QFETCH(QString, environment);
        QFETCH(QString, settings);
        QFETCH(bool, opens);
        const QString wrong = QStringLiteral("Wr0ng-pa55word");
        // Maps "right" to the server's real password and any other value to a fixed wrong one.
        auto value = [&](const QString &which) {
            return which == QLatin1String("right") ? m_server->password() : wrong;
        };

        TestDataFolder folder;
        folder.createDatabase();
        // The database made in the test folder is reached through the server by prefixing the
        // host.
        pointSettingsAt(folder, m_server->host() + QLatin1Char(':') + folder.path(),
                        settings.isEmpty() ? QString() : value(settings));
        PasswordVariable variable(environment == QLatin1String("-") ? std::nullopt
                                                                    : std::optional<QString>(value(environment)));
        const CliRun info = runQel({QStringLiteral("info")});
        QCOMPARE(info.status, opens ? 0 : 2);
        if (!opens) {
            QVERIFY2(info.err.startsWith(QStringLiteral("Error opening database \n")), qPrintable(info.err));
            QVERIFY(info.err.contains(QStringLiteral("password")));
        }
        // When the settings file holds a password, it must be readable by its owner alone once the
        // program has run.
        if (!settings.isEmpty())
            QCOMPARE(QFile::permissions(folder.settingsPath()) & 0x0077, QFile::Permissions());
        // Standard output, standard error and the log are checked together, so neither the right
        // nor the wrong password appears anywhere.
        const QString written = info.out + info.err + TestProcess::logText(folder.path());
        QVERIFY(!written.contains(m_server->password()));
        QVERIFY(!written.contains(wrong));
    }

    // The server stops between two saves: the second one fails with a message naming the server, the screen's
    // row keeps what was typed, and nothing of it reaches the database. A command started meanwhile says it
    // cannot open the database.
    void serverGoesAway()
    {
        TestDataFolder folder;
        folder.createDatabase();
        pointSettingsAt(folder, m_server->host() + QLatin1Char(':') + folder.path());
        PasswordVariable right(m_server->password());
        ScriptedPrompts prompts;
        // Fixed clock time, so stored modification times are predictable.
        FakeClock clock{QDateTime(QDate(2018, 5, 1), QTime(9, 0))};
        {
            // The scope destroys dm before the server is restarted, so the check afterwards uses a
            // fresh connection.
            Tdm dm(prompts, clock);
            QVERIFY(dm.start());
            Fixtures::insertCommittee(dm.qeldb(), Committee);
            dm.options().setCurrentFilerId(Committee);
            const int name = Fixtures::insertName(dm.qeldb(), Committee, 1, 1, QStringLiteral("SMITH, JOHN"));
            QCOMPARE(dm.transactions().addTransaction(name, Account::IndividualContributions, Account::Cash,
                                                      QDate(2018, 4, 2), Currency::fromCents(2500), 0,
                                                      QStringLiteral("first"), QString()),
                     TransactionStore::Outcome::Done);
            QCOMPARE(prompts.messages(), QStringList());

            // The server stops after the first save committed, so only the second save meets the
            // missing server.
            QVERIFY2(m_server->stop(), qPrintable(m_server->lastOutput()));
            // The row is filled the way the entry screen fills it while a new transaction is being
            // typed.
            TransactionRow row;
            row.state = TransactionRow::State::Inserting;
            row.record.nameId = name;
            row.record.transDate = QDate(2018, 4, 3);
            row.record.amount = Currency::fromCents(4000);
            row.record.transMemo = QStringLiteral("typed while the server was away");
            row.modified = true;
            // The post fails, and exactly one message shows, naming the server's host.
            QVERIFY(!dm.transactions().postNewTransaction(row, Account::IndividualContributions, Account::Cash));
            QCOMPARE(prompts.messages().size(), 1);
            const QString message = prompts.messages().first();
            QVERIFY2(message.startsWith(QStringLiteral("Error posting transaction !\n")), qPrintable(message));
            QVERIFY2(message.contains(QStringLiteral("127.0.0.1")), qPrintable(message));
            // The row keeps its state, its modified flag and its values, so the typed entry can be
            // posted again once the server is back.
            QCOMPARE(row.state, TransactionRow::State::Inserting);
            QVERIFY(row.modified);
            QCOMPARE(row.record.transMemo, QStringLiteral("typed while the server was away"));
            QCOMPARE(row.record.amount, Currency::fromCents(4000));

            // A separate process started now cannot open the database and says so with the host in
            // the message.
            const CliRun accounts = runQel({QStringLiteral("accounts"), QStringLiteral("--committee"), Committee});
            QCOMPARE(accounts.status, 2);
            QVERIFY2(accounts.err.startsWith(QStringLiteral("Error opening database \n")), qPrintable(accounts.err));
            QVERIFY2(accounts.err.contains(QStringLiteral("127.0.0.1")), qPrintable(accounts.err));
        }
        // After the restart a new Tdm sees one transaction only, the first, so nothing of the
        // failed post was committed.
        QVERIFY2(m_server->start(), qPrintable(m_server->lastOutput()));
        ScriptedPrompts quiet;
        Tdm after(quiet, clock);
        QVERIFY(after.start());
        QCOMPARE(Sql::scalar(after.qeldb(), QStringLiteral("select count(*) from TRANSACT")).toInt(), 1);
        QCOMPARE(Sql::scalar(after.qeldb(), QStringLiteral("select TRANSMEMO from TRANSACT")).toString(),
                 QStringLiteral("first"));
    }

    // A treasurer with a Firebird user of their own (scripts/firebird-server.sh add-user): the rights it is
    // given cover the program's work, a bulk load included, and every row the program writes records that user;
    // the server's own user is just another name. A password not given on standard input is generated into a
    // file of the owner's alone and printed nowhere.
    void rowsRecordTheConnectingUser()
    {
        TestDataFolder folder;
        folder.createDatabase();
        pointSettingsAt(folder, m_server->host() + QLatin1Char(':') + folder.path());
        {
            // The database's owner brings it to the current revision (new tables, triggers).
            PasswordVariable owner(m_server->password());
            QCOMPARE(runQel({QStringLiteral("info")}).status, 0);
        }
        // The password holds single quotes, so it has to pass through the script intact, and it
        // must never be echoed.
        const QString password = QStringLiteral("it's-Pat's");
        const TestProcess::Result added = addUser(QStringLiteral("treasurer2"), folder.databasePath(), password);
        QVERIFY2(added.exitCode == 0, qPrintable(added.out + added.err));
        QVERIFY(!(added.out + added.err).contains(password));
        IniFile ini(folder.settingsPath());
        ini.writeString(QStringLiteral("db"), QStringLiteral("username"), QStringLiteral("treasurer2"));
        QVERIFY(ini.updateFile());

        PasswordVariable treasurer(password);
        const CliRun sample = runQel({QStringLiteral("sample"), QStringLiteral("--committee"), Committee,
                                      QStringLiteral("--transactions"), QStringLiteral("20")});
        QVERIFY2(sample.status == 0, qPrintable(sample.err));
        ScriptedPrompts prompts;
        FakeClock clock{QDateTime(QDate(2018, 5, 1), QTime(9, 0))};
        Tdm dm(prompts, clock);
        QVERIFY(dm.start());
        // The connecting user is reported in upper case, which is also the form stored in
        // MODIFIED_USER.
        QCOMPARE(dm.rowUser(), QStringLiteral("TREASURER2"));
        dm.options().setCurrentFilerId(Committee);
        const int nameId = Sql::scalar(dm.qeldb(), QStringLiteral("select min(NAMEID) from NAMELIST")).toInt();
        NameRow name = *dm.names().openName(nameId);
        name.record.address2 = QStringLiteral("Suite 2");
        name.modified = true;
        QCOMPARE(dm.names().post(name).outcome, NameStore::PostResult::Outcome::Saved);
        int transId = 0;
        QCOMPARE(dm.transactions().addTransaction(nameId, Account::IndividualContributions, Account::Cash,
                                                  QDate(2018, 4, 2), Currency::fromCents(2500), 0, QString(), QString(),
                                                  &transId),
                 TransactionStore::Outcome::Done);
        // list(distinct ...) yields a single name only when every row in the table, including
        // those sample wrote, records the same user.
        for (const char *table : {"ORGS", "NAMELIST", "TRANSACT"})
            QCOMPARE(
                Sql::scalar(dm.qeldb(),
                            QStringLiteral("select list(distinct MODIFIED_USER) from %1").arg(QLatin1String(table)))
                    .toString(),
                QStringLiteral("TREASURER2"));
        const auto stored = TransactionRecord::load(dm.qeldb(), Committee, transId);
        QVERIFY(stored);
        QCOMPARE(DataModule::lastChangedText(stored->modifiedUser, stored->modifiedDate),
                 QStringLiteral("Last changed by TREASURER2 on 05/01/2018 9:00 AM"));
        QCOMPARE(prompts.messages(), QStringList());

        // Without a password on the input one is generated; the user connects with it.
        const TestProcess::Result generated = addUser(QStringLiteral("treasurer3"), folder.databasePath(), QString());
        QVERIFY2(generated.exitCode == 0, qPrintable(generated.out + generated.err));
        // A generated password lands in the server folder, in a file the owner alone can read; it
        // has at least 16 characters and appears in no output.
        const QString file = serverFolder() + QStringLiteral("/treasurer3.password");
        QCOMPARE(QFile::permissions(file) & 0x0077, QFile::Permissions());
        QFile generatedFile(file);
        QVERIFY(generatedFile.open(QIODevice::ReadOnly));
        const QString third = QString::fromLatin1(generatedFile.readAll()).trimmed();
        QVERIFY(third.size() >= 16);
        QVERIFY(!(generated.out + generated.err).contains(third));
        ini.writeString(QStringLiteral("db"), QStringLiteral("username"), QStringLiteral("treasurer3"));
        QVERIFY(ini.updateFile());
        PasswordVariable thirdTreasurer(third);
        Tdm thirdDm(prompts, clock);
        QVERIFY(thirdDm.start());
        QCOMPARE(thirdDm.rowUser(), QStringLiteral("TREASURER3"));

        // The server's own user is a user like any other.
        ini.writeString(QStringLiteral("db"), QStringLiteral("username"), QStringLiteral("sysdba"));
        QVERIFY(ini.updateFile());
        PasswordVariable server(m_server->password());
        Tdm owner(prompts, clock);
        QVERIFY(owner.start());
        QCOMPARE(owner.rowUser(), QStringLiteral("SYSDBA"));
    }

    // What add-user refuses: a name the tables could not hold or that is not a plain name, the server's own
    // user, a database the server cannot open.
    void addUserRefuses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("existingDatabase");
        QTest::addColumn<QString>("reason");
        // 21 characters exceed the 19-character limit; the other rows refuse a name with
        // punctuation, the server's own user in mixed case, and a file that does not exist.
        QTest::newRow("too long") << "abcdefghijklmnopqrstu" << true << "up to 19";
        QTest::newRow("not a plain name") << "pat;drop" << true << "a letter";
        QTest::newRow("the server's own user") << "Sysdba" << true << "server's own user";
        QTest::newRow("no such database") << "pat" << false << "cannot open";
    }

    void addUserRefuses()
    {
        QFETCH(QString, name);
        QFETCH(bool, existingDatabase);
        QFETCH(QString, reason);
        TestDataFolder folder;
        folder.createDatabase();
        const QString database =
            existingDatabase ? folder.databasePath() : folder.path() + QStringLiteral("missing.gdb");
        const TestProcess::Result refused = addUser(name, database, QStringLiteral("pw-of-pat"));
        QCOMPARE(refused.exitCode, 2);
        QVERIFY2(refused.err.contains(reason), qPrintable(refused.err));
        // A refusal leaves no password file behind for that name.
        QVERIFY(!QFile::exists(serverFolder() + QLatin1Char('/') + name + QStringLiteral(".password")));
    }

    // Another treasurer's commit through the server reaches a program that follows the database: its windows
    // read themselves again.
    void othersCommitsReachThroughServer()
    {
        TestDataFolder folder;
        folder.createDatabase();
        pointSettingsAt(folder, m_server->host() + QLatin1Char(':') + folder.path());
        PasswordVariable right(m_server->password());
        ScriptedPrompts prompts;
        FakeClock clock{QDateTime(QDate(2018, 5, 1), QTime(9, 0))};
        Tdm dm(prompts, clock);
        QVERIFY(dm.start());
        // Following is switched on before the spy and the second connection exist, so each commit
        // by other raises exactly one ledgerChanged; up to 60 seconds are allowed for each.
        dm.followOtherWriters();
        QSignalSpy reread(&dm, &DataModule::ledgerChanged);
        Tdm other(prompts, clock);
        QVERIFY(other.start());
        Fixtures::insertCommittee(other.qeldb(), Committee);
        QTRY_COMPARE_WITH_TIMEOUT(reread.count(), 1, 60000);
        Fixtures::insertName(other.qeldb(), Committee, 1, 1, QStringLiteral("SMITH, JOHN"));
        QTRY_COMPARE_WITH_TIMEOUT(reread.count(), 2, 60000);
        QCOMPARE(prompts.messages(), QStringList());
    }

    // Destroying the TestServer ends the server started in initTestCase.
    void cleanupTestCase() { m_server.reset(); }

private:
    // The script's working folder, one level above the server's data folder, which also holds the
    // password files.
    QString serverFolder() const { return m_server->dataFolder() + QStringLiteral("../server"); }

    // Runs `firebird-server.sh add-user NAME DATABASE` on the test's server with `input` on standard input.
    TestProcess::Result addUser(const QString &name, const QString &database, const QString &input)
    {
        // The script gets the test server's folder and port, the part of host() after the slash,
        // and the FIREBIRD variables are removed so it cannot reach another installation.
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QEL_FB_SERVER_DIR"), serverFolder());
        env.insert(QStringLiteral("QEL_FB_SERVER_PORT"), m_server->host().section(QLatin1Char('/'), 1));
        env.remove(QStringLiteral("FIREBIRD"));
        env.remove(QStringLiteral("FIREBIRD_LOCK"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("bash"),
                      {QStringLiteral(QEL_SOURCE_DIR) + QStringLiteral("/scripts/firebird-server.sh"),
                       QStringLiteral("add-user"), name, database});
        // An empty input writes nothing, which makes the script generate the password; closing the
        // write channel sends end of input, so the script never waits for more.
        if (!input.isEmpty())
            process.write(input.toUtf8() + '\n');
        process.closeWriteChannel();
        return TestProcess::finish(process);
    }

    std::unique_ptr<TestServer> m_server;
};

QEL_TEST(TestServerDatabase)
#include "tst_server.moc"
