#include "LookupGeometry.h"

#include "FlatEarth.h"
#include "SurfaceDbFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using FlatEarth::kMetresPerDegree;
using FlatEarth::kRadiansPerDegree;
using FlatEarth::metresPerDegreeLon;

// Degrees by which a cell's search rectangle exceeds the cell, so that a
// chunk touching the cell's edge is not lost to rounding.
constexpr double kCellMargin = 0.000001;
// Metres at most between two samples of a segment.
constexpr double kSampleSpacing = 10;
// Degrees by which sampleSpan widens a window: far more than the rounding of
// a sample's coordinate (below 1e-12 degree), far less than a sample step.
constexpr double kSpanSlack = 1e-9;
// Samples of a segment above which only those that can fall in the cell are
// tested.
constexpr qint64 kNarrowedSamples = 32;
// Longitudes are compared modulo a full turn.
constexpr double kFullTurn = 360;
// The box of a nearest-way search exceeds the circle by this factor, so that
// no segment within it is lost.
constexpr double kNearestBoxGrowth = 1.01;
// Degrees by which areaMeets widens an area: far more than the rounding of
// its edges, far less than a chunk.
constexpr double kAreaSlack = 1e-9;

using LookupGeometry::kCellsPerDegreeLat;
using LookupGeometry::kCellsPerDegreeLon;
using LookupGeometry::rect_t;

// A range of sample indices, empty when first > last.
struct span_t
{
    qint64 first = 1;
    qint64 last = 0;
};

span_t hull(const span_t& a, const span_t& b)
{
    if (a.first > a.last)
        return b;
    if (b.first > b.last)
        return a;
    return {std::min(a.first, b.first), std::max(a.last, b.last)};
}

span_t intersection(const span_t& a, const span_t& b)
{
    return {std::max(a.first, b.first), std::min(a.last, b.last)};
}

// The samples s of 0 ... n whose value start + (delta × s) / n can lie in
// [low, high]. A segment of 20,000 km has two million samples, of which a
// cell holds at most a handful: only those are worth the exact cell test. The
// range is widened well beyond rounding, so it never leaves out a sample that
// the exact test would let vote, and every vote stays what it would be if all
// samples were tested.
span_t sampleSpan(double start, double delta, qint64 n, double low, double high)
{
    low -= kSpanSlack;
    high += kSpanSlack;
    if (delta == 0)
        return start >= low && start <= high ? span_t{0, n} : span_t{};
    double from = (low - start) / delta * double(n);
    double to = (high - start) / delta * double(n);
    if (from > to)
        std::swap(from, to);
    from = std::max(std::floor(from) - 1, 0.0);
    to = std::min(std::ceil(to) + 1, double(n));
    return from <= to ? span_t{qint64(from), qint64(to)} : span_t{};
}

// The same for a longitude, which a sample takes as the remainder of its raw
// value with respect to 360: the window is sought at every shift by a full
// turn that the raw values can reach.
span_t longitudeSpan(double start, double delta, qint64 n, double low, double high)
{
    const double rawLow = std::min(start, start + delta);
    const double rawHigh = std::max(start, start + delta);
    const double firstTurn = std::floor((rawLow - high) / kFullTurn);
    const double lastTurn = std::ceil((rawHigh - low) / kFullTurn);
    // The raw values and the window span less than half a turn together, so
    // at most three turns come into question; counted, as a double would
    // not count on beyond 2^53.
    span_t span;
    for (int i = 0; i < 3 && firstTurn + i <= lastTurn; ++i) {
        const double shift = (firstTurn + i) * kFullTurn;
        span = hull(span, sampleSpan(start, delta, n, low + shift, high + shift));
    }
    return span;
}

// The votes of one group, and the way of its first vote.
struct tally_t
{
    int group = -1;
    qint64 count = 0;
    qint64 way = 0;
};

// Tallies in the order of their first vote; room for the few
// classifications that meet in one cell before it allocates.
using votes_t = QVarLengthArray<tally_t, 8>;

void vote(votes_t& votes, int group, qint64 way)
{
    for (tally_t& entry : votes) {
        if (entry.group == group) {
            ++entry.count;
            return;
        }
    }
    votes.append({group, 1, way});
}

// The highest count wins; among equal counts the earliest first vote.
LookupGeometry::winner_t winner(const votes_t& votes)
{
    LookupGeometry::winner_t best;
    qint64 bestCount = 0;
    for (const tally_t& entry : votes) {
        if (entry.count > bestCount) {
            best = {entry.group, entry.way};
            bestCount = entry.count;
        }
    }
    return best;
}

struct segment_t
{
    double latA, lonA, latB, lonB;
};

// The segment from node k - 1 to node k of a chunk, in degrees.
segment_t segmentOf(const QList<qint32>& nodes, qsizetype k)
{
    const qint32* n = nodes.constData() + 2 * (k - 1);
    using SurfaceDbFormat::kE7;
    return {n[0] / kE7, n[1] / kE7, n[2] / kE7, n[3] / kE7};
}

// Samples the segment A-B at n + 1 evenly spaced points, both ends included,
// with n its length in metres / 10, truncated, at least 1; each sample in the
// cell (cx, cy) votes for group.
void voteSegment(const segment_t& segment, qint64 cx, qint64 cy, const rect_t& cellRect, int group, qint64 way, votes_t& votes)
{
    const auto [latA, lonA, latB, lonB] = segment;
    const double d = LookupGeometry::distance(latA, lonA, latB, lonB);
    // d / 10 truncated, at least 1; a NaN distance takes one step
    const qint64 n = d >= 2 * kSampleSpacing ? qint64(d / kSampleSpacing) : 1;
    const double dLat = latB - latA;
    // the shorter way round, also across the 180th meridian
    const double dLon = std::remainder(lonB - lonA, kFullTurn);

    // A short segment is cheaper to sample whole than to narrow down.
    span_t span{0, n};
    if (n > kNarrowedSamples)
        span = intersection(sampleSpan(latA, dLat, n, cellRect.minLat, cellRect.maxLat),
                            longitudeSpan(lonA, dLon, n, cellRect.minLon, cellRect.maxLon));
    for (qint64 s = span.first; s <= span.last; ++s) {
        const double lat = latA + (dLat * double(s)) / double(n);
        const double lon = std::remainder(lonA + (double(s) * dLon) / double(n), kFullTurn);
        qint64 sx = 0;
        qint64 sy = 0;
        LookupGeometry::cell(lat, lon, sx, sy);
        if (sx == cx && sy == cy)
            vote(votes, group, way);
    }
}

bool spansMeet(double a, double b, double low, double high)
{
    return std::max(a, b) >= low && std::min(a, b) <= high;
}

// The same for the longitudes of a segment, taken the short way from a to
// b as its samples are, and a full turn either way: a segment across the
// 180th meridian meets a window on either side of it.
bool longitudesMeet(double a, double b, double low, double high)
{
    const double end = a + std::remainder(b - a, kFullTurn);
    for (const double shift : {0.0, -kFullTurn, kFullTurn}) {
        if (spansMeet(a + shift, end + shift, low, high))
            return true;
    }
    return false;
}

// std::remainder(delta, 360), which is delta itself within ±180: the common
// case skips the call, the result is the same to the bit.
double shortTurn(double delta)
{
    return std::abs(delta) <= kFullTurn / 2 ? delta : std::remainder(delta, kFullTurn);
}

// The metres by which the box of two values misses 0; 0 where it holds it.
double gap(double a, double b)
{
    if (a > 0 && b > 0)
        return std::min(a, b);
    if (a < 0 && b < 0)
        return -std::max(a, b);
    return 0;
}

// Slack of the test of a segment's box against the nearest distance so far:
// far more than the rounding of the distance, in relative terms and in
// square metres.
constexpr double kBoxBoundSlack = 1e-6;

// Metres from the point (lat, lon) to the segment, measured on a flat plane
// around the point with kx metres to a degree of longitude; the segment's
// longitudes are taken the short way round from the point and from its
// start. Beyond only is a bound: a segment whose box on the plane lies
// clearly farther than it gives infinity at the cost of a few products, as
// its distance could not come within it.
double segmentDistance(const segment_t& segment, double lat, double lon, double kx, double beyond)
{
    const auto [latA, lonA, latB, lonB] = segment;
    const double ax = shortTurn(lonA - lon) * kx;
    const double ay = (latA - lat) * kMetresPerDegree;
    const double bx = ax + shortTurn(lonB - lonA) * kx;
    const double by = (latB - lat) * kMetresPerDegree;
    const double gx = gap(ax, bx);
    const double gy = gap(ay, by);
    if (gx * gx + gy * gy > beyond * beyond * (1 + kBoxBoundSlack) + kBoxBoundSlack)
        return std::numeric_limits<double>::infinity();
    const double dx = bx - ax;
    const double dy = by - ay;
    const double L = dx * dx + dy * dy;
    double t = 0;
    if (L > 0) {
        t = (-(ax * dx) - ay * dy) / L;
        // clamped to the segment; a NaN counts as its start
        t = t > 0 ? std::min(t, 1.0) : 0.0;
    }
    return std::hypot(ax + t * dx, ay + t * dy);
}

} // namespace

namespace LookupGeometry {

double distance(double lat1, double lon1, double lat2, double lon2)
{
    const double phi1 = lat1 * kRadiansPerDegree;
    const double phi2 = lat2 * kRadiansPerDegree;
    const double lambda1 = lon1 * kRadiansPerDegree;
    const double lambda2 = lon2 * kRadiansPerDegree;
    const double sinLat = std::sin((phi2 - phi1) / 2);
    const double sinLon = std::sin((lambda2 - lambda1) / 2);
    const double a = sinLat * sinLat + std::cos(phi1) * std::cos(phi2) * (sinLon * sinLon);
    // For latitudes beyond the poles rounding can push a below 0 (and near
    // antipodes past 1), where the square root or asin would give NaN.
    return 12742000 * std::asin(std::sqrt(std::clamp(a, 0.0, 1.0)));
}

voteGroup_t voteGroupOf(const CSurface::info_t& info, const QString& highway)
{
    return {info, info.waytype == CSurface::eWayTypeOther ? highway : QString()};
}

size_t qHash(const voteGroup_t& group, size_t seed)
{
    return qHashMulti(seed, int(group.info.label), int(group.info.surfaceClass), int(group.info.waytype), group.highway);
}

bool areaMeets(const QRectF& area, const rect_t& rect)
{
    return area.y() + area.height() + kAreaSlack >= rect.minLat && area.y() - kAreaSlack <= rect.maxLat
           && area.x() + area.width() + kAreaSlack >= rect.minLon && area.x() - kAreaSlack <= rect.maxLon;
}

rect_t cellReach(double lat, double lon)
{
    // A point lies within half a cell of its cell's centre; a whole cell
    // leaves room for the margin and for rounding.
    return {lat - 1 / kCellsPerDegreeLat, lat + 1 / kCellsPerDegreeLat, lon - 1 / kCellsPerDegreeLon, lon + 1 / kCellsPerDegreeLon};
}

rect_t cellRect(qint64 cx, qint64 cy)
{
    return {(double(cx) - 0.5) / kCellsPerDegreeLat - kCellMargin, (double(cx) + 0.5) / kCellsPerDegreeLat + kCellMargin,
            (double(cy) - 0.5) / kCellsPerDegreeLon - kCellMargin, (double(cy) + 0.5) / kCellsPerDegreeLon + kCellMargin};
}

QVarLengthArray<rect_t, 2> nearestRects(double lat, double lon, double radius)
{
    // Beyond the poles there is no point to measure from; a NaN radius fails
    // the comparison like a negative one.
    if (!(radius > 0) || !std::isfinite(lat) || !std::isfinite(lon) || std::abs(lat) > 90)
        return {};
    const double h = radius / kMetresPerDegree * kNearestBoxGrowth;
    const double w = radius / metresPerDegreeLon(lat) * kNearestBoxGrowth;
    // A box that reaches across the 180th meridian continues on its other
    // side; one as wide as the earth (near a pole) becomes all longitudes.
    if (2 * w >= kFullTurn)
        return {{lat - h, lat + h, -180, 180}};
    const double shift = lon + w > 180 ? -kFullTurn : lon - w < -180 ? kFullTurn : 0;
    if (shift != 0)
        return {{lat - h, lat + h, lon - w, lon + w}, {lat - h, lat + h, lon - w + shift, lon + w + shift}};
    return {{lat - h, lat + h, lon - w, lon + w}};
}

winner_t cellWinner(const QList<voter_t>& voters, qint64 cx, qint64 cy, const rect_t& cellRect)
{
    votes_t votes;
    for (const voter_t& voter : voters) {
        const QList<qint32>& nodes = *voter.nodes;
        const qsizetype count = nodes.size() / 2;
        for (qsizetype k = 1; k < count; ++k) {
            const segment_t segment = segmentOf(nodes, k);
            if (!spansMeet(segment.latA, segment.latB, cellRect.minLat, cellRect.maxLat)
                || !longitudesMeet(segment.lonA, segment.lonB, cellRect.minLon, cellRect.maxLon))
                continue;
            voteSegment(segment, cx, cy, cellRect, voter.group, voter.way, votes);
        }
    }
    return winner(votes);
}

qsizetype nearestChunk(const QList<const QList<qint32>*>& chunks, double lat, double lon, double radius)
{
    // A flat plane around the point, x to the east, y to the north, in metres.
    const double kx = metresPerDegreeLon(lat);
    // The first segment within the radius is taken; only a strictly nearer
    // one replaces it, so among equal distances the earliest chunk wins.
    qsizetype best = -1;
    double bestD = radius;
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        const QList<qint32>& nodes = *chunks[i];
        const qsizetype count = nodes.size() / 2;
        for (qsizetype k = 1; k < count; ++k) {
            const double D = segmentDistance(segmentOf(nodes, k), lat, lon, kx, bestD);
            if (D <= bestD && (best < 0 || D < bestD)) {
                best = i;
                bestD = D;
            }
        }
    }
    return best;
}

} // namespace LookupGeometry
