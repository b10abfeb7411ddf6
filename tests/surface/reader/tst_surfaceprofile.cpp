// The surface along a route on small databases with known answers: lengths
// per class, way type and label, the sampling rule at its edges, the fallback
// to the nearest way, the choice of lookup, the 180th meridian, the travel
// modes, failed queries and the refused inputs.

#include "CSurfaceDb.h"
#include "CSurfaceLookup.h"
#include "CSurfaceProfile.h"
#include "LookupFixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <tuple>

using namespace LookupFixture;

using polyline_t = CSurfaceProfile::polyline_t;
using options_t = CSurfaceProfile::options_t;
Q_DECLARE_METATYPE(QList<CSurfaceProfile::polyline_t>)
Q_DECLARE_METATYPE(CSurfaceProfile::options_t)

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kStep = 10.0; // the default
// Where a track passes from one way to the next is known to one step: the
// cell at the junction goes to one way whole, and a piece of a step to its
// midpoint's cell. The stored positions add a few centimetres.
constexpr double kBoundary = kStep + 0.05;

const QList<tag_t> kTags = {
    {0, "residential", "asphalt", {}, {}},
    {1, "track", "gravel", {}, {}},
    {2, "path", "dirt", {}, {}},
};

// On a latitude and longitude that are cell centres, so that a way along
// north 0 lies in the middle of one row of cells (20.2 m high): a line 15 m
// north of it is in the next row, whose cells have no votes.
const plane_t kPlane{{60.0, 10.0}};

CSurfaceProfile::point_t at(double north, double east)
{
    const point_t p = kPlane.at(north, east);
    return {p.lat, p.lon};
}

// A way as chunks of two 50 m segments, as the builder cuts them, from
// (north, fromEast) to (north, toEast).
void addStraightWay(QList<chunk_t>& chunks, int tag, double north, double fromEast, double toEast)
{
    for (double east = fromEast; east < toEast; east += 100.0) {
        const double end = qMin(toEast, east + 100.0);
        chunks.append({chunks.size() + 1, tag, blob({kPlane.at(north, east), kPlane.at(north, (east + end) / 2), kPlane.at(north, end)})});
    }
}

// A path zigzagging 200 m north of the road, between an asphalt stub at its
// west end and a gravel stub at its east end.
const QList<QPointF> kZigzag = {{200, 0}, {260, 80}, {200, 160}, {260, 240}, {200, 320}}; // x = north, y = east

QList<chunk_t> fixtureChunks()
{
    QList<chunk_t> chunks;
    addStraightWay(chunks, 0, 0, 0, 1000); // asphalt road
    addStraightWay(chunks, 1, 0, 1000, 1500); // gravel track beyond it
    QList<point_t> zigzag;
    for (const QPointF& node : kZigzag)
        zigzag.append(kPlane.at(node.x(), node.y()));
    chunks.append({chunks.size() + 1, 2, blob(zigzag)});
    addStraightWay(chunks, 0, 200, -100, 0);
    addStraightWay(chunks, 1, 200, 320, 420);
    return chunks;
}

QString className(const CSurfaceProfile::stretch_t& stretch)
{
    return stretch.found ? CSurface::className(stretch.surfaceClass) : QStringLiteral("no data");
}

options_t optionsOf(double step, double radius, CSurfaceProfile::lookup_e lookup = CSurfaceProfile::eLookupCell)
{
    options_t options;
    options.step = step;
    options.radius = radius;
    options.lookup = lookup;
    return options;
}

// A street with a sidewalk 8 m north of it, both 330 m long on nodes every
// 55 m, in one row of cells: their samples fall on the same longitudes, so
// each cell's votes tie, and the sidewalk, whose chunks come first, wins
// them all.
const tag_t kStreet{3, "residential", "asphalt", {}, {}};
const tag_t kSidewalk{4, "footway", "paving_stones", {}, "sidewalk"};
constexpr qint64 kStreetWay = 10;
constexpr qint64 kSidewalkWay = 20;

QList<chunk_t> sidewalkChunks()
{
    QList<chunk_t> chunks;
    for (const auto& [tag, way, north] : {std::tuple{kSidewalk.id, kSidewalkWay, 8.0}, std::tuple{kStreet.id, kStreetWay, 0.0}}) {
        for (double east = 0; east < 330; east += 110)
            chunks.append(
                {chunks.size() + 1, tag, blob({kPlane.at(north, east), kPlane.at(north, east + 55), kPlane.at(north, east + 110)}), way});
    }
    return chunks;
}

// Passes every call on to a reader, but fails the chosen operation from its
// call number `after` on, as a file that breaks midway does, with an answer
// left behind that must not be taken.
class CFailingLookup : public CSurfaceLookup
{
public:
    enum operation_e { eOperationCell, eOperationNearest, eOperationWayChunks };

    CFailingLookup(CSurfaceLookup& inner, operation_e failing, int after)
        : inner(inner)
        , failing(failing)
        , after(after)
    {}

    bool isValid() const override { return inner.isValid(); }
    QString errorString() const override { return failed ? QStringLiteral("disk I/O error") : inner.errorString(); }
    bool cellAnswer(double lat, double lon, std::optional<answer_t>& answer) override
    {
        return fails(eOperationCell, answer) ? false : inner.cellAnswer(lat, lon, answer);
    }
    bool nearestAnswer(double lat, double lon, double radius, std::optional<answer_t>& answer) override
    {
        return fails(eOperationNearest, answer) ? false : inner.nearestAnswer(lat, lon, radius, answer);
    }
    bool wayChunks(double minLat, double maxLat, double minLon, double maxLon, QList<wayChunk_t>& chunks) override
    {
        std::optional<answer_t> unused;
        return fails(eOperationWayChunks, unused) ? false : inner.wayChunks(minLat, maxLat, minLon, maxLon, chunks);
    }

private:
    bool fails(operation_e operation, std::optional<answer_t>& answer)
    {
        if (operation != failing || calls++ < after)
            return false;
        failed = true;
        answer = answer_t{infoOf(kTags[0]), 1001};
        return true;
    }

    CSurfaceLookup& inner;
    operation_e failing;
    int after;
    int calls = 0;
    bool failed = false;
};

} // namespace

class TestSurfaceProfile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString path;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        path = dir.filePath("profile.surface.sqlite");
        const QString error = write(path, kTags, fixtureChunks());
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void knownLengths()
    {
        // 1 km on asphalt, 500 m on gravel, then a polyline 200 m long far
        // from every way; the 600 m between them count for nothing.
        CSurfaceDb db(path);
        QVERIFY2(db.isValid(), qPrintable(db.errorString()));
        CSurfaceProfile profile;
        QVERIFY2(profile.compute(db, {{at(0, 0), at(0, 1000), at(0, 1500)}, {at(600, 0), at(600, 200)}}, optionsOf(kStep, 25.0)),
                 qPrintable(profile.errorString()));

        QCOMPARE_LT(std::abs(profile.length() - 1700.0), 0.1);
        const CSurface::info_t asphalt = infoOf(kTags[0]), gravel = infoOf(kTags[1]);
        QVERIFY(asphalt.surfaceClass != gravel.surfaceClass && asphalt.waytype != gravel.waytype);
        QCOMPARE(profile.classLengths().size(), 2);
        QCOMPARE_LT(std::abs(profile.classLengths().value(asphalt.surfaceClass) - 1000.0), kBoundary);
        QCOMPARE_LT(std::abs(profile.classLengths().value(gravel.surfaceClass) - 500.0), kBoundary);
        QCOMPARE_LT(std::abs(profile.wayTypeLengths().value(asphalt.waytype) - 1000.0), kBoundary);
        QCOMPARE_LT(std::abs(profile.wayTypeLengths().value(gravel.waytype) - 500.0), kBoundary);
        QCOMPARE_LT(std::abs(profile.labelLengths().value(asphalt.label) - 1000.0), kBoundary);
        QCOMPARE_LT(std::abs(profile.labelLengths().value(gravel.label) - 500.0), kBoundary);
        QCOMPARE_LT(std::abs(profile.noDataLength() - 200.0), 0.1);

        // The totals account for every metre, each once.
        double sum = profile.noDataLength();
        for (double metres : profile.classLengths())
            sum += metres;
        QCOMPARE_LT(std::abs(sum - profile.length()), 1e-6);

        const QList<CSurfaceProfile::stretch_t>& stretches = profile.stretches();
        QCOMPARE(stretches.size(), 3);
        const QStringList classes{className(stretches[0]), className(stretches[1]), className(stretches[2])};
        QCOMPARE(classes, QStringList({CSurface::className(asphalt.surfaceClass), CSurface::className(gravel.surfaceClass), "no data"}));
        QCOMPARE(stretches[0].from, 0.0);
        QCOMPARE_LT(std::abs(stretches[0].to - 1000.0), kBoundary);
        QCOMPARE(stretches[1].from, stretches[0].to);
        QCOMPARE_LT(std::abs(stretches[1].to - 1500.0), kBoundary);
        QCOMPARE(stretches[2].from, stretches[1].to);
        QCOMPARE_LT(std::abs(stretches[2].to - 1700.0), 0.1);

        // Samples run on along the second polyline where the first ended.
        const CSurfaceProfile::sample_t& last = profile.samples().last();
        QCOMPARE_LT(std::abs(last.distance + last.length / 2 - profile.length()), 1e-6);
        QCOMPARE(last.lookup, CSurfaceProfile::eLookupNone);
    }

    void alongOwnNodes()
    {
        // A track through the zigzag path's own nodes answers the path
        // everywhere but near its ends, where the stubs of other ways may
        // win a cell. A cell the diagonal only clips may hold no vote; the
        // nearest way answers there.
        QList<CSurfaceProfile::point_t> track;
        for (const QPointF& node : kZigzag)
            track.append(at(node.x(), node.y()));
        CSurfaceDb db(path);
        CSurfaceProfile profile;
        QVERIFY2(profile.compute(db, {track}, optionsOf(kStep, 25.0)), qPrintable(profile.errorString()));

        const QString path = describe(infoOf(kTags[2]));
        const double end = 25.0;
        int inner = 0;
        for (const CSurfaceProfile::sample_t& sample : profile.samples()) {
            if (sample.distance < end || sample.distance > profile.length() - end)
                continue;
            ++inner;
            QVERIFY(sample.lookup != CSurfaceProfile::eLookupNone);
            QCOMPARE(describe(sample.info), path);
        }
        QCOMPARE_GE(inner, int(profile.samples().size()) - 6);
        QCOMPARE_GT(profile.classLengths().value(infoOf(kTags[2]).surfaceClass), profile.length() - 2 * end);
    }

    void nearestFallback_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("lookup");

        // 15 m north of the road, in a row of cells without votes.
        QTest::newRow("within the radius") << 25.0 << describe(infoOf(kTags[0])) << int(CSurfaceProfile::eLookupNearest);
        QTest::newRow("beyond the radius") << 10.0 << describe(std::nullopt) << int(CSurfaceProfile::eLookupNone);
    }

    void nearestFallback()
    {
        QFETCH(double, radius);
        QFETCH(QString, expected);
        QFETCH(int, lookup);

        CSurfaceDb db(path);
        CSurfaceProfile profile;
        QVERIFY2(profile.compute(db, {{at(15, 100), at(15, 300)}}, optionsOf(kStep, radius)), qPrintable(profile.errorString()));
        QCOMPARE(profile.samples().size(), 20);
        for (const CSurfaceProfile::sample_t& sample : profile.samples()) {
            QCOMPARE(int(sample.lookup), lookup);
            QCOMPARE(describe(sample.lookup == CSurfaceProfile::eLookupNone ? std::nullopt : std::optional(sample.info)), expected);
        }
        const double found = lookup == CSurfaceProfile::eLookupNone ? 0.0 : profile.length();
        QCOMPARE_LT(std::abs(profile.classLengths().value(infoOf(kTags[0]).surfaceClass) - found), 1e-6);
        QCOMPARE_LT(std::abs(profile.noDataLength() - (profile.length() - found)), 1e-6);
    }

    void answeringWay_data()
    {
        QTest::addColumn<double>("north");
        QTest::addColumn<double>("radius");
        QTest::addColumn<int>("lookup");

        QTest::newRow("cells on the road") << 0.0 << 25.0 << int(CSurfaceProfile::eLookupCell);
        QTest::newRow("nearest, 15 m north") << 15.0 << 25.0 << int(CSurfaceProfile::eLookupNearest);
        QTest::newRow("beyond the radius") << 15.0 << 10.0 << int(CSurfaceProfile::eLookupNone);
    }

    // Each sample carries the way that answered: along the road from 100 m
    // to 300 m east, the chunk of each 100 m is a way of its own (the
    // fixture's way id is 1000 + chunk id), and a sample without an answer
    // has none. Near a junction the cell may go to either way.
    void answeringWay()
    {
        QFETCH(double, north);
        QFETCH(double, radius);
        QFETCH(int, lookup);

        CSurfaceDb db(path);
        CSurfaceProfile profile;
        QVERIFY2(profile.compute(db, {{at(north, 100), at(north, 300)}}, optionsOf(kStep, radius)), qPrintable(profile.errorString()));
        int checked = 0;
        for (const CSurfaceProfile::sample_t& sample : profile.samples()) {
            QCOMPARE(int(sample.lookup), lookup);
            const double east = 100 + sample.distance;
            const double fromJunction = std::abs(east - 100 * std::round(east / 100));
            if (lookup != CSurfaceProfile::eLookupNone && fromJunction < 20)
                continue;
            const qint64 chunk = 1 + qint64(east / 100);
            QCOMPARE(sample.way, lookup == CSurfaceProfile::eLookupNone ? 0 : 1000 + chunk);
            ++checked;
        }
        QCOMPARE_GE(checked, 12);
    }

    void samplingRule_data()
    {
        QTest::addColumn<QList<polyline_t>>("polylines");
        QTest::addColumn<double>("step");
        QTest::addColumn<QList<double>>("distances"); // metres, nominal
        QTest::addColumn<QList<double>>("lengths");
        QTest::addColumn<bool>("straight"); // one polyline east from its first point

        // Far north of every way: only the geometry matters here.
        const double n = 1000;
        QTest::newRow("no polyline") << QList<polyline_t>{} << kStep << QList<double>{} << QList<double>{} << true;
        QTest::newRow("empty polyline") << QList<polyline_t>{{}} << kStep << QList<double>{} << QList<double>{} << true;
        QTest::newRow("one point") << QList<polyline_t>{{at(n, 0)}} << kStep << QList<double>{} << QList<double>{} << true;
        QTest::newRow("shorter than a step") << QList<polyline_t>{{at(n, 0), at(n, 4)}} << kStep << QList<double>{2} << QList<double>{4}
                                             << true;
        QTest::newRow("repeated point") << QList<polyline_t>{{at(n, 0), at(n, 0), at(n, 4), at(n, 4)}} << kStep << QList<double>{0, 2, 4}
                                        << QList<double>{0, 4, 0} << true;
        QTest::newRow("two and a half steps") << QList<polyline_t>{{at(n, 0), at(n, 25)}} << kStep
                                              << QList<double>{25.0 / 6, 12.5, 125.0 / 6} << QList<double>{25.0 / 3, 25.0 / 3, 25.0 / 3}
                                              << true;
        QTest::newRow("step beyond the segment")
            << QList<polyline_t>{{at(n, 0), at(n, 25)}} << 100.0 << QList<double>{12.5} << QList<double>{25} << true;
        QTest::newRow("two segments") << QList<polyline_t>{{at(n, 0), at(n, 4), at(n, 24)}} << kStep << QList<double>{2, 9, 19}
                                      << QList<double>{4, 10, 10} << true;
        QTest::newRow("two polylines, not joined")
            << QList<polyline_t>{{at(n, 0), at(n, 25)}, {at(n + 500, 0)}, {at(n + 500, 0), at(n + 500, 4)}} << kStep
            << QList<double>{25.0 / 6, 12.5, 125.0 / 6, 27} << QList<double>{25.0 / 3, 25.0 / 3, 25.0 / 3, 4} << false;
    }

    void samplingRule()
    {
        QFETCH(QList<polyline_t>, polylines);
        QFETCH(double, step);
        QFETCH(QList<double>, distances);
        QFETCH(QList<double>, lengths);
        QFETCH(bool, straight);

        // Positions are stored to 1e-7 degree, a centimetre at most.
        const double tolerance = 0.03;
        CSurfaceDb db(path);
        CSurfaceProfile profile;
        QVERIFY2(profile.compute(db, polylines, optionsOf(step, 25.0)), qPrintable(profile.errorString()));
        const QList<CSurfaceProfile::sample_t>& samples = profile.samples();
        QCOMPARE(samples.size(), distances.size());
        double total = 0;
        for (qsizetype i = 0; i < samples.size(); ++i) {
            QCOMPARE_LT(std::abs(samples[i].distance - distances[i]), tolerance);
            QCOMPARE_LT(std::abs(samples[i].length - lengths[i]), tolerance);
            QCOMPARE(samples[i].lookup, CSurfaceProfile::eLookupNone);
            total += lengths[i];
            if (straight) {
                const CSurfaceProfile::point_t& start = polylines[0][0];
                const CSurfaceProfile::point_t& p = samples[i].position;
                QCOMPARE_LT(std::abs(CSurfaceDb::distance(start.lat, start.lon, p.lat, p.lon) - distances[i]), tolerance);
            }
        }
        QCOMPARE_LT(std::abs(profile.length() - total), tolerance);
        QCOMPARE_LT(std::abs(profile.noDataLength() - total), tolerance);
        QVERIFY(profile.classLengths().isEmpty());
        // A repeated point adds a sample of no length, but no stretch.
        QCOMPARE(profile.stretches().size(), total > 0 ? 1 : 0);
    }

    void acrossTheAntimeridian()
    {
        // Asphalt ends 11 m east of the 180th meridian, gravel begins 11 m
        // west of it; the track between them is 111 m long the short way.
        QTemporaryDir local;
        const QString file = local.filePath("antimeridian.surface.sqlite");
        const QList<chunk_t> chunks = {
            {1, 0, blob({{0, 179.9990}, {0, 179.9995}, {0, 179.9999}})},
            {2, 1, blob({{0, -179.9999}, {0, -179.9995}, {0, -179.9990}})},
        };
        const QString error = write(file, kTags, chunks);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        CSurfaceDb db(file);
        QVERIFY2(db.isValid(), qPrintable(db.errorString()));
        CSurfaceProfile profile;
        QVERIFY2(profile.compute(db, {{{0, 179.9995}, {0, -179.9995}}}, optionsOf(kStep, 25.0)), qPrintable(profile.errorString()));
        const double metres = 0.001 * kMetresPerDegree;
        QCOMPARE_LT(std::abs(profile.length() - metres), 0.01);
        QCOMPARE(profile.samples().size(), 12);
        for (const CSurfaceProfile::sample_t& sample : profile.samples())
            QCOMPARE_GE(std::abs(sample.position.lon), 179.9995);
        QCOMPARE(profile.noDataLength(), 0.0);
        QCOMPARE_LT(std::abs(profile.classLengths().value(infoOf(kTags[0]).surfaceClass) - metres / 2), kBoundary);
        QCOMPARE_LT(std::abs(profile.classLengths().value(infoOf(kTags[1]).surfaceClass) - metres / 2), kBoundary);
    }

    void refusedInput_data()
    {
        QTest::addColumn<QList<polyline_t>>("polylines");
        QTest::addColumn<options_t>("options");
        QTest::addColumn<QString>("error");

        const QList<polyline_t> good{{at(0, 0), at(0, 100)}};
        options_t badLookup;
        badLookup.lookup = CSurfaceProfile::eLookupNone;
        options_t badTravel;
        badTravel.travel = CSurfaceProfile::travel_e(7);
        options_t badAccuracy;
        badAccuracy.gpsAccuracy = 0.0;
        options_t badMatchRadius;
        badMatchRadius.matchRadius = kNaN;
        QTest::newRow("step 0") << good << optionsOf(0.0, 25.0) << "invalid step 0";
        QTest::newRow("negative step") << good << optionsOf(-1.0, 25.0) << "invalid step -1";
        QTest::newRow("NaN step") << good << optionsOf(kNaN, 25.0) << "invalid step nan";
        QTest::newRow("radius 0") << good << optionsOf(kStep, 0.0) << "invalid radius 0";
        QTest::newRow("infinite radius") << good << optionsOf(kStep, kInf) << "invalid radius inf";
        QTest::newRow("no lookup") << good << badLookup << "invalid lookup 0";
        QTest::newRow("unknown travel mode") << good << badTravel << "invalid travel mode 7";
        QTest::newRow("GPS accuracy 0") << good << badAccuracy << "invalid GPS accuracy 0";
        QTest::newRow("NaN match radius") << good << badMatchRadius << "invalid radius nan";
        QTest::newRow("latitude beyond the pole") << QList<polyline_t>{{at(0, 0), {90.5, 10}}} << options_t() << "point 2 of polyline 1";
        QTest::newRow("longitude beyond 180") << QList<polyline_t>{{}, {{10, 180.5}}} << options_t() << "point 1 of polyline 2";
        QTest::newRow("NaN latitude") << QList<polyline_t>{{{kNaN, 10}, at(0, 0)}} << options_t() << "point 1 of polyline 1";
        // Half the globe at a millimetre would be twenty billion samples.
        QTest::newRow("too many samples") << QList<polyline_t>{{{0, 0}, {0, 179}}} << optionsOf(0.001, 25.0) << "at most 10000000";
    }

    void refusedInput()
    {
        QFETCH(QList<polyline_t>, polylines);
        QFETCH(options_t, options);
        QFETCH(QString, error);

        CSurfaceDb db(path);
        CSurfaceProfile profile;
        // An earlier result does not survive a refused one.
        QVERIFY(profile.compute(db, {{at(0, 0), at(0, 100)}}, {}));
        QVERIFY(!profile.compute(db, polylines, options));
        QVERIFY2(profile.errorString().contains(error), qPrintable(profile.errorString()));
        QVERIFY(profile.samples().isEmpty());
        QVERIFY(profile.stretches().isEmpty());
        QVERIFY(profile.classLengths().isEmpty());
        QCOMPARE(profile.length(), 0.0);
    }

    void lookupChoice_data()
    {
        QTest::addColumn<int>("lookup");
        QTest::addColumn<int>("travel");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<qint64>("way");

        const int any = CSurfaceProfile::eTravelAny;
        const int car = CSurfaceProfile::eTravelCar;
        QTest::newRow("cell: the sidewalk wins the tied votes")
            << int(CSurfaceProfile::eLookupCell) << any << describe(infoOf(kSidewalk)) << kSidewalkWay;
        QTest::newRow("nearest: the street the track is on")
            << int(CSurfaceProfile::eLookupNearest) << any << describe(infoOf(kStreet)) << kStreetWay;
        QTest::newRow("matched: the street the track is on")
            << int(CSurfaceProfile::eLookupMatched) << any << describe(infoOf(kStreet)) << kStreetWay;
        // A map cursor does not travel: a footway still answers.
        QTest::newRow("cell by car") << int(CSurfaceProfile::eLookupCell) << car << describe(infoOf(kSidewalk)) << kSidewalkWay;
    }

    void lookupChoice()
    {
        QFETCH(int, lookup);
        QFETCH(int, travel);
        QFETCH(QString, expected);
        QFETCH(qint64, way);

        QTemporaryDir local;
        const QString file = local.filePath("sidewalk.surface.sqlite");
        const QString error = write(file, {kStreet, kSidewalk}, sidewalkChunks());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        CSurfaceDb db(file);
        CSurfaceProfile profile;
        options_t options = optionsOf(kStep, 25.0, CSurfaceProfile::lookup_e(lookup));
        options.travel = CSurfaceProfile::travel_e(travel);
        QVERIFY2(profile.compute(db, {{at(0, 20), at(0, 300)}}, options), qPrintable(profile.errorString()));
        QCOMPARE(profile.samples().size(), 28);
        for (const CSurfaceProfile::sample_t& sample : profile.samples()) {
            QCOMPARE(int(sample.lookup), lookup);
            QCOMPARE(describe(sample.info), expected);
            QCOMPARE(sample.way, way);
        }
    }

    void failedQuery_data()
    {
        QTest::addColumn<int>("lookup");
        QTest::addColumn<int>("failing");
        QTest::addColumn<double>("north"); // of the track, on the fixture's road at 0

        QTest::newRow("cell") << int(CSurfaceProfile::eLookupCell) << int(CFailingLookup::eOperationCell) << 0.0;
        // 15 m off the road, in a row of cells without votes.
        QTest::newRow("the cell's nearest way") << int(CSurfaceProfile::eLookupCell) << int(CFailingLookup::eOperationNearest) << 15.0;
        QTest::newRow("nearest") << int(CSurfaceProfile::eLookupNearest) << int(CFailingLookup::eOperationNearest) << 0.0;
        QTest::newRow("matched") << int(CSurfaceProfile::eLookupMatched) << int(CFailingLookup::eOperationWayChunks) << 0.0;
    }

    void failedQuery()
    {
        QFETCH(int, lookup);
        QFETCH(int, failing);
        QFETCH(double, north);

        CSurfaceDb db(path);
        CFailingLookup broken(db, CFailingLookup::operation_e(failing), 3);
        CSurfaceProfile profile;
        QVERIFY(!profile.compute(broken, {{at(north, 100), at(north, 300)}}, optionsOf(kStep, 25.0, CSurfaceProfile::lookup_e(lookup))));
        QVERIFY2(profile.errorString().contains("disk I/O error"), qPrintable(profile.errorString()));
        QVERIFY(profile.samples().isEmpty());
        QVERIFY(profile.classLengths().isEmpty());
        QCOMPARE(profile.length(), 0.0);
    }

    void travelModes_data()
    {
        QTest::addColumn<QString>("highway");
        QTest::addColumn<QString>("modes"); // of any, car, bike, foot, ride, auto (undecided: every way)

        QTest::newRow("motorway") << "motorway"
                                  << "any car ride auto";
        QTest::newRow("trunk link") << "trunk_link"
                                    << "any car ride auto";
        QTest::newRow("primary") << "primary"
                                 << "any car bike foot ride auto";
        QTest::newRow("tertiary link") << "tertiary_link"
                                       << "any car bike foot ride auto";
        QTest::newRow("service") << "service"
                                 << "any car bike foot ride auto";
        QTest::newRow("road of unknown class") << "road"
                                               << "any car bike foot ride auto";
        QTest::newRow("cycleway") << "cycleway"
                                  << "any bike foot ride auto";
        QTest::newRow("track") << "track"
                               << "any bike foot ride auto";
        QTest::newRow("path") << "path"
                              << "any bike foot ride auto";
        QTest::newRow("footway") << "footway"
                                 << "any foot auto";
        QTest::newRow("steps") << "steps"
                               << "any foot auto";
        QTest::newRow("pedestrian area") << "pedestrian"
                                         << "any foot auto";
        QTest::newRow("bridleway") << "bridleway"
                                   << "any foot auto";
        QTest::newRow("under construction") << "construction"
                                            << "any auto";
        QTest::newRow("no value") << ""
                                  << "any auto";
        QTest::newRow("other capitals") << "Footway"
                                        << "any auto";
    }

    void travelModes()
    {
        QFETCH(QString, highway);
        QFETCH(QString, modes);

        QStringList open;
        const std::pair<CSurfaceProfile::travel_e, const char*> all[] = {{CSurfaceProfile::eTravelAny, "any"},
                                                                         {CSurfaceProfile::eTravelCar, "car"},
                                                                         {CSurfaceProfile::eTravelBike, "bike"},
                                                                         {CSurfaceProfile::eTravelFoot, "foot"},
                                                                         {CSurfaceProfile::eTravelRide, "ride"},
                                                                         {CSurfaceProfile::eTravelAuto, "auto"}};
        for (const auto& [travel, name] : all) {
            if (CSurfaceProfile::admits(travel, highway))
                open << name;
        }
        QCOMPARE(open.join(' '), modes);
    }

    void names_data()
    {
        QTest::addColumn<int>("travel");
        QTest::addColumn<QString>("key");
        QTest::newRow("auto") << int(CSurfaceProfile::eTravelAuto) << "auto";
        QTest::newRow("any") << int(CSurfaceProfile::eTravelAny) << "any";
        QTest::newRow("car") << int(CSurfaceProfile::eTravelCar) << "car";
        QTest::newRow("bike") << int(CSurfaceProfile::eTravelBike) << "bike";
        QTest::newRow("foot") << int(CSurfaceProfile::eTravelFoot) << "foot";
        QTest::newRow("ride") << int(CSurfaceProfile::eTravelRide) << "ride";
    }

    // Each travel mode has its key, which names it back, and a name of its
    // own to read; the lookups likewise; unknown keys name nothing.
    void names()
    {
        QFETCH(int, travel);
        QFETCH(QString, key);
        QCOMPARE(CSurfaceProfile::travelKey(CSurfaceProfile::travel_e(travel)), key);
        CSurfaceProfile::travel_e back = CSurfaceProfile::eTravelAny;
        QVERIFY(CSurfaceProfile::travelFromKey(key, back));
        QCOMPARE(int(back), travel);
        QVERIFY(!CSurfaceProfile::travelName(back).isEmpty());
        QVERIFY(!CSurfaceProfile::travelFromKey(key.toUpper(), back));

        QStringList lookups, names;
        for (const CSurfaceProfile::lookup_e lookup : {CSurfaceProfile::eLookupNone, CSurfaceProfile::eLookupCell,
                                                       CSurfaceProfile::eLookupNearest, CSurfaceProfile::eLookupMatched}) {
            CSurfaceProfile::lookup_e named = CSurfaceProfile::eLookupMatched;
            QVERIFY(CSurfaceProfile::lookupFromKey(CSurfaceProfile::lookupKey(lookup), named));
            QCOMPARE(named, lookup);
            lookups << CSurfaceProfile::lookupKey(lookup);
            names << CSurfaceProfile::lookupName(lookup);
        }
        QCOMPARE(lookups, (QStringList{"none", "cell", "nearest", "matched"}));
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 4);
        CSurfaceProfile::lookup_e unknown = CSurfaceProfile::eLookupCell;
        QVERIFY(!CSurfaceProfile::lookupFromKey(QStringLiteral("grid"), unknown));
        QCOMPARE(unknown, CSurfaceProfile::eLookupCell);
    }

    void invalidReader()
    {
        CSurfaceDb db(dir.filePath("missing.surface.sqlite"));
        QVERIFY(!db.isValid());
        CSurfaceProfile profile;
        QVERIFY(!profile.compute(db, {{at(0, 0), at(0, 100)}}, {}));
        QVERIFY2(profile.errorString().contains(db.errorString()), qPrintable(profile.errorString()));
        QVERIFY(profile.samples().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSurfaceProfile)
#include "tst_surfaceprofile.moc"
