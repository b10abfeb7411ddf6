#include "CSurfaceTrackLines.h"

#include "CSurfaceDb.h"

#include <algorithm>
#include <new>

using point_t = CSurfaceProfile::point_t;
using line_t = CSurfaceTrackLines::line_t;

namespace {

// One polyline with the metres along the track at each of its points.
class CPolylineWalk
{
public:
    CPolylineWalk(const CSurfaceProfile::polyline_t& points, double start)
        : points(points)
    {
        along.reserve(points.size());
        along.append(start);
        for (qsizetype i = 1; i < points.size(); ++i)
            along.append(along.last() + CSurfaceDb::distance(points[i - 1].lat, points[i - 1].lon, points[i].lat, points[i].lon));
    }

    double start() const { return along.first(); }
    double end() const { return along.last(); }

    // The points of the track from metres a to b along it, a before b:
    // where a and b fall on their segments, and the track's own points
    // between them. Calls come in order along the polyline.
    QList<point_t> between(double a, double b)
    {
        QList<point_t> line{pointAt(a)};
        for (; segment < points.size() && along[segment] < b; ++segment) {
            if (along[segment] > a && !samePosition(points[segment], line.last()))
                line.append(points[segment]);
        }
        line.append(pointAt(b));
        return line;
    }

private:
    static bool samePosition(const point_t& p, const point_t& q) { return p.lat == q.lat && p.lon == q.lon; }

    point_t pointAt(double metres)
    {
        // The segment that holds metres: the one that ends at the first
        // point at or beyond it.
        while (segment < points.size() - 1 && along[segment] < metres)
            ++segment;
        const qsizetype to = std::max<qsizetype>(segment, 1);
        const point_t& a = points[to - 1];
        const point_t& b = points[to];
        const double length = along[to] - along[to - 1];
        const double t = length > 0.0 ? std::clamp((metres - along[to - 1]) / length, 0.0, 1.0) : 0.0;
        point_t point = CSurfaceProfile::pointAlong(a, b, t);
        point.time = between(a.time, b.time, t);
        point.elevation = between(a.elevation, b.elevation, t);
        return point;
    }

    // A time or elevation where a line is cut, as if the device moved
    // evenly; NaN unless both ends have one. The ends themselves exactly.
    static double between(double a, double b, double t)
    {
        if (t == 0.0)
            return a;
        if (t == 1.0)
            return b;
        return a + t * (b - a);
    }

    const CSurfaceProfile::polyline_t& points;
    QList<double> along;
    qsizetype segment = 0; // the point the walk has reached
};

bool sameAnswer(const line_t& line, const CSurfaceProfile::sample_t& sample)
{
    const bool found = sample.lookup != CSurfaceProfile::eLookupNone;
    return line.found == found && (!found || (line.info == sample.info && line.way == sample.way));
}

line_t lineOf(const CSurfaceProfile::sample_t& sample, double from)
{
    line_t line;
    line.from = from;
    line.found = sample.lookup != CSurfaceProfile::eLookupNone;
    if (line.found) {
        line.info = sample.info;
        line.way = sample.way;
    }
    return line;
}

// Appends the lines of one polyline, whose samples begin at next: their
// midpoints lie within it. A piece of length 0 (a repeated point) cuts no
// stretch.
void appendLines(CPolylineWalk& walk, const QList<CSurfaceProfile::sample_t>& samples, qsizetype& next, QList<line_t>& lines)
{
    const qsizetype first = lines.size();
    for (; next < samples.size() && samples[next].distance <= walk.end(); ++next) {
        const CSurfaceProfile::sample_t& sample = samples[next];
        if (sample.length <= 0.0 || (lines.size() > first && sameAnswer(lines.last(), sample)))
            continue;
        const double from = lines.size() > first ? sample.distance - sample.length / 2 : walk.start();
        if (lines.size() > first)
            lines.last().to = from;
        lines.append(lineOf(sample, from));
    }
    if (lines.size() == first)
        return;
    lines.last().to = walk.end();
    for (qsizetype i = first; i < lines.size(); ++i)
        lines[i].points = walk.between(lines[i].from, lines[i].to);
}

QList<line_t> linesOf(const CSurfaceProfile& profile, const QList<CSurfaceProfile::polyline_t>& polylines)
{
    QList<line_t> lines;
    qsizetype next = 0;
    double start = 0.0;
    for (const CSurfaceProfile::polyline_t& polyline : polylines) {
        if (polyline.isEmpty())
            continue;
        CPolylineWalk walk(polyline, start);
        start = walk.end();
        appendLines(walk, profile.samples(), next, lines);
    }
    return lines;
}

} // namespace

bool CSurfaceTrackLines::make(const CSurfaceProfile& profile, const QList<CSurfaceProfile::polyline_t>& polylines, QList<line_t>& lines)
{
    // A profile of many short stretches makes as many lines.
    try {
        lines = linesOf(profile, polylines);
    } catch (const std::bad_alloc&) {
        lines.clear();
        return false;
    }
    return true;
}
