#pragma once

#include "PageBand.h"

#include <QList>
#include <QString>

// The design of one kind of page: the items every page of it shows, and for pages that list rows, the body
// between bodyTop and bodyBottom with its heading band (repeated on each page), its row band and its footer
// band. Rows never split across pages. Letter paper, portrait; all measures in inches.
struct PageLayout {
    static constexpr double PageWidth = 8.5;
    static constexpr double PageHeight = 11.0;

    QString name;
    QList<PageItem> items;
    PageBand heading;
    PageBand row;
    PageBand footer;
    double bodyTop = 0;
    double bodyBottom = 10.5;
};
