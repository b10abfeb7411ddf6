// What the cell profile costs per sample where the cell lookup has no answer
// and the nearest way decides: a track outside the database's area, and one
// near but off its ways.
//
//   offway_bench DATABASE [POINTS]
//
// DATABASE is a surface database, best one built from a large tiled extract.
// Two tracks of POINTS points (default 1,000,000) 2 m apart are made with a
// fixed seed:
// - outside: from 2 km east of the database's box on, heading east within
//   ±60 degrees, turning a little at every point, so that it never comes
//   back into the area;
// - near: chunks of the database picked at random, each drawn 20 m to the
//   left of its own course (within the lookup's radius of 25 m, mostly
//   beyond its grid cell), a polyline per chunk.
// The cell profile samples them every 2.5 m, so that each segment of 2 m
// is one sample. Printed per track: the samples answered by cell, by nearest
// way and without data, and the profile's processor time per sample, the
// median of 3 runs, each with a fresh reader and no cells cached; then the
// same for the nearest profile of the near track, which asks no cell.

#include "CSurfaceDb.h"
#include "CSurfaceProfile.h"
#include "FlatEarth.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <vector>

#include <time.h>

namespace {

using polyline_t = CSurfaceProfile::polyline_t;
using point_t = CSurfaceProfile::point_t;

constexpr double kSpacing = 2.0; // metres between track points
constexpr double kStep = 2.5; // metres, the profile's: one sample per segment
constexpr double kOffset = 20.0; // metres to the left of a chunk
constexpr double kOutsideStart = 2000.0; // metres east of the box
constexpr int kRounds = 3;
constexpr int kMaxTries = 1000; // random places in a row tried for a chunk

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

// The point the given metres north and east of p.
point_t moved(const point_t& p, double north, double east)
{
    point_t q;
    q.lat = p.lat + north / FlatEarth::kMetresPerDegree;
    q.lon = p.lon + east / FlatEarth::metresPerDegreeLon(p.lat);
    return q;
}

QList<polyline_t> outsideTrack(const QRectF& area, qsizetype points, QRandomGenerator& random)
{
    point_t p;
    p.lat = area.center().y();
    p.lon = area.right();
    p = moved(p, 0.0, kOutsideStart);
    polyline_t line{p};
    double heading = 0.0; // radians from east, counter-clockwise
    while (line.size() < points) {
        heading = std::clamp(heading + (random.generateDouble() - 0.5) * 0.2, -M_PI / 3.0, M_PI / 3.0);
        p = moved(p, kSpacing * std::sin(heading), kSpacing * std::cos(heading));
        line.append(p);
    }
    return {line};
}

// The chunk's course drawn kOffset metres to its left and resampled every
// kSpacing metres; appended to lines, with the points it adds.
qsizetype appendBeside(const CSurfaceDb::chunk_t& chunk, QList<polyline_t>& lines)
{
    polyline_t line;
    const qsizetype count = chunk.nodes.size() / 2;
    for (qsizetype k = 1; k < count; ++k) {
        point_t a{chunk.nodes[2 * k - 2] / 1e7, chunk.nodes[2 * k - 1] / 1e7};
        point_t b{chunk.nodes[2 * k] / 1e7, chunk.nodes[2 * k + 1] / 1e7};
        const double north = (b.lat - a.lat) * FlatEarth::kMetresPerDegree;
        const double east = (b.lon - a.lon) * FlatEarth::metresPerDegreeLon(a.lat);
        const double length = std::hypot(north, east);
        if (length < kSpacing)
            continue;
        // left of the course: the course turned a quarter counter-clockwise
        const point_t start = moved(a, east / length * kOffset, -north / length * kOffset);
        for (double s = 0.0; s < length; s += kSpacing)
            line.append(moved(start, north / length * s, east / length * s));
    }
    if (line.size() < 2)
        return 0;
    lines.append(line);
    return line.size();
}

QList<polyline_t> nearTrack(CSurfaceDb& db, qsizetype points, QRandomGenerator& random)
{
    const QRectF area = db.boundingBox();
    QList<polyline_t> lines;
    qsizetype total = 0;
    // Places without a chunk in a row before the database counts as spent.
    int failures = 0;
    while (total < points && failures < kMaxTries) {
        const double lat = area.top() + random.generateDouble() * area.height();
        const double lon = area.left() + random.generateDouble() * area.width();
        QList<CSurfaceDb::chunk_t> chunks;
        if (!db.query(lat - 0.002, lat + 0.002, lon - 0.003, lon + 0.003, chunks) || chunks.isEmpty()) {
            ++failures;
            continue;
        }
        failures = 0;
        total += appendBeside(chunks[random.bounded(int(chunks.size()))], lines);
    }
    return lines;
}

bool run(QTextStream& out, const QString& path, const QString& name, const QList<polyline_t>& track,
         CSurfaceProfile::lookup_e lookup = CSurfaceProfile::eLookupCell)
{
    CSurfaceProfile::options_t options;
    options.lookup = lookup;
    options.step = kStep;
    std::vector<double> times;
    qint64 byLookup[4] = {};
    qsizetype samples = 0;
    for (int round = 0; round < kRounds; ++round) {
        CSurfaceDb::releaseShared({});
        CSurfaceDb db(path);
        CSurfaceProfile profile;
        const double t0 = processorSeconds();
        const bool ok = profile.compute(db, track, options);
        times.push_back(processorSeconds() - t0);
        if (!ok) {
            QTextStream(stderr) << "error: " << profile.errorString() << "\n";
            return false;
        }
        samples = profile.samples().size();
        std::fill(std::begin(byLookup), std::end(byLookup), 0);
        for (const CSurfaceProfile::sample_t& sample : profile.samples())
            ++byLookup[sample.lookup];
    }
    if (samples == 0) {
        QTextStream(stderr) << "error: the " << name << " track has no samples\n";
        return false;
    }
    const double seconds = median(times);
    out << name << ": " << samples << " samples: " << byLookup[CSurfaceProfile::eLookupCell] << " by cell, "
        << byLookup[CSurfaceProfile::eLookupNearest] << " by nearest way, " << byLookup[CSurfaceProfile::eLookupNone]
        << " without data\n";
    out << name << ": " << CSurfaceProfile::lookupKey(lookup) << " profile " << QString::number(seconds * 1000.0, 'f', 1) << " ms, "
        << QString::number(seconds / double(samples) * 1e6, 'f', 3) << " us per sample (median of " << times.size()
        << "; at most 1)\n";
    out.flush();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: offway_bench DATABASE [POINTS]\n";
        return 1;
    }
    const QString path = args[1];
    const qsizetype points = args.size() > 2 ? args[2].toLongLong() : 1000000;

    QList<polyline_t> outside;
    QList<polyline_t> near;
    {
        CSurfaceDb db(path);
        if (!db.isValid()) {
            QTextStream(stderr) << "error: " << db.errorString() << "\n";
            return 1;
        }
        QRandomGenerator random(20270105);
        outside = outsideTrack(db.boundingBox(), points, random);
        near = nearTrack(db, points, random);
    }
    // The nearest profile of the near track tells the nearest-way searches
    // from the cells' share.
    return run(out, path, QStringLiteral("outside"), outside) && run(out, path, QStringLiteral("near"), near)
                   && run(out, path, QStringLiteral("near"), near, CSurfaceProfile::eLookupNearest)
               ? 0
               : 1;
}
