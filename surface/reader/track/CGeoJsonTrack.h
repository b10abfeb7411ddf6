#ifndef CGEOJSONTRACK_H
#define CGEOJSONTRACK_H

#include "CTrackFormat.h"

// GeoJSON LineString and MultiLineString geometries, bare, as a Feature or
// in a FeatureCollection or GeometryCollection; other geometries ignored.
// Errors give the line and column where the faulty value begins, with its
// path in the document.
class CGeoJsonTrack
{
public:
    // A file whose first character (after a byte order mark and white
    // space) is '{' or '['.
    static bool recognise(const QByteArray& data);
    static bool parse(const QString& path, const QByteArray& data, CTrackFormat::track_t& track);
};

#endif // CGEOJSONTRACK_H
