#include "PageRenderer.h"

#include "core/Currency.h"
#include "core/QelError.h"
#include "core/TextUtils.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <cmath>

namespace {
// Room between a frame and its text.
constexpr double PadX = 0.04;
constexpr double PadY = 0.03;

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
    if (record.contains(name))
        return record.value(name);
    for (const QString &field : record.fieldNames()) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return record.value(field);
    }
    return QVariant();
}

QRectF inner(const PageItem &item, const QRectF &rect)
{
    return item.framed ? rect.adjusted(PadX, PadY, -PadX, -PadY) : rect;
}

// Multi-line texts hold "\r\n" between their lines; a text layout breaks at the line separator.
QString layoutText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return text;
}
} // namespace

PageRenderer::PageRenderer(Parameters parameters, const QDateTime &runTime)
    : m_parameters(std::move(parameters)), m_stamp(TextUtils::shortDate(runTime.date()) + QLatin1Char(' ') +
                                                   QLocale::c().toString(runTime.time(), QStringLiteral("h:mm AP")))
{
}

int PageRenderer::run(QPagedPaintDevice &device, const Producer &producer)
{
    m_device = &device;
    m_dpiX = device.logicalDpiX();
    m_dpiY = device.logicalDpiY();
    m_fonts.clear();
    m_metrics.clear();
    m_heights.clear();
    m_cancelled = false;

    // Layout pass: count the pages, remember the heights of growing bands.
    m_page = 0;
    m_total = 0;
    try {
        producer(*this);
    } catch (const Cancelled &) {
        m_cancelled = true;
        return 0;
    }
    m_total = m_page;

    // Drawing pass.
    QPainter painter;
    if (!painter.begin(&device))
        throw QelError(QStringLiteral("The pages cannot be drawn on the output device."));
    m_painter = &painter;
    m_page = 0;
    m_nextHeight = 0;
    try {
        producer(*this);
    } catch (const Cancelled &) {
        m_cancelled = true;
    } catch (...) {
        m_painter = nullptr;
        painter.end();
        throw;
    }
    m_painter = nullptr;
    painter.end();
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
    const double firstRowTop = layout.bodyTop + layout.heading.height;
    for (rows.first(); !rows.atEnd(); rows.next()) {
        const ReportRecord &row = rows.row();
        const double height = bandHeight(layout.row, &row);
        if (y + height > layout.bodyBottom && y > firstRowTop)
            y = startBody(layout);
        drawBand(layout.row, &row, y, height);
        y += height;
    }
    if (!layout.footer.isEmpty()) {
        const double height = bandHeight(layout.footer, nullptr);
        if (y + height > layout.bodyBottom && y > firstRowTop)
            y = startBody(layout);
        drawBand(layout.footer, nullptr, y, height);
    }
}

void PageRenderer::startPage(const PageLayout &layout)
{
    if (m_painter && m_page > 0 && !m_device->newPage())
        throw QelError(QStringLiteral("A new page could not be started."));
    if (m_progress && !m_progress(m_page + 1))
        throw Cancelled();
    ++m_page;
    if (!m_painter)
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
    for (const PageItem &item : band.items)
        grows = grows || item.grows;
    if (!grows)
        return band.height;
    if (m_painter && m_nextHeight < m_heights.size())
        return m_heights[m_nextHeight++];
    double height = band.height;
    for (const PageItem &item : band.items) {
        if (!item.grows)
            continue;
        const QRectF cell = inner(item, item.rect);
        const double padding = item.rect.height() - cell.height();
        height = std::max(height, item.rect.top() + textHeight(item, cell.width(), itemText(item, row)) + padding);
    }
    // Whole hundredths of an inch, so that both passes agree exactly.
    height = std::ceil(height * 100.0) / 100.0;
    if (!m_painter)
        m_heights.push_back(float(height));
    return height;
}

void PageRenderer::drawBand(const PageBand &band, const ReportRecord *row, double top, double height)
{
    if (!m_painter)
        return;
    for (const PageItem &item : band.items) {
        QRectF rect = item.rect.translated(band.left, top);
        if (band.stretchFrames && (item.framed || item.kind == PageItem::Kind::Frame))
            rect.setBottom(top + height);
        drawItem(item, rect, row);
    }
}

void PageRenderer::drawItem(const PageItem &item, const QRectF &rect, const ReportRecord *row)
{
    QPainter &painter = *m_painter;
    switch (item.kind) {
    case PageItem::Kind::Line:
    case PageItem::Kind::DottedLine: {
        QPen pen(Qt::black, item.frameWidth / 72.0 * m_dpiX,
                 item.kind == PageItem::Kind::DottedLine ? Qt::DotLine : Qt::SolidLine);
        painter.setPen(pen);
        const QRectF r = pixels(rect);
        painter.drawLine(r.topLeft(), r.bottomRight());
        return;
    }
    case PageItem::Kind::Frame:
        painter.setPen(QPen(Qt::black, item.frameWidth / 72.0 * m_dpiX));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(pixels(rect));
        return;
    case PageItem::Kind::Text:
        break;
    }
    if (item.framed) {
        painter.setPen(QPen(Qt::black, item.frameWidth / 72.0 * m_dpiX));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(pixels(rect));
    }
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
        return m_parameters ? m_parameters(item.text) : QString();
    case PageItem::Source::PageStamp:
        return m_stamp + QStringLiteral(" Page ") + QString::number(m_page) + QLatin1Char('/') +
               QString::number(m_total);
    case PageItem::Source::Field:
        break;
    }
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
    QTextLayout layout(layoutText(text), font(item.font), m_device);
    QTextOption option;
    option.setWrapMode(item.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    const double width = widthInches * m_dpiX;
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height / m_dpiY;
}

void PageRenderer::drawText(const PageItem &item, const QRectF &rect, const QString &text)
{
    QPainter &painter = *m_painter;
    const QFont &f = font(item.font);
    const QFontMetricsF &fm = metrics(item.font);
    const QRectF box = pixels(rect);
    painter.setFont(f);
    painter.setPen(Qt::black);
    const Qt::Alignment h = item.alignment & Qt::AlignHorizontal_Mask;
    const Qt::Alignment v = item.alignment & Qt::AlignVertical_Mask;

    const bool oneLine = !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
    if (oneLine && (!item.wrap || fm.horizontalAdvance(text) <= box.width())) {
        // The common case, drawn without a text layout: one line, elided when it does not fit.
        const QString shown =
            fm.horizontalAdvance(text) <= box.width() ? text : fm.elidedText(text, Qt::ElideRight, box.width());
        const double advance = fm.horizontalAdvance(shown);
        double x = box.left();
        if (h & Qt::AlignRight)
            x = box.right() - advance;
        else if (h & Qt::AlignHCenter)
            x = box.left() + (box.width() - advance) / 2;
        double y = box.top() + fm.ascent();
        if (v & Qt::AlignBottom)
            y = box.bottom() - fm.descent();
        else if (v & Qt::AlignVCenter)
            y = box.top() + (box.height() - fm.height()) / 2 + fm.ascent();
        painter.drawText(QPointF(x, y), shown);
        return;
    }

    QString lines = text;
    if (!item.wrap) {
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
        QStringList parts = text.split(lineBreak);
        for (QString &part : parts)
            part = fm.elidedText(part, Qt::ElideRight, box.width());
        lines = parts.join(QLatin1Char('\n'));
    }
    QTextLayout layout(layoutText(lines), f, m_device);
    QTextOption option(h ? h : Qt::AlignLeft);
    option.setWrapMode(item.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    double top = box.top();
    if (v & Qt::AlignBottom)
        top = box.bottom() - height;
    else if (v & Qt::AlignVCenter)
        top = box.top() + (box.height() - height) / 2;
    layout.draw(&painter, QPointF(box.left(), top));
}

const QFont &PageRenderer::font(const ReportFont &wanted)
{
    for (const auto &entry : m_fonts) {
        if (entry.first == wanted)
            return entry.second;
    }
    m_fonts.emplace_back(wanted, QFont(wanted.font(), m_device));
    return m_fonts.back().second;
}

const QFontMetricsF &PageRenderer::metrics(const ReportFont &wanted)
{
    for (const auto &entry : m_metrics) {
        if (entry.first == wanted)
            return entry.second;
    }
    const QFont &f = font(wanted);
    m_metrics.emplace_back(wanted, QFontMetricsF(f, m_device));
    return m_metrics.back().second;
}

QRectF PageRenderer::pixels(const QRectF &inches) const
{
    return QRectF(inches.left() * m_dpiX, inches.top() * m_dpiY, inches.width() * m_dpiX, inches.height() * m_dpiY);
}
