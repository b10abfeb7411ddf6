#include "CWayNetwork.h"

#include "FlatEarth.h"
#include "SurfaceDbFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using FlatEarth::kMetresPerDegree;
using FlatEarth::metresPerDegreeLon;
using FlatEarth::shortDegrees;
using SurfaceDbFormat::kE7;
// Tiles are about this many metres on each side: large enough that a point's
// circle meets few of them, small enough that the corridor they make stays
// narrow.
constexpr double kTileMetres = 150.0;
constexpr double kTileLat = kTileMetres / kMetresPerDegree; // degrees
constexpr qint32 kTileRows = qint32(180.0 / kTileLat) + 1;
// The tiles released are kept packed up to this many bytes: packed, a tile
// takes far less than loaded, so that a track that comes back to its streets
// finds many of them here, while the cache costs less than the corridor's
// own network.
constexpr qsizetype kCacheBytes = 48 * 1024;
// A place this near an end of its segment is that end.
constexpr double kAtEnd = 0.01; // metres
// Most points of a track lie at most this far from the nearest way.
constexpr double kLikelyNearest = 10.0; // metres
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The columns of a row of tiles: none narrower than kTileMetres, measured at
// the row's edge nearer the pole, so that the row at a pole is one tile.
qint32 tileColumns(qint32 row)
{
    const double south = row * kTileLat - 90.0;
    const double poleward = std::max(std::abs(south), std::abs(south + kTileLat));
    const double ring = 360.0 * metresPerDegreeLon(std::min(poleward, 90.0));
    return std::max<qint32>(1, qint32(ring / kTileMetres));
}

qint64 tileKey(qint32 row, qint32 column)
{
    return (qint64(row) << 32) | quint32(column);
}

// The difference of two coordinates in 1e-7 degree, in degrees: in 32 bits
// it would overflow across the 180th meridian.
double degreesBetween(qint32 from, qint32 to)
{
    return (double(to) - double(from)) / kE7;
}

// A vertex on the plane, in metres from its point.
struct planar_t
{
    double x = 0.0;
    double y = 0.0;
};

planar_t planar(const CWayNetwork::vertex_t& vertex, const CWayNetwork::plane_t& plane)
{
    return {shortDegrees(vertex.lon / kE7 - plane.lon) * plane.kx, (vertex.lat / kE7 - plane.lat) * kMetresPerDegree};
}

} // namespace

CWayNetwork::CWayNetwork(CSurfaceLookup& lookup, TravelModes::mode_e travel)
    : lookup(lookup)
    , travel(travel)
    , cache(kCacheBytes)
{}

template <typename F>
void CWayNetwork::forTiles(double lat, double lon, double radius, F&& f)
{
    const double h = radius / kMetresPerDegree;
    const qint32 firstRow = std::clamp<qint32>(qint32(std::floor((lat - h + 90.0) / kTileLat)), 0, kTileRows - 1);
    const qint32 lastRow = std::clamp<qint32>(qint32(std::floor((lat + h + 90.0) / kTileLat)), 0, kTileRows - 1);
    const double kx = metresPerDegreeLon(std::clamp(lat, -90.0, 90.0));
    const double w = kx > radius / 180.0 ? radius / kx : 360.0;
    for (qint32 row = firstRow; row <= lastRow; ++row) {
        const qint32 columns = tileColumns(row);
        const double width = 360.0 / columns;
        const double first = std::floor((lon - w + 180.0) / width);
        const double last = std::floor((lon + w + 180.0) / width);
        const qint64 count = last - first + 1 >= columns ? columns : qint64(last - first) + 1;
        for (qint64 i = 0; i < count; ++i) {
            const qint64 column = ((qint64(first) + i) % columns + columns) % columns;
            if (!f(row, qint32(column)))
                return;
        }
    }
}

bool CWayNetwork::cover(double lat, double lon, double radius, qint64 stamp)
{
    bool ok = true;
    forTiles(lat, lon, radius, [&](qint32 row, qint32 column) {
        const qint64 key = tileKey(row, column);
        auto tile = tiles.find(key);
        if (tile == tiles.end()) {
            if (!loadTile(key, row, column)) {
                ok = false;
                return false;
            }
            tile = tiles.find(key);
        }
        tile->lastUse = stamp;
        return true;
    });
    return ok;
}

bool CWayNetwork::loadTile(qint64 key, qint32 row, qint32 column)
{
    tile_t tile;
    if (cache.read(key)) {
        CWayTileCache::chunk_t chunk;
        while (cache.next(chunk, nodeBuffer))
            takeChunk(chunk, nodeBuffer, tile);
    } else if (!readTile(row, column, tile)) {
        return false;
    }
    tiles.insert(key, tile);
    return true;
}

bool CWayNetwork::readTile(qint32 row, qint32 column, tile_t& tile)
{
    const double width = 360.0 / tileColumns(row);
    const double south = row * kTileLat - 90.0;
    const double west = column * width - 180.0;
    QList<CSurfaceLookup::wayChunk_t> read;
    if (!lookup.wayChunks(south, south + kTileLat, west, west + width, read)) {
        error = lookup.errorString();
        return false;
    }
    for (const CSurfaceLookup::wayChunk_t& chunk : std::as_const(read)) {
        if (chunk.info && TravelModes::admits(travel, chunk.highway))
            takeChunk({chunk.way, chunk.order, chunk.source, *chunk.info}, chunk.nodes, tile);
    }
    return true;
}

// Adds the chunk to the tile, and to the network unless another tile holds
// it already.
void CWayNetwork::takeChunk(const CWayTileCache::chunk_t& chunk, const QList<qint32>& nodes, tile_t& tile)
{
    const auto known = chunkAt.constFind({chunk.source, chunk.order});
    const qint32 id = known != chunkAt.constEnd() ? *known : addChunk(chunk, nodes);
    ++chunks[id].tiles;
    tile.chunks.append(id);
}

void CWayNetwork::release(qint64 stamp)
{
    for (auto tile = tiles.begin(); tile != tiles.end();) {
        if (tile->lastUse >= stamp) {
            ++tile;
            continue;
        }
        if (!cache.refresh(tile.key())) {
            packTile(*tile);
            cache.keep(tile.key());
        }
        for (qint32 id : std::as_const(tile->chunks)) {
            if (--chunks[id].tiles == 0)
                removeChunk(id);
        }
        tile = tiles.erase(tile);
    }
}

// Packs the tile's chunks into the cache as the file gave them: each chunk's
// nodes come back from its edges, less only repeated nodes, which make no
// edge and leave the chunk's box as it is. A chunk without edges adds
// nothing to the network and is left out.
void CWayNetwork::packTile(const tile_t& tile)
{
    cache.begin();
    for (qint32 id : tile.chunks) {
        const chunk_t& chunk = chunks[id];
        edgeBuffer.clear();
        for (qint32 e = chunk.firstEdge; e != -1; e = edges[e].nextInChunk)
            edgeBuffer.append(e);
        if (edgeBuffer.isEmpty())
            continue;
        const edge_t& firstEdge = edges[edgeBuffer.last()];
        nodeBuffer.clear();
        nodeBuffer.append(vertices[firstEdge.a].lat);
        nodeBuffer.append(vertices[firstEdge.a].lon);
        for (qsizetype k = edgeBuffer.size() - 1; k >= 0; --k) {
            const vertex_t& to = vertices[edges[edgeBuffer[k]].b];
            nodeBuffer.append(to.lat);
            nodeBuffer.append(to.lon);
        }
        cache.add({firstEdge.way, chunk.key.second, int(chunk.key.first), firstEdge.info}, nodeBuffer.constData(), nodeBuffer.size() / 2);
    }
}

qint32 CWayNetwork::addChunk(const CWayTileCache::chunk_t& source, const QList<qint32>& nodes)
{
    qint32 id = 0;
    if (freeChunks.isEmpty()) {
        id = qint32(chunks.size());
        chunks.append(chunk_t());
    } else {
        id = freeChunks.takeLast();
        chunks[id] = chunk_t();
    }
    chunk_t& chunk = chunks[id];
    chunk.key = {source.source, source.order};
    chunkAt.insert(chunk.key, id);

    const qint32* n = nodes.constData();
    const qsizetype count = nodes.size() / 2;
    if (count > 0) {
        chunk.minLat = chunk.maxLat = n[0];
        chunk.minLon = chunk.maxLon = n[1];
    }
    for (qsizetype k = 1; k < count; ++k) {
        const qint32* from = n + 2 * (k - 1);
        const qint32* to = n + 2 * k;
        chunk.minLat = std::min(chunk.minLat, to[0]);
        chunk.maxLat = std::max(chunk.maxLat, to[0]);
        chunk.minLon = std::min(chunk.minLon, to[1]);
        chunk.maxLon = std::max(chunk.maxLon, to[1]);
        // A repeated node is no segment, and would leave a vertex without edges.
        if (from[0] == to[0] && from[1] == to[1])
            continue;
        edge_t edge;
        edge.a = vertexAtPosition(from[0], from[1]);
        edge.b = vertexAtPosition(to[0], to[1]);
        // On the plane at the segment's middle, which differs from the great
        // circle by millimetres even over kilometres, at a fraction of its
        // cost.
        const double kx = metresPerDegreeLon((double(from[0]) + double(to[0])) / (2 * kE7));
        edge.length = float(
            std::hypot(degreesBetween(from[0], to[0]) * kMetresPerDegree, shortDegrees(degreesBetween(from[1], to[1])) * kx));
        edge.way = source.way;
        edge.info = source.info;
        const qint32 e = freeEdges.isEmpty() ? qint32(edges.size()) : freeEdges.takeLast();
        edge.nextAtA = vertices[edge.a].firstHalf;
        vertices[edge.a].firstHalf = 2 * e;
        edge.nextAtB = vertices[edge.b].firstHalf;
        vertices[edge.b].firstHalf = 2 * e + 1;
        edge.nextInChunk = chunks[id].firstEdge;
        chunks[id].firstEdge = e;
        if (e == edges.size())
            edges.append(edge);
        else
            edges[e] = edge;
    }
    return id;
}

void CWayNetwork::removeChunk(qint32 id)
{
    for (qint32 e = chunks[id].firstEdge; e != -1; e = edges[e].nextInChunk) {
        const edge_t& edge = edges[e];
        unlinkHalf(edge.a, 2 * e);
        unlinkHalf(edge.b, 2 * e + 1);
        for (qint32 v : {edge.a, edge.b}) {
            if (vertices[v].firstHalf == -1) {
                vertexAt.remove((qint64(vertices[v].lat) << 32) | quint32(vertices[v].lon));
                freeVertices.append(v);
            }
        }
        freeEdges.append(e);
    }
    chunkAt.remove(chunks[id].key);
    chunks[id].firstEdge = -1;
    freeChunks.append(id);
}

qint32 CWayNetwork::vertexAtPosition(qint32 lat, qint32 lon)
{
    // Longitudes -180 and 180 are one meridian: a way split there, as OSM
    // maps it, joins on.
    if (lon == qint32(-180 * kE7))
        lon = qint32(180 * kE7);
    const qint64 key = (qint64(lat) << 32) | quint32(lon);
    const auto known = vertexAt.constFind(key);
    if (known != vertexAt.constEnd())
        return *known;
    const qint32 id = freeVertices.isEmpty() ? qint32(vertices.size()) : freeVertices.takeLast();
    if (id == vertices.size())
        vertices.append({lat, lon, -1});
    else
        vertices[id] = {lat, lon, -1};
    vertexAt.insert(key, id);
    return id;
}

void CWayNetwork::unlinkHalf(qint32 vertex, qint32 half)
{
    auto nextOf = [this](qint32 h) -> qint32& { return h & 1 ? edges[h >> 1].nextAtB : edges[h >> 1].nextAtA; };
    qint32* link = &vertices[vertex].firstHalf;
    while (*link != half)
        link = &nextOf(*link);
    *link = nextOf(half);
}

CWayNetwork::plane_t CWayNetwork::planeAt(double lat, double lon)
{
    return {lat, lon, metresPerDegreeLon(lat)};
}

double CWayNetwork::nearestOnEdge(const plane_t& plane, qint32 id, double from, double to, double& t) const
{
    return std::sqrt(squaredToEdge(plane, id, from, to, t));
}

double CWayNetwork::squaredToEdge(const plane_t& plane, qint32 id, double from, double to, double& t) const
{
    const edge_t& edge = edges[id];
    const planar_t a = planar(vertices[edge.a], plane);
    // b from a, so that an edge across the 180th meridian stays short
    const double dx = shortDegrees(degreesBetween(vertices[edge.a].lon, vertices[edge.b].lon)) * plane.kx;
    const double dy = degreesBetween(vertices[edge.a].lat, vertices[edge.b].lat) * kMetresPerDegree;
    const double squared = dx * dx + dy * dy;
    t = squared > 0.0 ? (-a.x * dx - a.y * dy) / squared : from;
    // The comparisons are false for NaN, which becomes from.
    t = t > from ? (t < to ? t : to) : from;
    const double x = a.x + t * dx;
    const double y = a.y + t * dy;
    return x * x + y * y;
}

bool CWayNetwork::isLocalMinimum(qint32 id, const plane_t& plane) const
{
    const planar_t v = planar(vertices[id], plane);
    for (qint32 half = vertices[id].firstHalf; half != -1; half = nextHalf(half)) {
        const planar_t w = planar(vertices[farVertex(half)], plane);
        const double dx = w.x - v.x;
        const double dy = w.y - v.y;
        // The point lies ahead of the vertex along this segment, by more than
        // what counts as the vertex itself: a place on the segment is nearer.
        const double ahead = -v.x * dx - v.y * dy;
        if (ahead > 0.0 && ahead * ahead > kAtEnd * kAtEnd * (dx * dx + dy * dy))
            return false;
    }
    return true;
}

void CWayNetwork::candidates(double lat, double lon, double radius, double spread, QList<candidate_t>& found)
{
    found.clear();
    const plane_t plane = planeAt(lat, lon);
    chunksInReach(plane, radius);
    // The square of the reach that the spread asks for when the nearest
    // place lies at a squared distance: it lies at most kNearestSlack
    // farther than the nearest point of any edge.
    auto squaredReachFor = [spread](double squared) {
        const double within = std::sqrt(squared) + kNearestSlack;
        return within * within + spread;
    };
    // Most points lie near a way: the edges within the reach of a near one
    // are measured first, and those farther only when the nearest is not
    // that near.
    const double firstReach = std::min(radius, std::sqrt(squaredReachFor(kLikelyNearest * kLikelyNearest)));
    edgesWithin(plane, firstReach);
    double nearest = kInfinity;
    for (const near_t& near : std::as_const(nearby))
        nearest = std::min(nearest, near.squared);
    const double squaredReach = squaredReachFor(nearest);
    // A hair wider than the reach, which the test below then holds to.
    const double reach = std::min(radius, std::sqrt(squaredReach) * (1.0 + 1e-9));
    if (reach > firstReach) {
        edgesWithin(plane, reach);
        for (const near_t& near : std::as_const(nearby))
            nearest = std::min(nearest, near.squared);
    }
    const double squaredWithin = squaredReachFor(nearest);
    judged.clear();
    for (const near_t& near : std::as_const(nearby)) {
        if (!(near.squared <= squaredWithin))
            continue;
        const qint32 e = near.edge;
        const double length = edges[e].length;
        const double offset = near.t * length;
        if (offset > kAtEnd && offset < length - kAtEnd) {
            found.append({{e, offset}, std::sqrt(near.squared)});
            continue;
        }
        const bool atA = offset <= kAtEnd;
        const qint32 v = atA ? edges[e].a : edges[e].b;
        if (judged.contains(v))
            continue;
        judged.append(v);
        if (isLocalMinimum(v, plane)) {
            const planar_t p = planar(vertices[v], plane);
            found.append({{e, atA ? 0.0 : length}, std::hypot(p.x, p.y)});
        }
    }
}

// A box of 1e-7 degree around the plane's point, radius metres each way.
CWayNetwork::box_t CWayNetwork::boxAround(const plane_t& plane, double radius)
{
    box_t box;
    box.south = qint32(std::floor((plane.lat - radius / kMetresPerDegree) * kE7));
    box.north = qint32(std::ceil((plane.lat + radius / kMetresPerDegree) * kE7));
    box.halfWidth = plane.kx > 0.0 ? radius / plane.kx : 360.0;
    return box;
}

// Whether the box of 1e-7 degree from (minLat, minLon) to (maxLat, maxLon)
// meets the box around a point at longitude lon.
bool CWayNetwork::meets(qint32 minLat, qint32 maxLat, qint32 minLon, qint32 maxLon, const box_t& box, double lon)
{
    if (maxLat < box.south || minLat > box.north)
        return false;
    // A box over the 180th meridian spans most longitudes; it is not
    // filtered.
    const double span = degreesBetween(minLon, maxLon);
    const double west = shortDegrees(minLon / kE7 - lon);
    return !(span < 180.0 && (west > box.halfWidth || west + span < -box.halfWidth));
}

// Fills reachable with the loaded chunks whose box meets the radius around
// the plane's point, each once, in the order of the tiles and their chunks.
void CWayNetwork::chunksInReach(const plane_t& plane, double radius)
{
    reachable.clear();
    ++visit;
    const box_t box = boxAround(plane, radius);
    forTiles(plane.lat, plane.lon, radius, [&](qint32 row, qint32 column) {
        const auto tile = tiles.constFind(tileKey(row, column));
        if (tile == tiles.constEnd())
            return true;
        for (qint32 id : tile->chunks) {
            chunk_t& chunk = chunks[id];
            if (chunk.visit == visit)
                continue;
            chunk.visit = visit;
            if (meets(chunk.minLat, chunk.maxLat, chunk.minLon, chunk.maxLon, box, plane.lon))
                reachable.append(id);
        }
        return true;
    });
}

// Fills nearby with the edges of the reachable chunks that pass within
// radius metres of the plane's point, in the order of the chunks and their
// edges.
void CWayNetwork::edgesWithin(const plane_t& plane, double radius)
{
    nearby.clear();
    const box_t box = boxAround(plane, radius);
    const double squaredRadius = radius * radius;
    for (qint32 id : std::as_const(reachable)) {
        const chunk_t& chunk = chunks[id];
        if (!meets(chunk.minLat, chunk.maxLat, chunk.minLon, chunk.maxLon, box, plane.lon))
            continue;
        for (qint32 e = chunk.firstEdge; e != -1; e = edges[e].nextInChunk) {
            // The edge's latitudes first, which cost less than its distance.
            const qint32 latA = vertices[edges[e].a].lat;
            const qint32 latB = vertices[edges[e].b].lat;
            if (std::max(latA, latB) < box.south || std::min(latA, latB) > box.north)
                continue;
            double t = 0.0;
            const double squared = squaredToEdge(plane, e, 0.0, 1.0, t);
            if (squared <= squaredRadius)
                nearby.append({e, t, squared});
        }
    }
}
