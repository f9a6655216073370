#pragma once

#include "PageFonts.h"
#include "PageLayout.h"
#include "ReportRecord.h"
#include "RowSource.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

class PageCanvas;

// Draws report pages from their layouts on a canvas (a PDF file, a printer, the preview). A producer makes the
// pages by calling page() and listing(); it runs twice, first to lay the pages out and count them, then to
// draw them, so every footer can say "Page n/m". Row heights measured in the first pass are kept (one number
// per row), the rows themselves are not: a listing streams its rows from its source in both passes. Texts are
// measured with the faces of PageFonts, which the canvas draws with too.
class PageRenderer {
public:
    using Parameters = std::function<QString(const QString &name)>;
    using Producer = std::function<void(PageRenderer &)>;
    // Told the number of each page as it is laid out, then again as it is drawn; returning false cancels the run.
    using Progress = std::function<bool(int page)>;

    PageRenderer(Parameters parameters, const QDateTime &runTime);

    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // Lays out and draws what the producer makes. Returns the number of pages drawn; 0 when cancelled.
    // Throws QelError when the canvas cannot be drawn on; the producer's exceptions pass through.
    int run(PageCanvas &canvas, const Producer &producer);
    bool cancelled() const { return m_cancelled; }

    // For producers: names a record that items address as "view.FIELD".
    void setView(const QString &name, const ReportRecord &record) { m_views.insert(name, &record); }
    // One page of a layout without rows.
    void page(const PageLayout &layout);
    // Pages of a listing layout holding every row of the source.
    void listing(const PageLayout &layout, RowSource &rows);

private:
    struct Cancelled {};

    void startPage(const PageLayout &layout);
    double startBody(const PageLayout &layout);
    double bandHeight(const PageBand &band, const ReportRecord *row);
    void drawBand(const PageBand &band, const ReportRecord *row, double top, double height);
    void drawItem(const PageItem &item, const QRectF &rect, const ReportRecord *row);
    QString itemText(const PageItem &item, const ReportRecord *row) const;
    double textHeight(const PageItem &item, double widthInches, const QString &text);
    void drawText(const PageItem &item, const QRectF &rect, const QString &text);

    Parameters m_parameters;
    QString m_stamp; // the run's date and time
    Progress m_progress;
    QHash<QString, const ReportRecord *> m_views;
    PageFonts m_fonts;
    PageCanvas *m_canvas = nullptr; // only while drawing
    int m_page = 0;
    int m_total = 0;
    bool m_cancelled = false;
    // Heights of the growing bands in the order the layout pass met them, reused by the drawing pass.
    std::vector<float> m_heights;
    size_t m_nextHeight = 0;
};
