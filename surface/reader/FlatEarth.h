#ifndef FLATEARTH_H
#define FLATEARTH_H

#include <cmath>

// Distances over a few kilometres, as the reader, the matcher and the info
// tool measure them: degrees scaled to metres on the reader's sphere (radius
// 6,371,000 m), east-west by the cosine of the latitude. Internal to the
// reader library and the tools; not installed.
namespace FlatEarth {

constexpr double kRadiansPerDegree = 0.017453292519943295;
// Metres per degree along a meridian.
constexpr double kMetresPerDegree = 111194.92664455873;

// Metres per degree of longitude at this latitude.
inline double metresPerDegreeLon(double lat)
{
    return std::cos(lat * kRadiansPerDegree) * kMetresPerDegree;
}

// A difference of longitudes the short way round the globe, within ±180.
inline double shortDegrees(double delta)
{
    if (delta > 180.0)
        return delta - 360.0;
    if (delta < -180.0)
        return delta + 360.0;
    return delta;
}

} // namespace FlatEarth

#endif // FLATEARTH_H
