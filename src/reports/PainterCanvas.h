#pragma once

#include "PageCanvas.h"

#include <QPainter>
#include <QRawFont>
#include <vector>

class QPagedPaintDevice;

// The page canvas on a paged paint device (a printer, the print preview): texts go down as glyph runs of the
// report font at the positions the face measured, so they stand where they stand in the PDF file.
class PainterCanvas : public PageCanvas {
public:
    explicit PainterCanvas(QPagedPaintDevice &device);
    ~PainterCanvas() override;

    void begin() override;
    void newPage() override;
    void end() override;

    void text(QPointF baseline, const PageFace &face, double points, QStringView text) override;
    void line(QPointF from, QPointF to, double width, bool dotted) override;
    void frame(const QRectF &rect, double width) override;
    void fill(const QRectF &rect, const QColor &color) override;

private:
    struct SizedFont {
        const PageFace *face;
        double pixels;
        QRawFont font;
    };
    const QRawFont &rawFont(const PageFace &face, double pixels);
    QPointF device(QPointF points) const { return QPointF(points.x() * m_scaleX, points.y() * m_scaleY); }
    QRectF device(const QRectF &points) const { return QRectF(device(points.topLeft()), device(points.bottomRight())); }

    QPagedPaintDevice &m_device;
    QPainter m_painter;
    double m_scaleX = 1;
    double m_scaleY = 1;
    std::vector<SizedFont> m_fonts;
    std::vector<quint32> m_glyphs;
};
