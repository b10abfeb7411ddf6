#ifndef LOOKUPFIXTURE_H
#define LOOKUPFIXTURE_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

#include "CSurface.h"

// Small surface databases for the lookup tests, written through
// SurfaceDbFixture with chunk blobs given byte by byte, so that a test can
// store what no builder writes (odd lengths, coordinates out of range, tags
// without a row), and points placed in metres on the lookup's plane.
namespace LookupFixture {

// Metres per degree along a meridian on the reader's sphere.
constexpr double kMetresPerDegree = 111194.92664455873;

struct tag_t
{
    int id = 0;
    QString highway;
    QString surface;
    QString tracktype;
    QString footway;
};

struct chunk_t
{
    qint64 id = 0;
    int tag = 0;
    QByteArray nodes;
    qint64 way = 0; // 0 stands for 1000 + id
};

// A point in degrees.
struct point_t
{
    double lat = 0;
    double lon = 0;
};

// Positions given in metres north and east of an origin, on the local plane
// the nearest-way lookup measures in, rounded to whole 1e-7 degree as a
// database stores them.
struct plane_t
{
    point_t origin;
    point_t at(double north, double east) const;
};

// The blob of a chunk: each point rounded to 1e-7 degree, latitude first,
// little-endian 32-bit integers.
QByteArray blob(const QList<point_t>& nodes);
// The same from raw integers (latitude, longitude, latitude, ...).
QByteArray rawBlob(const QList<qint32>& values);
// A coordinate as the reader sees it: rounded to 1e-7 degree.
double e7(double degrees);

// Writes a new database at path (an old file is replaced) with the four
// tables, the meta rows, the tag rows and for every chunk its row and an index
// row over the whole 8-byte groups of its blob; meta replaces values of the
// meta table. Returns an empty string or the SQL error.
QString write(const QString& path, const QList<tag_t>& tags, const QList<chunk_t>& chunks, const QHash<QString, QString>& meta = {});

// The classification the reader must give a tag row.
CSurface::info_t infoOf(const tag_t& tag);
// Readable form of a lookup result for comparisons.
QString describe(const std::optional<CSurface::info_t>& info);

} // namespace LookupFixture

#endif // LOOKUPFIXTURE_H
