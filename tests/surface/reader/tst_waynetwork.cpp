// The matcher's network and router on ways held in memory: chunks of a way
// join at their shared end nodes and ways where they share a node, ways that
// cross without one do not meet, the travel mode leaves ways out; every
// route length is the shortest on a grid of streets, by an oracle of its
// own, and a route's spans run end to end; a failing read fails the cover
// with its error.

#include "match/CWayNetwork.h"
#include "match/CWayRouter.h"

#include "FlatEarth.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kLat = 45.0; // the grid's south-west corner
constexpr double kLon = 7.0;

// Metres north and east of the corner, in 1e-7 degree.
QList<qint32> node(double north, double east)
{
    return {qint32(std::lround((kLat + north / FlatEarth::kMetresPerDegree) * 1e7)),
            qint32(std::lround((kLon + east / FlatEarth::metresPerDegreeLon(kLat)) * 1e7))};
}

// Ways in memory, each chunk read where its nodes' box meets the query's.
class CMemoryLookup : public CSurfaceLookup
{
public:
    bool isValid() const override { return true; }
    QString errorString() const override { return error; }
    bool cellAnswer(double, double, std::optional<answer_t>& answer) override
    {
        answer.reset();
        return true;
    }
    bool nearestAnswer(double, double, double, std::optional<answer_t>& answer) override
    {
        answer.reset();
        return true;
    }
    bool wayChunks(double minLat, double maxLat, double minLon, double maxLon, QList<wayChunk_t>& found) override
    {
        ++reads;
        found.clear();
        if (failing) {
            error = QStringLiteral("disk I/O error");
            return false;
        }
        for (const wayChunk_t& chunk : std::as_const(chunks)) {
            double south = 90, north = -90, west = 180, east = -180;
            for (qsizetype k = 0; k + 1 < chunk.nodes.size(); k += 2) {
                south = std::min(south, chunk.nodes[k] / 1e7);
                north = std::max(north, chunk.nodes[k] / 1e7);
                west = std::min(west, chunk.nodes[k + 1] / 1e7);
                east = std::max(east, chunk.nodes[k + 1] / 1e7);
            }
            if (north >= minLat && south <= maxLat && east >= minLon && west <= maxLon)
                found.append(chunk);
        }
        return true;
    }

    // A way through the points (north, east in metres), in chunks of two
    // segments sharing their end nodes.
    void addWay(qint64 way, const QString& highway, const QList<QPointF>& points)
    {
        for (qsizetype i = 0; i + 1 < points.size(); i += 2) {
            wayChunk_t chunk;
            chunk.way = way;
            chunk.order = ++order;
            chunk.info = CSurface::info_t{};
            chunk.highway = highway;
            for (qsizetype k = i; k <= std::min(i + 2, points.size() - 1); ++k)
                chunk.nodes += node(points[k].x(), points[k].y());
            chunks.append(chunk);
        }
    }

    QList<wayChunk_t> chunks;
    bool failing = false;
    int reads = 0;

private:
    qint64 order = 0;
    QString error;
};

// The place of the network nearest to a point, metres north and east.
CWayNetwork::position_t placeAt(CWayNetwork& network, double north, double east)
{
    const QList<qint32> p = node(north, east);
    QList<CWayNetwork::candidate_t> found;
    network.candidates(p[0] / 1e7, p[1] / 1e7, 30.0, 0.0, found);
    return found.isEmpty() ? CWayNetwork::position_t() : found.first().position;
}

// A grid of streets every 100 m, `size` lines each way, in ways of one line
// each; the one line `missing` north-south (-1: none) is left out.
void addGrid(CMemoryLookup& lookup, int size, int missing)
{
    for (int i = 0; i < size; ++i) {
        QList<QPointF> eastward, northward;
        for (int k = 0; k < size; ++k) {
            eastward.append({100.0 * i, 100.0 * k});
            northward.append({100.0 * k, 100.0 * i});
        }
        lookup.addWay(100 + i, QStringLiteral("residential"), eastward);
        if (i != missing)
            lookup.addWay(200 + i, QStringLiteral("residential"), northward);
    }
}

// The shortest walk along the grid's lines from one point on them to
// another, by Floyd's algorithm over the crossings and the two points.
double gridOracle(int size, int missing, QPointF a, QPointF b)
{
    QList<QPointF> points;
    for (int i = 0; i < size; ++i)
        for (int k = 0; k < size; ++k)
            points.append({100.0 * i, 100.0 * k});
    points.append(a);
    points.append(b);
    const qsizetype n = points.size();
    QList<QList<double>> d(n, QList<double>(n, kInfinity));
    // Two points are joined straight where they lie on one line of the grid
    // with no crossing between them.
    auto onLine = [&](QPointF p, QPointF q) {
        if (p.x() == q.x() && std::fmod(p.x(), 100.0) == 0.0)
            return true; // an east-west line
        if (p.y() == q.y() && std::fmod(p.y(), 100.0) == 0.0)
            return int(p.y() / 100.0) != missing; // a north-south line
        return false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        d[i][i] = 0.0;
        for (qsizetype j = 0; j < n; ++j) {
            if (i != j && onLine(points[i], points[j]))
                d[i][j] = std::abs(points[i].x() - points[j].x()) + std::abs(points[i].y() - points[j].y());
        }
    }
    for (qsizetype k = 0; k < n; ++k)
        for (qsizetype i = 0; i < n; ++i)
            for (qsizetype j = 0; j < n; ++j)
                d[i][j] = std::min(d[i][j], d[i][k] + d[k][j]);
    return d[n - 2][n - 1];
}

} // namespace

class TestWayNetwork : public QObject
{
    Q_OBJECT

private slots:
    void gridRoutes_data()
    {
        QTest::addColumn<QPointF>("from"); // metres north, east
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<int>("missing"); // the north-south line left out, -1 none
        QTest::addColumn<double>("limit");

        QTest::newRow("along one street") << QPointF(0, 30) << QPointF(0, 270) << -1 << 1000.0;
        QTest::newRow("round a corner") << QPointF(0, 50) << QPointF(150, 300) << -1 << 1000.0;
        QTest::newRow("between parallel streets") << QPointF(100, 150) << QPointF(200, 130) << -1 << 1000.0;
        QTest::newRow("on one edge, backwards") << QPointF(300, 280) << QPointF(300, 210) << -1 << 1000.0;
        QTest::newRow("round a missing street") << QPointF(100, 150) << QPointF(200, 130) << 1 << 1000.0;
        QTest::newRow("past the limit") << QPointF(0, 50) << QPointF(250, 300) << -1 << 300.0;
    }

    // Each route is as long as the oracle's shortest walk, or none beyond
    // the limit; its spans run end to end over that length.
    void gridRoutes()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(int, missing);
        QFETCH(double, limit);
        CMemoryLookup lookup;
        addGrid(lookup, 4, missing);
        CWayNetwork network(lookup, TravelModes::eAny);
        const QList<qint32> centre = node(150, 150);
        QVERIFY(network.cover(centre[0] / 1e7, centre[1] / 1e7, 400.0, 0));
        const CWayNetwork::position_t a = placeAt(network, from.x(), from.y());
        const CWayNetwork::position_t b = placeAt(network, to.x(), to.y());
        QVERIFY(a.edge >= 0 && b.edge >= 0);

        const double expected = gridOracle(4, missing, from, to);
        CWayRouter router(network);
        QList<double> metres;
        router.distances(a, {b}, {limit}, metres);
        if (expected > limit) {
            QVERIFY(std::isinf(metres[0]));
            QList<CWayRouter::span_t> spans;
            QVERIFY(!router.route(a, b, limit, spans));
            return;
        }
        QCOMPARE_LT(std::abs(metres[0] - expected), 0.05);

        QList<CWayRouter::span_t> spans;
        QVERIFY(router.route(a, b, limit, spans));
        QCOMPARE(spans.first().edge, a.edge);
        QCOMPARE_LT(std::abs(spans.first().from - a.offset), 1e-9);
        QCOMPARE(spans.last().edge, b.edge);
        QCOMPARE_LT(std::abs(spans.last().to - b.offset), 1e-9);
        double length = 0.0;
        for (qsizetype i = 0; i < spans.size(); ++i) {
            length += std::abs(spans[i].to - spans[i].from);
            if (i == 0)
                continue;
            // Where one span ends, the next begins.
            const CWayNetwork::edge_t& before = network.edge(spans[i - 1].edge);
            const CWayNetwork::edge_t& after = network.edge(spans[i].edge);
            const qint32 left = spans[i - 1].to == 0.0 ? before.a : before.b;
            const qint32 entered = spans[i].from == 0.0 ? after.a : after.b;
            QCOMPARE(left, entered);
        }
        QCOMPARE_LT(std::abs(length - expected), 0.05);
    }

    void joins_data()
    {
        QTest::addColumn<QString>("second"); // the highway of the second way
        QTest::addColumn<bool>("sharesNode");
        QTest::addColumn<int>("travel");
        QTest::addColumn<bool>("joined");

        QTest::newRow("sharing a node") << "residential" << true << int(TravelModes::eAny) << true;
        QTest::newRow("crossing on a bridge") << "residential" << false << int(TravelModes::eAny) << false;
        QTest::newRow("a footway, on foot") << "footway" << true << int(TravelModes::eFoot) << true;
        QTest::newRow("a footway, by car") << "footway" << true << int(TravelModes::eCar) << false;
        QTest::newRow("a footway, by car or bike") << "footway" << true << int(TravelModes::eRide) << false;
        QTest::newRow("a cycleway, by car or bike") << "cycleway" << true << int(TravelModes::eRide) << true;
    }

    // Two ways cross at right angles; a route from one to the other runs
    // where they share a node, and only on ways the mode admits.
    void joins()
    {
        QFETCH(QString, second);
        QFETCH(bool, sharesNode);
        QFETCH(int, travel);
        QFETCH(bool, joined);
        CMemoryLookup lookup;
        lookup.addWay(1, QStringLiteral("residential"), {{0, 0}, {0, 100}, {0, 200}});
        if (sharesNode)
            lookup.addWay(2, second, {{-100, 100}, {0, 100}, {100, 100}});
        else
            lookup.addWay(2, second, {{-100, 100}, {100, 100}});
        CWayNetwork network(lookup, TravelModes::mode_e(travel));
        const QList<qint32> centre = node(0, 100);
        QVERIFY(network.cover(centre[0] / 1e7, centre[1] / 1e7, 300.0, 0));
        const CWayNetwork::position_t a = placeAt(network, 0, 20);
        const CWayNetwork::position_t b = placeAt(network, 80, 100);
        QVERIFY(a.edge >= 0);
        if (b.edge < 0 || network.edge(b.edge).way != 2) {
            // Left out of the network: the nearest place is on the first way.
            QVERIFY(!joined);
            return;
        }
        CWayRouter router(network);
        QList<double> metres;
        router.distances(a, {b}, {1000.0}, metres);
        QCOMPARE(!std::isinf(metres[0]), joined);
        if (joined)
            QCOMPARE_LT(std::abs(metres[0] - 160.0), 0.05);
    }

    // A read that fails fails the cover with the reader's error; what the
    // network let go of comes back without another read.
    void readsAndFailures()
    {
        CMemoryLookup lookup;
        lookup.addWay(1, QStringLiteral("residential"), {{0, 0}, {0, 100}, {0, 200}});
        CWayNetwork network(lookup, TravelModes::eAny);
        const QList<qint32> p = node(0, 100);
        QVERIFY(network.cover(p[0] / 1e7, p[1] / 1e7, 50.0, 0));
        const int reads = lookup.reads;
        QCOMPARE_GT(reads, 0);
        QCOMPARE(network.loadedChunks(), 1);
        network.release(1);
        QCOMPARE(network.loadedChunks(), 0);
        lookup.failing = true;
        QVERIFY(network.cover(p[0] / 1e7, p[1] / 1e7, 50.0, 1));
        QCOMPARE(lookup.reads, reads);
        QCOMPARE(network.loadedChunks(), 1);

        const QList<qint32> elsewhere = node(5000, 5000);
        QVERIFY(!network.cover(elsewhere[0] / 1e7, elsewhere[1] / 1e7, 50.0, 2));
        QCOMPARE(network.errorString(), "disk I/O error");
    }
};

QTEST_APPLESS_MAIN(TestWayNetwork)
#include "tst_waynetwork.moc"
