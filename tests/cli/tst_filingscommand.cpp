/*
 * Tests the filings command, which lists a committee's accepted filings and writes a filed PDF
 * back out. FiledFolder sets up the common start and keeps the filing run in filed. That start is
 * sample books for 900-0004, a reference server that accepts user t, the FilingURL setting, a
 * password file, and one custom filing. Tests then compare the PDF that the filing left in the
 * scratch folder with the one written back. Or they add a transaction straight into the database
 * and read filings --json again to see what changed, or check usage errors on a folder that holds
 * only sample books.
 */
#include "CliRunner.h"
#include "Fixtures.h"
#include "ReferenceServer.h"
#include "TestDataFolder.h"
#include "TestMain.h"

#include "core/Database.h"
#include "core/IniFile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
const QString Committee = QStringLiteral("900-0004");

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // Gives an empty array when the file can't be opened, so a missing file compares unequal to
    // real PDF bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A data folder with the committee's sample books and one custom report of 01/01/2018 - 03/31/2018 filed with the
// reference server (receipt 100000).
struct FiledFolder {
    TestDataFolder folder;
    // The server's only account: the committee's filer ID with user t and password "pw 1".
    ReferenceServer server{{{Committee, QStringLiteral("t"), QStringLiteral("pw 1")}}};
    // The constructor does not check this run's status; each test checks it first.
    CliRun filed;

    FiledFolder()
    {
        folder.createDatabase();
        if (runQel({QStringLiteral("sample"), QStringLiteral("--committee"), Committee,
                    QStringLiteral("--transactions"), QStringLiteral("30"), QStringLiteral("--seed"),
                    QStringLiteral("4")})
                .status != 0)
            qFatal("no sample books");
        // The temporary IniFile writes FilingURL and is destroyed before the file command runs.
        IniFile(folder.settingsPath())
            .writeString(QStringLiteral("General"), QStringLiteral("FilingURL"), server.url());
        const QString passwordFile = folder.path() + QStringLiteral("password.txt");
        QFile file(passwordFile);
        if (!file.open(QIODevice::WriteOnly) || file.write("pw 1\n") != 5)
            qFatal("no password file");
        // Closed before qel reads it, so the five bytes are flushed to disk.
        file.close();
        filed = runQel({QStringLiteral("file"), QStringLiteral("--committee"), Committee, QStringLiteral("--custom"),
                        QStringLiteral("--cycle-start"), QStringLiteral("01/01/2017"), QStringLiteral("--begin"),
                        QStringLiteral("01/01/2018"), QStringLiteral("--end"), QStringLiteral("03/31/2018"),
                        QStringLiteral("--filing-desc"), QStringLiteral("First quarter"), QStringLiteral("--user"),
                        QStringLiteral("t"), QStringLiteral("--password-file"), passwordFile});
    }

    // The PDF the filing packed, from the scratch folder.
    QByteArray sentPdf() const
    {
        const QStringList pdfs =
            QDir(folder.scratchPath()).entryList({QStringLiteral("900-0004_*.PDF")}, QDir::Files, QDir::Name);
        // Exactly one PDF named with the filer ID and an underscore must exist. None, or several,
        // give an empty array, which fails the %PDF- check.
        return pdfs.size() == 1 ? bytesOf(folder.scratchPath() + pdfs.first()) : QByteArray();
    }

    // A new contribution of $25.00 in the filed period, put straight into the books.
    int addContribution()
    {
        int id = 0;
        {
            ConnectionParams params;
            params.databasePath = folder.connectionPath();
            QSqlDatabase db = Database::open(QStringLiteral("clifilings"), params);
            // 2500 is the $25.00 in cents, dated 02/15/2018 inside the filed period. The
            // connection is removed only after db is closed and out of scope.
            id = Fixtures::insertTransaction(db, Committee, 0, 210, 100, QDate(2018, 2, 15), 2500);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("clifilings"));
        return id;
    }

    QJsonArray filingsJson() const
    {
        const CliRun run =
            runQel({QStringLiteral("filings"), QStringLiteral("--committee"), Committee, QStringLiteral("--json")});
        // A failed run is logged but still returns, and its empty output yields an empty array.
        if (run.status != 0)
            qWarning("%s", qPrintable(run.err));
        return QJsonDocument::fromJson(run.out.toUtf8()).object().value(QStringLiteral("filings")).toArray();
    }
};
} // namespace

// `qel filings`: the accepted filings with what changed since, and the filed PDF written back out.
class TestCliFilings : public QObject {
    Q_OBJECT

private slots:
    // The receipt names the filing: with --committee or alone, even when no committee is remembered.
    void filedPdfIsWrittenBack_data()
    {
        QTest::addColumn<bool>("namesCommittee");
        QTest::newRow("committee named") << true;
        QTest::newRow("receipt alone") << false;
    }
    void filedPdfIsWrittenBack()
    {
        QFETCH(bool, namesCommittee);
        FiledFolder f;
        QVERIFY2(f.filed.status == 0, qPrintable(f.filed.out + f.filed.err));
        const QByteArray sent = f.sentPdf();
        // The filing packed a real PDF, one that starts with the %PDF- header.
        QVERIFY(sent.startsWith("%PDF-"));

        const QString out = f.folder.path() + QStringLiteral("back.pdf");
        QStringList arguments{QStringLiteral("filings"), QStringLiteral("--pdf"), QStringLiteral("100000"), out};
        // Without --committee, LastOrg is cleared so that no remembered committee can help: the
        // receipt alone must find the filing.
        if (namesCommittee)
            arguments << QStringLiteral("--committee") << Committee;
        else
            IniFile(f.folder.settingsPath()).writeString(QStringLiteral("General"), QStringLiteral("LastOrg"), {});
        const CliRun run = runQel(arguments);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // The written file must match the packed PDF byte for byte.
        QCOMPARE(bytesOf(out), sent);
        // Written whole: no temporary file left beside it.
        QCOMPARE(QDir(f.folder.path()).entryList({QStringLiteral("back.pdf*")}, QDir::Files),
                 QStringList{QStringLiteral("back.pdf")});
    }

    void listShowsChangesSinceFiling()
    {
        FiledFolder f;
        QVERIFY2(f.filed.status == 0, qPrintable(f.filed.out + f.filed.err));
        // Right after filing, the list holds exactly one entry with the filing's receipt, filer,
        // custom dates, filer name and no amendment, and nothing has changed.
        QJsonArray filings = f.filingsJson();
        QCOMPARE(filings.size(), 1);
        QJsonObject filing = filings.first().toObject();
        QCOMPARE(filing.value(QStringLiteral("receipt")).toString(), QStringLiteral("100000"));
        QCOMPARE(filing.value(QStringLiteral("filer_id")).toString(), Committee);
        QCOMPARE(filing.value(QStringLiteral("custom")).toBool(), true);
        QCOMPARE(filing.value(QStringLiteral("begin")).toString(), QStringLiteral("01/01/2018"));
        QCOMPARE(filing.value(QStringLiteral("end")).toString(), QStringLiteral("03/31/2018"));
        QCOMPARE(filing.value(QStringLiteral("filed_by")).toString(), QStringLiteral("USER"));
        QVERIFY(filing.value(QStringLiteral("amends")).isNull());
        QCOMPARE(filing.value(QStringLiteral("changed")).toBool(), false);

        // The new contribution marks the filing changed, and its id is the only changed entry.
        const int added = f.addContribution();
        filing = f.filingsJson().first().toObject();
        QCOMPARE(filing.value(QStringLiteral("changed")).toBool(), true);
        QCOMPARE(filing.value(QStringLiteral("changed_entries")).toArray(), QJsonArray{added});
        // The new contribution is in line R1, This Period and To Date, $25.00 more than filed.
        QStringList keys;
        // Each changed line reports its filed and current amounts as strings. Every line whose key
        // starts with neither D nor 6 must differ by exactly 25.0, for example filed 100.00 and
        // now 125.00.
        for (const QJsonValue &line : filing.value(QStringLiteral("changed_lines")).toArray()) {
            const QJsonObject l = line.toObject();
            keys << l.value(QStringLiteral("line")).toString();
            const double delta = l.value(QStringLiteral("now")).toString().toDouble() -
                                 l.value(QStringLiteral("filed")).toString().toDouble();
            if (!keys.last().startsWith(QLatin1Char('D')) && !keys.last().startsWith(QLatin1Char('6')))
                QCOMPARE(delta, 25.0);
        }
        QVERIFY2(keys.contains(QStringLiteral("R1A")) && keys.contains(QStringLiteral("R1B")),
                 qPrintable(keys.join(QLatin1Char(','))));

        // The text form starts with the receipt and "filed", flags the change, and names line R1A
        // with its description. It also prints the changed entry's id.
        const CliRun text = runQel({QStringLiteral("filings"), QStringLiteral("--committee"), Committee});
        QCOMPARE(text.status, 0);
        QVERIFY2(text.out.startsWith(QStringLiteral("100000  filed ")), qPrintable(text.out));
        QVERIFY(text.out.contains(QStringLiteral("CHANGED SINCE FILING")));
        QVERIFY2(
            text.out.contains(QStringLiteral("\n    R1A Receipts 1. Contributions - (A1-A8)) (This Period): filed $")),
            qPrintable(text.out));
        QVERIFY(text.out.contains(QStringLiteral("    entries changed: %1\n").arg(added)));
    }

    void usage_data()
    {
        // Status 2 is expected for malformed use and 1 for a receipt that no filing has. In every
        // case out.pdf must not be created.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("--pdf without a file")
            << QStringList{"--pdf", "100000"} << 2 << "qel filings: --pdf RECEIPT needs the FILE to write";
        QTest::newRow("a file without --pdf")
            << QStringList{"out.pdf"} << 2 << "qel filings: a FILE is written only with --pdf RECEIPT";
        QTest::newRow("unknown receipt") << QStringList{"--pdf", "424242", "out.pdf"} << 1
                                         << "qel filings: no filing has the receipt 424242";
    }
    void usage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, error);
        TestDataFolder folder;
        folder.createDatabase();
        // Five sample transactions create the committee but no filing, so receipt 424242 is
        // unknown.
        QCOMPARE(runQel({QStringLiteral("sample"), QStringLiteral("--committee"), Committee,
                         QStringLiteral("--transactions"), QStringLiteral("5")})
                     .status,
                 0);
        const CliRun run =
            runQel(QStringList{QStringLiteral("filings"), QStringLiteral("--committee"), Committee} + arguments);
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.startsWith(error), qPrintable(run.err));
        QVERIFY(!QFile::exists(folder.path() + QStringLiteral("out.pdf")));
    }
};

QEL_TEST(TestCliFilings)
#include "tst_filingscommand.moc"
