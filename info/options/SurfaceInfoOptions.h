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

// Threads a batch of tracks may be given; beyond the cores of any machine
// the tool runs on, each with its own readers of the databases.
constexpr int kMaxJobs = 256;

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
    CSurfaceProfile::travel_e travel = CSurfaceProfile::eTravelAuto;
    std::optional<double> gpsAccuracy; // metres; empty: estimated from the track
    QString csv;
    QString gpx;
    bool map = false;
    QStringList tracks; // files and folders of a batch, in their order
    bool recursive = false; // the folders' subfolders too
    int jobs = 0; // threads of a batch; 0: the cores the process may use
    bool quiet = false; // no progress line
    bool check = false; // --check: SQLite's checks of every file
};

} // namespace SurfaceInfo

#endif // SURFACEINFOOPTIONS_H
