// A track over the map of a small database with known answers, placed by
// the map's own projection: the colours its line shows, its casing, the ways
// beside it, the kilometre marks, the batches of its stroke meeting without
// a seam, and the edge of a map of the whole turn of longitudes.

#include "CSurfaceDbTables.h"
#include "CSurfaceMap.h"
#include "CSurfaceProfile.h"
#include "CSurfaceProfileChart.h"
#include "CSurfaceTrackLayer.h"
#include "LookupFixture.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace LookupFixture;
using polyline_t = CSurfaceProfile::polyline_t;

namespace {

const QList<tag_t> kTags = {
    {0, "residential", "asphalt", {}, {}},
    {1, "track", "gravel", {}, {}},
};
const plane_t kPlane{{60.0, 10.0}};
const QColor kPaper(255, 255, 255);
constexpr double kLine = 8.0; // pixels, wide enough that a pixel lies wholly in the casing

// A street along north 0 from east 0 to 1500, asphalt to 1000 and gravel
// after it, and an asphalt way north from 25 m beside it at east 300.
QList<chunk_t> fixtureChunks()
{
    QList<chunk_t> chunks;
    for (double east = 0; east < 1500; east += 100) {
        const int tag = east < 1000 ? 0 : 1;
        chunks.append({chunks.size() + 1, tag, blob({kPlane.at(0, east), kPlane.at(0, east + 50), kPlane.at(0, east + 100)})});
    }
    chunks.append({chunks.size() + 1, 0, blob({kPlane.at(25, 300), kPlane.at(300, 300)})});
    return chunks;
}

CSurfaceProfile::point_t at(double north, double east)
{
    const point_t p = kPlane.at(north, east);
    return {p.lat, p.lon};
}

// A straight line from (north, east) to the east, a point every step metres.
polyline_t eastward(double north, double east, double length, double step)
{
    polyline_t line;
    for (double along = 0; along <= length + 1e-9; along += step)
        line.append(at(north, east + along));
    return line;
}

QRectF areaOf(double south, double west, double north, double east)
{
    const point_t sw = kPlane.at(south, west), ne = kPlane.at(north, east);
    return QRectF(sw.lon, sw.lat, ne.lon - sw.lon, ne.lat - sw.lat);
}

bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
}

QString describe(const QColor& c)
{
    return c.name();
}

// The fixture's map of an area with a track drawn over it as the chart
// draws it; pixels are looked up in the map's own projection.
class CDrawing
{
public:
    bool draw(const QString& db, const QList<polyline_t>& track, const QRectF& area, double markStep, QString& error)
    {
        CSurfaceDbTables tables(db);
        CSurfaceProfile profile;
        if (!tables.isValid() || !profile.compute(tables, track, {})) {
            error = tables.errorString() + profile.errorString();
            return false;
        }
        if (!map.render(tables, tables.boundingBox(), tables.classifiedTags(), {area, 800, CSurfaceMap::eByClass, QString()})) {
            error = map.errorString();
            return false;
        }
        image = map.image().copy(map.mapRect());
        QPainter painter(&image);
        CSurfaceTrackLayer().draw(painter, map, track, profile, {kLine, 12, markStep});
        return true;
    }

    QPointF pixel(double north, double east) const
    {
        const point_t p = kPlane.at(north, east);
        return map.pixelOf(p.lat, p.lon);
    }
    QColor colour(const QPointF& point) const { return image.pixelColor(int(std::floor(point.x())), int(std::floor(point.y()))); }
    QColor colour(double north, double east, double down = 0) const { return colour(pixel(north, east) + QPointF(0, down)); }
    // Pixels of the labels' ink right of and above a point, where a mark's
    // label stands.
    int inkRightAbove(const QPointF& point) const
    {
        int count = 0;
        for (int y = int(point.y()) - 30; y < int(point.y()); ++y) {
            for (int x = int(point.x()) + 4; x < int(point.x()) + 40; ++x)
                count += image.rect().contains(x, y) && near(image.pixelColor(x, y), QColor(33, 33, 33));
        }
        return count;
    }

    CSurfaceMap map;
    QImage image; // the map part of the picture alone
};

} // namespace

class TestSurfaceTrackLayer : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString db;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        db = dir.filePath("Layer.surface.sqlite");
        const QString error = write(db, kTags, fixtureChunks());
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void colours_data()
    {
        QTest::addColumn<double>("step"); // metres between the track's points
        QTest::addColumn<double>("north"); // metres on the fixture's plane
        QTest::addColumn<double>("east");
        QTest::addColumn<double>("down"); // pixels below that point
        QTest::addColumn<QColor>("expected");

        const QColor paved = CSurface::classColor(infoOf(kTags[0]).surfaceClass);
        const QColor gravel = CSurface::classColor(infoOf(kTags[1]).surfaceClass);
        // The line is 8 pixels wide, its casing 2 more on each side. Each
        // probe on the track as given (a point every 500 m) and densely
        // sampled (every 0.2 m, a dozen points in a pixel, which the layer
        // thins): the same colours, and the change from asphalt to gravel at
        // 1000 m in the same place.
        for (const double step : {500.0, 0.2}) {
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QString("%1, every %2 m").arg(name).arg(step)));
            };
            row("the asphalt under the track") << step << 0.0 << 500.0 << 0.0 << paved;
            row("the gravel under the track") << step << 0.0 << 1250.0 << 0.0 << gravel;
            // The gravel's round cap reaches 10 m back over the asphalt.
            row("asphalt 15 m before the change") << step << 0.0 << 985.0 << 0.0 << paved;
            row("gravel 8 m after the change") << step << 0.0 << 1008.0 << 0.0 << gravel;
            row("no way under the far line") << step << 500.0 << 100.0 << 0.0 << CSurfaceMap::noDataColour();
            row("casing above the line") << step << 0.0 << 500.0 << -5.0 << QColor(15, 15, 15);
            row("casing below the far line") << step << 500.0 << 100.0 << 5.0 << QColor(15, 15, 15);
            row("a way 25 m beside the track") << step << 25.0 << 300.0 << -1.0 << paved;
            row("nothing beside the casing") << step << 0.0 << 700.0 << 8.0 << kPaper;
            row("nothing past the end") << step << 0.0 << 1540.0 << 0.0 << kPaper;
        }
    }

    // Along the track its line shows the class its profile found, inside a
    // casing that ends a few pixels off it: what lies beside stays as the
    // map drew it.
    void colours()
    {
        QFETCH(double, step);
        QFETCH(double, north);
        QFETCH(double, east);
        QFETCH(double, down);
        QFETCH(QColor, expected);
        CDrawing drawing;
        QString error;
        const QList<polyline_t> track{eastward(0, 0, 1500, step), eastward(500, 0, 200, qMin(step, 200.0))};
        // No marks: the one at 1000 m would cover the change of colour.
        QVERIFY2(drawing.draw(db, track, areaOf(-400, -200, 800, 1900), 1e9, error), qPrintable(error));
        const QColor found = drawing.colour(north, east, down);
        QVERIFY2(near(found, expected), qPrintable(describe(found) + " for " + describe(expected)));
    }

    void markSteps_data()
    {
        QTest::addColumn<double>("length"); // metres
        QTest::addColumn<double>("step");
        QTest::newRow("500 m") << 500.0 << 1000.0;
        QTest::newRow("1.7 km") << 1700.0 << 1000.0;
        QTest::newRow("8 km, the ticks' step") << 8000.0 << 1000.0;
        QTest::newRow("12 km") << 12000.0 << 2000.0;
        QTest::newRow("45 km") << 45000.0 << 10000.0;
        QTest::newRow("600 km") << 600000.0 << 100000.0;
    }

    // Every kilometre, fewer on a long track, always at multiples of the
    // ticks below the bands.
    void markSteps()
    {
        QFETCH(double, length);
        QFETCH(double, step);
        QCOMPARE(CSurfaceProfileChart::markStep(length), step);
    }

    void marks_data()
    {
        QTest::addColumn<double>("length"); // metres
        QTest::addColumn<double>("step");
        QTest::addColumn<QList<double>>("marks");
        QTest::newRow("shorter than a step") << 800.0 << 1000.0 << QList<double>{};
        QTest::newRow("1.7 km") << 1700.0 << 1000.0 << QList<double>{1000};
        QTest::newRow("12 km, every 2 km") << 12000.0 << 2000.0 << QList<double>{2000, 4000, 6000, 8000, 10000};
        QTest::newRow("45 km, every 10 km") << 45000.0 << 10000.0 << QList<double>{10000, 20000, 30000, 40000};
    }

    // A straight track away from the ways: a white dot with its label at
    // each multiple of the step, and between them only the line.
    void marks()
    {
        QFETCH(double, length);
        QFETCH(double, step);
        QFETCH(QList<double>, marks);
        const double north = 3000;
        CDrawing drawing;
        QString error;
        const QList<polyline_t> track{eastward(north, 0, length, 100)};
        const QRectF area = areaOf(north - 0.3 * length, -0.1 * length, north + 0.3 * length, 1.1 * length);
        QVERIFY2(drawing.draw(db, track, area, step, error), qPrintable(error));
        for (const double metres : marks) {
            const QPointF mark = drawing.pixel(north, metres);
            QVERIFY2(drawing.colour(mark) == kPaper, qPrintable(QString::number(metres)));
            QVERIFY2(drawing.inkRightAbove(mark) > 10, qPrintable(QString::number(metres)));
        }
        for (double between = step / 2; between < length; between += step) {
            const QPointF point = drawing.pixel(north, between);
            QVERIFY2(near(drawing.colour(point), CSurfaceMap::noDataColour()), qPrintable(QString::number(between)));
            QCOMPARE(drawing.inkRightAbove(point), 0);
        }
    }

    // A line, then thousands of points elsewhere, then across the line:
    // the crossing is stroked in a later batch than the line, and every
    // casing lies under every line, so that no casing of a later batch cuts
    // the line of an earlier one.
    void batchesMeet()
    {
        const double north = 3000;
        polyline_t line = eastward(north, 0, 1500, 1);
        for (int pass = 0; pass < 4; ++pass) {
            for (int k = 0; k <= 1500; ++k)
                line.append(at(north + 600, pass % 2 ? k : 1500 - k));
        }
        for (int k = -600; k <= 400; ++k)
            line.append(at(north + k, 750));
        CDrawing drawing;
        QString error;
        QVERIFY2(drawing.draw(db, {line}, areaOf(north - 800, -300, north + 800, 1800), 1e9, error), qPrintable(error));
        const QPointF crossing = drawing.pixel(north, 750);
        for (int d = -12; d <= 12; ++d) {
            const QPointF along = crossing + QPointF(d, 0), across = crossing + QPointF(0, d);
            QVERIFY2(near(drawing.colour(along), CSurfaceMap::noDataColour()), qPrintable(QString::number(d)));
            QVERIFY2(near(drawing.colour(across), CSurfaceMap::noDataColour()), qPrintable(QString::number(d)));
        }
    }

    // On a map of the whole turn, a track across the 180th meridian shows
    // at both edges and nothing of it runs around the globe.
    void acrossTheEdgeOfTheTurn()
    {
        CDrawing drawing;
        QString error;
        const QList<polyline_t> track{{{60.0, 170.0}, {60.0, 179.0}, {60.0, -179.0}, {60.0, -170.0}}};
        QVERIFY2(drawing.draw(db, track, QRectF(-180, 59, 360, 2), 1e9, error), qPrintable(error));
        const int y = int(std::floor(drawing.map.pixelOf(60.0, 0.0).y()));
        QVERIFY(near(drawing.image.pixelColor(0, y), CSurfaceMap::noDataColour()));
        QVERIFY(near(drawing.image.pixelColor(drawing.image.width() - 1, y), CSurfaceMap::noDataColour()));
        for (const int x : {100, drawing.image.width() / 2, drawing.image.width() - 100})
            QCOMPARE(drawing.image.pixelColor(x, y), kPaper);
    }
};

QTEST_MAIN(TestSurfaceTrackLayer)
#include "tst_surfacetracklayer.moc"
