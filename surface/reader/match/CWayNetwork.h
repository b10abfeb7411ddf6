#ifndef CWAYNETWORK_H
#define CWAYNETWORK_H

#include "CSurface.h"
#include "CSurfaceLookup.h"
#include "CWayTileCache.h"
#include "TravelModes.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// The ways around a track as a network: every segment of a chunk is an edge
// between two vertices, and a vertex is a node position, so that chunks of
// one way join at their shared end nodes and different ways where they
// share a node position. Ways crossing without a shared node (a bridge) do
// not meet.
//
// The network holds only the tiles of a fixed grid that the track has asked
// for lately: cover() reads a tile's chunks through the lookup the first
// time it is needed, release() forgets the tiles not used since, so that
// memory follows the corridor along the track, not the file. A tile
// released is kept packed in a cache of fixed size, from which it comes back
// without a query should the track return to it before it is dropped. Only
// ways the travel mode admits and that the file classifies become edges.
//
// Vertex and edge ids stay valid while the tiles that hold them are loaded;
// a released id may be given again to another vertex or edge.
class CWayNetwork
{
public:
    struct vertex_t
    {
        qint32 lat = 0; // 1e-7 degree
        qint32 lon = 0;
        qint32 firstHalf = -1; // first half-edge at this vertex
    };

    // An edge is two half-edges, 2 × id at vertex a and 2 × id + 1 at b, each
    // in the list of the edges at its vertex.
    struct edge_t
    {
        qint32 a = -1;
        qint32 b = -1;
        qint32 nextAtA = -1; // the next half-edge at a
        qint32 nextAtB = -1;
        qint32 nextInChunk = -1;
        float length = 0.0f; // metres, by CSurfaceDb::distance
        qint64 way = 0;
        CSurface::info_t info;
    };

    // A place on the network: offset metres from the edge's vertex a.
    struct position_t
    {
        qint32 edge = -1;
        double offset = 0.0;
    };

    // The nearest place of the network to a point along one stretch of it.
    struct candidate_t
    {
        position_t position;
        double distance = 0.0; // metres from the point
    };

    // The nearest place to a point lies at most this many metres farther
    // than the nearest point of any edge: it is that point, or the end of
    // its edge within a centimetre.
    static constexpr double kNearestSlack = 1.0;

    CWayNetwork(CSurfaceLookup& lookup, TravelModes::mode_e travel);

    // Loads the tiles that the circle of radius metres around the point
    // meets and marks them as used at stamp. False when a query failed.
    bool cover(double lat, double lon, double radius, qint64 stamp);
    // Forgets the tiles whose last use came before stamp.
    void release(qint64 stamp);

    // The local minima of the distance from the point to the loaded network
    // within radius metres: the inner points of segments where the point's
    // perpendicular meets them, and the vertices that lie nearer than every
    // segment leaving them. Each place once, in no particular order. Only
    // places whose squared distance exceeds the nearest one's by at most
    // about spread square metres are listed (at least those; the nearest
    // is taken a little farther than it is), so that places too far to
    // matter are not judged.
    void candidates(double lat, double lon, double radius, double spread, QList<candidate_t>& found);

    // A flat plane in metres around a point, x east and y north, on which
    // distances to nearby edges are measured.
    struct plane_t
    {
        double lat = 0.0;
        double lon = 0.0;
        double kx = 0.0; // metres per degree of longitude
    };
    static plane_t planeAt(double lat, double lon);

    // The place of an edge nearest to the plane's point, between the
    // fractions from and to of its length (0 <= from <= to <= 1): its
    // distance in metres, and its fraction in t.
    double nearestOnEdge(const plane_t& plane, qint32 edge, double from, double to, double& t) const;

    const vertex_t& vertex(qint32 id) const { return vertices[id]; }
    const edge_t& edge(qint32 id) const { return edges[id]; }
    // An upper bound of the vertex ids in use.
    qint32 vertexCapacity() const { return qint32(vertices.size()); }
    // The vertex at the far end of a half-edge, and the next half-edge at its
    // own vertex.
    qint32 farVertex(qint32 half) const { return half & 1 ? edges[half >> 1].a : edges[half >> 1].b; }
    qint32 nextHalf(qint32 half) const { return half & 1 ? edges[half >> 1].nextAtB : edges[half >> 1].nextAtA; }

    qint64 loadedChunks() const { return chunkAt.size(); }
    QString errorString() const { return error; }

private:
    struct chunk_t
    {
        qint32 firstEdge = -1; // the edges in the chunk's order backwards
        qint32 tiles = 0; // loaded tiles that hold the chunk
        qint32 minLat = 0, maxLat = 0, minLon = 0, maxLon = 0; // 1e-7 degree
        quint32 visit = 0;
        QPair<qint64, qint64> key; // the database of several and the order there, which name it
    };

    struct tile_t
    {
        QList<qint32> chunks;
        qint64 lastUse = 0;
    };

    bool loadTile(qint64 key, qint32 row, qint32 column);
    bool readTile(qint32 row, qint32 column, tile_t& tile);
    void takeChunk(const CWayTileCache::chunk_t& chunk, const QList<qint32>& nodes, tile_t& tile);
    void packTile(const tile_t& tile);
    qint32 addChunk(const CWayTileCache::chunk_t& chunk, const QList<qint32>& nodes);
    void removeChunk(qint32 id);
    qint32 vertexAtPosition(qint32 lat, qint32 lon);
    void unlinkHalf(qint32 vertex, qint32 half);
    bool isLocalMinimum(qint32 vertex, const plane_t& plane) const;
    // A box around a point: 1e-7 degree of latitude, degrees of longitude
    // either side.
    struct box_t
    {
        qint32 south = 0;
        qint32 north = 0;
        double halfWidth = 0.0;
    };
    static box_t boxAround(const plane_t& plane, double radius);
    static bool meets(qint32 minLat, qint32 maxLat, qint32 minLon, qint32 maxLon, const box_t& box, double lon);
    void chunksInReach(const plane_t& plane, double radius);
    void edgesWithin(const plane_t& plane, double radius);
    double squaredToEdge(const plane_t& plane, qint32 edge, double from, double to, double& t) const;
    template <typename F>
    void forTiles(double lat, double lon, double radius, F&& f);

    CSurfaceLookup& lookup;
    TravelModes::mode_e travel;
    CWayTileCache cache; // the tiles released, and those loaded from it
    QList<qint32> nodeBuffer;
    QList<qint32> edgeBuffer;
    QHash<qint64, tile_t> tiles;
    QList<chunk_t> chunks;
    QList<qint32> freeChunks;
    QHash<QPair<qint64, qint64>, qint32> chunkAt;
    QList<edge_t> edges;
    QList<qint32> freeEdges;
    QList<vertex_t> vertices;
    QList<qint32> freeVertices;
    QHash<qint64, qint32> vertexAt;
    quint32 visit = 0;
    // An edge within the radius of a search for candidates, and its place
    // nearest to the point.
    struct near_t
    {
        qint32 edge = -1;
        double t = 0.0; // the fraction of its length
        double squared = 0.0; // square metres from the point
    };
    QList<near_t> nearby;
    QList<qint32> reachable; // the chunks a search for candidates looks at
    QList<qint32> judged; // the vertices a search for candidates looked at
    QString error;
};

#endif // CWAYNETWORK_H
