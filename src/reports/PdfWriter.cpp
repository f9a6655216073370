/*
 * Writes a PDF file in one forward pass. begin() writes the header and reserves numbers for the
 * catalog, page tree and resources, and addPage() writes each page's compressed content stream and
 * page object at once. Fonts are registered per face as pages use glyphs. finish() writes each
 * font as an embedded subset with widths and a ToUnicode map, then the resources, page tree,
 * catalog, document information, cross-reference table and trailer. reserve() hands out object
 * numbers before their objects are written, and startObject() records each object's offset from
 * m_written, so finish() must follow the last page.
 */
#include "PdfWriter.h"

#include "FontSubset.h"
#include "PageFace.h"

#include "core/QelError.h"

#include <QCryptographicHash>
#include <QIODevice>
#include <QTimeZone>
#include <QtEndian>

#include <algorithm>

namespace {
// zlib data of a byte array (qCompress puts the uncompressed length before it). Level 3: on a 250-page report
// it takes half the time of level 6 for pages 15% larger (bench/README.md).
QByteArray deflated(const QByteArray &data)
{
    // qCompress puts a four-byte length before the zlib data; removing it leaves what FlateDecode
    // reads.
    QByteArray packed = qCompress(data, 3);
    packed.remove(0, 4);
    return packed;
}

// A text string of the document information: literal when plain ASCII, else UTF-16 with its byte order mark.
QByteArray textString(const QString &text)
{
    bool plain = true;
    // Only characters from space to tilde count as plain. Parentheses and backslashes get a
    // backslash before them, so a(b) becomes (a\(b\)).
    for (const QChar c : text)
        plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (plain) {
        QByteArray out = "(";
        for (const QChar c : text) {
            if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('\\'))
                out.append('\\');
            out.append(char(c.unicode()));
        }
        return out + ')';
    }
    // Otherwise the string is two byte-order-mark bytes and then each UTF-16 unit big-endian, all
    // as uppercase hex in angle brackets. A surrogate pair passes through as two units.
    QByteArray utf16(2 + text.size() * 2, Qt::Uninitialized);
    utf16[0] = char(0xFE);
    utf16[1] = char(0xFF);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToBigEndian<quint16>(text[i].unicode(), utf16.data() + 2 + i * 2);
    return '<' + utf16.toHex().toUpper() + '>';
}

QByteArray dateString(const QDateTime &when)
{
    // The offset in minutes becomes a sign, hours and minutes, e.g. -300 gives -05'00'; UTC gives
    // Z.
    const int offset = when.offsetFromUtc() / 60;
    QByteArray out = "(D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    if (offset == 0) {
        out.append('Z');
    } else {
        out.append(offset > 0 ? '+' : '-');
        const int minutes = std::abs(offset);
        out.append(QByteArray::number(minutes / 60).rightJustified(2, '0') + '\'' +
                   QByteArray::number(minutes % 60).rightJustified(2, '0') + '\'');
    }
    return out + ')';
}

QByteArray hex4(quint32 value)
{
    // At least four uppercase hex digits, zero-padded; larger values keep all their digits.
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

// A code point as UTF-16 hex digits, for the ToUnicode map.
QByteArray utf16Hex(char32_t codePoint)
{
    // Code points above the basic plane become a surrogate pair, eight hex digits in all.
    if (QChar::requiresSurrogates(codePoint))
        return hex4(QChar::highSurrogate(codePoint)) + hex4(QChar::lowSurrogate(codePoint));
    return hex4(codePoint);
}

QByteArray real(double value)
{
    return QByteArray::number(value, 'f', 2);
}

qint16 s16(const QByteArray &data, qsizetype at)
{
    // A read past the end of the table returns 0.
    return at + 2 <= data.size() ? qFromBigEndian<qint16>(data.constData() + at) : 0;
}
} // namespace

// Slot 0 stands for the free object 0, so the first reserved number is 1.
PdfWriter::PdfWriter(QIODevice &out) : m_out(out), m_offsets(1, 0) {}

PdfWriter::~PdfWriter() = default;

void PdfWriter::write(const QByteArray &data)
{
    // A short write throws. m_written counts only the bytes written, and startObject() records it
    // as the offset.
    if (m_out.write(data) != data.size())
        throw QelError(m_out.errorString());
    m_written += data.size();
}

int PdfWriter::reserve()
{
    // A number is handed out before its object is written, so other objects can refer to it; its
    // offset stays 0 until startObject().
    m_offsets.push_back(0);
    return int(m_offsets.size() - 1);
}

void PdfWriter::startObject(int object)
{
    m_offsets[object] = m_written;
    write(QByteArray::number(object) + " 0 obj\n");
}

void PdfWriter::writeStream(int object, const QByteArray &dictionary, const QByteArray &data)
{
    const QByteArray packed = deflated(data);
    startObject(object);
    write("<< " + dictionary + " /Filter /FlateDecode /Length " + QByteArray::number(packed.size()) + " >>\nstream\n");
    write(packed);
    write("\nendstream\nendobj\n");
}

void PdfWriter::begin()
{
    // The binary comment line tells transfer programs that the file is not text.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    // finish() writes these three after the pages, which refer to the page tree and resources by
    // number.
    m_catalog = reserve();
    m_pageTree = reserve();
    m_resources = reserve();
}

PdfWriter::Font &PdfWriter::font(const PageFace &face)
{
    // Fonts are keyed by face identity. A new face gets the next name (F1, F2 and so on), a
    // reserved object number, and one code-point slot per glyph, where 0 means unused.
    for (Font &known : m_fonts) {
        if (known.face == &face)
            return known;
    }
    Font added;
    added.face = &face;
    added.name = "F" + QByteArray::number(qsizetype(m_fonts.size()) + 1);
    added.object = reserve();
    added.codePoints.assign(size_t(face.glyphCount()), 0);
    m_fonts.push_back(std::move(added));
    return m_fonts.back();
}

QByteArray PdfWriter::fontName(const PageFace &face)
{
    return font(face).name;
}

void PdfWriter::useGlyphs(const PageFace &face, const std::vector<quint32> &glyphs,
                          const std::vector<char32_t> &codePoints)
{
    Font &used = font(face);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // Glyphs beyond the face's count are ignored, and the first code point recorded for a
        // glyph is kept.
        if (glyphs[i] >= used.codePoints.size() || used.codePoints[glyphs[i]])
            continue;
        // Glyphs without a matching code point map to a space. Code point 0 also becomes a space,
        // so a used glyph never holds 0, the mark for unused.
        const char32_t codePoint = i < codePoints.size() ? codePoints[i] : U' ';
        // Control characters show as blanks.
        used.codePoints[glyphs[i]] = codePoint < 0x20 || codePoint == 0x7f ? U' ' : codePoint;
    }
}

void PdfWriter::addPage(const QByteArray &content)
{
    const int stream = reserve();
    writeStream(stream, QByteArray(), content);
    const int page = reserve();
    startObject(page);
    // A MediaBox of 612 by 792 points is the 8.5 by 11 inch letter page.
    write("<< /Type /Page /Parent " + QByteArray::number(m_pageTree) + " 0 R /MediaBox [0 0 612 792] /Resources " +
          QByteArray::number(m_resources) + " 0 R /Contents " + QByteArray::number(stream) + " 0 R >>\nendobj\n");
    m_pages.push_back(page);
}

void PdfWriter::writeFont(const Font &font)
{
    const PageFace &face = *font.face;
    const QRawFont &raw = face.rawFont();
    std::vector<bool> used(font.codePoints.size(), false);
    QByteArray widths;
    QByteArray map;
    int mapped = 0;
    QByteArray cmapEntries;
    // Glyphs are walked in index order. Each used glyph gets a width entry from the face's advance
    // and a ToUnicode entry. Entries are flushed in blocks of 100, the most one bfchar block may
    // hold; e.g. 250 used glyphs give blocks of 100, 100 and 50.
    for (size_t g = 0; g < font.codePoints.size(); ++g) {
        if (!font.codePoints[g])
            continue;
        used[g] = true;
        widths += QByteArray::number(qulonglong(g)) + " [" + real(face.advance(quint32(g))) + "]\n";
        cmapEntries += '<' + hex4(quint32(g)) + "> <" + utf16Hex(font.codePoints[g]) + ">\n";
        if (++mapped % 100 == 0) {
            map += "100 beginbfchar\n" + cmapEntries + "endbfchar\n";
            cmapEntries.clear();
        }
    }
    if (mapped % 100)
        map += QByteArray::number(mapped % 100) + " beginbfchar\n" + cmapEntries + "endbfchar\n";

    // The subset's tag: six capitals that differ when the glyphs kept differ.
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (size_t g = 0; g < used.size(); ++g) {
        if (used[g])
            hash.addData(QByteArray::number(qulonglong(g)) + ' ');
    }
    const QByteArray digest = hash.result();
    QByteArray tag;
    for (int i = 0; i < 6; ++i)
        tag.append(char('A' + quint8(digest[i]) % 26));
    const QByteArray baseFont = tag + '+' + face.postScriptName().toLatin1();

    // The embedded font file is built from the raw font and the used flags by FontSubset::make.
    const QByteArray fontFile = FontSubset::make(raw, used);
    const QByteArray head = raw.fontTable("head");
    // Units per em are read from the head table when it is long enough, else 1000 is used. The
    // bounding box values at offsets 36 to 42 are scaled to 1000 units; e.g. at 2048 units per em,
    // -400 becomes -195.
    const double unitsPerEm = head.size() >= 54 ? qFromBigEndian<quint16>(head.constData() + 18) : 1000;
    const auto scaled = [&](qsizetype at) { return QByteArray::number(qRound(s16(head, at) * 1000.0 / unitsPerEm)); };
    const QByteArray post = raw.fontTable("post");
    // The post table's italic angle is 16.16 fixed point; a missing table counts as upright.
    const double italicAngle = post.size() >= 8 ? qFromBigEndian<qint32>(post.constData() + 4) / 65536.0 : 0;

    // The font's own object number was reserved when the font was first used; its descendant,
    // descriptor, file and map are numbered now.
    const int descendant = reserve();
    const int descriptor = reserve();
    const int file = reserve();
    const int toUnicode = reserve();
    // Identity-H with an identity CIDToGIDMap lets the two-byte glyph numbers of the content
    // streams pick glyphs directly; DW 0 leaves every width to the W list.
    startObject(font.object);
    write("<< /Type /Font /Subtype /Type0 /BaseFont /" + baseFont + " /Encoding /Identity-H /DescendantFonts [" +
          QByteArray::number(descendant) + " 0 R] /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>\nendobj\n");
    startObject(descendant);
    write("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + baseFont +
          " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
          QByteArray::number(descriptor) + " 0 R /CIDToGIDMap /Identity /DW 0 /W [\n" + widths + "] >>\nendobj\n");
    startObject(descriptor);
    write("<< /Type /FontDescriptor /FontName /" + baseFont + " /Flags " + QByteArray(italicAngle != 0 ? "96" : "32") +
          " /FontBBox [" + scaled(36) + ' ' + scaled(38) + ' ' + scaled(40) + ' ' + scaled(42) + "] /ItalicAngle " +
          real(italicAngle) + " /Ascent " + real(face.ascent(PageFace::EmUnits)) + " /Descent " +
          real(-face.descent(PageFace::EmUnits)) + " /CapHeight " + real(face.ascent(PageFace::EmUnits)) +
          " /StemV 80 /FontFile2 " + QByteArray::number(file) + " 0 R >>\nendobj\n");
    // Length1 gives the uncompressed length of the font file.
    writeStream(file, "/Length1 " + QByteArray::number(fontFile.size()), fontFile);
    writeStream(toUnicode, QByteArray(),
                "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
                    map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
}

void PdfWriter::finish()
{
    QByteArray fonts;
    // Fonts are written only here, so each glyph set covers every page.
    for (const Font &font : m_fonts) {
        writeFont(font);
        fonts += " /" + font.name + ' ' + QByteArray::number(font.object) + " 0 R";
    }
    startObject(m_resources);
    write("<< /ProcSet [/PDF /Text] /Font <<" + fonts + " >> >>\nendobj\n");

    QByteArray kids;
    for (const int page : m_pages)
        kids += QByteArray::number(page) + " 0 R\n";
    startObject(m_pageTree);
    write("<< /Type /Pages /Count " + QByteArray::number(qsizetype(m_pages.size())) + " /Kids [\n" + kids +
          "] >>\nendobj\n");
    startObject(m_catalog);
    write("<< /Type /Catalog /Pages " + QByteArray::number(m_pageTree) + " 0 R >>\nendobj\n");

    // Without a set creation time the current time is used; the same value goes into the ID.
    const QDateTime created = m_created.isValid() ? m_created : QDateTime::currentDateTime();
    const int info = reserve();
    startObject(info);
    write("<< /Title " + textString(m_title) + " /Producer " + textString(m_producer) + " /CreationDate " +
          dateString(created) + " >>\nendobj\n");

    const qint64 xref = m_written;
    // Entry 0 heads the free list. Every other entry is a ten-digit offset, and the trailing space
    // keeps each entry at 20 bytes.
    QByteArray table = "xref\n0 " + QByteArray::number(qsizetype(m_offsets.size())) + "\n0000000000 65535 f \n";
    for (size_t object = 1; object < m_offsets.size(); ++object)
        table += QByteArray::number(m_offsets[object]).rightJustified(10, '0') + " 00000 n \n";
    // The ID is an MD5 of the title, the date and the file length so far, written as both entries
    // of /ID.
    const QByteArray id =
        QCryptographicHash::hash(textString(m_title) + dateString(created) + QByteArray::number(m_written),
                                 QCryptographicHash::Md5)
            .toHex()
            .toUpper();
    write(table + "trailer\n<< /Size " + QByteArray::number(qsizetype(m_offsets.size())) + " /Root " +
          QByteArray::number(m_catalog) + " 0 R /Info " + QByteArray::number(info) + " 0 R /ID [<" + id + "> <" + id +
          ">] >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
}
