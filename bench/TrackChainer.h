#ifndef TRACKCHAINER_H
#define TRACKCHAINER_H

#include "CSurfaceDb.h"
#include "CSurfaceProfile.h"

#include <QList>
#include <QPair>
#include <QRandomGenerator>
#include <QRectF>
#include <QSet>

// Tracks for the benchmarks, chained from a database's own chunks with a
// fixed seed: from a random chunk on, each next chunk is one that passes
// within 20 m of the track's end and is followed to its far end; at a dead
// end a new polyline starts at another random chunk. A chunk is taken once
// per chainer.
class CTrackChainer
{
public:
    using polyline_t = CSurfaceProfile::polyline_t;

    static constexpr quint32 kSeed = 20261224;

    explicit CTrackChainer(CSurfaceDb& db, quint32 seed = kSeed);

    // A track of at least metres, shorter only where the database runs out
    // of chunks to start from.
    QList<polyline_t> chain(double metres);

    static double lengthOf(const polyline_t& line);

private:
    bool startAtRandomChunk(polyline_t& line);
    bool extend(polyline_t& line);
    bool take(const CSurfaceDb::chunk_t& chunk);

    CSurfaceDb& db;
    QRandomGenerator random;
    QRectF area;
    QSet<QPair<qint64, qint64>> taken;
};

#endif // TRACKCHAINER_H
