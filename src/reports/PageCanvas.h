#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QStringView>

class PageFace;

// What the page renderer draws on: texts at their baseline in a face at a point size, rules, frames and
// fills. Measures are in points from the top left of a Letter page. The renderer calls begin() once before
// the first page, newPage() between pages and end() after the last (also after an error).
class PageCanvas {
public:
    virtual ~PageCanvas() = default;

    // Throw QelError when the output cannot go on.
    virtual void begin() = 0;
    virtual void newPage() = 0;
    virtual void end() = 0;

    // One line of text, its glyphs placed by the face's advances.
    virtual void text(QPointF baseline, const PageFace &face, double points, QStringView text) = 0;
    virtual void line(QPointF from, QPointF to, double width, bool dotted) = 0;
    virtual void frame(const QRectF &rect, double width) = 0;
    virtual void fill(const QRectF &rect, const QColor &color) = 0;
};
