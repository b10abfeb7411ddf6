#include "TravelModes.h"

#include <QHash>

namespace {

// The travel modes a highway value is open to, one bit per mode.
constexpr quint8 kCar = 1 << TravelModes::eCar;
constexpr quint8 kBike = 1 << TravelModes::eBike;
constexpr quint8 kFoot = 1 << TravelModes::eFoot;

// Built on first use under the thread-safe initialisation of a function-local
// static, only read afterwards.
const QHash<QString, quint8>& modesOf()
{
    static const QHash<QString, quint8> table{
        {QStringLiteral("motorway"), kCar},
        {QStringLiteral("motorway_link"), kCar},
        {QStringLiteral("trunk"), kCar},
        {QStringLiteral("trunk_link"), kCar},
        {QStringLiteral("primary"), kCar | kBike | kFoot},
        {QStringLiteral("primary_link"), kCar | kBike | kFoot},
        {QStringLiteral("secondary"), kCar | kBike | kFoot},
        {QStringLiteral("secondary_link"), kCar | kBike | kFoot},
        {QStringLiteral("tertiary"), kCar | kBike | kFoot},
        {QStringLiteral("tertiary_link"), kCar | kBike | kFoot},
        {QStringLiteral("unclassified"), kCar | kBike | kFoot},
        {QStringLiteral("residential"), kCar | kBike | kFoot},
        {QStringLiteral("living_street"), kCar | kBike | kFoot},
        {QStringLiteral("service"), kCar | kBike | kFoot},
        {QStringLiteral("road"), kCar | kBike | kFoot},
        {QStringLiteral("cycleway"), kBike | kFoot},
        {QStringLiteral("track"), kBike | kFoot},
        {QStringLiteral("path"), kBike | kFoot},
        {QStringLiteral("footway"), kFoot},
        {QStringLiteral("steps"), kFoot},
        {QStringLiteral("pedestrian"), kFoot},
        {QStringLiteral("bridleway"), kFoot},
    };
    return table;
}

} // namespace

bool TravelModes::admits(mode_e mode, const QString& highway)
{
    switch (mode) {
    case eCar:
    case eBike:
    case eFoot: return modesOf().value(highway) & (1 << mode);
    case eRide: return modesOf().value(highway) & (kCar | kBike);
    case eAny: break;
    }
    return true;
}

double TravelModes::maxSpeed(mode_e mode)
{
    // A fast descent by bike, a run; cars as the fastest roads allow.
    switch (mode) {
    case eFoot: return 10.0;
    case eBike: return 25.0;
    case eCar:
    case eRide:
    case eAny: break;
    }
    return 70.0;
}
