/*
 * Groups consecutive points while the union of their search rectangles stays small, then looks up
 * each point's nearest chunk among the chunks held for the block. blockEnd() yields the block's
 * end and that union; nearest() searches the list last given to setChunks(), so its result is an
 * index valid until the next call.
 */
#include "CNearestBlock.h"

#include <algorithm>
#include <utility>

namespace {

using LookupGeometry::rect_t;

// The one rectangle of a point's search; empty when its search is not one.
std::optional<rect_t> searchRect(const geo_point_t& point, double radius)
{
    const auto rects = LookupGeometry::nearestRects(point.lat, point.lon, radius);
    if (rects.size() != 1)
        return std::nullopt;
    return rects.first();
}

rect_t united(const rect_t& a, const rect_t& b)
{
    return {std::min(a.minLat, b.minLat), std::max(a.maxLat, b.maxLat), std::min(a.minLon, b.minLon), std::max(a.maxLon, b.maxLon)};
}

} // namespace

qsizetype CNearestBlock::blockEnd(const QList<geo_point_t>& points, qsizetype first, double radius, std::optional<rect_t>& rect)
{
    rect = searchRect(points[first], radius);
    if (!rect)
        return first + 1;
    // The limits come from the first point's rectangle alone, so they stay fixed while the union
    // grows.
    const double maxHeight = kBlockSpan * (rect->maxLat - rect->minLat);
    const double maxWidth = kBlockSpan * (rect->maxLon - rect->minLon);
    qsizetype end = first + 1;
    for (; end < points.size(); ++end) {
        const std::optional<rect_t> next = searchRect(points[end], radius);
        if (!next)
            break;
        const rect_t grown = united(*rect, *next);
        // Tested before `rect` is assigned, so a rejected point leaves the union untouched and can
        // start the next block.
        if (grown.maxLat - grown.minLat > maxHeight || grown.maxLon - grown.minLon > maxWidth)
            break;
        rect = grown;
    }
    return end;
}

void CNearestBlock::setChunks(QList<chunk_t> blockChunks)
{
    chunks = std::move(blockChunks);
}

qsizetype CNearestBlock::nearest(double lat, double lon, double radius, const rect_t& search)
{
    met.resize(0);
    positions.resize(0);
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        if (meets(chunks[i].box, search)) {
            met.append(chunks[i].nodes);
            positions.append(i);
        }
    }
    const qsizetype best = LookupGeometry::nearestChunk(met, lat, lon, radius);
    // `best` counts within `met`: if chunks 1 and 3 meet the rectangle, a best of 1 returns 3.
    return best < 0 ? -1 : positions[best];
}
