#ifndef CLINESIMPLIFIER_H
#define CLINESIMPLIFIER_H

#include <QList>
#include <QPointF>

// Thins a line of pixel positions as it grows: where the points are dense
// (less than two pixels apart), a point is left out when it and every point
// left out since the last one kept lie within a tolerance of the straight
// segment that replaces them. Points further apart are all kept, so that a
// sparse line is drawn as it was given. Each line's first point and the
// last one added stay exact, so that lines that meet (the stretches of one
// track, each in its colour) still meet on the same position.
//
// A stroker's cost follows the points it is given, and a dense track has
// several in every pixel; far fewer, each within a fraction of a pixel of
// the original, draw the same pixels.
class CLineSimplifier
{
public:
    explicit CLineSimplifier(double tolerance)
        : tolerance(tolerance)
    {}

    // Starts a line at the end of points.
    void begin(QList<QPointF>& points, const QPointF& first);
    // Adds the next point to the line begun last: it ends the line, the point
    // before it stays only where leaving it out would move the line.
    void add(QList<QPointF>& points, const QPointF& point);

private:
    static bool isShort(const QPointF& step);
    bool coversSkipped(const QPointF& from, const QPointF& to, const QPointF& candidate) const;

    // Points left out of one segment at most: enough to thin a dense stretch
    // well, few enough that the check of each new point stays cheap.
    static constexpr qsizetype kMaxSkipped = 32;
    // Pixels between a point and each of its neighbours below which it may
    // be left out.
    static constexpr double kDenseStep = 2.0;

    double tolerance;
    qsizetype anchor = 0; // the last point certainly kept
    QPointF before; // the point given before the line's last one
    QList<QPointF> skipped;
};

#endif // CLINESIMPLIFIER_H
