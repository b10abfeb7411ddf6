#include "CRouteMatcher.h"

#include "CSurfaceDb.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The figures below were chosen on bench/profile_accuracy; the results there
// change by tenths of a percent across a wide range around them.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A segment longer than this many metres is observed at evenly spaced
// points in between.
constexpr double kSpacing = 15.0;
// A track point nearer than this many metres to the last observation (a
// receiver standing still) adds nothing the next one would not tell. Exact
// routes need all their points: a way's bend skipped lets a shortcut win.
constexpr double kMinGap = 1.0;
// The scale of the transitions in metres: how much longer or shorter than
// the straight line a route between two observations may be before it
// loses against one that matches it.
constexpr double kBeta = 3.0;
// A route between two observations longer than their straight distance by
// more than this many metres is no transition: the match breaks there.
constexpr double kDetour = 50.0;
// The network is read this far around each observation beyond the match
// radius, so that the routes between observations run on loaded ways.
constexpr double kCoverMargin = 25.0;
// States whose path is this much less likely than the best (in natural log)
// are not followed.
constexpr double kBeam = 25.0;
// Places whose distance alone makes them this much less likely than the
// nearest one are no states.
constexpr double kCandidateBeam = 12.0;
// Observations a run keeps before it fixes its best path by force, should
// the paths not agree by then.
constexpr qsizetype kMaxWindow = 200;
// Tiles stay loaded this many observations after their last use: routes
// between the window's observations may run over the ways just behind.
constexpr qint64 kKeepTiles = 20;
// The fastest a travel mode goes, in metres per second: a route longer than
// this speed allows in the time between two observations (plus kDetour, for
// the noise of their places) is no transition.
constexpr double kMaxSpeedCar = 70.0;
constexpr double kMaxSpeedBike = 25.0;
constexpr double kMaxSpeedFoot = 10.0;
// A route's bound is widened by this many metres, so that rounding cannot
// leave out a route that would tie with the best.
constexpr double kTieMetres = 1e-6;

} // namespace

CRouteMatcher::CRouteMatcher(CSurfaceLookup& lookup, CSurfaceProfile::travel_e travel, double gpsAccuracy, double matchRadius)
    : gpsAccuracy(gpsAccuracy)
    , matchRadius(matchRadius)
    , maxSpeed(travel == CSurfaceProfile::eTravelFoot   ? kMaxSpeedFoot
               : travel == CSurfaceProfile::eTravelBike ? kMaxSpeedBike
                                                        : kMaxSpeedCar)
    , network(lookup, travel)
    , router(network)
{}

double CRouteMatcher::emission(double metres) const
{
    const double z = metres / gpsAccuracy;
    return -0.5 * z * z;
}

// Without times (the comparison is false for NaN) the bound is the detour
// alone.
double CRouteMatcher::routeLimit(const observation_t& a, const observation_t& b) const
{
    const double straight = CSurfaceDb::distance(a.lat, a.lon, b.lat, b.lon);
    const double seconds = b.time - a.time;
    const double reach = seconds >= 0.0 ? maxSpeed * seconds : kInfinity;
    return std::min(straight, reach) + kDetour;
}

bool CRouteMatcher::match(const CSurfaceProfile::polyline_t& polyline, double start, QList<CSurfaceProfile::sample_t>& list,
                          qsizetype first)
{
    samples = &list;
    next = first;
    steps.clear();
    states.clear();
    lastEdge = -1;
    if (polyline.size() < 2)
        return true;

    observation_t last;
    bool any = false;
    // Offers a place of the track as an observation; false when a query failed.
    auto offer = [&](double lat, double lon, double distance, double time, bool end) {
        if (any) {
            const double gap = CSurfaceDb::distance(last.lat, last.lon, lat, lon);
            if (gap < kMinGap && !(end && gap > 0.0))
                return true;
        }
        last = {lat, lon, distance, time, observed++};
        any = true;
        return observe(last);
    };

    double along = start;
    if (!offer(polyline[0].lat, polyline[0].lon, along, polyline[0].time, false))
        return false;
    for (qsizetype i = 1; i < polyline.size(); ++i) {
        const CSurfaceProfile::point_t& a = polyline[i - 1];
        const CSurfaceProfile::point_t& b = polyline[i];
        const double length = CSurfaceDb::distance(a.lat, a.lon, b.lat, b.lon);
        const qint64 parts = qint64(std::ceil(length / kSpacing));
        for (qint64 k = 1; k < parts; ++k) {
            const double f = double(k) / double(parts);
            const CSurfaceProfile::point_t p = CSurfaceProfile::pointAlong(a, b, f);
            if (!offer(p.lat, p.lon, along + f * length, a.time + f * (b.time - a.time), false))
                return false;
        }
        along += length;
        if (!offer(b.lat, b.lon, along, b.time, i + 1 == polyline.size()))
            return false;
    }
    finishRun();
    return true;
}

bool CRouteMatcher::observe(const observation_t& observation)
{
    if (!network.cover(observation.lat, observation.lon, matchRadius + kCoverMargin, observation.index)) {
        error = network.errorString();
        return false;
    }
    peak = std::max(peak, network.loadedChunks());
    // What keepLikely leaves, as square metres beyond the nearest place.
    const double spread = 2.0 * kCandidateBeam * gpsAccuracy * gpsAccuracy;
    network.candidates(observation.lat, observation.lon, matchRadius, spread, found);
    keepLikely();
    if (found.isEmpty()) {
        strays.append(observation.distance);
        finishRun();
    } else if (steps.isEmpty()) {
        startRun(observation);
    } else if (!extend(observation)) {
        finishRun();
        startRun(observation);
    } else {
        fixAgreed();
    }
    network.release((steps.isEmpty() ? observation.index : steps.first().observation.index) - kKeepTiles);
    return true;
}

void CRouteMatcher::keepLikely()
{
    double nearest = kInfinity;
    for (const CWayNetwork::candidate_t& candidate : std::as_const(found))
        nearest = std::min(nearest, candidate.distance);
    const double floor = emission(nearest) - kCandidateBeam;
    found.removeIf([&](const CWayNetwork::candidate_t& candidate) { return emission(candidate.distance) < floor; });
}

void CRouteMatcher::startRun(const observation_t& observation)
{
    steps.append({observation, states.size(), found.size()});
    for (const CWayNetwork::candidate_t& candidate : std::as_const(found))
        states.append({candidate.position, candidate.distance, emission(candidate.distance), -1});
}

qint32 CRouteMatcher::bestState(const step_t& step) const
{
    qint32 best = 0;
    for (qsizetype i = 1; i < step.count; ++i) {
        if (states[step.first + i].score > states[step.first + best].score)
            best = qint32(i);
    }
    return best;
}

// The step of the observation after the last one, with the states that a
// route reaches; false when none does.
bool CRouteMatcher::extend(const observation_t& observation)
{
    const step_t previous = steps.last();
    const double straight = CSurfaceDb::distance(previous.observation.lat, previous.observation.lon, observation.lat, observation.lon);
    const double limit = routeLimit(previous.observation, observation);
    targets.resize(found.size());
    for (qsizetype j = 0; j < found.size(); ++j)
        targets[j] = found[j].position;

    const qsizetype first = states.size();
    for (const CWayNetwork::candidate_t& candidate : std::as_const(found))
        states.append({candidate.position, candidate.distance, -kInfinity, -1});
    // The likeliest states first: the scores they leave bound how long a
    // route from a weaker one may be and still win, so its search ends
    // sooner.
    const double floor = states[previous.first + bestState(previous)].score - kBeam;
    order.clear();
    for (qsizetype i = 0; i < previous.count; ++i) {
        if (states[previous.first + i].score >= floor)
            order.append(qint32(i));
    }
    std::sort(order.begin(), order.end(), [&](qint32 a, qint32 b) {
        const double sa = states[previous.first + a].score;
        const double sb = states[previous.first + b].score;
        return sa > sb || (sa == sb && a < b);
    });
    limits.resize(found.size());
    emissions.resize(found.size());
    for (qsizetype j = 0; j < found.size(); ++j)
        emissions[j] = emission(found[j].distance);
    // The best score of the step so far: a state that ends more than kBeam
    // below it is never followed, whatever comes after.
    double leader = -kInfinity;
    for (qint32 i : std::as_const(order)) {
        const state_t from = states[previous.first + i];
        bool any = false;
        for (qsizetype j = 0; j < found.size(); ++j) {
            // A route of m metres matters only while its loss |m - straight|
            // / kBeta leaves the target at least the score it has, and
            // within kBeam of the leader.
            const double spare = std::min(from.score - states[first + j].score, from.score + emissions[j] - (leader - kBeam)) * kBeta
                                 + kTieMetres;
            limits[j] = spare < 0.0 ? -1.0 : std::min(limit, straight + spare);
            any = any || limits[j] >= 0.0;
        }
        if (!any)
            continue;
        router.distances(from.position, targets, limits, metres);
        for (qsizetype j = 0; j < found.size(); ++j) {
            if (std::isinf(metres[j]))
                continue;
            // Of equal scores the state listed first wins, whatever the
            // order they are tried in.
            const double score = from.score - std::abs(metres[j] - straight) / kBeta;
            state_t& to = states[first + j];
            if (score > to.score || (score == to.score && i < to.back)) {
                to.score = score;
                to.back = i;
                leader = std::max(leader, score + emissions[j]);
            }
        }
    }
    // Only the states a route reached go on.
    qsizetype kept = first;
    for (qsizetype j = 0; j < found.size(); ++j) {
        if (states[first + j].back < 0)
            continue;
        state_t state = states[first + j];
        state.score += emissions[j];
        states[kept++] = state;
    }
    states.resize(kept);
    if (kept == first)
        return false;
    steps.append({observation, first, kept - first});
    return true;
}

// Fixes the path up to the latest step on which all states worth following
// agree.
void CRouteMatcher::fixAgreed()
{
    const qsizetype last = steps.size() - 1;
    const step_t& end = steps[last];
    const double floor = states[end.first + bestState(end)].score - kBeam;
    alive.clear();
    for (qsizetype i = 0; i < end.count; ++i) {
        if (states[end.first + i].score >= floor)
            alive.append(qint32(i));
    }
    qsizetype step = last;
    while (step > 0 && alive.size() > 1) {
        for (qint32& i : alive)
            i = states[steps[step].first + i].back;
        std::sort(alive.begin(), alive.end());
        alive.erase(std::unique(alive.begin(), alive.end()), alive.end());
        --step;
    }
    if (alive.size() == 1 && (step > 0 || steps[0].count > 1)) {
        fixUpTo(step, alive[0]);
        return;
    }
    if (steps.size() > kMaxWindow) {
        // Paths that have not agreed for so long are cut at the best one.
        qint32 state = bestState(end);
        qsizetype at = last;
        for (; at > last / 2; --at)
            state = states[steps[at].first + state].back;
        fixUpTo(at, state);
    }
}

// Answers the pieces along the path that ends in the state at the step, then
// keeps that state alone as the start of what follows.
void CRouteMatcher::fixUpTo(qsizetype step, qint32 state)
{
    chain.resize(step + 1);
    chain[step] = state;
    for (qsizetype m = step; m > 0; --m)
        chain[m - 1] = states[steps[m].first + chain[m]].back;
    for (qsizetype m = 0; m < step; ++m) {
        const state_t& from = states[steps[m].first + chain[m]];
        matched.append(from.distance);
        answerBetween(steps[m], from, steps[m + 1], states[steps[m + 1].first + chain[m + 1]]);
    }

    // The fixed state first, then the steps after it moved down in place.
    state_t fixed = states[steps[step].first + state];
    fixed.back = -1;
    const qsizetype tail = step + 1 < steps.size() ? steps[step + 1].first : states.size();
    states[0] = fixed;
    std::copy(states.begin() + tail, states.end(), states.begin() + 1);
    states.resize(states.size() - (tail - 1));
    steps[step] = {steps[step].observation, 0, 1};
    steps.remove(0, step);
    for (qsizetype m = 1; m < steps.size(); ++m)
        steps[m].first -= tail - 1;
    // Every path worth following runs through the fixed state.
    if (steps.size() > 1) {
        for (qsizetype i = 0; i < steps[1].count; ++i)
            states[steps[1].first + i].back = 0;
    }
}

void CRouteMatcher::finishRun()
{
    if (!steps.isEmpty()) {
        fixUpTo(steps.size() - 1, bestState(steps.last()));
        matched.append(states[0].distance);
    }
    steps.clear();
    states.clear();
    lastEdge = -1;
}

// The pieces from observation `from` up to observation `to` take the ways of
// the shortest route between their states: each the way of the route's
// stretch nearest to it.
void CRouteMatcher::answerBetween(const step_t& from, const state_t& a, const step_t& to, const state_t& b)
{
    QList<CSurfaceProfile::sample_t>& list = *samples;
    while (next < list.size() && list[next].distance < from.observation.distance)
        ++next;
    if (!router.route(a.position, b.position, routeLimit(from.observation, to.observation), spans))
        spans.clear();
    const bool moved = spans.size() > 1 || (spans.size() == 1 && spans[0].from != spans[0].to);
    for (; next < list.size() && list[next].distance < to.observation.distance; ++next) {
        if (spans.isEmpty())
            continue;
        CSurfaceProfile::sample_t& sample = list[next];
        qint32 edge = spans[0].edge;
        if (moved) {
            const CWayNetwork::plane_t plane = CWayNetwork::planeAt(sample.position.lat, sample.position.lon);
            double best = kInfinity;
            for (const CWayRouter::span_t& span : std::as_const(spans)) {
                const double length = network.edge(span.edge).length;
                const double lo = length > 0 ? std::min(span.from, span.to) / length : 0.0;
                const double hi = length > 0 ? std::max(span.from, span.to) / length : 0.0;
                double t = 0.0;
                const double distance = network.nearestOnEdge(plane, span.edge, lo, hi, t);
                if (distance < best) {
                    best = distance;
                    edge = span.edge;
                }
            }
        } else if (lastEdge >= 0) {
            // Standing still: on the way it arrived by.
            edge = lastEdge;
        }
        const CWayNetwork::edge_t& e = network.edge(edge);
        sample.lookup = CSurfaceProfile::eLookupMatched;
        sample.info = e.info;
        sample.way = e.way;
    }
    if (moved)
        lastEdge = spans.last().edge;
}
