// Sets of the same files in several threads share their cells: whatever the
// interleaving of misses, hits and discards, every thread gets the answers
// of the database of all ways. Run under ThreadSanitizer as well (label
// "concurrency").

#include "CSurfaceDb.h"
#include "SurfaceDbTestAccess.h"
#include "CSurfaceDbSet.h"
#include "LookupFixture.h"
#include "SurfaceDbFormat.h"
#include "TestThreads.h"

#include <QMutexLocker>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace LookupFixture;

namespace {

constexpr int kThreads = 8;
const plane_t kPlane{{47.3769, 8.5417}};

class CSetProbe : public CSurfaceDbSet
{
public:
    using CSurfaceDbSet::CSurfaceDbSet;
    qsizetype cachedCells()
    {
        const auto shared = CSurfaceDbTestAccess::shared(*this);
        const QMutexLocker lock(&shared->cellMutex);
        return shared->cells.size();
    }
};

} // namespace

class TestSurfaceDbSetThreads : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QStringList halves;
    QList<point_t> points;
    QStringList reference;

private slots:
    void initTestCase();
    void hammerSharedCells();
    void discardWhileHammering();
};

void TestSurfaceDbSetThreads::initTestCase()
{
    QVERIFY(dir.isValid());

    // Random ways over one square kilometre; the west half holds every way
    // with a node west of 600 m, the east half every way with one east of
    // 400 m, each way whole, under tag ids of its own. Two ways far to the
    // south in both stretch their boxes over a degree of empty cells.
    const QList<tag_t> kinds = {
        {0, "residential", "asphalt", {}, {}},
        {0, "track", {}, "grade2", {}},
        {0, "path", {}, {}, {}},
        {0, "footway", {}, {}, "sidewalk"},
        {0, "primary", {}, {}, {}},
        {0, "track", "gravel", {}, {}},
        {0, "bogus1", {}, {}, {}},
        {0, "bogus2", {}, {}, {}},
    };
    QList<QList<tag_t>> tags(3);
    for (int f = 0; f < 3; ++f) {
        for (int k = 0; k < kinds.size(); ++k) {
            tag_t tag = kinds[k];
            tag.id = int((k + 3 * f) % kinds.size());
            tags[f].append(tag);
        }
    }
    QRandomGenerator random(4712);
    QList<QList<chunk_t>> chunks(3); // whole, west, east
    auto add = [&](int f, qint64 way, int kind, const QByteArray& nodes) {
        chunks[f].append({chunks[f].size() + 1, tags[f][kind].id, nodes, way});
    };
    for (qint64 way = 1; way <= 600; ++way) {
        QList<point_t> nodes;
        double north = random.bounded(1000.0);
        double east = random.bounded(1000.0);
        bool west = false;
        bool eastern = false;
        const int count = 2 + random.bounded(5);
        for (int n = 0; n < count; ++n) {
            nodes.append(kPlane.at(north, east));
            west = west || east < 600;
            eastern = eastern || east > 400;
            north += random.bounded(80.0) - 40;
            east += random.bounded(80.0) - 40;
        }
        const int kind = random.bounded(int(kinds.size()));
        add(0, way, kind, blob(nodes));
        if (west)
            add(1, way, kind, blob(nodes));
        if (eastern)
            add(2, way, kind, blob(nodes));
    }
    for (int f = 0; f < 3; ++f) {
        add(f, 100001, 0, blob({kPlane.at(-120000, -40000), kPlane.at(-120010, -40000)}));
        add(f, 100002, 0, blob({kPlane.at(-120000, 40000), kPlane.at(-120010, 40000)}));
    }
    QStringList paths;
    for (int f = 0; f < 3; ++f) {
        paths.append(dir.filePath(QString("threads-%1.surface.sqlite").arg(f)));
        const QString error = write(paths.last(), tags[f], chunks[f]);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    halves = paths.mid(1);

    // Points on nodes (always an answer) and anywhere (often none), many of
    // them in the same cells and where both halves answer.
    for (int i = 0; i < 1500; ++i) {
        const chunk_t& chunk = chunks[0][random.bounded(600)];
        const qsizetype k = random.bounded(int(chunk.nodes.size() / 8));
        points.append({SurfaceDbFormat::nodeValue(chunk.nodes, k, SurfaceDbFormat::eNodeLat) / 1e7,
                       SurfaceDbFormat::nodeValue(chunk.nodes, k, SurfaceDbFormat::eNodeLon) / 1e7});
        points.append(kPlane.at(random.bounded(1000.0), random.bounded(1000.0)));
    }

    // The database of all ways answers; one set alone must answer alike.
    CSurfaceDb whole(paths[0]);
    CSurfaceDbSet set(halves);
    QVERIFY2(whole.isValid(), qPrintable(whole.errorString()));
    QVERIFY2(set.isValid(), qPrintable(set.errorString()));
    for (const point_t& p : std::as_const(points)) {
        reference.append(describe(whole.lookupCell(p.lat, p.lon)));
        QCOMPARE(describe(set.lookupCell(p.lat, p.lon)), reference.last());
    }
    QVERIFY(reference.count(describe(std::nullopt)) < reference.size() / 2);
}

void TestSurfaceDbSetThreads::hammerSharedCells()
{
    // The threads start from empty cells and race for them.
    CSurfaceDb::releaseShared({});
    CSurfaceDbSet::releaseShared({});

    const QStringList failures = TestThreads::runReaders<CSurfaceDbSet>(kThreads, halves, [this](CSurfaceDbSet& set, int t) {
        // Each thread starts at another point and walks the list in its own
        // direction, so that misses and hits of one cell interleave.
        int wrong = 0;
        const qsizetype n = points.size();
        for (int round = 0; round < 3; ++round) {
            for (qsizetype i = 0; i < n; ++i) {
                const qsizetype k = ((t % 2 ? n - 1 - i : i) + (n * t) / kThreads) % n;
                if (describe(set.lookupCell(points[k].lat, points[k].lon)) != reference[k])
                    ++wrong;
            }
        }
        return wrong ? QString("%1 wrong answers").arg(wrong) : QString();
    });
    for (const QString& failure : failures)
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The pair has one cache entry, whichever set made it.
    QCOMPARE(CSurfaceDbSet::sharedCount(), 1);
}

void TestSurfaceDbSetThreads::discardWhileHammering()
{
    CSurfaceDbSet::releaseShared({});

    // Each thread also asks 30,000 empty cells of its own, a degree south of
    // the ways and inside both boxes: together more than the cache holds, so
    // that it is discarded while the others answer from it.
    constexpr int kEmptyCells = 30000;
    const QStringList failures = TestThreads::runReaders<CSurfaceDbSet>(kThreads, halves, [this](CSurfaceDbSet& set, int t) {
        int wrong = 0;
        const qsizetype n = points.size();
        for (int i = 0; i < kEmptyCells; ++i) {
            const double lat = kPlane.origin.lat - 0.5 - t * 0.05 - (i % 250) / 5500.0;
            const double lon = kPlane.origin.lon + (i / 250) / 3500.0;
            if (set.lookupCell(lat, lon))
                ++wrong;
            const qsizetype k = (qsizetype(i) * 7 + t) % n;
            if (describe(set.lookupCell(points[k].lat, points[k].lon)) != reference[k])
                ++wrong;
        }
        return wrong ? QString("%1 wrong answers").arg(wrong) : QString();
    });
    for (const QString& failure : failures)
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The cells the threads asked for did not all fit: the cache was
    // discarded on the way, and a set opened now shares what is left.
    CSetProbe probe(halves);
    QVERIFY2(probe.cachedCells() > 0 && probe.cachedCells() < kThreads * kEmptyCells, qPrintable(QString::number(probe.cachedCells())));
}

QTEST_GUILESS_MAIN(TestSurfaceDbSetThreads)
#include "tst_surfacedbset_threads.moc"
