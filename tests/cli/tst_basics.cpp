/*
 * Runs the qel program in a test data folder and checks its exit status and output. Usage errors
 * give status 2 with a message on stderr, and makedb refuses a file that already exists. info
 * reports the revision, paths and committees as text or JSON. info makes the database on first use
 * but fails on a file that is not a database.
 */
#include "CliRunner.h"
#include "TestDataFolder.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "core/Database.h"
#include "database/SchemaRevisions.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTest>

// The companion's dispatch and its database commands.
class TestCliBasics : public QObject {
    Q_OBJECT

private slots:
    void usageErrors_data()
    {
        // Each row is a command line the program must reject with status 2 and a message on
        // stderr: no command, an unknown command or option, makedb with no path, or makedb with a
        // revision it does not take.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no command") << QStringList();
        QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate")};
        QTest::newRow("makedb without path") << QStringList{QStringLiteral("makedb")};
        QTest::newRow("makedb bad revision") << QStringList{QStringLiteral("makedb"), QStringLiteral("/tmp/x.gdb"),
                                                            QStringLiteral("--revision"), QStringLiteral("49")};
        QTest::newRow("unknown option") << QStringList{QStringLiteral("info"), QStringLiteral("--bogus")};
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        TestDataFolder folder;
        const CliRun run = runQel(arguments);
        QCOMPARE(run.status, 2);
        QVERIFY(!run.err.isEmpty());
    }

    void makedbThenInfoReportsCurrentRevision()
    {
        TestDataFolder folder;
        const CliRun made = runQel({QStringLiteral("makedb"), folder.databasePath()});
        QCOMPARE(made.status, 0);
        QVERIFY(QFile::exists(folder.databasePath()));

        // A second makedb on the file that now exists is refused with status 2, and the error
        // names the path.
        const CliRun again = runQel({QStringLiteral("makedb"), folder.databasePath()});
        QCOMPARE(again.status, 2);
        QVERIFY(again.err.contains(folder.databasePath()));

        // info is given no path, yet it reports the file makedb just made, because it looks in the
        // data folder; the JSON gives back the folder's paths and an empty committee list.
        const CliRun info = runQel({QStringLiteral("info"), QStringLiteral("--json")});
        QVERIFY2(info.status == 0, qPrintable(info.err));
        const QJsonObject root = QJsonDocument::fromJson(info.out.toUtf8()).object();
        QCOMPARE(root.value(QStringLiteral("revision")).toInt(), SchemaRevisions::CurrentRevision);
        QCOMPARE(root.value(QStringLiteral("database")).toString(), folder.databasePath());
        QCOMPARE(root.value(QStringLiteral("data_folder")).toString(), folder.path());
        QCOMPARE(root.value(QStringLiteral("settings_file")).toString(), folder.settingsPath());
        QVERIFY(root.value(QStringLiteral("committees")).toArray().isEmpty());
        QVERIFY(QFile::exists(folder.settingsPath()));
    }

    void infoListsCommittees()
    {
        TestDataFolder folder;
        folder.createDatabase();
        QVERIFY(runQel({QStringLiteral("info")}).status == 0);
        // Add a committee straight into the database, then ask again.
        {
            ConnectionParams params;
            params.databasePath = folder.databasePath();
            QSqlDatabase db = Database::open(QStringLiteral("clitest"), params);
            QSqlQuery query(db);
            // The doubled quote in O''Neil is SQL's escape for one quote, and the check below
            // expects a single quote back.
            QVERIFY(query.exec(QStringLiteral(
                "INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, CITY, STATE, ZIP, CHNAME, TRNAME, "
                "MODIFIED_DATE, MODIFIED_USER) VALUES ('100-2000', 1, 'Friends of O''Neil', '1 Main', 'Verde', "
                "'VD', '85001', 'A', 'B', '03/15/2017', 'USER')")));
            db.close();
        }
        // removeDatabase runs after the block, once the QSqlDatabase and the query holding the
        // connection are gone, so no handle on the name remains when the program opens the file.
        QSqlDatabase::removeDatabase(QStringLiteral("clitest"));
        const CliRun info = runQel({QStringLiteral("info")});
        QCOMPARE(info.status, 0);
        // info prints each committee as its filer ID, two spaces and its name.
        QVERIFY2(info.out.contains(QStringLiteral("100-2000  Friends of O'Neil")), qPrintable(info.out));
    }

    // The first command in a data folder makes the delivered database there; a file that is no database stops it.
    void infoWithoutDatabase()
    {
        TestDataFolder folder;
        CliRun info = runQel({QStringLiteral("info")});
        QVERIFY2(info.status == 0, qPrintable(info.err));
        QVERIFY2(info.out.contains(QStringLiteral("Revision:      %1").arg(SchemaRevisions::CurrentRevision)),
                 qPrintable(info.out));
        QVERIFY(QFileInfo(folder.databasePath()).isFile());

        // The database is replaced with a text file, so info must fail with status 2, an error on
        // stderr and nothing on stdout.
        QVERIFY(QFile::remove(folder.databasePath()));
        writeText(folder.databasePath(), "this is no database\n");
        info = runQel({QStringLiteral("info")});
        QCOMPARE(info.status, 2);
        QVERIFY(info.err.startsWith(QStringLiteral("Error opening database \n")));
        QVERIFY(info.out.isEmpty());
    }
};

QEL_TEST(TestCliBasics)
#include "tst_basics.moc"
