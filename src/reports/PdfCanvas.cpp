/*
 * Builds the PDF content-stream operators of one page at a time in m_content and hands each
 * finished page to PdfWriter; newPage() and end() both flush. Coordinates arrive in points from
 * the top left and are flipped against PdfWriter::PageHeight. Font, size, line width and dash are
 * remembered and written only when they change. Successive texts share one BT/ET block until a
 * line, frame or fill closes it.
 */
#include "PdfCanvas.h"

#include "PageFace.h"
#include "PdfWriter.h"

#include <charconv>
#include <cmath>

PdfCanvas::PdfCanvas(PdfWriter &writer) : m_writer(writer) {}

void PdfCanvas::begin()
{
    m_writer.begin();
    m_started = true;
    m_finished = false;
}

void PdfCanvas::newPage()
{
    flushPage();
}

void PdfCanvas::end()
{
    // end() flushes once after begin(); a second call, or one without begin(), writes no page.
    if (m_started && !m_finished) {
        flushPage();
        m_finished = true;
    }
}

void PdfCanvas::flushPage()
{
    // The text object is closed before the page is handed over. The remembered state is reset
    // because each page's stream starts from the default state; a width of -1 forces the first
    // line width to be written.
    leaveText();
    m_writer.addPage(m_content);
    m_content.clear();
    m_face = nullptr;
    m_size = 0;
    m_lineWidth = -1;
    m_dash = 0;
}

void PdfCanvas::leaveText()
{
    if (m_inText) {
        m_content.append("ET\n");
        m_inText = false;
    }
}

// Numbers with at most two decimals: a hundredth of a point is finer than any printer.
void PdfCanvas::number(double value)
{
    // Rounded to hundredths, with trailing zeros dropped: 1.5 prints "1.5", 1.05 prints "1.05",
    // 2.0 prints "2". A value that rounds to zero prints without a sign.
    long long hundredths = std::llround(value * 100);
    if (hundredths < 0) {
        m_content.append('-');
        hundredths = -hundredths;
    }
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, hundredths / 100).ptr;
    m_content.append(digits, end - digits);
    const int fraction = int(hundredths % 100);
    if (fraction) {
        m_content.append('.');
        m_content.append(char('0' + fraction / 10));
        if (fraction % 10)
            m_content.append(char('0' + fraction % 10));
    }
}

void PdfCanvas::point(QPointF at)
{
    number(at.x());
    m_content.append(' ');
    // PDF's y grows upwards from the bottom, so y is subtracted from the page height. Each number
    // is followed by a space before the operator.
    number(PdfWriter::PageHeight - at.y());
    m_content.append(' ');
}

void PdfCanvas::text(QPointF baseline, const PageFace &face, double points, QStringView text)
{
    m_glyphs.clear();
    m_codePoints.clear();
    face.glyphs(text, &m_glyphs, &m_codePoints);
    // Text with no glyphs writes nothing, not even a font change.
    if (m_glyphs.empty())
        return;
    // The writer learns which glyphs are used and for which characters; it needs both for the font
    // subset and the text extraction map.
    m_writer.useGlyphs(face, m_glyphs, m_codePoints);
    if (!m_inText) {
        m_content.append("BT\n");
        m_inText = true;
    }
    if (m_face != &face || m_size != points) {
        m_content.append('/');
        m_content.append(m_writer.fontName(face));
        m_content.append(' ');
        number(points);
        m_content.append(" Tf\n");
        m_face = &face;
        m_size = points;
    }
    // Tm sets an absolute position for each text, so no text's position depends on the one before.
    m_content.append("1 0 0 1 ");
    point(baseline);
    m_content.append("Tm <");
    static const char hex[] = "0123456789ABCDEF";
    const qsizetype at = m_content.size();
    // Each glyph is written as four hex digits, two bytes per glyph, directly into the grown
    // buffer.
    m_content.resize(at + qsizetype(m_glyphs.size()) * 4);
    char *out = m_content.data() + at;
    for (const quint32 glyph : m_glyphs) {
        *out++ = hex[(glyph >> 12) & 0xF];
        *out++ = hex[(glyph >> 8) & 0xF];
        *out++ = hex[(glyph >> 4) & 0xF];
        *out++ = hex[glyph & 0xF];
    }
    m_content.append("> Tj\n");
}

void PdfCanvas::setLine(double width, bool dotted)
{
    // Path operators cannot appear inside a text object, so an open one is closed first.
    leaveText();
    if (width != m_lineWidth) {
        number(width);
        m_content.append(" w\n");
        m_lineWidth = width;
    }
    // m_dash holds the dot length. E.g. a dotted 0.5 line writes [0.5 1] 0 d, and a later solid
    // line resets it with [] 0 d.
    const double dash = dotted ? width : 0;
    if (dash != m_dash) {
        if (dotted) {
            // Dots as long as the line is wide, two widths apart.
            m_content.append('[');
            number(width);
            m_content.append(' ');
            number(2 * width);
            m_content.append("] 0 d\n");
        } else {
            m_content.append("[] 0 d\n");
        }
        m_dash = dash;
    }
}

void PdfCanvas::line(QPointF from, QPointF to, double width, bool dotted)
{
    setLine(width, dotted);
    point(from);
    m_content.append("m ");
    point(to);
    m_content.append("l S\n");
}

void PdfCanvas::frame(const QRectF &rect, double width)
{
    setLine(width, false);
    // re takes the lower left corner; the rect's bottom left in top-down coordinates flips to that
    // corner.
    point(rect.bottomLeft());
    number(rect.width());
    m_content.append(' ');
    number(rect.height());
    m_content.append(" re S\n");
}

void PdfCanvas::fill(const QRectF &rect, const QColor &color)
{
    leaveText();
    // q and Q keep the fill colour from reaching later text, which is drawn in the default colour.
    m_content.append("q ");
    number(color.redF());
    m_content.append(' ');
    number(color.greenF());
    m_content.append(' ');
    number(color.blueF());
    m_content.append(" rg ");
    point(rect.bottomLeft());
    number(rect.width());
    m_content.append(' ');
    number(rect.height());
    m_content.append(" re f Q\n");
}
