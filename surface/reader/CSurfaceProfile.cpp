/*
 * Cuts polylines into pieces no longer than the step, classifies each piece at its midpoint and
 * sums the lengths by class, way type and label. compute() checks all input first, then samples
 * and answers one polyline after another, either point by point or with a matcher that sees the
 * whole polyline. The totals come last, as they read the finished samples. The running distance
 * carries on from one polyline to the next and leaves out the gap between them. A failure leaves
 * no results, only an error text.
 */
#include "CSurfaceProfile.h"

#include "CRouteMatcher.h"
#include "CSurfaceDb.h"
#include "CSurfaceLookup.h"

#include <QHash>

#include <array>
#include <cmath>
#include <new>

namespace {

// The travel modes a highway value is open to, one bit per mode.
constexpr quint8 kCar = 1 << CSurfaceProfile::eTravelCar;
constexpr quint8 kBike = 1 << CSurfaceProfile::eTravelBike;
constexpr quint8 kFoot = 1 << CSurfaceProfile::eTravelFoot;

// Built on first use under the thread-safe initialisation of a function-local
// static, only read afterwards.
const QHash<QString, quint8>& travelModes()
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

// The pieces of a segment: n = max(1, ceil(L / step)), as a double so that a
// tiny step is caught before it becomes an integer.
double pieceCount(double length, double step)
{
    // The lower bound gives a repeated point, whose length is 0, one piece instead of none, so n
    // can be divided by. A length of 25 m at a step of 10 m gives ceil(2.5) = 3 pieces.
    return std::max(1.0, std::ceil(length / step));
}

// Metres per value of a qint8 enumeration, indexed by its byte: every value
// the reader may give has a slot, without a look-up per sample.
template <typename E>
struct tally_t
{
    std::array<double, 256> metres{};

    // The cast to quint8 keeps the index within 0 to 255 for negative values too: -1 goes to slot
    // 255, and toMap() casts 255 back to -1.
    void add(E value, double length) { metres[quint8(value)] += length; }

    QMap<E, double> toMap() const
    {
        QMap<E, double> map;
        for (int i = 0; i < 256; ++i) {
            // A value met only on pieces of length 0 has no metres and so gets no entry.
            if (metres[i] > 0.0)
                map.insert(E(qint8(quint8(i))), metres[i]);
        }
        return map;
    }
};

} // namespace

void CSurfaceProfile::clear()
{
    sampleList.clear();
    stretchList.clear();
    total = 0.0;
    noData = 0.0;
    byClass.clear();
    byWayType.clear();
    byLabel.clear();
    error.clear();
}

bool CSurfaceProfile::admits(travel_e travel, const QString& highway)
{
    if (travel == eTravelAny)
        return true;
    // A highway value that is not in the table yields 0 and is closed to every specific mode; only
    // eTravelAny, handled above, admits it.
    return travelModes().value(highway) & (1 << travel);
}

bool CSurfaceProfile::compute(CSurfaceLookup& lookup, const QList<polyline_t>& polylines, const options_t& options)
{
    clear();
    qint64 sampleCount = 0;
    if (!checkInput(polylines, options, sampleCount))
        return false;
    if (!lookup.isValid()) {
        error = tr("the database is not open: %1").arg(lookup.errorString());
        return false;
    }
    // Reserved at once, so that appending never allocates and a shortage
    // of memory shows here, as an error rather than an exception.
    try {
        sampleList.reserve(sampleCount);
    } catch (const std::bad_alloc&) {
        error = tr("not enough memory for %1 samples").arg(sampleCount);
        return false;
    }
    // One matcher serves all polylines of the call; it stays empty for the other lookups, and that
    // decides below who answers the samples.
    std::optional<CRouteMatcher> matcher;
    if (options.lookup == eLookupMatched)
        matcher.emplace(lookup, options);
    for (const polyline_t& polyline : polylines) {
        // Marks where this polyline's samples begin, as the list already holds those of the
        // polylines before it. A polyline of fewer than two points adds none.
        const qsizetype first = sampleList.size();
        const double start = total;
        for (qsizetype i = 1; i < polyline.size(); ++i)
            sampleSegment(polyline[i - 1], polyline[i], options.step);
        const bool ok = matcher ? matcher->match(polyline, start, sampleList, first) : answerSamples(lookup, first, options);
        if (!ok) {
            const QString reason = matcher ? matcher->errorString() : lookup.errorString();
            // Drops the answered samples of earlier polylines too, so a partial profile is never
            // left behind. The error text is set afterwards because clear() empties it.
            clear();
            error = tr("the database could not be read: %1").arg(reason);
            return false;
        }
    }
    addTotals();
    return true;
}

bool CSurfaceProfile::checkInput(const QList<polyline_t>& polylines, const options_t& options, qint64& sampleCount)
{
    // The negated comparison also refuses NaN, for which step > 0.0 is false; isfinite() then
    // refuses infinity.
    if (!(options.step > 0.0) || !std::isfinite(options.step)) {
        error = tr("invalid step %1: give metres above 0").arg(options.step);
        return false;
    }
    if (options.lookup != eLookupCell && options.lookup != eLookupNearest && options.lookup != eLookupMatched) {
        error = tr("invalid lookup %1").arg(int(options.lookup));
        return false;
    }
    // The radius given is the one the lookup uses.
    const double radius = options.lookup == eLookupMatched ? options.matchRadius : options.radius;
    if (!(radius > 0.0) || !std::isfinite(radius)) {
        error = tr("invalid radius %1: give metres above 0").arg(radius);
        return false;
    }
    if (options.lookup == eLookupMatched && (!(options.gpsAccuracy > 0.0) || !std::isfinite(options.gpsAccuracy))) {
        error = tr("invalid GPS accuracy %1: give metres above 0").arg(options.gpsAccuracy);
        return false;
    }
    if (options.travel < eTravelAny || options.travel > eTravelFoot) {
        error = tr("invalid travel mode %1").arg(int(options.travel));
        return false;
    }
    double pieces = 0.0;
    for (qsizetype p = 0; p < polylines.size(); ++p) {
        const polyline_t& polyline = polylines[p];
        for (qsizetype i = 0; i < polyline.size(); ++i) {
            if (!polyline[i].isValid()) {
                error = tr("point %1 of polyline %2 lies at %3, %4: latitudes lie from -90 to 90, longitudes from -180 to 180")
                            .arg(i + 1)
                            .arg(p + 1)
                            .arg(polyline[i].lat)
                            .arg(polyline[i].lon);
                return false;
            }
            // Both ends have passed isValid() by now, the earlier one in the previous round, so
            // the distance is taken between valid points only.
            if (i > 0) {
                const point_t& a = polyline[i - 1];
                const point_t& b = polyline[i];
                pieces += pieceCount(CSurfaceDb::distance(a.lat, a.lon, b.lat, b.lon), options.step);
            }
        }
    }
    // Compared while still a double: a tiny step can give a count beyond the range of qint64, and
    // converting that would be undefined.
    if (pieces > double(kMaxSamples)) {
        error =
            tr("a step of %1 m would take %2 samples; at most %3 are allowed").arg(options.step).arg(pieces, 0, 'f', 0).arg(kMaxSamples);
        return false;
    }
    sampleCount = qint64(pieces);
    return true;
}

CSurfaceProfile::point_t CSurfaceProfile::pointAlong(const point_t& from, const point_t& to, double t)
{
    // The difference the short way, and a longitude stepped across the
    // meridian brought back within ±180: both exact, as each moves a value
    // of 180 to 360 degrees from zero by 360.
    double deltaLon = to.lon - from.lon;
    if (deltaLon > 180.0)
        deltaLon -= 360.0;
    else if (deltaLon < -180.0)
        deltaLon += 360.0;
    // From 179 to -179 the difference of -358 has become 2; at t = 0.75 this gives 180.5, which is
    // brought back to -179.5.
    double lon = from.lon + t * deltaLon;
    if (lon > 180.0)
        lon -= 360.0;
    else if (lon < -180.0)
        lon += 360.0;
    return {from.lat + t * (to.lat - from.lat), lon};
}

void CSurfaceProfile::sampleSegment(const point_t& from, const point_t& to, double step)
{
    const double length = CSurfaceDb::distance(from.lat, from.lon, to.lat, to.lon);
    // The same count from the same distance as in checkInput(), so the samples appended here fit
    // the space compute() reserved.
    const qint64 n = qint64(pieceCount(length, step));
    const double piece = length / double(n);
    for (qint64 i = 0; i < n; ++i) {
        sample_t sample;
        // The middle of the piece, counted from the start of the profile: 30 m at a step of 10 m
        // gives samples at 5, 15 and 25 m past total.
        sample.distance = total + (double(i) + 0.5) * piece;
        sample.length = piece;
        sample.position = pointAlong(from, to, (double(i) + 0.5) / double(n));
        sampleList.append(sample);
    }
    // Added once as a whole, after the loop: the samples above need total to stay at the segment's
    // start, and the rounding of the pieces stays out of it.
    total += length;
}

// The samples from first on take the answers of the chosen lookup; false
// when a query failed.
bool CSurfaceProfile::answerSamples(CSurfaceLookup& lookup, qsizetype first, const options_t& options)
{
    for (qsizetype i = first; i < sampleList.size(); ++i) {
        sample_t& sample = sampleList[i];
        std::optional<CSurfaceLookup::answer_t> answer;
        if (options.lookup == eLookupCell) {
            if (!lookup.cellAnswer(sample.position.lat, sample.position.lon, answer))
                return false;
            sample.lookup = eLookupCell;
        }
        // Reached by eLookupNearest directly and by eLookupCell when the cell has no votes, which
        // is why checkInput() wants a valid radius for the cell lookup as well. The eLookupCell
        // noted above is then overwritten.
        if (!answer) {
            if (!lookup.nearestAnswer(sample.position.lat, sample.position.lon, options.radius, answer))
                return false;
            sample.lookup = answer ? eLookupNearest : eLookupNone;
        }
        if (answer) {
            sample.info = answer->info;
            sample.way = answer->way;
        }
    }
    return true;
}

// Adds to noData and stretchList without resetting them, so it must run once after clear(), when
// every sample has its answer.
void CSurfaceProfile::addTotals()
{
    tally_t<CSurface::class_e> classes;
    tally_t<CSurface::waytype_e> wayTypes;
    tally_t<CSurface::label_e> labels;
    double at = 0.0;
    for (const sample_t& sample : std::as_const(sampleList)) {
        const bool found = sample.lookup != eLookupNone;
        if (found) {
            classes.add(sample.info.surfaceClass, sample.length);
            wayTypes.add(sample.info.waytype, sample.length);
            labels.add(sample.info.label, sample.length);
        } else {
            noData += sample.length;
        }
        // A piece of length 0 (a repeated point) lies between two others and
        // must not cut the stretch they share.
        if (sample.length <= 0.0)
            continue;
        // Pieces without data share one class here, so a run of them forms a single stretch; the
        // found flag keeps it apart from data whose class is itself unknown.
        const CSurface::class_e surfaceClass = found ? sample.info.surfaceClass : CSurface::eClassUnknown;
        // Extends the last stretch while class and found stay the same, across polyline borders
        // too. Three pieces of 10 m with classes A, A and B give the stretches 0 to 20 and 20 to
        // 30.
        if (!stretchList.isEmpty() && stretchList.last().found == found && stretchList.last().surfaceClass == surfaceClass)
            stretchList.last().to = at + sample.length;
        else
            stretchList.append({at, at + sample.length, found, surfaceClass});
        at += sample.length;
    }
    byClass = classes.toMap();
    byWayType = wayTypes.toMap();
    byLabel = labels.toMap();
}
