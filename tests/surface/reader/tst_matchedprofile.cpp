// The matched profile on small databases whose ways are known: a track is put
// on the way it runs along, not on a way beside or across it; it breaks where
// no way is near or none joins on; the travel mode leaves ways out; sparse
// routes are matched along their whole length; the network is read along the
// track only, from one database or several read as one, and a corridor the
// track comes back to is not read again but answers as before. The sample
// walk of the README is matched on its real database.

#include "match/CRouteMatcher.h"
#include "CSurfaceDb.h"
#include "CSurfaceDbSet.h"
#include "CSurfaceProfile.h"
#include "CTrackFile.h"
#include "LookupFixture.h"
#include "SkipUnlessCi.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <random>

using namespace LookupFixture;

using polyline_t = CSurfaceProfile::polyline_t;
using wayMetres_t = QMap<qint64, double>; // metres per OSM way
Q_DECLARE_METATYPE(wayMetres_t)
Q_DECLARE_METATYPE(CSurfaceProfile::polyline_t)
Q_DECLARE_METATYPE(QList<chunk_t>)

#ifndef BRV_SURFACEDB_TOOL
#define BRV_SURFACEDB_TOOL ""
#endif

namespace {

const plane_t kPlane{{60.0, 10.0}};

CSurfaceProfile::point_t at(double north, double east)
{
    const point_t p = kPlane.at(north, east);
    return {p.lat, p.lon};
}

// A way through the points (north, east), cut into chunks of two segments
// that share their end nodes, as the builder cuts them.
void addWay(QList<chunk_t>& chunks, qint64 way, int tag, const QList<QPointF>& nodes)
{
    for (qsizetype i = 0; i + 1 < nodes.size(); i += 2) {
        QList<point_t> points;
        for (qsizetype k = i; k <= std::min(i + 2, nodes.size() - 1); ++k)
            points.append(kPlane.at(nodes[k].x(), nodes[k].y()));
        chunks.append({chunks.size() + 1, tag, blob(points), way});
    }
}

// The nodes of a straight way from (north, fromEast) east to toEast, one
// every `every` metres.
QList<QPointF> eastward(double north, double fromEast, double toEast, double every = 50.0)
{
    QList<QPointF> nodes;
    for (double east = fromEast; east < toEast; east += every)
        nodes.append({north, east});
    nodes.append({north, toEast});
    return nodes;
}

QList<QPointF> northward(double east, double fromNorth, double toNorth, double every = 50.0)
{
    QList<QPointF> nodes;
    for (double north = fromNorth; north < toNorth; north += every)
        nodes.append({north, east});
    nodes.append({toNorth, east});
    return nodes;
}

const tag_t kStreet{0, "residential", "asphalt", {}, {}};
const tag_t kSidewalk{1, "footway", "paving_stones", {}, "sidewalk"};
const tag_t kTrack{2, "track", "gravel", {}, {}};
const tag_t kPath{3, "path", "dirt", {}, {}};
const QList<tag_t> kTags{kStreet, kSidewalk, kTrack, kPath};

CSurfaceProfile::options_t matched(CSurfaceProfile::travel_e travel = CSurfaceProfile::eTravelAny)
{
    CSurfaceProfile::options_t options;
    options.lookup = CSurfaceProfile::eLookupMatched;
    options.travel = travel;
    options.gpsAccuracy = 5.0;
    return options;
}

// Metres north and east of the plane's origin.
QPointF metresAt(const CSurfaceProfile::point_t& p)
{
    const double kx = std::cos(kPlane.origin.lat * 0.017453292519943295) * kMetresPerDegree;
    return {(p.lat - kPlane.origin.lat) * kMetresPerDegree, (p.lon - kPlane.origin.lon) * kx};
}

// Metres of the profile per answering way, 0 for no data.
wayMetres_t metresByWay(const CSurfaceProfile& profile)
{
    wayMetres_t metres;
    for (const CSurfaceProfile::sample_t& sample : profile.samples())
        metres[sample.lookup == CSurfaceProfile::eLookupNone ? 0 : sample.way] += sample.length;
    return metres;
}

// Points every `every` metres east along the street at north 0, taken once a
// second at the speed (none without times); their noise across the street
// has the sigma, drawn with a fixed seed, each kept `keep` (0 to 1) from the
// one before as a receiver's error is.
polyline_t alongStreet(double length, double every, double speed, double sigma, double keep = 0.0)
{
    std::mt19937_64 random(20270105);
    std::normal_distribution<double> gauss(0.0, 1.0);
    polyline_t track;
    double noise = sigma * gauss(random);
    for (double east = 0.0; east <= length; east += every) {
        noise = keep * noise + std::sqrt(1.0 - keep * keep) * sigma * gauss(random);
        CSurfaceProfile::point_t p = at(noise, east);
        if (speed > 0.0)
            p.time = 1.7e9 + east / speed;
        track.append(p);
    }
    return track;
}

// The samples of a profile as the matcher's pieces, and the ways it answers
// them with (0 where it does not).
class CPieces : public CRouteMatcher::pieces_t
{
public:
    explicit CPieces(const QList<CSurfaceProfile::sample_t>& samples)
        : samples(samples)
        , ways(samples.size(), 0)
    {}

    qsizetype count() const override { return samples.size(); }
    double distance(qsizetype piece) const override { return samples[piece].distance; }
    geo_point_t position(qsizetype piece) const override { return samples[piece].position; }
    void answer(qsizetype piece, qint64 way, const CSurface::info_t&) override { ways[piece] = way; }

    QList<CSurfaceProfile::sample_t> samples;
    QList<qint64> ways;
};

// Passes every call on to a reader and counts the reads of way chunks, the
// queries a matcher makes for its network.
class CCountingLookup : public CSurfaceLookup
{
public:
    explicit CCountingLookup(CSurfaceLookup& inner)
        : inner(inner)
    {}

    bool isValid() const override { return inner.isValid(); }
    QString errorString() const override { return inner.errorString(); }
    bool cellAnswer(double lat, double lon, std::optional<answer_t>& answer) override { return inner.cellAnswer(lat, lon, answer); }
    bool nearestAnswer(double lat, double lon, double radius, std::optional<answer_t>& answer) override
    {
        return inner.nearestAnswer(lat, lon, radius, answer);
    }
    bool wayChunks(double minLat, double maxLat, double minLon, double maxLon, QList<wayChunk_t>& chunks) override
    {
        ++reads;
        return inner.wayChunks(minLat, maxLat, minLon, maxLon, chunks);
    }

    int reads = 0;

private:
    CSurfaceLookup& inner;
};

} // namespace

class TestMatchedProfile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // A database of the chunks, written afresh under a name of its own.
    QString database(const QString& name, const QList<chunk_t>& chunks)
    {
        const QString path = dir.filePath(name + ".surface.sqlite");
        const QString error = write(path, kTags, chunks);
        return error.isEmpty() ? path : QString();
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void junction_data()
    {
        QTest::addColumn<polyline_t>("track");
        QTest::addColumn<double>("alongMain"); // metres expected on each way
        QTest::addColumn<double>("alongCrossing");

        // The main street runs east 0..400, the crossing street north
        // -200..200 through the node at east 200.
        QTest::newRow("straight on") << polyline_t{at(0, 0), at(0, 400)} << 400.0 << 0.0;
        QTest::newRow("turning left") << polyline_t{at(0, 0), at(0, 200), at(200, 200)} << 200.0 << 200.0;
        QTest::newRow("crossing over") << polyline_t{at(-200, 200), at(200, 200)} << 0.0 << 400.0;
        // Off the nodes, 3 m to the side, as a receiver would put it.
        QTest::newRow("straight on, beside") << polyline_t{at(3, 0), at(3, 400)} << 400.0 << 0.0;
    }

    void junction()
    {
        QFETCH(polyline_t, track);
        QFETCH(double, alongMain);
        QFETCH(double, alongCrossing);

        QList<chunk_t> chunks;
        addWay(chunks, 10, kStreet.id, eastward(0, 0, 400));
        addWay(chunks, 20, kTrack.id, northward(200, -200, 200));
        const QString path = database("junction", chunks);
        QVERIFY(!path.isEmpty());
        CSurfaceDb db(path);
        CSurfaceProfile profile;
        QVERIFY2(profile.compute(db, {track}, matched()), qPrintable(profile.errorString()));
        const wayMetres_t metres = metresByWay(profile);
        // A piece sits on one way whole; the junction is a node of the
        // track, so no piece spans it.
        const double tolerance = 0.1;
        QCOMPARE_LT(std::abs(metres.value(10) - alongMain), tolerance);
        QCOMPARE_LT(std::abs(metres.value(20) - alongCrossing), tolerance);
        QCOMPARE(metres.value(0), 0.0);
        for (const CSurfaceProfile::sample_t& sample : profile.samples())
            QCOMPARE(sample.lookup, CSurfaceProfile::eLookupMatched);
    }

    void exactRoute_data()
    {
        QTest::addColumn<polyline_t>("track");
        QTest::addColumn<wayMetres_t>("expected");

        // Main street (10) east 0..400; a side street (20) north from it at
        // east 200 to 200 m, with a node 7 m up; a sidewalk (30) 7 m north of
        // the main street from east 0, joining the side street at that node;
        // a track (40) on from the side street's end north and then east.
        QTest::newRow("street, side street, track")
            << polyline_t{at(0, 0),     at(0, 50),    at(0, 100),   at(0, 150),   at(0, 200),   at(7, 200),   at(50, 200),
                          at(100, 200), at(150, 200), at(200, 200), at(300, 200), at(400, 200), at(400, 300), at(400, 400)}
            << wayMetres_t{{10, 200.0}, {20, 200.0}, {40, 400.0}};
        QTest::newRow("sidewalk, then the side street")
            << polyline_t{at(7, 0), at(7, 100), at(7, 190), at(7, 200), at(50, 200), at(100, 200)} << wayMetres_t{{30, 200.0}, {20, 93.0}};
        QTest::newRow("street on past the junction")
            << polyline_t{at(0, 100), at(0, 150), at(0, 200), at(0, 250), at(0, 400)} << wayMetres_t{{10, 300.0}};
    }

    void exactRoute()
    {
        QFETCH(polyline_t, track);
        QFETCH(wayMetres_t, expected);

        QList<chunk_t> chunks;
        addWay(chunks, 10, kStreet.id, eastward(0, 0, 400));
        addWay(chunks, 20, kStreet.id, {{0, 200}, {7, 200}, {50, 200}, {100, 200}, {150, 200}, {200, 200}});
        addWay(chunks, 30, kSidewalk.id, {{7, 0}, {7, 100}, {7, 190}, {7, 200}});
        addWay(chunks, 40, kTrack.id, {{200, 200}, {300, 200}, {400, 200}, {400, 300}, {400, 400}});
        const QString path = database("town", chunks);
        QVERIFY(!path.isEmpty());
        CSurfaceDb db(path);
        CSurfaceProfile profile;
        QVERIFY2(profile.compute(db, {track}, matched()), qPrintable(profile.errorString()));
        const wayMetres_t metres = metresByWay(profile);
        QCOMPARE(metres.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(std::abs(metres.value(it.key()) - it.value()) < 0.1,
                     qPrintable(QString("way %1: %2 m").arg(it.key()).arg(metres.value(it.key()))));
    }

    void offTheNetwork()
    {
        // The track leaves the street for a field and comes back: where no
        // way lies within the match radius the match breaks, the pieces out
        // there have no data, and it starts again on the street.
        QList<chunk_t> chunks;
        addWay(chunks, 10, kStreet.id, eastward(0, 0, 600));
        const QString path = database("field", chunks);
        QVERIFY(!path.isEmpty());
        CSurfaceDb db(path);
        CSurfaceProfile profile;
        const polyline_t track{at(0, 0), at(0, 200), at(150, 300), at(0, 400), at(0, 600)};
        QVERIFY2(profile.compute(db, {track}, matched()), qPrintable(profile.errorString()));

        const double radius = CSurfaceProfile::options_t().matchRadius;
        double far = 0.0;
        for (const CSurfaceProfile::sample_t& sample : profile.samples()) {
            const double north = metresAt(sample.position).x();
            if (north > radius) {
                far += sample.length;
                QCOMPARE(sample.lookup, CSurfaceProfile::eLookupNone);
                QCOMPARE(sample.way, 0);
            } else if (north < 1.0) {
                QCOMPARE(sample.lookup, CSurfaceProfile::eLookupMatched);
                QCOMPARE(sample.way, 10);
            }
        }
        // At most an observation's spacing on either side of the stretch
        // beyond the radius goes without data as well.
        QCOMPARE_GT(far, 100.0);
        QCOMPARE_GE(profile.noDataLength(), far);
        QCOMPARE_LT(profile.noDataLength(), far + 2 * 16.0);
        // One break, for want of a way, over the stretch without data and
        // the pieces near the street that the nearest way answers.
        QCOMPARE(profile.breaks().size(), 1);
        const CSurfaceProfile::break_t gap = profile.breaks().first();
        QCOMPARE(gap.reason, CSurfaceProfile::eBreakNoWay);
        QCOMPARE_GE(gap.to - gap.from, profile.noDataLength() - 1e-6);
        QCOMPARE_GT(gap.from, 200.0);
        QCOMPARE_LT(gap.to, profile.length() - 200.0);
    }

    void accuracyEstimate_data()
    {
        QTest::addColumn<double>("sigma"); // metres of noise across the street
        QTest::addColumn<double>("radius"); // the matching radius
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("keep"); // of the noise from one point to the next

        QTest::newRow("on the street: the least") << 0.0 << 50.0 << CSurfaceProfile::kMinGpsAccuracy << 0.0;
        QTest::newRow("3 m") << 3.0 << 50.0 << 3.0 << 0.0;
        QTest::newRow("6 m") << 6.0 << 50.0 << 6.0 << 0.0;
        QTest::newRow("12 m") << 12.0 << 50.0 << 12.0 << 0.0;
        QTest::newRow("80 m: the most") << 80.0 << 1000.0 << CSurfaceProfile::kMaxGpsAccuracy << 0.0;
        // Where the error wanders, the estimate grows by up to 40 %: in a
        // town a match follows it onto parallel ways, which hides some of it.
        QTest::newRow("6 m, wandering") << 6.0 << 50.0 << 6.0 * 1.3 << 0.95;
    }

    // A street alone: how far the points lie from it is their noise across
    // it, whose sigma the estimate finds; told a sigma, the match uses it.
    void accuracyEstimate()
    {
        QFETCH(double, sigma);
        QFETCH(double, radius);
        QFETCH(double, expected);
        QFETCH(double, keep);
        QList<chunk_t> chunks;
        addWay(chunks, 10, kStreet.id, eastward(0, -100, 3100));
        const QString path = database("noise", chunks);
        QVERIFY(!path.isEmpty());
        CSurfaceDb db(path);
        const polyline_t track = alongStreet(3000.0, keep > 0.0 ? 1.0 : 5.0, 0.0, sigma, keep);

        CSurfaceProfile::options_t options = matched();
        options.gpsAccuracy.reset();
        options.matchRadius = radius;
        CSurfaceProfile profile;
        QVERIFY2(profile.compute(db, {track}, options), qPrintable(profile.errorString()));
        QVERIFY(profile.gpsAccuracyEstimated());
        // The median of some hundred points, a few percent off by chance.
        QCOMPARE_LT(std::abs(profile.gpsAccuracyUsed() - expected), 0.15 * expected);
        QCOMPARE(metresByWay(profile).keys(), QList<qint64>{10});

        options.gpsAccuracy = 7.5;
        QVERIFY2(profile.compute(db, {track}, options), qPrintable(profile.errorString()));
        QVERIFY(!profile.gpsAccuracyEstimated());
        QCOMPARE(profile.gpsAccuracyUsed(), 7.5);
    }

    void travelFromSpeed_data()
    {
        QTest::addColumn<double>("speed"); // metres per second, 0 for no times
        QTest::addColumn<int>("disorder"); // every this many points a time goes back, 0 never
        QTest::addColumn<int>("stops"); // seconds standing still each minute
        QTest::addColumn<int>("expected");

        QTest::newRow("walk") << 1.3 << 0 << 0 << int(CSurfaceProfile::eTravelFoot);
        QTest::newRow("brisk walk") << 2.2 << 0 << 0 << int(CSurfaceProfile::eTravelFoot);
        QTest::newRow("ride") << 4.5 << 0 << 0 << int(CSurfaceProfile::eTravelBike);
        QTest::newRow("quick ride") << 5.5 << 0 << 0 << int(CSurfaceProfile::eTravelBike);
        QTest::newRow("fast ride or slow drive") << 7.0 << 0 << 0 << int(CSurfaceProfile::eTravelRide);
        QTest::newRow("town drive") << 8.0 << 0 << 0 << int(CSurfaceProfile::eTravelCar);
        QTest::newRow("drive") << 14.0 << 0 << 0 << int(CSurfaceProfile::eTravelCar);
        QTest::newRow("drive, stopping at lights") << 14.0 << 0 << 40 << int(CSurfaceProfile::eTravelCar);
        QTest::newRow("walk, resting") << 1.3 << 0 << 30 << int(CSurfaceProfile::eTravelFoot);
        QTest::newRow("ride, clock going back") << 4.5 << 7 << 0 << int(CSurfaceProfile::eTravelBike);
        QTest::newRow("no times: every way") << 0.0 << 0 << 0 << int(CSurfaceProfile::eTravelAny);
    }

    // The travel mode follows from the median speed of the moving stretches
    // of a track; standing still and times out of order do not sway it.
    void travelFromSpeed()
    {
        QFETCH(double, speed);
        QFETCH(int, disorder);
        QFETCH(int, stops);
        QFETCH(int, expected);
        QList<chunk_t> chunks;
        addWay(chunks, 10, kStreet.id, eastward(0, -100, 5100));
        const QString path = database("speed", chunks);
        QVERIFY(!path.isEmpty());
        CSurfaceDb db(path);
        // One point a second; in each minute the last `stops` seconds stand
        // at the place reached.
        polyline_t track;
        double east = 0.0;
        for (int second = 0; east < 5000.0 && second < 4000; ++second) {
            const bool standing = second % 60 >= 60 - stops;
            if (!standing)
                east += speed > 0.0 ? speed : 2.0;
            CSurfaceProfile::point_t p = at(0.5, std::min(east, 5000.0));
            if (speed > 0.0)
                p.time = 1.7e9 + second - (disorder > 0 && second % disorder == 0 ? 3.0 : 0.0);
            track.append(p);
        }

        CSurfaceProfile::options_t options = matched();
        options.travel = CSurfaceProfile::eTravelAuto;
        CSurfaceProfile profile;
        QVERIFY2(profile.compute(db, {track}, options), qPrintable(profile.errorString()));
        QVERIFY(profile.travelEstimated());
        QCOMPARE(int(profile.travelUsed()), expected);
        // Windows that take in part of a stop are slower.
        if (speed > 0.0 && stops == 0)
            QCOMPARE_LT(std::abs(profile.medianSpeed() - speed), 0.03 * speed);
        else if (speed > 0.0)
            QCOMPARE_LE(profile.medianSpeed(), speed * 1.03);
        else
            QVERIFY(std::isnan(profile.medianSpeed()));
        QCOMPARE(metresByWay(profile).keys(), QList<qint64>{10});

        // Told, the mode is the one told.
        options.travel = CSurfaceProfile::eTravelFoot;
        QVERIFY2(profile.compute(db, {track}, options), qPrintable(profile.errorString()));
        QVERIFY(!profile.travelEstimated());
        QCOMPARE(profile.travelUsed(), CSurfaceProfile::eTravelFoot);
    }

    void repeatedPoint_data()
    {
        QTest::addColumn<int>("points");
        QTest::newRow("two") << 2;
        QTest::newRow("five") << 5;
    }

    // A track of one point repeated is answered at that point, and breaks
    // nothing.
    void repeatedPoint()
    {
        QFETCH(int, points);
        QList<chunk_t> chunks;
        addWay(chunks, 10, kStreet.id, eastward(0, 0, 200));
        const QString path = database("point", chunks);
        QVERIFY(!path.isEmpty());
        CSurfaceDb db(path);
        const polyline_t track(points, at(3, 120));
        CSurfaceProfile profile;
        QVERIFY2(profile.compute(db, {track}, CSurfaceProfile::options_t()), qPrintable(profile.errorString()));
        QCOMPARE(profile.samples().size(), points - 1);
        for (const CSurfaceProfile::sample_t& sample : profile.samples()) {
            QVERIFY(sample.lookup != CSurfaceProfile::eLookupNone);
            QCOMPARE(sample.way, 10);
        }
        QVERIFY(profile.breaks().isEmpty());
    }

    void notJoined()
    {
        // Two streets end 5 m apart without a shared node: no route joins
        // them, so the match breaks between them and starts again on the
        // second. An observation or two behind the gap may still hold on to
        // the end of the first. The pieces across the break take the nearest
        // way, and the break is listed as one without a route.
        QList<chunk_t> chunks;
        addWay(chunks, 10, kStreet.id, eastward(0, 0, 200));
        addWay(chunks, 20, kStreet.id, eastward(0, 205, 400));
        const QString path = database("gap", chunks);
        QVERIFY(!path.isEmpty());
        CSurfaceDb db(path);
        CSurfaceProfile profile;
        QVERIFY2(profile.compute(db, {{at(0, 0), at(0, 400)}}, matched()), qPrintable(profile.errorString()));

        const double holdOn = 3 * 16.0;
        double nearest = 0.0;
        for (const CSurfaceProfile::sample_t& sample : profile.samples()) {
            const double east = metresAt(sample.position).y();
            QVERIFY2(sample.lookup != CSurfaceProfile::eLookupNone, qPrintable(QString::number(east)));
            if (sample.lookup == CSurfaceProfile::eLookupNearest)
                nearest += sample.length;
            const qint64 expected = east < 202.5 ? 10 : 20;
            if (sample.lookup == CSurfaceProfile::eLookupNearest || east < 200.0 || east > 205.0 + holdOn)
                QCOMPARE(sample.way, expected);
            else
                QVERIFY2(sample.way != 20 || east > 205.0, qPrintable(QString::number(east)));
        }
        QCOMPARE_GT(nearest, 0.0);
        QCOMPARE(profile.noDataLength(), 0.0);
        QCOMPARE(profile.breaks().size(), 1);
        const CSurfaceProfile::break_t gap = profile.breaks().first();
        QCOMPARE(gap.reason, CSurfaceProfile::eBreakNoRoute);
        QCOMPARE_GT(gap.from, 200.0 - 16.0);
        QCOMPARE_LT(gap.from, 205.0 + holdOn);
        QCOMPARE_GT(gap.to, 200.0);
        QCOMPARE_LT(gap.to, 205.0 + holdOn + 16.0);
        QCOMPARE_LT(std::abs(gap.to - gap.from - nearest), 1e-6);

        // No piece goes without data where a map cursor finds a way.
        CSurfaceProfile cell;
        CSurfaceProfile::options_t options;
        options.lookup = CSurfaceProfile::eLookupCell;
        QVERIFY2(cell.compute(db, {{at(0, 0), at(0, 400)}}, options), qPrintable(cell.errorString()));
        QCOMPARE(cell.samples().size(), profile.samples().size());
        for (qsizetype i = 0; i < cell.samples().size(); ++i)
            QVERIFY(cell.samples()[i].lookup == CSurfaceProfile::eLookupNone || profile.samples()[i].lookup != CSurfaceProfile::eLookupNone);
    }

    void travelMode_data()
    {
        QTest::addColumn<int>("travel");
        QTest::addColumn<double>("north"); // of the track
        QTest::addColumn<qint64>("way");

        // A street, and its sidewalk 6 m north of it, joined nowhere: the
        // track is put on the one it runs along, unless its travel mode
        // leaves that one out.
        QTest::newRow("on the sidewalk") << int(CSurfaceProfile::eTravelAny) << 6.0 << qint64(20);
        QTest::newRow("on the street") << int(CSurfaceProfile::eTravelAny) << 0.0 << qint64(10);
        QTest::newRow("on the sidewalk, on foot") << int(CSurfaceProfile::eTravelFoot) << 6.0 << qint64(20);
        QTest::newRow("on the sidewalk by car: no footway") << int(CSurfaceProfile::eTravelCar) << 6.0 << qint64(10);
        QTest::newRow("on the sidewalk by bike: no footway") << int(CSurfaceProfile::eTravelBike) << 6.0 << qint64(10);
    }

    void travelMode()
    {
        QFETCH(int, travel);
        QFETCH(double, north);
        QFETCH(qint64, way);

        QList<chunk_t> chunks;
        addWay(chunks, 10, kStreet.id, eastward(0, 0, 300));
        addWay(chunks, 20, kSidewalk.id, eastward(6, 0, 300));
        const QString path = database("sidewalk", chunks);
        QVERIFY(!path.isEmpty());
        CSurfaceDb db(path);
        CSurfaceProfile profile;
        QVERIFY2(profile.compute(db, {{at(north, 20), at(north, 280)}}, matched(CSurfaceProfile::travel_e(travel))),
                 qPrintable(profile.errorString()));
        QVERIFY(!profile.samples().isEmpty());
        for (const CSurfaceProfile::sample_t& sample : profile.samples()) {
            QCOMPARE(sample.lookup, CSurfaceProfile::eLookupMatched);
            QCOMPARE(sample.way, way);
        }
    }

    void sparseRoute_data()
    {
        QTest::addColumn<polyline_t>("track");
        QTest::addColumn<double>("length");

        // A planner's route has points only where the street bends: the
        // street runs 1.5 km east with a node every 100 m, then 500 m north;
        // a path runs beside it 30 m north, joined to nothing.
        QTest::newRow("one long segment") << polyline_t{at(0, 0), at(0, 1500)} << 1500.0;
        QTest::newRow("round the bend") << polyline_t{at(0, 0), at(0, 1500), at(500, 1500)} << 2000.0;
    }

    void sparseRoute()
    {
        QFETCH(polyline_t, track);
        QFETCH(double, length);

        QList<chunk_t> chunks;
        QList<QPointF> street = eastward(0, 0, 1500, 100);
        street.append(northward(1500, 100, 500, 100));
        addWay(chunks, 10, kStreet.id, street);
        addWay(chunks, 20, kPath.id, eastward(30, 0, 1500, 100));
        const QString path = database("sparse", chunks);
        QVERIFY(!path.isEmpty());
        CSurfaceDb db(path);
        CSurfaceProfile profile;
        QVERIFY2(profile.compute(db, {track}, matched()), qPrintable(profile.errorString()));
        QCOMPARE_LT(std::abs(profile.length() - length), 0.1);
        const wayMetres_t metres = metresByWay(profile);
        QCOMPARE(metres.keys(), QList<qint64>{10});
        QCOMPARE_LT(std::abs(metres.value(10) - length), 0.1);
    }

    void chunksNoBuilderWrites()
    {
        // Beside the street: a chunk of one node, one of an odd number of
        // values, one of a repeated node and one whose tag has no row. None
        // joins the network in a way that moves the track off the street,
        // and nothing breaks.
        QList<chunk_t> chunks;
        addWay(chunks, 10, kStreet.id, eastward(0, 0, 300));
        const QByteArray oneNode = blob({kPlane.at(5, 100)});
        chunks.append({chunks.size() + 1, kPath.id, oneNode, 20});
        chunks.append({chunks.size() + 1, kPath.id, blob({kPlane.at(5, 100), kPlane.at(5, 200)}) + QByteArray(4, '\1'), 21});
        chunks.append({chunks.size() + 1, kPath.id, blob({kPlane.at(4, 150), kPlane.at(4, 150)}), 22});
        chunks.append({chunks.size() + 1, 99, blob({kPlane.at(3, 0), kPlane.at(3, 300)}), 23});
        const QString path = database("odd", chunks);
        QVERIFY(!path.isEmpty());
        CSurfaceDb db(path);
        CSurfaceProfile profile;
        QVERIFY2(profile.compute(db, {{at(0, 10), at(0, 290)}}, matched()), qPrintable(profile.errorString()));
        QCOMPARE(metresByWay(profile).keys(), QList<qint64>{10});
    }

    void acrossTheAntimeridian_data()
    {
        QTest::addColumn<QList<chunk_t>>("chunks");
        QTest::addColumn<QList<qint64>>("ways");
        // One chunk whose box spans every longitude.
        QTest::newRow("one way across") << QList<chunk_t>{{1, kStreet.id, blob({{0, 179.998}, {0, 179.999}, {0, -179.999}, {0, -179.998}}), 10}}
                                        << QList<qint64>{10};
        // Split at the meridian as OSM maps it: one way ends at 180, the
        // next starts at -180, the same place.
        QTest::newRow("split at 180") << QList<chunk_t>{{1, kStreet.id, blob({{0, 179.998}, {0, 179.999}, {0, 180.0}}), 10},
                                                        {2, kStreet.id, blob({{0, -180.0}, {0, -179.999}, {0, -179.998}}), 20}}
                                      << QList<qint64>{10, 20};
    }

    // A track along a street over the 180th meridian is matched to it all
    // the way, without a break.
    void acrossTheAntimeridian()
    {
        QFETCH(QList<chunk_t>, chunks);
        QFETCH(QList<qint64>, ways);
        const QString path = database(QString(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')), chunks);
        QVERIFY(!path.isEmpty());
        CSurfaceDb db(path);
        CSurfaceProfile profile;
        QVERIFY2(profile.compute(db, {{{0.0, 179.9985}, {0.0, -179.9985}}}, matched()), qPrintable(profile.errorString()));
        QCOMPARE_LT(std::abs(profile.length() - 0.003 * kMetresPerDegree), 0.01);
        QCOMPARE(metresByWay(profile).keys(), ways);
        for (const CSurfaceProfile::sample_t& sample : profile.samples())
            QCOMPARE(sample.lookup, CSurfaceProfile::eLookupMatched);
        QVERIFY(profile.breaks().isEmpty());
    }

    void acrossTwoDatabases()
    {
        // One street in two files that meet at its node at east 200, each
        // numbering its chunks from 1: read as one, the street is matched
        // through from end to end.
        QList<chunk_t> west, east;
        addWay(west, 10, kStreet.id, eastward(0, 0, 200));
        addWay(east, 10, kStreet.id, eastward(0, 200, 400));
        const QString westPath = database("west", west);
        const QString eastPath = database("east", east);
        QVERIFY(!westPath.isEmpty() && !eastPath.isEmpty());
        CSurfaceDbSet set({westPath, eastPath});
        QVERIFY2(set.isValid(), qPrintable(set.errorString()));
        CSurfaceProfile profile;
        QVERIFY2(profile.compute(set, {{at(0, 10), at(0, 390)}}, matched()), qPrintable(profile.errorString()));
        const wayMetres_t metres = metresByWay(profile);
        QCOMPARE(metres.keys(), QList<qint64>{10});
        QCOMPARE_LT(std::abs(metres.value(10) - 380.0), 0.1);
    }

    void corridor()
    {
        // A street of 20 km, 200 chunks of 100 m: matching it holds the
        // network of a few hundred metres around the track at a time, not
        // what lies behind.
        QList<chunk_t> chunks;
        addWay(chunks, 10, kStreet.id, eastward(0, 0, 20000));
        const QString path = database("long", chunks);
        QVERIFY(!path.isEmpty());
        CSurfaceDb db(path);
        CSurfaceProfile profile;
        const polyline_t track{at(0, 0), at(0, 20000)};
        QVERIFY2(profile.compute(db, {track}, matched()), qPrintable(profile.errorString()));
        QCOMPARE(metresByWay(profile).keys(), QList<qint64>{10});

        CRouteMatcher matcher(db, TravelModes::eAny, 5.0, 50.0);
        CPieces pieces(profile.samples());
        QVERIFY(matcher.match(track, 0.0, pieces, 0));
        QCOMPARE(pieces.ways, QList<qint64>(profile.samples().size(), 10));
        QCOMPARE_GT(matcher.peakChunks(), 0);
        QCOMPARE_LT(matcher.peakChunks(), 10);
    }

    void largeRadius_data()
    {
        QTest::addColumn<double>("north"); // metres of the track from the street
        QTest::addColumn<double>("radius");
        QTest::addColumn<qint64>("way"); // the answer, 0 for none

        QTest::newRow("on the street, 100 m") << 2.0 << 100.0 << qint64(10);
        QTest::newRow("on the street, 200 km") << 2.0 << 200000.0 << qint64(10);
        QTest::newRow("1.5 km off, 200 km") << 1500.0 << 200000.0 << qint64(10);
        QTest::newRow("5 km off, 200 km: beyond the 2 km the matcher looks") << 5000.0 << 200000.0 << qint64(0);
    }

    // However large the matching radius, the network read follows the ways
    // near the track: on the street it reads what a radius of 100 m reads,
    // and off it no more than a corridor of 2 km around it.
    void largeRadius()
    {
        QFETCH(double, north);
        QFETCH(double, radius);
        QFETCH(qint64, way);
        QList<chunk_t> chunks;
        addWay(chunks, 10, kStreet.id, eastward(0, 0, 1000));
        const QString path = database("radius", chunks);
        QVERIFY(!path.isEmpty());
        CSurfaceDb db(path);
        const polyline_t track{at(north, 100), at(north, 900)};
        auto readsWith = [&](double metres, CSurfaceProfile& profile) {
            CCountingLookup counting(db);
            CSurfaceProfile::options_t options = matched();
            options.matchRadius = metres;
            return profile.compute(counting, {track}, options) ? counting.reads : -1;
        };
        CSurfaceProfile profile;
        const int reads = readsWith(radius, profile);
        QCOMPARE_GT(reads, 0);
        // Tiles of 150 m over a square of 2 km plus a margin either side of
        // an 800 m track.
        QCOMPARE_LT(reads, (2 * 2025 / 150 + 2) * ((2 * 2025 + 800) / 150 + 2));
        if (north < 100.0) {
            CSurfaceProfile near;
            QCOMPARE(readsWith(100.0, near), reads);
        }
        for (const CSurfaceProfile::sample_t& sample : profile.samples())
            QCOMPARE(sample.lookup == CSurfaceProfile::eLookupNone ? 0 : sample.way, way);
    }

    void revisitedCorridor()
    {
        // Two laps of a square of four ways, a sidewalk beside the first: the
        // second lap finds the tiles the first let go of in the cache, reads
        // nothing more, and answers as the first did.
        QList<chunk_t> chunks;
        addWay(chunks, 10, kStreet.id, eastward(0, 0, 1000));
        addWay(chunks, 15, kSidewalk.id, eastward(8, 0, 1000));
        addWay(chunks, 20, kTrack.id, northward(1000, 0, 1000));
        addWay(chunks, 30, kStreet.id, eastward(1000, 0, 1000));
        addWay(chunks, 40, kPath.id, northward(0, 0, 1000));
        const QString path = database("square", chunks);
        QVERIFY(!path.isEmpty());
        CSurfaceDb db(path);
        const polyline_t lap{at(0, 0), at(0, 1000), at(1000, 1000), at(1000, 0), at(0, 0)};
        polyline_t twice = lap;
        twice.append(lap.mid(1));

        CCountingLookup once(db);
        CSurfaceProfile one;
        QVERIFY2(one.compute(once, {lap}, matched()), qPrintable(one.errorString()));
        CCountingLookup again(db);
        CSurfaceProfile two;
        QVERIFY2(two.compute(again, {twice}, matched()), qPrintable(two.errorString()));

        QCOMPARE_GT(once.reads, 20);
        QCOMPARE(again.reads, once.reads);
        const wayMetres_t oneLap = metresByWay(one);
        const wayMetres_t twoLaps = metresByWay(two);
        QCOMPARE(oneLap.keys(), (QList<qint64>{10, 20, 30, 40}));
        QCOMPARE(twoLaps.keys(), oneLap.keys());
        for (auto it = oneLap.cbegin(); it != oneLap.cend(); ++it)
            QVERIFY2(std::abs(twoLaps.value(it.key()) - 2 * it.value()) < 1.0,
                     qPrintable(QString("way %1: %2 m, one lap %3 m").arg(it.key()).arg(twoLaps.value(it.key())).arg(it.value())));
    }

    void sampleWalk_data()
    {
        QTest::addColumn<int>("lookup");
        QTest::addColumn<QStringList>("classes"); // km paved, semi-paved, unpaved
        QTest::addColumn<double>("paths"); // metres of the way type "path"
        QTest::addColumn<bool>("followed"); // every piece on the way walked

        // The walk follows Fjordvegen (w1), Skulevegen (w2) and the farm
        // tracks (w12, w13, w14). The sidewalk of Fjordvegen (w8) runs 11 m
        // north of it and crosses Skulevegen without a shared node: it wins
        // the votes of the cells there, the README's 18 m of "path".
        QTest::newRow("cell") << int(CSurfaceProfile::eLookupCell) << QStringList{"0.222", "0.123", "0.200"} << 18.0 << false;
        QTest::newRow("matched") << int(CSurfaceProfile::eLookupMatched) << QStringList{"0.231", "0.114", "0.200"} << 0.0 << true;
    }

    void sampleWalk()
    {
        QFETCH(int, lookup);
        QFETCH(QStringList, classes);
        QFETCH(double, paths);
        QFETCH(bool, followed);

        if (QString(BRV_SURFACEDB_TOOL).isEmpty())
            BRV_SKIP_UNLESS_CI("the brv_surfacedb tool is not part of this build");
        const QString osmium = QStandardPaths::findExecutable("osmium");
        if (osmium.isEmpty())
            BRV_SKIP_UNLESS_CI("osmium-tool, which turns the sample's text into an extract, is not installed");
        const QString extract = dir.filePath("kvernvik.osm.pbf");
        const QString path = dir.filePath("Kvernvik.surface.sqlite");
        if (!QFileInfo::exists(path)) {
            QProcess cat;
            cat.start(osmium, {"cat", QString(BRV_SAMPLE_DIR) + "/kvernvik.opl", "--overwrite", "-o", extract});
            QVERIFY(cat.waitForFinished(60000));
            QCOMPARE(cat.exitCode(), 0);
            QProcess tool;
            tool.start(BRV_SURFACEDB_TOOL, {"-q", extract, path});
            QVERIFY(tool.waitForFinished(60000));
            QCOMPARE(tool.exitCode(), 0);
        }
        CTrackFile walk;
        QVERIFY2(walk.read(QString(BRV_SAMPLE_DIR) + "/kvernvik-walk.gpx"), qPrintable(walk.errorString()));
        QCOMPARE(walk.polylines().size(), 1);
        CSurfaceDb db(path);
        QVERIFY2(db.isValid(), qPrintable(db.errorString()));
        CSurfaceProfile::options_t options;
        options.lookup = CSurfaceProfile::lookup_e(lookup);
        CSurfaceProfile profile;
        QVERIFY2(profile.compute(db, walk.polylines(), options), qPrintable(profile.errorString()));

        // As the README's table prints them.
        const auto km = [&](CSurface::class_e c) { return QString::number(profile.classLengths().value(c) / 1000.0, 'f', 3); };
        QCOMPARE(QStringList({km(CSurface::eClassPaved), km(CSurface::eClassSemiPaved), km(CSurface::eClassUnpaved)}), classes);
        QCOMPARE_LT(std::abs(profile.wayTypeLengths().value(CSurface::eWayTypePath) - paths), 0.5);
        QCOMPARE(profile.noDataLength(), 0.0);
        if (!followed)
            return;
        // The way under each of the walk's ten segments.
        const QList<qint64> ways{1, 2, 2, 12, 12, 13, 13, 13, 14, 14};
        const polyline_t& line = walk.polylines().first();
        QCOMPARE(line.size(), ways.size() + 1);
        double end = 0.0;
        qsizetype segment = -1;
        for (const CSurfaceProfile::sample_t& sample : profile.samples()) {
            while (sample.distance > end) {
                ++segment;
                end += CSurfaceDb::distance(line[segment].lat, line[segment].lon, line[segment + 1].lat, line[segment + 1].lon);
            }
            QCOMPARE(sample.lookup, CSurfaceProfile::eLookupMatched);
            QCOMPARE(sample.way, ways[segment]);
        }
        QCOMPARE(segment, ways.size() - 1);
    }
};

QTEST_GUILESS_MAIN(TestMatchedProfile)
#include "tst_matchedprofile.moc"
