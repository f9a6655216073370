/*
 * Exercises PDF output end to end: the low-level writer and canvas, glyph placement, TrueType
 * subsetting, line wrapping and elision, and whole reports written through the printer. Most
 * checks write a file into a temporary directory and read it back with external command-line tools
 * (qpdf, pdfinfo, pdftotext) through the `tool` helper. Every writer or file lives in an inner
 * scope so it is destroyed, and its output flushed, before those tools read it. The printer tests
 * also check that failed, cancelled or unwritable runs leave the directory exactly as it was.
 */
#include "PdfText.h"
#include "ReportFixture.h"
#include "TestMain.h"

#include "core/QelError.h"
#include "reports/FontSubset.h"
#include "reports/PageFonts.h"
#include "reports/PdfCanvas.h"
#include "reports/PdfWriter.h"
#include "reports/ReportDesign.h"
#include "reports/ReportPrinter.h"

#include <QDir>
#include <QFile>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

namespace {
// Output of one external command; the default status of -1 marks a run that timed out, did not
// start or did not exit normally.
struct Run {
    int status = -1;
    QString out;
};

// Runs a program and waits up to 60 seconds. A timeout returns the default Run, and a crash gives
// status -1. Standard output and standard error are joined, so a tool's complaints show up in
// assertion messages.
Run tool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

// qpdf's structural check: the cross-reference offsets, every object and stream, the page tree.
void verifyStructure(const QString &path)
{
    const Run check = tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    QVERIFY2(check.status == 0, qPrintable(check.out));
    QVERIFY2(check.out.contains(QStringLiteral("No syntax or stream encoding errors")), qPrintable(check.out));
    QVERIFY2(!check.out.contains(QStringLiteral("WARNING")), qPrintable(check.out));
}

// Reads the page count from pdfinfo's "Pages:" line; -1 when no such line is printed, for example
// when the tool did not run.
int pageCount(const QString &path)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(tool(QStringLiteral("pdfinfo"), {path}).out);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Matches "Key: value" on any line (multiline anchors) of pdfinfo's output; an absent key gives an
// empty string rather than a failure.
QString info(const QString &path, const QString &key)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^%1:\\s+(.*)$").arg(key), QRegularExpression::MultilineOption)
            .match(tool(QStringLiteral("pdfinfo"), {path}).out);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// The words of a PDF's first page with their left edges, as pdftotext places them.
QList<std::pair<QString, double>> words(const QString &path)
{
    QList<std::pair<QString, double>> found;
    // Captures xMin and the word's text from pdftotext's bounding-box XML; the words come back in
    // the order the tool emits them, and "-l 1" limits the output to the first page.
    const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    const QString boxes = tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"),
                                                             QStringLiteral("1"), path, QStringLiteral("-")})
                              .out;
    for (QRegularExpressionMatchIterator it = word.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        found.append({match.captured(2), match.captured(1).toDouble()});
    }
    return found;
}

QStringList filesIn(const QTemporaryDir &dir)
{
    // Hidden files are listed too, so a leftover dot-file from an aborted write would make the
    // directory comparisons fail.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // An unopenable file yields an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A one-page report of no data for the printer tests.
PageRenderer::Producer onePage()
{
    return [](PageRenderer &renderer) { renderer.page(ReportDesign::summaryPage2()); };
}
} // namespace

// Each slot builds its own fonts, files and fixtures, so the slots do not depend on one another's
// order.
class TestPdfWriter : public QObject {
    Q_OBJECT

private slots:
    // Lines of each page as the canvas wrote them, read back the same, accents and all; the fonts embedded as
    // subsets; the file's structure sound.
    void writesPagesAndText()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.pdf"));
        PageFonts fonts;
        // Three different face keys; the font check below expects exactly three embedded fonts,
        // one per key.
        const PageFace &regular = fonts.face({10, false});
        const PageFace &bold = fonts.face({12, true});
        const PageFace &italic = fonts.face({9, false, true});
        const QList<QStringList> pages = {
            {QStringLiteral("Plain text (with parentheses) and a \\ backslash"), QStringLiteral("$1,234.56")},
            {QStringLiteral("Café Ñandú, Zoë & Søren: naïve façade"), QStringLiteral("ÀÉÎÕÜ àéîõü ß")},
            {QStringLiteral("Third page"), QStringLiteral("Ελληνικά и кириллица")}};
        {
            // The file, writer and canvas are scoped so they are closed before qpdf and pdfinfo
            // read the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            PdfWriter writer(file);
            writer.setTitle(QStringLiteral("Ünïcode title"));
            writer.setProducer(QStringLiteral("Zo2017VD test"));
            writer.setCreationDate(QDateTime(QDate(2018, 5, 1), QTime(9, 30)));
            PdfCanvas canvas(writer);
            canvas.begin();
            for (qsizetype p = 0; p < pages.size(); ++p) {
                // A new page is started only between pages, so three entries give three pages and
                // not four.
                if (p > 0)
                    canvas.newPage();
                canvas.frame(QRectF(36, 36, 540, 720), 0.5);
                canvas.fill(QRectF(40, 40, 100, 20), QColor(220, 220, 220));
                canvas.line(QPointF(36, 300), QPointF(576, 300), 1, false);
                canvas.line(QPointF(36, 320), QPointF(576, 320), 0.5, true);
                canvas.text(QPointF(72, 100), bold, 12, pages.at(p).at(0));
                // Only the third page uses the third face, so each face must still be embedded
                // even though it is drawn once.
                canvas.text(QPointF(72, 200), p == 2 ? italic : regular, 10, pages.at(p).at(1));
            }
            canvas.end();
            writer.finish();
            QCOMPARE(writer.pageCount(), 3);
        }
        verifyStructure(path);
        QCOMPARE(pageCount(path), 3);
        QCOMPARE(info(path, QStringLiteral("Title")), QStringLiteral("Ünïcode title"));
        QCOMPARE(info(path, QStringLiteral("Producer")), QStringLiteral("Zo2017VD test"));
        QVERIFY(info(path, QStringLiteral("CreationDate")).contains(QStringLiteral("2018")));
        const QStringList text = pdfPages(path);
        QCOMPARE(text.size(), pages.size());
        for (qsizetype p = 0; p < pages.size(); ++p)
            QCOMPARE(squeezedLines(text.at(p)), pages.at(p));

        // Three faces, each a Type0 (CID TrueType) font, embedded as a subset ("ABCDEF+" names).
        const QStringList fontLines = pdfFonts(path).split(QLatin1Char('\n')).mid(2).filter(QStringLiteral("+"));
        QCOMPARE(fontLines.size(), 3);
        for (const QString &line : fontLines) {
            // The columns checked are the font type, the Identity-H encoding, and yes for
            // embedded, subset and Unicode map.
            QVERIFY2(QRegularExpression(
                         QStringLiteral("^[A-Z]{6}\\+\\S+\\s+CID TrueType\\s+Identity-H\\s+yes\\s+yes\\s+yes"))
                         .match(line)
                         .hasMatch(),
                     qPrintable(line));
        }
    }

    // Each word stands where the face measured it: a reader that advances by the file's widths ends a text
    // exactly where the renderer's measure says (what keeps right-aligned amounts on the frame's edge).
    void glyphsStandWhereMeasured()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.pdf"));
        PageFonts fonts;
        const PageFace &face = fonts.face({10, false});
        // Wide and narrow glyphs, digits, punctuation and accents together, so any per-glyph width
        // error adds up along the run.
        const QString text = QStringLiteral("WWWWiiiiMMMM,.-$9876543210 ÉÉÉ");
        const double x = 100;
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            PdfWriter writer(file);
            PdfCanvas canvas(writer);
            canvas.begin();
            canvas.text(QPointF(x, 100), face, 10, text);
            canvas.end();
            writer.finish();
        }
        const Run boxes = tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
        QCOMPARE(boxes.status, 0);
        // Only xMin of the first word and xMax of the last one are used, giving the text's full
        // extent whatever the tool splits into words.
        const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\""));
        QRegularExpressionMatchIterator words = word.globalMatch(boxes.out);
        QVERIFY(words.hasNext());
        const double left = words.next().captured(1).toDouble();
        double right = left;
        while (words.hasNext())
            right = words.next().captured(2).toDouble();
        QVERIFY2(qAbs(left - x) < 0.05, qPrintable(QString::number(left)));
        // Within 0.05 pt: the right edge must equal the start plus the face's own measured width
        // at size 10.
        QVERIFY2(qAbs(right - (x + face.width(text, 10))) < 0.05,
                 qPrintable(QStringLiteral("%1 against %2").arg(right).arg(x + face.width(text, 10))));
    }

    // The font file keeps what the shown glyphs need, composite glyphs' parts included, and nothing else; its
    // table sums are right.
    void fontSubset()
    {
        PageFonts fonts;
        const PageFace &face = fonts.face({10, false});
        const QRawFont &font = face.rawFont();
        const quint32 accented = face.glyph(U'é');
        const quint32 plain = face.glyph(U'e');
        const quint32 other = face.glyph(U'x');
        QVERIFY(accented && plain && other);
        // é is made of e and the accent.
        const QByteArray loca = font.fontTable("loca");
        // The head table's 16-bit field at offset 50 is indexToLocFormat: nonzero means 32-bit
        // loca entries, while zero means 16-bit entries that store half the offset, hence the
        // doubling.
        const bool longOffsets = qFromBigEndian<quint16>(font.fontTable("head").constData() + 50) != 0;
        const auto glyphStart = [&](quint32 g) {
            return longOffsets ? qFromBigEndian<quint32>(loca.constData() + g * 4)
                               : quint32(qFromBigEndian<quint16>(loca.constData() + g * 2)) * 2;
        };
        // A glyph record starts with its contour count, and a negative count marks a composite
        // glyph. This proves é is built from other glyphs, so the subset has to follow its
        // components.
        QVERIFY(qFromBigEndian<qint16>(font.fontTable("glyf").constData() + glyphStart(accented)) < 0);

        // Only é is marked. The subsetter must add the e and the accent it is made of itself.
        std::vector<bool> used(size_t(face.glyphCount()), false);
        used[accented] = true;
        const QByteArray subset = FontSubset::make(font, used);
        QVERIFY(!subset.isEmpty());
        // The subset must be much smaller than the full glyph table, showing unmarked glyphs were
        // dropped.
        QVERIFY(subset.size() < font.fontTable("glyf").size() / 4);

        // Sums: each table's and the whole file's.
        const int tables = qFromBigEndian<quint16>(subset.constData() + 4);
        QVERIFY(tables >= 6);
        QStringList tags;
        for (int t = 0; t < tables; ++t) {
            // Table records begin after the 12-byte header, 16 bytes each: tag, checksum, offset,
            // length.
            const char *entry = subset.constData() + 12 + t * 16;
            tags.append(QString::fromLatin1(entry, 4));
            const quint32 offset = qFromBigEndian<quint32>(entry + 8);
            const quint32 length = qFromBigEndian<quint32>(entry + 12);
            QByteArray table = subset.mid(offset, length);
            // The head table's checksum is taken with its checkSumAdjustment field (offset 8) set
            // to zero, so that field is cleared before recomputing.
            if (tags.last() == QLatin1String("head"))
                qToBigEndian<quint32>(0, table.data() + 8);
            QCOMPARE(FontSubset::checksum(table), qFromBigEndian<quint32>(entry + 4));
        }
        // No cmap is kept, since the PDF addresses glyphs by their IDs through Identity-H.
        QVERIFY(!tags.contains(QStringLiteral("cmap")));
        // checkSumAdjustment is set so the whole file sums to the fixed value the TrueType format
        // defines; a wrong adjustment or a wrong table sum changes this total.
        QCOMPARE(FontSubset::checksum(subset), 0xB1B0AFBAu);

        // Read by a font engine: the accented glyph as in the whole font, the glyph not shown gone.
        QRawFont loaded(subset, 100);
        QVERIFY(loaded.isValid());
        QRawFont whole = font;
        whole.setPixelSize(100);
        // Equal bounding boxes show the composite é kept its components and their placement.
        QCOMPARE(loaded.pathForGlyph(accented).boundingRect(), whole.pathForGlyph(accented).boundingRect());
        QVERIFY(!loaded.pathForGlyph(accented).isEmpty());
        // x was never marked: it draws in the full font but is empty in the subset.
        QVERIFY(loaded.pathForGlyph(other).isEmpty());
        QVERIFY(!whole.pathForGlyph(other).isEmpty());
    }

    // Word wrap and elision, as every output lays texts out.
    void lines_data()
    {
        QTest::addColumn<QString>("text");
        // Giving the width as sample text keeps the cases independent of the font's exact metrics.
        QTest::addColumn<QString>("room"); // the width as the widest text that must fit on one line
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<QStringList>("lines");
        // In the elision rows the room is the expected output itself, ellipsis included, so the
        // elided line must fit exactly.
        QTest::newRow("fits") << "Alpha Beta"
                              << "Alpha Beta" << true << QStringList{"Alpha Beta"};
        QTest::newRow("wraps at the last blank that fits")
            << "Alpha Beta Gamma Go"
            << "Alpha Beta G" << true << QStringList{"Alpha Beta", "Gamma Go"};
        QTest::newRow("blanks at the break take no room") << "Alpha    Beta"
                                                          << "Alpha" << true << QStringList{"Alpha", "Beta"};
        QTest::newRow("a long word breaks anywhere") << "WWWWWWWWWW i"
                                                     << "WWWW" << true << QStringList{"WWWW", "WWWW", "WW i"};
        QTest::newRow("line breaks kept") << "One\r\nTwo\nThree\rFour"
                                          << "One Two Three Four" << true << QStringList{"One", "Two", "Three", "Four"};
        QTest::newRow("empty lines kept") << "One\r\n\r\nTwo"
                                          << "One" << false << QStringList{"One", "", "Two"};
        QTest::newRow("elided without wrap") << "Alpha Beta Gamma" << QString("Alpha B") + QChar(0x2026) << false
                                             << QStringList{QString("Alpha B") + QChar(0x2026)};
        QTest::newRow("each line elided") << "Alpha Beta\nGo" << QString("Alp") + QChar(0x2026) << false
                                          << QStringList{QString("Alp") + QChar(0x2026), "Go"};
    }

    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QString, room);
        QFETCH(bool, wrap);
        QFETCH(QStringList, lines);
        PageFonts fonts;
        const PageFace &face = fonts.face({9, false});
        // The 0.01 slack lets a line exactly as wide as the room fit despite floating-point
        // rounding.
        QCOMPARE(face.lines(text, 9, face.width(room, 9) + 0.01, wrap), lines);
        for (const QString &line : face.lines(text, 9, face.width(room, 9) + 0.01, wrap))
            QVERIFY(face.width(line.trimmed(), 9) <= face.width(room, 9) + 0.01);
    }

    // A report written through the printer: sound, every page there, the title and producer named.
    void reportFile()
    {
        ReportFixture f;
        TQelReport report(*f.dm);
        report.openCommittee();
        report.setStandardParameters();
        ReportPrinter printer(report);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("statement.pdf"));
        const PageRenderer::Producer producer = printer.namedReport(printer.statementReportName());
        // The statement gives one page per call (as the next test shows), so three calls must give
        // three pages.
        const PageRenderer::Producer three = [&producer](PageRenderer &renderer) {
            for (int i = 0; i < 3; ++i)
                producer(renderer);
        };
        QCOMPARE(printer.writePdf(path, three), 3);
        verifyStructure(path);
        QCOMPARE(pageCount(path), 3);
        QVERIFY(info(path, QStringLiteral("Producer")).startsWith(QStringLiteral("Zo2017VD ")));
        // The directory holds only the finished PDF, with no temporary file left beside it.
        QCOMPARE(filesIn(dir), QStringList{QStringLiteral("statement.pdf")});
    }

    // Printed pages (the painter) put every word where the PDF file does.
    void painterMatchesTheFile()
    {
        ReportFixture f;
        // Accented committee and candidate names make both outputs lay out non-ASCII text.
        f.committee(QStringLiteral("NAME = 'Amigos de Peña Ávila', ADDRESS2 = '1 Main St', CANDNAME = 'Zoë Núñez'"));
        TQelReport report(*f.dm);
        report.openCommittee();
        report.setStandardParameters();
        ReportPrinter printer(report);
        QTemporaryDir dir;
        const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
        const QString painted = dir.filePath(QStringLiteral("painted.pdf"));
        const PageRenderer::Producer producer = printer.namedReport(printer.statementReportName());
        QCOMPARE(printer.writePdf(ours, producer), 1);
        {
            QPdfWriter writer(painted);
            // Letter size with zero margins puts the painter's origin at the page corner, as in
            // the printer's own file, so x positions compare directly.
            writer.setPageLayout(
                QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
            QCOMPARE(printer.print(writer, producer), 1);
        }
        const auto expected = words(ours);
        const auto drawn = words(painted);
        // More than fifty words, so the comparison covers a real page and not just a few labels.
        QVERIFY(expected.size() > 50);
        QCOMPARE(drawn.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(drawn.at(i).first, expected.at(i).first);
            // Each painted word must start within 0.2 pt of the same word in the printer's own
            // file.
            QVERIFY2(qAbs(drawn.at(i).second - expected.at(i).second) < 0.2,
                     qPrintable(QStringLiteral("%1 at %2, not %3")
                                    .arg(expected.at(i).first)
                                    .arg(drawn.at(i).second)
                                    .arg(expected.at(i).second)));
        }
    }

    // A run that fails or is cancelled leaves a file that was there as it was and no file of its own.
    void unfinishedRunKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("failure") << false;
        QTest::newRow("cancelled") << true;
    }

    void unfinishedRunKeepsTheOldFile()
    {
        QFETCH(bool, cancel);
        ReportFixture f;
        TQelReport report(*f.dm);
        report.openCommittee();
        ReportPrinter printer(report);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        const QByteArray old = "the report of last week";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        int drawn = 0;
        // Each call draws two pages, and the second call throws. The failure therefore comes after
        // pages are already drawn, and the count check below confirms exactly two calls.
        const PageRenderer::Producer failing = [&drawn](PageRenderer &renderer) {
            renderer.page(ReportDesign::summaryPage2());
            renderer.page(ReportDesign::summaryPage2());
            if (++drawn == 2)
                throw QelError(QStringLiteral("The rows cannot be read."));
        };
        if (cancel) {
            // With this callback the run is cancelled before any page is kept and reports 0 pages.
            QCOMPARE(printer.writePdf(path, onePage(), [](int page) { return page < 1; }), 0);
        } else {
            QVERIFY_THROWS_EXCEPTION(QelError, printer.writePdf(path, failing));
            QCOMPARE(drawn, 2);
        }
        // After failure or cancel, the earlier content is intact and no other file appears in the
        // directory.
        QCOMPARE(contentOf(path), old);
        QCOMPARE(filesIn(dir), QStringList{QStringLiteral("report.pdf")});
        // A normal run to the same path still succeeds afterward, so the aborted run left nothing
        // behind that blocks it.
        QCOMPARE(printer.writePdf(path, onePage()), 1);
        verifyStructure(path);
    }

    // A path that cannot be written: the error names it, nothing is made.
    void unwritablePath()
    {
        ReportFixture f;
        TQelReport report(*f.dm);
        report.openCommittee();
        ReportPrinter printer(report);
        QTemporaryDir dir;
        {
            // A plain file named "plain" makes "plain/report.pdf" a path under a non-directory,
            // while "missing/" is a directory that does not exist; both must fail.
            QFile blocker(dir.filePath(QStringLiteral("plain")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        for (const QString &name : {QStringLiteral("missing/report.pdf"), QStringLiteral("plain/report.pdf")}) {
            const QString path = dir.filePath(name);
            try {
                printer.writePdf(path, onePage());
                QFAIL("no error");
            } catch (const QelError &e) {
                // The message starts with the path in native separators, followed by the fixed "
                // cannot be written: " text.
                QVERIFY2(e.text().startsWith(QDir::toNativeSeparators(path) + QStringLiteral(" cannot be written: ")),
                         qPrintable(e.text()));
            }
            QVERIFY(!QFile::exists(path));
        }
        // Only the blocker file remains, with no partial or temporary output from either attempt.
        QCOMPARE(filesIn(dir), QStringList{QStringLiteral("plain")});
    }
};

QEL_TEST(TestPdfWriter)
#include "tst_pdfwriter.moc"
