// What a lookup costs beside the R-tree query it is built on, what a cached
// cell costs, and how cached lookups scale over threads with a reader each;
// what several databases read as one cost against the database of their
// whole area, and what opening many of them for their metadata costs.
//
//   lookup_bench DATABASE [POINTS]
//   lookup_bench --set WHOLE PART... [POINTS]
//   lookup_bench --meta FOLDER
//
// DATABASE is a surface database, best one built from a large tiled extract.
// POINTS (default 2000) points in distinct grid cells are taken up to 15 m
// beside the nodes of chunks picked at random over the whole file, with a
// fixed seed. Printed, all measured in this run:
//   - the median of a cached lookupCell, and the allocations it makes;
//   - the median of an uncached lookupCell and of lookupNearest with 50 m,
//     each as a ratio to the bare chunk query of the same rectangle (the
//     prepared statement run and its rows read, on the reader's connection);
//   - cached lookups per second of 8 threads, a reader each, as a ratio to
//     one thread.
// With --set, WHOLE is a database and the PARTs databases of parts of its
// extract (such as overlapping halves cut with osmium's complete_ways); the
// points are picked in WHOLE as above, and as many again in the box all
// PARTs share. Printed: the median of an uncached
// lookupCell of the set of PARTs against the same lookup of WHOLE, apart for
// points whose cell lies in one part's box only and in several, and how many
// of the answers differ (none should); then the median of a cached lookup
// of the set where several boxes meet. Every reader's SQLite cache is warmed
// first with the bare chunk query of every cell.
// With --meta, FOLDER holds many databases: the median time to open them all
// as a set for their metadata only, against opening them for lookups (the
// tags of each file classified afresh each time).

#include "CSurfaceDb.h"
#include "SurfaceDbTestAccess.h"
#include "CSurfaceDbSet.h"
#include "FlatEarth.h"
#include "SurfaceDbFormat.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>
#include <QUuid>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// Every allocation of the process is counted, so that the cached path can be
// shown to make none.
namespace {
std::atomic<qint64> allocations{0};
}

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using clock_type = std::chrono::steady_clock;

using FlatEarth::kMetresPerDegree;
constexpr double kNearestRadius = 50; // metres
constexpr int kCachedRepeats = 64; // calls per timed batch of cached lookups
constexpr int kThreads = 8;
constexpr int kThreadRounds = 200; // passes over all points per thread

struct point_t
{
    double lat, lon;
};

struct rect_t
{
    double minLat, maxLat, minLon, maxLon;
};

double nanoseconds(clock_type::time_point from, clock_type::time_point to)
{
    return std::chrono::duration<double, std::nano>(to - from).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Runs the prepared chunk statement and reads every row's values, as any
// use of the rows must; returns a sum over them.
qint64 runBare(QSqlQuery& bare, const rect_t& r)
{
    bare.bindValue(0, r.minLat);
    bare.bindValue(1, r.maxLat);
    bare.bindValue(2, r.minLon);
    bare.bindValue(3, r.maxLon);
    qint64 sum = 0;
    if (bare.exec()) {
        while (bare.next())
            sum += bare.value(0).toLongLong() + bare.value(1).toLongLong() + bare.value(2).toInt() + bare.value(3).toByteArray().size();
    }
    bare.finish();
    return sum;
}

std::unique_ptr<QSqlQuery> prepareBare(const QString& connection)
{
    auto bare = std::make_unique<QSqlQuery>(QSqlDatabase::database(connection, false));
    bare->setForwardOnly(true);
    bare->prepare(SurfaceDbFormat::chunkQuery());
    return bare;
}

// The reader with the chunk statement run bare on its own connection.
class CBenchDb : public CSurfaceDb
{
public:
    using CSurfaceDb::CSurfaceDb;

    qint64 bareQuery(const rect_t& r)
    {
        if (!bare)
            bare = prepareBare(CSurfaceDbTestAccess::connectionName(*this));
        return runBare(*bare, r);
    }

    ~CBenchDb() { bare.reset(); }

private:
    std::unique_ptr<QSqlQuery> bare;
};

rect_t cellRect(const point_t& p)
{
    qint64 cx = 0;
    qint64 cy = 0;
    CSurfaceDb::cell(p.lat, p.lon, cx, cy);
    return {(cx - 0.5) / 5500 - 0.000001, (cx + 0.5) / 5500 + 0.000001, (cy - 0.5) / 3500 - 0.000001, (cy + 0.5) / 3500 + 0.000001};
}

rect_t nearestRect(const point_t& p)
{
    const double kx = FlatEarth::metresPerDegreeLon(p.lat);
    const double h = kNearestRadius / kMetresPerDegree * 1.01;
    const double w = kNearestRadius / kx * 1.01;
    return {p.lat - h, p.lat + h, p.lon - w, p.lon + w};
}

// Points beside the nodes of random chunks, one per grid cell, none in the
// cells of taken; with within, only of chunks whose box lies inside it.
QList<point_t> pickPoints(const QString& path, qint64 chunks, int count, const rect_t* within = nullptr, const QList<point_t>& taken = {})
{
    QList<point_t> points;
    QSet<QPair<qint64, qint64>> cells;
    for (const point_t& p : taken) {
        qint64 cx = 0;
        qint64 cy = 0;
        CSurfaceDb::cell(p.lat, p.lon, cx, cy);
        cells.insert({cx, cy});
    }
    const QString name = "lookup-bench-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (!db.open())
            return points;
        QSqlQuery q(db);
        QList<qint64> ids;
        if (within) {
            q.prepare("SELECT id FROM chunk_index WHERE minLat >= ? AND maxLat <= ? AND minLon >= ? AND maxLon <= ?");
            q.addBindValue(within->minLat);
            q.addBindValue(within->maxLat);
            q.addBindValue(within->minLon);
            q.addBindValue(within->maxLon);
            if (q.exec()) {
                while (q.next())
                    ids.append(q.value(0).toLongLong());
            }
            if (ids.isEmpty())
                return points;
        }
        q.prepare("SELECT nodes FROM chunks WHERE id = ?");
        QRandomGenerator random(20261222);
        for (int attempt = 0; attempt < count * 20 && points.size() < count; ++attempt) {
            q.bindValue(0, within ? ids[random.bounded(int(ids.size()))] : 1 + qint64(random.bounded(double(chunks))));
            if (!q.exec() || !q.next())
                continue;
            const QByteArray nodes = q.value(0).toByteArray();
            q.finish();
            if (nodes.size() < 8)
                continue;
            const int k = random.bounded(int(nodes.size() / 8));
            const double lat = qFromLittleEndian<qint32>(nodes.constData() + 8 * k) / 1e7;
            const double lon = qFromLittleEndian<qint32>(nodes.constData() + 8 * k + 4) / 1e7;
            const double kx = FlatEarth::metresPerDegreeLon(lat);
            const point_t p{lat + (random.generateDouble() * 30 - 15) / kMetresPerDegree, lon + (random.generateDouble() * 30 - 15) / kx};
            qint64 cx = 0;
            qint64 cy = 0;
            CSurfaceDb::cell(p.lat, p.lon, cx, cy);
            if (cells.contains({cx, cy}))
                continue;
            cells.insert({cx, cy});
            points.append(p);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return points;
}

// Cached lookups of all points, rounds times over, by each of threads
// readers in its own thread, all started together; returns lookups per
// second.
double cachedThroughput(const QString& path, const QList<point_t>& points, int threads)
{
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<qint64> answered{0};
    std::vector<std::unique_ptr<QThread>> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back(QThread::create([&] {
            CSurfaceDb db(path);
            // A first pass, so that every cell is cached before the clock runs.
            for (const point_t& p : points)
                db.lookupCell(p.lat, p.lon);
            ready.fetch_add(1);
            while (!go.load())
                QThread::yieldCurrentThread();
            qint64 found = 0;
            for (int round = 0; round < kThreadRounds; ++round) {
                for (const point_t& p : points)
                    found += db.lookupCell(p.lat, p.lon).has_value();
            }
            answered.fetch_add(found);
        }));
    }
    for (auto& worker : workers)
        worker->start();
    while (ready.load() < threads)
        QThread::yieldCurrentThread();
    const auto start = clock_type::now();
    go.store(true);
    for (auto& worker : workers)
        worker->wait();
    const double seconds = nanoseconds(start, clock_type::now()) / 1e9;
    return double(threads) * kThreadRounds * points.size() / seconds;
}

int singleMode(const QString& path, int count)
{
    QTextStream out(stdout);
    CBenchDb db(path);
    if (!db.isValid()) {
        QTextStream(stderr) << "error: " << db.errorString() << "\n";
        return 1;
    }
    const QList<point_t> points = pickPoints(path, db.chunkCount(), count);
    if (points.isEmpty()) {
        QTextStream(stderr) << "error: no points picked\n";
        return 1;
    }
    out << path << ": " << db.chunkCount() << " chunks, " << points.size() << " points in distinct cells\n";

    // Warm SQLite's page cache over every rectangle used below, so that
    // neither side of a ratio pays for the first read of a page.
    for (const point_t& p : points) {
        db.bareQuery(cellRect(p));
        db.bareQuery(nearestRect(p));
    }

    // Uncached cells: every point is in a cell of its own. The bare query
    // and the lookup alternate in order from point to point.
    std::vector<double> cellQuery, cellLookup, nearQuery, nearLookup;
    int answeredCells = 0;
    int answeredNearest = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const point_t& p = points[i];
        const bool queryFirst = i % 2 == 0;
        for (int step = 0; step < 2; ++step) {
            const auto t0 = clock_type::now();
            if ((step == 0) == queryFirst) {
                db.bareQuery(cellRect(p));
                cellQuery.push_back(nanoseconds(t0, clock_type::now()));
            } else {
                answeredCells += db.lookupCell(p.lat, p.lon).has_value();
                cellLookup.push_back(nanoseconds(t0, clock_type::now()));
            }
        }
        for (int step = 0; step < 2; ++step) {
            const auto t0 = clock_type::now();
            if ((step == 0) == queryFirst) {
                db.bareQuery(nearestRect(p));
                nearQuery.push_back(nanoseconds(t0, clock_type::now()));
            } else {
                answeredNearest += db.lookupNearest(p.lat, p.lon, kNearestRadius).has_value();
                nearLookup.push_back(nanoseconds(t0, clock_type::now()));
            }
        }
    }

    // Cached cells: batches of repeated calls, so that the clock's own cost
    // vanishes; the allocations of all of them are counted.
    std::vector<double> cached;
    const qint64 allocationsBefore = allocations.load();
    qint64 hits = 0;
    for (const point_t& p : points) {
        const auto t0 = clock_type::now();
        for (int r = 0; r < kCachedRepeats; ++r)
            hits += db.lookupCell(p.lat, p.lon).has_value();
        cached.push_back(nanoseconds(t0, clock_type::now()) / kCachedRepeats);
    }
    const qint64 cachedAllocations = allocations.load() - allocationsBefore;
    const qint64 cachedCalls = qint64(points.size()) * kCachedRepeats;
    if (hits != qint64(answeredCells) * kCachedRepeats)
        out << "warning: cached answers differ from the first ones\n";

    const double one = cachedThroughput(path, points, 1);
    const double many = cachedThroughput(path, points, kThreads);

    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(3);
    out << "cached lookupCell: median " << median(cached) / 1000 << " us, " << double(cachedAllocations) / cachedCalls
        << " allocations per call (targets <= 0.2 us, 0)\n";
    out << "uncached lookupCell: median " << median(cellLookup) / 1000 << " us, bare query of its cell " << median(cellQuery) / 1000
        << " us, ratio " << median(cellLookup) / median(cellQuery) << " (target <= 1.5); " << answeredCells << " answered\n";
    out << "lookupNearest 50 m: median " << median(nearLookup) / 1000 << " us, bare query of its box " << median(nearQuery) / 1000
        << " us, ratio " << median(nearLookup) / median(nearQuery) << " (target <= 1.5); " << answeredNearest << " answered\n";
    out << "cached lookups per second: 1 thread " << one / 1e6 << " M, " << kThreads << " threads " << many / 1e6 << " M, ratio "
        << many / one << " (target >= 4) on " << QThread::idealThreadCount() << " CPUs\n";
    return 0;
}

// The boxes of the set's databases that the rectangle meets.
int boxesMet(const CSurfaceDbSet& set, const rect_t& r)
{
    int met = 0;
    for (int i = 0; i < set.count(); ++i) {
        const QRectF box = set.database(i).boundingBox();
        met += box.bottom() >= r.minLat && box.top() <= r.maxLat && box.right() >= r.minLon && box.left() <= r.maxLon;
    }
    return met;
}

// The box that the boxes of all the set's databases share.
QRectF sharedBox(const CSurfaceDbSet& set)
{
    QRectF box = set.database(0).boundingBox();
    for (int i = 1; i < set.count(); ++i) {
        const QRectF b = set.database(i).boundingBox();
        const double west = std::max(box.left(), b.left());
        const double south = std::max(box.top(), b.top());
        box = QRectF(west, south, std::min(box.right(), b.right()) - west, std::min(box.bottom(), b.bottom()) - south);
    }
    return box;
}

int setMode(const QString& wholePath, const QStringList& parts, int count)
{
    QTextStream out(stdout);
    CBenchDb whole(wholePath);
    CSurfaceDbSet set(parts);
    for (const CSurfaceLookup* lookup : {static_cast<CSurfaceLookup*>(&whole), static_cast<CSurfaceLookup*>(&set)}) {
        if (!lookup->isValid()) {
            QTextStream(stderr) << "error: " << lookup->errorString() << "\n";
            return 1;
        }
    }
    // As many points again inside the box that all parts share, where a
    // cell is in several boxes.
    QList<point_t> points = pickPoints(wholePath, whole.chunkCount(), count);
    const QRectF shared = sharedBox(set);
    const rect_t inside{shared.top(), shared.bottom(), shared.left(), shared.right()};
    points += pickPoints(wholePath, whole.chunkCount(), count, &inside, points);
    if (points.isEmpty()) {
        QTextStream(stderr) << "error: no points picked\n";
        return 1;
    }
    out << wholePath << ": " << whole.chunkCount() << " chunks; " << set.count() << " parts of " << set.chunkCount() << " chunks; "
        << points.size() << " points in distinct cells\n";

    // Warm every reader's SQLite cache, the parts' through their
    // connections, over every cell used below.
    std::vector<std::unique_ptr<QSqlQuery>> bare;
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (name.startsWith(QLatin1String("surface-")))
            bare.push_back(prepareBare(name));
    }
    for (const point_t& p : points) {
        for (auto& query : bare)
            runBare(*query, cellRect(p));
    }

    // Uncached cells of both, alternating in order from point to point.
    std::vector<double> setTimes[2], wholeTimes[2]; // [0]: one part, [1]: several
    int differ = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const point_t& p = points[i];
        const int several = boxesMet(set, cellRect(p)) > 1 ? 1 : 0;
        std::optional<CSurface::info_t> answers[2];
        for (int step = 0; step < 2; ++step) {
            const bool ofSet = (step == 0) == (i % 2 == 0);
            const auto t0 = clock_type::now();
            answers[ofSet] = ofSet ? set.lookupCell(p.lat, p.lon) : whole.lookupCell(p.lat, p.lon);
            (ofSet ? setTimes : wholeTimes)[several].push_back(nanoseconds(t0, clock_type::now()));
        }
        differ += answers[0] != answers[1];
    }
    bare.clear();

    // Cached cells in several boxes, from the set's own cells, in batches.
    std::vector<double> cached;
    for (const point_t& p : points) {
        if (boxesMet(set, cellRect(p)) < 2)
            continue;
        const auto t0 = clock_type::now();
        for (int r = 0; r < kCachedRepeats; ++r)
            set.lookupCell(p.lat, p.lon);
        cached.push_back(nanoseconds(t0, clock_type::now()) / kCachedRepeats);
    }

    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(3);
    const char* where[2] = {"in one part's box", "in several parts' boxes"};
    const char* target[2] = {"1.3", "2.2"};
    for (int several = 0; several < 2; ++several) {
        out << "uncached lookupCell " << where[several] << ": set median " << median(setTimes[several]) / 1000 << " us, whole "
            << median(wholeTimes[several]) / 1000 << " us, ratio " << median(setTimes[several]) / median(wholeTimes[several])
            << " (target <= " << target[several] << "); " << setTimes[several].size() << " points\n";
    }
    out << "cached lookupCell in several parts' boxes: set median " << median(cached) / 1000 << " us\n";
    out << "answers that differ from the whole database: " << differ << "\n";
    return 0;
}

int metaMode(const QString& folder)
{
    QTextStream out(stdout);
    constexpr int kRuns = 5;
    std::vector<double> times[2]; // [0]: metadata only, [1]: for lookups
    int files = 0;
    for (int run = 0; run < kRuns; ++run) {
        for (const CSurfaceDb::mode_e mode : {CSurfaceDb::eModeMetaOnly, CSurfaceDb::eModeFull}) {
            const auto t0 = clock_type::now();
            auto set = std::make_unique<CSurfaceDbSet>(QStringList{folder}, mode);
            times[mode == CSurfaceDb::eModeFull].push_back(nanoseconds(t0, clock_type::now()));
            if (!set->isValid()) {
                QTextStream(stderr) << "error: " << set->errorString() << "\n";
                return 1;
            }
            files = set->count();
            set.reset();
            // The next open classifies every file's tags again.
            CSurfaceDb::releaseShared({});
            CSurfaceDbSet::releaseShared({});
        }
    }
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(3);
    out << folder << ": " << files << " databases opened as a set for their metadata: median " << median(times[0]) / 1e6 << " ms ("
        << median(times[0]) / 1e3 / files << " us a file), for lookups " << median(times[1]) / 1e6 << " ms, ratio "
        << median(times[0]) / median(times[1]) << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--meta"))
        return metaMode(args[2]);
    if (args.size() >= 4 && args[1] == QLatin1String("--set")) {
        // A last argument that is a number is the count of points.
        QStringList parts = args.mid(3);
        bool isCount = false;
        const int count = parts.last().toInt(&isCount);
        if (isCount)
            parts.removeLast();
        if (!parts.isEmpty())
            return setMode(args[2], parts, isCount ? count : 2000);
    }
    if (args.size() < 2 || args[1].startsWith(QLatin1String("--"))) {
        QTextStream(stderr) << "usage: lookup_bench DATABASE [POINTS]\n"
                               "       lookup_bench --set WHOLE PART... [POINTS]\n"
                               "       lookup_bench --meta FOLDER\n";
        return 1;
    }
    return singleMode(args[1], args.size() > 2 ? args[2].toInt() : 2000);
}
