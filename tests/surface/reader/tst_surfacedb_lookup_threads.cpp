// Readers of one file in several threads share its cell cache: whatever the
// interleaving of misses, hits and discards, every thread gets the answers
// one thread alone gets. Run under ThreadSanitizer as well (label
// "concurrency").

#include "CSurfaceDb.h"
#include "SurfaceDbTestAccess.h"
#include "LookupFixture.h"
#include "SurfaceDbFormat.h"
#include "TestThreads.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace LookupFixture;

namespace {

constexpr int kThreads = 8;

// Shows the shared cells' discard count, which hosts do not see.
class Probe : public CSurfaceDb
{
public:
    using CSurfaceDb::CSurfaceDb;
    quint64 discards() const
    {
        const auto shared = CSurfaceDbTestAccess::shared(*this);
        return shared ? shared->cellsGeneration.load() : 0;
    }
};
const plane_t kPlane{{47.3769, 8.5417}};

} // namespace

class TestSurfaceDbLookupThreads : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString path;
    QList<point_t> points;
    QStringList reference;
    QStringList nearestReference;

private slots:
    void initTestCase();
    void hammerSharedCells();
    void discardWhileHammering();
};

void TestSurfaceDbLookupThreads::initTestCase()
{
    QVERIFY(dir.isValid());

    // Random ways over one square kilometre, with tags of every kind, and a
    // row of "other" ways that classify alike but count apart.
    const QList<tag_t> tags = {
        {0, "residential", "asphalt", {}, {}},
        {1, "track", {}, "grade2", {}},
        {2, "path", {}, {}, {}},
        {3, "footway", {}, {}, "sidewalk"},
        {4, "primary", {}, {}, {}},
        {5, "track", "gravel", {}, {}},
        {6, "cycleway", "paving_stones", {}, {}},
        {7, "bogus1", {}, {}, {}},
        {8, "bogus2", {}, {}, {}},
        {9, "steps", "wood", {}, {}},
    };
    QRandomGenerator random(4711);
    QList<chunk_t> chunks;
    for (int id = 1; id <= 600; ++id) {
        QList<point_t> nodes;
        double north = random.bounded(1000.0);
        double east = random.bounded(1000.0);
        const int count = 2 + random.bounded(5);
        for (int n = 0; n < count; ++n) {
            nodes.append(kPlane.at(north, east));
            north += random.bounded(80.0) - 40;
            east += random.bounded(80.0) - 40;
        }
        chunks.append({id, random.bounded(int(tags.size())), blob(nodes)});
    }
    path = dir.filePath("threads.sqlite");
    // One more chunk, far south-east, stretches the file's area over the
    // empty cells that discardWhileHammering asks: a cell outside the area
    // is answered without a query and never cached.
    const chunk_t farCorner{601, 0, blob({kPlane.at(-170000, 6000), kPlane.at(-170010, 6000)})};
    const QString error = write(path, tags, chunks + QList<chunk_t>{farCorner});
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Points on nodes (always an answer) and anywhere (often none), many of
    // them in the same cells.
    for (int i = 0; i < 1500; ++i) {
        const QByteArray& nodes = chunks[random.bounded(int(chunks.size()))].nodes;
        const qsizetype k = random.bounded(int(nodes.size() / 8));
        points.append({SurfaceDbFormat::nodeValue(nodes, k, SurfaceDbFormat::eNodeLat) / 1e7,
                       SurfaceDbFormat::nodeValue(nodes, k, SurfaceDbFormat::eNodeLon) / 1e7});
        points.append(kPlane.at(random.bounded(1000.0), random.bounded(1000.0)));
    }

    // One thread alone.
    CSurfaceDb db(path);
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    for (const point_t& p : points) {
        reference.append(describe(db.lookupCell(p.lat, p.lon)));
        nearestReference.append(describe(db.lookupNearest(p.lat, p.lon, 15)));
    }
    QVERIFY(reference.count(describe(std::nullopt)) < reference.size() / 2);
}

void TestSurfaceDbLookupThreads::hammerSharedCells()
{
    // The threads start from empty cells and race for them.
    CSurfaceDb::releaseShared({});
    QCOMPARE(CSurfaceDb::sharedCount(), 0);

    const QStringList failures = TestThreads::runReaders<CSurfaceDb>(kThreads, path, [this](CSurfaceDb& db, int t) {
        // Each thread starts at another point and walks the list in its own
        // direction, so that misses and hits of one cell interleave.
        int wrong = 0;
        const qsizetype n = points.size();
        for (int round = 0; round < 4; ++round) {
            for (qsizetype i = 0; i < n; ++i) {
                const qsizetype k = ((t % 2 ? n - 1 - i : i) + (n * t) / kThreads) % n;
                if (describe(db.lookupCell(points[k].lat, points[k].lon)) != reference[k])
                    ++wrong;
                if ((i + round) % 7 == 0 && describe(db.lookupNearest(points[k].lat, points[k].lon, 15)) != nearestReference[k])
                    ++wrong;
            }
        }
        return wrong ? QString("%1 wrong answers").arg(wrong) : QString();
    });
    for (const QString& failure : failures)
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The file has one cache entry again, whichever reader made it.
    QCOMPARE(CSurfaceDb::sharedCount(), 1);
}

void TestSurfaceDbLookupThreads::discardWhileHammering()
{
    CSurfaceDb::releaseShared({});

    // Each thread also asks 30,000 empty cells of its own, a degree south of
    // the ways: together more than the cache holds, so that it is discarded
    // while the others answer from it and from their own copies.
    const QStringList failures = TestThreads::runReaders<CSurfaceDb>(kThreads, path, [this](CSurfaceDb& db, int t) {
        int wrong = 0;
        const qsizetype n = points.size();
        for (int i = 0; i < 30000; ++i) {
            const double lat = kPlane.origin.lat - 1 - t * 0.05 - (i % 250) / 5500.0;
            const double lon = kPlane.origin.lon + (i / 250) / 3500.0;
            if (db.lookupCell(lat, lon))
                ++wrong;
            const qsizetype k = (qsizetype(i) * 7 + t) % n;
            if (describe(db.lookupCell(points[k].lat, points[k].lon)) != reference[k])
                ++wrong;
        }
        return wrong ? QString("%1 wrong answers").arg(wrong) : QString();
    });
    for (const QString& failure : failures)
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The cells of the threads did overflow the cache: a reader opened now
    // shares the object they filled.
    const Probe probe(path);
    QVERIFY(probe.discards() > 0);
}

QTEST_GUILESS_MAIN(TestSurfaceDbLookupThreads)
#include "tst_surfacedb_lookup_threads.moc"
