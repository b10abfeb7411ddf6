#include "CSurfaceProfileChart.h"

#include "CSurfaceMap.h"
#include "CSurfaceTrackLayer.h"
#include "FlatEarth.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// The map leaves this share of the track's extent free around it, and at
// least this much, so that a short track still shows its streets.
constexpr double kMapPaddingShare = 0.1;
constexpr double kMinMapPadding = 0.002; // degrees
constexpr double kTicksWanted = 8.0;

// The kilometre marks on the map lie at multiples of this at least, and of
// the ticks below the bands.
constexpr double kMinMarkStep = 1000.0; // metres

const QColor kBackground(255, 255, 255);
const QColor kInk(33, 33, 33);

CSurfaceMap::legend_t keyOf(int key, bool byClass)
{
    if (key < 0)
        return {CSurfaceMap::noDataColour(), CSurfaceProfileChart::tr("no data"), true};
    if (byClass)
        return {CSurface::classColor(CSurface::class_e(key)), CSurface::className(CSurface::class_e(key))};
    return {CSurface::wayTypeColor(CSurface::waytype_e(key)), CSurface::wayTypeName(CSurface::waytype_e(key))};
}

// 1, 2 or 5 times a power of ten, the smallest not below the given length.
double niceStep(double metres)
{
    const double power = std::pow(10.0, std::floor(std::log10(metres)));
    for (double step : {1.0, 2.0, 5.0}) {
        if (step * power >= metres)
            return step * power;
    }
    return 10.0 * power;
}

double tickStep(double length)
{
    return length > 0.0 ? niceStep(length / kTicksWanted) : 1000.0;
}

QString kmText(double metres, double step)
{
    const int decimals = step >= 1000.0 ? 0 : step >= 100.0 ? 1 : step >= 10.0 ? 2 : 3;
    return QString::number(metres / 1000.0, 'f', decimals);
}

// The track's box grown to a frame of ground no taller than wide and at
// least a third as tall, so that the map fits any track at any width. The
// longitudes follow the track the short way from point to point, so that a
// track across the 180th meridian gets a box across it (reaching past 180
// degrees), not one around the globe; a box of a whole turn is the whole
// turn. The latitudes reach the poles, where a turn of longitude is short
// enough to give the frame its width.
QRectF mapArea(const QList<CSurfaceProfile::polyline_t>& polylines)
{
    double minLat = 90.0, maxLat = -90.0, minLon = 540.0, maxLon = -540.0;
    double lon = 0.0, previous = 0.0;
    bool first = true;
    for (const CSurfaceProfile::polyline_t& line : polylines) {
        for (const CSurfaceProfile::point_t& p : line) {
            lon = first ? p.lon : lon + CSurfaceMap::lonStep(previous, p.lon);
            previous = p.lon;
            first = false;
            minLat = qMin(minLat, p.lat);
            maxLat = qMax(maxLat, p.lat);
            minLon = qMin(minLon, lon);
            maxLon = qMax(maxLon, lon);
        }
    }
    const double padLat = qMax(kMinMapPadding, (maxLat - minLat) * kMapPaddingShare);
    const double padLon = qMax(kMinMapPadding, (maxLon - minLon) * kMapPaddingShare);
    minLat = qMax(-90.0, minLat - padLat);
    maxLat = qMin(90.0, maxLat + padLat);
    minLon -= padLon;
    maxLon += padLon;
    const double cosLat = std::cos((minLat + maxLat) / 2.0 * FlatEarth::kRadiansPerDegree);
    const double groundWidth = (maxLon - minLon) * cosLat, groundHeight = maxLat - minLat;
    if (groundHeight > groundWidth) {
        const double grow = (groundHeight / cosLat - (maxLon - minLon)) / 2.0;
        minLon -= grow;
        maxLon += grow;
    } else if (groundHeight < groundWidth / 3.0) {
        const double grow = (groundWidth / 3.0 - groundHeight) / 2.0;
        minLat = qMax(-90.0, minLat - grow);
        maxLat = qMin(90.0, maxLat + grow);
    }
    if (maxLon - minLon >= 360.0)
        return QRectF(-180.0, minLat, 360.0, maxLat - minLat);
    // The middle within -180 to 180 degrees, where the database has it.
    const double turns = std::round((minLon + maxLon) / 720.0);
    return QRectF(minLon - 360.0 * turns, minLat, maxLon - minLon, maxLat - minLat);
}

} // namespace

bool CSurfaceProfileChart::renderMap(const map_t& source, const CSurfaceProfile& profile, const QRectF& area, int width)
{
    CSurfaceMap map;
    if (!map.render(*source.tables, source.dbBox, source.infoByTag, {area, width, CSurfaceMap::eByClass, QString()})) {
        fromRead = map.readFailed();
        error = map.errorString();
        return false;
    }
    // The chart has a title of its own: the map and its band below (legend,
    // scale and attribution), without the map's title line.
    const QRect mapRect = map.mapRect();
    mapPicture = map.image().copy(0, mapRect.top(), map.image().width(), map.image().height() - mapRect.top());
    // The copy starts at the map's top left: its pixels are the map's.
    QPainter painter(&mapPicture);
    CSurfaceTrackLayer().draw(painter, map, source.polylines, profile, {qMax(4.0, width / 250.0), fontPixels, markStep(profile.length())});
    return true;
}

double CSurfaceProfileChart::markStep(double length)
{
    return qMax(kMinMarkStep, tickStep(length));
}

bool CSurfaceProfileChart::checkHeight(int width, qint64 height)
{
    if (height <= CSurfaceMap::kMaxSide)
        return true;
    error = tr("the picture would be %1 x %2 pixels; a side may have at most %3").arg(width).arg(height).arg(CSurfaceMap::kMaxSide);
    return false;
}

bool CSurfaceProfileChart::render(const CSurfaceProfile& profile, const QString& name, int width, const map_t* map)
{
    mapPicture = QImage();
    fromRead = false;
    const QRectF area = map ? mapArea(map->polylines) : QRectF();
    const qint64 mapHeight = map ? CSurfaceMap::heightFor(area, width) : 0;
    fontPixels = qBound(10, width / 80, 36);
    QFont font;
    font.setPixelSize(fontPixels);
    const QFontMetrics metrics(font);
    const int line = metrics.height();
    const int margin = fontPixels;
    const int bandHeight = 2 * fontPixels;

    const QList<run_t> classRuns = runsOf(profile, true), wayTypeRuns = runsOf(profile, false);
    QList<CSurfaceMap::legend_t> classLegend, wayTypeLegend;
    for (const auto& [runs, legend, byClass] :
         {std::tuple(&classRuns, &classLegend, true), std::tuple(&wayTypeRuns, &wayTypeLegend, false)}) {
        QList<int> keys;
        for (const run_t& run : *runs) {
            if (!keys.contains(run.key))
                keys.append(run.key);
        }
        std::sort(keys.begin(), keys.end(), [](int a, int b) { return (a < 0) != (b < 0) ? b < 0 : a < b; });
        for (int key : keys)
            legend->append(keyOf(key, byClass));
    }

    // Laid out top to bottom: title, map, two labelled bands, the ticks,
    // the two legends. The height without the map's own bands is known
    // before the map is drawn, so that a picture too high costs nothing.
    qint64 height = margin + 2 * line;
    height += 2 * (line + bandHeight) + margin / 2 + line + margin;
    height = drawLegend(nullptr, int(qMin<qint64>(height, CSurfaceMap::kMaxSide + 1)), width, tr("surface class"), classLegend);
    height = drawLegend(nullptr, int(height), width, tr("way type"), wayTypeLegend) + margin;
    if (!checkHeight(width, height + (map ? mapHeight + margin : 0)))
        return false;
    if (map) {
        if (!renderMap(*map, profile, area, width))
            return false;
        height += mapPicture.height() + margin;
        if (!checkHeight(width, height))
            return false;
    }
    picture = QImage(width, int(height), QImage::Format_RGB32);
    if (picture.isNull()) {
        error = tr("not enough memory for a picture of %1 x %2 pixels").arg(width).arg(height);
        return false;
    }
    picture.fill(kBackground);

    QPainter painter(&picture);
    painter.setPen(kInk);
    QFont titleFont = font;
    titleFont.setPixelSize(fontPixels * 3 / 2);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    int y = margin;
    painter.drawText(QRect(margin, y, width - 2 * margin, 2 * line), Qt::AlignLeft | Qt::AlignVCenter,
                     tr("%1, %2 km").arg(name, QString::number(profile.length() / 1000.0, 'f', 2)));
    y += 2 * line;
    if (!mapPicture.isNull()) {
        painter.drawImage(0, y, mapPicture);
        y += mapPicture.height() + margin;
    }
    painter.setFont(font);
    const double length = profile.length();
    const int bandsTop = y;
    QRectF band;
    for (const auto& [runs, title, byClass] :
         {std::tuple(&classRuns, tr("surface class"), true), std::tuple(&wayTypeRuns, tr("way type"), false)}) {
        painter.setPen(kInk);
        painter.drawText(QRect(margin, y, width - 2 * margin, line), Qt::AlignLeft | Qt::AlignVCenter, title);
        y += line;
        band = QRectF(margin, y, width - 2 * margin, bandHeight);
        drawBand(painter, band, *runs, byClass, length);
        y += bandHeight;
    }
    drawTicks(painter, QRectF(band.left(), bandsTop, band.width(), band.bottom() - bandsTop), length);
    y += margin / 2 + line + margin;
    y = drawLegend(&painter, y, width, tr("surface class"), classLegend);
    drawLegend(&painter, y, width, tr("way type"), wayTypeLegend);
    return true;
}

QList<CSurfaceProfileChart::run_t> CSurfaceProfileChart::runsOf(const CSurfaceProfile& profile, bool byClass)
{
    QList<run_t> runs;
    double at = 0.0;
    for (const CSurfaceProfile::sample_t& sample : profile.samples()) {
        if (sample.length <= 0.0)
            continue;
        int key = -1;
        if (sample.lookup != CSurfaceProfile::eLookupNone)
            key = byClass ? int(sample.info.surfaceClass) : int(sample.info.waytype);
        if (!runs.isEmpty() && runs.last().key == key)
            runs.last().to = at + sample.length;
        else
            runs.append({at, at + sample.length, key});
        at += sample.length;
    }
    return runs;
}

void CSurfaceProfileChart::drawBand(QPainter& painter, const QRectF& band, const QList<run_t>& runs, bool byClass, double length) const
{
    if (length > 0.0) {
        const double scale = band.width() / length;
        for (const run_t& run : runs) {
            // At least a pixel, so that a short stretch still shows.
            const double from = band.left() + run.from * scale;
            const double to = qMax(from + 1.0, band.left() + run.to * scale);
            CSurfaceMap::fillKey(painter, QRectF(from, band.top(), to - from, band.height()), keyOf(run.key, byClass));
        }
    }
    painter.setPen(QPen(kInk, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(band);
}

// Ticks across both bands (area), labels below them.
void CSurfaceProfileChart::drawTicks(QPainter& painter, const QRectF& area, double length) const
{
    const double step = tickStep(length);
    const QFontMetrics metrics(painter.font());
    painter.setPen(QPen(kInk, 1));
    double lastRight = -1e9;
    for (double at = 0.0; at <= length + step * 1e-9; at += step) {
        const double x = length > 0.0 ? area.left() + at / length * area.width() : area.left();
        painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + fontPixels / 2.0));
        const QString label = kmText(at, step) + (at == 0.0 ? tr(" km") : QString());
        const double textWidth = metrics.horizontalAdvance(label);
        const double left = qBound(0.0, x - textWidth / 2.0, picture.width() - textWidth);
        if (left < lastRight + fontPixels / 2.0)
            continue;
        painter.drawText(QPointF(left, area.bottom() + fontPixels / 2.0 + metrics.ascent()), label);
        lastRight = left + textWidth;
    }
}

// Lays out, and with a painter draws, one legend: its title, then swatches
// and names in rows as wide as the picture. Returns the bottom.
int CSurfaceProfileChart::drawLegend(QPainter* painter, int top, int width, const QString& title,
                                     const QList<CSurfaceMap::legend_t>& entries) const
{
    QFont font;
    font.setPixelSize(fontPixels);
    const QFontMetrics metrics(font);
    const int line = metrics.height();
    const int margin = fontPixels;
    const int swatch = fontPixels;
    const int right = width - margin;
    int x = margin + metrics.horizontalAdvance(title + QStringLiteral(": "));
    int y = top;
    if (painter)
        painter->drawText(QRect(margin, y, x - margin, line), Qt::AlignLeft | Qt::AlignVCenter, title + QStringLiteral(": "));
    for (const CSurfaceMap::legend_t& entry : entries) {
        const int entryWidth = swatch + margin / 2 + metrics.horizontalAdvance(entry.name) + margin;
        if (x + entryWidth > right && x > margin * 4) {
            x = margin * 4;
            y += line;
        }
        if (painter) {
            CSurfaceMap::fillKey(*painter, QRect(x, y + (line - swatch) / 2, swatch, swatch), entry);
            painter->drawText(QRect(x + swatch + margin / 2, y, entryWidth, line), Qt::AlignLeft | Qt::AlignVCenter, entry.name);
        }
        x += entryWidth;
    }
    return y + line;
}
