#include "CLineSimplifier.h"

namespace {

double squaredDistanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a, ap = p - a;
    const double length = QPointF::dotProduct(ab, ab);
    const double share = length > 0.0 ? qBound(0.0, QPointF::dotProduct(ap, ab) / length, 1.0) : 0.0;
    const QPointF off = ap - share * ab;
    return QPointF::dotProduct(off, off);
}

} // namespace

void CLineSimplifier::begin(QList<QPointF>& points, const QPointF& first)
{
    anchor = points.size();
    skipped.clear();
    before = first;
    points.append(first);
}

void CLineSimplifier::add(QList<QPointF>& points, const QPointF& point)
{
    // The line's last point is only tentative while nothing follows it.
    const QPointF candidate = points.last();
    const bool dense = isShort(candidate - before) && isShort(point - candidate);
    before = candidate;
    if (dense && points.size() - anchor >= 2 && skipped.size() < kMaxSkipped && coversSkipped(points[anchor], point, candidate)) {
        // A point this near the kept one lies near every segment from it and
        // needs no check again, so that a stretch that dawdles in one place
        // shrinks to a few points however many it has.
        const QPointF off = candidate - points[anchor];
        if (QPointF::dotProduct(off, off) > tolerance * tolerance)
            skipped.append(candidate);
        points.last() = point;
        return;
    }
    anchor = points.size() - 1;
    skipped.clear();
    points.append(point);
}

bool CLineSimplifier::isShort(const QPointF& step)
{
    return QPointF::dotProduct(step, step) < kDenseStep * kDenseStep;
}

bool CLineSimplifier::coversSkipped(const QPointF& from, const QPointF& to, const QPointF& candidate) const
{
    const double limit = tolerance * tolerance;
    if (squaredDistanceToSegment(candidate, from, to) > limit)
        return false;
    for (const QPointF& point : skipped) {
        if (squaredDistanceToSegment(point, from, to) > limit)
            return false;
    }
    return true;
}
