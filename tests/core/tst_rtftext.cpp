/*
 * Checks two helpers. RtfText::plainText is fed RTF byte strings whose expected text shows which
 * groups, control words and escapes it keeps or drops. ToneWave::confirmation's WAV bytes are
 * checked field by field in the standard 44-byte header, then sampled to count each tone's zero
 * crossings.
 */
#include "TestMain.h"

#include "core/RtfText.h"
#include "core/ToneWave.h"

#include <QTest>
#include <QtEndian>

// The notice file's readable text, and the confirmation tones' sound file.
class TestRtfText : public QObject {
    Q_OBJECT

private slots:
    void plainText_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");
        // Font and color tables vanish, and each \par becomes a line break, with none after the
        // last; the control word before "line" eats one of the two spaces, leaving one.
        QTest::newRow("paragraphs") << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                                                  "{\\colortbl;\\red255\\green0\\blue0;}"
                                                  "\\pard\\f0\\fs20 First line\\par\n\\b Second\\b0  line\\par}")
                                    << QStringLiteral("First line\nSecond line");
        QTest::newRow("escapes") << QByteArray("{\\rtf1 Braces \\{ \\} and \\\\ backslash\\tab tab}")
                                 << QStringLiteral("Braces { } and \\ backslash\ttab");
        // \'hh escapes are bytes in the ANSI code page, so e9 gives é, and 93 and 94 give the
        // curly quotes.
        QTest::newRow("code page") << QByteArray("{\\rtf1\\ansi caf\\'e9 \\'93quoted\\'94}")
                                   << QString::fromUtf8("café “quoted”");
        QTest::newRow("unicode with fallback")
            << QByteArray("{\\rtf1\\uc1 \\u8364?uro \\uc2\\u-3913??x}") << QString::fromUtf8("€uro \uF0B7x");
        // Groups opened with \* and the \info group are dropped whole, nested text included.
        QTest::newRow("ignorable destination") << QByteArray("{\\rtf1{\\*\\generator Writer;}Text{\\*\\bkmkstart a}"
                                                             " here{\\info{\\title Hidden}}}")
                                               << QStringLiteral("Text here");
        // The picture data inside \pict is skipped, so the letters around it join.
        QTest::newRow("picture skipped") << QByteArray("{\\rtf1 A{\\pict\\pngblip 89504e47}B}") << QStringLiteral("AB");
        QTest::newRow("symbols") << QByteArray("{\\rtf1 a\\emdash b\\endash c\\bullet\\~d\\lquote e\\rquote}")
                                 << QString::fromUtf8("a—b–c• d‘e’");
        // Extra closing braces are ignored and the text after them is still read, so " more"
        // follows.
        QTest::newRow("unbalanced") << QByteArray("{\\rtf1 Text}}} more") << QStringLiteral("Text more");
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void plainText()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QCOMPARE(RtfText::plainText(rtf), expected);
    }

    void confirmationTones()
    {
        const QByteArray wav = ToneWave::confirmation();
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        // Offset 24 of the header holds the sample rate, and offset 40 holds the data chunk's byte
        // count.
        const int rate = qFromLittleEndian<qint32>(wav.constData() + 24);
        QCOMPARE(rate, 22050);
        const int dataBytes = qFromLittleEndian<qint32>(wav.constData() + 40);
        // Two tones of 100 ms, 16-bit mono.
        QCOMPARE(dataBytes, 2 * 2205 * 2);
        QCOMPARE(wav.size(), 44 + dataBytes);
        // The RIFF size at offset 4 counts everything after the first 8 bytes of the file.
        QCOMPARE(qFromLittleEndian<qint32>(wav.constData() + 4), wav.size() - 8);

        // The first tone crosses zero about twice per millisecond (1000 Hz), the second a quarter as often.
        auto crossings = [&](int from, int count) {
            int n = 0;
            // Sample i sits at 44 + 2 * i, right after the header.
            qint16 previous = qFromLittleEndian<qint16>(wav.constData() + 44 + 2 * from);
            for (int i = from + 1; i < from + count; ++i) {
                const qint16 value = qFromLittleEndian<qint16>(wav.constData() + 44 + 2 * i);
                // A change of sign between neighbouring samples counts as one crossing.
                n += (previous < 0) != (value < 0);
                previous = value;
            }
            return n;
        };
        const int first = crossings(0, 2205);
        const int second = crossings(2205, 2205);
        // 100 cycles of 1000 Hz in 100 ms cross zero 200 times, and a quarter of that is 50; both
        // ranges leave slack around those counts.
        QVERIFY2(first >= 190 && first <= 210, qPrintable(QString::number(first)));
        QVERIFY2(second >= 45 && second <= 55, qPrintable(QString::number(second)));
    }
};

QEL_TEST(TestRtfText)
#include "tst_rtftext.moc"
