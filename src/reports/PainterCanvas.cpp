/*
 * Draws report pages with a QPainter on a paged device. Coordinates arrive in points and are
 * scaled by the device's logical DPI over 72, separately for x and y. Text goes down as glyph runs
 * whose positions come from the face's advances rather than the raw font's. Raw fonts are cached
 * per face and pixel size.
 */
#include "PainterCanvas.h"

#include "PageFace.h"

#include "core/QelError.h"

#include <QGlyphRun>
#include <QPagedPaintDevice>

PainterCanvas::PainterCanvas(QPagedPaintDevice &device) : m_device(device) {}

// Ending on destruction closes a painter that is still active; end() does nothing otherwise.
PainterCanvas::~PainterCanvas()
{
    end();
}

void PainterCanvas::begin()
{
    if (!m_painter.begin(&m_device))
        throw QelError(QStringLiteral("The pages cannot be drawn on the output device."));
    // The scales are set only once the painter has started; e.g. a 600 dpi printer gives about
    // 8.33 device units per point.
    m_scaleX = m_device.logicalDpiX() / 72.0;
    m_scaleY = m_device.logicalDpiY() / 72.0;
}

void PainterCanvas::newPage()
{
    if (!m_device.newPage())
        throw QelError(QStringLiteral("A new page could not be started."));
}

void PainterCanvas::end()
{
    if (m_painter.isActive())
        m_painter.end();
}

const QRawFont &PainterCanvas::rawFont(const PageFace &face, double pixels)
{
    // Linear search on face identity and exact pixel size; each new size adds an entry to the
    // cache.
    for (const SizedFont &sized : m_fonts) {
        if (sized.face == &face && sized.pixels == pixels)
            return sized.font;
    }
    QRawFont font = face.rawFont();
    font.setPixelSize(pixels);
    m_fonts.push_back({&face, pixels, font});
    return m_fonts.back().font;
}

void PainterCanvas::text(QPointF baseline, const PageFace &face, double points, QStringView text)
{
    const double pixels = points * m_scaleY;
    m_glyphs.clear();
    face.glyphs(text, &m_glyphs);
    QList<quint32> glyphs(m_glyphs.begin(), m_glyphs.end());
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    // Horizontal steps in device units of x, which may differ from y on a printer.
    const double step = points * m_scaleX / PageFace::EmUnits;
    double x = 0;
    for (const quint32 glyph : m_glyphs) {
        positions.append(QPointF(x, 0));
        x += face.advance(glyph) * step;
    }
    QGlyphRun run;
    run.setRawFont(rawFont(face, pixels));
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    m_painter.setPen(Qt::black);
    m_painter.drawGlyphRun(device(baseline), run);
}

void PainterCanvas::line(QPointF from, QPointF to, double width, bool dotted)
{
    m_painter.setPen(QPen(Qt::black, width * m_scaleX, dotted ? Qt::DotLine : Qt::SolidLine));
    m_painter.drawLine(device(from), device(to));
}

void PainterCanvas::frame(const QRectF &rect, double width)
{
    m_painter.setPen(QPen(Qt::black, width * m_scaleX));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(device(rect));
}

void PainterCanvas::fill(const QRectF &rect, const QColor &color)
{
    m_painter.fillRect(device(rect), color);
}
