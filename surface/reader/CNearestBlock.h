#ifndef CNEARESTBLOCK_H
#define CNEARESTBLOCK_H

#include "GeoPoint.h"
#include "LookupGeometry.h"

#include <QList>
#include <QtGlobal>

#include <optional>

// Nearest-way searches of consecutive points that share one query. Points a
// few metres apart along a track search rectangles that overlap almost
// whole; one query of the rectangle around a block of them returns every
// chunk that the search of each would. A point's answer is then found among
// the chunks whose index box meets its own rectangle, in the query's order,
// by LookupGeometry::nearestChunk: the chunks, their order and the rule are
// those of its own search, so the answer is that search's, ties included.
// Internal to the reader library; not installed.
class CNearestBlock
{
public:
    // A chunk of the block's query: its nodes, and the box the index holds
    // it under (as the index stores it, rounded outward).
    struct chunk_t
    {
        const QList<qint32>* nodes = nullptr;
        LookupGeometry::rect_t box;
    };

    // The block of points that starts at first: one past its last point,
    // and the rectangle its query asks, around each of their search
    // rectangles. A block is as long as that rectangle stays within
    // kBlockSpan search rectangles of its first point each way. A point not
    // searched by exactly one rectangle (its search reaches across the 180th
    // meridian, round a pole, or is none) is a block of its own, without a
    // rectangle: it is searched on its own.
    static qsizetype blockEnd(const QList<geo_point_t>& points, qsizetype first, double radius,
                              std::optional<LookupGeometry::rect_t>& rect);

    // The chunks the block's query returned, in its order.
    void setChunks(QList<chunk_t> chunks);
    // The position among the chunks of the one nearest to the point within
    // radius metres, among those whose box meets search, the point's own
    // search rectangle; -1 when none lies within the radius.
    qsizetype nearest(double lat, double lon, double radius, const LookupGeometry::rect_t& search);

    // Whether a chunk's index box meets a rectangle, as the index tests it:
    // each bound meets the opposite one, all four closed.
    static bool meets(const LookupGeometry::rect_t& box, const LookupGeometry::rect_t& rect)
    {
        return box.maxLat >= rect.minLat && box.minLat <= rect.maxLat && box.maxLon >= rect.minLon && box.minLon <= rect.maxLon;
    }

    // Search rectangles, each way, that a block's rectangle spans at most:
    // wider blocks share a query among more points, but each point then
    // tests more chunks of no concern to it.
    static constexpr double kBlockSpan = 6.0;

private:
    QList<chunk_t> chunks;
    // Kept from point to point, so that a search allocates nothing once
    // they have grown.
    QList<const QList<qint32>*> met;
    QList<qsizetype> positions;
};

#endif // CNEARESTBLOCK_H
