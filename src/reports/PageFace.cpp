/*
 * Measures and breaks text by a font's own glyph advances, scaled to thousandths of the em. The
 * constructor reads every glyph's advance once and maps code points 0 to 255 ahead of time; other
 * code points are looked up on first use and kept. glyphs turns a text into glyph numbers and a
 * width. elided and lines convert a width in points into those units and cut or wrap by it, and
 * wrapParagraph does the breaking within one line.
 */
#include "PageFace.h"

#include <QtEndian>

namespace {
constexpr char16_t Ellipsis = u'\x2026';

quint32 lookUp(const QRawFont &font, char32_t codePoint)
{
    if (codePoint < 0x20 || codePoint == 0x7f)
        codePoint = u' ';
    QChar chars[2];
    int count = 0;
    // A code point above 0xFFFF goes to the font as a surrogate pair; a failed lookup gives glyph
    // 0.
    if (QChar::requiresSurrogates(codePoint)) {
        chars[count++] = QChar(QChar::highSurrogate(codePoint));
        chars[count++] = QChar(QChar::lowSurrogate(codePoint));
    } else {
        chars[count++] = QChar(char16_t(codePoint));
    }
    quint32 glyphs[2] = {0, 0};
    int glyphCount = 2;
    if (!font.glyphIndexesForChars(chars, count, glyphs, &glyphCount) || glyphCount < 1)
        return 0;
    return glyphs[0];
}

// Calls visit(codePoint, position, length) for each code point of a text.
template <typename Visit> void forEachCodePoint(QStringView text, Visit visit)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        // A high surrogate without a following low one is visited alone, as a single unit.
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            visit(QChar::surrogateToUcs4(unit, text[i + 1].unicode()), i, 2);
            ++i;
        } else {
            visit(char32_t(unit), i, 1);
        }
    }
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
} // namespace

PageFace::PageFace(const QRawFont &font) : m_font(font)
{
    // At a pixel size of EmUnits, advances come out directly in thousandths of the em.
    m_font.setPixelSize(EmUnits);
    const QByteArray maxp = m_font.fontTable("maxp");
    // The glyph count is read at byte 4 of maxp; a shorter table gives no advances, and advance()
    // then returns 0 for every glyph.
    const int count = maxp.size() >= 6 ? qFromBigEndian<quint16>(maxp.constData() + 4) : 0;
    std::vector<quint32> all(count);
    for (int g = 0; g < count; ++g)
        all[g] = quint32(g);
    std::vector<QPointF> advances(count);
    if (count > 0)
        m_font.advancesForGlyphIndexes(all.data(), advances.data(), count, QRawFont::UseDesignMetrics);
    m_advances.resize(count);
    for (int g = 0; g < count; ++g)
        m_advances[g] = float(advances[g].x());
    m_ascent = m_font.ascent();
    m_descent = m_font.descent();
    for (char32_t c = 0; c < m_latin.size(); ++c)
        m_latin[c] = lookUp(m_font, c);
}

QString PageFace::postScriptName() const
{
    QString name = m_font.familyName() + QLatin1Char('-') + m_font.styleName();
    name.remove(QLatin1Char(' '));
    return name;
}

quint32 PageFace::glyph(char32_t codePoint) const
{
    if (codePoint < m_latin.size())
        return m_latin[codePoint];
    // Misses are cached too, as glyph 0, so each code point reaches the font only once; the cache
    // is mutable because the lookup happens in const methods.
    const auto known = m_others.constFind(codePoint);
    if (known != m_others.constEnd())
        return *known;
    const quint32 found = lookUp(m_font, codePoint);
    m_others.insert(codePoint, found);
    return found;
}

double PageFace::glyphs(QStringView text, std::vector<quint32> *glyphs, std::vector<char32_t> *codePoints) const
{
    double width = 0;
    forEachCodePoint(text, [&](char32_t codePoint, qsizetype, int) {
        const quint32 g = glyph(codePoint);
        width += advance(g);
        if (glyphs)
            glyphs->push_back(g);
        if (codePoints)
            codePoints->push_back(codePoint);
    });
    return width;
}

QString PageFace::elided(const QString &text, double points, double width) const
{
    // The width in points becomes em units; for example, 72 points at a size of 12 points is 72 *
    // 1000 / 12 = 6000.
    const double limit = width * EmUnits / points;
    if (glyphs(text) <= limit)
        return text;
    const double room = limit - advance(glyph(Ellipsis));
    // When even the ellipsis alone does not fit, nothing is shown.
    if (room < 0)
        return QString();
    double used = 0;
    qsizetype end = 0;
    bool full = false;
    // Code points are added until the first one that passes the room; end stays just after the
    // last one that fit, so it never falls inside a surrogate pair.
    forEachCodePoint(text, [&](char32_t codePoint, qsizetype position, int length) {
        if (full)
            return;
        used += advance(glyph(codePoint));
        if (used > room)
            full = true;
        else
            end = position + length;
    });
    return text.left(end) + QChar(Ellipsis);
}

QStringList PageFace::lines(const QString &text, double points, double width, bool wrap) const
{
    QStringList out;
    const double limit = width * EmUnits / points;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (true) {
        qsizetype end = start;
        // An empty text, or a text ending in a line break, yields an empty last line, because
        // wrapParagraph and elided both return an empty string for an empty paragraph.
        while (end < size && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
            ++end;
        const QStringView paragraph = QStringView(text).mid(start, end - start);
        if (wrap)
            wrapParagraph(paragraph, limit, out);
        else
            out.append(elided(paragraph.toString(), points, width));
        if (end >= size)
            break;
        // \r\n is skipped as one break, so it does not produce an extra empty line.
        start = end + (text[end] == QLatin1Char('\r') && end + 1 < size && text[end + 1] == QLatin1Char('\n') ? 2 : 1);
    }
    return out;
}

void PageFace::wrapParagraph(QStringView paragraph, double limit, QStringList &out) const
{
    qsizetype lineStart = 0;
    const qsizetype size = paragraph.size();
    while (true) {
        // Walk the line: remember the last blank run after which the line may break.
        double used = 0;
        qsizetype breakAt = -1;  // where the line ends (before the blanks)
        qsizetype nextStart = 0; // where the next line starts (after the blanks)
        qsizetype i = lineStart;
        bool overflow = false;
        // Blanks never end a line by themselves: their width is added without a check, so a run of
        // trailing blanks never overflows.
        while (i < size) {
            const QChar c = paragraph[i];
            if (isBlank(c)) {
                qsizetype j = i;
                while (j < size && isBlank(paragraph[j]))
                    ++j;
                breakAt = i;
                nextStart = j;
                for (qsizetype k = i; k < j; ++k)
                    used += advance(glyph(paragraph[k].unicode()));
                i = j;
                continue;
            }
            int length = 1;
            char32_t codePoint = c.unicode();
            if (c.isHighSurrogate() && i + 1 < size && paragraph[i + 1].isLowSurrogate()) {
                codePoint = QChar::surrogateToUcs4(c, paragraph[i + 1]);
                length = 2;
            }
            const double next = used + advance(glyph(codePoint));
            // The first character of a line is always placed, however wide it is, so every pass
            // moves forward.
            if (next > limit && i > lineStart) {
                overflow = true;
                break;
            }
            used = next;
            i += length;
        }
        if (!overflow) {
            // Blanks at the end of the paragraph take no room.
            qsizetype end = size;
            while (end > lineStart && isBlank(paragraph[end - 1]))
                --end;
            out.append(paragraph.mid(lineStart, end - lineStart).toString());
            return;
        }
        // For example, with a limit of 1000, letters 300 wide and a blank 250 wide, "aa bb"
        // reaches 1150 at the second b. The line breaks at the blank after "aa", and "bb" starts
        // the next line.
        if (breakAt > lineStart) {
            out.append(paragraph.mid(lineStart, breakAt - lineStart).toString());
            lineStart = nextStart;
        } else {
            // One word wider than the line: break it where it overflows.
            out.append(paragraph.mid(lineStart, i - lineStart).toString());
            lineStart = i;
        }
        if (lineStart >= size)
            return;
    }
}
