// How much of a route the surface profile puts on the right surface class and
// way type, for each lookup and travel mode.
//
//   profile_accuracy DATABASE [ROUTES]
//
// DATABASE is a surface database. Its whole way network is read through
// wayChunks: ways meet where they share a node position. For each travel
// mode (car, bike, foot) ROUTES routes (default 100) of 2 to 10 km are made
// by random walks over that mode's ways, with a fixed seed: from a random
// segment on, each step takes a random way on at the junction, never back to
// a node the route already passed; a walk that runs into a dead end steps
// back and tries another branch. The truth is the way of every metre.
//
// Tracks along each route:
// - exact: the route's own nodes, as a route planner exports them;
// - 1 Hz GPS points at 12 m/s (car), 4 m/s (bike) or 1.3 m/s (foot), with
//   Gaussian noise of 3, 5 or 10 m in each of north and east, either drawn
//   afresh for every point (iid) or AR(1): n(t) = 0.9 n(t-1) + sqrt(1 - 0.81)
//   e(t), which keeps the same sigma and wanders off the way for tens of
//   seconds, as a receiver does.
//
// Scoring: each sample of the profile stands for the route metres between the
// places of the route where its piece starts and ends (for a GPS track, the
// time between its two track points, in proportion); it is right when its
// class (way type) is the class (way type) of the true way at its midpoint's
// place. Printed per track kind, lookup and travel mode: the shares of route
// length with the right class, the right way type and no data, pooled over
// all routes and by the routes' travel mode, and each lookup's time as a
// ratio to the cell lookup's over the same tracks. All profiles share one
// reader, whose cells stay cached from track to track, so that the cell
// lookup here is faster than from a fresh reader (profile_bench measures
// that). The matched lookup is told the sigma of a noisy track (an exact
// one gets the default). Reading the database and making routes and tracks
// are not timed.

#include "CSurfaceDb.h"
#include "CSurfaceProfile.h"
#include "FlatEarth.h"

#include <QCoreApplication>
#include <QHash>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;
using point_t = CSurfaceProfile::point_t;
using polyline_t = CSurfaceProfile::polyline_t;
using travel_e = CSurfaceProfile::travel_e;

using FlatEarth::kMetresPerDegree;
constexpr quint64 kSeed = 20260315;
constexpr double kMinRoute = 2000.0; // metres
constexpr double kMaxRoute = 10000.0;
constexpr int kMaxSteps = 20000; // steps of one walk, forward and back
constexpr int kMaxWalks = 50; // walks tried per route
constexpr double kRho = 0.9; // AR(1) correlation from one second to the next

const travel_e kModes[] = {CSurfaceProfile::eTravelCar, CSurfaceProfile::eTravelBike, CSurfaceProfile::eTravelFoot};
constexpr int kModeCount = 3;

const char* modeName(travel_e travel)
{
    switch (travel) {
    case CSurfaceProfile::eTravelCar: return "car";
    case CSurfaceProfile::eTravelBike: return "bike";
    case CSurfaceProfile::eTravelFoot: return "foot";
    case CSurfaceProfile::eTravelAny: break;
    }
    return "any";
}

double speedOf(travel_e travel) // metres per second
{
    switch (travel) {
    case CSurfaceProfile::eTravelCar: return 12.0;
    case CSurfaceProfile::eTravelBike: return 4.0;
    default: return 1.3;
    }
}

// ---- the way network -----------------------------------------------------------

struct edge_t
{
    qint32 from = 0;
    qint32 to = 0;
    double length = 0.0;
    qint64 way = 0;
    CSurface::info_t info;
    quint8 modes = 0; // bit m: open to kModes[m]
};

struct network_t
{
    QList<point_t> vertices;
    QList<edge_t> edges;
    QList<QList<qint32>> adjacent; // edge ids per vertex
    std::array<QList<qint32>, kModeCount> modeEdges; // edges open to each mode
};

bool readNetwork(CSurfaceDb& db, network_t& network, QString& error)
{
    const QRectF box = db.boundingBox();
    QList<CSurfaceLookup::wayChunk_t> chunks;
    if (!db.wayChunks(box.top(), box.bottom(), box.left(), box.right(), chunks)) {
        error = db.errorString();
        return false;
    }
    QHash<qint64, qint32> vertexAt;
    auto vertexOf = [&](qint32 lat, qint32 lon) {
        const qint64 key = (qint64(lat) << 32) | quint32(lon);
        auto it = vertexAt.constFind(key);
        if (it != vertexAt.constEnd())
            return *it;
        const qint32 id = qint32(network.vertices.size());
        network.vertices.append({lat / 1e7, lon / 1e7});
        network.adjacent.append(QList<qint32>());
        vertexAt.insert(key, id);
        return id;
    };
    for (const CSurfaceLookup::wayChunk_t& chunk : std::as_const(chunks)) {
        if (!chunk.info)
            continue;
        quint8 modes = 0;
        for (int m = 0; m < kModeCount; ++m)
            modes |= CSurfaceProfile::admits(kModes[m], chunk.highway) ? 1 << m : 0;
        const qsizetype count = chunk.nodes.size() / 2;
        for (qsizetype k = 1; k < count; ++k) {
            const qint32 a = vertexOf(chunk.nodes[2 * k - 2], chunk.nodes[2 * k - 1]);
            const qint32 b = vertexOf(chunk.nodes[2 * k], chunk.nodes[2 * k + 1]);
            if (a == b)
                continue;
            const point_t& pa = network.vertices[a];
            const point_t& pb = network.vertices[b];
            const qint32 id = qint32(network.edges.size());
            network.edges.append({a, b, CSurfaceDb::distance(pa.lat, pa.lon, pb.lat, pb.lon), chunk.way, *chunk.info, modes});
            network.adjacent[a].append(id);
            network.adjacent[b].append(id);
            for (int m = 0; m < kModeCount; ++m) {
                if (modes & (1 << m))
                    network.modeEdges[m].append(id);
            }
        }
    }
    return true;
}

// ---- routes ----------------------------------------------------------------------

struct route_t
{
    int mode = 0; // index in kModes
    QList<qint32> edges;
    QList<qint32> vertices; // one more than edges
    QList<double> at; // metres along at each vertex
};

class CRouteWalker
{
public:
    CRouteWalker(const network_t& network, quint64 seed)
        : network(network)
        , random(seed)
    {}

    // A route of the mode's ways, or false when no walk found one.
    bool walk(int mode, route_t& route)
    {
        const QList<qint32>& open = network.modeEdges[mode];
        if (open.isEmpty())
            return false;
        const double target = std::uniform_real_distribution<double>(kMinRoute, kMaxRoute)(random);
        for (int attempt = 0; attempt < kMaxWalks; ++attempt) {
            const edge_t& start = network.edges[open[std::uniform_int_distribution<qsizetype>(0, open.size() - 1)(random)]];
            const bool forward = std::uniform_int_distribution<int>(0, 1)(random) == 1;
            if (walkFrom(mode, forward ? start.from : start.to, target, route))
                return true;
        }
        return false;
    }

private:
    struct frame_t
    {
        qint32 vertex;
        QList<qint32> onward; // untried edges, shuffled
    };

    bool walkFrom(int mode, qint32 first, double target, route_t& route)
    {
        QList<frame_t> stack;
        QList<qint32> edges;
        QHash<qint32, bool> onRoute;
        double length = 0;
        stack.append({first, onwardEdges(mode, first)});
        onRoute.insert(first, true);
        for (int step = 0; step < kMaxSteps && !stack.isEmpty(); ++step) {
            if (length >= target) {
                finish(mode, stack, edges, route);
                return true;
            }
            frame_t& top = stack.last();
            if (top.onward.isEmpty()) {
                onRoute.remove(top.vertex);
                stack.removeLast();
                if (!edges.isEmpty()) {
                    length -= network.edges[edges.last()].length;
                    edges.removeLast();
                }
                continue;
            }
            const qint32 id = top.onward.takeLast();
            const edge_t& edge = network.edges[id];
            const qint32 next = edge.from == top.vertex ? edge.to : edge.from;
            if (onRoute.contains(next))
                continue;
            edges.append(id);
            length += edge.length;
            onRoute.insert(next, true);
            stack.append({next, onwardEdges(mode, next)});
        }
        return false;
    }

    QList<qint32> onwardEdges(int mode, qint32 vertex)
    {
        QList<qint32> onward;
        for (qint32 id : network.adjacent[vertex]) {
            if (network.edges[id].modes & (1 << mode))
                onward.append(id);
        }
        std::shuffle(onward.begin(), onward.end(), random);
        return onward;
    }

    void finish(int mode, const QList<frame_t>& stack, const QList<qint32>& edges, route_t& route)
    {
        route = route_t();
        route.mode = mode;
        route.edges = edges;
        double at = 0;
        for (qsizetype i = 0; i < stack.size(); ++i) {
            route.vertices.append(stack[i].vertex);
            if (i > 0)
                at += network.edges[edges[i - 1]].length;
            route.at.append(at);
        }
    }

    const network_t& network;
    std::mt19937_64 random;
};

// ---- tracks ----------------------------------------------------------------------

enum noise_e { eNoiseNone, eNoiseIid, eNoiseAr1 };

struct kind_t
{
    const char* name;
    noise_e noise;
    double sigma; // metres
};

const kind_t kKinds[] = {
    {"exact", eNoiseNone, 0.0},    {"iid 3 m", eNoiseIid, 3.0},   {"iid 5 m", eNoiseIid, 5.0},     {"iid 10 m", eNoiseIid, 10.0},
    {"AR(1) 3 m", eNoiseAr1, 3.0}, {"AR(1) 5 m", eNoiseAr1, 5.0}, {"AR(1) 10 m", eNoiseAr1, 10.0},
};
constexpr int kKindCount = int(sizeof(kKinds) / sizeof(kKinds[0]));

// A track and, for each of its points, the metres along the route where the
// point was taken.
struct track_t
{
    polyline_t points;
    QList<double> routeAt;
};

point_t routePoint(const network_t& network, const route_t& route, double s)
{
    const qsizetype i = std::clamp<qsizetype>(std::upper_bound(route.at.begin(), route.at.end(), s) - route.at.begin() - 1, 0,
                                              route.edges.size() - 1);
    const point_t& a = network.vertices[route.vertices[i]];
    const point_t& b = network.vertices[route.vertices[i + 1]];
    const double span = route.at[i + 1] - route.at[i];
    const double t = span > 0 ? std::clamp((s - route.at[i]) / span, 0.0, 1.0) : 0.0;
    return {a.lat + t * (b.lat - a.lat), a.lon + t * (b.lon - a.lon)};
}

// Standard normal numbers by the Box-Muller transform, the same on every
// standard library.
class CGauss
{
public:
    explicit CGauss(quint64 seed)
        : random(seed)
    {}

    double next()
    {
        const double u = (double(random() >> 11) + 0.5) / 9007199254740992.0;
        const double v = double(random() >> 11) / 9007199254740992.0;
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
    }

private:
    std::mt19937_64 random;
};

track_t makeTrack(const network_t& network, const route_t& route, const kind_t& kind, quint64 seed)
{
    track_t track;
    if (kind.noise == eNoiseNone) {
        for (qsizetype i = 0; i < route.vertices.size(); ++i) {
            track.points.append(network.vertices[route.vertices[i]]);
            track.routeAt.append(route.at[i]);
        }
        return track;
    }
    const double speed = speedOf(kModes[route.mode]);
    const double length = route.at.last();
    CGauss gauss(seed);
    double north = 0, east = 0;
    const double keep = kind.noise == eNoiseAr1 ? kRho : 0.0;
    const double fresh = std::sqrt(1.0 - keep * keep);
    for (qint64 second = 0;; ++second) {
        const double s = std::min(length, speed * double(second));
        if (second == 0) {
            north = kind.sigma * gauss.next();
            east = kind.sigma * gauss.next();
        } else {
            north = keep * north + fresh * kind.sigma * gauss.next();
            east = keep * east + fresh * kind.sigma * gauss.next();
        }
        const point_t p = routePoint(network, route, s);
        const double kx = FlatEarth::metresPerDegreeLon(p.lat);
        track.points.append({p.lat + north / kMetresPerDegree, p.lon + east / kx});
        track.routeAt.append(s);
        if (s >= length)
            break;
    }
    return track;
}

// ---- scoring ---------------------------------------------------------------------

struct score_t
{
    double metres = 0;
    double rightClass = 0;
    double rightWayType = 0;
    double noData = 0;
};

// Adds the profile's samples to the scores.
void score(const network_t& network, const route_t& route, const track_t& track, const CSurfaceProfile& profile, score_t& total)
{
    // The profile's own sum of segment lengths, so that each sample's
    // distance along falls in its segment.
    QList<double> along{0.0};
    for (qsizetype i = 1; i < track.points.size(); ++i) {
        const point_t& a = track.points[i - 1];
        const point_t& b = track.points[i];
        along.append(along.last() + CSurfaceDb::distance(a.lat, a.lon, b.lat, b.lon));
    }
    qsizetype segment = 0;
    for (const CSurfaceProfile::sample_t& sample : profile.samples()) {
        while (segment + 2 < along.size() && sample.distance >= along[segment + 1])
            ++segment;
        const double span = along[segment + 1] - along[segment];
        if (!(span > 0))
            continue;
        const double routeSpan = track.routeAt[segment + 1] - track.routeAt[segment];
        const double f = (sample.distance - along[segment]) / span;
        const double metres = routeSpan * sample.length / span;
        const double s = track.routeAt[segment] + f * routeSpan;
        const qsizetype e = std::clamp<qsizetype>(std::upper_bound(route.at.begin(), route.at.end(), s) - route.at.begin() - 1, 0,
                                                  route.edges.size() - 1);
        const CSurface::info_t truth = network.edges[route.edges[e]].info;
        total.metres += metres;
        if (sample.lookup == CSurfaceProfile::eLookupNone) {
            total.noData += metres;
            continue;
        }
        total.rightClass += sample.info.surfaceClass == truth.surfaceClass ? metres : 0.0;
        total.rightWayType += sample.info.waytype == truth.waytype ? metres : 0.0;
    }
}

// ---- the lookups compared --------------------------------------------------------

struct config_t
{
    const char* name;
    CSurfaceProfile::lookup_e lookup;
    bool routeMode; // the route's travel mode, else any way
};

const config_t kConfigs[] = {
    {"cell", CSurfaceProfile::eLookupCell, false},
    {"nearest", CSurfaceProfile::eLookupNearest, false},
    {"matched", CSurfaceProfile::eLookupMatched, false},
    {"matched", CSurfaceProfile::eLookupMatched, true},
};
constexpr int kConfigCount = int(sizeof(kConfigs) / sizeof(kConfigs[0]));

// As a host that knows its receiver would.
CSurfaceProfile::options_t optionsFor(const config_t& config, const kind_t& kind, int mode)
{
    CSurfaceProfile::options_t options;
    options.lookup = config.lookup;
    options.travel = config.routeMode ? kModes[mode] : CSurfaceProfile::eTravelAny;
    if (kind.noise != eNoiseNone)
        options.gpsAccuracy = kind.sigma;
    return options;
}

struct cell_t
{
    std::array<score_t, kModeCount> byMode;
    double seconds = 0;
};

QString percent(double part, double whole)
{
    return whole > 0 ? QString::number(100.0 * part / whole, 'f', 2) : QStringLiteral("-");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        err << "usage: profile_accuracy DATABASE [ROUTES]\n";
        return 1;
    }
    const QString path = args[1];
    const int routesPerMode = args.size() > 2 ? args[2].toInt() : 100;
    if (routesPerMode < 1) {
        err << "error: give a number of routes above 0\n";
        return 1;
    }

    CSurfaceDb db(path);
    if (!db.isValid()) {
        err << "error: " << db.errorString() << "\n";
        return 1;
    }
    network_t network;
    QString error;
    if (!readNetwork(db, network, error)) {
        err << "error: " << error << "\n";
        return 1;
    }

    QList<route_t> routes;
    std::array<double, kModeCount> routeMetres{};
    std::array<int, kModeCount> routeCount{};
    for (int mode = 0; mode < kModeCount; ++mode) {
        CRouteWalker walker(network, kSeed + quint64(mode));
        for (int r = 0; r < routesPerMode; ++r) {
            route_t route;
            if (!walker.walk(mode, route))
                break;
            routeMetres[mode] += route.at.last();
            ++routeCount[mode];
            routes.append(route);
        }
    }
    out << path << ": " << network.edges.size() << " segments; routes";
    for (int mode = 0; mode < kModeCount; ++mode)
        out << " " << modeName(kModes[mode]) << " " << routeCount[mode] << " (" << QString::number(routeMetres[mode] / 1000.0, 'f', 1)
            << " km)";
    out << "\n";
    if (routes.isEmpty()) {
        err << "error: no route of " << kMinRoute / 1000.0 << " km or more found\n";
        return 1;
    }

    std::array<std::array<cell_t, kConfigCount>, kKindCount> table{};
    for (qsizetype r = 0; r < routes.size(); ++r) {
        const route_t& route = routes[r];
        for (int k = 0; k < kKindCount; ++k) {
            const track_t track = makeTrack(network, route, kKinds[k], kSeed ^ (quint64(r) << 8) ^ quint64(k));
            for (int c = 0; c < kConfigCount; ++c) {
                CSurfaceProfile profile;
                const auto t0 = clock_type::now();
                const bool ok = profile.compute(db, {track.points}, optionsFor(kConfigs[c], kKinds[k], route.mode));
                table[k][c].seconds += std::chrono::duration<double>(clock_type::now() - t0).count();
                if (!ok) {
                    err << "error: " << profile.errorString() << "\n";
                    return 1;
                }
                score(network, route, track, profile, table[k][c].byMode[route.mode]);
            }
        }
    }

    out << QString("%1 %2 %3 %4 %5 %6")
               .arg("track", -11)
               .arg("lookup", -8)
               .arg("travel", -6)
               .arg("class %", 8)
               .arg("way type %", 10)
               .arg("no data %", 9);
    for (int mode = 0; mode < kModeCount; ++mode)
        out << QString("  %1").arg(QString(modeName(kModes[mode])) + " class/way", 17);
    out << "  time / cell\n";
    for (int k = 0; k < kKindCount; ++k) {
        for (int c = 0; c < kConfigCount; ++c) {
            const cell_t& cell = table[k][c];
            score_t all;
            for (const score_t& s : cell.byMode) {
                all.metres += s.metres;
                all.rightClass += s.rightClass;
                all.rightWayType += s.rightWayType;
                all.noData += s.noData;
            }
            out << QString("%1 %2 %3 %4 %5 %6")
                       .arg(kKinds[k].name, -11)
                       .arg(kConfigs[c].name, -8)
                       .arg(kConfigs[c].routeMode ? "route" : "any", -6)
                       .arg(percent(all.rightClass, all.metres), 8)
                       .arg(percent(all.rightWayType, all.metres), 10)
                       .arg(percent(all.noData, all.metres), 9);
            for (const score_t& s : cell.byMode)
                out << QString("  %1").arg(percent(s.rightClass, s.metres) + " / " + percent(s.rightWayType, s.metres), 17);
            out << QString("  %1").arg(QString::number(cell.seconds / table[k][0].seconds, 'f', 2), 11) << "\n";
        }
    }
    return 0;
}
