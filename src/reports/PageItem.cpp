/*
 * Factory functions that build PageItem values. The text kinds share one helper that sets the
 * source, while the frame and line kinds set the kind, the rectangle and the line width.
 */
#include "PageItem.h"

namespace {
PageItem textItem(PageItem::Source source, const QRectF &rect, const QString &text, ReportFont font,
                  Qt::Alignment alignment)
{
    PageItem item;
    item.source = source;
    item.rect = rect;
    // For a field or a parameter, the text holds the name to look up; for a literal, it holds the
    // value itself.
    item.text = text;
    item.font = font;
    item.alignment = alignment;
    return item;
}
} // namespace

PageItem PageItem::literal(const QRectF &rect, const QString &value, ReportFont font, Qt::Alignment alignment)
{
    return textItem(Source::Literal, rect, value, font, alignment);
}

PageItem PageItem::field(const QRectF &rect, const QString &name, ReportFont font, Qt::Alignment alignment)
{
    return textItem(Source::Field, rect, name, font, alignment);
}

PageItem PageItem::parameter(const QRectF &rect, const QString &name, ReportFont font, Qt::Alignment alignment)
{
    return textItem(Source::Parameter, rect, name, font, alignment);
}

PageItem PageItem::frame(const QRectF &rect, double width)
{
    PageItem item;
    item.kind = Kind::Frame;
    item.rect = rect;
    item.frameWidth = width;
    return item;
}

PageItem PageItem::line(double x1, double y1, double x2, double y2, double width)
{
    PageItem item;
    item.kind = Kind::Line;
    // The rectangle keeps the two endpoints as its corners without normalizing them, so the line's
    // direction is preserved.
    item.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    item.frameWidth = width;
    return item;
}

PageItem PageItem::dottedLine(double x1, double y1, double x2, double y2)
{
    // A dotted line keeps the width that line gives it by default.
    PageItem item = line(x1, y1, x2, y2);
    item.kind = Kind::DottedLine;
    return item;
}
