// What the surface profile of a track adds to the lookups it is made of.
//
//   profile_bench DATABASE [KILOMETRES]
//
// DATABASE is a surface database, best one built from a large tiled extract.
// A track of KILOMETRES (default 100) is chained from the database's own
// chunks with a fixed seed: from a random chunk on, each next chunk is one
// that passes within 20 m of the track's end and is followed to its far
// end; at a dead end a new polyline starts at another random chunk.
// Printed, all measured in this run: the time of CSurfaceProfile::compute
// over the track (samples per second), and its ratio to the same samples'
// lookupCell, else lookupNearest with the same radius, called directly in a
// loop. Every timed run starts with a fresh reader and empty shared cells,
// and the two alternate, so that neither finds the other's cells cached.

#include "CSurfaceDb.h"
#include "CSurfaceProfile.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;
using polyline_t = CSurfaceProfile::polyline_t;
using point_t = CSurfaceProfile::point_t;

constexpr double kMetresPerDegree = 111194.92664455873;
constexpr double kJoinMetres = 20.0; // a next chunk passes this near the end
constexpr int kRounds = 7; // timed runs of each side, the median counts
constexpr int kMaxTries = 200; // random chunks tried for a new polyline start

double seconds(clock_type::time_point from, clock_type::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

point_t nodeOf(const CSurfaceDb::chunk_t& chunk, qsizetype k)
{
    return {chunk.nodes[2 * k] / 1e7, chunk.nodes[2 * k + 1] / 1e7};
}

double lengthOf(const polyline_t& line)
{
    double metres = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        metres += CSurfaceDb::distance(line[i - 1].lat, line[i - 1].lon, line[i].lat, line[i].lon);
    return metres;
}

class CTrackChainer
{
public:
    explicit CTrackChainer(CSurfaceDb& db)
        : db(db)
        , random(20261224)
        , area(db.boundingBox())
    {}

    QList<polyline_t> chain(double metres)
    {
        QList<polyline_t> lines;
        double total = 0;
        while (total < metres) {
            polyline_t line;
            if (!startAtRandomChunk(line))
                break;
            while (total + lengthOf(line) < metres && extend(line)) {
            }
            total += lengthOf(line);
            lines.append(line);
        }
        return lines;
    }

private:
    // The chunks of a small square around a random point of the database.
    bool startAtRandomChunk(polyline_t& line)
    {
        for (int attempt = 0; attempt < kMaxTries; ++attempt) {
            const double lat = area.top() + random.generateDouble() * area.height();
            const double lon = area.left() + random.generateDouble() * area.width();
            QList<CSurfaceDb::chunk_t> chunks;
            if (!db.query(lat - 0.002, lat + 0.002, lon - 0.003, lon + 0.003, chunks) || chunks.isEmpty())
                continue;
            const CSurfaceDb::chunk_t& chunk = chunks[random.bounded(int(chunks.size()))];
            if (chunk.nodes.size() < 4 || !take(chunk))
                continue;
            for (qsizetype k = 0; k < chunk.nodes.size() / 2; ++k)
                line.append(nodeOf(chunk, k));
            return true;
        }
        return false;
    }

    // Follows a chunk not taken yet that passes near the end, from its node
    // nearest to the end to its farther end.
    bool extend(polyline_t& line)
    {
        const point_t end = line.last();
        const double dLat = kJoinMetres / kMetresPerDegree;
        const double dLon = dLat / std::cos(end.lat * 0.017453292519943295);
        QList<CSurfaceDb::chunk_t> chunks;
        if (!db.query(end.lat - dLat, end.lat + dLat, end.lon - dLon, end.lon + dLon, chunks))
            return false;
        std::shuffle(chunks.begin(), chunks.end(), random);
        for (const CSurfaceDb::chunk_t& chunk : chunks) {
            const qsizetype count = chunk.nodes.size() / 2;
            if (count < 2)
                continue;
            qsizetype nearest = 0;
            double best = 1e300;
            for (qsizetype k = 0; k < count; ++k) {
                const point_t p = nodeOf(chunk, k);
                const double d = CSurfaceDb::distance(end.lat, end.lon, p.lat, p.lon);
                if (d < best) {
                    best = d;
                    nearest = k;
                }
            }
            if (best > kJoinMetres || !take(chunk))
                continue;
            const bool forward = nearest < count - 1 - nearest;
            for (qsizetype k = nearest; forward ? k < count : k >= 0; k += forward ? 1 : -1) {
                const point_t p = nodeOf(chunk, k);
                if (p.lat != line.last().lat || p.lon != line.last().lon)
                    line.append(p);
            }
            return true;
        }
        return false;
    }

    // Marks a chunk as taken; false when it was.
    bool take(const CSurfaceDb::chunk_t& chunk)
    {
        const QPair<qint64, qint64> key{(qint64(chunk.nodes[0]) << 32) ^ quint32(chunk.nodes[1]),
                                        (qint64(chunk.nodes[chunk.nodes.size() - 2]) << 32) ^ quint32(chunk.nodes.last())};
        if (taken.contains(key))
            return false;
        taken.insert(key);
        return true;
    }

    CSurfaceDb& db;
    QRandomGenerator random;
    QRectF area;
    QSet<QPair<qint64, qint64>> taken;
};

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
        metres += lengthOf(line);
    }
    out << path << ": a track of " << QString::number(metres / 1000.0, 'f', 1) << " km, " << track.size() << " polylines, " << points
        << " points\n";
    if (metres < kilometres * 1000.0 * 0.99) {
        QTextStream(stderr) << "error: the database gave too short a track\n";
        return 1;
    }

    const CSurfaceProfile::options_t options;
    std::vector<double> profileTimes, loopTimes;
    QList<point_t> positions;
    qint64 answered = 0;
    qint64 byLookup[3] = {}; // samples of the profile per lookup that answered
    for (int round = 0; round < kRounds; ++round) {
        for (int side = 0; side < 2; ++side) {
            // A fresh reader each time, and the shared cells of the file
            // dropped, so that both sides start from nothing cached. The
            // first round starts with the profile, whose samples the loop
            // then looks up.
            CSurfaceDb::releaseShared({});
            CSurfaceDb db(path);
            const bool profileSide = (round + side) % 2 == 0;
            if (profileSide) {
                CSurfaceProfile profile;
                const auto t0 = clock_type::now();
                const bool ok = profile.compute(db, track, options);
                profileTimes.push_back(seconds(t0, clock_type::now()));
                if (!ok) {
                    QTextStream(stderr) << "error: " << profile.errorString() << "\n";
                    return 1;
                }
                if (positions.isEmpty()) {
                    for (const CSurfaceProfile::sample_t& sample : profile.samples()) {
                        positions.append(sample.position);
                        ++byLookup[sample.lookup];
                    }
                }
            } else {
                qint64 found = 0;
                const auto t0 = clock_type::now();
                for (const point_t& p : std::as_const(positions)) {
                    std::optional<CSurface::info_t> info = db.lookupCell(p.lat, p.lon);
                    if (!info)
                        info = db.lookupNearest(p.lat, p.lon, options.radius);
                    found += info.has_value();
                }
                loopTimes.push_back(seconds(t0, clock_type::now()));
                answered = found;
            }
        }
    }
    if (positions.isEmpty()) {
        QTextStream(stderr) << "error: the profile has no samples\n";
        return 1;
    }
    // Both sides must have done the same work for the ratio to mean anything.
    if (answered != byLookup[CSurfaceProfile::eLookupCell] + byLookup[CSurfaceProfile::eLookupNearest]) {
        QTextStream(stderr) << "error: the loop answered " << answered << " samples, the profile "
                            << byLookup[CSurfaceProfile::eLookupCell] + byLookup[CSurfaceProfile::eLookupNearest] << "\n";
        return 1;
    }
    const double profileTime = median(profileTimes), loopTime = median(loopTimes);
    out << positions.size() << " samples: " << byLookup[CSurfaceProfile::eLookupCell] << " by cell, "
        << byLookup[CSurfaceProfile::eLookupNearest] << " by nearest way, " << byLookup[CSurfaceProfile::eLookupNone] << " without data\n";
    out << "profile: " << QString::number(profileTime * 1000.0, 'f', 1) << " ms, "
        << QString::number(positions.size() / profileTime, 'f', 0) << " samples/s (median of " << profileTimes.size() << ")\n";
    out << "lookup loop: " << QString::number(loopTime * 1000.0, 'f', 1) << " ms, " << QString::number(positions.size() / loopTime, 'f', 0)
        << " samples/s (median of " << loopTimes.size() << ")\n";
    out << "ratio profile / loop: " << QString::number(profileTime / loopTime, 'f', 3) << " (at most 1.3)\n";
    return 0;
}
