/*
 * Checks IniFile, which loads a settings file into memory, answers lookups by section and key
 * without regard to case, and writes changes back through updateFile or its destructor. The tests
 * cover how integers, booleans and dates are parsed and written, and where new keys and sections
 * land. They also check which untouched lines must come back byte for byte and when the file is
 * not rewritten at all. Every test uses one file in a temporary folder, removed before each test.
 * Failure cases run in a child process with a file-size limit, or aim at a folder or a missing
 * path, and then check that the old file and the folder listing stayed as they were.
 */
#include "TestFiles.h"
#include "TestMain.h"
#include "TestProcess.h"

#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Returns the inode of path, or 0 when stat fails. The same inode means the file was left alone; a
// new one means another file took its place.
ino_t inode(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}
} // namespace

class TestIniFile : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void init()
    {
        // m_dir is created once with the test object, and every path below depends on it.
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("settings.ini"));
        QFile::remove(m_path);
    }

    void missingFileIsEmpty()
    {
        IniFile ini(m_path);
        QVERIFY(ini.sections().isEmpty());
        QCOMPARE(ini.readString("General", "LastOrg", "none"), QStringLiteral("none"));
        QCOMPARE(ini.readInteger("General", "BackupCount", 7), 7);
        QVERIFY(!QFile::exists(m_path)); // reading alone writes nothing
    }

    void namesMatchWithoutCase()
    {
        // Blanks around key and value are trimmed, so " 123-4567 " reads as 123-4567, and the CRLF
        // endings stay out of the values.
        writeText(m_path, "[GENERAL]\r\nLastOrg = 123-4567 \r\n\r\n; a comment\r\n[db]\r\nPath=/data/\r\n"
                          "url=http://host/put?a=1\r\n");
        IniFile ini(m_path);
        // Sections keep the spelling from the file even though lookups ignore case.
        QCOMPARE(ini.sections(), QStringList({"GENERAL", "db"}));
        QVERIFY(ini.sectionExists("general"));
        QVERIFY(ini.valueExists("General", "LASTORG"));
        QVERIFY(!ini.valueExists("db", "LastOrg"));
        QCOMPARE(ini.readString("general", "lastorg"), QStringLiteral("123-4567"));
        QCOMPARE(ini.readString("DB", "PATH"), QStringLiteral("/data/"));
        // Only the first "=" separates the key from the value.
        QCOMPARE(ini.readString("db", "url"), QStringLiteral("http://host/put?a=1"));
        // keys gives names as spelled in the file and in file order; the comment line is not a
        // key.
        QCOMPARE(ini.keys("Db"), QStringList({"Path", "url"}));
    }

    void readInteger_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << QByteArray("n=42") << 42;
        QTest::newRow("negative") << QByteArray("n=-3") << -3;
        QTest::newRow("blanks around") << QByteArray("n=  17  ") << 17;
        QTest::newRow("zero") << QByteArray("n=0") << 0;
        // Anything but a whole decimal number gives the default 99: letters, trailing text, a 0x
        // prefix or an empty value.
        QTest::newRow("text") << QByteArray("n=abc") << 99;
        QTest::newRow("trailing text") << QByteArray("n=12abc") << 99;
        QTest::newRow("hexadecimal") << QByteArray("n=0x10") << 99;
        QTest::newRow("empty") << QByteArray("n=") << 99;
        QTest::newRow("missing") << QByteArray("other=5") << 99;
    }

    void readInteger()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, expected);
        writeText(m_path, "[S]\n" + line + "\n");
        IniFile ini(m_path);
        QCOMPARE(ini.readInteger("S", "n", 99), expected);
    }

    void readBool_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << QByteArray("1") << false << true;
        QTest::newRow("0") << QByteArray("0") << true << false;
        // Any integer other than zero reads as true, for instance 2 or -1.
        QTest::newRow("any non-zero") << QByteArray("2") << false << true;
        QTest::newRow("minus one") << QByteArray("-1") << false << true;
        // Words such as yes or true are not numbers, so the default stands either way.
        QTest::newRow("word keeps default true") << QByteArray("yes") << true << true;
        QTest::newRow("word keeps default false") << QByteArray("true") << false << false;
        QTest::newRow("empty keeps default") << QByteArray("") << true << true;
    }

    void readBool()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        writeText(m_path, "[S]\nflag=" + value + "\n");
        IniFile ini(m_path);
        QCOMPARE(ini.readBool("S", "flag", defaultValue), expected);
    }

    void writesBooleansAndIntegers()
    {
        {
            IniFile ini(m_path);
            ini.writeBool("S", "On", true);
            ini.writeBool("S", "Off", false);
            ini.writeInteger("S", "Count", -12);
            QVERIFY(ini.updateFile());
        }
        // Booleans go out as 1 and 0, and a new file gets the header and then the keys in write
        // order, with no blank line.
        QCOMPARE(readText(m_path), QByteArray("[S]\nOn=1\nOff=0\nCount=-12\n"));
    }

    void dateText_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("text");
        // Dates are written month/day/year. Exactly midnight drops the time; any other time, even
        // one second past, adds a 24-hour hh:mm:ss.
        QTest::newRow("midnight") << QDateTime(QDate(2017, 3, 5), QTime(0, 0)) << QStringLiteral("03/05/2017");
        QTest::newRow("afternoon") << QDateTime(QDate(2017, 11, 25), QTime(14, 3, 27))
                                   << QStringLiteral("11/25/2017 14:03:27");
        QTest::newRow("one second past midnight")
            << QDateTime(QDate(2016, 12, 31), QTime(0, 0, 1)) << QStringLiteral("12/31/2016 00:00:01");
    }

    void dateText()
    {
        QFETCH(QDateTime, value);
        QFETCH(QString, text);
        {
            IniFile ini(m_path);
            // No updateFile call here: the destructor writes the change.
            ini.writeDateTime("General", "When", value);
        }
        QCOMPARE(readText(m_path), QByteArray("[General]\nWhen=") + text.toUtf8() + "\n");
        IniFile ini(m_path);
        // Reading the written text must give the same value back.
        QCOMPARE(ini.readDateTime("General", "When", QDateTime()), value);
    }

    void readDateTime_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime fallback(QDate(2000, 1, 1), QTime(0, 0));
        // The reader also takes unpadded month and day and a 12-hour time, so 2:03:27 PM reads as
        // 14:03:27.
        QTest::newRow("unpadded date") << QByteArray("3/5/2017") << QDateTime(QDate(2017, 3, 5), QTime(0, 0));
        QTest::newRow("12-hour time") << QByteArray("03/05/2017 2:03:27 PM")
                                      << QDateTime(QDate(2017, 3, 5), QTime(14, 3, 27));
        // An impossible day or time, ISO order, a bare 0 and an empty value all give the fallback.
        QTest::newRow("no such day") << QByteArray("02/30/2017") << fallback;
        QTest::newRow("month out of range") << QByteArray("13/01/2017") << fallback;
        QTest::newRow("bad time") << QByteArray("03/05/2017 25:00:00") << fallback;
        QTest::newRow("iso form") << QByteArray("2017-03-05") << fallback;
        QTest::newRow("zero") << QByteArray("0") << fallback;
        QTest::newRow("empty") << QByteArray("") << fallback;
    }

    void readDateTime()
    {
        QFETCH(QByteArray, value);
        QFETCH(QDateTime, expected);
        writeText(m_path, "[S]\nd=" + value + "\n");
        IniFile ini(m_path);
        QCOMPARE(ini.readDateTime("S", "d", QDateTime(QDate(2000, 1, 1), QTime(0, 0))), expected);
    }

    void writeKeepsOrderAndSpelling()
    {
        writeText(m_path, "[General]\nLastOrg=111-1111\nMergeDoc=/docs/merge.odt\nSounds=1\n"
                          "[db]\npath=/data/\n");
        {
            IniFile ini(m_path);
            ini.writeString("GENERAL", "lastorg", "222-2222"); // existing key: value replaced in place
            ini.writeString("general", "NewKey", "x");         // new key: end of its section
            ini.writeString("Window", "Maximized", "1");       // new section: end of the file
            QVERIFY(ini.updateFile());
        }
        // The replaced key keeps the file's spelling LastOrg. NewKey goes in before the db header,
        // and the new Window section is preceded by one blank line.
        QCOMPARE(readText(m_path), QByteArray("[General]\nLastOrg=222-2222\nMergeDoc=/docs/merge.odt\nSounds=1\n"
                                              "NewKey=x\n[db]\npath=/data/\n\n[Window]\nMaximized=1\n"));
    }

    void deleteKeyAndEraseSection()
    {
        writeText(m_path, "[A]\nx=1\ny=2\n[B]\nz=3\n[C]\nw=4\n");
        {
            IniFile ini(m_path);
            // Names match without case, and deleting a missing key or a key in a missing section
            // does nothing.
            ini.deleteKey("a", "X");
            ini.deleteKey("A", "missing");
            ini.deleteKey("NoSection", "x");
            // Erasing removes the header with all its keys.
            ini.eraseSection("b");
            QVERIFY(!ini.valueExists("A", "x"));
            QVERIFY(!ini.sectionExists("B"));
        }
        QCOMPARE(readText(m_path), QByteArray("[A]\ny=2\n[C]\nw=4\n"));
    }

    void destructorWritesOnlyWhenChanged()
    {
        writeText(m_path, "[A]\nx=1\n");
        {
            IniFile ini(m_path);
            ini.writeString("A", "x", "1"); // same value: nothing changed
            // Were the file rewritten, this hand-made edit made meanwhile would be lost.
            writeText(m_path, "[A]\nx=edited\n");
        }
        QCOMPARE(readText(m_path), QByteArray("[A]\nx=edited\n"));
        {
            IniFile ini(m_path);
            // This fresh object reads the hand-edited file, so y lands after x=edited when the
            // destructor writes.
            ini.writeInteger("A", "y", 5);
        }
        QCOMPARE(readText(m_path), QByteArray("[A]\nx=edited\ny=5\n"));
    }

    void lineBreaksCannotForgeKeys()
    {
        {
            IniFile ini(m_path);
            // Each line break in the value is written as a space, so the text reads back as one
            // value and starts no new section.
            ini.writeString("General", "FilingURL", "http://a\n[db]\npath=/evil");
        }
        IniFile ini(m_path);
        QVERIFY(!ini.sectionExists("db"));
        QCOMPARE(ini.readString("General", "FilingURL"), QStringLiteral("http://a [db] path=/evil"));
    }

    // Lines the program does not own come back as they were: comments, keys before the first section,
    // repeated sections, line endings and a byte-order mark. Only the written key's line changes.
    void keepsLinesItDoesNotOwn_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("comments and blank lines")
            << QByteArray("; settings of the office PC\n\n[General]\n; the committee we file for\nLastOrg=111-1111\n"
                          "  ; indented note\nSounds=1\n\n[db]\npath=/data/\n")
            << QByteArray("; settings of the office PC\n\n[General]\n; the committee we file for\nLastOrg=222-2222\n"
                          "  ; indented note\nSounds=1\n\n[db]\npath=/data/\n");
        // Keys above any header belong to no section, so the LastOrg there is not the one in
        // General.
        QTest::newRow("keys before the first section")
            << QByteArray("stray=1\nLastOrg=999-9999\n[General]\nLastOrg=111-1111\nSounds=1\n")
            << QByteArray("stray=1\nLastOrg=999-9999\n[General]\nLastOrg=222-2222\nSounds=1\n");
        // The key is changed where it stands, in the second General block.
        QTest::newRow("repeated section, key in the second block")
            << QByteArray("[General]\nSounds=1\n[db]\npath=/x/\n[General]\nLastOrg=111-1111\nExtra=7\n")
            << QByteArray("[General]\nSounds=1\n[db]\npath=/x/\n[General]\nLastOrg=222-2222\nExtra=7\n");
        // A key new to General goes right after the last key of the first block, before its
        // trailing comment and blank line.
        QTest::newRow("new key goes to the first block")
            << QByteArray("[General]\nSounds=1\n; end of general\n\n[General]\nExtra=7\n")
            << QByteArray("[General]\nSounds=1\nLastOrg=222-2222\n; end of general\n\n[General]\nExtra=7\n");
        // The added line takes the file's CRLF ending and the byte-order mark is kept.
        QTest::newRow("CRLF line endings and byte-order mark")
            << QByteArray("\xEF\xBB\xBF[General]\r\n;note\r\nSounds=1\r\n")
            << QByteArray("\xEF\xBB\xBF[General]\r\n;note\r\nSounds=1\r\nLastOrg=222-2222\r\n");
        // Bytes in a comment that are not UTF-8 come back unchanged.
        QTest::newRow("bytes that are not UTF-8 in a comment")
            << QByteArray("; Bur\xF3 de campa\xF1"
                          "a\n[General]\nLastOrg=1\nSounds=1\n")
            << QByteArray("; Bur\xF3 de campa\xF1"
                          "a\n[General]\nLastOrg=222-2222\nSounds=1\n");
        // A last line without a break gets one when the file is rewritten.
        QTest::newRow("last line without a line break") << QByteArray("[General]\nSounds=1\nLastOrg=111-1111")
                                                        << QByteArray("[General]\nSounds=1\nLastOrg=222-2222\n");
        // Only the rewritten line loses its blanks around the equals sign.
        QTest::newRow("spaces around the equals sign of other keys")
            << QByteArray("[General]\nSounds = 1\nLastOrg = 111-1111\n")
            << QByteArray("[General]\nSounds = 1\nLastOrg=222-2222\n");
    }

    void keepsLinesItDoesNotOwn()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        writeText(m_path, before);
        {
            IniFile ini(m_path);
            ini.writeString("general", "LastOrg", "222-2222");
            ini.writeBool("General", "Sounds", true); // unchanged value: its line stays as it is
            QVERIFY(ini.updateFile());
        }
        QCOMPARE(readText(m_path), after);
    }

    void repeatedSectionsReadAsOne()
    {
        writeText(m_path, "[General]\nSounds=0\n[db]\npath=/x/\n[general]\nSounds=1\nLastOrg=111-1111\n");
        IniFile ini(m_path);
        QCOMPARE(ini.sections(), QStringList({"General", "db"}));
        QCOMPARE(ini.readBool("General", "Sounds", true), false); // the first line of a key counts
        QCOMPARE(ini.readString("General", "LastOrg"), QStringLiteral("111-1111"));
        // keys lists every line of both General blocks, duplicates included.
        QCOMPARE(ini.keys("GENERAL"), QStringList({"Sounds", "Sounds", "LastOrg"}));
        ini.deleteKey("General", "Sounds"); // every line of it, or a later one would take its place
        QVERIFY(!ini.valueExists("General", "Sounds"));
        // Erasing by name removes both General blocks.
        ini.eraseSection("general");
        QCOMPARE(ini.sections(), QStringList({"db"}));
        QVERIFY(ini.updateFile());
        // Nothing of General is left, not even a blank line.
        QCOMPARE(readText(m_path), QByteArray("[db]\npath=/x/\n"));
    }

    // A text that did not change is not written again, not even by an explicit update.
    void unchangedTextIsNotRewritten()
    {
        writeText(m_path, "; note\n[A]\nx=1"); // not even a missing final line break is added
        const ino_t before = inode(m_path);
        QVERIFY(before != 0);
        {
            IniFile ini(m_path);
            // Writing the same value, and adding and then deleting a key, leave the text as it was
            // loaded.
            ini.writeString("A", "x", "1");
            ini.writeString("A", "y", "2");
            ini.deleteKey("A", "y");
            // updateFile reports success though it wrote nothing.
            QVERIFY(ini.updateFile());
        }
        // Same inode: the file was not replaced.
        QCOMPARE(inode(m_path), before);
        {
            IniFile ini(m_path);
            ini.writeString("A", "x", "2");
            QVERIFY(ini.updateFile());
        }
        QVERIFY(inode(m_path) != before); // replaced whole, never written in place
    }

    // A disk that fills up during the write leaves the old file in place and reports the failure.
    void fullDiskKeepsTheOldFile()
    {
        QByteArray old = "; keep me\n[General]\nLastOrg=111-1111\n";
        writeText(m_path, old);
        const QString path = m_path;
        // A 64-byte limit is far below the new text with its 4000-character value, so the write
        // fails in the child.
        const int status = TestProcess::withFileSizeLimit(64, [path] {
            IniFile ini(path);
            ini.writeString("General", "BackupFile", QString(4000, QLatin1Char('b')));
            // Returns false only when updateFile failed and gave a reason, and that false comes
            // back as status 1.
            return ini.updateFile() || ini.errorString().isEmpty();
        });
        QCOMPARE(status, 1); // updateFile() said false and gave a reason
        QCOMPARE(readText(m_path), old);
        // No temporary file is left in the folder.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});

        // Within the limit the same code writes.
        QCOMPARE(TestProcess::withFileSizeLimit(1 << 20,
                                                [path] {
                                                    IniFile ini(path);
                                                    ini.writeString("General", "BackupFile", QStringLiteral("b.txt"));
                                                    return ini.updateFile();
                                                }),
                 0);
        // BackupFile goes at the end of General, the last section, and the comment line stays.
        QCOMPARE(readText(m_path), old + "BackupFile=b.txt\n");
    }

    void unwritableFileReportsFailure()
    {
        const QString folderPath = m_dir.filePath(QStringLiteral("is-a-folder.ini"));
        QVERIFY(QDir().mkpath(folderPath));
        // A path that names a folder cannot be replaced, so updateFile returns false.
        IniFile ini(folderPath);
        ini.writeString("A", "x", "1");
        QVERIFY(!ini.updateFile());
        // Missing parent folders are not created, so this write fails as well.
        IniFile missingFolder(m_dir.filePath(QStringLiteral("no/such/folder/x.ini")));
        missingFolder.writeString("A", "x", "1");
        QVERIFY(!missingFolder.updateFile());
    }
};

QEL_TEST(TestIniFile)
#include "tst_inifile.moc"
