#pragma once

#include "ui/TDBLedgerCellDefItem.h"

#include <QList>
#include <QPoint>

// The ledger grid's arithmetic without any painting: line and band sizes, how many records fit, how the cells
// of one line share the width, and which band, line and cell a point hits.
class TDBLedgerGeometry {
public:
    struct CellSize {
        TDBLedgerWidthType widthType = TDBLedgerWidthType::laVariable;
        int width = 100;
    };
    // A cell's place on its line: it covers [left, left + width); the pixel after it separates it from the next.
    struct Span {
        int left = 0;
        int width = 0;
        bool operator==(const Span &other) const = default;
    };
    // Band 0 is the first band drawn (the header when shown); cell indexes the spans of the line, -1 for none.
    struct Hit {
        int band = -1;
        int line = -1;
        int cell = -1;
        bool isValid() const { return band >= 0 && line >= 0; }
    };

    static int linePitch(int rowHeight) { return rowHeight + 1; }
    // Every record takes one line per row definition, at least one.
    static int bandHeight(int rowDefCount, int rowHeight);
    // Whole bands inside the client area after its border, without the header band; never below 0.
    static int visibleRecords(int clientHeight, int bandHeight, bool showHeader);

    // Fixed cells keep their width; variable cells share what is left after the fixed cells and one pixel per
    // separator, by weight, never below their weight, the last variable cell taking the remainder.
    static QList<Span> layoutLine(const QList<CellSize> &cells, int clientWidth);

    // lines holds the spans of each row definition's visible cells.
    static Hit hitTest(const QPoint &point, int clientWidth, int rowHeight, const QList<QList<Span>> &lines);
};
