/*
 * Checks that AtomicFile replaces a file only when the whole new content gets written. Each test
 * first writes a known previous file. It then tries a write, either at once through writeWhole or
 * in pieces through open, write and commit. Afterwards it compares the failure text, the target's
 * bytes and the folder listing. The conditions come from a small mounted disk filled to a chosen
 * level, a child process under a file-size limit, permission bits and umask, and writes that are
 * dropped or aimed at a folder. The helpers below build the content, collect the failure text and
 * read back the folder and the mode bits.
 */
#include "SmallDisk.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "TestProcess.h"

#include "core/AtomicFile.h"
#include "core/IniFile.h"
#include "core/QelError.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Fifty copies of a 38-byte line make a 1900-byte previous file, and every test compares it byte
// for byte after the failed write.
const QByteArray Previous = QByteArray("the previous file, which must survive\n").repeated(50);

// Returns size bytes that cycle through the lowercase letters, so content(28) is the alphabet
// followed by "ab". The reserve keeps the 300000-byte rows from regrowing the array.
QByteArray content(int size)
{
    QByteArray bytes;
    bytes.reserve(size);
    for (int i = 0; i < size; ++i)
        bytes += char('a' + i % 26);
    return bytes;
}

// Writes in pieces, as the backup and the PDF writer do, and commits; the failure's text, or empty.
QString writeInPieces(const QString &path, const QByteArray &bytes)
{
    // A QelError from open, any write or commit ends the attempt and its text becomes the result;
    // an empty string means the commit went through.
    try {
        AtomicFile file(path);
        file.open();
        // Slices of 1000 bytes, the last one possibly shorter: 15000 bytes go as fifteen full
        // slices.
        for (qsizetype at = 0; at < bytes.size(); at += 1000)
            file.write(bytes.mid(at, 1000));
        file.commit();
    } catch (const QelError &e) {
        return e.text();
    }
    return QString();
}

QStringList entries(const QString &folder)
{
    // Lists files sorted by name and includes hidden ones, so a leftover temporary beside the
    // target fails the comparison even if its name starts with a dot.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t modeOf(const QString &path)
{
    // Zero-initialized and the stat result unchecked, so a path that cannot be read yields mode 0
    // and the mode comparison fails.
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    // Masks off the file-type bits, leaving permission, setuid, setgid and sticky bits to compare
    // with 0600 or 0644.
    return info.st_mode & 07777;
}

} // namespace

// A file counts only when whole: on a full disk, under a file-size limit or on any failure the previous file stays
// byte for byte and nothing else is left beside it.
class TestAtomicFile : public QObject {
    Q_OBJECT

private slots:
    void fullDiskKeepsThePreviousFile_data()
    {
        QTest::addColumn<qint64>("freeBytes");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("inPieces");
        // Outputs below and above 16 KiB, whole or in pieces, on a disk full to the brim and with a few pages free.
        for (const qint64 free : {qint64(0), qint64(8192)}) {
            for (const int size : {9000, 15000, 40000, 300000}) {
                // Only sizes larger than the free space are tried, since only those must fail.
                if (size <= free)
                    continue;
                for (const bool pieces : {false, true}) {
                    // Rows are named like "8192 free, 9000 bytes in pieces"; the three loop values
                    // together keep each QTest row name distinct.
                    const QByteArray name = QByteArray::number(free) + " free, " + QByteArray::number(size) +
                                            (pieces ? " bytes in pieces" : " bytes at once");
                    QTest::newRow(name.constData()) << free << size << pieces;
                }
            }
        }
    }

    void fullDiskKeepsThePreviousFile()
    {
        QFETCH(qint64, freeBytes);
        QFETCH(int, size);
        QFETCH(bool, inPieces);
        // Without a mounted small disk the row is skipped with the reason SmallDisk gives rather
        // than failed.
        SmallDisk disk;
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.reason()));
        const QString path = disk.path() + QStringLiteral("books.zob");
        writeText(path, Previous);
        // The previous file is already on the disk, so filling now leaves exactly freeBytes for
        // the new attempt.
        QVERIFY(disk.fill(freeBytes));

        QString failure;
        if (inPieces) {
            failure = writeInPieces(path, content(size));
        } else {
            try {
                AtomicFile::writeWhole(path, content(size));
            } catch (const QelError &e) {
                failure = e.text();
            }
        }
        // Both write paths must fail with the same disk-full message naming the target.
        QCOMPARE(failure, QStringLiteral("The disk is full: %1 was not written.").arg(path));
        QCOMPARE(readText(path), Previous);
        // Only the target remains on the disk: the failed attempt left no temporary file.
        QCOMPARE(disk.files(), QStringList{QStringLiteral("books.zob")});
    }

    // The settings file goes through the same writer.
    void settingsOnAFullDisk()
    {
        SmallDisk disk;
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.reason()));
        const QString path = disk.path() + QStringLiteral("Zo2017VD.ini");
        writeText(path, "[General]\r\nFilingURL=http://127.0.0.1\r\n");
        // Nothing free, so the 5000-character Printer value cannot fit.
        QVERIFY(disk.fill(0));
        IniFile ini(path);
        ini.writeString(QStringLiteral("General"), QStringLiteral("Printer"), QString(5000, QLatin1Char('x')));
        // IniFile reports through a false return and errorString rather than by throwing.
        QVERIFY(!ini.updateFile());
        QCOMPARE(ini.errorString(), QStringLiteral("The disk is full: %1 was not written.").arg(path));
        QCOMPARE(readText(path), QByteArray("[General]\r\nFilingURL=http://127.0.0.1\r\n"));
        QCOMPARE(disk.files(), QStringList{QStringLiteral("Zo2017VD.ini")});
    }

    // Under a file-size limit (with SIGXFSZ ignored, as the programs do) the write fails with its reason.
    void fileSizeLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("under 16 KiB") << 12000;
        QTest::newRow("over 16 KiB") << 100000;
    }

    void fileSizeLimit()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        writeText(path, Previous);
        const QByteArray bytes = content(size);
        const QString expected =
            QStringLiteral("The file is larger than this system allows: %1 was not written.").arg(path);
        // The lambda runs in a child limited to 8192-byte files; status 0 means it returned true,
        // that is, the expected message came back.
        QCOMPARE(TestProcess::withFileSizeLimit(8192, [&] { return writeInPieces(path, bytes) == expected; }), 0);
        QCOMPARE(readText(path), Previous);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("report.pdf")});
    }

    void replacesWholeAndKeepsTheMode()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Zo2017VD.ini"));
        writeText(path, Previous);
        // Owner read and write only, 0600; writeWhole must carry these bits over to the
        // replacement.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        AtomicFile::writeWhole(path, "new");
        QCOMPARE(readText(path), QByteArray("new"));
        QCOMPARE(modeOf(path), mode_t(0600));

        // With umask 022 a new file comes out 0644; the old mask is restored straight after so
        // later tests see the usual one.
        const mode_t oldMask = ::umask(022);
        const QString fresh = dir.filePath(QStringLiteral("names.txt"));
        // An empty byte array still creates the file.
        AtomicFile::writeWhole(fresh, QByteArray());
        ::umask(oldMask);
        QVERIFY(QFileInfo::exists(fresh));
        QCOMPARE(modeOf(fresh), mode_t(0644));
        // Only the two targets, no temporaries.
        QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("Zo2017VD.ini"), QStringLiteral("names.txt")}));
    }

    // Dropped, abandoned (an exception on the way) or aimed at a folder: the target stays, nothing is left.
    void failuresLeaveNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("backup.zob"));
        writeText(path, Previous);
        {
            // A 100000-byte write that is explicitly discarded must leave the target as it was.
            AtomicFile file(path);
            file.open();
            file.write(content(100000));
            file.discard();
        }
        {
            // Written but neither committed nor discarded: leaving the scope drops the attempt.
            AtomicFile file(path);
            file.open();
            file.write(content(100));
        }
        QCOMPARE(readText(path), Previous);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("backup.zob")});

        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        const QString folder = dir.filePath(QStringLiteral("folder"));
        try {
            // A path naming a directory is refused with its own message rather than a system
            // error.
            AtomicFile::writeWhole(folder, "x");
            QFAIL("a folder was written over");
        } catch (const QelError &e) {
            QCOMPARE(e.text(), QStringLiteral("%1 is a folder: the file was not written.").arg(folder));
        }
        try {
            // A parent folder that does not exist; contains is used because the message begins
            // with the full path.
            AtomicFile::writeWhole(dir.filePath(QStringLiteral("missing/x.txt")), "x");
            QFAIL("a file was written into a folder that does not exist");
        } catch (const QelError &e) {
            QVERIFY2(e.text().contains(QStringLiteral("x.txt cannot be written: No such file or directory")),
                     qPrintable(e.text()));
        }
        // Neither refusal left anything behind.
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("backup.zob")});
    }
};

QEL_TEST(TestAtomicFile)
#include "tst_atomicfile.moc"
