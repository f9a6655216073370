/*
 * Tests the ledger grid at two levels. The first is the TDBLedgerGeometry functions for laying out
 * a line, deriving heights and hit testing, checked against tables of numbers without a widget.
 * The second is a shown TDBLedger driven by mouse, keys, scroll bar and model changes, checked
 * through its signals, its current and top rows, and grabbed pixels. Most widget tests use
 * RegisterGrid, a four-column model shown through two definition lines in a client area of known
 * size, so band and pixel positions follow from its Band and Pitch constants. The data rows' names
 * state the rule each row checks.
 */
#include "TestMain.h"

#include "ui/TDBLedger.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QToolTip>

using Geometry = TDBLedgerGeometry;

// Registers Qt::Key and QAbstractSlider::SliderAction so they can be QTest data columns and be
// read back with QFETCH.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(QAbstractSlider::SliderAction)

namespace {
// "f70 v100": a fixed cell of 70 pixels and a variable cell of weight 100.
QList<Geometry::CellSize> cellSizes(const QString &text)
{
    QList<Geometry::CellSize> sizes;
    // Empty parts are skipped, so "" gives no cells. A part not starting with 'f' is variable, and
    // the digits after the first letter are the size, so "v100" gives weight 100.
    for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto type =
            part.startsWith(QLatin1Char('f')) ? TDBLedgerWidthType::laFixed : TDBLedgerWidthType::laVariable;
        sizes.append({type, part.mid(1).toInt()});
    }
    return sizes;
}

// Joins either the lefts or the widths of the spans with spaces, so a laid-out line compares as
// one string. No spans give an empty string.
QString joined(const QList<Geometry::Span> &spans, bool lefts)
{
    QStringList parts;
    for (const Geometry::Span &span : spans)
        parts << QString::number(lefts ? span.left : span.width);
    return parts.join(QLatin1Char(' '));
}

// Shows the grid with a viewport (the grid's client area) of exactly the given size.
bool showWithClientSize(TDBLedger &grid, const QSize &client)
{
    grid.show();
    if (!QTest::qWaitForWindowExposed(&grid))
        return false;
    // The frame around the viewport is the grid's size minus the viewport's size. Adding it to the
    // wanted client size sizes the whole widget, and the check after processing events fails if
    // the window ends up at another size.
    grid.resize(client + (grid.size() - grid.viewport()->size()));
    QApplication::processEvents();
    return grid.viewport()->size() == client;
}

QColor pixel(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

// A register-like grid of two lines per record, RowHeight 13 (bands of 28 pixels) in a 400 by 250 client area,
// so that 7 records are visible under the header.
struct RegisterGrid {
    // Two lines per record at a pitch of 14 give a band of 28.
    static constexpr int Band = 28;
    // A line's pitch is the row height plus one: 13 + 1, as derivedSizes expects.
    static constexpr int Pitch = 14;

    QStandardItemModel model;
    TDBLedger grid;
    // These point at the cells added in the constructor, so tests can read their rects and states.
    TDBLedgerCellDefItem *date = nullptr;
    TDBLedgerCellDefItem *name = nullptr;
    TDBLedgerCellDefItem *amount = nullptr;
    TDBLedgerCellDefItem *memo = nullptr;
    // Stays false when showWithClientSize could not get the 400 by 250 client. Tests check it
    // before relying on pixel positions.
    bool shown = false;

    explicit RegisterGrid(int rows)
    {
        model.setHorizontalHeaderLabels(
            {QStringLiteral("Date"), QStringLiteral("Name"), QStringLiteral("Amount"), QStringLiteral("Memo")});
        for (int r = 0; r < rows; ++r) {
            // Record r holds a date text with day r + 1 padded to two digits, then "NAME r", an
            // amount of r * 10, and "memo r".
            model.appendRow({new QStandardItem(QStringLiteral("03/%1/2018").arg(r + 1, 2, 10, QLatin1Char('0'))),
                             new QStandardItem(QStringLiteral("NAME %1").arg(r)),
                             new QStandardItem(QStringLiteral("%1.00").arg(r * 10)),
                             new QStandardItem(QStringLiteral("memo %1").arg(r))});
        }
        grid.setRowHeight(13);
        // The first addRow replaces the grid's placeholder line, as newGridDefaults shows, so the
        // grid ends with exactly these two lines.
        TDBLedgerRowDefItem *first = grid.addRow();
        date = grid.addCell(first, QStringLiteral("date"), QStringLiteral("Date"), TDBLedgerWidthType::laFixed, 70,
                            Qt::AlignHCenter);
        // The name cell takes the default variable width, so it absorbs whatever the fixed 70 and
        // 80 pixel cells leave.
        name = grid.addCell(first, QStringLiteral("NAME"));
        amount =
            grid.addCell(first, QStringLiteral("Amount"), QString(), TDBLedgerWidthType::laFixed, 80, Qt::AlignRight);
        TDBLedgerRowDefItem *second = grid.addRow();
        memo = grid.addCell(second, QStringLiteral("Memo"));
        // The model is set after the cells are defined. The cells then find their columns by field
        // name, and "date" and "NAME" match the headers regardless of case, as fieldResolution
        // checks.
        grid.setModel(&model);
        shown = showWithClientSize(grid, QSize(400, 250));
    }

    // A point in the middle of a line of a band (band 0 is the header).
    static QPoint at(int band, int line = 0, int x = 100) { return QPoint(x, band * Band + line * Pitch + 7); }
};
} // namespace

// The ledger grid: its layout arithmetic, hit test, title sorting marks, record moves and painting.
class TestDBLedger : public QObject {
    Q_OBJECT

private slots:
    // The rows expect one separator pixel before each cell plus one after the last, with the
    // variable cells sharing the rest by weight. For "f70 f70 v100" at 400, 400 - 140 - 4 leaves
    // 256, and each left is the previous left plus width plus one.
    void layoutLine_data()
    {
        QTest::addColumn<QString>("cells");
        QTest::addColumn<int>("clientWidth");
        QTest::addColumn<QString>("widths");
        QTest::addColumn<QString>("lefts");

        // clang-format off
        QTest::newRow("two fixed and one variable") << "f70 f70 v100" << 400 << "70 70 256" << "0 71 142";
        // 104 - 3 leaves 101. An even split gives 50 each, and the extra pixel goes to the last
        // variable cell.
        QTest::newRow("equal weights share an odd pixel") << "v50 v50" << 104 << "50 51" << "0 51";
        // 400 - 300 - 3 leaves 97, which is below the weight of 100, so the cell is drawn 100
        // wide.
        QTest::newRow("share below the weight drawn at the weight") << "f300 v100" << 400 << "300 100" << "0 301";
        // 50 - 70 - 3 leaves nothing, so the variable cell is raised to its weight of 100 and the
        // line ends at 171, past the 50-pixel grid.
        QTest::newRow("raised cell pushes the line past the grid") << "f70 v100" << 50 << "70 100" << "0 71";
        QTest::newRow("fixed cells only") << "f50 f60" << 400 << "50 60" << "0 51";
        // 20 - 10 - 5 leaves 5 for a total weight of 3. Each v1 gets 1, and the last variable cell
        // also takes the 2 left over, giving 3.
        QTest::newRow("last variable cell takes the remainder") << "v1 f10 v1 v1" << 20 << "1 10 1 3" << "0 2 13 15";
        // 100 - 3 leaves 97, split as 48 each with 1 left over. Both cells are raised to their
        // weight of 100, and the leftover pixel is still added to the last, giving 101.
        QTest::newRow("remainder added after raising") << "v100 v100" << 100 << "100 101" << "0 101";
        // With every weight at zero, every share is 0, and the last cell still takes the remaining
        // 7.
        QTest::newRow("weights of zero") << "v0 v0" << 10 << "0 7" << "0 1";
        QTest::newRow("no cells") << "" << 400 << "" << "";
        // clang-format on
    }

    void layoutLine()
    {
        QFETCH(QString, cells);
        QFETCH(int, clientWidth);
        // layoutLine is called directly with a client width, so none of these cases needs a
        // widget.
        const QList<Geometry::Span> spans = Geometry::layoutLine(cellSizes(cells), clientWidth);
        QTEST(joined(spans, false), "widths");
        QTEST(joined(spans, true), "lefts");
    }

    void derivedSizes_data()
    {
        QTest::addColumn<int>("rowDefs");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<int>("clientHeight");
        QTest::addColumn<bool>("showHeader");
        QTest::addColumn<int>("pitch");
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("visible");

        // Pitch is row height plus one, and band is lines times pitch. 250 pixels with a 28-pixel
        // header leave room for 7 whole bands of 28; without the header, 8 fit.
        QTest::newRow("two lines of 13 under a header") << 2 << 13 << 250 << true << 14 << 28 << 7;
        QTest::newRow("two lines of 13 without header") << 2 << 13 << 250 << false << 14 << 28 << 8;
        QTest::newRow("defaults") << 1 << 15 << 150 << true << 16 << 16 << 8;
        // Zero row definitions are counted as one line, which gives the same band of 16 as the
        // defaults.
        QTest::newRow("no row definitions count as one") << 0 << 15 << 150 << true << 16 << 16 << 8;
        // 20 pixels hold the 16-pixel header but no whole band, so no records are visible.
        QTest::newRow("room for the header only") << 1 << 15 << 20 << true << 16 << 16 << 0;
        // A client smaller than its border still reports 0 visible records, not a negative count.
        QTest::newRow("smaller than the border") << 1 << 15 << 2 << true << 16 << 16 << 0;
    }

    void derivedSizes()
    {
        QFETCH(int, rowDefs);
        QFETCH(int, rowHeight);
        QFETCH(int, clientHeight);
        QFETCH(bool, showHeader);
        QTEST(Geometry::linePitch(rowHeight), "pitch");
        const int band = Geometry::bandHeight(rowDefs, rowHeight);
        QTEST(band, "band");
        QTEST(Geometry::visibleRecords(clientHeight, band, showHeader), "visible");
    }

    // Lines "f70 f70 v100" and "f150 f100" in a 400-wide client, RowHeight 13: pitch 14, band 28.
    void hitTest_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("cell");

        QTest::newRow("header, first line") << QPoint(10, 5) << 0 << 0 << 0;
        QTest::newRow("header, second line") << QPoint(10, 20) << 0 << 1 << 0;
        // Band 0 takes rows 0 through 28, and band 1 starts at 29. From then on, band b covers
        // rows b * 28 + 1 through (b + 1) * 28.
        QTest::newRow("top pixel row belongs to the first band") << QPoint(10, 0) << 0 << 0 << 0;
        QTest::newRow("last pixel row of the first band") << QPoint(10, 28) << 0 << 1 << 0;
        QTest::newRow("first pixel row of the second band") << QPoint(10, 29) << 1 << 0 << 0;
        // x 100 falls in the second fixed cell, which spans 71 to 140.
        QTest::newRow("record band, middle cell") << QPoint(100, 30) << 1 << 0 << 1;
        QTest::newRow("record band, variable cell") << QPoint(390, 35) << 1 << 0 << 2;
        // y 79 is in band 2 (57 to 84) and in its second line (71 to 84). On that line, which
        // comes from "f150 f100", x 160 lies in the f100 cell starting at 151.
        QTest::newRow("third band, second line") << QPoint(160, 3 * 28 - 5) << 2 << 1 << 1;
        // x 70 is the separator after the first cell, and the expected result is the last cell, 2,
        // rather than either neighbour.
        QTest::newRow("separator column hits the last cell") << QPoint(70, 30) << 1 << 0 << 2;
        // x 300 lies past the f100 cell, which ends at 250, and still hits that line's last cell,
        // 1.
        QTest::newRow("beyond the last cell of a short line") << QPoint(300, 50) << 1 << 1 << 1;
        // Columns 0 and 399 are the border pixels of a 400-wide client and hit nothing. A miss
        // reports -1 for band, line and cell alike.
        QTest::newRow("left border column") << QPoint(0, 30) << -1 << -1 << -1;
        QTest::newRow("right border column") << QPoint(399, 30) << -1 << -1 << -1;
        QTest::newRow("outside on the right") << QPoint(450, 30) << -1 << -1 << -1;
        QTest::newRow("above the client area") << QPoint(100, -5) << -1 << -1 << -1;
    }

    void hitTest()
    {
        QFETCH(QPoint, point);
        const QList<QList<Geometry::Span>> lines{Geometry::layoutLine(cellSizes(QStringLiteral("f70 f70 v100")), 400),
                                                 Geometry::layoutLine(cellSizes(QStringLiteral("f150 f100")), 400)};
        // hitTest takes the client width and row height directly, along with the two lines laid
        // out above.
        const Geometry::Hit hit = Geometry::hitTest(point, 400, 13, lines);
        QTEST(hit.band, "band");
        QTEST(hit.line, "line");
        QTEST(hit.cell, "cell");
        QFETCH(int, band);
        // isValid must agree with a non-negative band in every row, hits and misses alike.
        QCOMPARE(hit.isValid(), band >= 0);
    }

    void rowHeightRange_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected");
        // Values outside 10 to 30 leave the default of 15 in place, and both ends of the range are
        // accepted.
        QTest::newRow("9 is ignored") << 9 << 15;
        QTest::newRow("31 is ignored") << 31 << 15;
        QTest::newRow("10 is taken") << 10 << 10;
        QTest::newRow("30 is taken") << 30 << 30;
    }

    void rowHeightRange()
    {
        QFETCH(int, value);
        TDBLedger grid;
        grid.setRowHeight(value);
        QTEST(grid.rowHeight(), "expected");
    }

    void newGridDefaults()
    {
        TDBLedger grid;
        // A fresh grid has one placeholder line holding one variable cell of weight 100.
        QCOMPARE(grid.rowDefCount(), 1);
        QCOMPARE(grid.rowDef(0)->cellDefCount(), 1);
        QCOMPARE(grid.rowDef(0)->color(), QColor(208, 248, 208));
        QCOMPARE(grid.rowDef(0)->displayName(), QStringLiteral("Row 0"));
        QCOMPARE(grid.rowHeight(), 15);
        QCOMPARE(grid.indicatorWidth(), 1);
        QCOMPARE(grid.indicatorColor(), QColor(Qt::white));
        QVERIFY(grid.horizontalLines() && grid.verticalLines() && grid.showHeader());
        QCOMPARE(grid.borderStyle(), TDBLedger::BorderStyle::Single);
        QCOMPARE(grid.sizeHint(), QSize(400, 150));
        QCOMPARE(grid.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(grid.focusPolicy() & Qt::TabFocus);

        const TDBLedgerCellDefItem *cell = grid.rowDef(0)->cellDef(0);
        QCOMPARE(cell->widthType(), TDBLedgerWidthType::laVariable);
        QCOMPARE(cell->width(), 100);
        QCOMPARE(cell->alignment(), Qt::Alignment(Qt::AlignLeft));
        QVERIFY(cell->isVisible() && !cell->allowClickTitle() && !cell->showSortIcon());

        // The first added line replaces the placeholder; later ones are appended and named by position.
        grid.addRow();
        TDBLedgerRowDefItem *second = grid.addRow();
        QCOMPARE(grid.rowDefCount(), 2);
        QCOMPARE(second->cellDefCount(), 0);
        QCOMPARE(second->displayName(), QStringLiteral("Row 1"));
    }

    void gridLayout()
    {
        RegisterGrid f(3);
        QVERIFY(f.shown);
        QCOMPARE(f.grid.rowDefCount(), 2);
        QCOMPARE(f.grid.bandHeight(), 28);
        QCOMPARE(f.grid.visibleRecords(), 7);
        // 400 - 4 separators - 70 - 80 for the name.
        QCOMPARE(f.date->rect(), QRect(0, 0, 70, 14));
        // Each left is the previous left plus its width plus one separator: 71 = 0 + 70 + 1 and
        // 318 = 71 + 246 + 1. The memo line is 398 wide, the client less two separators.
        QCOMPARE(f.name->rect(), QRect(71, 0, 246, 14));
        QCOMPARE(f.amount->rect(), QRect(318, 0, 80, 14));
        QCOMPARE(f.memo->rect(), QRect(0, 14, 398, 14));

        // A hidden cell leaves its place to the others.
        f.amount->setVisible(false);
        // The hidden amount cell gets an empty rect and one separator fewer is counted, so the
        // name grows to 327.
        QVERIFY(f.amount->rect().isEmpty());
        QCOMPARE(f.name->computedWidth(), 400 - 3 - 70);

        // A wider grid gives the width to the variable cells.
        QVERIFY(showWithClientSize(f.grid, QSize(500, 250)));
        QCOMPARE(f.name->computedWidth(), 500 - 3 - 70);
        QCOMPARE(f.memo->computedWidth(), 500 - 2);

        // Another line makes the bands taller and fewer fit.
        f.grid.addCell(f.grid.addRow(), QStringLiteral("Name"));
        // A third line makes the band 3 * 14 = 42, and the 250-pixel client then fits only 4 bands
        // under the header.
        QCOMPARE(f.grid.bandHeight(), 42);
        QCOMPARE(f.grid.visibleRecords(), 4);
    }

    void fieldResolution_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<int>("modelColumn");
        QTest::addColumn<QString>("dispName");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("title");

        // Header texts match regardless of case, so "memo" resolves to column 3 and takes the
        // title "Memo".
        QTest::newRow("header text, other case") << "memo" << -1 << "" << 3 << "Memo";
        QTest::newRow("field-name role") << "transdate" << -1 << "" << 0 << "Date";
        // Column 2's field-name role "name" beats column 1's header "Name". The title then comes
        // from column 2's header, "Amount".
        QTest::newRow("field-name role wins over a header text") << "NAME" << -1 << "" << 2 << "Amount";
        QTest::newRow("column by index") << "" << 1 << "" << 1 << "Name";
        // Index 9 is past the model's four columns, so the cell resolves to -1 with an empty
        // title.
        QTest::newRow("column beyond the model") << "" << 9 << "" << -1 << "";
        // An unknown field resolves to -1, but its field name still serves as the title.
        QTest::newRow("unknown field shows its name") << "REFNO" << -1 << "" << -1 << "REFNO";
        QTest::newRow("title given") << "memo" << -1 << "Note" << 3 << "Note";
        QTest::newRow("empty cell") << "" << -1 << "" << -1 << "";
    }

    void fieldResolution()
    {
        QFETCH(QString, fieldName);
        QFETCH(int, modelColumn);
        QFETCH(QString, dispName);
        // One row of four columns; only columns 0 and 2 get a FieldNameRole header, so each column
        // resolves by either path.
        QStandardItemModel model(1, 4);
        model.setHorizontalHeaderLabels(
            {QStringLiteral("Date"), QStringLiteral("Name"), QStringLiteral("Amount"), QStringLiteral("Memo")});
        model.setHeaderData(0, Qt::Horizontal, QStringLiteral("TRANSDATE"), TDBLedger::FieldNameRole);
        model.setHeaderData(2, Qt::Horizontal, QStringLiteral("name"), TDBLedger::FieldNameRole);
        TDBLedger grid;
        grid.setModel(&model);
        TDBLedgerCellDefItem *cell =
            modelColumn >= 0 ? grid.addCell(grid.addRow(), modelColumn) : grid.addCell(grid.addRow(), fieldName);
        cell->setDispName(dispName);
        QTEST(cell->resolvedColumn(), "column");
        QTEST(cell->title(), "title");
    }

    void resolutionFollowsTheModel()
    {
        TDBLedger grid;
        TDBLedgerCellDefItem *cell = grid.addCell(grid.addRow(), QStringLiteral("Amount"));
        QCOMPARE(cell->resolvedColumn(), -1);
        QStandardItemModel model(2, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Amount")});
        grid.setModel(&model);
        // Resolution is redone when the model is set and when its columns move: inserting column 0
        // shifts "Amount" from 1 to 2.
        QCOMPARE(cell->resolvedColumn(), 1);
        model.insertColumn(0);
        QCOMPARE(cell->resolvedColumn(), 2);
        grid.setModel(nullptr);
        // With no model, no cell resolves and there is no current row.
        QCOMPARE(cell->resolvedColumn(), -1);
        QCOMPARE(grid.currentRow(), -1);
    }

    void findCell()
    {
        RegisterGrid f(1);
        // Lookup ignores case: "MEMO" finds the cell added as "Memo".
        QCOMPARE(f.grid.findCell(QStringLiteral("MEMO")), f.memo);
        QCOMPARE(f.grid.findCell(QStringLiteral("amount")), f.amount);
        QCOMPARE(f.grid.findCell(QStringLiteral("REFNO")), nullptr);
        TDBLedgerCellDefItem *again = f.grid.addCell(f.grid.rowDef(1), QStringLiteral("Date"));
        QVERIFY(again);
        QCOMPARE(f.grid.findCell(QStringLiteral("DATE")), f.date);
    }

    void copiedDefinitions()
    {
        TDBLedgerRowDefItem line;
        line.setColor(QColor(Qt::yellow));
        TDBLedgerCellDefItem *cell = line.addCellDef();
        cell->setFieldName(QStringLiteral("Name"));
        cell->setSortState(2);
        TDBLedger grid;
        // setRowDefs takes the lines by value, so the grid builds its own lines and cells from the
        // two copies of line.
        grid.setRowDefs({line, line});
        QCOMPARE(grid.rowDefCount(), 2);
        QCOMPARE(grid.rowDef(1)->color(), QColor(Qt::yellow));
        TDBLedgerCellDefItem *copy = grid.rowDef(1)->cellDef(0);
        // The copied cell is a new object whose rowDef is the grid's line, and the sort state is
        // not carried over: 2 becomes 0.
        QVERIFY(copy != cell);
        QCOMPARE(copy->fieldName(), QStringLiteral("Name"));
        QCOMPARE(copy->rowDef(), grid.rowDef(1));
        QCOMPARE(copy->sortState(), 0);
        // The originals stay apart from the grid.
        cell->setFieldName(QStringLiteral("Memo"));
        QCOMPARE(grid.findCell(QStringLiteral("Memo")), nullptr);
    }

    void titleClicks()
    {
        RegisterGrid f(3);
        QVERIFY(f.shown);
        for (TDBLedgerCellDefItem *cell : {f.date, f.name}) {
            cell->setAllowClickTitle(true);
            cell->setShowSortIcon(true);
        }
        f.amount->setAllowClickTitle(true);
        QList<TDBLedgerCellDefItem *> clicked;
        // The lambda collects clickTitle in order, so the test can compare exactly which titles
        // were reported.
        connect(&f.grid, &TDBLedger::clickTitle, this, [&](TDBLedgerCellDefItem *cell) { clicked << cell; });
        QSignalSpy cellClicks(&f.grid, &TDBLedger::clickCell);
        const auto clickTitleOf = [&](const TDBLedgerCellDefItem *cell) {
            QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, QPoint(cell->rect().left() + 5, 7));
        };

        // Repeated clicks on one sortable title give sort state 2 first, then alternate between 1
        // and 2.
        const QList<int> expected{2, 1, 2};
        for (int state : expected) {
            clickTitleOf(f.name);
            QCOMPARE(f.name->sortState(), state);
            // isPressed is cleared once the mouse is released over the same title.
            QVERIFY(!f.name->isPressed());
        }
        QCOMPARE(clicked, QList<TDBLedgerCellDefItem *>({f.name, f.name, f.name}));

        clickTitleOf(f.date);
        // Marking the date title clears the name's mark, so only one sortable title holds a mark.
        QCOMPARE(f.date->sortState(), 2);
        QCOMPARE(f.name->sortState(), 0);

        // Clickable without a sort mark: raised, but no state changes.
        clickTitleOf(f.amount);
        QCOMPARE(clicked.last(), f.amount);
        QCOMPARE(f.amount->sortState(), 0);
        QCOMPARE(f.date->sortState(), 2);

        // A title that does not allow clicks, the second header line, and a press moved off the title do nothing.
        clicked.clear();
        f.memo->setShowSortIcon(true);
        // at(0, 1) is the header's second line, holding the memo title, which does not allow
        // clicks.
        QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, RegisterGrid::at(0, 1));
        // The press marks the name title as pressed; releasing it over the amount title clears
        // that mark and emits nothing.
        QTest::mousePress(f.grid.viewport(), Qt::LeftButton, {}, QPoint(f.name->rect().left() + 5, 7));
        QVERIFY(f.name->isPressed());
        QTest::mouseRelease(f.grid.viewport(), Qt::LeftButton, {}, QPoint(f.amount->rect().left() + 5, 7));
        QVERIFY(!f.name->isPressed());
        QVERIFY(clicked.isEmpty());
        QCOMPARE(f.memo->sortState(), 0);
        QCOMPARE(f.date->sortState(), 2);
        QCOMPARE(cellClicks.count(), 0);
        // None of these header clicks moved the current row from 0.
        QCOMPARE(f.grid.currentRow(), 0);
    }

    void recordClicks_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("clickedRow");
        QTest::addColumn<QString>("clickedField");

        QTest::newRow("second record") << 3 << RegisterGrid::at(2) << 1 << 1 << "NAME";
        QTest::newRow("second line of the third record") << 3 << RegisterGrid::at(3, 1) << 2 << 2 << "Memo";
        // x 390 lies inside the amount cell, which runs from 318 to 397.
        QTest::newRow("amount cell") << 3 << RegisterGrid::at(1, 0, 390) << 0 << 0 << "Amount";
        // Band 5 would hold record 4, past the three records, so nothing is reported and the
        // current row stays 0.
        QTest::newRow("below the last record") << 3 << RegisterGrid::at(5) << 0 << -1 << "";
        QTest::newRow("left border column") << 3 << QPoint(0, 2 * 28 + 7) << 0 << -1 << "";
        QTest::newRow("header") << 3 << RegisterGrid::at(0) << 0 << -1 << "";
        // With 20 records, band 7 is the last of the seven visible bands and holds record 6.
        QTest::newRow("last visible band") << 20 << RegisterGrid::at(7) << 6 << 6 << "NAME";
        // y 226 lies below band 7 (197 to 224), in space too short for an eighth band.
        QTest::newRow("below the visible bands") << 20 << QPoint(100, 8 * 28 + 2) << 0 << -1 << "";
    }

    void recordClicks()
    {
        QFETCH(int, rows);
        QFETCH(QPoint, point);
        QFETCH(int, clickedRow);
        QFETCH(QString, clickedField);
        RegisterGrid f(rows);
        QVERIFY(f.shown);
        QList<QPair<int, TDBLedgerCellDefItem *>> clicks;
        connect(&f.grid, &TDBLedger::clickCell, this, [&](int row, TDBLedgerCellDefItem *cell) {
            clicks.append({row, cell});
        });
        QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, point);
        QTEST(f.grid.currentRow(), "current");
        // For misses, only the current row is checked, and no clickCell may have been emitted.
        if (clickedRow < 0) {
            QVERIFY(clicks.isEmpty());
            return;
        }
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks[0].first, clickedRow);
        QCOMPARE(clicks[0].second, f.grid.findCell(clickedField));
    }

    void pressAndReleaseElsewhere()
    {
        RegisterGrid f(5);
        QVERIFY(f.shown);
        QSignalSpy clicks(&f.grid, &TDBLedger::clickCell);
        // The press alone makes record 1 current. The release over another band then emits no
        // clickCell.
        QTest::mousePress(f.grid.viewport(), Qt::LeftButton, {}, RegisterGrid::at(2));
        QTest::mouseRelease(f.grid.viewport(), Qt::LeftButton, {}, RegisterGrid::at(4));
        QCOMPARE(f.grid.currentRow(), 1);
        QCOMPARE(clicks.count(), 0);
    }

    void withoutHeader()
    {
        RegisterGrid f(20);
        QVERIFY(f.shown);
        f.grid.setShowHeader(false);
        // Without the header, band 0 holds record 0 and 8 bands fit.
        QCOMPARE(f.grid.visibleRecords(), 8);
        QSignalSpy clicks(&f.grid, &TDBLedger::clickCell);
        QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, RegisterGrid::at(0));
        QCOMPARE(f.grid.currentRow(), 0);
        QCOMPARE(clicks.count(), 1);
        QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, RegisterGrid::at(7));
        // With no header, band 7 holds record 7.
        QCOMPARE(f.grid.currentRow(), 7);
    }

    void doubleClicks_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("raised");
        QTest::newRow("record") << RegisterGrid::at(2, 1) << true;
        // Band 4 would hold record 3, past the three records. Double clicks there, on the header,
        // on the border column and below the bands raise nothing.
        QTest::newRow("empty band") << RegisterGrid::at(4) << false;
        QTest::newRow("header") << RegisterGrid::at(0) << false;
        QTest::newRow("border column") << QPoint(0, 2 * 28 + 7) << false;
        QTest::newRow("below the bands") << QPoint(100, 8 * 28 + 2) << false;
    }

    void doubleClicks()
    {
        QFETCH(QPoint, point);
        RegisterGrid f(3);
        QVERIFY(f.shown);
        QSignalSpy spy(&f.grid, &TDBLedger::doubleClicked);
        QTest::mouseDClick(f.grid.viewport(), Qt::LeftButton, {}, point);
        QFETCH(bool, raised);
        QCOMPARE(spy.count(), raised ? 1 : 0);
    }

    // 20 records, 7 visible.
    void keys_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("accepted");

        // With 7 of the 20 records visible, the top row can go no higher than 13 (20 - 7).
        QTest::newRow("Home") << 10 << Qt::Key_Home << 0 << 0 << true;
        QTest::newRow("End") << 0 << Qt::Key_End << 19 << 13 << true;
        // Page Down moves by the 7 visible records, from 0 to 7. The top becomes 1 so that row 7
        // is in the last visible band.
        QTest::newRow("Page Down") << 0 << Qt::Key_PageDown << 7 << 1 << true;
        // 15 + 7 passes the end and is clamped to 19.
        QTest::newRow("Page Down near the end") << 15 << Qt::Key_PageDown << 19 << 13 << true;
        // Page Up moves from 10 to 3, and the top follows up to 3.
        QTest::newRow("Page Up") << 10 << Qt::Key_PageUp << 3 << 3 << true;
        QTest::newRow("Page Up near the start") << 2 << Qt::Key_PageUp << 0 << 0 << true;
        // With the top at 0, rows 0 to 6 are visible, so row 7 scrolls the view by one.
        QTest::newRow("Down past the last band scrolls") << 6 << Qt::Key_Down << 7 << 1 << true;
        // Right and Left move the current row like Down and Up.
        QTest::newRow("Right") << 5 << Qt::Key_Right << 6 << 0 << true;
        QTest::newRow("Up") << 5 << Qt::Key_Up << 4 << 0 << true;
        QTest::newRow("Left") << 5 << Qt::Key_Left << 4 << 0 << true;
        QTest::newRow("Down on the last record") << 19 << Qt::Key_Down << 19 << 13 << true;
        QTest::newRow("Up on the first record") << 0 << Qt::Key_Up << 0 << 0 << true;
        // Delete and Return are left unaccepted for the window to handle, and the current row does
        // not move.
        QTest::newRow("Delete goes to the window") << 5 << Qt::Key_Delete << 5 << 0 << false;
        QTest::newRow("Enter goes to the window") << 5 << Qt::Key_Return << 5 << 0 << false;
    }

    void keys()
    {
        QFETCH(int, start);
        QFETCH(Qt::Key, key);
        RegisterGrid f(20);
        QVERIFY(f.shown);
        f.grid.setCurrentRow(start);
        // The event is sent straight to the grid so that its accepted flag can be read afterwards.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&f.grid, &event);
        QTEST(f.grid.currentRow(), "row");
        QTEST(f.grid.topRow(), "top");
        QTEST(event.isAccepted(), "accepted");
        // The scroll bar's value is the current row plus one in every row of the table.
        QCOMPARE(f.grid.verticalScrollBar()->value(), f.grid.currentRow() + 1);
    }

    void scrollBar_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QAbstractSlider::SliderAction>("action");
        QTest::addColumn<int>("thumb");
        QTest::addColumn<int>("row");

        // The none action means the thumb value is set directly instead of triggering an action.
        const auto none = QAbstractSlider::SliderNoAction;
        // Thumb values are 1-based, so 12 selects row 11.
        QTest::newRow("thumb to record 12") << 0 << none << 12 << 11;
        QTest::newRow("thumb to the record count") << 0 << none << 20 << 19;
        QTest::newRow("thumb to 1") << 9 << none << 1 << 0;
        QTest::newRow("line down") << 3 << QAbstractSlider::SliderSingleStepAdd << 0 << 4;
        QTest::newRow("line up") << 3 << QAbstractSlider::SliderSingleStepSub << 0 << 2;
        // One page step is 7 rows: 3 + 7 gives 10, and 3 - 7 is clamped to 0.
        QTest::newRow("page down") << 3 << QAbstractSlider::SliderPageStepAdd << 0 << 10;
        QTest::newRow("page up") << 3 << QAbstractSlider::SliderPageStepSub << 0 << 0;
        QTest::newRow("top") << 12 << QAbstractSlider::SliderToMinimum << 0 << 0;
        QTest::newRow("bottom") << 2 << QAbstractSlider::SliderToMaximum << 0 << 19;
    }

    void scrollBar()
    {
        QFETCH(int, start);
        QFETCH(QAbstractSlider::SliderAction, action);
        QFETCH(int, thumb);
        RegisterGrid f(20);
        QVERIFY(f.shown);
        QScrollBar *bar = f.grid.verticalScrollBar();
        // The range runs from 1 to the record count, and the page step equals the 7 visible
        // records.
        QCOMPARE(bar->minimum(), 1);
        QCOMPARE(bar->maximum(), 20);
        QCOMPARE(bar->pageStep(), 7);
        f.grid.setCurrentRow(start);
        QCOMPARE(bar->value(), start + 1);
        if (action != QAbstractSlider::SliderNoAction)
            bar->triggerAction(action);
        else
            bar->setValue(thumb);
        QTEST(f.grid.currentRow(), "row");
        QCOMPARE(bar->value(), f.grid.currentRow() + 1);
        // However it moved, the current row must stay within the seven visible rows.
        QVERIFY(f.grid.topRow() <= f.grid.currentRow() && f.grid.currentRow() < f.grid.topRow() + 7);
    }

    void scrollBarFollowsTheModel()
    {
        TDBLedger grid;
        // With no model, the maximum is 0.
        QCOMPARE(grid.verticalScrollBar()->maximum(), 0);
        QStringListModel model;
        grid.setModel(&model);
        QCOMPARE(grid.currentRow(), -1);
        // An empty model has no current row but already sets the minimum to 1.
        QCOMPARE(grid.verticalScrollBar()->minimum(), 1);
        model.setStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        QCOMPARE(grid.verticalScrollBar()->maximum(), 3);
        // Once rows arrive, row 0 becomes current and shows as value 1.
        QCOMPARE(grid.verticalScrollBar()->value(), 1);
    }

    void modelReset_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("changes");

        // A current row that survives the reset is kept, and currentRowChanged is not emitted.
        QTest::newRow("row still there") << 10 << 4 << 8 << 4 << 0;
        // Row 9 is gone when only 5 rows remain, so the last row, 4, becomes current with one
        // change.
        QTest::newRow("row gone: the last") << 10 << 9 << 5 << 4 << 1;
        // Emptying the model leaves no current row.
        QTest::newRow("emptied") << 10 << 3 << 0 << -1 << 1;
        // Filling an empty model makes row 0 current.
        QTest::newRow("filled") << 0 << -1 << 5 << 0 << 1;
    }

    void modelReset()
    {
        QFETCH(int, before);
        QFETCH(int, current);
        QFETCH(int, after);
        const auto strings = [](int n) {
            QStringList list;
            for (int i = 0; i < n; ++i)
                list << QString::number(i);
            return list;
        };
        QStringListModel model(strings(before));
        TDBLedger grid;
        // A single cell on column 0 shows each string.
        grid.addCell(grid.addRow(), 0);
        grid.setModel(&model);
        grid.setCurrentRow(current);
        QCOMPARE(grid.currentRow(), current);
        // The spy starts after setCurrentRow, so only the changes caused by the reset are counted.
        QSignalSpy spy(&grid, &TDBLedger::currentRowChanged);
        model.setStringList(strings(after));
        QTEST(grid.currentRow(), "row");
        QTEST(int(spy.count()), "changes");
    }

    void rowChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("record");

        // Ten records "0" to "9", current on "5".
        QTest::newRow("insert before") << "insert 2 2" << 7 << "5";
        // Rows inserted after the current one leave its index alone.
        QTest::newRow("insert after") << "insert 8 3" << 5 << "5";
        // Removing the two rows before it moves the current index from 5 to 3.
        QTest::newRow("remove before") << "remove 0 2" << 3 << "5";
        // Rows 4 to 6 are removed, taking "5" with them. Index 4 then holds "7", the record after
        // the removed ones.
        QTest::newRow("remove the current: the next one") << "remove 4 3" << 4 << "7";
        // Rows 5 to 9 are removed, taking the current row. It moves to 4, the new last row, which
        // holds "4".
        QTest::newRow("remove the current at the end") << "remove 5 5" << 4 << "4";
        QTest::newRow("remove all") << "remove 0 10" << -1 << "";
        // A descending sort orders "9", "8", "7", "6", "5", so "5" lands at index 4 and the
        // current row follows it.
        QTest::newRow("sorted: the record is kept") << "sort" << 4 << "5";
    }

    void rowChanges()
    {
        QFETCH(QString, change);
        QStringList list;
        for (int i = 0; i < 10; ++i)
            list << QString::number(i);
        QStringListModel model(list);
        TDBLedger grid;
        grid.addCell(grid.addRow(), 0);
        grid.setModel(&model);
        grid.setCurrentRow(5);
        const QStringList words = change.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("insert"))
            model.insertRows(words[1].toInt(), words[2].toInt());
        else if (words[0] == QLatin1String("remove"))
            model.removeRows(words[1].toInt(), words[2].toInt());
        else
            model.sort(0, Qt::DescendingOrder); // "5" becomes the fifth record

        QTEST(grid.currentRow(), "current");
        // Checking the text as well as the index shows which record is current, not just which
        // number.
        QTEST(grid.currentIndex().data().toString(), "record");
    }

    void painting()
    {
        RegisterGrid f(3);
        QVERIFY(f.shown);
        // The grid's colour fills bands that hold no record.
        f.grid.setColor(QColor(10, 20, 30));
        // Record 1 is drawn in band 2.
        f.grid.setCurrentRow(1);
        // Without focus the border is drawn grey; setFocus later turns it black.
        f.grid.clearFocus();
        const QImage image = f.grid.viewport()->grab().toImage();
        const QColor rowColor(208, 248, 208);
        const QColor grey(128, 128, 128);
        const QColor silver(192, 192, 192);
        // Left part of the right-aligned amount cell holds no text.
        const int x = f.amount->rect().left() + 5;

        // Records 0 and 2 show the line colour, and the current record 1 shows white.
        QCOMPARE(pixel(image, x, RegisterGrid::at(1).y()), rowColor);
        QCOMPARE(pixel(image, x, RegisterGrid::at(2).y()), QColor(Qt::white));
        QCOMPARE(pixel(image, x, RegisterGrid::at(3).y()), rowColor);
        // Bands without a record stay in the grid's colour: the line colours belong to records.
        QCOMPARE(pixel(image, x, RegisterGrid::at(6).y()), QColor(10, 20, 30));
        // Grey lines under the header and the records, none below; silver ones between cells and lines.
        QCOMPARE(pixel(image, 200, 4 * 28), grey);
        QCOMPARE(pixel(image, 200, 5 * 28), QColor(10, 20, 30));
        QCOMPARE(pixel(image, 200, 8 * 28), QColor(10, 20, 30));
        // The name cell's left column is the vertical separator, and y 98 lies between the two
        // lines of band 3; both show silver.
        QCOMPARE(pixel(image, f.name->rect().left(), 3 * 28 + 5), silver);
        QCOMPARE(pixel(image, 200, 3 * 28 + 14), silver);
        // The current record's frame, full width, on the lines above and below its band.
        QCOMPARE(pixel(image, 200, 2 * 28), QColor(Qt::black));
        QCOMPARE(pixel(image, 200, 3 * 28), QColor(Qt::black));
        QCOMPARE(pixel(image, 0, 2 * 28 + 10), QColor(Qt::black));
        QCOMPARE(pixel(image, 399, 2 * 28 + 10), QColor(Qt::black));
        // Below the last band: the grid's colour; the border grey unless the grid is its window's focus.
        QCOMPARE(pixel(image, 200, 8 * 28 + 2), QColor(10, 20, 30));
        // Column 0 and row 249 are the border, grey while the grid lacks focus.
        QCOMPARE(pixel(image, 0, 240), grey);
        QCOMPARE(pixel(image, 200, 249), grey);
        f.grid.setFocus();
        // Once the grid has focus, the border is drawn black.
        QCOMPARE(pixel(f.grid.viewport()->grab().toImage(), 0, 240), QColor(Qt::black));
        // Header cells on the face colour; the amount's title stands at the right, over the amounts.
        QCOMPARE(pixel(image, f.amount->rect().left() + 5, 7), f.grid.palette().color(QPalette::Button));

        // With no indicator and no grid lines, row 56 takes the current record's white, row 84 the
        // next band's line colour, and the separator column the line colour.
        f.grid.setIndicatorWidth(0);
        f.grid.setHorizontalLines(false);
        f.grid.setVerticalLines(false);
        const QImage plain = f.grid.viewport()->grab().toImage();
        QCOMPARE(pixel(plain, 200, 2 * 28), QColor(Qt::white));
        QCOMPARE(pixel(plain, 200, 3 * 28), rowColor);
        QCOMPARE(pixel(plain, f.name->rect().left(), 3 * 28 + 5), rowColor);
    }

    // The hook sees existing records only, with the text colour already chosen; when it handles a cell the grid
    // draws no text there.
    void drawCellHook()
    {
        RegisterGrid f(3);
        QVERIFY(f.shown);
        f.model.item(2, 2)->setForeground(QColor(Qt::red));
        f.grid.setCurrentRow(1);
        QHash<QPair<int, int>, QColor> pens;
        QSet<int> rows;
        const int nameIndex = f.name->index();
        f.grid.setDrawCellHook([&](QPainter &painter, int rowDefNum, int cellDefNum, int row, const QRect &) {
            rows.insert(row);
            if (rowDefNum == 0)
                pens.insert({row, cellDefNum}, painter.pen().color());
            return cellDefNum == nameIndex && rowDefNum == 0;
        });
        const QImage image = f.grid.viewport()->grab().toImage();
        // Only rows 0 to 2 reach the hook; bands without a record are never passed to it.
        QCOMPARE(rows, QSet<int>({0, 1, 2}));
        // Row 0 has one pen colour in both its name and amount cells, and the current row 1 is
        // drawn in black.
        QCOMPARE(pens.value({0, nameIndex}), QColor(47, 7, 47));
        QCOMPARE(pens.value({1, nameIndex}), QColor(Qt::black));
        // The red foreground set on model item (2, 2) reaches the pen of row 2's amount cell.
        QCOMPARE(pens.value({2, f.amount->index()}), QColor(Qt::red));
        QCOMPARE(pens.value({0, f.amount->index()}), QColor(47, 7, 47));

        const auto cellHasInk = [&](const TDBLedgerCellDefItem *cell, int band) {
            const QColor background = image.pixelColor(cell->rect().left() + 3, band * 28 + 3);
            for (int y = band * 28 + 1; y < band * 28 + 14; ++y) {
                for (int x = cell->rect().left() + 1; x < cell->rect().left() + cell->rect().width(); ++x) {
                    if (image.pixelColor(x, y) != background)
                        return true;
                }
            }
            return false;
        };
        // The name cell of record 0 stays blank because the hook claimed it, while the date cell
        // beside it is drawn.
        QVERIFY(!cellHasInk(f.name, 1));
        QVERIFY(cellHasInk(f.date, 1));
    }

    void currentRowFollowsTheView()
    {
        RegisterGrid f(20);
        QVERIFY(f.shown);
        QSignalSpy spy(&f.grid, &TDBLedger::currentRowChanged);
        f.grid.setCurrentRow(15);
        // Row 15 lies past the first seven, so the top moves to 9 = 15 - 7 + 1, making row 15 the
        // last visible.
        QCOMPARE(f.grid.topRow(), 9);
        // 99 is clamped to 19 with the top at 13, and -4 is clamped to 0.
        f.grid.setCurrentRow(99);
        QCOMPARE(f.grid.currentRow(), 19);
        QCOMPARE(f.grid.topRow(), 13);
        f.grid.setCurrentRow(-4);
        QCOMPARE(f.grid.currentRow(), 0);
        // Each of the three calls changed the row once, and the last change went to 0.
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.last().at(0).toInt(), 0);

        // A taller grid shows more records and keeps the bands full.
        f.grid.setCurrentRow(19);
        // A client of 3 + 16 * 28 fits 15 bands under the header. With row 19 current, the top
        // moves to 5 = 19 - 15 + 1, so no empty band shows below record 19.
        QVERIFY(showWithClientSize(f.grid, QSize(400, 3 + 16 * 28)));
        QCOMPARE(f.grid.visibleRecords(), 15);
        QCOMPARE(f.grid.topRow(), 5);
        QCOMPARE(f.grid.verticalScrollBar()->pageStep(), 15);
    }

    // A cell with a fit text is as wide as that text, its title and the widest value shown; other cells take
    // the rest, and a value too wide for its cell is drawn cut with an ellipsis and shown whole as tool tip.
    void fitTextAndCutValues_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::newRow("ordinary amount") << QStringLiteral("$874.50");
        QTest::newRow("amount wider than the fit text") << QStringLiteral("-$1,234,567,890.12");
    }

    void fitTextAndCutValues()
    {
        QFETCH(QString, amount);
        const QString longName = QStringLiteral("ALDERWOOD OFFICE PARK AND SONS INCORPORATED OF THE NORTH");
        QStandardItemModel model(2, 2);
        model.setItem(0, 0, new QStandardItem(longName));
        model.setItem(0, 1, new QStandardItem(amount));
        model.setItem(1, 0, new QStandardItem(QStringLiteral("PAT")));
        model.setItem(1, 1, new QStandardItem(QStringLiteral("$1.00")));
        TDBLedger grid;
        TDBLedgerRowDefItem *line = grid.addRow();
        TDBLedgerCellDefItem *name = grid.addCell(line, 0, QStringLiteral("Name"));
        // The money cell is fixed with a width of 0. Its width comes from the fit text set next.
        TDBLedgerCellDefItem *money =
            grid.addCell(line, 1, QStringLiteral("Balance"), TDBLedgerWidthType::laFixed, 0, Qt::AlignRight);
        money->setFitText(TDBLedger::moneyFitText());
        grid.setModel(&model);
        QVERIFY(showWithClientSize(grid, QSize(360, 120)));

        const QFontMetrics metrics(grid.cellFont());
        // The text room is at least as wide as the fit text and as the actual amount, even the
        // long one.
        QVERIFY(TDBLedger::textRoom(money) >= metrics.horizontalAdvance(TDBLedger::moneyFitText()));
        QVERIFY(TDBLedger::textRoom(money) >= metrics.horizontalAdvance(amount));
        QCOMPARE(grid.shownText(0, money), amount);
        // The name takes the rest of the line.
        QCOMPARE(name->computedWidth() + 1 + money->computedWidth() + 2, 360);

        // The cut name ends with an ellipsis, keeps a prefix of the full name, and still fits the
        // cell's text room.
        const QString shown = grid.shownText(0, name);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(longName.startsWith(shown.chopped(1)));
        QVERIFY(metrics.horizontalAdvance(shown) <= TDBLedger::textRoom(name));
        // A short value that fits is shown unchanged.
        QCOMPARE(grid.shownText(1, name), QStringLiteral("PAT"));

        // The whole line fits a grid as wide as the size hint.
        QVERIFY(grid.sizeHint().width() >= grid.fullLineWidth());
        QVERIFY(grid.fullLineWidth() >= money->computedWidth() + name->width());

        const QPoint cut(name->rect().left() + 10, grid.bandHeight() + grid.linePitch() / 2);
        QHelpEvent help(QEvent::ToolTip, cut, grid.viewport()->mapToGlobal(cut));
        QApplication::sendEvent(grid.viewport(), &help);
        QCOMPARE(QToolTip::text(), longName);
        // Hiding the tip keeps it from carrying over into later tests.
        QToolTip::hideText();
    }

    void emptyGridDrawsNoRecordColours()
    {
        QStringListModel model;
        TDBLedger grid;
        grid.addCell(grid.addRow(), 0);
        grid.setModel(&model);
        grid.setColor(QColor(10, 20, 30));
        QVERIFY(showWithClientSize(grid, QSize(300, 120)));
        const QImage image = grid.viewport()->grab().toImage();
        // An empty model shows the grid's colour in record bands and draws no record line below
        // them.
        QCOMPARE(pixel(image, 150, grid.bandHeight() + 5), QColor(10, 20, 30));
        QCOMPARE(pixel(image, 150, 2 * grid.bandHeight()), QColor(10, 20, 30));
        // Nothing to scroll.
        QVERIFY(!grid.verticalScrollBar()->isEnabled());
        model.setStringList(QStringList(20, QStringLiteral("x")));
        QVERIFY(grid.verticalScrollBar()->isEnabled());
    }
};

// The moc include that follows supplies the meta-object code for TestDBLedger, which is declared
// in this .cpp file.
QEL_TEST(TestDBLedger)
#include "tst_dbledger.moc"
