/*
 * Makes benchmark tracks by walking through the chunks of a database: chain() opens a polyline at
 * a random chunk, lengthens it chunk by chunk until the wanted length is reached or nothing
 * continues it, then opens another. Chunks pass through take() before their nodes are used, and
 * its set lasts as long as the chainer, so a second chain() call goes on with what the first left
 * over. Start points and shuffles draw from one generator, so the order of calls shapes the
 * result.
 */
#include "TrackChainer.h"

#include "FlatEarth.h"

#include <algorithm>
#include <cmath>

using polyline_t = CTrackChainer::polyline_t;
using point_t = CSurfaceProfile::point_t;

namespace {

constexpr double kJoinMetres = 20.0; // a next chunk passes this near the end
constexpr int kMaxTries = 200; // random chunks tried for a new polyline start

point_t nodeOf(const CSurfaceDb::chunk_t& chunk, qsizetype k)
{
    // Nodes lie flat as latitude, longitude pairs in units of 1e-7 degree: 508500000 is 50.85.
    return {chunk.nodes[2 * k] / 1e7, chunk.nodes[2 * k + 1] / 1e7};
}

} // namespace

CTrackChainer::CTrackChainer(CSurfaceDb& db, quint32 seed)
    : db(db)
    , random(seed)
    , area(db.boundingBox())
{}

double CTrackChainer::lengthOf(const polyline_t& line)
{
    double metres = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        metres += CSurfaceDb::distance(line[i - 1].lat, line[i - 1].lon, line[i].lat, line[i].lon);
    return metres;
}

QList<polyline_t> CTrackChainer::chain(double metres)
{
    QList<polyline_t> lines;
    double total = 0;
    while (total < metres) {
        polyline_t line;
        if (!startAtRandomChunk(line))
            break;
        // Chunks are added whole, so the track may end up longer than asked for.
        while (total + lengthOf(line) < metres && extend(line)) {
        }
        total += lengthOf(line);
        lines.append(line);
    }
    return lines;
}

// The chunks of a small square around a random point of the database.
bool CTrackChainer::startAtRandomChunk(polyline_t& line)
{
    for (int attempt = 0; attempt < kMaxTries; ++attempt) {
        // top() serves as the lowest latitude, as the height is added to it.
        const double lat = area.top() + random.generateDouble() * area.height();
        const double lon = area.left() + random.generateDouble() * area.width();
        QList<CSurfaceDb::chunk_t> chunks;
        if (!db.query(lat - 0.002, lat + 0.002, lon - 0.003, lon + 0.003, chunks) || chunks.isEmpty())
            continue;
        const CSurfaceDb::chunk_t& chunk = chunks[random.bounded(int(chunks.size()))];
        // Four values are two nodes, the least that makes a line. The size is tested first because
        // take() reads the first and last pair.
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
bool CTrackChainer::extend(polyline_t& line)
{
    const point_t end = line.last();
    const double dLat = kJoinMetres / FlatEarth::kMetresPerDegree;
    // Degrees of longitude shrink with the cosine of the latitude: at 60 degrees dLon is twice
    // dLat.
    const double dLon = dLat / std::cos(end.lat * FlatEarth::kRadiansPerDegree);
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
        // The query's square reaches beyond 20 m at its corners, so the distance to the nearest
        // node decides. take() comes last, to leave a chunk that is too far unmarked.
        if (best > kJoinMetres || !take(chunk))
            continue;
        // Heads for the end with more nodes left: of 5 nodes, nearest 1 runs 1 to 4, while nearest
        // 2 is a tie and runs back to 0.
        const bool forward = nearest < count - 1 - nearest;
        for (qsizetype k = nearest; forward ? k < count : k >= 0; k += forward ? 1 : -1) {
            const point_t p = nodeOf(chunk, k);
            // A node shared by both chunks is stored once.
            if (p.lat != line.last().lat || p.lon != line.last().lon)
                line.append(p);
        }
        return true;
    }
    return false;
}

// Marks a chunk as taken; false when it was.
bool CTrackChainer::take(const CSurfaceDb::chunk_t& chunk)
{
    // The key is the first and last node, latitude in the upper 32 bits and longitude in the
    // lower. The quint32 cast keeps a negative longitude from spreading its sign into the
    // latitude.
    const QPair<qint64, qint64> key{(qint64(chunk.nodes[0]) << 32) ^ quint32(chunk.nodes[1]),
                                    (qint64(chunk.nodes[chunk.nodes.size() - 2]) << 32) ^ quint32(chunk.nodes.last())};
    if (taken.contains(key))
        return false;
    taken.insert(key);
    return true;
}
