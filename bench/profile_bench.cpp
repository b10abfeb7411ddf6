// What the surface profile of a track adds to the lookups it is made of.
//
//   profile_bench DATABASE [KILOMETRES]
//
// DATABASE is a surface database, best one built from a large tiled extract.
// A track of KILOMETRES (default 100) is chained from the database's own
// chunks with a fixed seed (CTrackChainer).
// Printed, all measured in this run:
// - the time of CSurfaceProfile::compute with the cell lookup over the track
//   (samples per second), and its ratio to the same samples' lookupCell,
//   else lookupNearest with the same radius, called directly in a loop;
// - the time of the matched profile of the same track, as a ratio to the
//   cell profile's;
// - the heap each profile takes at its peak while it computes, beyond what
//   was taken before it started, per kilometre of track: the samples, the
//   cells the reader caches, the matcher's network of the corridor. The
//   heap is counted by wrapping malloc and its kin of the C library, so
//   that Qt's and SQLite's allocations count as well; the matched profile's
//   figure beyond the cell profile's is its memory beyond the reader's own.
// Times are processor time, the median of 7 runs of each side.
// Every timed run starts with a fresh reader and empty shared cells, and the
// sides take turns, so that none finds another's cells cached.

#include "CSurfaceDb.h"
#include "CSurfaceProfile.h"
#include "TrackChainer.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <vector>

#include <malloc.h>
#include <time.h>

// ---- the heap, counted -----------------------------------------------------------

// The C library's own allocator, which the functions below wrap.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<qint64> heapNow{0};
std::atomic<qint64> heapPeak{0};

void counted(void* pointer)
{
    if (!pointer)
        return;
    const qint64 now = heapNow.fetch_add(qint64(malloc_usable_size(pointer)), std::memory_order_relaxed)
                       + qint64(malloc_usable_size(pointer));
    qint64 peak = heapPeak.load(std::memory_order_relaxed);
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void uncounted(void* pointer)
{
    if (pointer)
        heapNow.fetch_sub(qint64(malloc_usable_size(pointer)), std::memory_order_relaxed);
}

// The peak from now on starts at what is taken now.
qint64 startPeak()
{
    const qint64 now = heapNow.load(std::memory_order_relaxed);
    heapPeak.store(now, std::memory_order_relaxed);
    return now;
}

} // namespace

extern "C" {
void* malloc(size_t size)
{
    void* pointer = __libc_malloc(size);
    counted(pointer);
    return pointer;
}

void* calloc(size_t count, size_t size)
{
    void* pointer = __libc_calloc(count, size);
    counted(pointer);
    return pointer;
}

void* realloc(void* pointer, size_t size)
{
    uncounted(pointer);
    void* moved = __libc_realloc(pointer, size);
    // A failed realloc leaves the old block as it was.
    counted(moved ? moved : (size ? pointer : nullptr));
    return moved;
}

void* memalign(size_t alignment, size_t size)
{
    void* pointer = __libc_memalign(alignment, size);
    counted(pointer);
    return pointer;
}

void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size)
{
    *result = memalign(alignment, size);
    return *result ? 0 : ENOMEM;
}

void free(void* pointer)
{
    uncounted(pointer);
    __libc_free(pointer);
}
}

namespace {

using polyline_t = CSurfaceProfile::polyline_t;
using point_t = CSurfaceProfile::point_t;

constexpr int kRounds = 7; // timed runs of each side, the median counts

// Processor time rather than wall time: on a machine shared with other work
// the time a run waits for its turn is not its own.
double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: profile_bench DATABASE [KILOMETRES]\n";
        return 1;
    }
    const QString path = args[1];
    const double kilometres = args.size() > 2 ? args[2].toDouble() : 100.0;

    QList<polyline_t> track;
    {
        CSurfaceDb db(path);
        if (!db.isValid()) {
            QTextStream(stderr) << "error: " << db.errorString() << "\n";
            return 1;
        }
        track = CTrackChainer(db).chain(kilometres * 1000.0);
    }
    qint64 points = 0;
    double metres = 0;
    for (const polyline_t& line : track) {
        points += line.size();
        metres += CTrackChainer::lengthOf(line);
    }
    out << path << ": a track of " << QString::number(metres / 1000.0, 'f', 1) << " km, " << track.size() << " polylines, " << points
        << " points\n";
    if (metres < kilometres * 1000.0 * 0.99) {
        QTextStream(stderr) << "error: the database gave too short a track\n";
        return 1;
    }

    CSurfaceProfile::options_t cellOptions;
    cellOptions.lookup = CSurfaceProfile::eLookupCell;
    CSurfaceProfile::options_t matchedOptions;
    matchedOptions.lookup = CSurfaceProfile::eLookupMatched;

    enum side_e { eSideCell, eSideLoop, eSideMatched, eSideCount };
    std::vector<double> times[eSideCount];
    qint64 peaks[eSideCount] = {};
    QList<point_t> positions;
    qint64 answered = 0;
    qint64 matched = 0;
    qint64 acrossBreaks = 0; // matched samples answered by the nearest way
    qint64 byLookup[4] = {}; // samples of the cell profile per lookup that answered
    for (int round = 0; round < kRounds; ++round) {
        for (int turn = 0; turn < eSideCount; ++turn) {
            // A fresh reader each time, and the shared cells of the file
            // dropped, so that every side starts from nothing cached. The
            // first round starts with the cell profile, whose samples the
            // loop then looks up.
            const side_e side = side_e((round + turn) % eSideCount);
            CSurfaceDb::releaseShared({});
            CSurfaceDb db(path);
            if (side == eSideLoop) {
                qint64 found = 0;
                const double t0 = processorSeconds();
                for (const point_t& p : std::as_const(positions)) {
                    std::optional<CSurface::info_t> info = db.lookupCell(p.lat, p.lon);
                    if (!info)
                        info = db.lookupNearest(p.lat, p.lon, cellOptions.radius);
                    found += info.has_value();
                }
                times[side].push_back(processorSeconds() - t0);
                answered = found;
                continue;
            }
            CSurfaceProfile profile;
            const qint64 before = startPeak();
            const double t0 = processorSeconds();
            const bool ok = profile.compute(db, track, side == eSideCell ? cellOptions : matchedOptions);
            times[side].push_back(processorSeconds() - t0);
            peaks[side] = std::max(peaks[side], heapPeak.load() - before);
            if (!ok) {
                QTextStream(stderr) << "error: " << profile.errorString() << "\n";
                return 1;
            }
            if (side == eSideMatched) {
                matched = 0;
                acrossBreaks = 0;
                for (const CSurfaceProfile::sample_t& sample : profile.samples()) {
                    matched += sample.lookup == CSurfaceProfile::eLookupMatched;
                    acrossBreaks += sample.lookup == CSurfaceProfile::eLookupNearest;
                }
            } else if (positions.isEmpty()) {
                for (const CSurfaceProfile::sample_t& sample : profile.samples()) {
                    positions.append(sample.position);
                    ++byLookup[sample.lookup];
                }
            }
        }
    }
    if (positions.isEmpty()) {
        QTextStream(stderr) << "error: the profile has no samples\n";
        return 1;
    }
    // The loop must have done the cell profile's work for the ratio to mean
    // anything.
    if (answered != byLookup[CSurfaceProfile::eLookupCell] + byLookup[CSurfaceProfile::eLookupNearest]) {
        QTextStream(stderr) << "error: the loop answered " << answered << " samples, the profile "
                            << byLookup[CSurfaceProfile::eLookupCell] + byLookup[CSurfaceProfile::eLookupNearest] << "\n";
        return 1;
    }
    const double cellTime = median(times[eSideCell]), loopTime = median(times[eSideLoop]), matchedTime = median(times[eSideMatched]);
    const double km = metres / 1000.0;
    out << positions.size() << " samples: " << byLookup[CSurfaceProfile::eLookupCell] << " by cell, "
        << byLookup[CSurfaceProfile::eLookupNearest] << " by nearest way, " << byLookup[CSurfaceProfile::eLookupNone]
        << " without data; matched: " << matched << " on a way, " << acrossBreaks << " by the nearest way across breaks, "
        << positions.size() - matched - acrossBreaks << " without data\n";
    out << "cell profile: " << QString::number(cellTime * 1000.0, 'f', 1) << " ms, " << QString::number(positions.size() / cellTime, 'f', 0)
        << " samples/s (median of " << times[eSideCell].size() << ")\n";
    out << "lookup loop: " << QString::number(loopTime * 1000.0, 'f', 1) << " ms, " << QString::number(positions.size() / loopTime, 'f', 0)
        << " samples/s (median of " << times[eSideLoop].size() << ")\n";
    out << "matched profile: " << QString::number(matchedTime * 1000.0, 'f', 1) << " ms, "
        << QString::number(positions.size() / matchedTime, 'f', 0) << " samples/s (median of " << times[eSideMatched].size() << ")\n";
    out << "ratio cell profile / loop: " << QString::number(cellTime / loopTime, 'f', 3) << " (at most 1.3)\n";
    out << "ratio matched / cell profile: " << QString::number(matchedTime / cellTime, 'f', 3) << " (at most 3)\n";
    out << "peak heap per km: cell profile " << QString::number(peaks[eSideCell] / 1024.0 / km, 'f', 2) << " KB, matched profile "
        << QString::number(peaks[eSideMatched] / 1024.0 / km, 'f', 2) << " KB, matched beyond cell "
        << QString::number((peaks[eSideMatched] - peaks[eSideCell]) / 1024.0 / km, 'f', 2) << " KB (at most 2)\n";
    return 0;
}
