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
#include "ledger/Accounts.h"
#include "ledger/TransactionStore.h"
#include "program/Tdm.h"

#include <QFile>
#include <QTest>
#include <memory>
#include <optional>

namespace {
const QString Committee = QStringLiteral("123-4567");

// Sets or removes the password variable for one scope.
class PasswordVariable {
public:
    explicit PasswordVariable(const std::optional<QString> &value)
        : m_had(qEnvironmentVariableIsSet(Database::PasswordVariable)), m_old(qgetenv(Database::PasswordVariable))
    {
        if (value)
            qputenv(Database::PasswordVariable, value->toUtf8());
        else
            qunsetenv(Database::PasswordVariable);
    }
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
        const QString path = m_server->host() + QLatin1Char(':') + m_server->dataFolder() + QStringLiteral("made.gdb");
        {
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
        QCOMPARE(runQel({QStringLiteral("makedb"), path}).status, 2);

        pointSettingsAt(folder, m_server->host() + QLatin1Char(':') + m_server->dataFolder());
        QFile::rename(m_server->dataFolder() + QStringLiteral("made.gdb"),
                      m_server->dataFolder() + QStringLiteral("qeldb.gdb"));
        const CliRun info = runQel({QStringLiteral("info")});
        QVERIFY2(info.status == 0, qPrintable(info.err));
        QVERIFY2(info.out.contains(QStringLiteral("48")), qPrintable(info.out));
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
        auto value = [&](const QString &which) {
            return which == QLatin1String("right") ? m_server->password() : wrong;
        };

        TestDataFolder folder;
        folder.createDatabase();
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
        if (!settings.isEmpty())
            QCOMPARE(QFile::permissions(folder.settingsPath()) & 0x0077, QFile::Permissions());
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
        FakeClock clock{QDateTime(QDate(2018, 5, 1), QTime(9, 0))};
        {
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

            QVERIFY2(m_server->stop(), qPrintable(m_server->lastOutput()));
            TransactionRow row;
            row.state = TransactionRow::State::Inserting;
            row.record.nameId = name;
            row.record.transDate = QDate(2018, 4, 3);
            row.record.amount = Currency::fromCents(4000);
            row.record.transMemo = QStringLiteral("typed while the server was away");
            row.modified = true;
            QVERIFY(!dm.transactions().postNewTransaction(row, Account::IndividualContributions, Account::Cash));
            QCOMPARE(prompts.messages().size(), 1);
            const QString message = prompts.messages().first();
            QVERIFY2(message.startsWith(QStringLiteral("Error posting transaction !\n")), qPrintable(message));
            QVERIFY2(message.contains(QStringLiteral("127.0.0.1")), qPrintable(message));
            QCOMPARE(row.state, TransactionRow::State::Inserting);
            QVERIFY(row.modified);
            QCOMPARE(row.record.transMemo, QStringLiteral("typed while the server was away"));
            QCOMPARE(row.record.amount, Currency::fromCents(4000));

            const CliRun accounts = runQel({QStringLiteral("accounts"), QStringLiteral("--committee"), Committee});
            QCOMPARE(accounts.status, 2);
            QVERIFY2(accounts.err.startsWith(QStringLiteral("Error opening database \n")), qPrintable(accounts.err));
            QVERIFY2(accounts.err.contains(QStringLiteral("127.0.0.1")), qPrintable(accounts.err));
        }
        QVERIFY2(m_server->start(), qPrintable(m_server->lastOutput()));
        ScriptedPrompts quiet;
        Tdm after(quiet, clock);
        QVERIFY(after.start());
        QCOMPARE(Sql::scalar(after.qeldb(), QStringLiteral("select count(*) from TRANSACT")).toInt(), 1);
        QCOMPARE(Sql::scalar(after.qeldb(), QStringLiteral("select TRANSMEMO from TRANSACT")).toString(),
                 QStringLiteral("first"));
    }

    void cleanupTestCase() { m_server.reset(); }

private:
    std::unique_ptr<TestServer> m_server;
};

QEL_TEST(TestServerDatabase)
#include "tst_server.moc"
