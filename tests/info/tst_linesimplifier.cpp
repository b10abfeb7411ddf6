// Lines thinned to the pixels they are drawn on: every point given stays
// within the tolerance of the line drawn, each stretch keeps its first and
// last point exactly, dense lines lose most of their points, and the
// stroke of the thinned stretches covers the pixels the original covers.

#include "CLineSimplifier.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>

namespace {

constexpr double kTolerance = 0.5;
constexpr double kPi = 3.14159265358979323846;
using line_t = QList<QPointF>;
using stretches_t = QList<line_t>; // each the next one's first point is its last

// The point is projected onto the segment and the share is held to 0..1, so a point beyond an end
// is measured to that end and not to the endless line through both. For p (3, 4) and the segment
// (0, 0) to (2, 0) the share is 6 / 4 = 1.5, held to 1, and the distance is hypot(1, 4), about
// 4.12.
double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    // This is the squared length. Two equal ends give 0, and the share then stays 0 instead of
    // being divided by it.
    const double length = QPointF::dotProduct(ab, ab);
    const double share = length > 0.0 ? qBound(0.0, QPointF::dotProduct(p - a, ab) / length, 1.0) : 0.0;
    const QPointF off = p - a - share * ab;
    return std::hypot(off.x(), off.y());
}

double distanceToLine(const QPointF& p, const line_t& line)
{
    // Starting from the first point gives a line of a single point a distance too. The line must
    // not be empty.
    double best = std::hypot(p.x() - line.first().x(), p.y() - line.first().y());
    for (qsizetype k = 1; k < line.size(); ++k)
        best = qMin(best, distanceToSegment(p, line[k - 1], line[k]));
    return best;
}

// Cut into stretches at the given indexes, each starting where the one
// before ended, as a track's stretches of one colour meet.
stretches_t cut(const line_t& line, const QList<qsizetype>& at)
{
    stretches_t stretches;
    qsizetype from = 0;
    // The last index joins the list, so the final stretch needs no code of its own. The indexes
    // must ascend. Cutting 401 points at 50, 51 and 300 gives stretches of 51, 2, 250 and 101
    // points, 404 together, because each cut point is held twice.
    for (const qsizetype to : at + QList<qsizetype>{line.size() - 1}) {
        stretches.append(line.mid(from, to - from + 1));
        from = to;
    }
    return stretches;
}

line_t arc(QPointF centre, double radius, double from, double to, double step)
{
    line_t line;
    // Dividing by the radius turns a step along the arc, in pixels, into an angle. The slack of
    // 1e-12 lets the end angle in when the added steps overshoot it by rounding. Radius 25 and
    // step 0.3 give 524 points for the full circle.
    for (double angle = from; angle <= to + 1e-12; angle += step / radius)
        line.append(centre + radius * QPointF(std::cos(angle), std::sin(angle)));
    return line;
}

line_t walk(int points, double step, quint32 seed)
{
    QRandomGenerator random(seed);
    line_t line{{40.0, 40.0}};
    double heading = 0.0;
    for (int k = 1; k < points; ++k) {
        heading += (random.generateDouble() - 0.5) * 1.2;
        QPointF next = line.last() + step * QPointF(std::cos(heading), std::sin(heading));
        // A step that would leave the square is taken the other way instead. The square keeps 10
        // pixels from the borders of the 80 pixel image, more than half the widest stroke of 8,
        // and the fixed seed repeats the same walk in each run.
        if (!QRectF(10, 10, 60, 60).contains(next)) {
            heading += kPi;
            next = line.last() + step * QPointF(std::cos(heading), std::sin(heading));
        }
        line.append(next);
    }
    return line;
}

// Each stretch stroked in its own colour, as the track layer strokes them.
QImage stroked(const stretches_t& stretches, double width)
{
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (qsizetype s = 0; s < stretches.size(); ++s) {
        QPainterPath path(stretches[s].first());
        for (qsizetype k = 1; k < stretches[s].size(); ++k)
            path.lineTo(stretches[s][k]);
        painter.strokePath(path, QPen(s % 2 ? Qt::red : Qt::blue, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    return image;
}

// Pixels the one image covers at least mostly that the other leaves bare.
int uncovered(const QImage& from, const QImage& in)
{
    // Coverage is read from the alpha, since the image starts transparent. A pixel counts if it is
    // at least three quarters covered, 192 of 255, in the one image and untouched in the other, so
    // edges shifted by a fraction of a pixel pass. The measure has a direction, which is why the
    // test calls it both ways round.
    int count = 0;
    for (int y = 0; y < from.height(); ++y) {
        for (int x = 0; x < from.width(); ++x)
            count += qAlpha(from.pixel(x, y)) >= 192 && qAlpha(in.pixel(x, y)) == 0;
    }
    return count;
}

} // namespace

class TestLineSimplifier : public QObject
{
    Q_OBJECT

private slots:
    void thinsWithinTolerance_data()
    {
        QTest::addColumn<stretches_t>("stretches");
        QTest::addColumn<double>("keptAtMost"); // share of the points given
        QTest::addColumn<double>("keptAtLeast");
        QTest::addColumn<double>("width"); // of the stroke compared, pixels

        line_t straight;
        for (int k = 0; k <= 400; ++k)
            straight.append({10.0 + k * 0.15, 20.0 + k * 0.1});
        // One point in every 33 stays, the most a segment may replace.
        QTest::newRow("dense straight line") << stretches_t{straight} << 0.04 << 0.0 << 4.0;
        QTest::newRow("dense straight line, three stretches") << cut(straight, {50, 51, 300}) << 0.04 << 0.0 << 4.0;
        const line_t circle = arc({40, 40}, 25.0, 0.0, 2.0 * kPi, 0.3);
        QTest::newRow("dense circle") << stretches_t{circle} << 0.3 << 0.0 << 8.0;
        QTest::newRow("dense circle, stretches") << cut(circle, {100, 200, 201, 400}) << 0.35 << 0.0 << 8.0;
        QTest::newRow("sparse circle kept whole") << stretches_t{arc({40, 40}, 25.0, 0.0, 2.0 * kPi, 2.5)} << 1.0 << 1.0 << 8.0;
        line_t zigzag;
        for (int k = 0; k <= 30; ++k)
            zigzag.append({10.0 + 2.0 * k, k % 2 ? 30.0 : 33.0});
        QTest::newRow("zigzag kept whole") << stretches_t{zigzag} << 1.0 << 1.0 << 3.0;
        // The far end (60, 40) lies close to the direction of its neighbours but 29.8 pixels
        // beyond (30.2, 40). A thinning that measured to the endless line would drop it; the
        // distance to the segment shows the loss.
        const line_t spike{{20, 40}, {30, 40}, {30.2, 40}, {60, 40}, {30.1, 40.2}, {30, 40.1}, {20, 40.1}};
        QTest::newRow("out and back: the far end stays") << stretches_t{spike} << 1.0 << 0.0 << 4.0;
        line_t pixel;
        for (int k = 0; k < 50; ++k)
            pixel.append({40.0 + 0.4 * std::sin(k), 40.0 + 0.4 * std::cos(k)});
        QTest::newRow("all in one pixel") << stretches_t{pixel} << 0.5 << 0.0 << 4.0;
        line_t creep;
        for (int k = 0; k < 3000; ++k)
            creep.append({30.0 + 0.002 * k, 30.0 + 0.01 * std::sin(0.1 * k)});
        QTest::newRow("three thousand points along six pixels") << stretches_t{creep} << 0.005 << 0.0 << 4.0;
        QTest::newRow("walk, step under a pixel") << cut(walk(3000, 0.4, 7), {700, 1500, 1501, 2600}) << 0.5 << 0.0 << 8.0;
        QTest::newRow("walk, step of a pixel and a half") << cut(walk(1500, 1.5, 11), {300, 900}) << 0.9 << 0.0 << 8.0;
    }

    void thinsWithinTolerance()
    {
        QFETCH(stretches_t, stretches);
        QFETCH(double, keptAtMost);
        QFETCH(double, keptAtLeast);
        QFETCH(double, width);

        CLineSimplifier simplifier(kTolerance);
        QList<QPointF> points;
        QList<qsizetype> begins;
        qsizetype given = 0;
        for (const line_t& stretch : std::as_const(stretches)) {
            // Records where the output of this stretch starts in the shared list. The entry added
            // after the loop closes the last stretch, so its size is a difference like the others.
            // No call ends a stretch, so its last point must already be in the list after the last
            // add.
            begins.append(points.size());
            simplifier.begin(points, stretch.first());
            for (qsizetype k = 1; k < stretch.size(); ++k)
                simplifier.add(points, stretch[k]);
            given += stretch.size();
        }
        begins.append(points.size());

        stretches_t thinned;
        for (qsizetype s = 0; s < stretches.size(); ++s) {
            const line_t line = points.mid(begins[s], begins[s + 1] - begins[s]);
            QVERIFY2(line.size() >= 2 || stretches[s].size() < 2, qPrintable(QString("stretch %1 lost its line").arg(s)));
            // Exact, so that the colours meet where the stretches change.
            QCOMPARE(line.first(), stretches[s].first());
            QCOMPARE(line.last(), stretches[s].last());
            for (const QPointF& p : stretches[s]) {
                const double off = distanceToLine(p, line);
                QVERIFY2(off <= kTolerance + 1e-9,
                         qPrintable(QString("stretch %1: (%2, %3) lies %4 px off").arg(s).arg(p.x()).arg(p.y()).arg(off)));
            }
            thinned.append(line);
        }
        // Two points per stretch come on top of the share, as both ends have to stay however short
        // the stretch is. For the straight line of 401 points the limit is ceil(16.04) + 2 = 19.
        QVERIFY2(points.size() <= std::ceil(keptAtMost * given) + 2 * stretches.size(),
                 qPrintable(QString("%1 of %2 points kept").arg(points.size()).arg(given)));

        QVERIFY2(points.size() >= std::floor(keptAtLeast * given) - (stretches.size() - 1),
                 qPrintable(QString("only %1 of %2 points kept").arg(points.size()).arg(given)));

        const QImage original = stroked(stretches, width), simplified = stroked(thinned, width);
        QCOMPARE(uncovered(original, simplified), 0);
        QCOMPARE(uncovered(simplified, original), 0);
    }
};

QTEST_MAIN(TestLineSimplifier)
#include "tst_linesimplifier.moc"
