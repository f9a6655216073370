#include "TestFiles.h"
#include "TestMain.h"

#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>


class TestIniFile : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void init()
    {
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
        writeText(m_path, "[GENERAL]\r\nLastOrg = 123-4567 \r\n\r\n; a comment\r\n[db]\r\nPath=/data/\r\n"
                          "url=http://host/put?a=1\r\n");
        IniFile ini(m_path);
        QCOMPARE(ini.sections(), QStringList({"GENERAL", "db"}));
        QVERIFY(ini.sectionExists("general"));
        QVERIFY(ini.valueExists("General", "LASTORG"));
        QVERIFY(!ini.valueExists("db", "LastOrg"));
        QCOMPARE(ini.readString("general", "lastorg"), QStringLiteral("123-4567"));
        QCOMPARE(ini.readString("DB", "PATH"), QStringLiteral("/data/"));
        // Only the first "=" separates the key from the value.
        QCOMPARE(ini.readString("db", "url"), QStringLiteral("http://host/put?a=1"));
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
        QTest::newRow("any non-zero") << QByteArray("2") << false << true;
        QTest::newRow("minus one") << QByteArray("-1") << false << true;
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
        QCOMPARE(readText(m_path), QByteArray("[S]\nOn=1\nOff=0\nCount=-12\n"));
    }

    void dateText_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("text");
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
            ini.writeDateTime("General", "When", value);
        }
        QCOMPARE(readText(m_path), QByteArray("[General]\nWhen=") + text.toUtf8() + "\n");
        IniFile ini(m_path);
        QCOMPARE(ini.readDateTime("General", "When", QDateTime()), value);
    }

    void readDateTime_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime fallback(QDate(2000, 1, 1), QTime(0, 0));
        QTest::newRow("unpadded date") << QByteArray("3/5/2017") << QDateTime(QDate(2017, 3, 5), QTime(0, 0));
        QTest::newRow("12-hour time") << QByteArray("03/05/2017 2:03:27 PM")
                                      << QDateTime(QDate(2017, 3, 5), QTime(14, 3, 27));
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
        QCOMPARE(readText(m_path), QByteArray("[General]\nLastOrg=222-2222\nMergeDoc=/docs/merge.odt\nSounds=1\n"
                                              "NewKey=x\n\n[db]\npath=/data/\n\n[Window]\nMaximized=1\n"));
    }

    void deleteKeyAndEraseSection()
    {
        writeText(m_path, "[A]\nx=1\ny=2\n[B]\nz=3\n[C]\nw=4\n");
        {
            IniFile ini(m_path);
            ini.deleteKey("a", "X");
            ini.deleteKey("A", "missing");
            ini.deleteKey("NoSection", "x");
            ini.eraseSection("b");
            QVERIFY(!ini.valueExists("A", "x"));
            QVERIFY(!ini.sectionExists("B"));
        }
        QCOMPARE(readText(m_path), QByteArray("[A]\ny=2\n\n[C]\nw=4\n"));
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
            ini.writeInteger("A", "y", 5);
        }
        QCOMPARE(readText(m_path), QByteArray("[A]\nx=edited\ny=5\n"));
    }

    void lineBreaksCannotForgeKeys()
    {
        {
            IniFile ini(m_path);
            ini.writeString("General", "FilingURL", "http://a\n[db]\npath=/evil");
        }
        IniFile ini(m_path);
        QVERIFY(!ini.sectionExists("db"));
        QCOMPARE(ini.readString("General", "FilingURL"), QStringLiteral("http://a [db] path=/evil"));
    }

    void unwritableFileReportsFailure()
    {
        const QString folderPath = m_dir.filePath(QStringLiteral("is-a-folder.ini"));
        QVERIFY(QDir().mkpath(folderPath));
        IniFile ini(folderPath);
        ini.writeString("A", "x", "1");
        QVERIFY(!ini.updateFile());
        IniFile missingFolder(m_dir.filePath(QStringLiteral("no/such/folder/x.ini")));
        missingFolder.writeString("A", "x", "1");
        QVERIFY(!missingFolder.updateFile());
    }
};

QEL_TEST(TestIniFile)
#include "tst_inifile.moc"
