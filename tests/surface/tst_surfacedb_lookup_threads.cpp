// Readers of one file in several threads share its cell cache: whatever the
// interleaving of misses and hits, every thread gets the answers one thread
// alone gets. Run under ThreadSanitizer as well (label "concurrency").

#include "CSurfaceDb.h"
#include "LookupFixture.h"

#include <QAtomicInt>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <memory>
#include <vector>

using namespace LookupFixture;

class TestSurfaceDbLookupThreads : public QObject
{
    Q_OBJECT

private slots:
    void hammerSharedCells();
};

void TestSurfaceDbLookupThreads::hammerSharedCells()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // Random ways over one square kilometre, with tags of every kind, and a
    // row of "other" ways that classify alike but count apart.
    const QList<tag_t> tags = {
        {0, "residential", "asphalt", {}, {}}, {1, "track", {}, "grade2", {}},  {2, "path", {}, {}, {}},
        {3, "footway", {}, {}, "sidewalk"},    {4, "primary", {}, {}, {}},       {5, "track", "gravel", {}, {}},
        {6, "cycleway", "paving_stones", {}, {}}, {7, "bogus1", {}, {}, {}},    {8, "bogus2", {}, {}, {}},
        {9, "steps", "wood", {}, {}},
    };
    const plane_t plane{{47.3769, 8.5417}};
    QRandomGenerator random(4711);
    QList<chunk_t> chunks;
    for (int id = 1; id <= 600; ++id) {
        QList<point_t> nodes;
        double north = random.bounded(1000.0);
        double east = random.bounded(1000.0);
        const int count = 2 + random.bounded(5);
        for (int n = 0; n < count; ++n) {
            nodes.append(plane.at(north, east));
            north += random.bounded(80.0) - 40;
            east += random.bounded(80.0) - 40;
        }
        chunks.append({id, random.bounded(int(tags.size())), blob(nodes)});
    }
    const QString path = dir.filePath("threads.sqlite");
    const QString error = write(path, tags, chunks);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Points on nodes (always an answer) and anywhere (often none), many of
    // them in the same cells.
    QList<point_t> points;
    for (int i = 0; i < 1500; ++i) {
        const QByteArray& nodes = chunks[random.bounded(int(chunks.size()))].nodes;
        const qsizetype k = random.bounded(int(nodes.size() / 8));
        points.append({qFromLittleEndian<qint32>(nodes.constData() + 8 * k) / 1e7,
                       qFromLittleEndian<qint32>(nodes.constData() + 8 * k + 4) / 1e7});
        points.append(plane.at(random.bounded(1000.0), random.bounded(1000.0)));
    }

    // One thread alone, then the cache is forgotten so that the threads
    // start from empty cells and race for them.
    QStringList reference;
    QStringList nearestReference;
    {
        CSurfaceDb db(path);
        QVERIFY2(db.isValid(), qPrintable(db.errorString()));
        for (const point_t& p : points) {
            reference.append(describe(db.lookupCell(p.lat, p.lon)));
            nearestReference.append(describe(db.lookupNearest(p.lat, p.lon, 15)));
        }
    }
    QVERIFY(reference.count(describe(std::nullopt)) < reference.size() / 2);
    CSurfaceDb::releaseShared({});
    QCOMPARE(CSurfaceDb::sharedCount(), 0);

    constexpr int kThreads = 8;
    constexpr int kRounds = 4;
    QAtomicInt ready = 0;
    QList<int> mismatches(kThreads, -1);
    QList<QString> failures(kThreads);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back(QThread::create([&, t] {
            CSurfaceDb db(path);
            ready.fetchAndAddOrdered(1);
            while (ready.loadAcquire() < kThreads)
                QThread::yieldCurrentThread();
            if (!db.isValid()) {
                failures[t] = db.errorString();
                return;
            }
            // Each thread starts at another point and walks the list in its
            // own direction, so that misses and hits of one cell interleave.
            int wrong = 0;
            const qsizetype n = points.size();
            for (int round = 0; round < kRounds; ++round) {
                for (qsizetype i = 0; i < n; ++i) {
                    const qsizetype at = (t % 2 ? n - 1 - i : i) + (n * t) / kThreads;
                    const qsizetype k = at % n;
                    if (describe(db.lookupCell(points[k].lat, points[k].lon)) != reference[k])
                        ++wrong;
                    if ((i + round) % 7 == 0
                        && describe(db.lookupNearest(points[k].lat, points[k].lon, 15)) != nearestReference[k])
                        ++wrong;
                }
            }
            if (!db.errorString().isEmpty())
                failures[t] = db.errorString();
            mismatches[t] = wrong;
        }));
    }
    for (auto& thread : threads)
        thread->start();
    for (auto& thread : threads)
        QVERIFY(thread->wait(120000));

    for (int t = 0; t < kThreads; ++t) {
        QVERIFY2(failures[t].isEmpty(), qPrintable(failures[t]));
        QCOMPARE(mismatches[t], 0);
    }
    // The file has one cache entry again, whichever reader made it.
    QCOMPARE(CSurfaceDb::sharedCount(), 1);
}

QTEST_GUILESS_MAIN(TestSurfaceDbLookupThreads)
#include "tst_surfacedb_lookup_threads.moc"
