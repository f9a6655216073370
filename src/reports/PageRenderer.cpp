/*
 * Renders page layouts in two passes driven by the same producer. run() first calls the producer
 * with no canvas: startPage() only counts pages, and bandHeight() records the height of each
 * growing band. It then calls the producer again with the canvas set: the counted total feeds the
 * page stamp, and the recorded heights are read back in order. listing() places the heading band,
 * then the rows and the footer, and starts a new page whenever the next band would pass
 * bodyBottom. drawItem() turns items into texts, frames and rules; itemText() resolves texts from
 * literals, parameters, the stamp, the current row or a named view.
 */
#include "PageRenderer.h"

#include "PageCanvas.h"

#include "core/Currency.h"
#include "core/ShutdownSignals.h"
#include "core/TextUtils.h"

#include <cmath>

namespace {
// Room between a frame and its text.
constexpr double PadX = 0.04;
constexpr double PadY = 0.03;
// Inches become the canvas's points at 72 to the inch; e.g. the 8.5 inch page width becomes 612.
constexpr double PointsPerInch = 72;

QPointF points(QPointF inches)
{
    return inches * PointsPerInch;
}

QRectF points(const QRectF &inches)
{
    return QRectF(points(inches.topLeft()), points(inches.bottomRight()));
}

// Null values print as nothing. Currency uses its own format, dates and date-times the short date
// (a date-time's time is dropped), and anything else QVariant's toString().
QString valueText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().format();
    if (value.metaType() == QMetaType::fromType<QDate>())
        return TextUtils::shortDate(value.toDate());
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return TextUtils::shortDate(value.toDateTime().date());
    return value.toString();
}

// A field by its name; the layouts name fields as the stored columns or the computed texts spell them, but
// an exact match is not required.
QVariant fieldValue(const ReportRecord &record, const QString &name)
{
    // The exact name is tried first. Only then are the record's field names scanned, and the first
    // that matches ignoring case wins, so "amount" finds "AMOUNT". No match yields a null
    // QVariant, which valueText() prints as empty.
    if (record.contains(name))
        return record.value(name);
    for (const QString &field : record.fieldNames()) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return record.value(field);
    }
    return QVariant();
}

// A framed text stays 0.04 in from the frame's sides and 0.03 in from its top and bottom; an
// unframed text fills its rect.
QRectF inner(const PageItem &item, const QRectF &rect)
{
    return item.framed ? rect.adjusted(PadX, PadY, -PadX, -PadY) : rect;
}
} // namespace

// The stamp is fixed at construction: the run's short date, a space, and the time in the C
// locale's h:mm AP form, e.g. "3:07 PM", so every page of a run shows the same moment.
PageRenderer::PageRenderer(Parameters parameters, const QDateTime &runTime)
    : m_parameters(std::move(parameters)), m_stamp(TextUtils::shortDate(runTime.date()) + QLatin1Char(' ') +
                                                   QLocale::c().toString(runTime.time(), QStringLiteral("h:mm AP")))
{
}

int PageRenderer::run(PageCanvas &canvas, const Producer &producer)
{
    // Heights from an earlier run are dropped, so this run's layout pass rebuilds the list.
    m_heights.clear();
    m_cancelled = false;

    // Layout pass: count the pages, remember the heights of growing bands.
    m_page = 0;
    // m_canvas is null here, so the first producer call only counts pages in startPage() and
    // records growing heights in bandHeight(); m_total stays 0 throughout this pass.
    m_total = 0;
    try {
        producer(*this);
    } catch (const Cancelled &) {
        m_cancelled = true;
        // Cancelling during layout returns before the canvas is begun, so nothing is drawn.
        return 0;
    }
    // The layout pass's page count becomes the m in every "Page n/m" stamp of the drawing pass.
    m_total = m_page;

    // Drawing pass.
    canvas.begin();
    m_canvas = &canvas;
    m_page = 0;
    // The drawing pass reads the recorded heights from the start. The producer must make the same
    // calls in the same order as before, or a band would get another band's height.
    m_nextHeight = 0;
    try {
        producer(*this);
    } catch (const Cancelled &) {
        // A cancel still ends the canvas below, keeping the pages drawn so far, but run() then
        // reports 0.
        m_cancelled = true;
    } catch (...) {
        // Any other exception ends the canvas before passing on, so the device is not left with an
        // open page.
        m_canvas = nullptr;
        canvas.end();
        throw;
    }
    m_canvas = nullptr;
    canvas.end();
    m_heights.clear();
    return m_cancelled ? 0 : m_page;
}

void PageRenderer::page(const PageLayout &layout)
{
    startPage(layout);
}

void PageRenderer::listing(const PageLayout &layout, RowSource &rows)
{
    double y = startBody(layout);
    // Rows begin right below the heading band.
    const double firstRowTop = layout.bodyTop + layout.heading.height;
    for (rows.first(); !rows.atEnd(); rows.next()) {
        ShutdownSignals::checkpoint();
        const ReportRecord &row = rows.row();
        const double height = bandHeight(layout.row, &row);
        // A row that does not fit moves to a new page, but only when the page already holds a row.
        // A row taller than the whole body is therefore drawn past bodyBottom on a fresh page
        // instead of starting pages forever. E.g. with bodyTop 1, heading 0.5 and bodyBottom 10.5,
        // a 0.25 in row at y 10.4 would end at 10.65, so it goes to a new page at y 1.5.
        if (y + height > layout.bodyBottom && y > firstRowTop)
            y = startBody(layout);
        drawBand(layout.row, &row, y, height);
        y += height;
    }
    // The footer follows the last row under the same fitting rule. It gets no row, so its plain
    // field names print empty; only views, parameters, literals and the stamp show.
    if (!layout.footer.isEmpty()) {
        const double height = bandHeight(layout.footer, nullptr);
        if (y + height > layout.bodyBottom && y > firstRowTop)
            y = startBody(layout);
        drawBand(layout.footer, nullptr, y, height);
    }
}

void PageRenderer::startPage(const PageLayout &layout)
{
    // Each page after the first asks the canvas for a new page; the first uses the page the canvas
    // began with. In the layout pass only the counter moves.
    if (m_canvas && m_page > 0)
        m_canvas->newPage();
    ShutdownSignals::checkpoint();
    // Progress hears the number of the page about to start, once per page in each pass; false
    // throws Cancelled, which run() catches.
    if (m_progress && !m_progress(m_page + 1))
        throw Cancelled();
    ++m_page;
    if (!m_canvas)
        return;
    for (const PageItem &item : layout.items)
        drawItem(item, item.rect, nullptr);
}

double PageRenderer::startBody(const PageLayout &layout)
{
    startPage(layout);
    drawBand(layout.heading, nullptr, layout.bodyTop, layout.heading.height);
    return layout.bodyTop + layout.heading.height;
}

double PageRenderer::bandHeight(const PageBand &band, const ReportRecord *row)
{
    bool grows = false;
    // A band without a growing item keeps its designed height and takes no slot in m_heights.
    for (const PageItem &item : band.items)
        grows = grows || item.grows;
    if (!grows)
        return band.height;
    // While drawing, the height recorded for this band in the layout pass is reused rather than
    // measured again; past the end of the list it is measured.
    if (m_canvas && m_nextHeight < m_heights.size())
        return m_heights[m_nextHeight++];
    double height = band.height;
    for (const PageItem &item : band.items) {
        if (!item.grows)
            continue;
        const QRectF cell = inner(item, item.rect);
        const double padding = item.rect.height() - cell.height();
        // A growing item needs its top offset, plus its text's height at the inner width, plus the
        // frame padding taken out of its rect. E.g. top 0.1, framed (padding 0.06), text 0.5 in
        // tall: 0.66, which beats a 0.3 band.
        height = std::max(height, item.rect.top() + textHeight(item, cell.width(), itemText(item, row)) + padding);
    }
    // Whole hundredths of an inch, so that both passes agree exactly.
    height = std::ceil(height * 100.0) / 100.0;
    // Only the layout pass records, one float per growing band it meets.
    if (!m_canvas)
        m_heights.push_back(float(height));
    return height;
}

void PageRenderer::drawBand(const PageBand &band, const ReportRecord *row, double top, double height)
{
    if (!m_canvas)
        return;
    for (const PageItem &item : band.items) {
        // Band item rects are relative to the band; the band's left offset and the band's top
        // place them on the page.
        QRectF rect = item.rect.translated(band.left, top);
        // With stretchFrames, frames and framed texts reach the band's bottom, so in a grown row
        // every cell's frame ends on the same line.
        if (band.stretchFrames && (item.framed || item.kind == PageItem::Kind::Frame))
            rect.setBottom(top + height);
        drawItem(item, rect, row);
    }
}

void PageRenderer::drawItem(const PageItem &item, const QRectF &rect, const ReportRecord *row)
{
    switch (item.kind) {
    case PageItem::Kind::Line:
    case PageItem::Kind::DottedLine:
        m_canvas->line(points(rect.topLeft()), points(rect.bottomRight()), item.frameWidth,
                       item.kind == PageItem::Kind::DottedLine);
        return;
    case PageItem::Kind::Frame:
        m_canvas->frame(points(rect), item.frameWidth);
        return;
    case PageItem::Kind::Text:
        break;
    }
    // A framed text draws its frame even when its text is empty; the text itself goes inside the
    // padded rect.
    if (item.framed)
        m_canvas->frame(points(rect), item.frameWidth);
    const QString text = itemText(item, row);
    if (!text.isEmpty())
        drawText(item, inner(item, rect), text);
}

QString PageRenderer::itemText(const PageItem &item, const ReportRecord *row) const
{
    switch (item.source) {
    case PageItem::Source::Literal:
        return item.text;
    case PageItem::Source::Parameter:
        // Without a parameter callback, every parameter reads as empty.
        return m_parameters ? m_parameters(item.text) : QString();
    case PageItem::Source::PageStamp:
        // E.g. the stamp followed by " Page 3/12"; during the layout pass the total is still 0.
        return m_stamp + QStringLiteral(" Page ") + QString::number(m_page) + QLatin1Char('/') +
               QString::number(m_total);
    case PageItem::Source::Field:
        break;
    }
    // A name with a dot addresses a view set by setView(): "customer.NAME" reads field NAME of the
    // view named customer, whatever the current row, and an unknown view prints empty. A name
    // without a dot reads the current row, and prints empty when there is none.
    const qsizetype dot = item.text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return row ? valueText(fieldValue(*row, item.text)) : QString();
    const ReportRecord *view = m_views.value(item.text.left(dot));
    return view ? valueText(fieldValue(*view, item.text.mid(dot + 1))) : QString();
}

double PageRenderer::textHeight(const PageItem &item, double widthInches, const QString &text)
{
    if (text.isEmpty())
        return 0;
    const PageFace &face = m_fonts.face(item.font);
    // The line count comes from the face's own line breaking, which drawText() also uses, so the
    // measured height matches what is drawn.
    const qsizetype lines = face.lines(text, item.font.points, widthInches * PointsPerInch, item.wrap).size();
    // Lines times line height in points, divided by 72 to get inches.
    return lines * face.lineHeight(item.font.points) / PointsPerInch;
}

void PageRenderer::drawText(const PageItem &item, const QRectF &rect, const QString &text)
{
    const PageFace &face = m_fonts.face(item.font);
    const double size = item.font.points;
    const QRectF box = points(rect);
    const Qt::Alignment h = item.alignment & Qt::AlignHorizontal_Mask;
    const Qt::Alignment v = item.alignment & Qt::AlignVertical_Mask;
    const double lineHeight = face.lineHeight(size);
    // A line of the given advance goes right, centred, or at the left by default; blockTop()
    // places the whole block at the bottom, in the middle, or at the top in the same way.
    const auto lineLeft = [&](double advance) {
        return h & Qt::AlignRight     ? box.right() - advance
               : h & Qt::AlignHCenter ? box.left() + (box.width() - advance) / 2
                                      : box.left();
    };
    const auto blockTop = [&](double height) {
        return v & Qt::AlignBottom    ? box.bottom() - height
               : v & Qt::AlignVCenter ? box.top() + (box.height() - height) / 2
                                      : box.top();
    };

    // The common case, one line that fits, goes without breaking the text into lines.
    const double advance = face.width(text, size);
    // Text that fits on one line and has no line break is drawn at once; its baseline is the block
    // top plus the ascent.
    if (advance <= box.width() && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        m_canvas->text(QPointF(lineLeft(advance), blockTop(lineHeight) + face.ascent(size)), face, size, text);
        return;
    }

    // Otherwise the face splits the text: at word boundaries if the item wraps, else once per line
    // break. The block of lines is then aligned as a whole.
    const QStringList lines = face.lines(text, size, box.width(), item.wrap);
    double baseline = blockTop(lines.size() * lineHeight) + face.ascent(size);
    for (const QString &line : lines) {
        // Empty lines are not drawn but still take a line's height. When no horizontal flag is
        // set, each line sits at the left without being measured.
        if (!line.isEmpty())
            m_canvas->text(QPointF(lineLeft(h ? face.width(line, size) : 0), baseline), face, size, line);
        baseline += lineHeight;
    }
}
