/*
 * Checks the static WindowArrangement helpers with fixed rectangles, so no real windows or screens
 * are involved. Each `_data` slot adds named rows that QFETCH hands to the slot of the same name,
 * and every row runs as its own case. The area-filling tests run each input through both tile and
 * cascade and check the same rules for both. The cascade test then traces the diagonal step and
 * the wrap back to the corner with concrete numbers.
 */
#include "TestMain.h"

#include "core/WindowArrangement.h"

#include <QTest>

class TestWindowArrangement : public QObject {
    Q_OBJECT
private slots:
    void placementFitsTheScreen_data()
    {
        // Every row is tested against a 1600x1000 screen at the origin, given in the slot below.
        QTest::addColumn<QRect>("placement");
        QTest::addColumn<bool>("fits");
        QTest::newRow("inside") << QRect(10, 10, 800, 600) << true;
        // A placement equal to the screen still fits, so the edges count as inside.
        QTest::newRow("the whole screen") << QRect(0, 0, 1600, 1000) << true;
        // At 1601 wide the placement overruns the screen by a single pixel, so fitting means full
        // containment and not mere overlap.
        QTest::newRow("one pixel too wide") << QRect(0, 0, 1601, 1000) << false;
        // Any part off the screen fails, whether it lies to the left or, as in the next row, below
        // (900 + 600 = 1500 > 1000).
        QTest::newRow("left of the screen") << QRect(-20, 10, 800, 600) << false;
        QTest::newRow("below the screen") << QRect(10, 900, 800, 600) << false;
        // A null QRect has no size, and it counts as not fitting even though its corner lies on
        // the screen.
        QTest::newRow("empty") << QRect() << false;
    }

    void placementFitsTheScreen()
    {
        QFETCH(QRect, placement);
        QFETCH(bool, fits);
        QCOMPARE(WindowArrangement::fits(placement, QRect(0, 0, 1600, 1000)), fits);
    }

    void firstMainPlacementIsEightyPerCentCentred()
    {
        const QRect screen(0, 30, 1600, 970);
        const QRect first = WindowArrangement::firstMainPlacement(screen);
        // The size is 80 per cent of the screen's own size, not of the space from the origin: 1600
        // * 0.8 = 1280 and 970 * 0.8 = 776, and the top offset of 30 only moves the centre.
        QCOMPARE(first.size(), QSize(1280, 776));
        QCOMPARE(first.center(), screen.center());
    }

    void keptInside_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("kept");
        QTest::newRow("already inside") << QRect(10, 20, 300, 200) << QRect(10, 20, 300, 200);
        // The size is kept and the rectangle slides left until its right edge meets the area's
        // edge at 1000, so x = 1000 - 300 = 700.
        QTest::newRow("past the right edge") << QRect(900, 20, 300, 200) << QRect(700, 20, 300, 200);
        // It slides down to the area's top at 0, and its x of 10 is already inside and stays.
        QTest::newRow("above the top") << QRect(10, -50, 300, 200) << QRect(10, 0, 300, 200);
        // A rectangle bigger than the 1000x600 area is not moved but cut down to the area itself.
        // Its wider side and its taller side are both clipped, and its origin goes to the area's
        // corner.
        QTest::newRow("larger than the area") << QRect(50, 50, 2000, 900) << QRect(0, 0, 1000, 600);
    }

    void keptInside()
    {
        QFETCH(QRect, rect);
        QFETCH(QRect, kept);
        QCOMPARE(WindowArrangement::keptInside(rect, QRect(0, 0, 1000, 600)), kept);
    }

    // Every arrangement keeps every window inside the area at no less than its least size when that fits;
    // tiled windows do not overlap while their least widths allow enough columns.
    void arrangementsStayInside_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<bool>("tileWithoutOverlap");
        QTest::newRow("one window") << 1 << QSize(200, 100) << true;
        QTest::newRow("five small windows") << 5 << QSize(200, 100) << true;
        // A least width of 700 fits only one column in the 1200-wide area, so tiled places may
        // overlap here.
        QTest::newRow("three wide windows") << 3 << QSize(700, 150) << false;
        QTest::newRow("nine windows") << 9 << QSize(250, 120) << true;
        QTest::newRow("least height larger than a row") << 8 << QSize(300, 200) << false;
        // A least size of 1500x900 exceeds the 1200x700 area, which is why the checks below use
        // the minimum bounded to the area.
        QTest::newRow("least size larger than the area") << 2 << QSize(1500, 900) << false;
    }

    void arrangementsStayInside()
    {
        QFETCH(int, count);
        QFETCH(QSize, minimum);
        QFETCH(bool, tileWithoutOverlap);
        const QRect area(0, 0, 1200, 700);
        const QList<QSize> minimums(count, minimum);
        // The bound keeps the size check satisfiable: with the last row, least is 1200x700 and
        // every place must fill the area exactly.
        const QSize least = minimum.boundedTo(area.size());
        // Both layouts get the same minimums and area, so each row checks tile and cascade in
        // turn.
        for (const bool tile : {true, false}) {
            const QList<QRect> places =
                tile ? WindowArrangement::tile(minimums, area) : WindowArrangement::cascade(minimums, area, 24);
            QCOMPARE(places.size(), count);
            for (const QRect &place : places) {
                QVERIFY2(area.contains(place), tile ? "tile" : "cascade");
                QVERIFY(place.width() >= least.width() && place.height() >= least.height());
                if (!tile)
                    QVERIFY(place.width() >= area.width() * 2 / 3 && place.height() >= area.height() * 2 / 3);
            }
            // Overlap is checked only for tiles and only in rows flagged true, comparing each pair
            // once.
            if (tile && tileWithoutOverlap) {
                for (int i = 0; i < count; ++i)
                    for (int j = i + 1; j < count; ++j)
                        QVERIFY(!places[i].intersects(places[j]));
            }
        }
    }

    void cascadeStepsDownAndStartsAgain()
    {
        // Twelve 100x100 minimums in a 900x600 area with a step of 30, more windows than one
        // diagonal run can hold.
        const QList<QRect> places =
            WindowArrangement::cascade(QList<QSize>(12, QSize(100, 100)), QRect(0, 0, 900, 600), 30);
        QCOMPARE(places.at(0).topLeft(), QPoint(0, 0));
        QCOMPARE(places.at(1).topLeft(), QPoint(30, 30));
        // Windows of two thirds of the area leave room for 200 / 30 steps: the eighth starts again at the corner.
        QCOMPARE(places.at(0).size(), QSize(600, 400));
        // The seventh window sits six steps in, at 180, and still ends inside: 180 + 600 = 780 <=
        // 900 and 180 + 400 = 580 <= 600.
        QCOMPARE(places.at(6).topLeft(), QPoint(180, 180));
        // One more step would put it at 210, ending at 610 below the area's bottom of 600, so the
        // eighth goes back to the corner.
        QCOMPARE(places.at(7).topLeft(), QPoint(0, 0));
    }
};

QEL_TEST(TestWindowArrangement)
#include "tst_windowarrangement.moc"
