/*
 * Pure integer helpers that size and hit-test the ledger grid. bandHeight and visibleRecords turn
 * a row height and client size into band and record counts. layoutLine turns cell settings into
 * pixel spans. hitTest takes those spans back, one list per line definition, to map a point to a
 * band, line and cell. Every line is one pitch tall, the row height plus one separator pixel.
 */
#include "ui/TDBLedgerGeometry.h"

#include <algorithm>

int TDBLedgerGeometry::bandHeight(int rowDefCount, int rowHeight)
{
    // With no row definitions a band is still one line tall. Example: 3 definitions at row height
    // 20 give 3 × 21 = 63.
    return std::max(rowDefCount, 1) * linePitch(rowHeight);
}

int TDBLedgerGeometry::visibleRecords(int clientHeight, int bandHeight, bool showHeader)
{
    if (bandHeight <= 0)
        return 0;
    // The 3 pixels leave room for the border above and below.
    const int bands = (clientHeight - 3) / bandHeight;
    // The header, when shown, takes one band. Example: client height 200 and band 21 give (200 −
    // 3) / 21 = 9 bands, so 8 records with a header.
    return std::max(showHeader ? bands - 1 : bands, 0);
}

QList<TDBLedgerGeometry::Span> TDBLedgerGeometry::layoutLine(const QList<CellSize> &cells, int clientWidth)
{
    qint64 fixedSum = 0;
    qint64 weightSum = 0;
    int variableCount = 0;
    for (const CellSize &cell : cells) {
        if (cell.widthType == TDBLedgerWidthType::laFixed) {
            fixedSum += cell.width;
        } else {
            weightSum += cell.width;
            ++variableCount;
        }
    }
    // One pixel per separator, counting both outer edges, so n cells use n + 1 pixels. Example: 3
    // cells at width 300 with one fixed cell of 50 give 300 − 4 − 50 = 246 free pixels. Without
    // variable cells nothing is shared.
    const qint64 freeWidth = variableCount > 0 ? clientWidth - (cells.size() + 1) - fixedSum : 0;

    QList<Span> spans;
    spans.reserve(cells.size());
    int x = 0;
    qint64 rest = freeWidth;
    int variableSeen = 0;
    for (const CellSize &cell : cells) {
        qint64 width = cell.width;
        if (cell.widthType == TDBLedgerWidthType::laVariable) {
            ++variableSeen;
            // The division rounds down, and the last variable cell collects what rounding leaves.
            // Example: weights 100 and 100 with 245 free give shares of 122 and 122; the rest of 1
            // makes the last cell 123.
            const qint64 share = weightSum != 0 ? freeWidth * cell.width / weightSum : 0;
            rest -= share;
            // When the share is below the weight, the cell takes its weight. The line can then be
            // wider than clientWidth, and the rest goes negative and is not added.
            width = std::max<qint64>(share, cell.width);
            if (variableSeen == variableCount && rest > 0)
                width += rest;
        }
        spans.append(Span{x, int(width)});
        // Spans start at x = 0. Each following span starts one separator pixel after the end of
        // the previous one.
        x += int(width) + 1;
    }
    return spans;
}

TDBLedgerGeometry::Hit TDBLedgerGeometry::hitTest(const QPoint &point, int clientWidth, int rowHeight,
                                                  const QList<QList<Span>> &lines)
{
    Hit hit;
    // The outer columns are the border.
    if (point.x() <= 0 || point.x() >= clientWidth - 1 || point.y() < 0)
        return hit;
    const int pitch = linePitch(rowHeight);
    const int band = bandHeight(int(lines.size()), rowHeight);
    const int line = ((point.y() - 1) % band) / pitch;
    if (line >= lines.size())
        return hit;
    hit.band = (point.y() - 1) / band;
    hit.line = line;
    const QList<Span> &spans = lines.at(line);
    // A point on no span, such as a separator pixel or the area past the last cell, gets the last
    // cell. An empty line leaves the cell at -1.
    hit.cell = int(spans.size()) - 1;
    for (int i = 0; i < spans.size(); ++i) {
        if (point.x() >= spans[i].left && point.x() < spans[i].left + spans[i].width) {
            hit.cell = i;
            break;
        }
    }
    return hit;
}
