/*
 * Pins down the helpers in TextUtils through Qt Test's data-driven slots: each *_data slot fills a
 * table of inputs and expected results, and its partner runs the helper once per row. The helpers
 * covered quote SQL text, write dates, case and split personal names, build version strings, check
 * e-mail addresses and turn numeric failure codes into messages. The last group runs openAddress
 * and runProgram for real. UrlCatcher stands in for the desktop's URL handlers, temporary folders
 * hold files with chosen content and permissions, and ScriptedPrompts records any message instead
 * of showing it.
 */
#include "BuildInfo.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "core/TextUtils.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>

// Stands in for the desktop's handler of one URL scheme and remembers what it was asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL handed to open(), in call order; the test compares the whole list at once.
    QList<QUrl> urls;
public slots:
    // QDesktopServices::setUrlHandler is given this slot by name, so it must keep a single const
    // QUrl & parameter.
    void open(const QUrl &url) { urls.append(url); }
};

class TestTextUtils : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs each *_data slot before its namesake. The names used in QFETCH and QTEST must
    // match the columns added there.
    void quote_data();
    void quote();
    void dateLiterals_data();
    void dateLiterals();
    void shortDateAgreesWithPattern_data();
    void shortDateAgreesWithPattern();
    void properCaseName_data();
    void properCaseName();
    void splitName_data();
    void splitName();
    void versionTexts();
    void isValidEmail_data();
    void isValidEmail();
    void openAddressFailureText_data();
    void openAddressFailureText();
    void runProgramFailureReason_data();
    void runProgramFailureReason();
    void openAddressHandsPathsAndAddressesToTheDesktop();
    void openAddressFailure_data();
    void openAddressFailure();
    void runProgramFailure_data();
    void runProgramFailure();
    void runProgramStartsAnExecutable();
    void runProgramPassesOwnPathAsOneArgument();
};

// Quoting wraps the text in single quotes and doubles each single quote inside it, while double
// quotes pass through. O'NEIL becomes 'O''NEIL', and two quotes become six characters.
void TestTextUtils::quote_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // A null string still gives the two-character literal '', not an empty result.
    QTest::newRow("empty") << QString() << QStringLiteral("''");
    QTest::newRow("plain") << QStringLiteral("SMITH") << QStringLiteral("'SMITH'");
    QTest::newRow("inner quote") << QStringLiteral("O'NEIL") << QStringLiteral("'O''NEIL'");
    QTest::newRow("only quotes") << QStringLiteral("''") << QStringLiteral("''''''");
    // Every quote in the row's text is doubled, so the whole input ends up inside one literal.
    QTest::newRow("injection") << QStringLiteral("x' OR '1'='1") << QStringLiteral("'x'' OR ''1''=''1'");
    QTest::newRow("double quotes kept") << QStringLiteral("say \"hi\"") << QStringLiteral("'say \"hi\"'");
}

void TestTextUtils::quote()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(TextUtils::quote(text), expected);
}

void TestTextUtils::dateLiterals_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dateTime");
    QTest::addColumn<QString>("shortDate");
    // Each row gives one moment and three expected forms: the quoted month/day/year date, the
    // quoted date with 24-hour time, and the unquoted short date.
    QTest::newRow("afternoon") << QDateTime(QDate(2017, 3, 15), QTime(14, 30)) << QStringLiteral("'03/15/2017'")
                               << QStringLiteral("'03/15/2017 14:30:00'") << QStringLiteral("03/15/2017");
    QTest::newRow("padded parts") << QDateTime(QDate(2016, 1, 5), QTime(9, 5, 7)) << QStringLiteral("'01/05/2016'")
                                  << QStringLiteral("'01/05/2016 09:05:07'") << QStringLiteral("01/05/2016");
    QTest::newRow("midnight") << QDateTime(QDate(2016, 12, 31), QTime(0, 0)) << QStringLiteral("'12/31/2016'")
                              << QStringLiteral("'12/31/2016 00:00:00'") << QStringLiteral("12/31/2016");
    // The 999 milliseconds are dropped rather than rounded, so the time stays 23:59:59 and the
    // date does not move to the next day.
    QTest::newRow("last second") << QDateTime(QDate(2020, 2, 29), QTime(23, 59, 59, 999))
                                 << QStringLiteral("'02/29/2020'") << QStringLiteral("'02/29/2020 23:59:59'")
                                 << QStringLiteral("02/29/2020");
}

void TestTextUtils::dateLiterals()
{
    QFETCH(QDateTime, value);
    QFETCH(QString, date);
    QFETCH(QString, dateTime);
    QFETCH(QString, shortDate);
    // The date literal must not depend on the time of day, whether it is given the QDateTime or
    // only its date.
    QCOMPARE(TextUtils::dateLiteral(value), date);
    QCOMPARE(TextUtils::dateLiteral(value.date()), date);
    QCOMPARE(TextUtils::dateTimeLiteral(value), dateTime);
    QCOMPARE(TextUtils::shortDate(value.date()), shortDate);
}

void TestTextUtils::shortDateAgreesWithPattern_data()
{
    QTest::addColumn<QDate>("date");
    QTest::newRow("leap day") << QDate(2020, 2, 29);
    QTest::newRow("leap day of a century") << QDate(2000, 2, 29);
    QTest::newRow("after a century without one") << QDate(1900, 3, 1);
    QTest::newRow("first of the year") << QDate(2017, 1, 1);
    QTest::newRow("last of the year") << QDate(2024, 12, 31);
    QTest::newRow("two-digit month and day") << QDate(2016, 11, 30);
    // Years with fewer than four digits, five digits, a negative year and an invalid date test the
    // edges. For each of them the expected text is whatever QDate's own pattern formatting writes.
    QTest::newRow("year one") << QDate(1, 1, 1);
    QTest::newRow("three-digit year") << QDate(987, 6, 5);
    QTest::newRow("last four-digit year") << QDate(9999, 12, 31);
    QTest::newRow("five-digit year") << QDate(10000, 1, 1);
    QTest::newRow("before the common era") << QDate(-44, 3, 15);
    QTest::newRow("invalid") << QDate();
}

// The date written digit by digit is what QDate's "MM/dd/yyyy" pattern writes, for every day of the row's month
// as well.
void TestTextUtils::shortDateAgreesWithPattern()
{
    QFETCH(QDate, date);
    QCOMPARE(TextUtils::shortDate(date), date.toString(QStringLiteral("MM/dd/yyyy")));
    // An invalid date has no month to walk, so it is compared only once.
    if (!date.isValid())
        return;
    // Starts on the first of the row's month and stops when addDays leaves it, so February 2020
    // checks all 29 days.
    for (QDate day(date.year(), date.month(), 1); day.month() == date.month(); day = day.addDays(1))
        QCOMPARE(TextUtils::shortDate(day), day.toString(QStringLiteral("MM/dd/yyyy")));
}

void TestTextUtils::properCaseName_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Each word's first letter is put in upper case and the rest in lower case, with spaces,
    // hyphens and apostrophes starting new words. After a Mc or Mac prefix the next letter is
    // capitalised as well, so MACK gives MacK. The first letter stays upper case even after a
    // digit (3RD gives 3Rd). A lone Mc with nothing after it stays Mc, and a numeral at the start
    // of the text is an ordinary word.
    const QList<std::pair<const char *, const char *>> cases{
        {"MCDONALD", "McDonald"},
        {"MACARTHUR", "MacArthur"},
        {"VANDERBILT", "Vanderbilt"},
        {"VAN BUREN", "Van Buren"},
        {"SMITH III", "Smith III"},
        {"HENRY IV", "Henry IV"},
        {"O'BRIEN", "O'Brien"},
        {"JONES-SMITH", "Jones-Smith"},
        {"MACK", "MacK"},
        {"MACHADO", "MacHado"},
        {"II SMITH", "Ii Smith"},
        {"JOHN SMITH II", "John Smith II"},
        {"A", "A"},
        // A numeral before another word is an ordinary word; III is kept anywhere.
        {"HENRY IV JR", "Henry Iv Jr"},
        {"SMITH III JR", "Smith III Jr"},
        {"MARY MCDONALD-MACARTHUR", "Mary McDonald-MacArthur"},
        {"J. R. EWING", "J. R. Ewing"},
        {"3RD STREET PAC", "3Rd Street Pac"},
        {"M", "M"},
        {"MC", "Mc"},
        {"", ""},
    };
    // Each case also runs in lower case with the same expected text, which checks that the result
    // does not depend on the input's case.
    for (const auto &[input, expected] : cases) {
        // addRow formats the row name printf-style, so the input is passed as an argument and
        // never used as the format itself.
        QTest::addRow("%s", input) << QString::fromLatin1(input) << QString::fromLatin1(expected);
        QTest::addRow("%s (lower case)", input)
            << QString::fromLatin1(input).toLower() << QString::fromLatin1(expected);
    }
    QTest::newRow("mixed case") << QStringLiteral("mAcDoNaLd") << QStringLiteral("MacDonald");
}

void TestTextUtils::properCaseName()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(TextUtils::properCaseName(input), expected);
}

void TestTextUtils::splitName_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("middle");
    QTest::addColumn<QString>("suffix");
    // The text before the first comma is the last name. The next part's first word is the first
    // name and its remaining words the middle name. Everything after the second comma is the
    // suffix, later commas included, and each part is trimmed. Without a comma, the whole text is
    // the last name.
    QTest::newRow("all four") << QStringLiteral("SMITH, JOHN Q, JR") << QStringLiteral("SMITH")
                              << QStringLiteral("JOHN") << QStringLiteral("Q") << QStringLiteral("JR");
    QTest::newRow("two middle names") << QStringLiteral("SMITH, MARY ANN LEE") << QStringLiteral("SMITH")
                                      << QStringLiteral("MARY") << QStringLiteral("ANN LEE") << QString();
    QTest::newRow("no comma") << QStringLiteral("ACME PRINTING") << QStringLiteral("ACME PRINTING") << QString()
                              << QString() << QString();
    QTest::newRow("trailing comma") << QStringLiteral("SMITH,") << QStringLiteral("SMITH") << QString() << QString()
                                    << QString();
    QTest::newRow("padding trimmed") << QStringLiteral("  DOE ,  JANE   ELLEN ,  SR  ") << QStringLiteral("DOE")
                                     << QStringLiteral("JANE") << QStringLiteral("ELLEN") << QStringLiteral("SR");
    QTest::newRow("no space after comma")
        << QStringLiteral("DOE,JANE") << QStringLiteral("DOE") << QStringLiteral("JANE") << QString() << QString();
    QTest::newRow("suffix keeps later commas") << QStringLiteral("DOE, JOHN, JR, ESQ") << QStringLiteral("DOE")
                                               << QStringLiteral("JOHN") << QString() << QStringLiteral("JR, ESQ");
    QTest::newRow("no last name") << QStringLiteral(", JOHN") << QString() << QStringLiteral("JOHN") << QString()
                                  << QString();
    QTest::newRow("empty") << QString() << QString() << QString() << QString() << QString();
}

void TestTextUtils::splitName()
{
    QFETCH(QString, input);
    const TextUtils::NameParts parts = TextUtils::splitName(input);
    QTEST(parts.last, "last");
    QTEST(parts.first, "first");
    QTEST(parts.middle, "middle");
    QTEST(parts.suffix, "suffix");
}

void TestTextUtils::versionTexts()
{
    // The three forms agree with each other and with the version compiled into the program.
    const QStringList parts = TextUtils::versionText().split(QLatin1Char('.'));
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts.at(0).toInt(), BuildInfo::versionMajor);
    QCOMPARE(parts.at(1).toInt(), BuildInfo::versionMinor);
    QCOMPARE(parts.at(2).toInt(), BuildInfo::versionRelease);
    QCOMPARE(parts.at(3).toInt(), BuildInfo::versionBuild);
    QCOMPARE(TextUtils::releaseText(), parts.at(0) + QLatin1Char('.') + parts.at(1) + QStringLiteral(" Rel ") +
                                           parts.at(2) + QStringLiteral(" Bld ") + parts.at(3));
    QCOMPARE(TextUtils::versionNumber(), parts.at(0).toInt() * 1000000 + parts.at(1).toInt() * 10000 +
                                             parts.at(2).toInt() * 100 + parts.at(3).toInt());
}

void TestTextUtils::isValidEmail_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    // The accepted form has a local part that starts with a letter, may hold letters, digits,
    // dots, underscores and dashes, and does not end with a dot. One @ follows, then dot-separated
    // domain labels that do not start or end with a dot, ending in a suffix of at least two
    // letters. Any whitespace, including a trailing newline, a second @ or a letter outside ASCII
    // is refused.
    QTest::newRow("simple") << QStringLiteral("jsmith@example.com") << true;
    QTest::newRow("shortest") << QStringLiteral("a@b.co") << true;
    QTest::newRow("dotted local part") << QStringLiteral("john.q.smith@example.com") << true;
    QTest::newRow("underscore and dash") << QStringLiteral("first_last-name@example.org") << true;
    QTest::newRow("subdomains") << QStringLiteral("treasurer@mail.county.example.us") << true;
    QTest::newRow("dash and underscore in domain") << QStringLiteral("x@my-host_1.example.com") << true;
    QTest::newRow("digits") << QStringLiteral("a1b2@123.example.com") << true;
    QTest::newRow("upper case") << QStringLiteral("JSMITH@EXAMPLE.COM") << true;
    QTest::newRow("two-part suffix") << QStringLiteral("x@example.co.uk") << true;

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("no @") << QStringLiteral("jsmith.example.com") << false;
    QTest::newRow("two @") << QStringLiteral("j@smith@example.com") << false;
    QTest::newRow("leading digit") << QStringLiteral("1smith@example.com") << false;
    QTest::newRow("leading underscore") << QStringLiteral("_smith@example.com") << false;
    QTest::newRow("local part ends with dot") << QStringLiteral("jsmith.@example.com") << false;
    QTest::newRow("trailing dot") << QStringLiteral("jsmith@example.com.") << false;
    QTest::newRow("no dot in domain") << QStringLiteral("jsmith@example") << false;
    QTest::newRow("one-letter suffix") << QStringLiteral("jsmith@example.c") << false;
    QTest::newRow("numeric suffix") << QStringLiteral("jsmith@example.123") << false;
    QTest::newRow("domain starts with dot") << QStringLiteral("jsmith@.example.com") << false;
    QTest::newRow("empty domain") << QStringLiteral("jsmith@") << false;
    QTest::newRow("space inside") << QStringLiteral("j smith@example.com") << false;
    QTest::newRow("leading space") << QStringLiteral(" jsmith@example.com") << false;
    QTest::newRow("trailing space") << QStringLiteral("jsmith@example.com ") << false;
    QTest::newRow("trailing newline") << QStringLiteral("jsmith@example.com\n") << false;
    QTest::newRow("accented letter") << QStringLiteral("jos\u00e9@example.com") << false;
    // A long input with no @ must simply give false.
    QTest::newRow("long without @") << QString(200, QLatin1Char('a')) + QLatin1Char('!') << false;
}

void TestTextUtils::isValidEmail()
{
    QFETCH(QString, address);
    QTEST(TextUtils::isValidEmail(address), "valid");
}

void TestTextUtils::openAddressFailureText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("expected");
    // Each listed code maps to one fixed sentence. Codes without an entry, here 1, 4, 33 and -1,
    // give an empty string.
    QTest::newRow("0") << 0 << QStringLiteral("The operating system is out of memory or resources.");
    QTest::newRow("2") << 2 << QStringLiteral("The specified file was not found.");
    QTest::newRow("3") << 3 << QStringLiteral("The specified path was not found.");
    QTest::newRow("5") << 5 << QStringLiteral("The operating system denied access to the specified file.");
    QTest::newRow("8") << 8 << QStringLiteral("There was not enough memory to complete the operation.");
    QTest::newRow("11") << 11 << QStringLiteral("The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).");
    QTest::newRow("26") << 26 << QStringLiteral("A sharing violation occurred.");
    QTest::newRow("27") << 27 << QStringLiteral("The filename association is incomplete or invalid.");
    QTest::newRow("28") << 28
                        << QStringLiteral("The DDE transaction could not be completed because the request timed out.");
    QTest::newRow("29") << 29 << QStringLiteral("The DDE transaction failed.");
    QTest::newRow("30") << 30
                        << QStringLiteral("The DDE transaction could not be completed because other DDE transactions "
                                          "were being processed.");
    QTest::newRow("31") << 31
                        << QStringLiteral("There is no application associated with the given filename extension.");
    QTest::newRow("32") << 32 << QStringLiteral("The specified dynamic-link library was not found.");
    QTest::newRow("1 shows nothing") << 1 << QString();
    QTest::newRow("4 shows nothing") << 4 << QString();
    QTest::newRow("33 shows nothing") << 33 << QString();
    QTest::newRow("-1 shows nothing") << -1 << QString();
}

void TestTextUtils::openAddressFailureText()
{
    QFETCH(int, code);
    QTEST(TextUtils::openAddressFailureText(code), "expected");
}

void TestTextUtils::runProgramFailureReason_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("expected");
    // This table is shorter: 0, 2, 3 and 11 have names, the other listed codes up to 32 read
    // general error with the number, and 33 counts as success with no reason.
    QTest::newRow("0") << 0 << QStringLiteral("out of resources");
    QTest::newRow("1") << 1 << QStringLiteral("general error 1");
    QTest::newRow("2") << 2 << QStringLiteral("file not found");
    QTest::newRow("3") << 3 << QStringLiteral("path not found");
    QTest::newRow("5") << 5 << QStringLiteral("general error 5");
    QTest::newRow("11") << 11 << QStringLiteral("bad format");
    QTest::newRow("31") << 31 << QStringLiteral("general error 31");
    QTest::newRow("32") << 32 << QStringLiteral("general error 32");
    QTest::newRow("33 is success") << 33 << QString();
}

void TestTextUtils::runProgramFailureReason()
{
    QFETCH(int, code);
    QTEST(TextUtils::runProgramFailureReason(code), "expected");
}

// A plain path and an https address both go through QDesktopServices: the path arrives as the file
// URL from QUrl::fromLocalFile, the address unchanged. No prompt is recorded when a handler takes
// the URL.
void TestTextUtils::openAddressHandsPathsAndAddressesToTheDesktop()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    UrlCatcher catcher;
    // open is the slot UrlCatcher declares; both schemes are routed to the same catcher, so the
    // list keeps their call order.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    ScriptedPrompts prompts;
    TextUtils::openAddress(prompts, path);
    TextUtils::openAddress(prompts, QStringLiteral("https://www.example.com/help"));
    // The handlers are unset before any check, so a failing QCOMPARE cannot return early and leave
    // them installed for later tests.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

    QCOMPARE(catcher.urls,
             (QList<QUrl>{QUrl::fromLocalFile(path), QUrl(QStringLiteral("https://www.example.com/help"))}));
    QVERIFY(prompts.entries().isEmpty());
}

void TestTextUtils::openAddressFailure_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("message");
    // A missing file and an existing file nothing opens report different sentences. They are the
    // same texts openAddressFailureText gives for codes 2 and 31.
    QTest::newRow("missing document") << false << QStringLiteral("The specified file was not found.");
    QTest::newRow("document nothing opens")
        << true << QStringLiteral("There is no application associated with the given filename extension.");
}

void TestTextUtils::openAddressFailure()
{
    // Without a desktop session (this test runs as a plain core application) every open is refused.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QSKIP("needs a core application, where the desktop refuses every address");
    QFETCH(bool, fileExists);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("statement.pdf"));
    // Opening for writing creates the empty file; the QFile closes it when the block ends.
    if (fileExists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ScriptedPrompts prompts;
    // Matches and swallows the warning Qt prints for the refused open, which would otherwise
    // appear in the test output.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("QDesktopServices::openUrl")));
    TextUtils::openAddress(prompts, path);
    QCOMPARE(prompts.entries().size(), 1);
    const ScriptedPrompts::Entry entry = prompts.entries().first();
    QCOMPARE(entry.what, QStringLiteral("message"));
    // The failure is shown as a single error message with no title.
    QCOMPARE(entry.kind, Prompts::Kind::Error);
    QTEST(entry.text, "message");
    QCOMPARE(entry.title, QString());
}

void TestTextUtils::runProgramFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QString>("reason");
    // An empty content means no file is made.
    QTest::newRow("missing program") << QStringLiteral("updater") << QByteArray() << false
                                     << QStringLiteral("file not found");
    QTest::newRow("missing folder") << QStringLiteral("gone/updater") << QByteArray() << false
                                    << QStringLiteral("path not found");
    QTest::newRow("not executable") << QStringLiteral("updater") << QByteArray("#!/bin/sh\nexit 0\n") << false
                                    << QStringLiteral("bad format");
    QTest::newRow("not a program") << QStringLiteral("updater") << QByteArray("just some text\n") << true
                                   << QStringLiteral("bad format");
    QTest::newRow("damaged program") << QStringLiteral("updater") << QByteArray("\177ELF\1\1\1 not really") << true
                                     << QStringLiteral("bad format");
    QTest::newRow("script without interpreter")
        << QStringLiteral("updater.sh") << QByteArray("#!/nonexistent/interpreter\n") << true
        << QStringLiteral("general error 5");
}

void TestTextUtils::runProgramFailure()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, executable);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // Owner read and write only. The execute bit is added just for rows that ask for it.
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        QVERIFY(file.setPermissions(permissions));
    }
    ScriptedPrompts prompts;
    QVERIFY(!TextUtils::runProgram(prompts, path));
    QCOMPARE(prompts.entries().size(), 1);
    const ScriptedPrompts::Entry entry = prompts.entries().first();
    QCOMPARE(entry.what, QStringLiteral("message"));
    QCOMPARE(entry.kind, Prompts::Kind::Error);
    QFETCH(QString, reason);
    // The text is the path, a colon, two carriage returns and the row's reason, all under the
    // title Error.
    QCOMPARE(entry.text, QStringLiteral("Could not run ") + path + QStringLiteral(" : \r\r") + reason);
    QCOMPARE(entry.title, QStringLiteral("Error"));
}

void TestTextUtils::runProgramStartsAnExecutable()
{
    ScriptedPrompts prompts;
    // /bin/true exits at once with success, so a working start leaves no prompt. The test relies
    // on that program being present.
    QVERIFY(TextUtils::runProgram(prompts, QStringLiteral("/bin/true")));
    QVERIFY(prompts.entries().isEmpty());
}

void TestTextUtils::runProgramPassesOwnPathAsOneArgument()
{
    // The started script writes its arguments into a pipe; reading it waits for the script, not a clock.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("arguments"));
    // A named pipe with owner-only access; mkfifo returns 0 on success.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString script = dir.filePath(QStringLiteral("updater.sh"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The script prints its argument count and then each argument, every one followed by |, into
    // the pipe that lies in its own folder, found through $0.
    file.write("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$(dirname \"$0\")/arguments\"\n");
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    ScriptedPrompts prompts;
    // If the start fails, the recorded messages become the failure text.
    if (!TextUtils::runProgram(prompts, script))
        QFAIL(qPrintable(prompts.messages().join(QLatin1Char('\n'))));
    QFile reader(pipe);
    // Under POSIX, opening a FIFO for reading blocks until the script opens it for writing, and
    // readAll returns once the script closes it. That is why no sleep is needed.
    QVERIFY(reader.open(QIODevice::ReadOnly));
    const QString received = QString::fromUtf8(reader.readAll());
    // One argument, the path itself: no quote characters reach the program.
    QCOMPARE(received, QStringLiteral("1|") + QCoreApplication::applicationFilePath() + QStringLiteral("|"));
}

// The class is declared in this .cpp with Q_OBJECT, so the moc output included after this line has
// to be compiled here.
QEL_TEST(TestTextUtils)
#include "tst_textutils.moc"
