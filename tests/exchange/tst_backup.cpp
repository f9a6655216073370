/*
 * Tests the whole-database backup and restore through DataBackup, BackupReader, BackupColumn and
 * BackupExclusiveUse against a live Firebird database held by ExchangeFixture. Most tests fill the
 * books with fill(), take a snapshot, write or restore a tab-separated file, and then compare the
 * snapshot and the prompts' recorded messages and questions with what the restore must leave.
 * Helper functions build damaged files by cutting or replacing text in a good one. Scripted prompt
 * classes act in the middle of a restore from its progress calls: one stops the test server, and
 * another runs the isql-fb tool as a second program. Tests that put the database into single-user
 * access give it back before they end, either by starting a new Tdm or by setting Shared access.
 */
#include "ExchangeFixture.h"
#include "Fixtures.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "TestServer.h"

#include "core/Database.h"
#include "core/IniFile.h"
#include "core/QelError.h"
#include "exchange/BackupExclusiveUse.h"
#include "exchange/BackupReader.h"
#include "exchange/DataBackup.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDriver>
#include <QStandardPaths>
#include <optional>

namespace {

// The file up to and with the first `end`, as a copy cut short there leaves it.
QByteArray cutAfter(const QByteArray &file, const QByteArray &end)
{
    // indexOf finds the first occurrence, and the cut keeps the marker itself, so
    // cutAfter("ABCDEF", "CD") gives "ABCD".
    const qsizetype at = file.indexOf(end);
    // A marker the file lacks ends the run with qFatal, instead of quietly building a file that
    // tests nothing.
    if (at < 0)
        qFatal("the file holds no %s", end.constData());
    return file.left(at + end.size());
}

// Returns the file with every occurrence of `before` replaced, since QByteArray::replace changes
// all matches; the file is taken by value, so the caller's copy stays as it is.
QByteArray replaced(QByteArray file, const QByteArray &before, const QByteArray &after)
{
    // A missing `before` would leave the file unchanged, and the test would then check the good
    // file; qFatal stops the run instead.
    if (!file.contains(before))
        qFatal("the file holds no %s", before.constData());
    return file.replace(before, after);
}

// Splits on LF only, so each line keeps its CR: "a\r\nb\r\n" gives "a\r" and "b\r".
QList<QByteArray> lines(const QByteArray &file)
{
    QList<QByteArray> list = file.split('\n');
    // A file ending in a line end splits into a trailing empty piece, which is dropped so the list
    // size is the number of lines; an empty file gives an empty list.
    if (!list.isEmpty() && list.last().isEmpty())
        list.removeLast();
    return list;
}

// A committee with names and transactions in every column, in two committees.
void fill(ExchangeFixture &f)
{
    // Two committees with three names and four transactions each make 2 + 6 + 8 = 16 rows, the
    // counts that roundTrip, restoreAsksWithTheComparison and others check.
    for (int c = 1; c <= 2; ++c) {
        // The filer ID carries the committee number: c = 2 gives "900-0002".
        const QString filer = QStringLiteral("900-000%1").arg(c);
        // The last argument of insertFull differs for every row of the fill: c for committees, c *
        // 10 + n for names (11 to 23) and c * 100 + t for transactions (101 to 204).
        f.insertFull(QStringLiteral("ORGS"), {{QStringLiteral("FILERID"), filer}}, c);
        for (int n = 1; n <= 3; ++n)
            f.insertFull(QStringLiteral("NAMELIST"),
                         {{QStringLiteral("FILERID"), filer}, {QStringLiteral("NAMEID"), n}}, c * 10 + n);
        for (int t = 1; t <= 4; ++t)
            f.insertFull(QStringLiteral("TRANSACT"),
                         {{QStringLiteral("FILERID"), filer}, {QStringLiteral("TRANSID"), t}}, c * 100 + t);
    }
}

// Scripted prompts that stop the test's database server once the restore has stored half of the file.
class ServerStoppingPrompts : public ScriptedPrompts {
public:
    // Keeps a reference to the server, which must outlive these prompts;
    // serverStopsDuringTheRestore declares the server before them.
    explicit ServerStoppingPrompts(TestServer &server) : m_server(server) {}
    void progress(const QString &text, int value, int maximum) override
    {
        // The base records the progress call first, so the test still sees every progress text.
        ScriptedPrompts::progress(text, value, maximum);
        // Acts once, on the first restore progress call whose value reaches 50; backup progress
        // and other texts never stop the server.
        if (!m_stopped && text == BackupReader::ProgressText && value >= 50) {
            m_stopped = true;
            // A failed stop is only logged with the server's last output, so the later checks on
            // the restore's result are what show it.
            if (!m_server.stop())
                qWarning("the server did not stop: %s", qPrintable(m_server.lastOutput()));
        }
    }
    // Tells the test that the stop was tried, so a restore that failed for another reason can be
    // told apart.
    bool stopped() const { return m_stopped; }

private:
    TestServer &m_server;
    // Set before stop() is called, so later progress calls never try a second stop.
    bool m_stopped = false;
};

// Firebird's own command-line tool on the database of `db`, as another program of the office: reads statements from
// its input and keeps its connection until the input ends.
class OtherProgram {
public:
    // Looks the tool up on the executable search path; an empty result means it is missing, and
    // the tests that use it skip.
    static QString path() { return QStandardPaths::findExecutable(QStringLiteral("isql-fb")); }

    explicit OtherProgram(const QSqlDatabase &db)
    {
        // User and password come from the test's own connection, so the tool attaches as the same
        // user.
        QStringList arguments{QStringLiteral("-q"), QStringLiteral("-user"), db.userName()};
        // The password is passed only when the connection has one.
        if (!db.password().isEmpty())
            arguments << QStringLiteral("-password") << db.password();
        // The database name is the last argument; start() returns at once, and the tool keeps its
        // attachment while its standard input stays open.
        m_process.start(path(), arguments << db.databaseName());
    }
    // Destruction closes the input and waits, so a program that goes out of scope, or is reset
    // inside a std::optional, detaches from the database.
    ~OtherProgram() { quit(); }

    // Ends its input and waits for it to end; what it printed.
    QString quit()
    {
        // A process that never started or has already ended is not waited for; its output is still
        // collected below.
        if (m_process.state() != QProcess::NotRunning) {
            // Closing the input tells the tool that no more statements come; it then runs what it
            // has read and exits.
            m_process.closeWriteChannel();
            // Waits up to 120 seconds and kills the tool if it has not ended, so a hung tool
            // cannot hang the test.
            if (!m_process.waitForFinished(120000))
                m_process.kill();
        }
        // Standard output and error are appended together, so a refusal the engine prints on the
        // error channel is in the text the tests search; a second call returns the same text plus
        // anything printed since.
        m_output += QString::fromUtf8(m_process.readAllStandardOutput() + m_process.readAllStandardError());
        return m_output;
    }

    // Runs `sql` on a connection of its own and returns what the tool printed.
    static QString run(const QSqlDatabase &db, const QByteArray &sql)
    {
        // Runs one statement on a connection that lives only for this call: quit() closes the
        // input, so the tool runs the statement, prints, detaches and ends before run returns.
        OtherProgram program(db);
        // The line end makes the statement a complete input line for the tool.
        program.m_process.write(sql + "\n");
        return program.quit();
    }

private:
    QProcess m_process;
    QString m_output;
};

// Scripted prompts that let another program try the database while the restore stores its rows.
class ConnectingPrompts : public ScriptedPrompts {
public:
    // The copied connection handle serves only for its database name, user and password, which
    // OtherProgram reads.
    explicit ConnectingPrompts(const QSqlDatabase &db) : m_db(db) {}
    void progress(const QString &text, int value, int maximum) override
    {
        ScriptedPrompts::progress(text, value, maximum);
        // Runs the tool on the first restore progress call. m_during stays empty only if the tool
        // printed nothing, and then the next call tries again. During the restore the query must
        // be refused rather than print a row count.
        if (m_during.isEmpty() && text == BackupReader::ProgressText)
            m_during = OtherProgram::run(m_db, "SELECT 'ROWS=' || COUNT(*) FROM TRANSACT;");
    }
    // What the other program printed during the restore.
    QString during() const { return m_during; }

private:
    QSqlDatabase m_db;
    // Output of the tool's try during the restore; empty until the first restore progress call.
    QString m_during;
};

} // namespace

// Backup and restore of the whole database in one file.
class TestBackup : public QObject {
    Q_OBJECT

private slots:
    // An empty database gives the two header lines and the four column lines, and restoring that file empties
    // a database.
    void emptyDatabase()
    {
        // A new fixture starts with empty tables, so the backup holds only header and column
        // lines.
        ExchangeFixture f;
        const QString path = f.file(QStringLiteral("empty.zob"));
        // backup returns counts on success and no value on failure; the only message must be the
        // success text.
        QVERIFY(DataBackup(*f.dm).backup(path).has_value());
        QCOMPARE(f.prompts.messages(), QStringList{DataBackup::SuccessText});
        const QByteArray text = readText(path);
        // Every line, the last included, ends in CR LF; lines() keeps the CR, so each piece must
        // end in '\r'.
        QVERIFY(text.endsWith("\r\n"));
        const QList<QByteArray> list = lines(text);
        // Two header lines plus one column line each for ORGS, NAMELIST, TRANSACT and
        // FILINGHISTORY make 6.
        QCOMPARE(list.size(), 6);
        for (const QByteArray &line : list)
            QVERIFY(line.endsWith('\r'));
        QCOMPARE(list.at(0), QByteArray("!HDR\tPROD\tVER\tNAME\tDATE\r"));
        // The header's date field is the fixture clock's time in the form yyyyMMddhh:mm:ss, here
        // 2018050109:00:00, and the version field is the program's own version number.
        QCOMPARE(list.at(1), "HDR\tRAREZADA RARUZIV AZOVEDOV 2017\t" + QByteArray::number(TextUtils::versionNumber()) +
                                 "\tDATA BACKUP\t2018050109:00:00\r");
        QVERIFY(list.at(2).startsWith("!ORGS\tFILERID\tCOMMITTEETYPEID\tNAME\tADDRESS1\t"));
        QVERIFY(list.at(2).endsWith("\tFORAGAINST\tSTATUS\tTERM_DATE\tCHEMAIL\tTREMAIL\r"));
        // The column line begins with the table name and puts a TAB before each column, so its TAB
        // count equals the number of ORGS columns that RDB$RELATION_FIELDS lists: no column is
        // left out.
        QCOMPARE(list.at(2).count('\t'), f.value(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS "
                                                                "WHERE RDB$RELATION_NAME = 'ORGS'"))
                                             .toInt());
        QVERIFY(list.at(3).startsWith("!NAMELIST\tFILERID\tNAMEID\tNAMETS\tNAMETYPEID\tNAME\t"));
        QVERIFY(list.at(4).startsWith("!TRANSACT\tFILERID\tTRANSID\tTRANSTS\tMASTERTRANSID\tTRANSDATE\tAMOUNT\t"));
        QVERIFY(list.at(5).startsWith("!FILINGHISTORY\tFILINGID\tFILERID\tCYCLE\tPERIODID\t"));

        // Rows put in after the backup must all be gone once the file without rows is restored.
        fill(f);
        QVERIFY(DataBackup(*f.dm).restore(path).has_value());
        QCOMPARE(f.count(QStringLiteral("ORGS")) + f.count(QStringLiteral("NAMELIST")) +
                     f.count(QStringLiteral("TRANSACT")),
                 0);
    }

    // Every column of every table survives a backup and a restore, and a second backup of the restored
    // database is the first file again but for the time in the header.
    void roundTrip()
    {
        ExchangeFixture f;
        fill(f);
        // The snapshot has one entry per book row, 2 + 6 + 8 here, and is compared whole after the
        // restore.
        const QStringList before = f.snapshot();
        QCOMPARE(before.size(), 2 + 6 + 8);
        const QString first = f.file(QStringLiteral("first.zob"));
        const std::optional<BackupCounts> written = DataBackup(*f.dm).backup(first);
        QVERIFY(written.has_value());
        // total() of the written counts is the same 16 rows.
        QCOMPARE(written->total(), 16);

        // Something else is in the database when the file comes back.
        Sql::exec(f.db(), QStringLiteral("Execute Procedure DeleteAll;"));
        // A committee the file lacks, 999-9999, must be gone after the restore.
        f.insertFull(QStringLiteral("ORGS"), {{QStringLiteral("FILERID"), QStringLiteral("999-9999")}}, 9);
        // The moved clock later shows that the second backup's header takes the time of its own
        // writing, 2018060210:11:12.
        f.clock.set(QDateTime(QDate(2018, 6, 2), QTime(10, 11, 12)));
        // Clearing the recorded prompts lets the test see that the restore itself shows no
        // message.
        f.prompts.clear();
        const std::optional<BackupCounts> restored = DataBackup(*f.dm).restore(first);
        // On failure the recorded messages are printed to explain it.
        QVERIFY2(restored.has_value(), qPrintable(f.prompts.messages().join(QLatin1Char('\n'))));
        QCOMPARE(restored->committees, 2);
        QCOMPARE(restored->names, 6);
        QCOMPARE(restored->transactions, 8);
        QVERIFY(f.prompts.messages().isEmpty());
        // The restored books equal the snapshot taken before the backup, so every column survived.
        QCOMPARE(f.snapshot(), before);

        const QString second = f.file(QStringLiteral("second.zob"));
        QVERIFY(DataBackup(*f.dm).backup(second).has_value());
        QList<QByteArray> a = lines(readText(first));
        QList<QByteArray> b = lines(readText(second));
        // 2 header lines, 4 column lines and 16 rows make 22.
        QCOMPARE(a.size(), 2 + 4 + 16);
        // Only the header values line, index 1, may differ, and only by its date.
        QCOMPARE(b.at(1), QByteArray(a.at(1)).replace("2018050109:00:00", "2018060210:11:12"));
        // With the header values removed, the two files must match line for line.
        a.removeAt(1);
        b.removeAt(1);
        QCOMPARE(b, a);
        // The file holds the letters as UTF-8 and amounts in their short form.
        QVERIFY(readText(first).contains("Café Ångström & Søn"));
        QVERIFY(readText(first).contains("\t1234.56\t"));
    }

    // Restoring over books that hold other versions of the rows leaves exactly the file's rows: rows with a key
    // of the file take the file's values (every column, a filer ID stored with a trailing blank included), rows
    // the file does not hold are gone, and the file's other rows are added.
    void restoreOverOtherRows()
    {
        ExchangeFixture f;
        fill(f);
        const QStringList before = f.snapshot();
        const QString path = f.file(QStringLiteral("books.zob"));
        QVERIFY(DataBackup(*f.dm).backup(path).has_value());

        // Each change targets one rule of the restore: columns changed to other values or NULL, a
        // filer ID given a trailing blank, deleted rows that must return, and extra rows that must
        // go, among them a whole committee 900-0009 with a transaction.
        for (const char *change :
             {"UPDATE TRANSACT SET AMOUNT = 1, TRANSMEMO = NULL, NAMEID = 3 WHERE TRANSID = 2",
              "UPDATE NAMELIST SET NAME = 'SOMEONE ELSE', ADDRESS1 = NULL WHERE NAMEID = 1",
              "UPDATE ORGS SET NAME = 'RENAMED' WHERE FILERID = '900-0002'",
              "UPDATE TRANSACT SET FILERID = '900-0001 ' WHERE FILERID = '900-0001' AND TRANSID = 4",
              "DELETE FROM TRANSACT WHERE FILERID = '900-0002' AND TRANSID = 3",
              "DELETE FROM NAMELIST WHERE FILERID = '900-0001' AND NAMEID = 2",
              "INSERT INTO TRANSACT (FILERID, TRANSID, AMOUNT) VALUES ('900-0001', 77, 5)",
              "INSERT INTO NAMELIST (FILERID, NAMEID, NAME) VALUES ('900-0002', 9, 'EXTRA')",
              "INSERT INTO ORGS (FILERID, NAME) VALUES ('900-0009', 'OTHER')",
              "INSERT INTO TRANSACT (FILERID, TRANSID, AMOUNT) VALUES ('900-0009', 1, 5)"})
            Sql::exec(f.db(), QLatin1String(change));
        // Guards the test itself: the changes must have altered the books, or the final comparison
        // would prove nothing.
        QVERIFY(f.snapshot() != before);

        const std::optional<BackupCounts> restored = DataBackup(*f.dm).restore(path);
        QVERIFY2(restored.has_value(), qPrintable(f.prompts.messages().join(QLatin1Char('\n'))));
        // total() counts the file's 16 rows, not the rows removed or replaced.
        QCOMPARE(restored->total(), 16);
        QCOMPARE(f.snapshot(), before);
    }

    // Outer blanks of texts are not kept; a TAB, CR or LF inside a text is written as a blank so that the line
    // and its fields stay whole.
    void textsAreTrimmedAndKeepTheLine()
    {
        ExchangeFixture f;
        // smallFile is restored first, giving the books one committee with two names and two
        // transactions to change.
        writeText(f.file(QStringLiteral("small.zob")), ExchangeFixture::smallFile());
        QVERIFY(DataBackup(*f.dm).restore(f.file(QStringLiteral("small.zob"))).has_value());
        // Blanks on both sides of NAME, and a leading blank only in CITY, check trimming at each
        // end.
        Sql::exec(f.db(), QStringLiteral("UPDATE NAMELIST SET NAME = '  PADDED, NAME  ', CITY = ' Verde' "
                                         "WHERE NAMEID = 1"));
        // ASCII_CHAR(13), 10 and 9 put a CR, an LF and a TAB into the memo: FIRST, CR, LF, SECOND,
        // TAB, THIRD.
        Sql::exec(f.db(), QStringLiteral("UPDATE TRANSACT SET TRANSMEMO = 'FIRST' || ASCII_CHAR(13) || ASCII_CHAR(10) "
                                         "|| 'SECOND' || ASCII_CHAR(9) || 'THIRD' WHERE TRANSID = 1"));
        const QString path = f.file(QStringLiteral("texts.zob"));
        QVERIFY(DataBackup(*f.dm).backup(path).has_value());
        // 2 header lines, 4 column lines and 5 rows (1 committee, 2 names, 2 transactions): the
        // memo's CR, LF and TAB split neither the line nor its fields.
        QCOMPARE(lines(readText(path)).size(), 2 + 4 + 5);
        QVERIFY(DataBackup(*f.dm).restore(path).has_value());
        QCOMPARE(f.value(QStringLiteral("SELECT NAME FROM NAMELIST WHERE NAMEID = 1")).toString(),
                 QStringLiteral("PADDED, NAME"));
        QCOMPARE(f.value(QStringLiteral("SELECT CITY FROM NAMELIST WHERE NAMEID = 1")).toString(),
                 QStringLiteral("Verde"));
        // CR and LF each become one blank, so two blanks stand between FIRST and SECOND, and the
        // TAB becomes one blank before THIRD.
        QCOMPARE(f.value(QStringLiteral("SELECT TRANSMEMO FROM TRANSACT WHERE TRANSID = 1")).toString(),
                 QStringLiteral("FIRST  SECOND THIRD"));
        // The other transaction's amount, 25.5, comes through unchanged beside the memo's row.
        QCOMPARE(f.value(QStringLiteral("SELECT AMOUNT FROM TRANSACT WHERE TRANSID = 2")).toDouble(), 25.5);
    }

    // Values as the file writes them and as the reader takes them back.
    void valueForms_data()
    {
        // Each row gives a column type as an int, a value, and the exact text format() must write
        // for it; parse of that text must give the value back.
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("text");
        // Types are stored as ints here and cast back to BackupColumn::Type in valueForms.
        const int integer = int(BackupColumn::Type::Integer);
        const int amount = int(BackupColumn::Type::Float);
        const int stamp = int(BackupColumn::Type::Timestamp);
        // A null double writes an empty field.
        QTest::newRow("no value") << amount << QVariant(QMetaType::fromType<double>()) << QByteArray();
        QTest::newRow("negative integer") << integer << QVariant(-42) << QByteArray("-42");
        // Amounts drop trailing zeros: 150.0 writes 150, while 150.5 writes 150.5.
        QTest::newRow("whole amount") << amount << QVariant(150.0) << QByteArray("150");
        QTest::newRow("half") << amount << QVariant(150.5) << QByteArray("150.5");
        QTest::newRow("cents") << amount << QVariant(1234.56) << QByteArray("1234.56");
        QTest::newRow("four places") << amount << QVariant(1000000.0001) << QByteArray("1000000.0001");
        // 0.1 + 0.2 is not exactly 0.3 as a double, yet it writes as 0.3: the written form does
        // not carry the sum's last binary error.
        QTest::newRow("sum of tenths") << amount << QVariant(0.1 + 0.2) << QByteArray("0.3");
        // A timestamp at midnight writes the date alone as mm/dd/yyyy; any other time of day adds
        // hh:mm:ss on a 24-hour clock.
        QTest::newRow("midnight") << stamp << QVariant(QDateTime(QDate(2018, 5, 1), QTime(0, 0)))
                                  << QByteArray("05/01/2018");
        QTest::newRow("during the day") << stamp << QVariant(QDateTime(QDate(2018, 12, 31), QTime(13, 5, 7)))
                                        << QByteArray("12/31/2018 13:05:07");
    }

    void valueForms()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, text);
        // The column gets only the fields this test needs; the bounds span all of int, so the
        // range check admits -42.
        BackupColumn column;
        column.type = BackupColumn::Type(type);
        column.minimum = INT_MIN;
        column.maximum = INT_MAX;
        QCOMPARE(column.format(value), text);
        QString error;
        // parse reports a problem through `error` and leaves it empty on success.
        const QVariant back = column.parse(QString::fromUtf8(text), error);
        QVERIFY(error.isEmpty());
        QCOMPARE(back.isNull(), value.isNull());
        // Float values are compared with the text's own double, not the original: "0.3" reads back
        // as 0.3, which differs from 0.1 + 0.2 in the last bit.
        if (!value.isNull() && column.type == BackupColumn::Type::Float)
            QCOMPARE(back.toDouble(), QString::fromUtf8(text).toDouble());
        else if (!value.isNull())
            QCOMPARE(back, value);
    }

    // An amount reads only when a double holds it exactly: 15 significant digits at most, leading and trailing
    // zeros and the exponent apart.
    void amountDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // Counted digits: 123456789012.345 has 12 + 3 = 15 and reads, while 1234567890123.456 has
        // 13 + 3 = 16 and is refused.
        QTest::newRow("fifteen digits") << "123456789012.345" << true;
        QTest::newRow("sixteen digits") << "1234567890123.456" << false;
        QTest::newRow("sixteen whole digits") << "1234567890123456" << false;
        // Leading zeros are not counted: 0.000123456789012345 has the 15 digits 123456789012345.
        QTest::newRow("leading zeros") << "0.000123456789012345" << true;
        // Trailing zeros are not counted either: 150.500000000000000000 counts as 1505, four
        // digits.
        QTest::newRow("trailing zeros") << "150.500000000000000000" << true;
        // The exponent's digits stand apart, so 1.5e+20 counts two digits.
        QTest::newRow("exponent") << "1.5e+20" << true;
        // The sign does not help: 69.3412345678901234 has 2 + 16 = 18 digits.
        QTest::newRow("negative, too many") << "-69.3412345678901234" << false;
    }

    void amountDigits()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        BackupColumn column;
        column.type = BackupColumn::Type::Float;
        QString error;
        const QVariant value = column.parse(text, error);
        if (accepted) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(value.toDouble(), text.toDouble());
        } else {
            // The refusal message quotes the text as given, sign included.
            QCOMPARE(error, '"' + text + "\" has more than 15 significant digits, more than an amount holds exactly");
        }
    }

    // The zero date of older files is no date in a date column, whatever time of day goes with it; the day
    // after it is a date.
    void zeroDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        // 12/30/1899 is the zero date of older files, and 00/00/0000 is another form of no date;
        // both read as a null QDate.
        QTest::newRow("zero date") << "12/30/1899" << QDate();
        QTest::newRow("all zeros") << "00/00/0000" << QDate();
        // A time of day with the zero date, in 24-hour or 12-hour form, changes nothing: still no
        // date.
        QTest::newRow("zero date with a time") << "12/30/1899 9:00:07" << QDate();
        QTest::newRow("zero date, 12-hour clock") << "12/30/1899 12:00 AM" << QDate();
        // One day later is a real date, so only the exact zero day is taken as empty.
        QTest::newRow("the day after") << "12/31/1899" << QDate(1899, 12, 31);
    }

    void zeroDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        BackupColumn column;
        column.type = BackupColumn::Type::Date;
        QString error;
        const QVariant value = column.parse(text, error);
        QVERIFY(error.isEmpty());
        QCOMPARE(value.toDate(), expected);
        // What is written back reads back the same.
        const QVariant again = column.parse(QString::fromUtf8(column.format(value)), error);
        QVERIFY(error.isEmpty());
        QCOMPARE(again.toDate(), expected);
    }

    // Date and time forms of older files: a 12-hour clock, no seconds, fractions.
    void olderTimeForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        // 5/1/2018 needs no leading zeros, and 1:05:00 PM is 13:05.
        QTest::newRow("pm") << "5/1/2018 1:05:00 PM" << QDateTime(QDate(2018, 5, 1), QTime(13, 5));
        // 12:00 AM is midnight, hour 0.
        QTest::newRow("midnight am") << "05/01/2018 12:00 AM" << QDateTime(QDate(2018, 5, 1), QTime(0, 0));
        // A fraction of a second keeps its milliseconds: .5 becomes 500.
        QTest::newRow("fraction") << "05/01/2018 09:00:01.5" << QDateTime(QDate(2018, 5, 1), QTime(9, 0, 1, 500));
        // 13/01/2018 has month 13 and parses to an invalid QDateTime, as does text that is no date
        // at all.
        QTest::newRow("no date") << "13/01/2018" << QDateTime();
        QTest::newRow("not a date") << "yesterday" << QDateTime();
        // Hour 13 with PM is no 12-hour time and is refused.
        QTest::newRow("bad hour") << "05/01/2018 13:00 PM" << QDateTime();
    }

    void olderTimeForms()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        // parseDateTime is static and returns an invalid QDateTime for anything it cannot read.
        QCOMPARE(BackupColumn::parseDateTime(text), expected);
    }

    // The header checks: the same version restores; a newer version, another product or a file that is no
    // backup are refused before anything is deleted, and the open committee stays open.
    void headerChecks_data()
    {
        // Each row is a whole file plus the single message its restore must show; an empty message
        // means the restore must succeed.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        const int version = TextUtils::versionNumber();
        QTest::newRow("same version") << ExchangeFixture::smallFile() << QString();
        // One version lower restores like the same version; only a higher version is refused.
        QTest::newRow("older version") << ExchangeFixture::smallFile(ExchangeFixture::header(version - 1)) << QString();
        QTest::newRow("newer version") << ExchangeFixture::smallFile(ExchangeFixture::header(version + 1))
                                       << "Backup file is up version.  Cannot restore.\nUpgrade your software.";
        QTest::newRow("other product")
            << ExchangeFixture::smallFile(ExchangeFixture::header(version, QStringLiteral("OTHER BOOKS 2020")))
            << "Backup file is different product (OTHER BOOKS 2020).  Cannot restore.\nContact provider for more "
               "information.";
        QTest::newRow("not a backup") << QByteArray("NAME,ADDRESS\r\nDOE,1 MAIN ST\r\n")
                                      << "Error: invalid backup file\rLine 1 of the file should begin with !HDR.";
        QTest::newRow("empty file") << QByteArray()
                                    << "Error: invalid backup file\rLine 1 of the file should begin with !HDR.";
        QTest::newRow("no column line") << QByteArray(ExchangeFixture::header() + "ORGS\t900-0001\tX\r\n")
                                        << "Error: invalid backup file\rLine 3 of the file should begin with !ORGS.";
        QTest::newRow("sections out of order")
            << QByteArray(ExchangeFixture::header() + "!ORGS\tFILERID\r\n!TRANSACT\tFILERID\r\n!NAMELIST\tFILERID\r\n")
            << "Error: invalid backup file\rLine 4 of the file should begin with !NAMELIST.";
        // A column name the table does not have is refused, naming its line, 4, and the table.
        QTest::newRow("unknown column")
            << QByteArray(ExchangeFixture::header() +
                          "!ORGS\tFILERID\r\n!NAMELIST\tFILERID\tNAMEID\tSHOESIZE\r\n!TRANSACT\tFILERID\r\n")
            << "Error reading backup file.\rLine 4 of the file: the table NAMELIST has no column SHOESIZE.";

        // Files cut short: in a line, or at a line end before a section.
        const QByteArray small = ExchangeFixture::smallFile();
        // Every cut-short message starts with CutShortText and a CR before the line it names.
        const QString cutShort = BackupReader::CutShortText + QLatin1Char('\r');
        QTest::newRow("cut in the last row's amount") << cutAfter(small, "TRANSACT\t900-0001\t2\t2\t05/02/2018\t2")
                                                      << cutShort + "Line 10 of the file ends without its line end.";
        QTest::newRow("cut between CR and LF")
            << small.chopped(1) << cutShort + "Line 10 of the file ends without its line end.";
        QTest::newRow("cut in the header values")
            << cutAfter(small, "HDR\tRAREZADA RA") << cutShort + "Line 2 of the file ends without its line end.";
        QTest::newRow("cut after the header names")
            << cutAfter(small, "DATE\r\n") << cutShort + "The file ends after line 1, before the header values.";
        QTest::newRow("cut before the transactions")
            << cutAfter(small, "ACME PRINTING\r\n")
            << cutShort + "The file ends after line 7, before the !TRANSACT section.";

        // Column lines that would put values into the wrong columns or rows under no key.
        QTest::newRow("column named twice")
            << replaced(small, "\tAMOUNT\t", "\tAMOUNT\tAMOUNT\t")
            << "Error reading backup file.\rLine 8 of the file: the column AMOUNT of TRANSACT is named twice.";
        QTest::newRow("column under its old and its new name")
            << replaced(small, "\tNAMETYPEID\tNAME\r\n", "\tNAMETYPEID\tNAME\tFAX\tFAXPHONE\r\n")
            << "Error reading backup file.\rLine 5 of the file: the column FAXPHONE of NAMELIST is named twice.";
        QTest::newRow("key column missing")
            << replaced(small, "!TRANSACT\tFILERID\tTRANSID\t", "!TRANSACT\tFILERID\t")
            << "Error reading backup file.\rLine 8 of the file: the columns of TRANSACT lack its key column TRANSID.";
        // FILERID is the key column of ORGS; a column line without it is refused before any row is
        // read.
        QTest::newRow("filer ID missing")
            << replaced(small, "!ORGS\tFILERID\tNAME", "!ORGS\tNAME")
            << "Error reading backup file.\rLine 3 of the file: the columns of ORGS lack its key column FILERID.";
    }

    void headerChecks()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        ExchangeFixture f;
        // The books hold two committees with 900-0002 open, so a refused file can be seen to leave
        // both the rows and the open committee alone.
        fill(f);
        f.dm->options().setCurrentFilerId(QStringLiteral("900-0002"));
        const QStringList before = f.snapshot();
        const QString path = f.file(QStringLiteral("header.zob"));
        writeText(path, file);
        const bool restored = DataBackup(*f.dm).restore(path).has_value();
        // Accepted files hold smallFile's two transactions and its one committee, which becomes
        // the open one.
        if (message.isEmpty()) {
            QVERIFY2(restored, qPrintable(f.prompts.messages().join(QLatin1Char('\n'))));
            QCOMPARE(f.count(QStringLiteral("TRANSACT")), 2);
            QCOMPARE(f.dm->options().currentFilerId(), QStringLiteral("900-0001"));
        } else {
            QVERIFY(!restored);
            // A refused file shows exactly one message and nothing else.
            QCOMPARE(f.prompts.messages(), QStringList{message});
            QCOMPARE(f.snapshot(), before);
            QCOMPARE(f.dm->options().currentFilerId(), QStringLiteral("900-0002"));
        }
    }

    // A file that cannot be opened.
    void missingFile()
    {
        ExchangeFixture f;
        // nowhere.zob is never written in the fixture's folder, so opening it fails.
        QVERIFY(!DataBackup(*f.dm).restore(f.file(QStringLiteral("nowhere.zob"))).has_value());
        QCOMPARE(f.prompts.messages().size(), 1);
        // The message is File error, the path, a colon and then the system's reason, whose wording
        // is not checked.
        QVERIFY(f.prompts.messages().first().startsWith(QStringLiteral("File error: ") + f.file("nowhere.zob") + ": "));
    }

    // Older files name some columns differently; the names are matched without regard to case.
    void oldColumnNames()
    {
        ExchangeFixture f;
        // Old names map to current columns: CANDINCUMBENT to CANDINCUMBANT, fax and FAX to
        // FAXPHONE, CANDOFFICE to CANDOFFICEID, CandCounty to CANDCOUNTYID, ENTERED_DATE to
        // TRANSTS and MEMO to TRANSMEMO; the lower and mixed case show that case does not matter.
        const QByteArray file = ExchangeFixture::header() +
                                "!ORGS\tFILERID\tCANDINCUMBENT\tfax\tCANDOFFICE\tCandCounty\r\n"
                                "ORGS\t900-0001\tY\t602-555-0100\t12\t7\r\n"
                                "!NAMELIST\tFILERID\tNAMEID\tNAMETYPEID\tNAME\tFAX\r\n"
                                "NAMELIST\t900-0001\t1\t1\tDOE, JANE\t602-555-0199\r\n"
                                "!TRANSACT\tFILERID\tTRANSID\tENTERED_DATE\tMEMO\tAMOUNT\r\n"
                                "TRANSACT\t900-0001\t1\t04/30/2018 08:15:00\tFROM AN OLD FILE\t10\r\n";
        writeText(f.file(QStringLiteral("old.zob")), file);
        QVERIFY2(DataBackup(*f.dm).restore(f.file(QStringLiteral("old.zob"))).has_value(),
                 qPrintable(f.prompts.messages().join(QLatin1Char('\n'))));
        // One query joins the four ORGS columns with |, so a value landing in the wrong column
        // changes the string.
        QCOMPARE(f.value(QStringLiteral("SELECT CANDINCUMBANT || '|' || FAXPHONE || '|' || CANDOFFICEID || '|' || "
                                        "CANDCOUNTYID FROM ORGS"))
                     .toString(),
                 QStringLiteral("Y|602-555-0100|12|7"));
        QCOMPARE(f.value(QStringLiteral("SELECT FAXPHONE FROM NAMELIST")).toString(), QStringLiteral("602-555-0199"));
        QCOMPARE(f.value(QStringLiteral("SELECT TRANSMEMO FROM TRANSACT")).toString(),
                 QStringLiteral("FROM AN OLD FILE"));
        // ENTERED_DATE's value arrives in TRANSTS with its time of day.
        QCOMPARE(f.value(QStringLiteral("SELECT TRANSTS FROM TRANSACT")).toDateTime(),
                 QDateTime(QDate(2018, 4, 30), QTime(8, 15)));
    }

    // Repairs of each row and after the restore: missing links and stamps, name codes, the filing reminder
    // without a date, the trigger levels.
    void repairs()
    {
        ExchangeFixture f;
        // Each row lacks or misstates something the restore repairs: an empty, zero or future
        // report date, empty stamps, missing name codes, a name without a filer ID, a master link
        // that is 0 or empty, and a transaction with nothing but its key.
        const QByteArray file =
            ExchangeFixture::header() +
            "!ORGS\tFILERID\tGENREPORTFLAG\tGENREPORTDATE\tTRIGGERLEVELPRIMARY\tTRIGGERLEVELGENERAL\r\n"
            "ORGS\t900-0001\tY\t\t500\t700\r\n"
            "ORGS\t900-0002\tY\t12/30/1899\r\n"
            "ORGS\t900-0003\tY\t11/01/2018\r\n"
            "!NAMELIST\tFILERID\tNAMEID\tNAMETS\tNAMETYPEID\tNAME\tUSER4\r\n"
            "NAMELIST\t900-0001\t1\t\t1\tDOE, JANE\r\n"
            "NAMELIST\t900-0001\t2\t01/02/2018\t2\tSOME PAC\r\n"
            "NAMELIST\t900-0001\t3\t01/02/2018\t1\tDOE, JOHN\tFAM\r\n"
            "NAMELIST\t900-0001\t4\t01/02/2018\t4\tACME\r\n"
            "NAMELIST\t\t5\t01/02/2018\t4\tNO COMMITTEE\r\n"
            "!TRANSACT\tFILERID\tTRANSID\tTRANSTS\tMASTERTRANSID\tAMOUNT\r\n"
            "TRANSACT\t900-0001\t1\t\t\t10\r\n"
            "TRANSACT\t900-0001\t2\t01/02/2018\t0\t10\r\n"
            "TRANSACT\t900-0001\t3\t01/02/2018\t1\t10\r\n"
            "TRANSACT\t900-0001\t4\r\n";
        writeText(f.file(QStringLiteral("repair.zob")), file);
        // The clock fixes now at 2018-07-04 12:30, the value that empty stamps must get.
        f.clock.set(QDateTime(QDate(2018, 7, 4), QTime(12, 30)));
        QVERIFY2(DataBackup(*f.dm).restore(f.file(QStringLiteral("repair.zob"))).has_value(),
                 qPrintable(f.prompts.messages().join(QLatin1Char('\n'))));
        const QDateTime now(QDate(2018, 7, 4), QTime(12, 30));
        // GENREPORTFLAG stays Y only with a real date: 900-0001 (empty) and 900-0002 (zero date)
        // become N, while 900-0003 with 11/01/2018 stays Y.
        QCOMPARE(f.value(QStringLiteral("SELECT LIST(TRIM(FILERID) || ':' || GENREPORTFLAG, ' ') FROM "
                                        "(SELECT FILERID, GENREPORTFLAG FROM ORGS ORDER BY FILERID)"))
                     .toString(),
                 QStringLiteral("900-0001:N 900-0002:N 900-0003:Y"));
        // Trigger levels are cleared even where the file gives 500 and 700.
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ORGS WHERE TRIGGERLEVELPRIMARY IS NOT NULL OR "
                                        "TRIGGERLEVELGENERAL IS NOT NULL"))
                     .toInt(),
                 0);
        // An empty NAMETS takes the clock's time.
        QCOMPARE(f.value(QStringLiteral("SELECT NAMETS FROM NAMELIST WHERE NAMEID = 1")).toDateTime(), now);
        // USER4 comes from the name type where the file has none: type 1 gives IND and type 2 PAC;
        // a value the file gives, FAM, stays; type 4 gets none, shown as -.
        QCOMPARE(f.value(QStringLiteral("SELECT LIST(NAMEID || ':' || COALESCE(USER4, '-'), ' ') FROM "
                                        "(SELECT NAMEID, USER4 FROM NAMELIST ORDER BY NAMEID)"))
                     .toString(),
                 QStringLiteral("1:IND 2:PAC 3:FAM 4:- 5:-"));
        // A name with an empty FILERID is kept under the text <missing value> instead of being
        // dropped.
        QCOMPARE(f.value(QStringLiteral("SELECT FILERID FROM NAMELIST WHERE NAMEID = 5")).toString(),
                 QStringLiteral("<missing value>"));
        // MASTERTRANSID: empty (row 1) and 0 (row 2) become the row's own TRANSID, a given 1 (row
        // 3) stays, and a row with only its key (row 4) links to itself.
        QCOMPARE(f.value(QStringLiteral("SELECT LIST(TRANSID || ':' || MASTERTRANSID, ' ') FROM "
                                        "(SELECT TRANSID, MASTERTRANSID FROM TRANSACT ORDER BY TRANSID)"))
                     .toString(),
                 QStringLiteral("1:1 2:2 3:1 4:4"));
        // An empty or absent TRANSTS becomes the clock's time.
        QCOMPARE(f.value(QStringLiteral("SELECT TRANSTS FROM TRANSACT WHERE TRANSID = 1")).toDateTime(), now);
        QCOMPARE(f.value(QStringLiteral("SELECT TRANSTS FROM TRANSACT WHERE TRANSID = 4")).toDateTime(), now);
    }

    // A row that cannot be stored, anywhere in the file, leaves the data exactly as it was and names the
    // row and the column.
    void refusedRowKeepsTheData_data()
    {
        QTest::addColumn<QByteArray>("badRow");
        QTest::addColumn<QString>("message");
        // The bad row is the 3000th TRANSACT row. The file has 7 lines before the rows, so row t
        // stands on line t + 7, here 3007. Line: 3000 in the message counts rows of the section,
        // while the text in parentheses counts lines of the file.
        const QString line = QStringLiteral("TRANSACT, line 3007 of the file");
        // The fields are in the order FILERID, TRANSID, MASTERTRANSID, TRANSDATE, AMOUNT, NAMEID,
        // CREDITACCOUNTID, DEBITACCOUNTID, matching the column line the test writes.
        QTest::newRow("unreadable amount")
            << QByteArray("TRANSACT\t900-0001\t3000\t3000\t05/01/2018\t12,5x\t1\t100\t210")
            << "Error reading backup file.\rError parsing data: Line: 3000 Field: AMOUNT;\"12,5x\" is not a number (" +
                   line + ")";
        // 31/12/2018 has month 31 in the mm/dd/yyyy form.
        QTest::newRow("unreadable date")
            << QByteArray("TRANSACT\t900-0001\t3000\t3000\t31/12/2018\t1\t1\t100\t210")
            << "Error reading backup file.\rError parsing data: Line: 3000 Field: TRANSDATE;\"31/12/2018\" is not a "
               "date (mm/dd/yyyy) (" +
                   line + ")";
        // 99999999999 exceeds int, and the message gives the column's bounds.
        QTest::newRow("integer too large")
            << QByteArray("TRANSACT\t900-0001\t3000\t3000\t05/01/2018\t1\t99999999999\t100\t210")
            << "Error reading backup file.\rError parsing data: Line: 3000 Field: NAMEID;\"99999999999\" is out of "
               "range (-2147483648 to 2147483647) (" +
                   line + ")";
        // An empty TRANSID is refused by the restore's own check, with no engine text.
        QTest::newRow("no key") << QByteArray("TRANSACT\t900-0001\t\t3000\t05/01/2018\t1\t1\t100\t210")
                                << "Error reading backup file.\rError on line: 3000\r" + line +
                                       ": no value for TRANSID";
        // TRANSID 2999 is already the key of row 2999, so the engine refuses the row; only the
        // message's start is fixed, and the engine's words follow the colon and blank.
        QTest::newRow("duplicate key") << QByteArray("TRANSACT\t900-0001\t2999\t3000\t05/01/2018\t1\t1\t100\t210")
                                       << "Error reading backup file.\rError on line: 3000\r" + line + ": ";
        // The same 18-digit amount as in amountDigits, now refused in the middle of a restore.
        QTest::newRow("amount beyond a double's digits")
            << QByteArray("TRANSACT\t900-0001\t3000\t3000\t05/01/2018\t69.3412345678901234\t1\t100\t210")
            << "Error reading backup file.\rError parsing data: Line: 3000 Field: AMOUNT;\"69.3412345678901234\" has "
               "more than 15 significant digits, more than an amount holds exactly (" +
                   line + ")";
    }

    void refusedRowKeepsTheData()
    {
        QFETCH(QByteArray, badRow);
        QFETCH(QString, message);
        ExchangeFixture f;
        fill(f);
        // The open committee and the run start time are recorded, so the test can see that neither
        // changes when the restore fails.
        f.dm->options().setCurrentFilerId(QStringLiteral("900-0001"));
        const QDateTime runStart = f.dm->runStartTime();
        const QStringList before = f.snapshot();
        QByteArray file = ExchangeFixture::header() +
                          "!ORGS\tFILERID\tNAME\r\nORGS\t900-0001\tBIG COMMITTEE\r\n"
                          "!NAMELIST\tFILERID\tNAMEID\tNAMETYPEID\tNAME\r\nNAMELIST\t900-0001\t1\t1\tDOE, JANE\r\n"
                          "!TRANSACT\tFILERID\tTRANSID\tMASTERTRANSID\tTRANSDATE\tAMOUNT\tNAMEID\tCREDITACCOUNTID\t"
                          "DEBITACCOUNTID\r\n";
        // 3100 rows put the bad row well inside the file, with 100 good rows after it, so the
        // refusal cannot depend on the row being last; every other row has TRANSID = MASTERTRANSID
        // = t.
        for (int t = 1; t <= 3100; ++t)
            file += t == 3000 ? badRow + "\r\n"
                              : "TRANSACT\t900-0001\t" + QByteArray::number(t) + '\t' + QByteArray::number(t) +
                                    "\t05/01/2018\t10\t1\t100\t210\r\n";
        writeText(f.file(QStringLiteral("bad.zob")), file);
        QVERIFY(!DataBackup(*f.dm).restore(f.file(QStringLiteral("bad.zob"))).has_value());
        QCOMPARE(f.prompts.messages().size(), 1);
        // A message ending in ": " marks the duplicate-key case, where the engine's text follows
        // and only the prefix is compared.
        if (message.endsWith(QLatin1String(": ")))
            QVERIFY2(f.prompts.messages().first().startsWith(message), qPrintable(f.prompts.messages().first()));
        else
            QCOMPARE(f.prompts.messages().first(), message);
        // Rows stored before the bad row must not remain: the books equal the snapshot.
        QCOMPARE(f.snapshot(), before);
        QCOMPARE(f.dm->options().currentFilerId(), QStringLiteral("900-0001"));
        // A successful restore resets runStartTime, as afterRestore shows; a failed one must not.
        QCOMPARE(f.dm->runStartTime(), runStart);
    }

    // Files of older editions are Windows-1252; this program writes UTF-8 and reads both.
    void characterSets_data()
    {
        QTest::addColumn<QByteArray>("name");
        // The two rows hold the same name in the two encodings, and both must read as the text
        // characterSets expects.
        QTest::newRow("windows-1252") << QByteArray("CAF\xC9 DE LA PA\xCEX \x93QUOTED\x94");
        QTest::newRow("utf-8") << QByteArray("CAF\xC3\x89 DE LA PA\xC3\x8EX \xE2\x80\x9CQUOTED\xE2\x80\x9D");
    }

    void characterSets()
    {
        QFETCH(QByteArray, name);
        ExchangeFixture f;
        QByteArray file = ExchangeFixture::smallFile();
        // The name replaces DOE, JANE in smallFile, so NAMEID 1 carries it.
        file.replace("DOE, JANE", name);
        writeText(f.file(QStringLiteral("letters.zob")), file);
        // No encoding is given to restore; it must read either file.
        QVERIFY(DataBackup(*f.dm).restore(f.file(QStringLiteral("letters.zob"))).has_value());
        QCOMPARE(f.value(QStringLiteral("SELECT NAME FROM NAMELIST WHERE NAMEID = 1")).toString(),
                 QStringLiteral("CAFÉ DE LA PAÎX “QUOTED”"));
    }

    // After a restore every row counts as changed in this run; a file with one committee makes it current,
    // one with several leaves none current; the file name is remembered.
    void afterRestore()
    {
        ExchangeFixture f;
        fill(f);
        // two.zob holds both of fill's committees and is the last backup written, so the options
        // remember it.
        const QString two = f.file(QStringLiteral("two.zob"));
        QVERIFY(DataBackup(*f.dm).backup(two).has_value());
        writeText(f.file(QStringLiteral("one.zob")), ExchangeFixture::smallFile());
        f.dm->options().setCurrentFilerId(QStringLiteral("900-0002"));
        // Before the restore, the run start time is a real time of this run, after 2000.
        QVERIFY(f.dm->runStartTime() > QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
        QVERIFY(DataBackup(*f.dm).restore(f.file(QStringLiteral("one.zob"))).has_value());
        // The restore moves the run start back to 1960-01-01 00:00, the value that makes every row
        // count as changed.
        QCOMPARE(f.dm->runStartTime(), QDateTime(QDate(1960, 1, 1), QTime(0, 0)));
        // one.zob holds a single committee, 900-0001, which becomes current in place of 900-0002.
        QCOMPARE(f.dm->options().currentFilerId(), QStringLiteral("900-0001"));
        // The remembered name stays the last backup's: the Backup dialog must not offer the file restored.
        QCOMPARE(f.dm->options().backupFile(), two);
        QVERIFY(DataBackup(*f.dm).restore(two).has_value());
        // two.zob holds two committees, so none is current and the ID is an empty QString.
        QCOMPARE(f.dm->options().currentFilerId(), QString());
    }

    // Before replacing anything the restore shows what the file holds beside what the database holds and asks:
    // No leaves the data as it was, Yes restores.
    void restoreAsksWithTheComparison()
    {
        ExchangeFixture f;
        fill(f);
        const QStringList before = f.snapshot();
        const QString path = f.file(QStringLiteral("small.zob"));
        writeText(path, ExchangeFixture::smallFile());
        // The database's newest transaction date is read instead of written down, so the test does
        // not depend on the dates fill gives; shortDate forms it as the question shows it.
        const QString newest =
            TextUtils::shortDate(f.value(QStringLiteral("SELECT MAX(TRANSDATE) FROM TRANSACT")).toDateTime().date());
        // The scripted prompts give this path to the file dialog and No to the question.
        f.prompts.queueFileName(path);
        f.prompts.queueAnswer(Prompts::No);
        // interactiveRestore returns false when the answer is No.
        QVERIFY(!DataBackup(*f.dm).interactiveRestore());
        // The comparison has one line per count plus the newest date, each ended by CR, then an
        // empty line, then the question.
        QCOMPARE(f.prompts.questions(), QStringList{"Committees: 1 in the file, 2 in the database now\r"
                                                    "Names: 2 in the file, 6 in the database now\r"
                                                    "Transactions: 2 in the file, 8 in the database now\r"
                                                    "Newest transaction: 05/02/2018 in the file, " +
                                                    newest + " in the database now\r\r" + DataBackup::ReplaceQuestion});
        QVERIFY(f.prompts.messages().isEmpty());
        QCOMPARE(f.snapshot(), before);

        // With Yes the same file replaces the books, and smallFile's two transactions remain.
        f.prompts.clear();
        f.prompts.queueFileName(path);
        f.prompts.queueAnswer(Prompts::Yes);
        QVERIFY(DataBackup(*f.dm).interactiveRestore());
        QCOMPARE(f.count(QStringLiteral("TRANSACT")), 2);

        // A file without transactions over the restored books.
        const QString empty = f.file(QStringLiteral("empty.zob"));
        // A file with column lines and no rows: the comparison counts 0 and shows none as the
        // newest date, beside the 1 committee, 2 names and 2 transactions restored above.
        writeText(empty, ExchangeFixture::header() +
                             "!ORGS\tFILERID\r\n!NAMELIST\tFILERID\tNAMEID\r\n!TRANSACT\tFILERID\tTRANSID\r\n");
        f.prompts.clear();
        f.prompts.queueFileName(empty);
        f.prompts.queueAnswer(Prompts::No);
        QVERIFY(!DataBackup(*f.dm).interactiveRestore());
        // section(..., 0, 3) keeps the first four CR-separated lines, which is the comparison
        // without the question.
        QCOMPARE(f.prompts.questions().first().section(QLatin1Char('\r'), 0, 3),
                 QStringLiteral("Committees: 0 in the file, 1 in the database now\r"
                                "Names: 0 in the file, 2 in the database now\r"
                                "Transactions: 0 in the file, 2 in the database now\r"
                                "Newest transaction: none in the file, 05/02/2018 in the database now"));
    }

    void refusedWhileOthersAreConnected_data()
    {
        // true: the other program attaches before the restore starts; false: it attaches from
        // within the confirmation callback.
        QTest::addColumn<bool>("beforeTheQuestion");
        QTest::newRow("connected before the restore") << true;
        QTest::newRow("connected while the question is asked") << false;
    }

    // With another program connected to the database, the restore names it (user, program, computer) and changes
    // nothing, whether the program was there when the restore began or connected while the user was asked.
    void refusedWhileOthersAreConnected()
    {
        QFETCH(bool, beforeTheQuestion);
        // Both cases need the command-line tool; without it the test skips instead of failing.
        if (OtherProgram::path().isEmpty())
            QSKIP("isql-fb (firebird3.0-utils) is not installed");
        ExchangeFixture f;
        fill(f);
        const QStringList before = f.snapshot();
        const QString path = f.file(QStringLiteral("small.zob"));
        writeText(path, ExchangeFixture::smallFile());
        // connected is true while the engine lists attachments other than the fixture's own.
        const auto connected = [&f] { return !Database::otherAttachments(f.db()).isEmpty(); };

        std::optional<OtherProgram> other;
        if (beforeTheQuestion) {
            // emplace starts the tool, and QTRY_VERIFY_WITH_TIMEOUT polls for up to 120 seconds
            // while it attaches.
            other.emplace(f.db());
            QTRY_VERIFY_WITH_TIMEOUT(connected(), 120000);
        }
        bool asked = false;
        // The restore calls this in place of asking the user. In the second case it starts the
        // tool here and answers yes only once the tool has attached, so the restore must look for
        // other programs again after the question.
        const auto confirm = [&](const QString &) {
            asked = true;
            if (!other) {
                other.emplace(f.db());
                return QTest::qWaitFor(connected, 120000);
            }
            return true;
        };
        // confirm is passed as the third argument, replacing the interactive question.
        QVERIFY(!DataBackup(*f.dm).restore(path, {}, confirm).has_value());
        // The question comes only when nobody was attached at the start; with the tool already
        // there, the restore refuses before asking.
        QCOMPARE(asked, !beforeTheQuestion);
        QCOMPARE(f.prompts.messages().size(), 1);
        // The message is three CR-separated lines: InUseText, the attachment, and
        // NothingChangedText.
        const QStringList lines = f.prompts.messages().first().split(QLatin1Char('\r'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.first(), DataBackup::InUseText);
        // Locally the attachment's computer reads "this computer"; on a server any name is
        // accepted.
        const QString computer =
            TestDataFolder::server().isEmpty() ? QStringLiteral("this computer") : QStringLiteral(".+");
        // The attachment line names the user SYSDBA, the tool's path ending in isql-fb, its
        // process number and the computer.
        QVERIFY2(QRegularExpression(QStringLiteral("^SYSDBA: \\S*isql-fb \\(process [0-9]+\\) on %1$").arg(computer))
                     .match(lines.at(1))
                     .hasMatch(),
                 qPrintable(lines.at(1)));
        QCOMPARE(lines.last(), DataBackup::NothingChangedText);
        QCOMPARE(f.snapshot(), before);

        // The other program still works, and once it is gone the restore goes through.
        other.reset();
        // Resetting the optional ends the tool through its destructor; the engine may drop the
        // attachment a little later, hence the polling.
        QTRY_VERIFY_WITH_TIMEOUT(!connected(), 120000);
        f.prompts.clear();
        // With no other program attached, the same file restores.
        QVERIFY(DataBackup(*f.dm).restore(path).has_value());
        QCOMPARE(f.count(QStringLiteral("TRANSACT")), 2);
    }

    // While the restore stores its rows no other program can connect; afterwards every program sees the restored
    // books, and the process's connections to the database work again as before.
    void restoreHasTheDatabaseToItself()
    {
        if (OtherProgram::path().isEmpty())
            QSKIP("isql-fb (firebird3.0-utils) is not installed");
        ExchangeFixture f;
        fill(f);
        const QString path = f.file(QStringLiteral("small.zob"));
        writeText(path, ExchangeFixture::smallFile());
        // Before the restore the tool can connect and sees fill's 8 transactions.
        QVERIFY(
            OtherProgram::run(f.db(), "SELECT 'ROWS=' || COUNT(*) FROM TRANSACT;").contains(QStringLiteral("ROWS=8")));

        // A second data module with its own prompts and connection does the restore, so its
        // reconnection can be checked apart from the fixture's.
        ConnectingPrompts prompts(f.db());
        Tdm restoring(prompts, f.clock);
        QVERIFY(restoring.start());
        // followOtherWriters subscribes the connection to the ledger event; the check after the
        // restore shows that the subscription is back on the reopened connection.
        restoring.followOtherWriters();
        QVERIFY(DataBackup(restoring).restore(path).has_value());
        // The connection was opened again, and still hears of other programs' commits.
        QCOMPARE(restoring.qeldb().driver()->subscribedToNotifications(),
                 QStringList{QLatin1String(DataModule::LedgerEvent)});
        QVERIFY2(prompts.messages().isEmpty(), qPrintable(prompts.messages().join(QLatin1Char('\n'))));
        // The tool tried during the restore's progress: the engine's refusal mentions shutdown,
        // and no row count was printed.
        QVERIFY2(prompts.during().contains(QStringLiteral("shutdown")), qPrintable(prompts.during()));
        QVERIFY2(!prompts.during().contains(QStringLiteral("ROWS=")), qPrintable(prompts.during()));

        // After the restore a new tool run sees smallFile's 2 transactions.
        const QString after = OtherProgram::run(f.db(), "SELECT 'ROWS=' || COUNT(*) FROM TRANSACT;");
        QVERIFY2(after.contains(QStringLiteral("ROWS=2")), qPrintable(after));
        QCOMPARE(f.count(QStringLiteral("TRANSACT")), 2);
        // The restoring module's own connection reads the new books: 2 names.
        QCOMPARE(Sql::scalar(restoring.qeldb(), QStringLiteral("SELECT COUNT(*) FROM NAMELIST")).toInt(), 2);
    }

    // On a server, a user who is neither the database's owner nor its administrator cannot have the database alone:
    // the engine's refusal passes on, and that user's connection is open again as before.
    void exclusiveUseRefusedToOrdinaryUsers()
    {
        if (TestDataFolder::server().isEmpty())
            QSKIP("only a database server knows users");
        ExchangeFixture f;
        // CREATE OR ALTER also accepts a user left from an earlier run; the scope guard drops the
        // user when the function ends.
        Sql::exec(f.db(), QStringLiteral("CREATE OR ALTER USER QELTREASURER PASSWORD 'treasurer'"));
        const auto dropUser = qScopeGuard([&f] { Sql::exec(f.db(), QStringLiteral("DROP USER QELTREASURER")); });
        ConnectionParams params;
        params.databasePath = f.db().databaseName();
        params.userName = QStringLiteral("QELTREASURER");
        params.password = QStringLiteral("treasurer");
        {
            // The treasurer's own named connection, opened with the new user's password.
            QSqlDatabase treasurer = Database::open(QStringLiteral("treasurer"), params);
            QString refusal;
            // The constructor throws QelError when the engine refuses, so the object is never used
            // past construction.
            try {
                BackupExclusiveUse alone(treasurer);
            } catch (const QelError &e) {
                refusal = e.text();
            }
            // The engine's refusal, which mentions shutdown, is passed on.
            QVERIFY2(refusal.contains(QStringLiteral("shutdown")), qPrintable(refusal));
            // The connection must be open again and still belong to QELTREASURER, so the failed
            // try left the user where it started.
            QVERIFY(treasurer.isOpen());
            QCOMPARE(
                Sql::scalar(treasurer, QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).toString().trimmed(),
                QStringLiteral("QELTREASURER"));
            // The fixture's own connection reads the shutdown mode unchanged at 0.
            QCOMPARE(Sql::scalar(f.db(), QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE")).toInt(), 0);
            // The connection is closed, and its handle leaves scope before removeDatabase, as Qt
            // needs no QSqlDatabase still using a connection it removes.
            treasurer.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("treasurer"));
    }

    // A restore whose program was killed leaves the database to a single user: the next program that connects
    // gives it back to everyone.
    void leftoverSingleUserIsLifted()
    {
        ExchangeFixture f;
        QSqlDatabase db = f.db();
        db.close();
        // This leaves the database as a killed restore would: single-user, with no program left to
        // lift it.
        Database::setAccess(db, Database::Access::SingleUser);
        ScriptedPrompts prompts;
        Tdm next(prompts, f.clock);
        // Starting a new data module must give the database back to everyone: its connection reads
        // shutdown mode 0.
        QVERIFY(next.start());
        QCOMPARE(Sql::scalar(next.qeldb(), QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE")).toInt(), 0);
        // The fixture's connection can open again, a second attachment that single-user access
        // would refuse.
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        // The books are untouched, and the new fixture had none.
        QCOMPARE(f.count(QStringLiteral("ORGS")), 0);
    }

    // A program that connects while a restore has the database to itself is told so, not only the engine's word.
    void connectingDuringARestoreIsTold()
    {
        ExchangeFixture f;
        QSqlDatabase db = f.db();
        db.close();
        // The reopened fixture connection plays the restoring program that holds the database
        // alone.
        Database::setAccess(db, Database::Access::SingleUser);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        ConnectionParams params;
        params.databasePath = db.databaseName();
        params.userName = db.userName();
        params.password = db.password();
        QString refusal;
        // A second connection throws QelError, with the program's own words added to the engine's.
        try {
            Database::open(QStringLiteral("latecomer"), params);
        } catch (const QelError &e) {
            refusal = e.text();
        }
        // The named connection is removed whether or not it opened.
        QSqlDatabase::removeDatabase(QStringLiteral("latecomer"));
        QVERIFY2(refusal.contains(QStringLiteral("Another program has the database to itself while it restores a "
                                                 "backup")),
                 qPrintable(refusal));
        db.close();
        // Shared access is set again, so the fixture's later use and cleanup find the database
        // open to all.
        Database::setAccess(db, Database::Access::Shared);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    }

    // The filing history travels in a section after the transactions, the filed PDF and the other stored bytes
    // kept byte for byte; a file of an older version, without that section, restores the books with no history.
    void filingHistory()
    {
        ExchangeFixture f;
        fill(f);
        // Every byte value, line ends and TABs among them, over more than one blob segment.
        QByteArray pdf("%PDF-1.4\r\n");
        // i * 7 % 256 runs through all 256 byte values in every 256 steps, because 7 is odd, so
        // TAB, CR and LF appear again and again across 70000 bytes.
        for (int i = 0; i < 70000; ++i)
            pdf += char(i * 7 % 256);
        // Inserts one filing of 900-0001 with the given ID, AMENDS, SUMMARY and PDF. RECEIPT is
        // R-<id>, and FILED_DATE is April 10 plus the ID at 14:05:06, so filing 1 is filed on
        // April 11.
        const auto insert = [&f](int id, const QVariant &amends, const QByteArray &summary, const QByteArray &file) {
            QSqlQuery query(f.db());
            QVERIFY(query.prepare(QStringLiteral(
                "INSERT INTO FILINGHISTORY (FILINGID, FILERID, CYCLE, PERIODID, CUSTOMREPORT, REPORTNAME, "
                "CYCLESTARTDATE, BEGINDATE, ENDDATE, RECEIPT, FILED_DATE, FILED_USER, AMENDS, SUMMARY, ROWPRINTS, PDF) "
                "VALUES (?, '900-0001', 2018, 2, 'N', '2018 1st Quarter Report', '01/01/2017', '01/01/2018', "
                "'03/31/2018', ?, ?, 'SYSDBA', ?, ?, ?, ?)")));
            query.addBindValue(id);
            query.addBindValue(QStringLiteral("R-%1").arg(id));
            query.addBindValue(QDateTime(QDate(2018, 4, 10 + id), QTime(14, 5, 6)));
            query.addBindValue(amends);
            query.addBindValue(summary);
            // ROWPRINTS holds TABs and a CR LF, unless the summary is null, in which case it is
            // null too.
            query.addBindValue(summary.isNull() ? QByteArray() : QByteArray("a\tb\r\nc"));
            query.addBindValue(file);
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        };
        // Filing 1 amends nothing (a null int) and holds the large PDF; filing 2 amends filing 1
        // and has no summary or row prints.
        insert(1, QVariant(QMetaType::fromType<int>()), QByteArray("1234.56\t150\r\n"), pdf);
        insert(2, 1, QByteArray(), QByteArray("%PDF-1.4 amended"));
        // Renders each FILINGHISTORY row as |-joined fields, with bytes in hex and NULL spelled
        // out, so binary columns compare exactly.
        const auto history = [&f] {
            QStringList rows;
            QSqlQuery query = Sql::select(f.db(), QStringLiteral("SELECT * FROM FILINGHISTORY ORDER BY FILINGID"));
            while (query.next()) {
                QStringList row;
                for (int i = 0; i < query.record().count(); ++i) {
                    const QVariant v = query.value(i);
                    row << (v.isNull()                            ? QStringLiteral("NULL")
                            : v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                  : v.toString());
                }
                rows << row.join(QLatin1Char('|'));
            }
            return rows;
        };
        const QStringList books = f.snapshot();
        const QStringList filed = history();
        QCOMPARE(filed.size(), 2);
        // PDF is the last column, so the row's text ends with the PDF's hex.
        QVERIFY(filed.first().endsWith(QString::fromLatin1(pdf.toHex())));

        const QString path = f.file(QStringLiteral("history.zob"));
        const std::optional<BackupCounts> written = DataBackup(*f.dm).backup(path);
        QVERIFY(written.has_value());
        QCOMPARE(written->filings, 2);
        const QByteArray file = readText(path);
        // The section begins on a line of its own, right after a CR LF.
        const qsizetype section = file.indexOf("\r\n!FILINGHISTORY\tFILINGID\tFILERID\t");
        // It must come after the last transaction row.
        QVERIFY(section > file.lastIndexOf("\r\nTRANSACT\t"));
        // From the section on there are 3 lines, the column line and one per filing: the PDF's CR,
        // LF and TAB bytes break no line.
        QCOMPARE(lines(file.mid(section + 2)).size(), 3);

        // Before the restore the history differs in three ways: filing 2 is gone, filing 1 is
        // changed and a filing 3 is added. The restore must bring back exactly the two filings
        // written.
        Sql::exec(f.db(), QStringLiteral("DELETE FROM FILINGHISTORY WHERE FILINGID = 2"));
        Sql::exec(f.db(), QStringLiteral("UPDATE FILINGHISTORY SET PDF = NULL, RECEIPT = 'X' WHERE FILINGID = 1"));
        insert(3, 1, QByteArray("other"), QByteArray("%PDF"));
        const std::optional<BackupCounts> restored = DataBackup(*f.dm).restore(path);
        QVERIFY(restored.has_value());
        QCOMPARE(restored->filings, 2);
        QCOMPARE(history(), filed);
        QCOMPARE(f.snapshot(), books);

        // The same file as an older version wrote it.
        const QString older = f.file(QStringLiteral("older.zob"));
        // The file cut right after the CR LF that ends the last transaction row, which is a file
        // without the section.
        writeText(older, file.left(section + 2));
        const std::optional<BackupCounts> withoutHistory = DataBackup(*f.dm).restore(older);
        QVERIFY(withoutHistory.has_value());
        QCOMPARE(withoutHistory->filings, 0);
        // A file without the section empties the history instead of keeping the rows already
        // there.
        QCOMPARE(history(), QStringList());
        QCOMPARE(f.snapshot(), books);
    }

    // The status windows of the backup and the restore carry their own captions.
    void statusCaptions()
    {
        ExchangeFixture f;
        fill(f);
        const QString path = f.file(QStringLiteral("captions.zob"));
        QVERIFY(DataBackup(*f.dm).backup(path).has_value());
        // Backup progress shows a text for each table, such as Writing Transactions Data.
        QVERIFY(f.prompts.progressTexts().contains(QStringLiteral("Writing Transactions Data")));
        // The set removes repeats, so every progress caption of the backup must be the backup's
        // caption.
        QCOMPARE(QSet<QString>(f.prompts.progressCaptions().cbegin(), f.prompts.progressCaptions().cend()),
                 QSet<QString>{DataBackup::BackupStatusCaption});
        f.prompts.clear();
        QVERIFY(DataBackup(*f.dm).restore(path).has_value());
        QVERIFY(f.prompts.progressTexts().contains(BackupReader::ProgressText));
        // The restore uses only its own caption.
        QCOMPARE(QSet<QString>(f.prompts.progressCaptions().cbegin(), f.prompts.progressCaptions().cend()),
                 QSet<QString>{DataBackup::RestoreStatusCaption});
    }

    // The Backup dialog offers the last backup's name, never the file last restored; the Restore dialog offers
    // the last backup as well.
    void defaultFileNames()
    {
        ExchangeFixture f;
        // The suggested name of the last file dialog shown.
        const auto offered = [&f] { return f.prompts.entries().last().suggested; };
        // With no file name queued, the dialog is cancelled and nothing is written, yet the
        // suggestion is still recorded.
        QVERIFY(!DataBackup(*f.dm).interactiveBackup());
        QCOMPARE(offered(), DataBackup::DefaultBackupName);
        QVERIFY(!DataBackup(*f.dm).interactiveRestore());
        QCOMPARE(offered(), DataBackup::DefaultRestoreName);

        // A successful backup to mine.zob is remembered, and the restore of other.zob after it
        // must not replace that name.
        f.prompts.queueFileName(f.file(QStringLiteral("mine.zob")));
        QVERIFY(DataBackup(*f.dm).interactiveBackup());
        writeText(f.file(QStringLiteral("other.zob")), ExchangeFixture::smallFile());
        QVERIFY(DataBackup(*f.dm).restore(f.file(QStringLiteral("other.zob"))).has_value());
        QVERIFY(!DataBackup(*f.dm).interactiveBackup());
        QCOMPARE(offered(), f.file(QStringLiteral("mine.zob")));
        QVERIFY(!DataBackup(*f.dm).interactiveRestore());
        QCOMPARE(offered(), f.file(QStringLiteral("mine.zob")));
    }

    // The database server stops in the middle of a restore: the message says that the connection failed and that
    // the file is not at fault, and once the server is back the data is as it was.
    void serverStopsDuringTheRestore()
    {
        if (!TestServer::isAvailable())
            QSKIP("the Firebird server package (firebird3.0-server) is not installed");
        TestServer server;
        // Starts a server of the test's own, which ServerStoppingPrompts can stop.
        QVERIFY2(server.start(), qPrintable(server.lastOutput()));
        TestDataFolder folder;
        folder.createDatabase();
        IniFile ini(folder.settingsPath());
        // The settings point the program at the server as host, colon, database path.
        ini.writeString(QStringLiteral("db"), QStringLiteral("path"), server.host() + QLatin1Char(':') + folder.path());
        QVERIFY(ini.updateFile());
        // The old password variable is saved, and the guard puts it back at the end, or unsets it
        // if it was empty.
        const QByteArray oldPassword = qgetenv(Database::PasswordVariable);
        qputenv(Database::PasswordVariable, server.password().toUtf8());
        const auto restorePassword = qScopeGuard([&oldPassword] {
            if (oldPassword.isEmpty())
                qunsetenv(Database::PasswordVariable);
            else
                qputenv(Database::PasswordVariable, oldPassword);
        });

        // 2000 transaction rows make the restore long enough to pass the halfway progress.
        QByteArray file = ExchangeFixture::header() +
                          "!ORGS\tFILERID\tNAME\r\nORGS\t900-0001\tFROM THE FILE\r\n"
                          "!NAMELIST\tFILERID\tNAMEID\tNAME\r\nNAMELIST\t900-0001\t1\tDOE, JANE\r\n"
                          "!TRANSACT\tFILERID\tTRANSID\tTRANSDATE\tAMOUNT\tNAMEID\r\n";
        for (int t = 1; t <= 2000; ++t)
            file += "TRANSACT\t900-0001\t" + QByteArray::number(t) + "\t05/01/2018\t10\t1\r\n";
        const QString path = folder.path() + QStringLiteral("whole.zob");
        writeText(path, file);

        FakeClock clock{QDateTime(QDate(2018, 5, 1), QTime(9, 0))};
        {
            // The data module lives in this block, so its connection is gone before the server
            // starts again.
            ServerStoppingPrompts prompts(server);
            Tdm dm(prompts, clock);
            QVERIFY(dm.start());
            // A committee 123-4567 that is not in the file; it must still be there after the
            // failed restore.
            Fixtures::insertCommittee(dm.qeldb(), QStringLiteral("123-4567"));
            QVERIFY(!DataBackup(dm).restore(path).has_value());
            QVERIFY(prompts.stopped());
            QVERIFY(!prompts.messages().isEmpty());
            const QString message = prompts.messages().first();
            // The message starts with ConnectionFailedText, names the server's host, and does not
            // blame the file.
            QVERIFY2(message.startsWith(DataBackup::ConnectionFailedText), qPrintable(message));
            QVERIFY2(message.contains(QStringLiteral("127.0.0.1")), qPrintable(message));
            QVERIFY2(!message.contains(BackupReader::ReadErrorText), qPrintable(message));
        }
        QVERIFY2(server.start(), qPrintable(server.lastOutput()));
        ScriptedPrompts quiet;
        Tdm after(quiet, clock);
        QVERIFY(after.start());
        // With the server back, no row of the file was kept: no transactions, and only the
        // committee from before.
        QCOMPARE(Sql::scalar(after.qeldb(), QStringLiteral("SELECT COUNT(*) FROM TRANSACT")).toInt(), 0);
        QCOMPARE(Sql::scalar(after.qeldb(), QStringLiteral("SELECT TRIM(FILERID) FROM ORGS")).toString(),
                 QStringLiteral("123-4567"));
    }

    // A backup that cannot be written leaves nothing behind, and an existing file is kept whole.
    void failedBackup()
    {
        ExchangeFixture f;
        fill(f);
        // A folder that cannot be made: its parent is a file.
        writeText(f.file(QStringLiteral("plain")), "not a folder");
        const QString unwritable = f.file(QStringLiteral("plain/backup.zob"));
        QVERIFY(!DataBackup(*f.dm).backup(unwritable).has_value());
        QCOMPARE(f.prompts.messages().size(), 1);
        QVERIFY(f.prompts.messages().first().startsWith(DataBackup::WriteErrorText));
        // The message carries a reason after WriteErrorText.
        QVERIFY(f.prompts.messages().first().size() > DataBackup::WriteErrorText.size());
        // The chosen name is remembered even though the backup failed.
        QCOMPARE(f.dm->options().backupFile(), unwritable);

        // The database fails in the middle of the file: the good file of yesterday stays as it was.
        QDir().mkpath(f.file(QStringLiteral("keep")));
        const QString good = f.file(QStringLiteral("keep/data.zob"));
        writeText(good, "yesterday's backup");
        f.prompts.clear();
        // The computed column divides by zero for TRANSID 3, which each of fill's committees has,
        // so reading the transactions fails in the middle of the file.
        Sql::exec(f.db(), QStringLiteral("ALTER TABLE TRANSACT ADD BROKEN COMPUTED BY (1 / (TRANSID - 3))"));
        QVERIFY(!DataBackup(*f.dm).backup(good).has_value());
        QCOMPARE(f.prompts.messages().size(), 1);
        QVERIFY(f.prompts.messages().first().startsWith(DataBackup::WriteErrorText));
        // The earlier file keeps its content, and the folder holds only data.zob, hidden files
        // included: no partial or temporary file remains.
        QCOMPARE(readText(good), QByteArray("yesterday's backup"));
        QCOMPARE(QDir(f.file(QStringLiteral("keep"))).entryList(QDir::Files | QDir::Hidden), QStringList{"data.zob"});
    }

    // The Backup dialog: a name without an extension gets ".zob"; an existing file is overwritten only on Yes,
    // No shows the dialog again; Cancel writes nothing.
    void interactiveBackup()
    {
        ExchangeFixture f;
        const QString existing = f.file(QStringLiteral("old.zob"));
        writeText(existing, "old");
        // Queued in order: the existing file, No to overwriting it, then fresh.
        f.prompts.queueFileName(existing);
        f.prompts.queueAnswer(Prompts::No);
        f.prompts.queueFileName(f.file(QStringLiteral("fresh")));
        QVERIFY(DataBackup(*f.dm).interactiveBackup());
        // Only one overwrite question, because fresh.zob did not exist.
        QCOMPARE(f.prompts.questions(), QStringList{DataBackup::OverwriteQuestion});
        // The save dialog was shown twice, once for each queued name.
        QCOMPARE(f.prompts.count(QStringLiteral("save")), 2);
        QCOMPARE(readText(existing), QByteArray("old"));
        // fresh gets the .zob extension and a backup beginning with !HDR.
        QVERIFY(readText(f.file(QStringLiteral("fresh.zob"))).startsWith("!HDR"));
        QCOMPARE(f.dm->options().backupFile(), f.file(QStringLiteral("fresh.zob")));

        f.prompts.clear();
        // With Yes the existing file is overwritten by a backup.
        f.prompts.queueFileName(existing);
        f.prompts.queueAnswer(Prompts::Yes);
        QVERIFY(DataBackup(*f.dm).interactiveBackup());
        QVERIFY(readText(existing).startsWith("!HDR"));

        f.prompts.clear();
        // Nothing queued means the dialog is cancelled: false, and no message.
        QVERIFY(!DataBackup(*f.dm).interactiveBackup());
        QVERIFY(f.prompts.messages().isEmpty());
    }
};

QEL_TEST(TestBackup)
#include "tst_backup.moc"
