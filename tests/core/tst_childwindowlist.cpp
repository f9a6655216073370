/*
 * Checks how ChildWindowList stores the open child windows in the Restore section of the settings
 * file and reads them back. save erases that section and writes one key per window in the given
 * order, giving register windows a counter suffix, and leaves the other sections alone. reopenList
 * reads only the Restore section, turns each recognized line into an entry and passes over lines
 * it does not recognize. Every test works on one file path in a temporary folder shared by the
 * test object.
 */
#include "TestMain.h"

#include "core/ChildWindowList.h"
#include "core/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Entry = ChildWindowList::Entry;
// Registered so a list of entries can be a QTest data column.
Q_DECLARE_METATYPE(QList<ChildWindowList::Entry>)

namespace {
QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    // On failure QVERIFY returns from this helper only, and the calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}
} // namespace

// Section Restore: which child windows are written and which come back.
class TestChildWindowList : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void init()
    {
        // The folder lives as long as the test object, so only the file is removed before each
        // test.
        m_path = m_dir.filePath(QStringLiteral("Zo2017VD.ini"));
        QFile::remove(m_path);
    }

    void saveWritesOneKeyPerWindowInOrder()
    {
        writeText(m_path, "[General]\nLastOrg=123-4567\n[Restore]\nTRegisterForm0=400\nTRegisterForm1=500\n"
                          "TRegisterForm2=600\n[Window]\nMaximized=0\n");
        // The two register windows become TRegisterForm0 and TRegisterForm1 in list order, while
        // the other windows keep the bare class name.
        ChildWindowList::save(
            m_path, {{"TRegisterForm", 100}, {"TNamesListForm", 0}, {"TRegisterForm", 700}, {"TAccountsListForm", 0}});
        const IniFile ini(m_path);
        QCOMPARE(ini.keys(QStringLiteral("Restore")),
                 (QStringList{"TRegisterForm0", "TNamesListForm", "TRegisterForm1", "TAccountsListForm"}));
        QCOMPARE(ini.readString(QStringLiteral("Restore"), QStringLiteral("TRegisterForm0")), QStringLiteral("100"));
        QCOMPARE(ini.readString(QStringLiteral("Restore"), QStringLiteral("TRegisterForm1")), QStringLiteral("700"));
        QCOMPARE(ini.readString(QStringLiteral("Restore"), QStringLiteral("TNamesListForm")), QStringLiteral("0"));
        QVERIFY2(!ini.valueExists(QStringLiteral("Restore"), QStringLiteral("TRegisterForm2")),
                 "the section is erased first");
        // Sections other than Restore survive the rewrite.
        QCOMPARE(ini.readString(QStringLiteral("General"), QStringLiteral("LastOrg")), QStringLiteral("123-4567"));
        QCOMPARE(ini.readString(QStringLiteral("Window"), QStringLiteral("Maximized")), QStringLiteral("0"));
    }

    void saveWithNoWindowsLeavesNoKeys()
    {
        writeText(m_path, "[Restore]\nTNamesListForm=0\n");
        ChildWindowList::save(m_path, {});
        QVERIFY(IniFile(m_path).keys(QStringLiteral("Restore")).isEmpty());
        // An empty Restore section reads back as an empty list.
        QVERIFY(ChildWindowList::reopenList(m_path).isEmpty());
    }

    void saveThenReopenGivesTheSameWindows()
    {
        const QList<Entry> windows = {
            {"TNamesListForm", 0}, {"TRegisterForm", 100}, {"TRegisterForm", 700}, {"TAccountsListForm", 0}};
        ChildWindowList::save(m_path, windows);
        QCOMPARE(ChildWindowList::reopenList(m_path), windows);
    }

    void reopen_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QList<Entry>>("expected");
        QTest::newRow("two registers and names")
            << QByteArray("TRegisterForm0=100\nTRegisterForm1=700\nTNamesListForm=0\n")
            << QList<Entry>{{"TRegisterForm", 100}, {"TRegisterForm", 700}, {"TNamesListForm", 0}};
        // A register value that is not a number, or is empty, reads as 100.
        QTest::newRow("value not a number") << QByteArray("TRegisterForm0=abc\nTRegisterForm1=\n")
                                            << QList<Entry>{{"TRegisterForm", 100}, {"TRegisterForm", 100}};
        // Lines naming no known window class yield nothing.
        QTest::newRow("unknown windows passed over") << QByteArray("TPeriodForm=0\nTAccountsListForm=0\nSomething=1\n")
                                                     << QList<Entry>{{"TAccountsListForm", 0}};
        // The whole line counts: the names list wins over a register on the same line.
        QTest::newRow("line names two classes")
            << QByteArray("TRegisterForm0=TNamesListForm\n") << QList<Entry>{{"TNamesListForm", 0}};
        // An empty Restore section gives no entries even though Other holds a names-list key.
        QTest::newRow("empty section") << QByteArray() << QList<Entry>{};
    }

    void reopen()
    {
        QFETCH(QByteArray, section);
        QFETCH(QList<Entry>, expected);
        // Each row is followed by an Other section with a names-list key, so reading past Restore
        // would show up as an extra entry.
        writeText(m_path, "[Restore]\n" + section + "[Other]\nTNamesListForm=0\n");
        QCOMPARE(ChildWindowList::reopenList(m_path), expected);
    }

    void reopenWithoutFile()
    {
        QVERIFY(ChildWindowList::reopenList(m_path).isEmpty());
        // Reading alone never creates the file.
        QVERIFY(fileText(m_path).isEmpty());
    }
};

QEL_TEST(TestChildWindowList)
#include "tst_childwindowlist.moc"
