#pragma once

#include "ui/TDBLedgerCellDefItem.h"
#include "ui/TDBLedgerGeometry.h"
#include "ui/TDBLedgerRowDefItem.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QAbstractItemModel;
class QPainter;

// The list grid of every list window: each model row is drawn as a band of one or more lines (the row
// definitions), each line split into its own cells, under an optional band of column titles. The grid keeps the
// current row; the window decides what a title click means for the order and re-reads its model.
class TDBLedger : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Header role a model may answer with a column's field name (matched like the header text).
    static constexpr int FieldNameRole = Qt::UserRole + 100;
    static constexpr int DefaultRowHeight = 15;
    static constexpr int MinRowHeight = 10;
    static constexpr int MaxRowHeight = 30;
    // Fit texts: the widest amount and the date every list must show whole.
    static QString moneyFitText() { return QStringLiteral("-$99,999,999.99"); }
    static QString dateFitText() { return QStringLiteral("00/00/0000"); }
    // Pixels between a cell's edge and its text.
    static constexpr int TextMargin = 2;

    enum class BorderStyle { None, Single };
    // Draws one cell of an existing record; returns true when it drew the text itself. The cell's background is
    // already filled and the painter's pen holds the text colour.
    using DrawCellHook =
        std::function<bool(QPainter &painter, int rowDefNum, int cellDefNum, int row, const QRect &rect)>;

    explicit TDBLedger(QWidget *parent = nullptr);
    ~TDBLedger() override;

    QAbstractItemModel *model() const { return m_model; }
    // The grid does not own the model. The current row starts on the first row.
    void setModel(QAbstractItemModel *model);

    // -1 without rows.
    int currentRow() const { return m_currentRow; }
    // Clamped to the rows there are; brings the row into view.
    void setCurrentRow(int row);
    QModelIndex currentIndex(int column = 0) const;
    // The row drawn in the first record band.
    int topRow() const { return m_topRow; }
    // Scrolls `row` into the first record band as far as the rows allow; the current row stays in view.
    void setTopRow(int row);

    // A new grid holds one row definition with one empty cell; the first addRow() replaces that placeholder.
    int rowDefCount() const { return int(m_rowDefs.size()); }
    TDBLedgerRowDefItem *rowDef(int index) const;
    // Appends a line without cells.
    TDBLedgerRowDefItem *addRow();
    TDBLedgerCellDefItem *addCell(TDBLedgerRowDefItem *row, const QString &fieldName, const QString &title = {},
                                  TDBLedgerWidthType widthType = TDBLedgerWidthType::laVariable, int width = 100,
                                  Qt::Alignment alignment = Qt::AlignLeft);
    TDBLedgerCellDefItem *addCell(TDBLedgerRowDefItem *row, int modelColumn, const QString &title = {},
                                  TDBLedgerWidthType widthType = TDBLedgerWidthType::laVariable, int width = 100,
                                  Qt::Alignment alignment = Qt::AlignLeft);
    // Replaces the definitions by copies of the given ones.
    void setRowDefs(const QList<TDBLedgerRowDefItem> &rowDefs);
    void clearRowDefs();
    // The first cell of any line whose field name matches without regard to case, or none.
    TDBLedgerCellDefItem *findCell(const QString &fieldName) const;

    int rowHeight() const { return m_rowHeight; }
    // Values outside MinRowHeight..MaxRowHeight are ignored.
    void setRowHeight(int rowHeight);
    int indicatorWidth() const { return m_indicatorWidth; }
    void setIndicatorWidth(int width);
    QColor indicatorColor() const { return m_indicatorColor; }
    void setIndicatorColor(const QColor &color);
    bool horizontalLines() const { return m_horizontalLines; }
    void setHorizontalLines(bool on);
    bool verticalLines() const { return m_verticalLines; }
    void setVerticalLines(bool on);
    bool showHeader() const { return m_showHeader; }
    void setShowHeader(bool show);
    BorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyle style);
    // Fills the client area below the bands.
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // The border: black while the grid has its window's focus, grey otherwise; the grid's colour without one.
    QColor borderColor() const;
    void setDrawCellHook(DrawCellHook hook);

    int linePitch() const { return TDBLedgerGeometry::linePitch(m_rowHeight); }
    int bandHeight() const { return TDBLedgerGeometry::bandHeight(rowDefCount(), m_rowHeight); }
    int visibleRecords() const { return m_visibleRecords; }
    // Band of the first record: 1 under the header, 0 without it.
    int firstRecordBand() const { return m_showHeader ? 1 : 0; }

    // Hit test of a point of the viewport against the current layout.
    TDBLedgerGeometry::Hit hitTest(const QPoint &point) const;
    TDBLedgerCellDefItem *cellAt(const TDBLedgerGeometry::Hit &hit) const;
    // The model row a band shows, or -1 when that band holds no record.
    int rowAtBand(int band) const;

    // The font the cells are drawn with (the grid's font at the row height).
    QFont cellFont() const { return m_cellFont; }
    // A cell's whole text for a model row, and the text as drawn: cut with "…" when it is wider than the cell.
    QString cellText(int row, const TDBLedgerCellDefItem *cell) const;
    QString shownText(int row, const TDBLedgerCellDefItem *cell) const;
    // Pixels a cell's text may take inside its cell.
    static int textRoom(const TDBLedgerCellDefItem *cell) { return cell->computedWidth() - 2 * TextMargin + 1; }
    // Width of the widest line when every cell has its least width, with border and scroll bar: a window this
    // wide shows a whole record.
    int fullLineWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clickTitle(TDBLedgerCellDefItem *cell);
    void clickCell(int row, TDBLedgerCellDefItem *cell);
    void doubleClicked();
    void currentRowChanged(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    friend class TDBLedgerRowDefItem;
    void definitionsChanged(bool layout);
    void forgetCell(TDBLedgerCellDefItem *cell);
    void adopt(TDBLedgerRowDefItem *row);

    void updateLayout();
    // The least width of a cell: its definition's width raised to fit its fit text, title and shown values.
    int leastWidth(const TDBLedgerCellDefItem *cell) const;
    QString elided(const QString &text, int room) const;
    void resolveFields();
    void updateCellFont();
    void ensureCurrentVisible();
    void updateScrollBar();
    void moveCurrent(int row);
    void moveBy(int delta);
    int rowCount() const;

    void onModelReset();
    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsRemoved(const QModelIndex &parent, int first, int last);
    void onLayoutAboutToBeChanged();
    void onLayoutChanged();
    void onScrollBarValueChanged(int value);

    void paintHeader(QPainter &painter);
    void paintRecords(QPainter &painter);
    void paintSortIcon(QPainter &painter, const QRect &rect, int state) const;

    std::vector<std::unique_ptr<TDBLedgerRowDefItem>> m_rowDefs;
    bool m_placeholderDefs = true;
    // Per row definition, its visible cells and their spans, as laid out last.
    QList<QList<TDBLedgerCellDefItem *>> m_lineCells;
    QList<QList<TDBLedgerGeometry::Span>> m_lineSpans;

    QPointer<QAbstractItemModel> m_model;
    QList<QMetaObject::Connection> m_modelConnections;
    int m_currentRow = -1;
    int m_topRow = 0;
    QPersistentModelIndex m_savedCurrent;

    int m_rowHeight = DefaultRowHeight;
    int m_indicatorWidth = 1;
    QColor m_indicatorColor = Qt::white;
    bool m_horizontalLines = true;
    bool m_verticalLines = true;
    bool m_showHeader = true;
    BorderStyle m_borderStyle = BorderStyle::Single;
    QColor m_color = Qt::white;
    DrawCellHook m_drawCellHook;

    QFont m_cellFont;
    int m_visibleRecords = 0;
    bool m_inLayout = false;
    bool m_updatingScrollBar = false;

    TDBLedgerCellDefItem *m_pressedTitle = nullptr;
    TDBLedgerGeometry::Hit m_pressHit;
    bool m_pressActive = false;
    int m_wheelRemainder = 0;
};
