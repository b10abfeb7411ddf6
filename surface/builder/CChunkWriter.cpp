/*
 * Cuts runs of nodes into chunks, inserts each chunk as a row holding its coordinates as a
 * little-endian blob, and collects the chunk bounds for an index. Call writeIndex after the last
 * writeRun, or later chunks are missing from the index. Row ids come from the caller's chunk
 * counter, which ties rows to index entries.
 */
#include "CChunkWriter.h"

#include "CChunkInsert.h"
#include "SurfaceDbFormat.h"

#include <QPointF>
#include <QtEndian>

#include <algorithm>

namespace {

using SurfaceDbFormat::kE7;
constexpr qsizetype kNodeBytes = SurfaceDbFormat::kNodeBytes;

} // namespace

CChunkWriter::CChunkWriter(const QRectF& area, qint32 chunkSize, qint64& nodesWritten, qint64& chunksWritten)
    : area(area)
    , hasArea(area.width() > 0 && area.height() > 0)
    , chunkSize(chunkSize)
    , nodesWritten(nodesWritten)
    , chunksWritten(chunksWritten)
{}

bool CChunkWriter::touchesArea(const std::vector<qint32>& run, qsizetype count) const
{
    bool touches = false;
    for (qsizetype i = 0; i < count && !touches; ++i) {
        // The run alternates lat and lon, while the point takes lon as x.
        touches = area.contains(QPointF(run[2 * i + 1] / kE7, run[2 * i] / kE7));
    }
    return touches;
}

// True means the run was accepted, not that it was stored: a failed insert also returns true, so
// callers must check `error`, which has to be empty on entry.
bool CChunkWriter::writeRun(qint64 wayId, int tagId, const std::vector<qint32>& run, CChunkInsert& insertChunk, QString& error)
{
    const qsizetype count = qsizetype(run.size()) / 2;
    if (count < 2) {
        return false;
    }
    if (hasArea && !touchesArea(run, count)) {
        return false;
    }
    nodesWritten += count;

    const qsizetype last = count - 1;
    // Neighbouring chunks share their border node, so no segment is lost. With chunkSize 100 and
    // 250 nodes they cover 0-100, 100-200 and 200-249. chunkSize must be positive, or start never
    // advances.
    for (qsizetype start = 0; error.isEmpty();) {
        const qsizetype end = std::min(start + chunkSize, last);
        const qsizetype chunkNodes = end - start + 1;
        const qsizetype bytes = chunkNodes * kNodeBytes;
        // The buffer never shrinks, so the insert gets `bytes` rather than the blob's size.
        if (qsizetype(blob.size()) < bytes) {
            blob.resize(bytes);
        }
        char* out = blob.data();
        box_t chunk;
        for (qsizetype i = start; i <= end; ++i) {
            const qint32 lat = run[2 * i];
            const qint32 lon = run[2 * i + 1];
            qToLittleEndian(lat, out);
            qToLittleEndian(lon, out + 4);
            out += kNodeBytes;
            chunk.minLat = std::min(chunk.minLat, lat);
            chunk.maxLat = std::max(chunk.maxLat, lat);
            chunk.minLon = std::min(chunk.minLon, lon);
            chunk.maxLon = std::max(chunk.maxLon, lon);
        }
        nodes.minLat = std::min(nodes.minLat, chunk.minLat);
        nodes.maxLat = std::max(nodes.maxLat, chunk.maxLat);
        nodes.minLon = std::min(nodes.minLon, chunk.minLon);
        nodes.maxLon = std::max(nodes.maxLon, chunk.maxLon);

        const qint64 chunkId = ++chunksWritten;
        insertChunk.exec(chunkId, wayId, tagId, blob.data(), int(bytes), error);

        chunkIndex.add(chunkId, chunk.minLat / kE7, chunk.maxLat / kE7, chunk.minLon / kE7, chunk.maxLon / kE7);

        start += chunkSize;
        // At the last node no segment remains: 201 nodes give two chunks, not a third with one
        // node.
        if (start >= last) {
            break;
        }
    }
    return true;
}

bool CChunkWriter::writeIndex(QSqlDatabase& db, const QString& table, QString& error) const
{
    return chunkIndex.write(db, table, error);
}
