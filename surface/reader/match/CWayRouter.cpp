#include "CWayRouter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

CWayRouter::CWayRouter(const CWayNetwork& network)
    : network(network)
{}

void CWayRouter::reach(qint32 vertex, double metres, qint32 arrivedBy)
{
    if (reached[vertex] == stamp && dist[vertex] <= metres)
        return;
    reached[vertex] = stamp;
    dist[vertex] = metres;
    arrival[vertex] = arrivedBy;
    heap.emplace_back(metres, vertex);
    std::push_heap(heap.begin(), heap.end(), std::greater<>());
}

void CWayRouter::addEnd(qint32 vertex, qint32 target, double metres)
{
    const qint32 next = hasEnds[vertex] == stamp ? firstEnd[vertex] : -1;
    hasEnds[vertex] = stamp;
    firstEnd[vertex] = qint32(ends.size());
    ends.push_back({target, metres, next});
}

// The distance from which on no vertex can bring a target nearer within its
// limit: a target is done once the search has come as far as its best
// route, or past its limit.
double CWayRouter::doneFrom() const
{
    double from = -kInfinity;
    for (size_t j = 0; j < best.size(); ++j)
        from = std::max(from, std::min(best[j], past[j]));
    return from;
}

// Dijkstra's search from a place, until no target can come nearer within its
// limit or nothing within the largest limit is left; best and via then hold
// the routes found.
void CWayRouter::search(const CWayNetwork::position_t& from, const QList<CWayNetwork::position_t>& targets, const QList<double>& limits)
{
    const size_t capacity = size_t(network.vertexCapacity());
    if (dist.size() < capacity) {
        dist.resize(capacity);
        arrival.resize(capacity);
        reached.resize(capacity, 0);
        firstEnd.resize(capacity);
        hasEnds.resize(capacity, 0);
    }
    // A stamp wrapping to 0 would make stale entries look current.
    if (++stamp == 0) {
        std::fill(reached.begin(), reached.end(), 0);
        std::fill(hasEnds.begin(), hasEnds.end(), 0);
        stamp = 1;
    }
    ends.clear();
    best.assign(size_t(targets.size()), kInfinity);
    via.assign(size_t(targets.size()), -1);
    bound.assign(limits.begin(), limits.end());
    past.resize(bound.size());
    for (size_t j = 0; j < bound.size(); ++j)
        past[j] = std::nextafter(bound[j], kInfinity);
    for (qsizetype j = 0; j < targets.size(); ++j) {
        const CWayNetwork::edge_t& edge = network.edge(targets[j].edge);
        if (targets[j].edge == from.edge)
            best[j] = std::abs(targets[j].offset - from.offset);
        addEnd(edge.a, qint32(j), targets[j].offset);
        addEnd(edge.b, qint32(j), edge.length - targets[j].offset);
    }
    double done = doneFrom();
    heap.clear();
    const CWayNetwork::edge_t& start = network.edge(from.edge);
    reach(start.a, from.offset, -1);
    reach(start.b, start.length - from.offset, -1);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<>());
        const auto [metres, v] = heap.back();
        heap.pop_back();
        if (metres > dist[v])
            continue; // a stale entry of a vertex reached again more cheaply
        if (metres >= done)
            break;
        if (hasEnds[v] == stamp) {
            bool nearer = false;
            for (qint32 k = firstEnd[v]; k != -1; k = ends[k].next) {
                const end_t& end = ends[k];
                if (metres + end.metres < best[end.target]) {
                    best[end.target] = metres + end.metres;
                    via[end.target] = v;
                    nearer = true;
                }
            }
            if (nearer)
                done = doneFrom();
        }
        for (qint32 half = network.vertex(v).firstHalf; half != -1; half = network.nextHalf(half)) {
            const double next = metres + network.edge(half >> 1).length;
            // A vertex at done or beyond would never be searched from.
            if (next < done)
                reach(network.farVertex(half), next, half);
        }
    }
    for (size_t j = 0; j < best.size(); ++j) {
        if (best[j] > bound[j])
            best[j] = kInfinity;
    }
}

void CWayRouter::distances(const CWayNetwork::position_t& from, const QList<CWayNetwork::position_t>& targets, const QList<double>& limits,
                           QList<double>& metres)
{
    search(from, targets, limits);
    metres.resize(targets.size());
    std::copy(best.begin(), best.end(), metres.begin());
}

bool CWayRouter::route(const CWayNetwork::position_t& from, const CWayNetwork::position_t& to, double limit, QList<span_t>& spans)
{
    spans.clear();
    search(from, {to}, {limit});
    if (std::isinf(best[0]))
        return false;
    if (via[0] == -1) {
        spans.append({from.edge, from.offset, to.offset});
        return true;
    }
    // Backwards from the target's edge to the start's, then turned round.
    const CWayNetwork::edge_t& last = network.edge(to.edge);
    spans.append({to.edge, via[0] == last.a ? 0.0 : double(last.length), to.offset});
    qint32 v = via[0];
    while (arrival[v] != -1) {
        const qint32 half = arrival[v];
        const CWayNetwork::edge_t& edge = network.edge(half >> 1);
        // The half-edge belongs to the vertex the route came from.
        const bool fromA = (half & 1) == 0;
        spans.append({half >> 1, fromA ? 0.0 : double(edge.length), fromA ? double(edge.length) : 0.0});
        v = fromA ? edge.a : edge.b;
    }
    const CWayNetwork::edge_t& first = network.edge(from.edge);
    spans.append({from.edge, from.offset, v == first.a ? 0.0 : double(first.length)});
    std::reverse(spans.begin(), spans.end());
    const bool anyLength = std::any_of(spans.begin(), spans.end(), [](const span_t& s) { return s.from != s.to; });
    if (anyLength)
        spans.removeIf([](const span_t& s) { return s.from == s.to; });
    else
        spans.resize(1);
    return true;
}
