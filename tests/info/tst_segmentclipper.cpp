// The segment cut that keeps off-picture lengths away from the stroker:
// the part inside the rectangle, in the segment's own direction.

#include "CSegmentClipper.h"

#include <QTest>

// Feeds segments to CSegmentClipper::clip with the square from (0, 0) to (10, 10) and compares the
// answer and both end points afterwards. Qt Test runs clip once for each row of clip_data, which
// gives the two ends, whether a part lies inside, and the ends expected. The rows cover edges,
// corners, parallel lines, single points and a very long segment, where a slip of direction or
// rounding would show.
class tst_SegmentClipper : public QObject
{
    Q_OBJECT

private slots:
    void clip_data()
    {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<QPointF>("clippedA"); // a and b unchanged when nothing is inside
        QTest::addColumn<QPointF>("clippedB");
        // All in the rectangle (0, 0) to (10, 10).
        QTest::newRow("inside") << QPointF(2, 3) << QPointF(8, 7) << true << QPointF(2, 3) << QPointF(8, 7);
        QTest::newRow("on an edge") << QPointF(0, 2) << QPointF(0, 8) << true << QPointF(0, 2) << QPointF(0, 8);
        QTest::newRow("enters from the left") << QPointF(-10, 5) << QPointF(5, 5) << true << QPointF(0, 5) << QPointF(5, 5);
        QTest::newRow("leaves at the bottom") << QPointF(5, 5) << QPointF(5, 30) << true << QPointF(5, 5) << QPointF(5, 10);
        QTest::newRow("right to left, direction kept") << QPointF(20, 5) << QPointF(-10, 5) << true << QPointF(10, 5) << QPointF(0, 5);
        QTest::newRow("through two corners") << QPointF(-10, -10) << QPointF(20, 20) << true << QPointF(0, 0) << QPointF(10, 10);
        // The line runs 2 to the right over 50 down, 0.04 for each pixel of y: at y = 0 it is at 4
        // + 20 * 0.04 = 4.8, at y = 10 at 4 + 30 * 0.04 = 5.2.
        QTest::newRow("across, steep") << QPointF(4, -20) << QPointF(6, 30) << true << QPointF(4.8, 0) << QPointF(5.2, 10);
        QTest::newRow("cuts a corner") << QPointF(-1, 5) << QPointF(5, -1) << true << QPointF(0, 4) << QPointF(4, 0);
        // Here x + y = 0 along the line, which meets the square in (0, 0) alone: that counts as
        // inside, with both ends on the corner. The next row has x + y = -1 and misses it.
        QTest::newRow("touches a corner") << QPointF(-5, 5) << QPointF(5, -5) << true << QPointF(0, 0) << QPointF(0, 0);
        QTest::newRow("passes by a corner") << QPointF(-2, 1) << QPointF(1, -2) << false << QPointF(-2, 1) << QPointF(1, -2);
        QTest::newRow("left of it") << QPointF(-5, 0) << QPointF(-1, 10) << false << QPointF(-5, 0) << QPointF(-1, 10);
        QTest::newRow("parallel, outside") << QPointF(11, -5) << QPointF(11, 15) << false << QPointF(11, -5) << QPointF(11, 15);
        QTest::newRow("parallel, across") << QPointF(-5, 5) << QPointF(15, 5) << true << QPointF(0, 5) << QPointF(10, 5);
        QTest::newRow("ends short of it") << QPointF(-9, 5) << QPointF(-0.5, 5) << false << QPointF(-9, 5) << QPointF(-0.5, 5);
        QTest::newRow("a point inside") << QPointF(3, 3) << QPointF(3, 3) << true << QPointF(3, 3) << QPointF(3, 3);
        QTest::newRow("a point outside") << QPointF(3, 13) << QPointF(3, 13) << false << QPointF(3, 13) << QPointF(3, 13);
        // A node tens of degrees away, in pixels of a map of ten.
        QTest::newRow("far node") << QPointF(5, 5) << QPointF(5.2, 4e6) << true << QPointF(5, 5) << QPointF(5 + 0.2 * 5 / (4e6 - 5), 10);
    }

    void clip()
    {
        // clip changes a and b in place, so the fetched values serve as input and as result.
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(bool, inside);
        QFETCH(QPointF, clippedA);
        QFETCH(QPointF, clippedB);
        QCOMPARE(CSegmentClipper::clip(a, b, QRectF(0, 0, 10, 10)), inside);
        QCOMPARE(a, clippedA);
        QCOMPARE(b, clippedB);
    }
};

QTEST_APPLESS_MAIN(tst_SegmentClipper)
#include "tst_segmentclipper.moc"
