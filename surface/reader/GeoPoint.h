#ifndef GEOPOINT_H
#define GEOPOINT_H

#include <QList>

#include <cmath>
#include <limits>

// A position on the globe as a track holds it, with what a recording device
// adds: the time of the fix and its elevation, each NaN where the source
// has none. The track files, the matcher and the profile all speak in these,
// so none of them needs another's header for its points.
struct geo_point_t
{
    double lat = 0.0;
    double lon = 0.0;
    // Seconds since 1970-01-01T00:00:00Z, with the fraction the source gives.
    double time = std::numeric_limits<double>::quiet_NaN();
    double elevation = std::numeric_limits<double>::quiet_NaN(); // metres

    // On the globe: latitude within ±90, longitude within ±180 degrees;
    // false for NaN, where every comparison is false.
    bool isValid() const { return lat >= -90.0 && lat <= 90.0 && lon >= -180.0 && lon <= 180.0; }
    bool hasTime() const { return !std::isnan(time); }
    bool hasElevation() const { return !std::isnan(elevation); }
};

// The points of one line, in order.
using geo_polyline_t = QList<geo_point_t>;

// The point at fraction t (0 to 1) of the segment from one point to the next,
// linear in latitude and longitude, the short way round at the 180th
// meridian; without time or elevation.
inline geo_point_t geoPointAlong(const geo_point_t& from, const geo_point_t& to, double t)
{
    // The difference the short way, and a longitude stepped across the
    // meridian brought back within ±180: both exact, as each moves a value
    // of 180 to 360 degrees from zero by 360.
    double deltaLon = to.lon - from.lon;
    if (deltaLon > 180.0)
        deltaLon -= 360.0;
    else if (deltaLon < -180.0)
        deltaLon += 360.0;
    double lon = from.lon + t * deltaLon;
    if (lon > 180.0)
        lon -= 360.0;
    else if (lon < -180.0)
        lon += 360.0;
    geo_point_t point;
    point.lat = from.lat + t * (to.lat - from.lat);
    point.lon = lon;
    return point;
}

#endif // GEOPOINT_H
