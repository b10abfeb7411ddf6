#ifndef TRAVELMODES_H
#define TRAVELMODES_H

#include <QString>

// Which ways a traveller may use, by their raw highway value, and how fast
// each goes at most: what the matcher knows of travel modes. The profile's
// travel_e names the same modes by the same values.
namespace TravelModes {

enum mode_e : qint8 { eAny = 0, eCar = 1, eBike = 2, eFoot = 3, eRide = 4 };

// - eAny: every way.
// - eCar: motorway, trunk, primary, secondary, tertiary (each also as _link),
//   unclassified, residential, living_street, service and road.
// - eBike: the car's roads without motorway, motorway_link, trunk and
//   trunk_link, and cycleway, track and path.
// - eFoot: the bike's ways and footway, steps, pedestrian and bridleway.
// - eRide: the ways of car or bike.
bool admits(mode_e mode, const QString& highway);

// Metres per second that the mode does not exceed: eAny goes as fast as a
// car.
double maxSpeed(mode_e mode);

} // namespace TravelModes

#endif // TRAVELMODES_H
