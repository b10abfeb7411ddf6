#ifndef CSURFACEGEOJSON_H
#define CSURFACEGEOJSON_H

#include "CSurface.h"

#include <QHash>
#include <QRectF>
#include <QString>

class CSurfaceDbTables;
class QIODevice;

// The chunks of a surface database as a GeoJSON FeatureCollection (RFC 7946:
// WGS 84, longitude before latitude), one LineString feature per chunk and
// one feature per line, written as the rows stream in.
//
// Each feature's id is the chunk id; its properties are "way" (OSM way id),
// "highway", "surface", "tracktype", "footway" (raw values, null when the way
// has none), "label", "class", "waytype" (display names) and "color" (the
// class colour as #RRGGBB); the last four are null for a chunk whose tag has
// no row.
class CSurfaceGeoJson
{
public:
    // With a non-null area only the chunks whose nodes' box meets it.
    bool write(CSurfaceDbTables& tables, const QHash<int, CSurface::tags_t>& tags, const QRectF* area, QIODevice& out);

    qint64 featureCount() const { return features; }
    QString errorString() const { return error; }

private:
    qint64 features = 0;
    QString error;
};

#endif // CSURFACEGEOJSON_H
