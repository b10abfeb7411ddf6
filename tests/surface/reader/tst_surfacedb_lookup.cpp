// Rectangle queries, the grid, the cell lookup with its votes and cache, and
// the nearest-way lookup, on small databases written in the tests and on
// databases the tool builds from real extracts.

#include "CSurfaceDb.h"
#include "SurfaceDbTestAccess.h"
#include "LookupFixture.h"
#include "SkipUnlessCi.h"
#include "SurfaceDbFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <array>
#include <cmath>
#include <limits>

using namespace LookupFixture;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A way for a fixture: its tag and nodes in metres north and east of the
// fixture's origin; tail is appended to the blob as it stands.
struct way_t
{
    int tag = 0;
    QList<QPointF> nodes; // x = north, y = east
    QByteArray tail;
};

// The tags every fixture holds. Rows 2 and 3 classify alike (way type
// "other" with different highway values) and still count apart.
const QList<tag_t>& fixtureTags()
{
    static const QList<tag_t> tags = {
        {0, "residential", "asphalt", {}, {}}, {1, "track", "gravel", {}, {}}, {2, "bogus1", "asphalt", {}, {}},
        {3, "bogus2", "asphalt", {}, {}},      {4, "path", "dirt", {}, {}},
    };
    return tags;
}

// A tag id without a row in tags.
constexpr int kNoRow = 99;

QString expected(int tag)
{
    if (tag < 0 || tag >= fixtureTags().size())
        return describe(std::nullopt);
    return describe(infoOf(fixtureTags()[tag]));
}

// The centre of the cell (260573, 29896), so that metres around it stay in
// that cell: it is 20.2 m from south to north and 21.5 m from west to east.
const plane_t kCellPlane{{260573.0 / 5500, 29896.0 / 3500}};
// On the equator distances mirror exactly: -x and x round alike.
const plane_t kEquator{{0, 0}};

QList<chunk_t> chunksOf(const plane_t& plane, const QList<way_t>& ways)
{
    QList<chunk_t> chunks;
    for (const way_t& way : ways) {
        QList<point_t> nodes;
        for (const QPointF& node : way.nodes)
            nodes.append(plane.at(node.x(), node.y()));
        chunks.append({chunks.size() + 1, way.tag, blob(nodes) + way.tail});
    }
    return chunks;
}

// Lets a test look at the cell cache, and take the reader's SQL away: a
// lookup that still runs a query afterwards fails and sets the error text.
class CProbe : public CSurfaceDb
{
public:
    using CSurfaceDb::CSurfaceDb;

    void cutSql() { CSurfaceDbTestAccess::cutSql(*this); }
    const shared_t* sharedData() const { return CSurfaceDbTestAccess::shared(*this).get(); }

    qsizetype cachedCells()
    {
        const auto shared = CSurfaceDbTestAccess::shared(*this);
        const QMutexLocker lock(&shared->cellMutex);
        return shared->cells.size();
    }

    std::optional<int> cachedCell(double lat, double lon)
    {
        qint64 cx = 0;
        qint64 cy = 0;
        cell(lat, lon, cx, cy);
        const auto shared = CSurfaceDbTestAccess::shared(*this);
        const QMutexLocker lock(&shared->cellMutex);
        const auto hit = shared->cells.constFind({cx, cy});
        if (hit == shared->cells.constEnd())
            return std::nullopt;
        return hit->position;
    }

    void forgetCells()
    {
        const auto shared = CSurfaceDbTestAccess::shared(*this);
        const QMutexLocker lock(&shared->cellMutex);
        shared->cells.clear();
    }
};

// Point-to-segment distance in metres on the flat plane around (lat, lon)
// in which the nearest-way lookup measures, written out as vector algebra.
double planeDistance(double lat, double lon, double latA, double lonA, double latB, double lonB)
{
    const double metresNorth = kMetresPerDegree;
    const double metresEast = std::cos(lat * M_PI / 180) * kMetresPerDegree;
    auto wrap = [](double degrees) { return std::remainder(degrees, 360.0); };
    const double px = wrap(lonA - lon) * metresEast;
    const double py = (latA - lat) * metresNorth;
    const double ux = wrap(lonB - lonA) * metresEast;
    const double uy = (latB - latA) * metresNorth;
    const double length2 = ux * ux + uy * uy;
    double along = 0;
    if (length2 > 0)
        along = std::clamp(-(px * ux + py * uy) / length2, 0.0, 1.0);
    return std::sqrt((px + along * ux) * (px + along * ux) + (py + along * uy) * (py + along * uy));
}

struct realChunk_t
{
    int tag = 0;
    QList<point_t> nodes;
    double minLat = 0, maxLat = 0, minLon = 0, maxLon = 0;
};

} // namespace

Q_DECLARE_METATYPE(QList<way_t>)

class TestSurfaceDbLookup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    int files = 0;

    // A new file for every fixture: readers of one path share their cells.
    QString write(const QList<chunk_t>& chunks)
    {
        const QString path = dir.filePath(QString("lookup-%1.sqlite").arg(++files));
        const QString error = LookupFixture::write(path, fixtureTags(), chunks);
        return error.isEmpty() ? path : QString();
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void cell_data();
    void cell();
    void cellBounds_data();
    void cellBounds();
    void distance_data();
    void distance();
    void query_data();
    void query();
    void unusableReader_data();
    void unusableReader();
    void vote_data();
    void vote();
    void cellAnswersAlike_data();
    void cellAnswersAlike();
    void meridianSegment_data();
    void meridianSegment();
    void longSegment_data();
    void longSegment();
    void cachedCellRunsNoSql_data();
    void cachedCellRunsNoSql();
    void cacheBound();
    void nearest_data();
    void nearest();
    void nearestWrapsAround_data();
    void nearestWrapsAround();
    void badInput_data();
    void badInput();
    void realData_data();
    void realData();
};

void TestSurfaceDbLookup::cell_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<qint64>("cx");
    QTest::addColumn<qint64>("cy");

    // The products of these rows are exact halves: ties go to the even cell.
    QTest::newRow("tie 2.5 to even") << 2.5 / 5500 << 0.0 << qint64(2) << qint64(0);
    QTest::newRow("tie 4.5 to even") << 4.5 / 5500 << 0.0 << qint64(4) << qint64(0);
    QTest::newRow("tie -2.5 to even") << -2.5 / 5500 << 0.0 << qint64(-2) << qint64(0);
    QTest::newRow("tie 260572.5 to even") << 260572.5 / 5500 << 0.0 << qint64(260572) << qint64(0);
    QTest::newRow("longitude tie 2.5") << 0.0 << 2.5 / 3500 << qint64(0) << qint64(2);
    QTest::newRow("longitude tie 10.5") << 0.0 << 10.5 / 3500 << qint64(0) << qint64(10);
    QTest::newRow("zurich") << 47.3769 << 8.5417 << qint64(260573) << qint64(29896);
    QTest::newRow("south-west") << -33.9 << -70.7 << qint64(-186450) << qint64(-247450);
    QTest::newRow("north pole, meridian") << 90.0 << 180.0 << qint64(495000) << qint64(630000);
    QTest::newRow("south pole, meridian") << -90.0 << -180.0 << qint64(-495000) << qint64(-630000);
    // Out of range: defined, never undefined behaviour.
    QTest::newRow("NaN") << kNaN << kNaN << qint64(0) << qint64(0);
    QTest::newRow("infinite") << kInf << -kInf << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::min();
    QTest::newRow("huge") << 1e300 << -1e300 << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::min();
}

void TestSurfaceDbLookup::cell()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(qint64, cx);
    QFETCH(qint64, cy);

    qint64 x = -1;
    qint64 y = -1;
    CSurfaceDb::cell(lat, lon, x, y);
    QCOMPARE(x, cx);
    QCOMPARE(y, cy);
}

void TestSurfaceDbLookup::cellBounds_data()
{
    QTest::addColumn<qint64>("cx");
    QTest::addColumn<qint64>("cy");

    QTest::newRow("origin") << qint64(0) << qint64(0);
    QTest::newRow("zurich") << qint64(260573) << qint64(29896);
    QTest::newRow("south-west") << qint64(-186450) << qint64(-247451);
    QTest::newRow("near the poles and the meridian") << qint64(494999) << qint64(-629999);
}

void TestSurfaceDbLookup::cellBounds()
{
    QFETCH(qint64, cx);
    QFETCH(qint64, cy);

    // 1e-9 degree inside or outside an edge, far beyond rounding.
    const double south = (cx - 0.5) / 5500;
    const double north = (cx + 0.5) / 5500;
    const double west = (cy - 0.5) / 3500;
    const double east = (cy + 0.5) / 3500;
    const double e = 1e-9;
    const struct
    {
        double lat, lon;
        qint64 cx, cy;
    } points[] = {
        {south + e, west + e, cx, cy},     {north - e, east - e, cx, cy},     {south + e, east - e, cx, cy},
        {north - e, west + e, cx, cy},     {south - e, west + e, cx - 1, cy}, {north + e, east - e, cx + 1, cy},
        {south + e, west - e, cx, cy - 1}, {north - e, east + e, cx, cy + 1},
    };
    for (const auto& p : points) {
        qint64 x = 0;
        qint64 y = 0;
        CSurfaceDb::cell(p.lat, p.lon, x, y);
        QCOMPARE(x, p.cx);
        QCOMPARE(y, p.cy);
    }
}

void TestSurfaceDbLookup::distance_data()
{
    QTest::addColumn<double>("lat1");
    QTest::addColumn<double>("lon1");
    QTest::addColumn<double>("lat2");
    QTest::addColumn<double>("lon2");
    QTest::addColumn<double>("metres");
    QTest::addColumn<double>("tolerance");

    // Closed forms on a sphere of 6,371,000 m.
    const double r = 6371000;
    QTest::newRow("same point") << 47.0 << 8.0 << 47.0 << 8.0 << 0.0 << 1e-6;
    QTest::newRow("a degree of meridian") << 10.0 << 5.0 << 11.0 << 5.0 << r * M_PI / 180 << 1e-6;
    QTest::newRow("a degree of equator") << 0.0 << -0.5 << 0.0 << 0.5 << r * M_PI / 180 << 1e-6;
    QTest::newRow("equator to pole") << 0.0 << 30.0 << 90.0 << -120.0 << r * M_PI / 2 << 1e-6;
    QTest::newRow("antipodes") << 0.0 << 0.0 << 0.0 << 180.0 << r * M_PI << 1e-6;
    // Antipodes whose haversine rounds past 1. Near antipodes the formula
    // loses precision, hence the coarse tolerance.
    QTest::newRow("antipodes rounding past 1") << -66.4924714 << -114.7274165 << 66.4924714 << -114.7274165 + 180 << r * M_PI << 1.0;
    QTest::newRow("across the meridian") << 0.0 << 179.5 << 0.0 << -179.5 << r * M_PI / 180 << 1e-6;
    // Beyond a pole, 95 degrees north is 85 degrees on the other side: the
    // same point, whose haversine rounds below 0.
    QTest::newRow("beyond the pole, same point") << 95.0 << 10.0 << 85.0 << -170.0 << 0.0 << 1e-6;
    QTest::newRow("far beyond the pole, same point") << 135.0 << 20.0 << 45.0 << -160.0 << 0.0 << 1e-6;

    // A general pair against the chord between the unit vectors.
    const double lat1 = 47.3769, lon1 = 8.5417, lat2 = 46.9481, lon2 = 7.4474;
    auto unit = [](double lat, double lon) {
        const double f = lat * M_PI / 180, l = lon * M_PI / 180;
        return std::array<double, 3>{std::cos(f) * std::cos(l), std::cos(f) * std::sin(l), std::sin(f)};
    };
    const auto u = unit(lat1, lon1), v = unit(lat2, lon2);
    const double chord = std::hypot(u[0] - v[0], u[1] - v[1], u[2] - v[2]);
    QTest::newRow("zurich to bern") << lat1 << lon1 << lat2 << lon2 << 2 * r * std::asin(chord / 2) << 1e-6;
}

void TestSurfaceDbLookup::distance()
{
    QFETCH(double, lat1);
    QFETCH(double, lon1);
    QFETCH(double, lat2);
    QFETCH(double, lon2);
    QFETCH(double, metres);
    QFETCH(double, tolerance);

    const double d = CSurfaceDb::distance(lat1, lon1, lat2, lon2);
    QVERIFY2(std::abs(d - metres) <= tolerance + metres * 1e-12, qPrintable(QString::number(d, 'f', 9)));
    QCOMPARE(CSurfaceDb::distance(lat2, lon2, lat1, lon1), d);
}

void TestSurfaceDbLookup::query_data()
{
    QTest::addColumn<double>("minLat");
    QTest::addColumn<double>("maxLat");
    QTest::addColumn<double>("minLon");
    QTest::addColumn<double>("maxLon");
    QTest::addColumn<QList<int>>("tags");

    // Chunks and boxes of the fixture in query(): tag 10 at lat 1.0 to 1.001,
    // lon 2.0 to 2.001; 20 at 1.0005 to 1.002, 2.0005 to 2.002; 30 spanning
    // -0.5 to 50.8503 and -180 to 4.3517; 40, 50 and 60 at 3.0/3.0 with
    // one, two and three trailing bytes.
    QTest::newRow("everything") << -90.0 << 90.0 << -180.0 << 180.0 << QList<int>{10, 20, 30, 40, 50, 60};
    QTest::newRow("inside one box") << 1.0002 << 1.0003 << 2.0002 << 2.0003 << QList<int>{10, 30};
    QTest::newRow("corner touching two boxes") << 1.001 << 1.001 << 2.001 << 2.001 << QList<int>{10, 20, 30};
    QTest::newRow("south of everything") << -1.0 << -0.6 << 0.0 << 1.0 << QList<int>{};
    QTest::newRow("east of everything") << 1.0 << 1.001 << 5.0 << 6.0 << QList<int>{};
}

void TestSurfaceDbLookup::query()
{
    QFETCH(double, minLat);
    QFETCH(double, maxLat);
    QFETCH(double, minLon);
    QFETCH(double, maxLon);
    QFETCH(QList<int>, tags);

    // The stored nodes of each tag, as the reader must give them back.
    const QHash<int, QList<qint32>> nodes = {
        {10, {10000000, 20000000, 10010000, 20010000}},     {20, {10005000, 20005000, 10020000, 20020000}},
        {30, {508503000, 43517000, -5000000, -1800000000}}, {40, {30000000, 30000000, 30000001, 30000001}},
        {50, {30000000, 30000000, 30000001, 30000001}},     {60, {30000000, 30000000, 30000001, 30000001}},
    };
    // Written out of id order: the answer is ordered by chunk id all the same.
    QByteArray example = QByteArray::fromHex("d8234f1e48049802");
    example += rawBlob({-5000000, -1800000000});
    QCOMPARE(rawBlob(nodes[30]), example);
    const QList<chunk_t> chunks = {
        {3, 30, example},
        {1, 10, rawBlob(nodes[10])},
        {2, 20, rawBlob(nodes[20])},
        {4, 40, rawBlob(nodes[40]) + QByteArray("\x7f", 1)},
        {5, 50, rawBlob(nodes[50]) + QByteArray("\x7f\x7f", 2)},
        {6, 60, rawBlob(nodes[60]) + QByteArray("\xff\xff\xff", 3)},
    };
    const QString path = write(chunks);
    QVERIFY(!path.isEmpty());
    CSurfaceDb db(path);
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));

    // Twice: the statement is reusable, and the list is emptied first.
    QList<CSurfaceDb::chunk_t> result{{7, {1, 2, 3}}};
    for (int round = 0; round < 2; ++round) {
        QVERIFY(db.query(minLat, maxLat, minLon, maxLon, result));
        QList<int> got;
        for (const CSurfaceDb::chunk_t& chunk : result) {
            got.append(chunk.tag);
            QCOMPARE(chunk.nodes, nodes.value(chunk.tag));
        }
        QCOMPARE(got, tags);
    }
    QVERIFY(db.errorString().isEmpty());
}

void TestSurfaceDbLookup::unusableReader_data()
{
    QTest::addColumn<bool>("metaOnly");
    QTest::newRow("meta only") << true;
    QTest::newRow("invalid") << false;
}

void TestSurfaceDbLookup::unusableReader()
{
    QFETCH(bool, metaOnly);

    const QString path = write(chunksOf(kCellPlane, {{0, {{-5, -9}, {-5, 9}}, {}}}));
    QVERIFY(!path.isEmpty());
    CSurfaceDb db(metaOnly ? path : path + ".missing", metaOnly ? CSurfaceDb::eModeMetaOnly : CSurfaceDb::eModeFull);
    QCOMPARE(db.isValid(), metaOnly);

    const point_t p = kCellPlane.origin;
    QList<CSurfaceDb::chunk_t> result{{7, {1, 2, 3, 4}}};
    const QString before = db.errorString();
    QVERIFY(!db.query(p.lat - 1, p.lat + 1, p.lon - 1, p.lon + 1, result));
    QVERIFY(result.isEmpty());
    QVERIFY(!db.errorString().isEmpty());
    if (metaOnly)
        QVERIFY(before.isEmpty());
    QCOMPARE(describe(db.lookupCell(p.lat, p.lon)), describe(std::nullopt));
    QCOMPARE(describe(db.lookupNearest(p.lat, p.lon, 100)), describe(std::nullopt));
}

void TestSurfaceDbLookup::vote_data()
{
    QTest::addColumn<QList<way_t>>("ways");
    QTest::addColumn<int>("winner");

    // Metres around the centre of a cell of 20.2 m by 21.5 m. A segment
    // shorter than 20 m gives two samples, its ends; one of 20 m to 30 m
    // gives three. Chunk ids follow the order of the rows' ways.
    const way_t thirtyMetres = {0, {{-8, -9}, {-8, 9}, {4, 9}}, {}}; // 4 samples
    const way_t twelveMetres = {1, {{6, -6}, {6, 6}}, {}}; // 2 samples
    QTest::newRow("30 m beat 12 m that voted first") << QList<way_t>{twelveMetres, thirtyMetres} << 0;
    QTest::newRow("30 m beat 12 m that voted later") << QList<way_t>{thirtyMetres, twelveMetres} << 0;

    const way_t north = {1, {{5, -9}, {5, 9}}, {}};
    const way_t south = {0, {{-5, -9}, {-5, 9}}, {}};
    QTest::newRow("tie: lower chunk id wins") << QList<way_t>{north, south} << 1;
    QTest::newRow("tie: lower chunk id wins, swapped") << QList<way_t>{south, north} << 0;

    // 80 m through the cell without a node in it: two or three samples
    // inside, against one end of a way that leaves the cell.
    const way_t leaving = {0, {{0, 5}, {0, 20}}, {}};
    const way_t through = {1, {{-40, 0}, {40, 0}}, {}};
    QTest::newRow("samples between the nodes vote") << QList<way_t>{leaving, through} << 1;

    QTest::newRow("single-node chunks cast no votes") << QList<way_t>{{1, {{0, 0}}, {}}, {1, {{1, 1}}, {}}, {1, {{2, 2}}, {}}, south} << 0;
    QTest::newRow("a node and half of one cast no votes")
        << QList<way_t>{{1, {{0, 0}}, rawBlob({1})}, {1, {{1, 1}}, rawBlob({1})}, {1, {{2, 2}}, rawBlob({1})}, south} << 0;
    QTest::newRow("a tag without a row casts no votes") << QList<way_t>{{kNoRow, thirtyMetres.nodes, {}}, twelveMetres} << 1;
    QTest::newRow("only a tag without a row") << QList<way_t>{{kNoRow, thirtyMetres.nodes, {}}} << -1;

    // Tags 2 and 3 classify alike: together 6 votes, apart 3 each, against 4.
    QTest::newRow("equal classifications count apart")
        << QList<way_t>{{2, {{-9, -9}, {9, 9}}, {}}, {3, {{-9, 9}, {9, -9}}, {}}, {4, {{-6, -6}, {-6, 6}, {6, 6}}, {}}} << 4;

    // Two samples at the node: a tie that the lower id wins.
    QTest::newRow("zero-length segment") << QList<way_t>{{1, {{3, 3}, {3, 3}}, {}}, south} << 1;
    QTest::newRow("zero-length segment outside") << QList<way_t>{{1, {{30, 3}, {30, 3}}, {}}, south} << 0;

    // Trailing bytes of a blob are no coordinate; the whole nodes still vote.
    QTest::newRow("blobs with trailing bytes vote")
        << QList<way_t>{south, {1, {{5, -9}, {5, 9}}, rawBlob({123456789})}, {1, {{2, -9}, {2, 9}}, QByteArray("\1\2\3", 3)}} << 1;

    QTest::newRow("no chunk reaches the cell") << QList<way_t>{{0, {{60, 60}, {60, 80}}, {}}} << -1;
    QTest::newRow("no chunk at all") << QList<way_t>{} << -1;
}

void TestSurfaceDbLookup::vote()
{
    QFETCH(QList<way_t>, ways);
    QFETCH(int, winner);

    const QString path = write(chunksOf(kCellPlane, ways));
    QVERIFY(!path.isEmpty());
    CSurfaceDb db(path);
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    const point_t p = kCellPlane.origin;
    QCOMPARE(describe(db.lookupCell(p.lat, p.lon)), expected(winner));
    QVERIFY(db.errorString().isEmpty());
}

void TestSurfaceDbLookup::cellAnswersAlike_data()
{
    QTest::addColumn<double>("north");
    QTest::addColumn<double>("east");
    QTest::addColumn<int>("answer");

    // A short way in the north-east corner of the cell only. The answer
    // belongs to the cell, wherever in it the point lies.
    QTest::newRow("north-east corner") << 9.8 << 10.5 << 0;
    QTest::newRow("south-west corner") << -9.8 << -10.5 << 0;
    QTest::newRow("north-west corner") << 9.8 << -10.5 << 0;
    QTest::newRow("south-east corner") << -9.8 << 10.5 << 0;
    QTest::newRow("centre") << 0.0 << 0.0 << 0;
    QTest::newRow("next cell north") << 10.6 << 10.5 << -1;
    QTest::newRow("next cell east") << 9.8 << 11.2 << -1;
}

void TestSurfaceDbLookup::cellAnswersAlike()
{
    QFETCH(double, north);
    QFETCH(double, east);
    QFETCH(int, answer);

    const QString path = write(chunksOf(kCellPlane, {{0, {{7, 7}, {9, 9}}, {}}}));
    QVERIFY(!path.isEmpty());
    CProbe db(path);
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    // Asked afresh, not from the cache.
    db.forgetCells();
    const point_t p = kCellPlane.at(north, east);
    QCOMPARE(describe(db.lookupCell(p.lat, p.lon)), expected(answer));
}

void TestSurfaceDbLookup::meridianSegment_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<int>("answer");

    // A segment from 179.9999 to -179.9999 passes the span test of every
    // cell at its latitude, but its samples take the short way across.
    QTest::newRow("on the meridian, east side") << 180.0 << 0;
    QTest::newRow("on the meridian, west side") << -180.0 << 0;
    QTest::newRow("at the east node") << 179.9999 << 0;
    QTest::newRow("at the west node") << -179.9999 << 0;
    QTest::newRow("halfway round the long way") << 0.0 << -1;
    QTest::newRow("near the long way's end") << 179.99 << -1;
}

void TestSurfaceDbLookup::meridianSegment()
{
    QFETCH(double, lon);
    QFETCH(int, answer);

    const QString path = write({{1, 0, rawBlob({100000000, 1799999000, 100000000, -1799999000})}});
    QVERIFY(!path.isEmpty());
    CSurfaceDb db(path);
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    QCOMPARE(describe(db.lookupCell(10.0, lon)), expected(answer));
}

void TestSurfaceDbLookup::longSegment_data()
{
    QTest::addColumn<QList<qint32>>("nodes");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<int>("answer");

    // Segments along a parallel or a meridian through cell centres, long
    // enough that only their samples near the cell are tested. Samples fall
    // every 10 m or a little more, so every cell of their row or column
    // between the ends holds at least one.
    const QList<qint32> parallel = {473769091, 85000000, 473769091, 85660000}; // 5 km
    QTest::newRow("5 km along a parallel, middle") << parallel << 47.3769091 << 8.53 << 0;
    QTest::newRow("5 km along a parallel, near its end") << parallel << 47.3769091 << 8.5658 << 0;
    QTest::newRow("5 km along a parallel, beyond its end") << parallel << 47.3769091 << 8.5665 << -1;
    QTest::newRow("5 km along a parallel, a cell north") << parallel << 47.3769091 + 1 / 5500.0 << 8.53 << -1;

    const QList<qint32> meridian = {465000000, 85417143, 483000000, 85417143}; // 200 km
    QTest::newRow("200 km along a meridian, middle") << meridian << 47.9 << 8.5417143 << 0;
    QTest::newRow("200 km along a meridian, near its start") << meridian << 46.5001 << 8.5417143 << 0;
    QTest::newRow("200 km along a meridian, a cell east") << meridian << 47.9 << 8.5417143 + 1 / 3500.0 << -1;
    // Westward and southward: the same cells, the samples counted backwards.
    const QList<qint32> westward = {parallel[2], parallel[3], parallel[0], parallel[1]};
    const QList<qint32> southward = {meridian[2], meridian[3], meridian[0], meridian[1]};
    QTest::newRow("5 km westward, middle") << westward << 47.3769091 << 8.53 << 0;
    QTest::newRow("200 km southward, middle") << southward << 47.9 << 8.5417143 << 0;
    // Falling 0.0001 degree westward over 5 km: all of it in one row of cells.
    QTest::newRow("5 km westward and falling") << QList<qint32>{473769591, 85660000, 473768591, 85000000} << 47.3769091 << 8.53 << 0;

    // Across the 180th meridian the segment runs the short way, and every
    // cell on it sees it, beyond its box's plain span of numbers too.
    const QList<qint32> across = {100000000, 1798000000, 100000000, -1798000000}; // 44 km
    QTest::newRow("across the meridian, east end") << across << 10.0 << 179.8 << 0;
    QTest::newRow("across the meridian, west end") << across << 10.0 << -179.8 << 0;
    QTest::newRow("across the meridian, at it") << across << 10.0 << 180.0 << 0;
    QTest::newRow("across the meridian, at it from the west") << across << 10.0 << -180.0 << 0;
    QTest::newRow("across the meridian, east of it") << across << 10.0 << -179.9 << 0;
    QTest::newRow("across the meridian, west of it") << across << 10.0 << 179.9 << 0;
    QTest::newRow("across the meridian, not the long way") << across << 10.0 << 0.0 << -1;

    // Half the equator, eastward from -90 through 0: two million samples.
    const QList<qint32> halfEquator = {0, -900000000, 0, 900000000};
    QTest::newRow("half the equator, on it") << halfEquator << 0.0 << 45.0 << 0;
    QTest::newRow("half the equator, near its end") << halfEquator << 0.0 << 89.9999 << 0;
    QTest::newRow("half the equator, the other half") << halfEquator << 0.0 << -135.0 << -1;
}

void TestSurfaceDbLookup::longSegment()
{
    QFETCH(QList<qint32>, nodes);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(int, answer);

    const QString path = write({{1, 0, rawBlob(nodes)}});
    QVERIFY(!path.isEmpty());
    CSurfaceDb db(path);
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    QCOMPARE(describe(db.lookupCell(lat, lon)), expected(answer));
}

void TestSurfaceDbLookup::cachedCellRunsNoSql_data()
{
    QTest::addColumn<double>("north");
    QTest::addColumn<int>("answer");

    QTest::newRow("cell with a way") << 0.0 << 0;
    QTest::newRow("empty cell") << 500.0 << -1;
}

void TestSurfaceDbLookup::cachedCellRunsNoSql()
{
    QFETCH(double, north);
    QFETCH(int, answer);

    // A second way 2 km north keeps the empty cells within the file's area,
    // where a lookup queries.
    const QString path = write(chunksOf(kCellPlane, {{0, {{-5, -9}, {-5, 9}}, {}}, {0, {{2000, -9}, {2000, 9}}, {}}}));
    QVERIFY(!path.isEmpty());
    const point_t p = kCellPlane.at(north, 0);

    CProbe first(path);
    QVERIFY2(first.isValid(), qPrintable(first.errorString()));
    QCOMPARE(describe(first.lookupCell(p.lat, p.lon)), expected(answer));
    QCOMPARE(first.cachedCells(), 1);

    // Without SQL, the cached cell still answers, and nothing fails.
    first.cutSql();
    QCOMPARE(describe(first.lookupCell(p.lat, p.lon)), expected(answer));
    QVERIFY2(first.errorString().isEmpty(), qPrintable(first.errorString()));

    // A second reader of the file shares the cells of the first.
    CProbe second(path);
    QVERIFY2(second.isValid(), qPrintable(second.errorString()));
    QCOMPARE(second.sharedData(), first.sharedData());
    second.cutSql();
    QCOMPARE(describe(second.lookupCell(p.lat, p.lon)), expected(answer));
    QVERIFY2(second.errorString().isEmpty(), qPrintable(second.errorString()));

    // The cut is real: a new cell fails, gives no answer and is not cached.
    const point_t elsewhere = kCellPlane.at(north + 100, 0);
    QCOMPARE(describe(second.lookupCell(elsewhere.lat, elsewhere.lon)), describe(std::nullopt));
    QVERIFY(!second.errorString().isEmpty());
    QCOMPARE(second.cachedCells(), 1);
}

void TestSurfaceDbLookup::cacheBound()
{
    // A way in the first cell (tag 0) and one in the last (tag 1); all cells
    // in between are empty.
    const plane_t last{{kCellPlane.origin.lat - 0.5, kCellPlane.origin.lon}};
    QList<chunk_t> chunks = chunksOf(kCellPlane, {{0, {{-5, -9}, {-5, 9}}, {}}});
    chunks.append({2, 1, blob({last.at(-5, -9), last.at(-5, 9)})});
    // A third far north-east keeps the empty cells within the file's area,
    // where a lookup queries and caches.
    const plane_t corner{{kCellPlane.origin.lat + 0.1, kCellPlane.origin.lon + 0.2}};
    chunks.append({3, 1, blob({corner.at(0, 0), corner.at(0, 9)})});
    const QString path = write(chunks);
    QVERIFY(!path.isEmpty());

    CProbe db(path);
    CProbe cut(path);
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    QVERIFY2(cut.isValid(), qPrintable(cut.errorString()));
    cut.cutSql();

    const point_t first = kCellPlane.origin;
    QCOMPARE(describe(db.lookupCell(first.lat, first.lon)), expected(0));
    // 199,999 more distinct cells, north of the first, fill the cache.
    for (int i = 1; i < 200000; ++i) {
        const double lat = first.lat + (i % 400) / 5500.0;
        const double lon = first.lon + (i / 400 + 1) / 3500.0;
        if (db.lookupCell(lat, lon))
            QFAIL(qPrintable(QString("cell %1 should be empty").arg(i)));
    }
    QCOMPARE(db.cachedCells(), 200000);
    QCOMPARE(describe(cut.lookupCell(first.lat, first.lon)), expected(0));
    QVERIFY(cut.errorString().isEmpty());

    // The 200,001st cell empties the cache first, then is its only entry.
    const point_t p = last.origin;
    QCOMPARE(describe(db.lookupCell(p.lat, p.lon)), expected(1));
    QCOMPARE(db.cachedCells(), 1);
    QVERIFY(db.cachedCell(p.lat, p.lon).has_value());
    QCOMPARE(describe(cut.lookupCell(p.lat, p.lon)), expected(1));
    QVERIFY(!cut.cachedCell(first.lat, first.lon).has_value());
    QCOMPARE(describe(cut.lookupCell(first.lat, first.lon)), describe(std::nullopt));
    QVERIFY(!cut.errorString().isEmpty());
}

void TestSurfaceDbLookup::nearest_data()
{
    QTest::addColumn<QList<way_t>>("ways");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("answer");

    // Around 0/0, where north and south mirror exactly; the point is at the
    // origin.
    const way_t fiveNorth = {0, {{5, -50}, {5, 50}}, {}};
    QTest::newRow("5 m beside, radius 10") << QList<way_t>{fiveNorth} << 10.0 << 0;
    QTest::newRow("5 m beside, radius 4") << QList<way_t>{fiveNorth} << 4.0 << -1;

    // The way at exactly the radius is taken; just below it, not.
    const double atRadius = kEquator.at(5, 0).lat * kMetresPerDegree;
    QTest::newRow("segment at exactly the radius") << QList<way_t>{fiveNorth} << atRadius << 0;
    QTest::newRow("radius just short of the segment") << QList<way_t>{fiveNorth} << std::nextafter(atRadius, 0.0) << -1;

    const way_t fiveSouth = {1, {{-5, -50}, {-5, 50}}, {}};
    QTest::newRow("equal distances: lower chunk id wins") << QList<way_t>{fiveSouth, fiveNorth} << 10.0 << 1;
    QTest::newRow("equal distances, swapped") << QList<way_t>{fiveNorth, fiveSouth} << 10.0 << 0;
    QTest::newRow("a nearer later chunk replaces") << QList<way_t>{{1, {{8, -50}, {8, 50}}, {}}, fiveNorth} << 10.0 << 0;
    QTest::newRow("a farther later chunk does not") << QList<way_t>{fiveNorth, {1, {{8, -50}, {8, 50}}, {}}} << 10.0 << 0;

    // The nearest point is an end: 6 m away, not 0 m on the line's extension.
    // The other sides of the squares, 50 m away, bring the chunk's box to
    // the point.
    const way_t eastOfPoint = {0, {{0, 6}, {0, 50}, {-50, 50}, {-50, -50}}, {}};
    const way_t westOfPoint = {0, {{-50, 50}, {-50, -50}, {0, -50}, {0, -6}}, {}};
    QTest::newRow("clamped to the start") << QList<way_t>{eastOfPoint} << 7.0 << 0;
    QTest::newRow("clamped to the start, short radius") << QList<way_t>{eastOfPoint} << 5.0 << -1;
    QTest::newRow("clamped to the end") << QList<way_t>{westOfPoint} << 7.0 << 0;
    QTest::newRow("clamped to the end, short radius") << QList<way_t>{westOfPoint} << 5.0 << -1;
    const way_t node = {0, {{3, 4}, {3, 4}}, {}};
    QTest::newRow("zero-length segment, 5 m") << QList<way_t>{node} << 5.5 << 0;
    QTest::newRow("zero-length segment, short radius") << QList<way_t>{node} << 4.5 << -1;

    // The nearest chunk decides even when its tag has no row.
    QTest::newRow("nearest tag without a row") << QList<way_t>{fiveNorth, {kNoRow, {{2, -50}, {2, 50}}, {}}} << 10.0 << -1;
    QTest::newRow("single-node chunk is no way") << QList<way_t>{{1, {{1, 0}}, {}}, fiveNorth} << 10.0 << 0;
    QTest::newRow("trailing bytes are no node") << QList<way_t>{fiveNorth, {1, {{3, -50}, {3, 50}}, rawBlob({0})}} << 10.0 << 1;
    QTest::newRow("no way at all") << QList<way_t>{} << 1000.0 << -1;

    QTest::newRow("radius 0") << QList<way_t>{{0, {{0, -5}, {0, 5}}, {}}} << 0.0 << -1;
    QTest::newRow("negative radius") << QList<way_t>{{0, {{0, -5}, {0, 5}}, {}}} << -10.0 << -1;
}

void TestSurfaceDbLookup::nearest()
{
    QFETCH(QList<way_t>, ways);
    QFETCH(double, radius);
    QFETCH(int, answer);

    const QString path = write(chunksOf(kEquator, ways));
    QVERIFY(!path.isEmpty());
    CSurfaceDb db(path);
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    QCOMPARE(describe(db.lookupNearest(0, 0, radius)), expected(answer));
    QVERIFY(db.errorString().isEmpty());
}

void TestSurfaceDbLookup::nearestWrapsAround_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("radius");
    QTest::addColumn<QList<qint32>>("nodes");
    QTest::addColumn<int>("answer");

    // At 10 degrees 0.0002 degree of longitude is 21.9 m.
    const QList<qint32> westOfMeridian = {99999000, -1799999000, 100001000, -1799999000};
    const QList<qint32> eastOfMeridian = {99999000, 1799999000, 100001000, 1799999000};
    QTest::newRow("from the east side") << 10.0 << 179.9999 << 50.0 << westOfMeridian << 0;
    QTest::newRow("from the east side, short radius") << 10.0 << 179.9999 << 20.0 << westOfMeridian << -1;
    QTest::newRow("from the west side") << 10.0 << -179.9999 << 50.0 << eastOfMeridian << 0;
    QTest::newRow("from the west side, short radius") << 10.0 << -179.9999 << 20.0 << eastOfMeridian << -1;
    QTest::newRow("from the meridian") << 10.0 << 180.0 << 15.0 << westOfMeridian << 0;
    QTest::newRow("from the meridian, west") << 10.0 << -180.0 << 15.0 << eastOfMeridian << 0;

    // At 89.99 degrees a degree of longitude is 19.4 m: a way two degrees
    // round, across the meridian, is 39 m away.
    const QList<qint32> nearPole = {899890000, -1790000000, 899910000, -1790000000};
    QTest::newRow("near the pole, across the meridian") << 89.99 << 179.0 << 50.0 << nearPole << 0;
    QTest::newRow("near the pole, short radius") << 89.99 << 179.0 << 30.0 << nearPole << -1;
    // At the pole every longitude is one point: 11 m south, whatever
    // longitude the way has.
    const QList<qint32> roundPole = {899999000, 1000000000, 899999000, 1010000000};
    QTest::newRow("north pole") << 90.0 << 0.0 << 50.0 << roundPole << 0;
    QTest::newRow("north pole, short radius") << 90.0 << 0.0 << 10.0 << roundPole << -1;
    QTest::newRow("south pole") << -90.0 << -120.0 << 50.0 << QList<qint32>{-899999000, 450000000, -899999000, 460000000} << 0;
    // At 89.9999 degrees the box spans every longitude.
    QTest::newRow("almost at the pole") << 89.9999 << 0.0 << 50.0 << QList<qint32>{899999000, 1700000000, 899999000, 1710000000} << 0;
}

void TestSurfaceDbLookup::nearestWrapsAround()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, radius);
    QFETCH(QList<qint32>, nodes);
    QFETCH(int, answer);

    const QString path = write({{1, 0, rawBlob(nodes)}});
    QVERIFY(!path.isEmpty());
    CSurfaceDb db(path);
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    QCOMPARE(describe(db.lookupNearest(lat, lon, radius)), expected(answer));
}

void TestSurfaceDbLookup::badInput_data()
{
    QTest::addColumn<bool>("nearest");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("answer");

    // The fixture of badInput(): a way at the cell plane's origin (tag 0);
    // one from pole to pole along -180 (tag 4), which every span test
    // passes. Positions beyond the globe are a damaged file (the fault
    // tests).
    const point_t o = kCellPlane.origin;
    QTest::newRow("cell: NaN latitude") << false << kNaN << o.lon << 0.0 << -1;
    QTest::newRow("cell: NaN longitude") << false << o.lat << kNaN << 0.0 << -1;
    QTest::newRow("cell: infinite latitude") << false << kInf << o.lon << 0.0 << -1;
    QTest::newRow("cell: infinite longitude") << false << o.lat << -kInf << 0.0 << -1;
    QTest::newRow("cell: beyond the pole") << false << 95.0 << o.lon << 0.0 << -1;
    QTest::newRow("cell: far beyond the pole") << false << -1e6 << o.lon << 0.0 << -1;
    QTest::newRow("cell: huge coordinates") << false << 1e300 << -1e300 << 0.0 << -1;
    QTest::newRow("cell: sane way") << false << o.lat << o.lon << 0.0 << 0;
    QTest::newRow("cell: on the pole-to-pole segment") << false << -45.0 << -180.0 << 0.0 << 4;
    QTest::newRow("cell: beside the pole-to-pole segment") << false << -45.0 << -179.9 << 0.0 << -1;

    QTest::newRow("nearest: NaN latitude") << true << kNaN << o.lon << 50.0 << -1;
    QTest::newRow("nearest: NaN longitude") << true << o.lat << kNaN << 50.0 << -1;
    QTest::newRow("nearest: NaN radius") << true << o.lat << o.lon << kNaN << -1;
    QTest::newRow("nearest: infinite latitude") << true << -kInf << o.lon << 50.0 << -1;
    QTest::newRow("nearest: infinite longitude") << true << o.lat << kInf << 50.0 << -1;
    QTest::newRow("nearest: negative zero radius") << true << o.lat << o.lon << -0.0 << -1;
    QTest::newRow("nearest: negative infinite radius") << true << o.lat << o.lon << -kInf << -1;
    QTest::newRow("nearest: beyond the north pole") << true << 90.5 << o.lon << 1e7 << -1;
    QTest::newRow("nearest: beyond the south pole") << true << -95.0 << o.lon << 1e7 << -1;
    QTest::newRow("nearest: far beyond the pole") << true << 1000.0 << o.lon << 1e7 << -1;
    // A radius beyond the earth searches the whole file.
    QTest::newRow("nearest: huge radius") << true << o.lat << o.lon << 1e300 << 0;
    QTest::newRow("nearest: infinite radius") << true << o.lat << o.lon << kInf << 0;
    QTest::newRow("nearest: huge radius far away") << true << -60.0 << -100.0 << 1e300 << 4;
}

void TestSurfaceDbLookup::badInput()
{
    QFETCH(bool, nearest);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, radius);
    QFETCH(int, answer);

    QList<chunk_t> chunks = chunksOf(kCellPlane, {{0, {{-5, -9}, {-5, 9}}, {}}});
    chunks.append({2, 4, rawBlob({-900000000, -1800000000, 900000000, -1800000000})});
    const QString path = write(chunks);
    QVERIFY(!path.isEmpty());
    CSurfaceDb db(path);
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));

    const auto got = nearest ? db.lookupNearest(lat, lon, radius) : db.lookupCell(lat, lon);
    QCOMPARE(describe(got), expected(answer));
    QVERIFY2(db.errorString().isEmpty(), qPrintable(db.errorString()));
}

void TestSurfaceDbLookup::realData_data()
{
    QTest::addColumn<QString>("extract");
    for (const char* name :
         {"monaco-latest.osm.pbf", "liechtenstein-2013-08-03.osm.pbf", "andorra.osm.pbf", "baltimore.osm.pbf", "london.osm.pbf"})
        QTest::newRow(name) << QString(name);
}

void TestSurfaceDbLookup::realData()
{
    QFETCH(QString, extract);

#ifndef BRV_SURFACEDB_TOOL
    BRV_SKIP_UNLESS_CI("the tool is not part of this build");
#else
    const QString tool = BRV_SURFACEDB_TOOL;
    const QString source = QDir(BRV_DATA_DIR).filePath(extract);
    QVERIFY2(QFileInfo::exists(tool), "the tool is not built");
    QVERIFY2(QFileInfo::exists(source), qPrintable(source));

    const QString path = dir.filePath(extract + ".surface.sqlite");
    QProcess build;
    build.start(tool, {"-q", source, path});
    QVERIFY(build.waitForFinished(120000));
    QVERIFY2(build.exitStatus() == QProcess::NormalExit && build.exitCode() == 0, build.readAllStandardError().constData());

    // The file read without the reader: tags classified, chunks decoded.
    QHash<int, CSurface::info_t> infos;
    QList<realChunk_t> chunks;
    {
        const QString name = "lookup-oracle-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            QSqlDatabase sql = QSqlDatabase::addDatabase("QSQLITE", name);
            sql.setDatabaseName(path);
            QVERIFY(sql.open());
            QSqlQuery q(sql);
            QVERIFY(q.exec("SELECT id, highway, surface, tracktype, footway FROM tags"));
            while (q.next())
                infos.insert(q.value(0).toInt(), CSurface::classify({q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                                                     q.value(4).toString()}));
            QVERIFY(q.exec("SELECT tag, nodes FROM chunks ORDER BY id"));
            while (q.next()) {
                realChunk_t chunk;
                chunk.tag = q.value(0).toInt();
                const QByteArray bytes = q.value(1).toByteArray();
                for (qsizetype k = 0; k < bytes.size() / SurfaceDbFormat::kNodeBytes; ++k)
                    chunk.nodes.append({SurfaceDbFormat::nodeValue(bytes, k, SurfaceDbFormat::eNodeLat) / 1e7,
                                        SurfaceDbFormat::nodeValue(bytes, k, SurfaceDbFormat::eNodeLon) / 1e7});
                QVERIFY(chunk.nodes.size() >= 2);
                chunk.minLat = chunk.maxLat = chunk.nodes.first().lat;
                chunk.minLon = chunk.maxLon = chunk.nodes.first().lon;
                for (const point_t& n : chunk.nodes) {
                    chunk.minLat = std::min(chunk.minLat, n.lat);
                    chunk.maxLat = std::max(chunk.maxLat, n.lat);
                    chunk.minLon = std::min(chunk.minLon, n.lon);
                    chunk.maxLon = std::max(chunk.maxLon, n.lon);
                }
                chunks.append(chunk);
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
    QVERIFY(!chunks.isEmpty());

    CSurfaceDb db(path);
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));

    // Points up to 40 m off a random point of a random segment, with radii
    // that put many of them near the edge of the circle.
    QRandomGenerator random(20261222);
    const double radii[] = {10, 25, 50};
    constexpr double kTolerance = 1e-6; // metres
    int answered = 0;
    for (int i = 0; i < 400; ++i) {
        const realChunk_t& c = chunks[random.bounded(int(chunks.size()))];
        const int k = random.bounded(int(c.nodes.size()) - 1);
        const double t = random.generateDouble();
        const point_t on{c.nodes[k].lat + t * (c.nodes[k + 1].lat - c.nodes[k].lat),
                         c.nodes[k].lon + t * (c.nodes[k + 1].lon - c.nodes[k].lon)};
        const plane_t around{on};
        const point_t p = around.at(random.generateDouble() * 80 - 40, random.generateDouble() * 80 - 40);
        const double radius = radii[i % 3];

        // Every segment of every chunk near enough, nearest first.
        double nearest = kInf;
        QList<QPair<double, int>> candidates;
        const double margin = 2 * radius / kMetresPerDegree / std::cos(p.lat * M_PI / 180);
        for (const realChunk_t& chunk : chunks) {
            if (chunk.maxLat < p.lat - margin || chunk.minLat > p.lat + margin || chunk.maxLon < p.lon - margin
                || chunk.minLon > p.lon + margin)
                continue;
            for (qsizetype n = 1; n < chunk.nodes.size(); ++n) {
                const double d = planeDistance(p.lat, p.lon, chunk.nodes[n - 1].lat, chunk.nodes[n - 1].lon, chunk.nodes[n].lat,
                                               chunk.nodes[n].lon);
                candidates.append({d, chunk.tag});
                nearest = std::min(nearest, d);
            }
        }

        const auto got = db.lookupNearest(p.lat, p.lon, radius);
        const QString where = QString("point %1: %2, %3 radius %4, nearest %5 m")
                                  .arg(i)
                                  .arg(p.lat, 0, 'f', 7)
                                  .arg(p.lon, 0, 'f', 7)
                                  .arg(radius)
                                  .arg(nearest, 0, 'f', 6);
        if (nearest > radius + kTolerance) {
            QVERIFY2(!got, qPrintable(where));
            continue;
        }
        if (nearest < radius - kTolerance)
            QVERIFY2(got.has_value(), qPrintable(where));
        if (!got)
            continue;
        ++answered;
        bool among = false;
        for (const auto& [d, tag] : candidates)
            among = among || (d <= nearest + kTolerance && infos.value(tag) == *got);
        QVERIFY2(among, qPrintable(where + " answered " + describe(got)));
    }

    // The points are near ways: most of them must have found one.
    QVERIFY2(answered > 100, qPrintable(QString::number(answered)));

    // A node is a sample of its segments: its cell always has an answer, one
    // of a chunk whose box reaches the cell.
    for (int i = 0; i < 400; ++i) {
        const realChunk_t& c = chunks[random.bounded(int(chunks.size()))];
        const point_t n = c.nodes[random.bounded(int(c.nodes.size()))];
        const auto got = db.lookupCell(n.lat, n.lon);
        const QString where = QString("node %1, %2").arg(n.lat, 0, 'f', 7).arg(n.lon, 0, 'f', 7);
        QVERIFY2(got.has_value(), qPrintable(where));
        qint64 cx = 0;
        qint64 cy = 0;
        CSurfaceDb::cell(n.lat, n.lon, cx, cy);
        bool among = false;
        for (const realChunk_t& chunk : chunks) {
            if (chunk.maxLat >= (cx - 0.5) / 5500 - 1e-6 && chunk.minLat <= (cx + 0.5) / 5500 + 1e-6
                && chunk.maxLon >= (cy - 0.5) / 3500 - 1e-6 && chunk.minLon <= (cy + 0.5) / 3500 + 1e-6)
                among = among || infos.value(chunk.tag) == *got;
        }
        QVERIFY2(among, qPrintable(where + " answered " + describe(got)));
    }
#endif
}

QTEST_GUILESS_MAIN(TestSurfaceDbLookup)
#include "tst_surfacedb_lookup.moc"
