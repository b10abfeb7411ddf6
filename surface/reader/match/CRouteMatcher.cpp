#include "CRouteMatcher.h"

#include "CSurfaceDb.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A segment longer than this many metres is observed at evenly spaced
// points in between.
constexpr double kSpacing = 15.0;
// A track point nearer than this many metres to the last observation (a
// receiver standing still) adds nothing the next one would not tell. Exact
// routes need all their points: a way's bend skipped lets a shortcut win.
constexpr double kMinGap = 1.0;
// The network is read this far around each observation beyond the reach of
// its search for places, so that the routes between observations run on
// loaded ways.
constexpr double kCoverMargin = 25.0;
// The search for places starts within this many metres (or the match
// radius, if smaller) and widens only where the nearest way lies farther, so
// that the network read follows the ways near the track, not the radius.
constexpr double kNearReach = 100.0;
// A match radius beyond this many metres is taken as this: a way farther
// from every point tells nothing of the track, and the network around each
// point grows with the square of the radius.
constexpr double kMaxMatchRadius = 2000.0;

// Observations a run keeps before it fixes its best path by force, should
// the paths not agree by then.
constexpr qsizetype kMaxWindow = 200;
// Tiles stay loaded this many observations after their last use: routes
// between the window's observations may run over the ways just behind.
constexpr qint64 kKeepTiles = 20;

} // namespace

CRouteMatcher::CRouteMatcher(CSurfaceLookup& lookup, TravelModes::mode_e travel, double gpsAccuracy, double matchRadius)
    : model(gpsAccuracy, travel)
    , matchRadius(std::min(matchRadius, kMaxMatchRadius))
    , network(lookup, travel)
    , router(network)
    , window(CMatchModel::kBeam, kMaxWindow)
{}

bool CRouteMatcher::match(const geo_polyline_t& polyline, double start, pieces_t& list, qsizetype first)
{
    pieces = &list;
    next = first;
    finishRun();
    if (polyline.size() < 2)
        return true;

    observation_t last;
    bool any = false;
    // Offers a place of the track as an observation; false when a query failed.
    auto offer = [&](double lat, double lon, double distance, double time, bool end) {
        if (any) {
            const double gap = CSurfaceDb::distance(last.at.lat, last.at.lon, lat, lon);
            if (gap < kMinGap && !(end && gap > 0.0))
                return true;
        }
        last = {{lat, lon, time}, distance, observed++};
        any = true;
        return observe(last);
    };

    double along = start;
    if (!offer(polyline[0].lat, polyline[0].lon, along, polyline[0].time, false))
        return false;
    for (qsizetype i = 1; i < polyline.size(); ++i) {
        const geo_point_t& a = polyline[i - 1];
        const geo_point_t& b = polyline[i];
        const double length = CSurfaceDb::distance(a.lat, a.lon, b.lat, b.lon);
        const qint64 parts = qint64(std::ceil(length / kSpacing));
        for (qint64 k = 1; k < parts; ++k) {
            const double f = double(k) / double(parts);
            const geo_point_t p = geoPointAlong(a, b, f);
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
    if (!findCandidates(observation))
        return false;
    keepLikely();
    if (found.isEmpty()) {
        strays.append(observation.distance);
        finishRun();
    } else if (window.isEmpty()) {
        startRun(observation);
    } else if (!extend(observation)) {
        finishRun();
        startRun(observation);
    } else {
        window.fixAgreed([this](const observation_t& from, const state_t& a, const observation_t& to, const state_t& b) {
            if (keeping)
                matched.append(a.distance);
            answerBetween(from, a, to, b);
        });
    }
    network.release((window.isEmpty() ? observation.index : window.firstStep().index) - kKeepTiles);
    return true;
}

// The places near the observation, from a network read as far as they
// need: the nearest place and those within the model's spread of it.
bool CRouteMatcher::findCandidates(const observation_t& observation)
{
    const double spread = model.candidateSpread();
    double reach = std::min(matchRadius, kNearReach);
    for (;;) {
        if (!network.cover(observation.at.lat, observation.at.lon, reach + kCoverMargin, observation.index)) {
            error = network.errorString();
            return false;
        }
        peak = std::max(peak, network.loadedChunks());
        network.candidates(observation.at.lat, observation.at.lon, reach, spread, found);
        if (reach >= matchRadius)
            return true;
        double nearest = kInfinity;
        for (const CWayNetwork::candidate_t& candidate : std::as_const(found))
            nearest = std::min(nearest, candidate.distance);
        const double within = nearest + CWayNetwork::kNearestSlack;
        const double needed = std::sqrt(within * within + spread);
        if (needed <= reach)
            return true;
        reach = std::min(matchRadius, std::max(2.0 * reach, needed));
    }
}

void CRouteMatcher::keepLikely()
{
    double nearest = kInfinity;
    for (const CWayNetwork::candidate_t& candidate : std::as_const(found))
        nearest = std::min(nearest, candidate.distance);
    found.removeIf([&](const CWayNetwork::candidate_t& candidate) { return !model.isCandidate(candidate.distance, nearest); });
}

void CRouteMatcher::startRun(const observation_t& observation)
{
    window.beginStep(observation);
    for (const CWayNetwork::candidate_t& candidate : std::as_const(found))
        window.add({candidate.position, candidate.distance}, model.emission(candidate.distance));
    window.endStep();
}

// The step of the observation after the last one, with the states that a
// route reaches; false when none does.
bool CRouteMatcher::extend(const observation_t& observation)
{
    const observation_t previous = window.lastStep();
    const double straight = CMatchModel::straight(previous.at, observation.at);
    const double limit = model.routeLimit(previous.at, observation.at);
    targets.resize(found.size());
    for (qsizetype j = 0; j < found.size(); ++j)
        targets[j] = found[j].position;
    window.beginStep(observation);
    for (const CWayNetwork::candidate_t& candidate : std::as_const(found))
        window.add({candidate.position, candidate.distance}, model.emission(candidate.distance));
    limits.resize(found.size());
    // The likeliest states first: the scores they leave bound how long a
    // route from a weaker one may be and still win, so its search ends
    // sooner.
    for (qint32 i : window.order()) {
        const double from = window.fromScore(i);
        bool any = false;
        for (qsizetype j = 0; j < found.size(); ++j) {
            const qint32 to = qint32(j);
            limits[j] = model.routeSpare(from, window.toScore(to), window.emission(to), window.leader(), straight, limit);
            any = any || limits[j] >= 0.0;
        }
        if (!any)
            continue;
        router.distances(window.fromValue(i).position, targets, limits, metres);
        for (qsizetype j = 0; j < found.size(); ++j) {
            if (!std::isinf(metres[j]))
                window.offer(i, qint32(j), from + model.transition(metres[j], straight));
        }
    }
    return window.endStep();
}

void CRouteMatcher::finishRun()
{
    const std::optional<state_t> end =
        window.finish([this](const observation_t& from, const state_t& a, const observation_t& to, const state_t& b) {
            if (keeping)
                matched.append(a.distance);
            answerBetween(from, a, to, b);
        });
    if (end && keeping)
        matched.append(end->distance);
    lastEdge = -1;
}

// The pieces from observation `from` up to observation `to` take the ways of
// the shortest route between their states: each the way of the route's
// stretch nearest to it.
void CRouteMatcher::answerBetween(const observation_t& from, const state_t& a, const observation_t& to, const state_t& b)
{
    pieces_t& list = *pieces;
    const qsizetype count = list.count();
    while (next < count && list.distance(next) < from.distance)
        ++next;
    if (!router.route(a.position, b.position, model.routeLimit(from.at, to.at), spans))
        spans.clear();
    const bool moved = spans.size() > 1 || (spans.size() == 1 && spans[0].from != spans[0].to);
    for (; next < count && list.distance(next) < to.distance; ++next) {
        if (spans.isEmpty())
            continue;
        qint32 edge = spans[0].edge;
        if (moved) {
            const geo_point_t position = list.position(next);
            const CWayNetwork::plane_t plane = CWayNetwork::planeAt(position.lat, position.lon);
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
        list.answer(next, e.way, e.info);
    }
    if (moved)
        lastEdge = spans.last().edge;
}
