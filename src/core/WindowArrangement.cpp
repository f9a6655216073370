/*
 * Computes window rectangles from a screen or client-area rectangle. Tile and cascade each work
 * out a share for every window, grow it to that window's least size, and pass it through
 * keptInside, so every result lies within the area.
 */
#include "core/WindowArrangement.h"

#include <algorithm>
#include <cmath>

QRect WindowArrangement::firstMainPlacement(const QRect &screen)
{
    // For example, a 1920x1080 screen gives a 1536x864 window, centred.
    const QSize size(screen.width() * 4 / 5, screen.height() * 4 / 5);
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(screen.center());
    return rect;
}

bool WindowArrangement::fits(const QRect &placement, const QRect &screen)
{
    return placement.isValid() && screen.contains(placement);
}

QRect WindowArrangement::keptInside(const QRect &rect, const QRect &area)
{
    // The size is bounded first, so moving the rectangle alone is enough to bring it wholly
    // inside.
    QRect inside(rect.topLeft(), rect.size().boundedTo(area.size()));
    if (inside.right() > area.right())
        inside.moveRight(area.right());
    if (inside.bottom() > area.bottom())
        inside.moveBottom(area.bottom());
    if (inside.left() < area.left())
        inside.moveLeft(area.left());
    if (inside.top() < area.top())
        inside.moveTop(area.top());
    return inside;
}

QList<QRect> WindowArrangement::tile(const QList<QSize> &minimumSizes, const QRect &area)
{
    QList<QRect> rects;
    const int count = int(minimumSizes.size());
    if (count == 0 || area.isEmpty())
        return rects;
    // For example, 5 windows give 3 columns and 2 rows; the last row holds windows 3 and 4, each
    // half the width.
    const int columns = int(std::ceil(std::sqrt(double(count))));
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        // The last row's windows share the whole width.
        const int inRow = row == rows - 1 ? count - row * columns : columns;
        const int column = i % columns;
        // Multiplying before dividing lets neighbouring shares meet exactly, with no gaps from
        // rounding.
        const int left = area.left() + area.width() * column / inRow;
        const int right = area.left() + area.width() * (column + 1) / inRow;
        const int top = area.top() + area.height() * row / rows;
        const int bottom = area.top() + area.height() * (row + 1) / rows;
        const QRect share(left, top, right - left, bottom - top);
        rects.append(keptInside(QRect(share.topLeft(), share.size().expandedTo(minimumSizes.at(i))), area));
    }
    return rects;
}

QList<QRect> WindowArrangement::cascade(const QList<QSize> &minimumSizes, const QRect &area, int step)
{
    QList<QRect> rects;
    const int count = int(minimumSizes.size());
    if (count == 0 || area.isEmpty())
        return rects;
    // For example, an 800x600 area with step 20 and 4 windows gives 740x540, which is above the
    // two-thirds floor of 533x400.
    QSize size(area.width() - (count - 1) * step, area.height() - (count - 1) * step);
    size = size.expandedTo(QSize(area.width() * 2 / 3, area.height() * 2 / 3));
    const int room = std::max(std::min(area.width() - size.width(), area.height() - size.height()), 0);
    // In that example the room is 60, so there are 4 steps and the offsets are 0, 20, 40 and 60. A
    // step of zero or less puts every window at the corner.
    const int steps = step > 0 ? room / step + 1 : 1;
    for (int i = 0; i < count; ++i) {
        const int offset = (i % steps) * step;
        const QRect rect(area.left() + offset, area.top() + offset, size.width(), size.height());
        rects.append(keptInside(QRect(rect.topLeft(), rect.size().expandedTo(minimumSizes.at(i))), area));
    }
    return rects;
}
