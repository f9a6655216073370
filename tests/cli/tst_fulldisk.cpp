#include "CliRunner.h"
#include "SmallDisk.h"
#include "TestDataFolder.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "core/IniFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString Committee = QStringLiteral("900-0002");
const QByteArray Previous = QByteArray("what the treasurer had before\r\n").repeated(40);
const QString Target = QStringLiteral("TARGET");
} // namespace

// Every file the companion writes, written onto a full disk: the command fails with exit 2 and a message that
// says the disk is full, and the file that was there stays byte for byte, with nothing left beside it.
class TestCliFullDisk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<TestDataFolder>();
        m_folder->createDatabase();
        const CliRun sample = runQel({"sample", "--committee", Committee, "--transactions", "300", "--seed", "7"});
        QVERIFY2(sample.status == 0, qPrintable(sample.err));
    }

    void cleanupTestCase() { m_folder.reset(); }

    void writers_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("backup") << QStringList{"backup", Target};
        QTest::newRow("export names") << QStringList{"export", "names", "--committee", Committee, Target};
        QTest::newRow("export contributors") << QStringList{"export", "contributors", "--committee", Committee, Target};
        QTest::newRow("export filtered") << QStringList{"export", "filtered", "--committee", Committee, Target};
        QTest::newRow("report pdf") << QStringList{"report",   "--committee", Committee, "--cycle", "2018",
                                                   "--period", "9",           "--pdf",   Target};
        QTest::newRow("statement pdf") << QStringList{"statement", "--committee", Committee, "--pdf", Target};
        QTest::newRow("accounts pdf") << QStringList{"accounts", "--committee", Committee, "--pdf", Target};
        QTest::newRow("register pdf") << QStringList{"register", "--committee", Committee, "--account",
                                                     "100",      "--pdf",       Target};
        QTest::newRow("calendar export") << QStringList{"periods", "export", Target};
    }

    void writers()
    {
        QFETCH(QStringList, command);
        SmallDisk disk(2048);
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.reason()));

        // On a disk with room, the command writes the file: its size says which fills must refuse it.
        QTemporaryDir roomy;
        const QString written = roomy.filePath(QStringLiteral("out"));
        CliRun run = runQel(QStringList(command).replaceInStrings(Target, written));
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const qint64 size = QFileInfo(written).size();
        QVERIFY(size > 0);

        const QString path = disk.path() + QStringLiteral("file.out");
        for (const qint64 free : {qint64(0), qint64(4096), qint64(12288)}) {
            if (free >= size)
                continue;
            writeText(path, Previous);
            QVERIFY(disk.fill(free));
            run = runQel(QStringList(command).replaceInStrings(Target, path));
            const QByteArray step = QByteArray::number(free) + " bytes free, " + QByteArray::number(size) +
                                    " to write: " + run.err.toUtf8();
            QVERIFY2(run.status == 2, step.constData());
            QVERIFY2(run.err.contains(QStringLiteral("The disk is full: %1 was not written.").arg(path)),
                     step.constData());
            QVERIFY2(readText(path) == Previous, step.constData());
            QCOMPARE(disk.files(), QStringList{QStringLiteral("file.out")});
            disk.empty();
        }
    }

    // The filing package goes to the scratch folder: on a full disk the filing stops before anything is sent, and
    // nothing is left there.
    void filingPackage()
    {
        SmallDisk disk(2048);
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.reason()));
        const QString password = m_folder->path() + QStringLiteral("password.txt");
        writeText(password, "secret\n");
        IniFile settings(m_folder->settingsPath());
        settings.writeString(QStringLiteral("General"), QStringLiteral("FilingURL"),
                             QStringLiteral("http://127.0.0.1:9"));
        QVERIFY(settings.updateFile());
        const QByteArray temp = qgetenv("TEMP");
        qputenv("TEMP", QFile::encodeName(disk.path()));
        QVERIFY(QDir().mkpath(disk.path() + QStringLiteral("qel")));
        QVERIFY(disk.fill(0));
        const CliRun run = runQel({"file", "--committee", Committee, "--custom", "--cycle-start", "01/01/2017",
                                   "--begin", "01/01/2018", "--end", "03/31/2018", "--filing-desc", "First quarter",
                                   "--user", "treasurer", "--password-file", password});
        qputenv("TEMP", temp);
        QVERIFY2(run.status == 2, qPrintable(run.out + run.err));
        QVERIFY2((run.out + run.err).contains(QStringLiteral("The disk is full: ")), qPrintable(run.out + run.err));
        QVERIFY2((run.out + run.err).contains(QStringLiteral("The report was NOT filed")), qPrintable(run.out));
        QCOMPARE(QDir(disk.path() + QStringLiteral("qel")).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The names import writes its log into the data folder: on a full disk it says the log was not written, and
    // an earlier log stays as it was.
    void importLog()
    {
        SmallDisk disk(2048);
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.reason()));
        const QString names = m_folder->path() + QStringLiteral("names.txt");
        writeText(names, "TYPE\tNAME\tADDRESS1\tCITY\tSTATE\tZIP\r\nI\tDOE, JANE\t1 A ST\tPHOENIX\tAZ\t85001\r\n");
        // A data folder on the small disk whose settings keep the database where it is.
        const QString data = disk.path() + QStringLiteral("data/");
        QVERIFY(QDir().mkpath(data + QStringLiteral("log")));
        writeText(data + QStringLiteral("Zo2017VD.ini"), "[db]\npath=" + QFile::encodeName(m_folder->path()) + "\n");
        writeText(data + QStringLiteral("Import.log"), Previous);
        const QByteArray dataDir = qgetenv("QEL_DATA_DIR");
        qputenv("QEL_DATA_DIR", QFile::encodeName(data));
        QVERIFY(disk.fill(0));
        const CliRun run = runQel({"import-names", "--committee", Committee, names, "--replace", "none"});
        qputenv("QEL_DATA_DIR", dataDir);
        QVERIFY2(run.err.contains(QStringLiteral("The disk is full: %1Import.log was not written.").arg(data)),
                 qPrintable(run.out + run.err));
        QVERIFY2(!(run.out + run.err).contains(QStringLiteral("Log saved")), qPrintable(run.out + run.err));
        QCOMPARE(readText(data + QStringLiteral("Import.log")), Previous);
        QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden), (QStringList{"Import.log", "Zo2017VD.ini"}));
    }

private:
    std::unique_ptr<TestDataFolder> m_folder;
};

QEL_TEST(TestCliFullDisk)
#include "tst_fulldisk.moc"
