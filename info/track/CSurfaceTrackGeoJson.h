#ifndef CSURFACETRACKGEOJSON_H
#define CSURFACETRACKGEOJSON_H

#include "CSurfaceTrackLines.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class CGeoJsonWriter;
class QIODevice;

// The profile of a track as GeoJSON, a FeatureCollection or a text sequence
// as the chunk export writes them: one LineString per line, whose id counts
// the lines from 1, with the properties of the chunk export that describe an
// answer, "way" (OSM way id), "label", "class", "waytype" (names) and
// "color" (#RRGGBB), all null for a line without data, and "from" and "to",
// the metres along the track it spans. So the layer style of the export,
// which keys on "class", colours the lines too.
class CSurfaceTrackGeoJson
{
public:
    CSurfaceTrackGeoJson() = delete;

    // False with the device's error in error.
    static bool write(const QList<CSurfaceTrackLines::line_t>& lines, bool sequence, QIODevice& out, QString& error);
    // The lines as features of a file that holds several tracks: their ids
    // go on from firstId, and a "file" property before the others names the
    // track. False once a write has failed.
    static bool append(CGeoJsonWriter& writer, const QList<CSurfaceTrackLines::line_t>& lines, qint64 firstId, const QString& file);
};

#endif // CSURFACETRACKGEOJSON_H
