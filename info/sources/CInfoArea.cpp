#include "CInfoArea.h"

#include "CSurfaceDb.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// The warnings of one database and those of several, which say that what
// they name lies outside every file's area.
struct texts_t
{
    const char* point;
    const char* box;
    const char* track;
    const char* trackPart;
};

constexpr texts_t kOneArea = {
    QT_TRANSLATE_NOOP("CInfoArea", "the point %1, %2 lies outside the database's area %3"),
    QT_TRANSLATE_NOOP("CInfoArea", "the box %1 lies outside the database's area %2"),
    QT_TRANSLATE_NOOP("CInfoArea", "the track %1 lies outside the database's area %2"),
    QT_TRANSLATE_NOOP("CInfoArea", "%1 of %2 km of the track %3 lie outside the database's area %4"),
};

constexpr texts_t kEveryArea = {
    QT_TRANSLATE_NOOP("CInfoArea", "the point %1, %2 lies outside the area of every database: %3"),
    QT_TRANSLATE_NOOP("CInfoArea", "the box %1 lies outside the area of every database: %2"),
    QT_TRANSLATE_NOOP("CInfoArea", "the track %1 lies outside the area of every database: %2"),
    QT_TRANSLATE_NOOP("CInfoArea", "%1 of %2 km of the track %3 lie outside the area of every database: %4"),
};

const texts_t& textsFor(qsizetype areaCount)
{
    return areaCount == 1 ? kOneArea : kEveryArea;
}

QString number(double value)
{
    return QString::number(value, 'g', 10);
}

QString km(double metres)
{
    return QString::number(metres / 1000.0, 'f', 3);
}

// Degrees to hundredths, and to as many more places as it takes to show
// that what a warning names lies outside: a point 0.001 degrees off an
// area's edge would look inside it at two places.
constexpr int kMinDecimals = 2;
constexpr int kMaxDecimals = 7;

double roundedTo(double degrees, int decimals)
{
    return QString::number(degrees, 'f', decimals).toDouble();
}

// The reader's words for the edges of an area (in its catalogue, which the
// tool's holds), with the places asked for.
QString edgeText(double value, const char* below, const char* above, int decimals)
{
    return QCoreApplication::translate("CSurfaceDb", value < 0 ? below : above).arg(std::abs(value), 0, 'f', decimals);
}

QString areaText(const QRectF& box, int decimals)
{
    const char* south = "%1 S";
    const char* north = "%1 N";
    const char* west = "%1 W";
    const char* east = "%1 E";
    const char* edges = "%1..%2, %3..%4";
    return QCoreApplication::translate("CSurfaceDb", edges)
        .arg(edgeText(box.top(), south, north, decimals), edgeText(box.bottom(), south, north, decimals),
             edgeText(box.left(), west, east, decimals), edgeText(box.right(), west, east, decimals));
}

} // namespace

CInfoArea::CInfoArea(const QList<area_t>& areas, double radius)
    : areas(areas)
    , radius(radius)
{}

// Comparisons of the edges rather than QRectF's tests, which take a box of
// no width (a database of one north-south way) for one that holds nothing.
bool CInfoArea::isOutside(double lat, double lon) const
{
    return std::all_of(areas.cbegin(), areas.cend(), [&](const area_t& area) {
        const double nearestLat = std::clamp(lat, area.box.top(), area.box.bottom());
        const double nearestLon = std::clamp(lon, area.box.left(), area.box.right());
        return CSurfaceDb::distance(lat, lon, nearestLat, nearestLon) > radius;
    });
}

bool CInfoArea::meets(const QRectF& box) const
{
    return std::any_of(areas.cbegin(), areas.cend(), [&](const area_t& area) {
        return box.left() <= area.box.right() && box.right() >= area.box.left() && box.top() <= area.box.bottom()
               && box.bottom() >= area.box.top();
    });
}

// One file's area alone; of several, each file with its own.
QString CInfoArea::areasText(int decimals) const
{
    if (areas.size() == 1)
        return areaText(areas.first().box, decimals);
    QStringList named;
    for (const area_t& area : areas)
        named.append(tr("%1 (%2)", "a database file and its area").arg(area.file, areaText(area.box, decimals)));
    return named.join(QStringLiteral("; "));
}

// The fewest places at which the box (a point is one of no size), rounded
// as the areas are, lies off every area, or the most there are.
int CInfoArea::decimalsApart(const QRectF& box) const
{
    for (int decimals = kMinDecimals; decimals < kMaxDecimals; ++decimals) {
        const auto r = [decimals](double degrees) { return roundedTo(degrees, decimals); };
        const bool apart = std::all_of(areas.cbegin(), areas.cend(), [&](const area_t& area) {
            return r(box.bottom()) < r(area.box.top()) || r(box.top()) > r(area.box.bottom()) || r(box.right()) < r(area.box.left())
                   || r(box.left()) > r(area.box.right());
        });
        if (apart)
            return decimals;
    }
    return kMaxDecimals;
}

QString CInfoArea::pointWarning(double lat, double lon) const
{
    if (!isOutside(lat, lon))
        return {};
    return QCoreApplication::translate("CInfoArea", textsFor(areas.size()).point)
        .arg(number(lat), number(lon), areasText(decimalsApart(QRectF(lon, lat, 0.0, 0.0))));
}

QString CInfoArea::boxWarning(const QRectF& box) const
{
    if (meets(box))
        return {};
    const int decimals = decimalsApart(box);
    const QString warning =
        QCoreApplication::translate("CInfoArea", textsFor(areas.size()).box).arg(areaText(box, decimals), areasText(decimals));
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
    const texts_t& texts = textsFor(areas.size());
    if (outside > 0 && outside == profile.samples().size())
        return QCoreApplication::translate("CInfoArea", texts.track).arg(trackFile, areasText(kMinDecimals));
    if (outsideLength <= 0.0)
        return {};
    return QCoreApplication::translate("CInfoArea", texts.trackPart)
        .arg(km(outsideLength), km(profile.length()), trackFile, areasText(kMinDecimals));
}
