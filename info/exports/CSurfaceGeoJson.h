#ifndef CSURFACEGEOJSON_H
#define CSURFACEGEOJSON_H

#include "CSurface.h"

#include <QHash>
#include <QRectF>
#include <QString>

class CChunkRows;
class QIODevice;

// The chunks of a surface database as GeoJSON (RFC 7946: WGS 84, longitude
// before latitude), written as the rows stream in: a FeatureCollection with
// one feature per line, or a GeoJSON text sequence (RFC 8142) of features,
// each an RS byte, the feature and a line feed.
//
// Every feature of a file has one geometry type, so that GIS programs take
// the file as one layer. Per chunk, a feature is a LineString whose id is the
// chunk id (of several databases read as one, the number CSurfaceDbSetTables
// gives it). Per way, it is a MultiLineString of the way's chunks joined where
// one begins at the node the last ended on: one line, or several where the
// way has gaps (nodes missing from the extract, or chunks outside the area);
// its id is the way id. Any way may have a gap, so a per-way export is
// MultiLineString throughout, as the rows stream in.
//
// The properties are "way" (OSM way id), "highway", "surface", "tracktype",
// "footway" (raw values, null when the way has none), "label", "class",
// "waytype" (display names) and "color" (the class colour as #RRGGBB); the
// last four are null for a chunk whose tag has no row.
class CSurfaceGeoJson
{
public:
    enum per_e { ePerChunk, ePerWay };

    struct options_t
    {
        per_e per = ePerChunk;
        bool sequence = false; // RFC 8142 instead of a FeatureCollection
        const QRectF* area = nullptr; // only the chunks whose nodes' box meets it
    };

    bool write(CChunkRows& tables, const QHash<int, CSurface::tags_t>& tags, const options_t& options, QIODevice& out);

    qint64 featureCount() const { return features; }
    QString errorString() const { return error; }
    // Whether the error is one of reading the database rather than of
    // writing the device.
    bool readFailed() const { return fromRead; }

private:
    qint64 features = 0;
    bool fromRead = false;
    QString error;
};

#endif // CSURFACEGEOJSON_H
