/*
 * Drives NamesImport end to end against a fresh NameDataFixture database: each case writes a
 * tab-separated file into the fixture's folder, runs the import, then checks the Result counters,
 * the NAMELIST rows of filer 123-4567, the log lines and log file, and the prompts the fixture
 * recorded. The data-driven pairs (header, record, matches) get a new fixture per row, so every
 * row starts from an empty names table. The match cases run one NamesImport twice and queue prompt
 * answers before the second run, because questions are asked only when an imported name meets a
 * stored one. The remaining cases cover a stopping PACID, escaped control characters, an
 * unwritable log, cancelling mid-run, and the missing-file and backup-offer path of importFile.
 */
#include "NameDataFixture.h"
#include "TestMain.h"

#include "exchange/NamesImport.h"

#include <QFileInfo>

namespace {

// Shared seven-column header; it ends in CRLF so the rows appended to it start on their own line.
const QByteArray Header = "TYPE\tNAME\tADDRESS1\tCITY\tSTATE\tZIP\tPACID\r\n";

// Writes the bytes unchanged, so the import reads exactly what the case built; with the default
// name a second call in one case overwrites the first file unless another name is passed.
QString write(NameDataFixture &f, const QByteArray &text, const QString &name = "import.txt")
{
    writeText(f.file(name), text);
    return f.file(name);
}

// Returns the names of filer 123-4567 in NAMEID order, which is the order they were added; an
// empty list means nothing was stored.
QStringList namesOf(NameDataFixture &f)
{
    QStringList names;
    QSqlQuery q = Sql::select(f.db(), "SELECT NAME FROM NAMELIST WHERE FILERID = '123-4567' ORDER BY NAMEID");
    while (q.next())
        names << q.value(0).toString();
    return names;
}

} // namespace

// The names import: header matching, values, skipped records, matches and their questions, stopping.
class TestNamesImport : public QObject {
    Q_OBJECT

private slots:
    // Rows cover how the header line is matched to the work table: a missing column, letter case,
    // an unknown column, encoding and line ends. "added" is both the expected Result.added and the
    // expected NAMELIST row count.
    void header_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("added");
        QTest::addColumn<QStringList>("logged"); // lines the log must hold
        // Without a TYPE column every record's type is empty, so both records are refused and
        // Errors:2 equals the record count.
        QTest::newRow("missing TYPE: every record of invalid type")
            << QByteArray("NAME\tADDRESS1\tCITY\tSTATE\tZIP\r\nDOE\t1 A ST\tMESA\tAZ\t85201\r\n"
                          "ROE\t2 B ST\tMESA\tAZ\t85201\r\n")
            << 0
            << QStringList({"WARNING: ignoring work table column TYPE not found in import data.",
                            "Record 1 is of invalid type (\"\").  Skipping.",
                            "Record 2 is of invalid type (\"\").  Skipping.", "Errors:2"});
        // Column names match whatever their case, the unknown nickname column is listed once as
        // ignored, and the lower-case name value is stored upper-case.
        QTest::newRow("lower-case header matched, NICKNAME ignored")
            << QByteArray("type\tName\tnickname\taddress1\tcity\tstate\tzip\r\nI\tdoe, jane\tJJ\t1 a st\tmesa\taz\t"
                          "85201\r\n")
            << 1
            << QStringList({"WARNING: Import fields that will be ignored on import:", "   nickname",
                            "Added name DOE, JANE", "Records processed: 1", "Names Added:1", "Names Updated:0",
                            "Transactions Added:0", "Errors:0"});
        // No final line end and a lone 0xD1 byte that is not valid UTF-8: the last line must still
        // be read, and the byte must decode to the Ñ of the expected name.
        QTest::newRow("Windows-1252 file without a final line end")
            << QByteArray("TYPE\tNAME\tADDRESS1\tCITY\tSTATE\tZIP\nI\tPE\xd1"
                          "A, ANA\t1 A ST\tMESA\tAZ\t85201")
            << 1 << QStringList({QStringLiteral("Added name PEÑA, ANA")});
        // A bare CR must still separate the header and the two records.
        QTest::newRow("CR-only line ends")
            << QByteArray("TYPE\tNAME\tADDRESS1\tCITY\tSTATE\tZIP\rI\tDOE, JANE\t1 A ST\tMESA\tAZ\t85201\r"
                          "I\tROE, RITA\t2 B ST\tMESA\tAZ\t85201\r")
            << 2 << QStringList({"Added name DOE, JANE", "Added name ROE, RITA", "Records processed: 2"});
    }

    // Besides the counts, checks that the log file holds the log lines joined by CRLF with a
    // closing CRLF, and that the last message names that file with native separators.
    void header()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, added);
        QFETCH(QStringList, logged);
        NameDataFixture f;
        NamesImport import(*f.dm);
        const NamesImport::Result result = import.run(write(f, file));
        QVERIFY(!result.failed);
        QCOMPARE(result.added, added);
        QCOMPARE(int(namesOf(f).size()), added);
        for (const QString &line : logged)
            QVERIFY2(import.log().contains(line), qPrintable(line + "\n--\n" + import.log().join('\n')));
        QCOMPARE(import.status(), QStringLiteral("Import Complete."));
        // The saved bytes are decoded as UTF-8, so with the Ñ row this also requires the log file
        // to be written as UTF-8.
        QCOMPARE(QString::fromUtf8(readText(import.logFilePath())), import.log().join("\r\n") + "\r\n");
        // The message names the file where it really is: Import.log in the data folder.
        QCOMPARE(import.logFilePath(), QFileInfo(f.folder.path() + "Import.log").absoluteFilePath());
        QCOMPARE(f.prompts.messages().last(), "Log saved to file: " + QDir::toNativeSeparators(import.logFilePath()));
    }

    // Each row is one record under a fixed eleven-column header; record() appends STATE and ZIP,
    // so the nine fields here stop before them.
    void record_data()
    {
        QTest::addColumn<QByteArray>("line"); // TYPE NAME LASTNAME FIRSTNAME MIDDLENAME SUFFIX ADDRESS1 CITY EMPLOYER
        QTest::addColumn<QString>("name");    // empty: skipped
        QTest::addColumn<QString>("employer");
        QTest::addColumn<QString>("logged");
        // A name built from parts is LAST, FIRST MIDDLE, upper-cased: Smith, John, q gives SMITH,
        // JOHN Q.
        QTest::newRow("name from parts") << QByteArray("I\t\tSmith\tJohn\tq\t\t1 A ST\tMESA\t") << "SMITH, JOHN Q"
                                         << ""
                                         << "Added name SMITH, JOHN Q";
        // With only a last name no comma is added.
        QTest::newRow("name from the last name alone") << QByteArray("I\t\tSMITH\t\t\t\t1 A ST\tMESA\t") << "SMITH"
                                                       << ""
                                                       << "Before post";
        // A suffix follows after a second comma: SMITH, JOHN Q, JR.
        QTest::newRow("name from every part")
            << QByteArray("I\t\tSMITH\tJOHN\tQ\tJR\t1 A ST\tMESA\t") << "SMITH, JOHN Q, JR"
            << ""
            << "After post";
        // Surrounding double quotes are stripped before upper-casing, in NAME and EMPLOYER alike.
        QTest::newRow("quoted value loses its quotes")
            << QByteArray("V\t\"acme\"\t\t\t\t\t1 A ST\tMESA\t\"Acme Inc\"") << "ACME"
            << "ACME INC"
            << "";
        // A value that is only two double quotes keeps both characters rather than becoming empty.
        QTest::newRow("two double quotes alone stay") << QByteArray("V\tACME\t\t\t\t\t1 A ST\tMESA\t\"\"") << "ACME"
                                                      << "\"\""
                                                      << "";
        // The long city is stored cut; record() checks it only as at most 20 characters.
        QTest::newRow("value cut to its width")
            << QByteArray("I\tDOE\t\t\t\t\t1 A ST\tA VERY LONG CITY NAME INDEED\t") << "DOE"
            << ""
            << "";
        // PT is an accepted type, while PA and U below are refused, each counted as one error with
        // the raw code quoted in the log.
        QTest::newRow("party type accepted") << QByteArray("PT\tSTATE PARTY\t\t\t\t\t1 A ST\tMESA\t") << "STATE PARTY"
                                             << ""
                                             << "";
        QTest::newRow("partnership refused") << QByteArray("PA\tDOE PARTNERS\t\t\t\t\t1 A ST\tMESA\t") << ""
                                             << ""
                                             << "Record 1 is of invalid type (\"PA\").  Skipping.";
        QTest::newRow("unknown type U refused") << QByteArray("U\tDOE\t\t\t\t\t1 A ST\tMESA\t") << ""
                                                << ""
                                                << "Record 1 is of invalid type (\"U\").  Skipping.";
        // A record without a city is refused as missing data.
        QTest::newRow("missing city") << QByteArray("I\tDOE\t\t\t\t\t1 A ST\t\t") << ""
                                      << ""
                                      << "Record 1 has missing data.  Skipping.";
        // A first name without NAME or LASTNAME is not enough to build a name.
        QTest::newRow("no name and no last name") << QByteArray("I\t\t\tJOHN\t\t\t1 A ST\tMESA\t") << ""
                                                  << ""
                                                  << "Record 1 has missing data.  Skipping.";
        // The 50-character cut counts an emoji as one character and never splits it.
        const QByteArray emoji = "\xF0\x9F\x98\x80";
        // 49 letters plus a four-byte UTF-8 sequence: one character but two UTF-16 units, so a cut
        // at 50 QString units would split it; the row expects it kept whole.
        QTest::newRow("emoji as the 50th character kept")
            << QByteArray("I\t" + QByteArray(49, 'A') + emoji + "\t\t\t\t\t1 A ST\tMESA\t")
            << QString(49, 'A') + QString::fromUtf8(emoji) << ""
            << "";
        // 50 letters fill the width, so the following character is dropped whole rather than
        // leaving half of it.
        QTest::newRow("emoji as the 51st character dropped")
            << QByteArray("I\t" + QByteArray(50, 'A') + emoji + "\t\t\t\t\t1 A ST\tMESA\t") << QString(50, 'A') << ""
            << "";
        // 47 letters plus ", " make 49 characters, so the first name's character is the 50th and
        // stays whole.
        QTest::newRow("emoji at the cut of a name built from parts")
            << QByteArray("I\t\t" + QByteArray(47, 'B') + "\t" + emoji + "\t\t\t1 A ST\tMESA\t")
            << QString(47, 'B') + ", " + QString::fromUtf8(emoji) << ""
            << "";
    }

    // Checks one record: the counts, the stored name and, for an added name, its other columns:
    // employer, city width, upper-cased state, DELETED 'F', the modifying user, NAMEID 1 and the
    // fixture clock as NAMETS.
    void record()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, name);
        QFETCH(QString, employer);
        QFETCH(QString, logged);
        NameDataFixture f;
        NamesImport import(*f.dm);
        // Each row's fields end where "\taz\t85201" supplies STATE and ZIP; the lower-case "az"
        // must be stored as AZ.
        const NamesImport::Result result =
            import.run(write(f, "TYPE\tNAME\tLASTNAME\tFIRSTNAME\tMIDDLENAME\tSUFFIX\tADDRESS1\tCITY\tEMPLOYER\tSTATE\t"
                                "ZIP\r\n" +
                                    line + "\taz\t85201\r\n"));
        QVERIFY(!result.failed);
        QCOMPARE(result.records, 1);
        // A skipped record is exactly one error and adds nothing; an accepted one adds one name.
        QCOMPARE(result.added, name.isEmpty() ? 0 : 1);
        QCOMPARE(result.errors, name.isEmpty() ? 1 : 0);
        if (!logged.isEmpty())
            QVERIFY2(import.log().contains(logged), qPrintable(import.log().join('\n')));
        if (name.isEmpty()) {
            QCOMPARE(namesOf(f), QStringList());
            return;
        }
        QCOMPARE(namesOf(f), QStringList{name});
        QSqlQuery q = Sql::select(f.db(), "SELECT EMPLOYER, CITY, STATE, DELETED, MODIFIED_USER, NAMEID, NAMETS "
                                          "FROM NAMELIST");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), employer);
        QVERIFY(q.value(1).toString().size() <= 20);
        QCOMPARE(q.value(2).toString(), QStringLiteral("AZ"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("F"));
        QCOMPARE(q.value(4).toString(), TestDataFolder::rowUser());
        QCOMPARE(q.value(5).toInt(), 1);
        QCOMPARE(q.value(6).toDateTime(), f.clock.now());
    }

    // "answers" are queued to the fixture's Prompts in order; "questions" is how many were asked
    // and "updated" how many stored names were replaced.
    void matches_data()
    {
        QTest::addColumn<QList<int>>("answers"); // Prompts buttons, in order
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("updated");
        QTest::addColumn<QString>("status");
        // No to All answers the first question and suppresses the second: one question, no
        // updates.
        QTest::newRow("No to All") << QList<int>{Prompts::NoToAll} << 1 << 0 << "Import Complete.";
        // Yes to All replaces DOE, JANE and then FRIENDS PAC without asking again: one question,
        // two updates.
        QTest::newRow("Yes to All") << QList<int>{Prompts::YesToAll} << 1 << 2 << "Import Complete.";
        // Yes and No apply to one name each, so both matches ask: two questions, one update.
        QTest::newRow("Yes then No") << QList<int>{Prompts::Yes, Prompts::No} << 2 << 1 << "Import Complete.";
        // Cancel ends the second run at its first question; the status still reads Import Complete
        // and nothing is added or updated.
        QTest::newRow("Cancel ends the run") << QList<int>{Prompts::Cancel} << 1 << 0 << "Import Complete.";
    }

    // The second run of the same file meets both names again.
    void matches()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, questions);
        QFETCH(int, updated);
        QFETCH(QString, status);
        NameDataFixture f;
        // The first run adds the individual and the PAC; PACID "0042" is stored as 42, checked
        // below.
        const QString first = write(f, Header + "I\tDOE, JANE\t1 A ST\tMESA\tAZ\t85201\t\r\n"
                                                "P\tFRIENDS PAC\t2 B ST\tMESA\tAZ\t85201\t0042\r\n");
        NamesImport import(*f.dm);
        QCOMPARE(import.run(first).added, 2);
        QCOMPARE(Sql::scalar(f.db(), "SELECT PACID FROM NAMELIST WHERE NAMEID = 2").toString(), QStringLiteral("42"));
        // The same two names at new TEMPE addresses with PACID 43, plus a vendor named like the
        // individual, which is not a match because its type differs.
        const QString second = write(f,
                                     Header + "I\tDOE, JANE\t9 NEW RD\tTEMPE\tAZ\t85281\t\r\n"
                                              "P\tFRIENDS PAC\t8 NEW RD\tTEMPE\tAZ\t85281\t43\r\n"
                                              "V\tDOE, JANE\t1 A ST\tMESA\tAZ\t85201\t\r\n",
                                     "second.txt");
        f.prompts.clear();
        // Moving the clock an hour on lets MODIFIED_DATE show that the second run set it.
        f.clock.set(f.clock.now().addSecs(3600));
        for (int answer : answers)
            f.prompts.queueAnswer(Prompts::Button(answer));
        const NamesImport::Result result = import.run(second);
        QVERIFY(!result.failed);
        QCOMPARE(f.prompts.questions().size(), questions);
        QCOMPARE(f.prompts.unansweredQuestions(), 0);
        // The question shows the stored name and address, then the imported ones, with CR line
        // breaks, blank lines between blocks and "CITY, ST  ZIP" address lines.
        QCOMPARE(f.prompts.questions().first(),
                 QStringLiteral("DOE, JANE\r1 A ST\r\rMESA, AZ  85201 already exists in names table.\r\r"
                                "Replace with imported name?\rDOE, JANE\r9 NEW RD\r\rTEMPE, AZ  85281"));
        QCOMPARE(result.updated, updated);
        QCOMPARE(import.status(), status);
        const bool cancelled = answers.first() == Prompts::Cancel;
        QCOMPARE(result.added, cancelled ? 0 : 1); // the vendor DOE, JANE is another type
        // Two rows from the first run, plus the vendor unless the run was cancelled.
        QCOMPARE(f.count("NAMELIST"), cancelled ? 2 : 3);
        // Replaced rows are the only ones with city TEMPE, so their count equals updated.
        const int replacedCount = Sql::scalar(f.db(), "SELECT COUNT(*) FROM NAMELIST WHERE CITY = 'TEMPE'").toInt();
        QCOMPARE(replacedCount, updated);
        if (updated == 2) {
            QCOMPARE(Sql::scalar(f.db(), "SELECT PACID FROM NAMELIST WHERE NAMEID = 2").toString(),
                     QStringLiteral("43"));
            QCOMPARE(Sql::scalar(f.db(), "SELECT MODIFIED_DATE FROM NAMELIST WHERE NAMEID = 2").toDateTime(),
                     f.clock.now());
            QVERIFY(import.log().contains("Updated name FRIENDS PAC"));
        }
        QVERIFY(import.log().contains(QStringLiteral("Names Updated:%1").arg(updated)));
    }

    // A PACID that is not a whole number stops the run there; the names before it stay.
    void nonNumericPacIdStopsTheRun()
    {
        NameDataFixture f;
        NamesImport import(*f.dm);
        const NamesImport::Result result =
            import.run(write(f, Header + "I\tDOE, JANE\t1 A ST\tMESA\tAZ\t85201\t\r\n"
                                         "P\tFRIENDS PAC\t2 B ST\tMESA\tAZ\t85201\tP-12\r\n"
                                         "I\tROE, RITA\t3 C ST\tMESA\tAZ\t85201\t\r\n"));
        QVERIFY(result.failed);
        // The count includes the failing record 2; ROE, RITA after it is never reached.
        QCOMPARE(result.records, 2);
        QCOMPARE(namesOf(f), QStringList{"DOE, JANE"});
        QCOMPARE(import.status(), QStringLiteral("Import in Error."));
        // The PACID error is shown as a message first, and the log is still saved afterwards.
        QCOMPARE(f.prompts.messages(),
                 QStringList({"Record 2, field PACID: 'P-12' is not a valid integer value",
                              "Log saved to file: " + QDir::toNativeSeparators(import.logFilePath())}));
        QVERIFY(QFile::exists(import.logFilePath()));
    }

    // Control characters of the file reach neither the screen's log, nor the log file, nor the terminal as they
    // are: they are shown escaped.
    void controlCharactersAreShownEscaped()
    {
        NameDataFixture f;
        NamesImport import(*f.dm);
        QStringList shown;
        // The handler receives each log line as it is produced; compared with log() below, it must
        // see the same escaped lines.
        const auto keep = [&shown](const QString &line) { shown.append(line); };
        import.setLogHandler(keep);
        // A BEL inside a header name, an escape sequence inside a name, and a NUL byte before the
        // third line, where it joins that record's TYPE field.
        const QByteArray file = QByteArray("TYPE\tNAME\tNICK\aNAME\tADDRESS1\tCITY\tSTATE\tZIP\r\n"
                                           "I\tDOE\x1b[31m, JANE\tJJ\t1 A ST\tMESA\tAZ\t85201\r\n") +
                                '\0' + QByteArray("I\tROE, RITA\tRR\t2 B ST\tMESA\tAZ\t85201\r\n");
        const NamesImport::Result result = import.run(write(f, file));
        QCOMPARE(result.added, 1);
        QCOMPARE(result.errors, 1);
        // Control characters appear as \x with two lower-case hex digits; the name is upper-cased
        // before escaping, so [31m becomes [31M while \x1b stays lower-case.
        for (const QString &line : {QStringLiteral("   NICK\\x07NAME"), QStringLiteral("Added name DOE\\x1b[31M, JANE"),
                                    QStringLiteral("Record 2 is of invalid type (\"\\x00I\").  Skipping.")})
            QVERIFY2(import.log().contains(line), qPrintable(line + "\n--\n" + import.log().join('\n')));
        QCOMPARE(shown, import.log());
        const QByteArray saved = readText(import.logFilePath());
        // Every byte of the saved log must be printable or a CR or LF.
        for (const char c : saved)
            QVERIFY2(uchar(c) >= 0x20 || c == '\r' || c == '\n', qPrintable(QString::number(uchar(c), 16)));
        QVERIFY(saved.contains("Added name DOE\\x1b[31M, JANE\r\n"));

        // Met again, the name is shown escaped in the question too.
        f.prompts.queueAnswer(Prompts::NoToAll);
        import.run(write(f, file, "again.txt"));
        QCOMPARE(f.prompts.questions().size(), 1);
        QVERIFY2(f.prompts.questions().first().startsWith("DOE\\x1b[31M, JANE\r1 A ST\r"),
                 qPrintable(f.prompts.questions().first()));
    }

    // A log that cannot be written is not called saved: the message says so and why.
    void logThatCannotBeWritten()
    {
        NameDataFixture f;
        NamesImport import(*f.dm);
        // A folder created at the log file's path makes writing the log fail.
        QVERIFY(QDir().mkpath(import.logFilePath()));
        const NamesImport::Result result = import.run(write(f, Header + "I\tDOE, JANE\t1 A ST\tMESA\tAZ\t85201\t\r\n"));
        QCOMPARE(result.added, 1);
        // Only the warning is shown; no "Log saved" message follows it.
        QCOMPARE(f.prompts.messages().size(), 1);
        const QString message = f.prompts.messages().first();
        QVERIFY2(message.startsWith("The import log was not saved. "), qPrintable(message));
        QVERIFY2(message.contains(QDir::toNativeSeparators(import.logFilePath())), qPrintable(message));
        QVERIFY2(message.contains("folder"), qPrintable(message));
        QCOMPARE(f.prompts.entries().last().kind, Prompts::Kind::Warning);
    }

    void cancelBetweenRecords()
    {
        NameDataFixture f;
        NamesImport import(*f.dm);
        QStringList statuses;
        import.setProgressHandler([&](const QString &status, int) {
            statuses << status;
        if (status.startsWith("Record: 2"))
            import.cancel(); // pressed while record 2 is stored
    });
    const NamesImport::Result result = import.run(write(f, Header + "I\tDOE, JANE\t1 A ST\tMESA\tAZ\t85201\t\r\n"
                                                                    "I\tROE, RITA\t3 C ST\tMESA\tAZ\t85201\t\r\n"
                                                                    "I\tPOE, PAT\t4 D ST\tMESA\tAZ\t85201\t\r\n"));
    QVERIFY(result.cancelled);
    QCOMPARE(namesOf(f), QStringList({"DOE, JANE", "ROE, RITA"}));
    // The progress status line uses two spaces between its fields.
    QVERIFY(statuses.contains("Record: 2  Names Added:1  Names Updated:0  Transactions Added:0  Errors:0"));
    QCOMPARE(import.status(), QStringLiteral("Import Cancelled."));
    QVERIFY(import.log().contains("Records processed: 2"));
}

void missingFileAndBackupOffer()
{
    NameDataFixture f;
    NamesImport import(*f.dm);
    // A missing file gives one message, asks nothing and yields no result.
    QVERIFY(!import.importFile(f.file("absent.txt")));
    QCOMPARE(f.prompts.messages(), QStringList{NamesImport::MissingFileText});
    QCOMPARE(f.prompts.questions(), QStringList());

    // Yes to the offer runs the interactive backup before the import.
    f.prompts.clear();
    // Yes answers the backup question, and the queued file name answers the backup's file dialog.
    f.prompts.queueAnswer(Prompts::Yes);
    f.prompts.queueFileName(f.file("before.zob"));
    const auto result = import.importFile(write(f, Header + "I\tDOE, JANE\t1 A ST\tMESA\tAZ\t85201\t\r\n"));
    QVERIFY(result && result->added == 1);
    QCOMPARE(f.prompts.questions(), QStringList{NamesImport::BackupQuestion});
    QVERIFY(QFile::exists(f.file("before.zob")));
    // The backup holds the data as it was before the import.
    QVERIFY(!readText(f.file("before.zob")).contains("DOE, JANE"));
}
}
;

QEL_TEST(TestNamesImport)
#include "tst_namesimport.moc"
