/*
 * Draws a grid of records over a Qt item model inside a scroll area. Each record fills one band of
 * one or more lines, and each line comes from a row definition whose cell definitions are bound to
 * model columns by number or by field name. updateLayout is the hub: after a setting, a model
 * signal or a resize it counts the bands that fit and keeps the current record in view. It then
 * lays out each line's visible cells through TDBLedgerGeometry and brings the scroll bar back in
 * step, with m_inLayout blocking re-entry. The grid keeps its own current row, which changes only
 * through moveCurrent; keys, the wheel, clicks and the scroll bar all go that way. Painting, hit
 * tests and tool tips read the cached m_lineCells and m_lineSpans.
 */
#include "ui/TDBLedger.h"
#include "ui/WaitCursor.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBrush>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <qdrawutil.h>

namespace {
// Silver draws the thin separators inside records.
const QColor SilverColor(192, 192, 192);
// Grey draws the lines between bands and the single border when the grid lacks focus.
const QColor GreyColor(128, 128, 128);

// Text colour for a record background: each channel is flipped, so black text goes on white and
// white on black; alpha is not copied.
QColor inverseOf(const QColor &color)
{
    return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue());
}

// A model's foreground colour for the cell, or an invalid colour when it sets none.
QColor foregroundOf(const QModelIndex &index)
{
    // The role may hold a QColor or a QBrush; any other type, an unset role included, gives an
    // invalid colour so that the caller keeps its own.
    const QVariant value = index.data(Qt::ForegroundRole);
    if (value.typeId() == QMetaType::QColor)
        return value.value<QColor>();
    if (value.typeId() == QMetaType::QBrush)
        return value.value<QBrush>().color();
    return QColor();
}

// The grid's scroll bar inside the grid's border: the border goes on along its top, right and bottom edges.
class LedgerScrollBar : public QScrollBar {
public:
    // It keeps the grid so that it can ask for the border colour at each paint. The left edge is
    // left open, where it meets the viewport's own border.
    explicit LedgerScrollBar(TDBLedger *grid) : QScrollBar(Qt::Vertical, grid), m_grid(grid) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QScrollBar::paintEvent(event);
        QPainter painter(this);
        painter.setPen(m_grid->borderColor());
        const QRect r = rect();
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    }

private:
    TDBLedger *m_grid;
};

} // namespace

TDBLedger::TDBLedger(QWidget *parent) : QAbstractScrollArea(parent)
{
    // The bar is replaced first, so every later call to verticalScrollBar() reaches the bordered
    // bar.
    setVerticalScrollBar(new LedgerScrollBar(this));
    setFrameStyle(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // The bar is always shown and is disabled in updateScrollBar when every record fits, so the
    // width of the lines never jumps.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // paintEvent fills the whole client area first, so Qt need not clear it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Dragging the thumb moves the record only when it is let go.
    verticalScrollBar()->setTracking(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TDBLedger::onScrollBarValueChanged);

    // A new grid starts with one row holding one empty cell. m_placeholderDefs marks that row, so
    // the first addRow throws it away rather than adding after it.
    m_rowDefs.push_back(std::make_unique<TDBLedgerRowDefItem>());
    adopt(m_rowDefs.back().get());
    m_rowDefs.back()->addCellDef();
    m_placeholderDefs = true;

    updateCellFont();
    updateLayout();
}

TDBLedger::~TDBLedger()
{
    // The model connections are broken before the members go, and each row definition's pointer
    // back to the grid is cleared before the definitions are destroyed along with the grid.
    for (const QMetaObject::Connection &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    for (const auto &row : m_rowDefs)
        row->m_grid = nullptr;
}

// The same model again does nothing. Otherwise the old connections are dropped, the top row and
// current row start again at the first record, and the cells are bound afresh to the new model's
// columns.
void TDBLedger::setModel(QAbstractItemModel *model)
{
    if (m_model == model)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    m_model = model;
    m_topRow = 0;
    if (model) {
        auto &c = m_modelConnections;
        c << connect(model, &QAbstractItemModel::modelReset, this, &TDBLedger::onModelReset);
        c << connect(model, &QAbstractItemModel::rowsInserted, this, &TDBLedger::onRowsInserted);
        c << connect(model, &QAbstractItemModel::rowsRemoved, this, &TDBLedger::onRowsRemoved);
        c << connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, &TDBLedger::onLayoutAboutToBeChanged);
        c << connect(model, &QAbstractItemModel::layoutChanged, this, &TDBLedger::onLayoutChanged);
        // A move of rows is treated as a layout change, so the current record follows its data to
        // its new place.
        c << connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, &TDBLedger::onLayoutAboutToBeChanged);
        c << connect(model, &QAbstractItemModel::rowsMoved, this, &TDBLedger::onLayoutChanged);
        // Changed values can change the width of cells sized to their text, so the whole layout is
        // redone.
        c << connect(model, &QAbstractItemModel::dataChanged, this, &TDBLedger::updateLayout);
        // Header or column changes can change which column a field name binds to.
        c << connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { definitionsChanged(true); });
        c << connect(model, &QAbstractItemModel::columnsInserted, this, [this] { definitionsChanged(true); });
        c << connect(model, &QAbstractItemModel::columnsRemoved, this, [this] { definitionsChanged(true); });
        c << connect(model, &QAbstractItemModel::columnsMoved, this, [this] { definitionsChanged(true); });
        // A destroyed model sends no more signals, so the list is only cleared. The cells are
        // bound again, and moveCurrent(-1) leaves no current row when rowCount() gives 0,
        // otherwise clamping to the first record.
        c << connect(model, &QObject::destroyed, this, [this] {
            m_modelConnections.clear();
            m_topRow = 0;
            resolveFields();
            moveCurrent(-1);
        });
    }
    resolveFields();
    const int previous = m_currentRow;
    // An empty model gives no current row (-1); any other model gives the first record.
    m_currentRow = rowCount() > 0 ? 0 : -1;
    updateLayout();
    // The signal goes out only on a real change, for example from -1 to 0 when a first non-empty
    // model is set.
    if (m_currentRow != previous)
        emit currentRowChanged(m_currentRow);
}

void TDBLedger::setCurrentRow(int row)
{
    moveCurrent(row);
}

void TDBLedger::setTopRow(int row)
{
    // The row is not clamped here: ensureCurrentVisible inside updateLayout pulls it back so that
    // the current record stays in view and the bands stay full.
    m_topRow = row;
    updateLayout();
    viewport()->update();
}

QModelIndex TDBLedger::currentIndex(int column) const
{
    // The index is invalid when there is no model or no current record.
    if (!m_model || m_currentRow < 0)
        return QModelIndex();
    return m_model->index(m_currentRow, column);
}

TDBLedgerRowDefItem *TDBLedger::rowDef(int index) const
{
    // An index out of range gives null.
    if (index < 0 || index >= rowDefCount())
        return nullptr;
    return m_rowDefs[size_t(index)].get();
}

TDBLedgerRowDefItem *TDBLedger::addRow()
{
    // The first real row replaces the placeholder row. Any pressed-title pointer into the
    // placeholder's cells is dropped first, so that it cannot outlive them.
    if (m_placeholderDefs) {
        for (const auto &row : m_rowDefs) {
            for (int i = 0; i < row->cellDefCount(); ++i)
                forgetCell(row->cellDef(i));
        }
        m_rowDefs.clear();
    }
    m_rowDefs.push_back(std::make_unique<TDBLedgerRowDefItem>());
    TDBLedgerRowDefItem *row = m_rowDefs.back().get();
    adopt(row);
    // definitionsChanged clears m_placeholderDefs, so later calls append.
    definitionsChanged(true);
    return row;
}

TDBLedgerCellDefItem *TDBLedger::addCell(TDBLedgerRowDefItem *row, const QString &fieldName, const QString &title,
                                         TDBLedgerWidthType widthType, int width, Qt::Alignment alignment)
{
    // A null row, or one owned by another grid, gives null.
    if (!row || row->grid() != this)
        return nullptr;
    TDBLedgerCellDefItem *cell = row->addCellDef();
    cell->setFieldName(fieldName);
    cell->setDispName(title);
    cell->setWidthType(widthType);
    cell->setWidth(width);
    cell->setAlignment(alignment);
    return cell;
}

TDBLedgerCellDefItem *TDBLedger::addCell(TDBLedgerRowDefItem *row, int modelColumn, const QString &title,
                                         TDBLedgerWidthType widthType, int width, Qt::Alignment alignment)
{
    // The cell goes in with no field name and is then bound by column number, which resolveFields
    // checks before any name.
    TDBLedgerCellDefItem *cell = addCell(row, QString(), title, widthType, width, alignment);
    if (cell)
        cell->setModelColumn(modelColumn);
    return cell;
}

// The definitions are copied, so the caller's list stays separate. The pressed title is dropped
// because it points into the definitions about to be destroyed.
void TDBLedger::setRowDefs(const QList<TDBLedgerRowDefItem> &rowDefs)
{
    m_pressedTitle = nullptr;
    m_pressActive = false;
    m_rowDefs.clear();
    for (const TDBLedgerRowDefItem &row : rowDefs) {
        m_rowDefs.push_back(std::make_unique<TDBLedgerRowDefItem>(row));
        adopt(m_rowDefs.back().get());
    }
    definitionsChanged(true);
}

// No lines are left, so records show no cells until rows are added.
void TDBLedger::clearRowDefs()
{
    m_pressedTitle = nullptr;
    m_pressActive = false;
    m_rowDefs.clear();
    definitionsChanged(true);
}

TDBLedgerCellDefItem *TDBLedger::findCell(const QString &fieldName) const
{
    for (const auto &row : m_rowDefs) {
        for (int i = 0; i < row->cellDefCount(); ++i) {
            TDBLedgerCellDefItem *cell = row->cellDef(i);
            // Field names match without regard to case; the first cell, in row order and then cell
            // order, wins.
            if (cell->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
                return cell;
        }
    }
    return nullptr;
}

void TDBLedger::setRowHeight(int rowHeight)
{
    // A height out of range is ignored without notice. A new height refits the cell font first,
    // because the layout measures text in that font.
    if (rowHeight < MinRowHeight || rowHeight > MaxRowHeight || rowHeight == m_rowHeight)
        return;
    m_rowHeight = rowHeight;
    updateCellFont();
    updateLayout();
}

void TDBLedger::setIndicatorWidth(int width)
{
    // A negative width counts as 0, which turns off the current-record frame in paintEvent.
    width = std::max(width, 0);
    if (m_indicatorWidth == width)
        return;
    m_indicatorWidth = width;
    updateLayout();
}

void TDBLedger::setIndicatorColor(const QColor &color)
{
    // This is the background of the current record's band; its text takes the inverse colour.
    if (m_indicatorColor == color)
        return;
    m_indicatorColor = color;
    updateLayout();
}

void TDBLedger::setHorizontalLines(bool on)
{
    if (m_horizontalLines == on)
        return;
    m_horizontalLines = on;
    updateLayout();
}

void TDBLedger::setVerticalLines(bool on)
{
    if (m_verticalLines == on)
        return;
    m_verticalLines = on;
    updateLayout();
}

void TDBLedger::setShowHeader(bool show)
{
    if (m_showHeader == show)
        return;
    m_showHeader = show;
    updateLayout();
}

// Both the viewport and the scroll bar draw with the border colour, so both repaint.
void TDBLedger::setBorderStyle(BorderStyle style)
{
    if (m_borderStyle == style)
        return;
    m_borderStyle = style;
    viewport()->update();
    verticalScrollBar()->update();
}

void TDBLedger::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    viewport()->update();
}

void TDBLedger::setDrawCellHook(DrawCellHook hook)
{
    // The hook may paint a cell itself; returning true stops the default text drawing for that
    // cell.
    m_drawCellHook = std::move(hook);
    viewport()->update();
}

TDBLedgerGeometry::Hit TDBLedger::hitTest(const QPoint &point) const
{
    // The test uses the spans cached by the last layout, so it agrees with what was painted.
    return TDBLedgerGeometry::hitTest(point, viewport()->width(), m_rowHeight, m_lineSpans);
}

TDBLedgerCellDefItem *TDBLedger::cellAt(const TDBLedgerGeometry::Hit &hit) const
{
    // Null for a miss, a negative cell, or a line index past the cached lines, as after the
    // definitions were cleared.
    if (!hit.isValid() || hit.cell < 0 || hit.line >= m_lineCells.size())
        return nullptr;
    const QList<TDBLedgerCellDefItem *> &cells = m_lineCells.at(hit.line);
    return hit.cell < cells.size() ? cells.at(hit.cell) : nullptr;
}

int TDBLedger::rowAtBand(int band) const
{
    // Bands before firstRecordBand hold no record. Those bands, bands past the visible count and
    // bands past the last record all give -1.
    const int record = band - firstRecordBand();
    if (record < 0 || record >= m_visibleRecords)
        return -1;
    const int row = m_topRow + record;
    return row < rowCount() ? row : -1;
}

QString TDBLedger::cellText(int row, const TDBLedgerCellDefItem *cell) const
{
    // Anything that cannot be read gives an empty string: no model, no cell, an unbound field or a
    // row out of range.
    if (!m_model || !cell || cell->resolvedColumn() < 0 || row < 0 || row >= rowCount())
        return QString();
    return m_model->index(row, cell->resolvedColumn()).data(Qt::DisplayRole).toString();
}

QString TDBLedger::shownText(int row, const TDBLedgerCellDefItem *cell) const
{
    return cell ? elided(cellText(row, cell), textRoom(cell)) : QString();
}

QString TDBLedger::elided(const QString &text, int room) const
{
    // Never cut a value silently: what does not fit ends in an ellipsis, and the tool tip shows it whole.
    const QFontMetrics metrics(m_cellFont);
    // Text that fits is returned as is. A negative room is treated as 0, which leaves at most an
    // ellipsis.
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, std::max(room, 0));
}

// A cell without fitText keeps its set width. Otherwise it grows to the widest of fitText, the
// title with its sort icon, and the values of the records now shown, plus margins and air, but
// never below its set width.
int TDBLedger::leastWidth(const TDBLedgerCellDefItem *cell) const
{
    if (cell->fitText().isEmpty())
        return cell->width();
    const QFontMetrics metrics(m_cellFont);
    // A sortable title has its icon 5 pixels after the text.
    const int icon = cell->showSortIcon() ? 5 + 7 : 0;
    int text = std::max(metrics.horizontalAdvance(cell->fitText()), metrics.horizontalAdvance(cell->title()) + icon);
    const int count = rowCount();
    // Only the records on screen are measured, so widths can change as the grid scrolls; this is
    // why moveCurrent lays out again.
    for (int row = m_topRow; row < std::min(count, m_topRow + m_visibleRecords); ++row)
        text = std::max(text, metrics.horizontalAdvance(cellText(row, cell)));
    // A little air beside the text, so that neighbouring values do not run together.
    constexpr int Air = 6;
    // For example, text 60 pixels wide needs 60 + 2 × TextMargin − 1 + 6 pixels.
    return std::max(cell->width(), text + 2 * TextMargin - 1 + Air);
}

int TDBLedger::fullLineWidth() const
{
    int widest = 0;
    for (const auto &row : m_rowDefs) {
        // The count starts at 1 for the left border, and each visible cell adds its width plus 1
        // for the separator after it.
        int width = 1;
        for (int i = 0; i < row->cellDefCount(); ++i) {
            const TDBLedgerCellDefItem *cell = row->cellDef(i);
            if (cell->isVisible())
                width += leastWidth(cell) + 1;
        }
        widest = std::max(widest, width);
    }
    // The widest line is widened by the scroll bar and by both frame edges.
    return widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2 * frameWidth();
}

QSize TDBLedger::sizeHint() const
{
    // The hint is never below 400 pixels wide, and its height is fixed at 150.
    return QSize(std::max(400, fullLineWidth()), 150);
}

QSize TDBLedger::minimumSizeHint() const
{
    return QSize(60, 40);
}

void TDBLedger::definitionsChanged(bool layout)
{
    m_placeholderDefs = false;
    // With layout false only a repaint is needed, as for a colour; with true the fields are bound
    // again and the lines laid out.
    if (!layout) {
        viewport()->update();
        return;
    }
    resolveFields();
    updateLayout();
}

void TDBLedger::forgetCell(TDBLedgerCellDefItem *cell)
{
    // Called before a cell definition goes, so that the pressed-title pointer cannot dangle.
    if (m_pressedTitle == cell) {
        m_pressedTitle = nullptr;
        m_pressActive = false;
    }
}

void TDBLedger::adopt(TDBLedgerRowDefItem *row)
{
    row->m_grid = this;
}

void TDBLedger::updateLayout()
{
    // A call made while a layout runs is dropped; the running one finishes the work.
    if (m_inLayout)
        return;
    m_inLayout = true;
    const int pitch = linePitch();
    // The bands are counted before ensureCurrentVisible, which needs the page size, and before the
    // cells, whose widths depend on the records shown.
    m_visibleRecords = TDBLedgerGeometry::visibleRecords(viewport()->height(), bandHeight(), m_showHeader);
    ensureCurrentVisible();
    m_lineCells.clear();
    m_lineSpans.clear();
    for (int r = 0; r < rowDefCount(); ++r) {
        const TDBLedgerRowDefItem *row = m_rowDefs[size_t(r)].get();
        QList<TDBLedgerCellDefItem *> cells;
        QList<TDBLedgerGeometry::CellSize> sizes;
        for (int i = 0; i < row->cellDefCount(); ++i) {
            TDBLedgerCellDefItem *cell = row->cellDef(i);
            if (!cell->isVisible()) {
                // A hidden cell gets an empty rect and no span, so hit tests and painting pass
                // over it.
                cell->m_rect = QRect();
                continue;
            }
            cells.append(cell);
            sizes.append({cell->widthType(), leastWidth(cell)});
        }
        // The geometry helper turns the least widths and width types into left and width spans
        // across the viewport.
        const QList<TDBLedgerGeometry::Span> spans = TDBLedgerGeometry::layoutLine(sizes, viewport()->width());
        for (int i = 0; i < cells.size(); ++i)
            cells[i]->m_rect = QRect(spans[i].left, r * pitch, spans[i].width, pitch);
        // m_lineCells[r] and m_lineSpans[r] line up with m_rowDefs[r] and with each other, cell
        // for span.
        m_lineCells.append(cells);
        m_lineSpans.append(spans);
    }
    updateScrollBar();
    viewport()->update();
    m_inLayout = false;
}

// Binds each cell to a model column. An explicit column number is used when it is in range;
// otherwise the first column whose field-name header, and failing that whose display header,
// matches without regard to case. A cell with neither gets -1.
void TDBLedger::resolveFields()
{
    const int columns = m_model ? m_model->columnCount() : 0;
    for (const auto &row : m_rowDefs) {
        for (int i = 0; i < row->cellDefCount(); ++i) {
            TDBLedgerCellDefItem *cell = row->cellDef(i);
            int column = -1;
            if (cell->modelColumn() >= 0) {
                column = cell->modelColumn() < columns ? cell->modelColumn() : -1;
            } else if (!cell->fieldName().isEmpty()) {
                // A field name given by the model wins over a header text that happens to read the same.
                for (int role : {FieldNameRole, int(Qt::DisplayRole)}) {
                    // column < 0 stops the search at the first match, and it also skips the
                    // display-header pass once the field-name pass has found one.
                    for (int s = 0; s < columns && column < 0; ++s) {
                        const QString name = m_model->headerData(s, Qt::Horizontal, role).toString();
                        if (!name.isEmpty() && name.compare(cell->fieldName(), Qt::CaseInsensitive) == 0)
                            column = s;
                    }
                }
            }
            cell->m_resolvedColumn = column;
            // The label is the column's display header, or empty when the cell is unbound.
            cell->m_fieldLabel =
                column >= 0 ? m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
        }
    }
}

void TDBLedger::updateCellFont()
{
    // The text fills the line: its full height (ascent and descent) is the row height less 2.
    const int target = m_rowHeight - 2;
    QFont cellFont = font();
    int size = target;
    cellFont.setPixelSize(size);
    // The pixel size steps down until the full height fits, but never below 6. For example, row
    // height 20 gives target 18; if size 18 measures 21 high, sizes 17, 16 and so on are tried
    // until one fits.
    while (size > 6 && QFontMetrics(cellFont).height() > target)
        cellFont.setPixelSize(--size);
    m_cellFont = cellFont;
}

void TDBLedger::ensureCurrentVisible()
{
    const int count = rowCount();
    // The page is at least 1, so a grid too short for any band still keeps the current record as
    // its top row.
    const int page = std::max(m_visibleRecords, 1);
    // With no current row only the clamp below applies. After it the top is at most count − page,
    // so with 50 records and 10 per page a top of 45 becomes 40 and the last page stays full.
    if (m_currentRow >= 0) {
        if (m_currentRow < m_topRow)
            m_topRow = m_currentRow;
        // A current row below the page becomes the last one shown: current 25 with a page of 10
        // gives top 16.
        if (m_currentRow >= m_topRow + page)
            m_topRow = m_currentRow - page + 1;
    }
    // Keep the bands full when there are enough records, as after going to the end.
    m_topRow = std::clamp(m_topRow, 0, std::max(count - page, 0));
}

void TDBLedger::updateScrollBar()
{
    // Scroll-bar positions count records from 1: with 30 records and 10 shown the range is 1 to
    // 30, the thumb is 10 long and stands at the current row plus 1. Without a model all four
    // values are 0.
    QScrollBar *bar = verticalScrollBar();
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
    if (m_model) {
        // Qt's maximum is the last thumb position, the record count; the page makes the thumb's length.
        minimum = 1;
        maximum = std::max(rowCount(), 1);
        page = std::max(m_visibleRecords, 1);
        position = std::max(m_currentRow + 1, 1);
    }
    // This flag makes onScrollBarValueChanged ignore the values set here, so that setting the bar
    // does not move the record.
    m_updatingScrollBar = true;
    // With every record in view there is nothing to scroll.
    bar->setEnabled(rowCount() > m_visibleRecords);
    if (bar->minimum() != minimum || bar->maximum() != maximum)
        bar->setRange(minimum, maximum);
    if (bar->pageStep() != page)
        bar->setPageStep(page);
    if (bar->value() != position)
        bar->setValue(position);
    m_updatingScrollBar = false;
}

void TDBLedger::moveCurrent(int row)
{
    const int count = rowCount();
    const int previous = m_currentRow;
    // Any row asked for is clamped into range, so −5 becomes 0 and 99 becomes count − 1; with no
    // records the current row is −1.
    m_currentRow = count > 0 ? std::clamp(row, 0, count - 1) : -1;
    // The records shown may change, and cells sized to their values with them.
    updateLayout();
    if (m_currentRow != previous)
        emit currentRowChanged(m_currentRow);
}

void TDBLedger::moveBy(int delta)
{
    // With no current row, any move starts at the first record.
    if (m_currentRow < 0)
        moveCurrent(0);
    else
        moveCurrent(m_currentRow + delta);
}

int TDBLedger::rowCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

void TDBLedger::onModelReset()
{
    // Fields may bind differently after a reset. The current row number is kept and clamped to the
    // new count, or set to 0 when records have appeared.
    resolveFields();
    const int count = rowCount();
    int row = m_currentRow;
    if (count > 0 && row < 0)
        row = 0;
    moveCurrent(row);
}

void TDBLedger::onRowsInserted(const QModelIndex &parent, int first, int last)
{
    // Only top-level rows are shown, so inserts under a parent are ignored.
    if (parent.isValid())
        return;
    // The current row keeps pointing at the same data. With no current row the first inserted row
    // becomes current. Rows inserted at or before it push it down by their count, so current 5
    // with rows 2 to 4 inserted becomes 8.
    if (m_currentRow < 0)
        moveCurrent(first);
    else if (m_currentRow >= first)
        moveCurrent(m_currentRow + (last - first + 1));
    else
        moveCurrent(m_currentRow);
}

void TDBLedger::onRowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    // Rows removed above the current one move it up by their count, so current 10 with rows 2 to 4
    // removed becomes 7. A removed current row gives way to the row now at first, clamped when
    // that was the end.
    if (m_currentRow > last)
        moveCurrent(m_currentRow - (last - first + 1));
    else if (m_currentRow >= first)
        moveCurrent(first);
    else
        moveCurrent(m_currentRow);
}

void TDBLedger::onLayoutAboutToBeChanged()
{
    // A persistent index follows its record through sorting and moving, so the current record can
    // be found again afterwards.
    m_savedCurrent = currentIndex();
}

void TDBLedger::onLayoutChanged()
{
    // The old row number is used when the saved record vanished in the change.
    const int row = m_savedCurrent.isValid() ? m_savedCurrent.row() : m_currentRow;
    m_savedCurrent = QPersistentModelIndex();
    moveCurrent(row);
}

void TDBLedger::onScrollBarValueChanged(int value)
{
    // Values set by updateScrollBar itself are ignored.
    if (m_updatingScrollBar || !m_model)
        return;
    const int count = rowCount();
    // The position counts from 1 and maps back to a row: 1 or less gives row 0, v gives v − 1, and
    // anything at or past the count gives the last record.
    if (value > 1)
        moveCurrent(value >= count ? count - 1 : value - 1);
    else
        moveCurrent(0);
}

void TDBLedger::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes the number of bands, and a new width changes the spans.
    updateLayout();
}

void TDBLedger::keyPressEvent(QKeyEvent *event)
{
    if (!m_model) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Home: {
        // The larger jumps show a wait cursor while the move and the layout run.
        WaitCursor wait;
        moveCurrent(0);
        break;
    }
    case Qt::Key_End: {
        WaitCursor wait;
        moveCurrent(rowCount() - 1);
        break;
    }
    case Qt::Key_PageUp: {
        WaitCursor wait;
        moveBy(-m_visibleRecords);
        break;
    }
    case Qt::Key_PageDown: {
        WaitCursor wait;
        moveBy(m_visibleRecords);
        break;
    }
    // Left and Right step through records like Up and Down, since the grid has no sideways
    // movement.
    case Qt::Key_Left:
    case Qt::Key_Up:
        moveBy(-1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        moveBy(1);
        break;
    default:
        // Enter, Delete and the rest belong to the window.
        event->ignore();
        return;
    }
    // Only the keys handled here are accepted; ignored keys go on to the parent.
    event->accept();
}

void TDBLedger::mousePressEvent(QMouseEvent *event)
{
    // Only the left button selects records or presses titles.
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const TDBLedgerGeometry::Hit hit = hitTest(event->position().toPoint());
    // The press is kept so that the release can tell whether it ends on the same cell;
    // m_pressActive marks a press that began in this grid.
    m_pressHit = hit;
    m_pressActive = true;
    // A press outside every cell still counts as active but does nothing more.
    if (!hit.isValid())
        return;
    if (m_showHeader && hit.band == 0) {
        TDBLedgerCellDefItem *cell = cellAt(hit);
        // A clickable title shows pressed until the release; other header cells ignore the press.
        if (cell && cell->allowClickTitle()) {
            cell->m_pressed = true;
            m_pressedTitle = cell;
            viewport()->update();
        }
        return;
    }
    const int row = rowAtBand(hit.band);
    // Pressing a record selects it at once; clickCell waits for a release on the same cell.
    if (row >= 0)
        moveCurrent(row);
}

void TDBLedger::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressActive) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_pressActive = false;
    const TDBLedgerGeometry::Hit hit = hitTest(event->position().toPoint());
    // The release must land on the same band, line and cell as the press, so a drag to another
    // cell is not a click.
    const bool samePlace =
        hit.isValid() && hit.band == m_pressHit.band && hit.line == m_pressHit.line && hit.cell == m_pressHit.cell;

    if (TDBLedgerCellDefItem *cell = m_pressedTitle) {
        m_pressedTitle = nullptr;
        cell->m_pressed = false;
        viewport()->update();
        // A title released elsewhere only comes back up.
        if (!samePlace || cellAt(hit) != cell)
            return;
        // A sortable title toggles between 2 and 1, starting from 2 when it was 0. Every other
        // cell drops to 0, so only one title shows a sort.
        if (cell->showSortIcon()) {
            for (const auto &row : m_rowDefs) {
                for (int i = 0; i < row->cellDefCount(); ++i) {
                    if (row->cellDef(i) != cell)
                        row->cellDef(i)->m_sortState = 0;
                }
            }
            cell->m_sortState = cell->m_sortState == 2 ? 1 : 2;
        }
        // The window may re-read its model or change the definitions here: nothing of the cell is used after.
        emit clickTitle(cell);
        return;
    }

    // A record click needs the same cell at both ends and must not fall on the header.
    if (!samePlace || (m_showHeader && hit.band == 0))
        return;
    const int row = rowAtBand(hit.band);
    // The cell passed may be null when no cell is found at the hit.
    if (row >= 0)
        emit clickCell(row, cellAt(hit));
}

void TDBLedger::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Other buttons are swallowed, so their double click goes no further.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // The second press of a double click acts as a press, so a quick second click on a title still counts.
    mousePressEvent(event);
    const TDBLedgerGeometry::Hit hit = hitTest(event->position().toPoint());
    // doubleClicked goes out only for a record band, never for the header or for empty space below
    // the last record.
    if (hit.isValid() && !(m_showHeader && hit.band == 0) && rowAtBand(hit.band) >= 0)
        emit doubleClicked();
    event->accept();
}

void TDBLedger::wheelEvent(QWheelEvent *event)
{
    if (!m_model) {
        event->ignore();
        return;
    }
    // Part deltas add up: one wheel notch is 120 units, and finer steps such as four of 30 make
    // one move. The remainder keeps its sign, so a turn back subtracts from it.
    m_wheelRemainder += event->angleDelta().y();
    const int steps = m_wheelRemainder / 120;
    m_wheelRemainder %= 120;
    // A positive delta, the wheel turned away from the user, moves to earlier records.
    if (steps != 0)
        moveBy(-steps);
    event->accept();
}

void TDBLedger::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // borderColor depends on focus, so both the viewport and the scroll bar redraw.
    viewport()->update();
    verticalScrollBar()->update();
}

void TDBLedger::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
    verticalScrollBar()->update();
}

void TDBLedger::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // A font change refits the cell font, which changes every text width and so the layout.
    if (event->type() == QEvent::FontChange) {
        updateCellFont();
        updateLayout();
    } else if (event->type() == QEvent::PaletteChange) {
        viewport()->update();
    }
}

bool TDBLedger::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    // A cut text shows whole in the tool tip.
    const auto *help = static_cast<QHelpEvent *>(event);
    const TDBLedgerGeometry::Hit hit = hitTest(help->pos());
    const TDBLedgerCellDefItem *cell = cellAt(hit);
    QString full;
    QString shown;
    // Header cells compare the title with its shortened form, and record cells compare the value
    // with its shown form. Anywhere else both stay empty, and the base class handles the tool tip.
    if (cell && m_showHeader && hit.band == 0) {
        full = cell->title();
        shown = elided(full, textRoom(cell));
    } else if (cell) {
        const int row = rowAtBand(hit.band);
        full = cellText(row, cell);
        shown = shownText(row, cell);
    }
    if (full == shown) {
        // Nothing cut here: the grid's own tool tip, if any.
        return QAbstractScrollArea::viewportEvent(event);
    }
    // Returning true marks the event handled, so the base class shows no tool tip of its own over
    // this one.
    QToolTip::showText(help->globalPos(), full, viewport());
    return true;
}

void TDBLedger::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const QRect client = viewport()->rect();
    // The whole area is painted, as WA_OpaquePaintEvent requires.
    painter.fillRect(client, m_color);
    painter.setFont(m_cellFont);

    if (m_showHeader)
        paintHeader(painter);
    paintRecords(painter);

    painter.setPen(borderColor());
    painter.setBrush(Qt::NoBrush);
    // The rect is pulled in by one pixel at the right and bottom, because drawRect with a
    // one-pixel pen reaches one pixel past the rect's width and height.
    painter.drawRect(client.adjusted(0, 0, -1, -1));

    // The frame is drawn only when the current record is among the bands shown, w pixels thick on
    // each edge of its band. The extra pixel of height lets the bottom edge cover the separator
    // line below the band.
    const int record = m_currentRow - m_topRow;
    if (m_indicatorWidth >= 1 && m_currentRow >= 0 && record >= 0 && record < m_visibleRecords) {
        const int top = (record + firstRecordBand()) * bandHeight();
        const QRect band(0, top, client.width(), bandHeight() + 1);
        const int w = m_indicatorWidth;
        painter.fillRect(QRect(band.left(), band.top(), band.width(), w), Qt::black);
        painter.fillRect(QRect(band.left(), band.bottom() - w + 1, band.width(), w), Qt::black);
        painter.fillRect(QRect(band.left(), band.top(), w, band.height()), Qt::black);
        painter.fillRect(QRect(band.right() - w + 1, band.top(), w, band.height()), Qt::black);
    }
}

QColor TDBLedger::borderColor() const
{
    // Any style but Single blends the border into the background; Single is black while the grid
    // has focus and grey otherwise.
    if (m_borderStyle != BorderStyle::Single)
        return m_color;
    return window()->focusWidget() == this ? QColor(Qt::black) : GreyColor;
}

void TDBLedger::paintHeader(QPainter &painter)
{
    const QBrush face = palette().brush(QPalette::Button);
    const QFontMetrics metrics(m_cellFont);
    for (const QList<TDBLedgerCellDefItem *> &cells : std::as_const(m_lineCells)) {
        for (const TDBLedgerCellDefItem *cell : cells) {
            // Each title is one pixel wider to cover the separator column and one line pitch high,
            // placed at its line's offset in band 0.
            const QRect rect(cell->rect().left(), cell->rect().top(), cell->rect().width() + 1, linePitch());
            const bool pressed = cell->isPressed();
            qDrawWinPanel(&painter, rect, palette(), pressed, &face);
            const int shift = pressed ? 1 : 0;
            // A title stands over its values (right over amounts, centred over dates); a sortable one keeps
            // to the left with its icon after it.
            const Qt::Alignment alignment = cell->showSortIcon() ? Qt::AlignLeft : cell->alignment();
            const QString text = elided(cell->title(), textRoom(cell));
            painter.save();
            painter.setClipRect(rect.adjusted(1, 1, -1, -1));
            painter.setPen(palette().color(QPalette::ButtonText));
            painter.drawText(rect.adjusted(TextMargin, 0, -TextMargin, 0).translated(shift, shift),
                             int(alignment | Qt::AlignVCenter), text);
            if (cell->showSortIcon()) {
                // The icon is placed after the drawn text, which may be shortened: left + 2 + text
                // width + a 5-pixel gap, moved with a pressed title.
                const int x = rect.left() + 2 + metrics.horizontalAdvance(text) + 5 + shift;
                paintSortIcon(painter, QRect(x, rect.top() + shift, 7, rect.height()), cell->sortState());
            }
            painter.restore();
        }
    }
}

// The icon is 7 pixels wide. States 1 and 2 draw a 4-row triangle centred at left + 3, with rows
// of 1, 3, 5 and 7 pixels in state 1 and the reverse in state 2; any other state draws a 2 × 2
// dot.
void TDBLedger::paintSortIcon(QPainter &painter, const QRect &rect, int state) const
{
    const QColor color = palette().color(QPalette::ButtonText);
    const int middle = rect.left() + 3;
    if (state == 1 || state == 2) {
        const int top = rect.top() + (rect.height() - 4) / 2;
        for (int k = 0; k < 4; ++k) {
            const int half = state == 1 ? k : 3 - k;
            painter.fillRect(QRect(middle - half, top + k, 2 * half + 1, 1), color);
        }
    } else {
        const int top = rect.top() + (rect.height() - 2) / 2;
        painter.fillRect(QRect(middle - 1, top, 2, 2), color);
    }
}

void TDBLedger::paintRecords(QPainter &painter)
{
    const int band = bandHeight();
    const int pitch = linePitch();
    const int count = rowCount();
    const int firstBand = firstRecordBand();
    for (int i = 0; i < m_visibleRecords; ++i) {
        const int row = m_topRow + i;
        // Bands past the last record keep the plain grid colour.
        const bool exists = m_model && row < count;
        // The colours belong to records: below the last one the grid stays empty.
        if (!exists)
            break;
        const bool isCurrent = row == m_currentRow;
        const int bandTop = (i + firstBand) * band;
        for (int r = 0; r < m_lineCells.size(); ++r) {
            // The current record takes the indicator colour on every line, and other records take
            // each row definition's colour. The text takes the inverse colour unless the model
            // sets a foreground.
            const QColor background = isCurrent ? m_indicatorColor : m_rowDefs[size_t(r)]->color();
            const QColor textColor = inverseOf(background);
            for (const TDBLedgerCellDefItem *cell : std::as_const(m_lineCells[r])) {
                // One pixel wider: the separator column after the cell takes its background.
                const QRect rect(cell->rect().left(), bandTop + cell->rect().top(), cell->rect().width() + 1, pitch);
                painter.fillRect(rect, background);
                QColor color = textColor;
                if (cell->resolvedColumn() >= 0) {
                    const QColor foreground = foregroundOf(m_model->index(row, cell->resolvedColumn()));
                    if (foreground.isValid())
                        color = foreground;
                }
                const QString text = shownText(row, cell);
                bool handled = false;
                // The hook paints clipped to the cell with the pen already set; save and restore
                // keep its changes from reaching the next cell.
                if (m_drawCellHook) {
                    painter.save();
                    painter.setPen(color);
                    painter.setClipRect(rect);
                    handled = m_drawCellHook(painter, r, cell->index(), row, rect);
                    painter.restore();
                }
                if (!handled && !text.isEmpty()) {
                    painter.setPen(color);
                    painter.drawText(rect.adjusted(TextMargin, 0, -TextMargin, 0),
                                     int(cell->alignment() | Qt::AlignVCenter), text);
                }
                // No vertical separator is drawn at x 0, where the border runs, and a record's
                // first line gets no top line, because the band separator lies there.
                if (m_verticalLines && rect.left() != 0)
                    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), SilverColor);
                if (m_horizontalLines && r != 0)
                    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), SilverColor);
            }
        }
    }
    if (m_horizontalLines) {
        const int width = viewport()->width();
        // Separators go only under bands that exist, the header and the records shown. With 3
        // records and firstRecordBand 1, lines fall at 1, 2, 3 and 4 band heights.
        const int records = std::clamp(count - m_topRow, 0, m_visibleRecords);
        for (int b = 0; b < records + firstBand; ++b)
            painter.fillRect(QRect(0, (b + 1) * band, width, 1), GreyColor);
    }
}
