#pragma once

#include "ReportFont.h"

#include <QRectF>
#include <QString>

// One element of a page layout: a text (fixed, a field of the bound record or row, a named parameter, or the
// footer's date, time and page stamp), a frame, or a rule. Positions are in inches: from the top left of the
// page for page items, from the top left of the band for band items.
struct PageItem {
    enum class Kind { Text, Frame, Line, DottedLine };
    enum class Source { Literal, Field, Parameter, PageStamp };

    Kind kind = Kind::Text;
    Source source = Source::Literal;
    QRectF rect;  // a rule runs from the top left to the bottom right of its rect
    QString text; // the literal, or the name of the field or parameter
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool framed = false;     // a text's frame around its rect
    double frameWidth = 0.5; // points
    bool wrap = false;       // wraps at word boundaries; otherwise one line per line break, elided at the right
    bool grows = false;      // in a band: the band grows to hold the wrapped text

    static PageItem literal(const QRectF &rect, const QString &text, ReportFont font,
                            Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    static PageItem field(const QRectF &rect, const QString &name, ReportFont font,
                          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    static PageItem parameter(const QRectF &rect, const QString &name, ReportFont font,
                              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    static PageItem frame(const QRectF &rect, double width = 0.5);
    static PageItem line(double x1, double y1, double x2, double y2, double width = 0.5);
    static PageItem dottedLine(double x1, double y1, double x2, double y2);

    PageItem &withFrame(double width = 0.5)
    {
        framed = true;
        frameWidth = width;
        return *this;
    }
    PageItem &wrapped()
    {
        wrap = true;
        return *this;
    }
    PageItem &growing()
    {
        wrap = true;
        grows = true;
        return *this;
    }
};
