#ifndef CSURFACETRACKGPX_H
#define CSURFACETRACKGPX_H

#include "CSurfaceTrackLines.h"

#include <QList>
#include <QString>

class QIODevice;

// The profile of a track as GPX 1.1, for GPS devices and route planners:
// one <trk> with the track's name, and in it one <trkseg> per line, its
// points with latitude and longitude to 1e-7 degree and their <ele> (to the
// millimetre) and <time> (UTC, to the millisecond) where the track had them. GPX gives a segment no
// field of its own but <extensions>, which come after its points: there the
// answer of the line goes, in the names of the GeoJSON properties and in
// the namespace kNamespace: <surface:class>, <surface:label>,
// <surface:waytype>, <surface:way> and <surface:color> (absent for a line
// without data) and <surface:from> and <surface:to> (metres along).
class CSurfaceTrackGpx
{
public:
    static constexpr const char* kNamespace = "urn:brv-surfacedb:surface:1";

    CSurfaceTrackGpx() = delete;

    // False with the device's error in error.
    static bool write(const QString& name, const QList<CSurfaceTrackLines::line_t>& lines, QIODevice& out, QString& error);
};

#endif // CSURFACETRACKGPX_H
