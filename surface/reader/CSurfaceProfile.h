#ifndef CSURFACEPROFILE_H
#define CSURFACEPROFILE_H

#include "CSurface.h"
#include "GeoPoint.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

class CSurfaceLookup;

// The surface along a route: what a reader answers at evenly spaced points
// of one or more polylines, and how many metres of them lie on each surface
// class, way type and label.
//
// The rule, which hosts may rely on: each segment of a polyline, of length L
// by CSurfaceDb::distance, is cut into n = max(1, ceil(L / step)) equal
// pieces, each sampled at its midpoint (linear in latitude and longitude, the
// short way across the 180th meridian). A sample stands for its piece's
// length and takes the answer of the lookup the options choose:
// - eLookupMatched: the way the track follows. The polyline is matched to
//   the ways of the travel mode (a hidden Markov model over the ways within
//   matchRadius of the track, with gpsAccuracy as the spread of its points),
//   and each piece takes the way the matched path puts it on. An exact
//   route along the ways is matched to those ways; a track of sparse points
//   (a planner's route has them only at bends) is matched along the whole
//   length of its segments; where the points carry times, a route the
//   travel mode could not have gone in the time between is no transition.
//   The network is read along the track's corridor only, and around each
//   point only as far as its nearest ways ask (a matchRadius beyond 2 km is
//   taken as 2 km).
//   Where no way lies within matchRadius, or no route on the ways joins two
//   stretches of the match, the match breaks and starts again: the pieces
//   across the break take the nearest way within matchRadius
//   (eLookupNearest), only pieces with no way that near have no data, and
//   breaks() lists them. A track of one repeated point is answered at that
//   point.
//   Told nothing, the matched lookup finds the travel mode and the GPS
//   accuracy from the track itself (see travel_e and options_t), and the
//   values it used are given after compute.
// - eLookupCell: the grid cell's vote, else the nearest way within radius,
//   else no data; what a map cursor shows at the sample.
// - eLookupNearest: the nearest way within radius, else no data.
// The cell and nearest lookups use every way, whatever the travel mode.
// Polylines are not joined, nor matched as one: nothing is counted between
// the end of one and the start of the next, and the distance along goes on
// where the previous one ended.
//
// A profile uses the reader it is given, so it runs in that reader's thread.
// No operation throws: a failure gives false and an error text, also when a
// query of the reader fails midway.
class CSurfaceProfile
{
    Q_DECLARE_TR_FUNCTIONS(CSurfaceProfile)

public:
    // What answered a sample; as an option, the lookup to use.
    enum lookup_e : qint8 { eLookupNone = 0, eLookupCell = 1, eLookupNearest = 2, eLookupMatched = 3 };

    // The ways a matched route may use, by their raw highway value (see
    // admits):
    // - eTravelAny: every way.
    // - eTravelCar: the roads: motorway, trunk, primary, secondary, tertiary
    //   (each also as _link), unclassified, residential, living_street,
    //   service and road.
    // - eTravelBike: the car's roads without motorway, motorway_link, trunk
    //   and trunk_link, and cycleway, track and path.
    // - eTravelFoot: the bike's ways and footway, steps, pedestrian and
    //   bridleway.
    // - eTravelRide: the ways of car or bike, for a speed either may have.
    // - eTravelAuto: chosen from the track's times: the median speed over
    //   windows of at least kSpeedWindow seconds while moving: foot below
    //   kFootSpeed, bike below kBikeSpeed, ride below kCarSpeed, else car; a
    //   track without times (or that stands still) uses every way.
    //   travelUsed() says which.
    // Way types group some of these differently (pedestrian is a street,
    // bridleway a path): a mode is decided by the raw value.
    enum travel_e : qint8 { eTravelAny = 0, eTravelCar = 1, eTravelBike = 2, eTravelFoot = 3, eTravelAuto = 4, eTravelRide = 5 };

    // The speeds of the rule of eTravelAuto, in metres per second and
    // seconds: a walk stays below 2.5 m/s (9 km/h), a ride mostly below
    // 6 m/s (22 km/h), a drive mostly above 7.5 m/s (27 km/h). In between a
    // fast ride and a slow drive look alike, and either set of ways alone
    // would lose the other's: the cyclist's cycleways, the driver's trunk
    // roads.
    static constexpr double kFootSpeed = 2.5;
    static constexpr double kBikeSpeed = 6.0;
    static constexpr double kCarSpeed = 7.5;
    static constexpr double kSpeedWindow = 10.0;

    // The GPS accuracy estimated from the track lies within these metres.
    static constexpr double kMinGpsAccuracy = 1.0;
    static constexpr double kMaxGpsAccuracy = 30.0;

    // Why a stretch of a matched track is not on the matched path.
    enum break_e : qint8 {
        eBreakNoWay = 0, // no way of the travel mode within matchRadius
        eBreakNoRoute = 1, // no route on the ways joins the stretches before and after
    };

    struct break_t
    {
        double from = 0.0; // metres along
        double to = 0.0;
        break_e reason = eBreakNoWay;
    };

    // Aliases kept for hosts that name the points through the profile.
    using point_t = geo_point_t;
    using polyline_t = geo_polyline_t;

    // Each lookup has a radius of its own, as each is best at another
    // figure: a host's one setting goes to the field of the lookup it uses.
    struct options_t
    {
        double step = 10.0; // metres, the spacing of the samples
        double radius = 25.0; // metres, how far the cell and nearest lookups look for the nearest way
        lookup_e lookup = eLookupMatched;
        travel_e travel = eTravelAuto; // the ways the matched lookup uses
        // Metres, the sigma of the track's points, for the matched lookup;
        // empty: estimated from the track, as Newson and Krumm do (1.4826
        // times the median distance of the points from the ways they are
        // matched to on the first 3 km, matched again with it), larger by
        // up to 40 % where the distances wander as a receiver's error does,
        // within kMinGpsAccuracy to kMaxGpsAccuracy.
        std::optional<double> gpsAccuracy;
        double matchRadius = 50.0; // metres, how far the matched lookup looks for ways
    };

    struct sample_t
    {
        double distance = 0.0; // metres along, at the midpoint of the piece
        double length = 0.0; // metres of the piece it stands for
        point_t position;
        lookup_e lookup = eLookupNone;
        CSurface::info_t info; // meaningless for eLookupNone
        qint64 way = 0; // OSM way id of the answer, 0 for eLookupNone
    };

    // A run of samples of one class, or of samples without data.
    struct stretch_t
    {
        double from = 0.0; // metres along
        double to = 0.0;
        bool found = false;
        CSurface::class_e surfaceClass = CSurface::eClassUnknown;
    };

    // A profile of more samples would take close to 500 MB; so many are
    // asked for only by a step far below what the lookups resolve (10,000
    // km at 1 m).
    static constexpr qint64 kMaxSamples = 10000000;

    // Takes the place of an earlier result; on failure the result is empty.
    // options_t{} gives the defaults.
    // The lookup is one database or several read as one.
    bool compute(CSurfaceLookup& lookup, const QList<polyline_t>& polylines, const options_t& options);

    // Whether a way of this raw highway value is open to the travel mode;
    // eTravelAuto admits every way.
    static bool admits(travel_e travel, const QString& highway);

    // The names a command line or a machine output uses: "matched", "cell",
    // "nearest", "none"; "auto", "any", "car", "bike", "foot", "ride"; "no
    // way", "no route". The reverse gives false for a name it does not know.
    static QString lookupKey(lookup_e lookup);
    static QString travelKey(travel_e travel);
    static QString breakKey(break_e reason);
    static bool lookupFromKey(const QString& key, lookup_e& lookup);
    static bool travelFromKey(const QString& key, travel_e& travel);
    // The same for people to read, translated.
    static QString lookupName(lookup_e lookup);
    static QString travelName(travel_e travel);
    static QString breakName(break_e reason);
    // The point at fraction t (0 to 1) of the segment from one point to the
    // next, the short way round at the 180th meridian: where the profile
    // puts its samples, and where a host cuts the track at their bounds.
    static point_t pointAlong(const point_t& from, const point_t& to, double t);

    const QList<sample_t>& samples() const { return sampleList; }
    // In order along the route; pieces of length 0 start none.
    const QList<stretch_t>& stretches() const { return stretchList; }
    // Metres in all, and per value of those samples that have data.
    double length() const { return total; }
    double noDataLength() const { return noData; }
    const QMap<CSurface::class_e, double>& classLengths() const { return byClass; }
    const QMap<CSurface::waytype_e, double>& wayTypeLengths() const { return byWayType; }
    const QMap<CSurface::label_e, double>& labelLengths() const { return byLabel; }
    QString errorString() const { return error; }

    // What the matched lookup used, as told or as found from the track; the
    // cell and nearest lookups use every way (eTravelAny).
    double gpsAccuracyUsed() const { return accuracyUsed; }
    bool gpsAccuracyEstimated() const { return accuracyEstimated; }
    travel_e travelUsed() const { return travelMode; }
    bool travelEstimated() const { return travelGuessed; }
    // Metres per second, the median over the track's timed windows; NaN
    // without times.
    double medianSpeed() const { return speed; }
    // The stretches of the matched lookup off the matched path, in order.
    const QList<break_t>& breaks() const { return breakList; }

private:
    void clear();
    bool checkInput(const QList<polyline_t>& polylines, const options_t& options, qint64& sampleCount);
    void sampleSegment(const point_t& from, const point_t& to, double step);
    bool answerSamples(CSurfaceLookup& lookup, qsizetype first, const options_t& options);
    static QList<polyline_t> head(const QList<polyline_t>& polylines, double metres);
    void chooseTravel(const QList<polyline_t>& polylines, const options_t& options);
    bool match(CSurfaceLookup& lookup, const QList<polyline_t>& polylines, const options_t& options, QList<double>* distances);
    bool answerBreaks(CSurfaceLookup& lookup, double radius, const QList<double>& strays);
    void addTotals();

    QList<sample_t> sampleList;
    QList<stretch_t> stretchList;
    double total = 0.0;
    double noData = 0.0;
    QMap<CSurface::class_e, double> byClass;
    QMap<CSurface::waytype_e, double> byWayType;
    QMap<CSurface::label_e, double> byLabel;
    QList<break_t> breakList;
    double accuracyUsed = 0.0;
    bool accuracyEstimated = false;
    travel_e travelMode = eTravelAny;
    bool travelGuessed = false;
    double speed = 0.0;
    QString error;
};

#endif // CSURFACEPROFILE_H
