#include "CMatchModel.h"

#include "CSurfaceDb.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A route's bound is widened by this many metres, so that rounding cannot
// leave out a route that would tie with the best.
constexpr double kTieMetres = 1e-6;

} // namespace

CMatchModel::CMatchModel(double gpsAccuracy, TravelModes::mode_e travel)
    : sigma(gpsAccuracy)
    , maxSpeed(TravelModes::maxSpeed(travel))
{}

double CMatchModel::straight(const observation_t& a, const observation_t& b)
{
    return CSurfaceDb::distance(a.lat, a.lon, b.lat, b.lon);
}

// Without times (the comparison is false for NaN) the bound is the detour
// alone; times that go backwards bound nothing.
double CMatchModel::routeLimit(const observation_t& a, const observation_t& b) const
{
    const double seconds = b.time - a.time;
    const double reach = seconds >= 0.0 ? maxSpeed * seconds : kInfinity;
    return std::min(straight(a, b), reach) + kDetour;
}

// A route of m metres matters only while its loss |m - straight| / kBeta
// leaves the target at least the score it has, and within kBeam of the
// leader.
double CMatchModel::routeSpare(double from, double to, double emission, double leader, double straightMetres, double limit) const
{
    const double spare = std::min(from - to, from + emission - (leader - kBeam)) * kBeta + kTieMetres;
    return spare < 0.0 ? -1.0 : std::min(limit, straightMetres + spare);
}
