#include "CInfoArea.h"

#include "CSurfaceDb.h"

#include <algorithm>

namespace {

QString number(double value)
{
    return QString::number(value, 'g', 10);
}

QString km(double metres)
{
    return QString::number(metres / 1000.0, 'f', 3);
}

} // namespace

CInfoArea::CInfoArea(const QRectF& area, double radius)
    : area(area)
    , radius(radius)
{}

// Comparisons of the edges rather than QRectF's tests, which take a box of
// no width (a database of one north-south way) for one that holds nothing.
bool CInfoArea::isOutside(double lat, double lon) const
{
    const double nearestLat = std::clamp(lat, area.top(), area.bottom());
    const double nearestLon = std::clamp(lon, area.left(), area.right());
    return CSurfaceDb::distance(lat, lon, nearestLat, nearestLon) > radius;
}

bool CInfoArea::meets(const QRectF& box) const
{
    return box.left() <= area.right() && box.right() >= area.left() && box.top() <= area.bottom() && box.bottom() >= area.top();
}

QString CInfoArea::pointWarning(double lat, double lon) const
{
    if (!isOutside(lat, lon))
        return {};
    return tr("the point %1, %2 lies outside the database's area %3").arg(number(lat), number(lon), CSurfaceDb::areaText(area));
}

QString CInfoArea::boxWarning(const QRectF& box) const
{
    if (meets(box))
        return {};
    const QString warning = tr("the box %1 lies outside the database's area %2").arg(CSurfaceDb::areaText(box), CSurfaceDb::areaText(area));
    // The box read the other way round, as a user who gave longitude first
    // meant it; it must still lie on the globe.
    const QRectF swapped(box.top(), box.left(), box.height(), box.width());
    if (swapped.top() < -90.0 || swapped.bottom() > 90.0 || !meets(swapped))
        return warning;
    const QString latitudeFirst =
        QStringList{number(swapped.top()), number(swapped.left()), number(swapped.bottom()), number(swapped.right())}.join(
            QLatin1Char(','));
    return tr("%1; latitude comes first: --bbox %2 would meet it").arg(warning, latitudeFirst);
}

QString CInfoArea::trackWarning(const QString& trackFile, const CSurfaceProfile& profile) const
{
    qsizetype outside = 0;
    double outsideLength = 0.0;
    for (const CSurfaceProfile::sample_t& sample : profile.samples()) {
        if (isOutside(sample.position.lat, sample.position.lon)) {
            ++outside;
            outsideLength += sample.length;
        }
    }
    if (outside > 0 && outside == profile.samples().size())
        return tr("the track %1 lies outside the database's area %2").arg(trackFile, CSurfaceDb::areaText(area));
    if (outsideLength <= 0.0)
        return {};
    return tr("%1 of %2 km of the track %3 lie outside the database's area %4")
        .arg(km(outsideLength), km(profile.length()), trackFile, CSurfaceDb::areaText(area));
}
