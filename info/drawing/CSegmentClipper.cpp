#include "CSegmentClipper.h"

bool CSegmentClipper::clip(QPointF& a, QPointF& b, const QRectF& rect)
{
    // The segment is a + t (b - a) for t in [0, 1]; each edge bounds t from
    // one side, where p is the step towards the outside and q the room left.
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(), rect.bottom() - a.y()};
    double enter = 0.0, leave = 1.0;
    for (int edge = 0; edge < 4; ++edge) {
        if (p[edge] == 0.0) {
            // Parallel to this edge: inside its half-plane or nowhere.
            if (q[edge] < 0.0)
                return false;
            continue;
        }
        const double t = q[edge] / p[edge];
        if (p[edge] < 0.0)
            enter = qMax(enter, t);
        else
            leave = qMin(leave, t);
        if (enter > leave)
            return false;
    }
    const QPointF from = a;
    if (leave < 1.0)
        b = from + leave * QPointF(dx, dy);
    if (enter > 0.0)
        a = from + enter * QPointF(dx, dy);
    return true;
}
