#ifndef SURFACEINFOOPTIONS_H
#define SURFACEINFOOPTIONS_H

#include "CSurfaceGeoJson.h"
#include "CSurfaceMap.h"
#include "CSurfaceProfile.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

namespace SurfaceInfo {

// What one run of brv_surfaceinfo is asked for, as read from its command
// line; every job reads its part of it. An option not given keeps the
// default written here, which --help states.
struct options_t
{
    QStringList databases; // files and folders, read as one
    bool point = false; // a latitude and a longitude were given
    double lat = 0.0;
    double lon = 0.0;
    // --radius sets both; a track's profile uses the one of its lookup.
    double radius = 25.0; // metres, of the nearest-way lookup
    double matchRadius = 50.0; // metres, of the matched lookup
    bool json = false;
    QString png;
    QString geojson;
    bool geojsonSeq = false; // the GeoJSON as a text sequence
    CSurfaceGeoJson::per_e per = CSurfaceGeoJson::ePerChunk;
    CSurfaceMap::by_e by = CSurfaceMap::eByClass;
    int width = 2000;
    std::optional<QRectF> bbox; // degrees, x = longitude, y = latitude
    QString track;
    double step = 10.0; // metres
    CSurfaceProfile::lookup_e lookup = CSurfaceProfile::eLookupMatched;
    CSurfaceProfile::travel_e travel = CSurfaceProfile::eTravelAny;
    double gpsAccuracy = 5.0; // metres
    QString csv;
    QString gpx;
    bool map = false;
    bool check = false; // --check: SQLite's checks of every file
};

} // namespace SurfaceInfo

#endif // SURFACEINFOOPTIONS_H
