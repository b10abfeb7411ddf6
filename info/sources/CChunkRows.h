#ifndef CCHUNKROWS_H
#define CCHUNKROWS_H

#include "CSurface.h"
#include "SurfaceDbFormat.h"

#include <QByteArray>
#include <QHash>
#include <QRectF>
#include <QString>

#include <functional>

// The rows of chunks that a picture, an export or a summary streams past:
// those of one database, or of several read as one.
class CChunkRows
{
public:
    // One stored chunk; nodes is the raw blob of latitude and longitude pairs
    // (32-bit little-endian, units of 1e-7 degree). Bytes after the last
    // whole pair are no node, as the reader ignores them: every accessor
    // stays within the pairs, whatever the blob's length.
    struct row_t
    {
        qint64 id = 0;
        qint64 way = 0;
        qint32 tag = 0;
        QByteArray nodes;

        int nodeCount() const { return int(nodes.size() / SurfaceDbFormat::kNodeBytes); }
        qint32 lat(int k) const { return value(k, SurfaceDbFormat::eNodeLat); }
        qint32 lon(int k) const { return value(k, SurfaceDbFormat::eNodeLon); }
        // The pairs without the trailing bytes; the blob itself when it has none.
        QByteArray wholeNodes() const
        {
            const qsizetype whole = qsizetype(nodeCount()) * SurfaceDbFormat::kNodeBytes;
            return whole == nodes.size() ? nodes : nodes.first(whole);
        }

    private:
        qint32 value(int k, SurfaceDbFormat::nodeValue_e which) const
        {
            Q_ASSERT(k >= 0 && k < nodeCount());
            return SurfaceDbFormat::nodeValue(nodes, k, which);
        }
    };

    // eColumnsGeometry may leave id and way at 0.
    enum columns_e { eColumnsAll, eColumnsGeometry };

    // With an area, the index's order needs no sort before the first row;
    // eOrderId sorts the rows found by id, which keeps a way's chunks together.
    enum order_e { eOrderIndex, eOrderId };

    // Return false to stop a stream of rows early.
    using rowSink_t = std::function<bool(const row_t&)>;

    virtual ~CChunkRows() = default;

    virtual QString errorString() const = 0;
    // The raw values of every tag id the rows name; ids without a row are
    // left out, as the reader leaves them.
    virtual bool readTags(QHash<int, CSurface::tags_t>& tags) = 0;
    // The classification of the same ids, as the lookups see it.
    virtual QHash<int, CSurface::info_t> classifiedTags() const = 0;
    // Every chunk in ascending id; with a non-null area only those whose index
    // box meets it (a coarse filter: the index bounds are rounded outward), in
    // the order asked for. False when a row could not be read, or when the
    // run was canceled.
    virtual bool forEachChunk(const QRectF* area, columns_e columns, const rowSink_t& sink, order_e order = eOrderIndex) = 0;

protected:
    CChunkRows() = default;
    CChunkRows(const CChunkRows&) = default;
    CChunkRows& operator=(const CChunkRows&) = default;
};

#endif // CCHUNKROWS_H
