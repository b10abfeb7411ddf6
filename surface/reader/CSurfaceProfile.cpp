#include "CSurfaceProfile.h"

#include "match/CRouteMatcher.h"
#include "match/TravelModes.h"
#include "CSurfaceDb.h"
#include "CSurfaceLookup.h"


#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>

namespace {

static_assert(int(CSurfaceProfile::eTravelAny) == TravelModes::eAny && int(CSurfaceProfile::eTravelCar) == TravelModes::eCar
              && int(CSurfaceProfile::eTravelBike) == TravelModes::eBike && int(CSurfaceProfile::eTravelFoot) == TravelModes::eFoot);

// The matcher's mode of a travel mode; eTravelAuto, undecided, uses every
// way.
TravelModes::mode_e modeOf(CSurfaceProfile::travel_e travel)
{
    switch (travel) {
    case CSurfaceProfile::eTravelRide: return TravelModes::eRide;
    case CSurfaceProfile::eTravelAuto: return TravelModes::eAny;
    case CSurfaceProfile::eTravelAny:
    case CSurfaceProfile::eTravelCar:
    case CSurfaceProfile::eTravelBike:
    case CSurfaceProfile::eTravelFoot: break;
    }
    return TravelModes::mode_e(travel);
}

// The samples as the matcher sees them, and the answers it gives them.
class CSamplePieces : public CRouteMatcher::pieces_t
{
public:
    explicit CSamplePieces(QList<CSurfaceProfile::sample_t>& samples)
        : samples(samples)
    {}

    qsizetype count() const override { return samples.size(); }
    double distance(qsizetype piece) const override { return samples[piece].distance; }
    geo_point_t position(qsizetype piece) const override { return samples[piece].position; }
    void answer(qsizetype piece, qint64 way, const CSurface::info_t& info) override
    {
        CSurfaceProfile::sample_t& sample = samples[piece];
        sample.lookup = CSurfaceProfile::eLookupMatched;
        sample.info = info;
        sample.way = way;
    }

private:
    QList<CSurfaceProfile::sample_t>& samples;
};

// The names of the lookups and travel modes, indexed by their value: one
// table for the keys a command line takes and the names people read.
struct name_t
{
    const char* key;
    const char* name;
};

const name_t kLookupNames[] = {
    {"none", QT_TRANSLATE_NOOP("CSurfaceProfile", "no data")},
    {"cell", QT_TRANSLATE_NOOP("CSurfaceProfile", "grid cell")},
    {"nearest", QT_TRANSLATE_NOOP("CSurfaceProfile", "nearest way")},
    {"matched", QT_TRANSLATE_NOOP("CSurfaceProfile", "matched way")},
};

const name_t kTravelNames[] = {
    {"any", QT_TRANSLATE_NOOP("CSurfaceProfile", "every way")},
    {"car", QT_TRANSLATE_NOOP("CSurfaceProfile", "car")},
    {"bike", QT_TRANSLATE_NOOP("CSurfaceProfile", "bike")},
    {"foot", QT_TRANSLATE_NOOP("CSurfaceProfile", "foot")},
    {"auto", QT_TRANSLATE_NOOP("CSurfaceProfile", "chosen from the track")},
    {"ride", QT_TRANSLATE_NOOP("CSurfaceProfile", "car or bike")},
};

const name_t kBreakNames[] = {
    {"no way", QT_TRANSLATE_NOOP("CSurfaceProfile", "no way near the track")},
    {"no route", QT_TRANSLATE_NOOP("CSurfaceProfile", "no route between the ways")},
};

template <typename E, size_t N>
bool fromKey(const name_t (&names)[N], const QString& key, E& value)
{
    for (size_t i = 0; i < N; ++i) {
        if (key == QLatin1String(names[i].key)) {
            value = E(i);
            return true;
        }
    }
    return false;
}

// The first guess of the GPS accuracy in metres, matched with to find the
// spread of the points; the second match uses what that spread says. A
// guess on the wide side lets the first match follow the track's course
// rather than the nearest of parallel ways, which would make the spread look
// smaller than it is.
constexpr double kFirstGuess = 10.0;
// Metres at the start of the track that the first match looks at: enough
// points for a median, a fraction of the work on a long track.
constexpr double kEstimateMetres = 3000.0;
// Newson and Krumm's factor from the median absolute deviation to sigma.
constexpr double kMadToSigma = 1.4826;
// A receiver's error wanders (each fix close to the one before), and a
// match then follows it onto the nearer of parallel ways for a while, so
// that the distances it leaves are smaller than the error: the estimate
// grows by this share of the correlation of each distance with the next
// (about 0.8 for an error kept 0.9 from one second to the next, none for
// independent fixes). Measured on profile_accuracy.
constexpr double kWanderWeight = 0.4;
// Windows slower than this many metres per second stand still (a red light,
// a pause) and say nothing of how the track travels.
constexpr double kStandingSpeed = 0.5;

// The correlation of each value with the next, 0 for fewer than three.
double lagCorrelation(const QList<double>& values)
{
    const qsizetype n = values.size();
    if (n < 3)
        return 0.0;
    double mean = 0.0;
    for (double v : values)
        mean += v;
    mean /= double(n);
    double lagged = 0.0, spread = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        spread += (values[i] - mean) * (values[i] - mean);
        if (i > 0)
            lagged += (values[i] - mean) * (values[i - 1] - mean);
    }
    return spread > 0.0 ? lagged / spread : 0.0;
}

double median(QList<double>& values)
{
    if (values.isEmpty())
        return std::numeric_limits<double>::quiet_NaN();
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The speeds of the windows of at least kSpeedWindow seconds along a
// polyline, from the straight distance between their ends, which noise
// lengthens far less than the points' own path. Times that go backwards or
// repeat (a device's clock set while recording) make no window.
void windowSpeeds(const geo_polyline_t& polyline, QList<double>& speeds)
{
    qsizetype j = 0;
    for (qsizetype i = 0; i < polyline.size(); ++i) {
        const geo_point_t& a = polyline[i];
        if (!a.hasTime())
            continue;
        j = std::max(j, i + 1);
        while (j < polyline.size() && !(polyline[j].time - a.time >= CSurfaceProfile::kSpeedWindow))
            ++j;
        if (j == polyline.size())
            return;
        const geo_point_t& b = polyline[j];
        const double seconds = b.time - a.time;
        // A window far longer than asked for spans a gap in the recording.
        if (seconds > 4.0 * CSurfaceProfile::kSpeedWindow)
            continue;
        const double speed = CSurfaceDb::distance(a.lat, a.lon, b.lat, b.lon) / seconds;
        if (speed >= kStandingSpeed)
            speeds.append(speed);
    }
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

// Samples asked for their nearest way at once: enough for the reader to
// share its queries among those close together, few enough that the
// positions and answers held meanwhile stay small.
constexpr qsizetype kNearestBatch = 4096;

// The samples at the positions pending take the nearest way's answer within
// radius, where there is one; pending is emptied. False when a query failed.
bool answerNearest(CSurfaceLookup& lookup, QList<CSurfaceProfile::sample_t>& samples, QList<qsizetype>& pending, double radius)
{
    QList<geo_point_t> points;
    points.reserve(pending.size());
    for (const qsizetype i : std::as_const(pending))
        points.append(samples[i].position);
    QList<std::optional<CSurfaceLookup::answer_t>> answers;
    if (!lookup.nearestAnswers(points, radius, answers))
        return false;
    for (qsizetype k = 0; k < pending.size(); ++k) {
        if (!answers[k])
            continue;
        CSurfaceProfile::sample_t& sample = samples[pending[k]];
        sample.lookup = CSurfaceProfile::eLookupNearest;
        sample.info = answers[k]->info;
        sample.way = answers[k]->way;
    }
    pending.resize(0);
    return true;
}

} // namespace

void CSurfaceProfile::clear()
{
    breakList.clear();
    accuracyUsed = 0.0;
    accuracyEstimated = false;
    travelMode = eTravelAny;
    travelGuessed = false;
    speed = std::numeric_limits<double>::quiet_NaN();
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
    return TravelModes::admits(modeOf(travel), highway);
}

QString CSurfaceProfile::lookupKey(lookup_e lookup)
{
    const size_t i = size_t(quint8(lookup));
    return QLatin1String(i < std::size(kLookupNames) ? kLookupNames[i].key : kLookupNames[0].key);
}

QString CSurfaceProfile::travelKey(travel_e travel)
{
    const size_t i = size_t(quint8(travel));
    return QLatin1String(i < std::size(kTravelNames) ? kTravelNames[i].key : kTravelNames[0].key);
}

bool CSurfaceProfile::lookupFromKey(const QString& key, lookup_e& lookup)
{
    return fromKey(kLookupNames, key, lookup);
}

bool CSurfaceProfile::travelFromKey(const QString& key, travel_e& travel)
{
    return fromKey(kTravelNames, key, travel);
}

QString CSurfaceProfile::lookupName(lookup_e lookup)
{
    const size_t i = size_t(quint8(lookup));
    return tr(i < std::size(kLookupNames) ? kLookupNames[i].name : kLookupNames[0].name);
}

QString CSurfaceProfile::travelName(travel_e travel)
{
    const size_t i = size_t(quint8(travel));
    return tr(i < std::size(kTravelNames) ? kTravelNames[i].name : kTravelNames[0].name);
}

QString CSurfaceProfile::breakKey(break_e reason)
{
    return QLatin1String(kBreakNames[reason == eBreakNoRoute ? 1 : 0].key);
}

QString CSurfaceProfile::breakName(break_e reason)
{
    return tr(kBreakNames[reason == eBreakNoRoute ? 1 : 0].name);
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
    chooseTravel(polylines, options);
    accuracyEstimated = options.lookup == eLookupMatched && !options.gpsAccuracy;
    accuracyUsed = options.gpsAccuracy.value_or(kFirstGuess);
    bool ok = true;
    if (options.lookup != eLookupMatched) {
        for (const polyline_t& polyline : polylines) {
            const qsizetype first = sampleList.size();
            for (qsizetype i = 1; i < polyline.size(); ++i)
                sampleSegment(polyline[i - 1], polyline[i], options.step);
            ok = ok && answerSamples(lookup, first, options);
        }
    } else if (accuracyEstimated) {
        QList<double> distances;
        ok = match(lookup, head(polylines, kEstimateMetres), options, &distances);
        const double wander = 1.0 + kWanderWeight * std::max(0.0, lagCorrelation(distances));
        const double spread = wander * kMadToSigma * median(distances);
        if (ok && std::isfinite(spread)) {
            accuracyUsed = std::clamp(spread, kMinGpsAccuracy, kMaxGpsAccuracy);
            ok = match(lookup, polylines, options, nullptr);
        }
    } else {
        ok = match(lookup, polylines, options, nullptr);
    }
    if (!ok) {
        const QString reason = error.isEmpty() ? lookup.errorString() : error;
        clear();
        error = tr("the database could not be read: %1").arg(reason);
        return false;
    }
    addTotals();
    return true;
}

// The polylines up to the point where they reach that many metres in all.
QList<CSurfaceProfile::polyline_t> CSurfaceProfile::head(const QList<polyline_t>& polylines, double metres)
{
    QList<polyline_t> part;
    double length = 0.0;
    for (const polyline_t& polyline : polylines) {
        if (polyline.isEmpty())
            continue;
        part.append({polyline[0]});
        for (qsizetype i = 1; i < polyline.size() && length < metres; ++i) {
            length += CSurfaceDb::distance(polyline[i - 1].lat, polyline[i - 1].lon, polyline[i].lat, polyline[i].lon);
            part.last().append(polyline[i]);
        }
        if (length >= metres)
            break;
    }
    return part;
}

// The travel mode as told, or by the rule of eTravelAuto.
void CSurfaceProfile::chooseTravel(const QList<polyline_t>& polylines, const options_t& options)
{
    QList<double> speeds;
    for (const polyline_t& polyline : polylines)
        windowSpeeds(polyline, speeds);
    speed = median(speeds);
    // The cell and nearest lookups use every way.
    travelMode = options.lookup == eLookupMatched ? options.travel : eTravelAny;
    travelGuessed = travelMode == eTravelAuto;
    if (!travelGuessed)
        return;
    if (!std::isfinite(speed))
        travelMode = eTravelAny;
    else
        travelMode = speed < kFootSpeed ? eTravelFoot : speed < kBikeSpeed ? eTravelBike : speed < kCarSpeed ? eTravelRide : eTravelCar;
}

// Samples the polylines afresh and answers them by the matched path with the
// travel mode and accuracy chosen, the breaks by the nearest way; distances,
// where given, take how far each observation lies from its matched place.
bool CSurfaceProfile::match(CSurfaceLookup& lookup, const QList<polyline_t>& polylines, const options_t& options,
                            QList<double>* distances)
{
    sampleList.resize(0);
    breakList.clear();
    total = 0.0;
    CRouteMatcher matcher(lookup, modeOf(travelMode), accuracyUsed, options.matchRadius);
    if (distances)
        matcher.keepDistances();
    CSamplePieces pieces(sampleList);
    for (const polyline_t& polyline : polylines) {
        const qsizetype first = sampleList.size();
        const double start = total;
        for (qsizetype i = 1; i < polyline.size(); ++i)
            sampleSegment(polyline[i - 1], polyline[i], options.step);
        if (!matcher.match(polyline, start, pieces, first)) {
            error = matcher.errorString();
            return false;
        }
    }
    if (distances)
        *distances = matcher.matchedDistances();
    return answerBreaks(lookup, matcher.radius(), matcher.strayDistances());
}

// Each run of samples the matched path left without an answer is a break,
// answered by the nearest way within the radius the matcher looked; its reason is no
// way where an observation without any way near lies in it. strays holds
// the distances along of those observations, in order.
bool CSurfaceProfile::answerBreaks(CSurfaceLookup& lookup, double radius, const QList<double>& strays)
{
    qsizetype stray = 0;
    QList<qsizetype> pending;
    for (qsizetype i = 0; i < sampleList.size();) {
        if (sampleList[i].lookup != eLookupNone) {
            ++i;
            continue;
        }
        break_t gap{sampleList[i].distance - sampleList[i].length / 2.0, 0.0, eBreakNoRoute};
        for (; i < sampleList.size() && sampleList[i].lookup == eLookupNone; ++i) {
            gap.to = sampleList[i].distance + sampleList[i].length / 2.0;
            pending.append(i);
            if (pending.size() >= kNearestBatch && !answerNearest(lookup, sampleList, pending, radius))
                return false;
        }
        if (!answerNearest(lookup, sampleList, pending, radius))
            return false;
        while (stray < strays.size() && strays[stray] < gap.from)
            ++stray;
        if (stray < strays.size() && strays[stray] <= gap.to)
            gap.reason = eBreakNoWay;
        // A run of no length (a track of one repeated point) breaks nothing.
        if (gap.to > gap.from)
            breakList.append(gap);
    }
    return true;
}

bool CSurfaceProfile::checkInput(const QList<polyline_t>& polylines, const options_t& options, qint64& sampleCount)
{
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
    if (options.lookup == eLookupMatched && options.gpsAccuracy
        && (!(*options.gpsAccuracy > 0.0) || !std::isfinite(*options.gpsAccuracy))) {
        error = tr("invalid GPS accuracy %1: give metres above 0").arg(*options.gpsAccuracy);
        return false;
    }
    if (options.travel < eTravelAny || options.travel > eTravelRide) {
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
            if (i > 0) {
                const point_t& a = polyline[i - 1];
                const point_t& b = polyline[i];
                pieces += pieceCount(CSurfaceDb::distance(a.lat, a.lon, b.lat, b.lon), options.step);
            }
        }
    }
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
    return geoPointAlong(from, to, t);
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
    // The samples left to the nearest way, asked in batches.
    QList<qsizetype> pending;
    for (qsizetype i = first; i < sampleList.size(); ++i) {
        sample_t& sample = sampleList[i];
        if (options.lookup == eLookupCell) {
            std::optional<CSurfaceLookup::answer_t> answer;
            if (!lookup.cellAnswer(sample.position.lat, sample.position.lon, answer))
                return false;
            if (answer) {
                sample.lookup = eLookupCell;
                sample.info = answer->info;
                sample.way = answer->way;
                continue;
            }
        }
        pending.append(i);
        if (pending.size() >= kNearestBatch && !answerNearest(lookup, sampleList, pending, options.radius))
            return false;
    }
    return answerNearest(lookup, sampleList, pending, options.radius);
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
