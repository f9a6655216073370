#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where windows go: the main window's first place on the screen, remembered places that must still fit, and
// the Tile and Cascade arrangements of the child windows inside the client area.
class WindowArrangement {
public:
    // The main window's first size: 80 per cent of the screen's free area, centred on it.
    static QRect firstMainPlacement(const QRect &screen);
    // A remembered place is used only when the whole window lies on the screen's free area.
    static bool fits(const QRect &placement, const QRect &screen);
    // The rectangle moved (and, when larger, shrunk) so that it lies inside the area.
    static QRect keptInside(const QRect &rect, const QRect &area);

    // In a grid of about as many columns as rows filling the area, the last row's windows sharing its whole
    // width; a window whose least size is larger than its share gets its least size and stays inside the area,
    // overlapping its neighbour.
    static QList<QRect> tile(const QList<QSize> &minimumSizes, const QRect &area);
    // Each window one step right of and below the one before, all the same size: the area less the steps, but
    // never below two thirds of the area; the steps start again from the corner when a window would leave it.
    static QList<QRect> cascade(const QList<QSize> &minimumSizes, const QRect &area, int step);
};
