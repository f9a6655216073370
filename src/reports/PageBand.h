#pragma once

#include "PageItem.h"

#include <QList>

// A horizontal strip of a page layout: the heading repeated at the top of each page, one data row, or the
// footer row after the last one. A band holding growing items is as high as its tallest wrapped text needs;
// with stretchFrames, every framed item of the band is drawn down to the band's bottom so the cells of a row
// line up.
struct PageBand {
    double left = 0;   // inches from the page's left edge
    double height = 0; // the least height, in inches
    bool stretchFrames = false;
    QList<PageItem> items;

    bool isEmpty() const { return items.isEmpty(); }
};
