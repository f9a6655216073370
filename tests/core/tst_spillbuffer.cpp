#include "TestMain.h"
#include "TestProcess.h"

#include "core/QelError.h"
#include "core/SpillBuffer.h"
#include "core/Utf8Output.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Rows of several lengths with characters of two, three and four bytes, so that pieces read back from the file
// would cut characters if they were cut anywhere.
QByteArray row(int i)
{
    return QByteArray::number(i) + QByteArray(i % 7, 'x') + "é漢\xF0\x9F\x98\x80" + QByteArray(i % 3, 'y') + ',';
}

// Builds `rows` rows in a buffer with `limit` and writes them to a stream on a byte device.
QByteArray spilled(qsizetype limit, int rows)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QTextStream stream(&device);
    {
        SpillBuffer buffer(limit);
        for (int i = 0; i < rows; ++i) {
            buffer.bytes() += row(i);
            buffer.rowDone();
        }
        Utf8Output out(stream);
        out.bytes() += "head:";
        buffer.writeTo(out);
        out.bytes() += ":tail";
    }
    stream.flush();
    return bytes;
}
} // namespace

// Output held back until a value before it is known: in memory up to a limit, then in a temporary file, and
// never handed on short.
class TestSpillBuffer : public QObject {
    Q_OBJECT

private slots:
    void keepsEveryByteInOrder_data()
    {
        QTest::addColumn<qsizetype>("limit");
        QTest::addColumn<int>("rows");
        QTest::newRow("in memory") << qsizetype(1 << 20) << 20;
        QTest::newRow("nothing") << qsizetype(1) << 0;
        QTest::newRow("a byte over the limit spills each row") << qsizetype(1) << 500;
        QTest::newRow("pieces smaller than a row") << qsizetype(8) << 500;
        QTest::newRow("large limit, many rows") << qsizetype(4096) << 20000;
    }
    void keepsEveryByteInOrder()
    {
        QFETCH(qsizetype, limit);
        QFETCH(int, rows);
        QByteArray expected = "head:";
        for (int i = 0; i < rows; ++i)
            expected += row(i);
        expected += ":tail";
        QCOMPARE(spilled(limit, rows), expected);
    }

    // A stream on a string decodes each piece it is handed: pieces must end between characters.
    void piecesEndBetweenCharacters()
    {
        QString text;
        QTextStream stream(&text);
        {
            SpillBuffer buffer(3);
            for (int i = 0; i < 300; ++i) {
                buffer.bytes() += row(i);
                buffer.rowDone();
            }
            Utf8Output out(stream);
            buffer.writeTo(out);
        }
        stream.flush();
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
        QCOMPARE(text.count(QStringLiteral("é漢\U0001F600")), 300);
    }

    // A full disk: the temporary file's writes fail part-way; the rows are refused, never handed on short.
    void fullDisk()
    {
        QTemporaryDir dir;
        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(dir.path()));
        const int status = TestProcess::withFileSizeLimit(64 * 1024, [] {
            try {
                spilled(512, 20000);
            } catch (const QelError &e) {
                return e.text().startsWith(QLatin1String("Cannot write a temporary file"));
            }
            return false;
        });
        qputenv("TMPDIR", tmp);
        QCOMPARE(status, 0);
    }
};

QEL_TEST(TestSpillBuffer)
#include "tst_spillbuffer.moc"
