#include "CliRunner.h"
#include "ReferenceServer.h"
#include "TestDataFolder.h"
#include "TestMain.h"

#include "core/Database.h"
#include "core/IniFile.h"

#include <QSqlQuery>
#include <QTcpServer>
#include <QTest>

namespace {
const QString Committee = QStringLiteral("900-0003");

QString flagOf(const TestDataFolder &folder)
{
    QString flag;
    {
        ConnectionParams params;
        params.databasePath = folder.databasePath();
        QSqlDatabase db = Database::open(QStringLiteral("clifile"), params);
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT GENREPORTFLAG FROM ORGS WHERE FILERID='900-0003'"));
        flag = query.next() ? query.value(0).toString() : QStringLiteral("<none>");
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("clifile"));
    return flag;
}
} // namespace

// `qel file` end to end against the reference filing server.
class TestCliFile : public QObject {
    Q_OBJECT

private slots:
    void file_data()
    {
        QTest::addColumn<QString>("serverFilerId");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<int>("status");
        QTest::newRow("accepted") << Committee << true << 0;
        QTest::newRow("unknown filer ID") << "900-9999" << true << 1;
        QTest::newRow("server down") << Committee << false << 2;
    }
    void file()
    {
        QFETCH(QString, serverFilerId);
        QFETCH(bool, listening);
        QFETCH(int, status);
        TestDataFolder folder;
        folder.createDatabase();
        QCOMPARE(runQel({QStringLiteral("sample"), QStringLiteral("--committee"), Committee,
                         QStringLiteral("--transactions"), QStringLiteral("30"), QStringLiteral("--seed"),
                         QStringLiteral("3")})
                     .status,
                 0);
        ReferenceServer server({{serverFilerId, QStringLiteral("t"), QStringLiteral("pw 1")}});
        QString url = server.url();
        if (!listening) {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            url = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        }
        {
            IniFile settings(folder.settingsPath());
            settings.writeString(QStringLiteral("General"), QStringLiteral("FilingURL"), url);
        }
        const QString passwordFile = folder.path() + QStringLiteral("password.txt");
        {
            QFile file(passwordFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("pw 1\n");
        }
        const CliRun run =
            runQel({QStringLiteral("file"), QStringLiteral("--committee"), Committee, QStringLiteral("--custom"),
                    QStringLiteral("--cycle-start"), QStringLiteral("01/01/2017"), QStringLiteral("--begin"),
                    QStringLiteral("01/01/2018"), QStringLiteral("--end"), QStringLiteral("03/31/2018"),
                    QStringLiteral("--filing-desc"), QStringLiteral("First quarter"), QStringLiteral("--user"),
                    QStringLiteral("t"), QStringLiteral("--password-file"), passwordFile});
        QVERIFY2(run.status == status, qPrintable(run.out + run.err));
        const QStringList lines = run.out.trimmed().split(QLatin1Char('\n'));
        if (status == 0) {
            QCOMPARE(lines.last(), QStringLiteral("100000"));
            QVERIFY(lines.contains(QStringLiteral("Your filing was accepted with receipt: 100000")));
            QCOMPARE(flagOf(folder), QStringLiteral("N"));
        } else {
            QVERIFY(!run.out.contains(QStringLiteral("accepted")));
            QVERIFY(flagOf(folder) != QStringLiteral("N"));
        }
        QVERIFY(!run.out.contains(QStringLiteral("pw 1")) && !run.err.contains(QStringLiteral("pw 1")));
    }
};

QEL_TEST(TestCliFile)
#include "tst_file.moc"
