#ifndef LOOKUPGEOMETRY_H
#define LOOKUPGEOMETRY_H

#include "CSurface.h"

#include <QHashFunctions>
#include <QList>
#include <QRectF>
#include <QString>
#include <QVarLengthArray>
#include <QtGlobal>

#include <cmath>
#include <limits>

// The geometry of a lookup, shared by one database and several read as one,
// so that both answer alike from the same chunks: the rectangles a cell
// lookup and a nearest-way search query, the samples that vote in a cell and
// the distance from a point to a chunk. Chunks come as their nodes, latitude
// and longitude pairs in units of 1e-7 degree, in the order that decides
// ties: the order of chunk ids in one database built from every way.
// Internal to the reader library; not installed.
namespace LookupGeometry {

// Entries of a cell cache before it is discarded whole.
constexpr qsizetype kMaxCachedCells = 200000;

// Grid cells per degree: about 20 m from south to north, 32 m × cos(lat)
// from west to east.
constexpr double kCellsPerDegreeLat = 5500;
constexpr double kCellsPerDegreeLon = 3500;

// Nearest integer with ties to even (the default rounding mode), held in 64
// bits: products beyond that range saturate, a NaN gives 0.
inline qint64 gridIndex(double product)
{
    const double rounded = std::nearbyint(product);
    if (std::isnan(rounded))
        return 0;
    if (rounded >= 0x1p63)
        return std::numeric_limits<qint64>::max();
    if (rounded < -0x1p63)
        return std::numeric_limits<qint64>::min();
    return qint64(rounded);
}

// Grid cell of a point: lat × 5500 and lon × 3500, rounded to nearest with
// ties to even; a NaN gives 0, products beyond 64 bits saturate. Inline, as
// every cached lookup starts with it.
inline void cell(double lat, double lon, qint64& cx, qint64& cy)
{
    cx = gridIndex(lat * kCellsPerDegreeLat);
    cy = gridIndex(lon * kCellsPerDegreeLon);
}
// Great-circle distance in metres (haversine, radius 6,371,000 m).
double distance(double lat1, double lon1, double lat2, double lon2);

// A closed rectangle in degrees.
struct rect_t
{
    double minLat, maxLat, minLon, maxLon;
};

// Whether a database's area (x and width longitudes, y and height
// latitudes, as its meta table gives them) meets the rectangle. The area is
// widened by far less than a metre first: its edges come back from the
// stored text through a width, which may round them inward. A database
// holds nothing outside its area, so a lookup whose rectangles all miss it
// has no answer there.
bool areaMeets(const QRectF& area, const rect_t& rect);

// A rectangle around the point that holds its cell's rectangle: where it
// misses an area, so does the cell.
rect_t cellReach(double lat, double lon);

// The rectangle a lookup in cell (cx, cy) queries: the cell grown by a
// margin, so that a chunk touching its edge is not lost to rounding.
rect_t cellRect(qint64 cx, qint64 cy);

// The rectangles a search within radius metres of the point queries, the
// chunks of each appended to those of the one before: the box 1 % larger
// than the circle, continued across the 180th meridian where it reaches
// beyond, or all longitudes where it is as wide as the earth. Empty when the
// point or the radius asks for no search (a radius that is not above 0, a
// coordinate that is not finite, a latitude beyond the poles).
QVarLengthArray<rect_t, 2> nearestRects(double lat, double lon, double radius);

// What the votes of a cell count together: tags of equal classification,
// and for ways of no known type only those of the same highway value, which
// are alike only in what is not known of them.
struct voteGroup_t
{
    CSurface::info_t info;
    QString highway; // empty unless the way type is eWayTypeOther

    bool operator==(const voteGroup_t& other) const = default;
};
voteGroup_t voteGroupOf(const CSurface::info_t& info, const QString& highway);
size_t qHash(const voteGroup_t& group, size_t seed = 0);

// A chunk that casts votes in a cell: its nodes, the group whose count its
// samples raise, and the way a winning group reports for its first vote.
struct voter_t
{
    const QList<qint32>* nodes = nullptr;
    int group = 0;
    qint64 way = 0;
};

// The winner of a cell's votes: group -1 when nothing voted.
struct winner_t
{
    int group = -1;
    qint64 way = 0;
};

// Samples every segment of the voters that reaches the cell (cx, cy) at
// least every 10 m, both ends included; each sample inside the cell votes
// for its voter's group. The highest count wins, among equal counts the
// group that voted first. cellRect is the cell's rectangle above.
winner_t cellWinner(const QList<voter_t>& voters, qint64 cx, qint64 cy, const rect_t& cellRect);

// The position in chunks of the chunk whose segment passes nearest to the
// point within radius metres, measured on a flat plane around the point; the
// earliest among equal distances. -1 when none lies within the radius.
// Chunks of fewer than two nodes have no segment.
qsizetype nearestChunk(const QList<const QList<qint32>*>& chunks, double lat, double lon, double radius);

} // namespace LookupGeometry

#endif // LOOKUPGEOMETRY_H
