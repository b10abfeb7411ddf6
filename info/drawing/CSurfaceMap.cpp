#include "CSurfaceMap.h"

#include "CChunkRows.h"
#include "CSegmentClipper.h"
#include "FlatEarth.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>

#include <cmath>

using SurfaceDbFormat::kE7;

namespace {

using FlatEarth::kRadiansPerDegree;
// Lines held before they are stroked: enough to amortise the set-up of a
// stroke, few enough that the rasterizer's sorted edge lists stay short
// (their cost grows with the square of the lines crossing one scanline,
// worst on a picture only a few pixels high). Andorra tiled 64 times at 2000
// pixels draws in 0.48 s with 32, against 0.60 s with 512 and 0.56 s with
// 128.
constexpr qint64 kChunksPerStroke = 32;

const QColor kBackground(255, 255, 255);
const QColor kInk(33, 33, 33);

// 1, 2 or 5 times a power of ten, the largest not above the given length.
double roundLength(double metres)
{
    const double power = std::pow(10.0, std::floor(std::log10(metres)));
    for (double step : {5.0, 2.0}) {
        if (step * power <= metres)
            return step * power;
    }
    return power;
}

// Nodes closer than this to the last one kept change no pixel of a line two
// pixels wide, but each would cost a join in the stroker: a zoomed-out
// picture of a large database draws in a fraction of the time without them.
constexpr double kMinStepPixels = 0.7;

void addPoint(QList<QPointF>& points, const QPointF& point, bool last)
{
    if (!points.isEmpty()) {
        const QPointF step = point - points.constLast();
        if (QPointF::dotProduct(step, step) < kMinStepPixels * kMinStepPixels) {
            // The end of a line stays where it is, so that chunks still meet.
            if (last && points.size() > 1)
                points.last() = point;
            if (!last || points.size() > 1)
                return;
        }
    }
    points.append(point);
}

// Whether the stored nodes' box meets the area, as the index's box of the
// chunk does (without its rounding).
bool meets(const CChunkRows::row_t& row, const QRectF& area)
{
    double minLat = 90.0, maxLat = -90.0, minLon = 180.0, maxLon = -180.0;
    for (int k = 0; k < row.nodeCount(); ++k) {
        minLat = qMin(minLat, row.lat(k) / kE7);
        maxLat = qMax(maxLat, row.lat(k) / kE7);
        minLon = qMin(minLon, row.lon(k) / kE7);
        maxLon = qMax(maxLon, row.lon(k) / kE7);
    }
    return maxLat >= area.top() && minLat <= area.bottom() && maxLon >= area.left() && minLon <= area.right();
}

QString attribution()
{
    return CSurfaceMap::tr("Data © OpenStreetMap contributors");
}

QString lengthText(double metres)
{
    return metres >= 1000.0 ? CSurfaceMap::tr("%1 km").arg(metres / 1000.0) : CSurfaceMap::tr("%1 m").arg(metres);
}

} // namespace

qint64 CSurfaceMap::heightFor(const QRectF& area, int width)
{
    const double ground = area.width() * std::cos((area.top() + area.height() / 2.0) * kRadiansPerDegree);
    if (!(area.height() > 0.0) || !(ground > 0.0))
        return 0;
    return qMax<qint64>(1, std::llround(width * area.height() / ground));
}

bool CSurfaceMap::render(CChunkRows& tables, const QRectF& dbBox, const QHash<int, CSurface::info_t>& infoByTag, const options_t& settings)
{
    options = settings;
    fromRead = false;
    // One key per colour; the last takes the chunks whose tag has no row.
    keys.clear();
    const bool byClass = options.by == eByClass;
    const int named = byClass ? 4 : 8;
    for (int k = 0; k < named; ++k) {
        if (byClass)
            keys.append({CSurface::classColor(CSurface::class_e(k)), CSurface::className(CSurface::class_e(k))});
        else
            keys.append({CSurface::wayTypeColor(CSurface::waytype_e(k)), CSurface::wayTypeName(CSurface::waytype_e(k))});
    }
    keys.append({noDataColour(), tr("no data"), true});
    present = QList<bool>(keys.size(), false);
    keyByTag.clear();
    for (auto it = infoByTag.cbegin(); it != infoByTag.cend(); ++it)
        keyByTag.insert(it.key(), byClass ? int(it->surfaceClass) : int(it->waytype));

    if (!layOut(heightFor(options.area, options.width)))
        return false;
    picture = QImage(options.width, titleHeight + mapHeight + bandHeight, QImage::Format_RGB32);
    if (picture.isNull()) {
        error = tr("not enough memory for a picture of %1 x %2 pixels").arg(options.width).arg(titleHeight + mapHeight + bandHeight);
        return false;
    }
    picture.fill(kBackground);

    drawn = 0;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(fontPixels);
    painter.setFont(font);
    if (!drawChunks(painter, tables, dbBox)) {
        fromRead = true;
        error = tables.errorString();
        return false;
    }
    drawTitle(painter);
    drawLegend(painter);
    drawScaleBar(painter);
    drawAttribution(painter);
    return true;
}

bool CSurfaceMap::drawChunks(QPainter& painter, CChunkRows& tables, const QRectF& dbBox)
{
    painter.save();
    painter.setClipRect(mapRect());
    painter.translate(0, titleHeight);
    paths = QList<QPainterPath>(keys.size());
    dots = QByteArray(qsizetype(options.width) * mapHeight, '\0');
    pathChunks = 0;
    const bool streamed = streamChunks(tables, dbBox, painter);
    if (streamed)
        strokePaths(painter);
    painter.restore();
    return streamed;
}

QColor CSurfaceMap::noDataColour()
{
    return QColor(189, 189, 189);
}

void CSurfaceMap::fillKey(QPainter& painter, const QRectF& rect, const legend_t& key)
{
    painter.fillRect(rect, key.colour);
    if (key.noData)
        painter.fillRect(rect, QBrush(kBackground, Qt::BDiagPattern));
}

bool CSurfaceMap::streamChunks(CChunkRows& tables, const QRectF& dbBox, QPainter& painter)
{
    const auto draw = [&](const CChunkRows::row_t& row) {
        addChunk(row);
        if (pathChunks >= kChunksPerStroke)
            strokePaths(painter);
        return true;
    };
    // An area that holds the whole database is read in id order, which costs
    // no index look-up per row; a part of it through the index. Either way the
    // rows stream past once and only a batch of lines is held at a time.
    if (shown.contains(dbBox))
        return tables.forEachChunk(nullptr, CChunkRows::eColumnsGeometry, draw);
    // The index holds longitudes of -180 to 180: the part of the area past
    // the 180th meridian is asked for by the longitudes of that side. A chunk
    // that meets both parts (one across the meridian) comes with both and is
    // drawn with the first.
    const QRectF globe(-180.0, -90.0, 360.0, 180.0);
    const QRectF near = shown & globe;
    const QRectF beyond = shown.translated(shown.left() < -180.0 ? 360.0 : -360.0, 0.0) & globe;
    if (!near.isEmpty() && !tables.forEachChunk(&near, CChunkRows::eColumnsGeometry, draw))
        return false;
    if (beyond.isEmpty())
        return true;
    return tables.forEachChunk(&beyond, CChunkRows::eColumnsGeometry,
                               [&](const CChunkRows::row_t& row) { return (!near.isEmpty() && meets(row, near)) || draw(row); });
}

bool CSurfaceMap::layOut(qint64 naturalHeight)
{
    fontPixels = qBound(10, options.width / 110, 36);
    QFont font;
    font.setPixelSize(fontPixels);
    const QFontMetrics metrics(font);
    const int margin = fontPixels / 2 + 2;
    titleHeight = metrics.height() + 2 * margin;
    // Room for the legend of every key, so that the band never depends on
    // the rows read; below it one line for the scale bar and attribution.
    // On a narrow picture the attribution takes a line below the scale bar,
    // which is at most a fifth of the width long.
    const int beside = options.width / 5 + metrics.horizontalAdvance(attribution()) + 3 * margin;
    attributionBelow = beside > options.width;
    bandHeight = (legendRows(keys, metrics) + (attributionBelow ? 2 : 1)) * metrics.height() + 3 * margin;

    shown = options.area;
    const qint64 height = qMax<qint64>(naturalHeight, minMapHeight(options.width));
    if (naturalHeight < 1 || height + titleHeight + bandHeight > kMaxSide) {
        error = tr("the picture would be %1 x %2 pixels; a side may have at most %3")
                    .arg(options.width)
                    .arg(naturalHeight < 1 ? 0 : height + titleHeight + bandHeight)
                    .arg(kMaxSide);
        return false;
    }
    mapHeight = int(height);
    if (height > naturalHeight) {
        // Latitude added evenly above and below keeps the middle latitude and
        // so the scale of the longitude.
        const double middle = shown.center().y();
        const double half = shown.height() * double(height) / double(naturalHeight) / 2.0;
        const double top = qMin(90.0, middle + half), bottom = qMax(-90.0, middle - half);
        shown = QRectF(shown.left(), bottom, shown.width(), top - bottom);
    }
    west = shown.center().x() - 180.0;
    scaleX = options.width / shown.width();
    scaleY = mapHeight / shown.height();
    // Strokes reach past their segments by half their width; a segment cut at
    // this distance outside the map looks as if it went on.
    const double reach = 4.0 * qMax(2.0, options.width / 1000.0);
    clipArea = QRectF(-reach, -reach, options.width + 2.0 * reach, mapHeight + 2.0 * reach);
    return true;
}

QByteArray CSurfaceMap::worldFile() const
{
    const double pixelWidth = shown.width() / options.width;
    const double pixelHeight = shown.height() / mapHeight;
    const double values[6] = {
        pixelWidth, 0.0, 0.0, -pixelHeight, shown.left() + pixelWidth / 2.0, shown.bottom() + (titleHeight - 0.5) * pixelHeight};
    QByteArray text;
    for (const double value : values)
        text += QByteArray::number(value, 'g', 15) + '\n';
    return text;
}

int CSurfaceMap::keyOf(qint32 tag) const
{
    const int key = keyByTag.value(tag, -1);
    return key >= 0 && key < keys.size() - 1 ? key : int(keys.size() - 1);
}

void CSurfaceMap::addChunk(const CChunkRows::row_t& row)
{
    const int count = row.nodeCount();
    if (count < 2)
        return;
    const QRectF& area = shown;
    double minLat = 90.0, maxLat = -90.0, minLon = 540.0, maxLon = -540.0;
    points.clear();
    // Longitudes in the turn around the map's middle, each node the short way
    // from the one before, so that a chunk across the 180th meridian is drawn
    // across it and not around the globe.
    double lon = 0.0, previous = 0.0;
    for (int k = 0; k < count; ++k) {
        const double lat = row.lat(k) / kE7;
        const double stored = row.lon(k) / kE7;
        lon = k == 0 ? lonInView(stored) : lon + lonStep(previous, stored);
        previous = stored;
        minLat = qMin(minLat, lat);
        maxLat = qMax(maxLat, lat);
        minLon = qMin(minLon, lon);
        maxLon = qMax(maxLon, lon);
        addPoint(points, pixelOf(lat, lon), k + 1 == count);
    }
    // The index bounds are rounded outward: test the exact box.
    if (maxLat < area.top() || minLat > area.bottom() || maxLon < area.left() || minLon > area.right())
        return;
    const int key = keyOf(row.tag);
    ++drawn;
    if (repeatsDot(key))
        return;
    addClipped(paths[key], 0.0);
    // A map of the whole turn shows the part of a chunk past one edge at the
    // other edge.
    if (area.width() >= 360.0 && (minLon < area.left() || maxLon > area.right()))
        addClipped(paths[key], (minLon < area.left() ? 360.0 : -360.0) * scaleX);
    ++pathChunks;
}

void CSurfaceMap::addClipped(QPainterPath& path, double shift) const
{
    // Each segment is cut to the map; a line goes on where its last segment
    // ended uncut.
    bool open = false;
    for (qsizetype k = 1; k < points.size(); ++k) {
        const QPointF end = points[k] + QPointF(shift, 0.0);
        QPointF from = points[k - 1] + QPointF(shift, 0.0), to = end;
        if (!CSegmentClipper::clip(from, to, clipArea)) {
            open = false;
            continue;
        }
        if (!open)
            path.moveTo(from);
        path.lineTo(to);
        open = to == end;
    }
}

bool CSurfaceMap::repeatsDot(int key)
{
    // A chunk within one pixel paints the same few pixels as any other such
    // chunk of its colour in that pixel. Zoomed out, thousands fall on one
    // pixel; only the first is stroked.
    const int x = int(std::floor(points[0].x()));
    const int y = int(std::floor(points[0].y()));
    if (x < 0 || y < 0 || x >= options.width || y >= mapHeight)
        return false;
    for (const QPointF& point : std::as_const(points)) {
        if (int(std::floor(point.x())) != x || int(std::floor(point.y())) != y)
            return false;
    }
    char& dot = dots[qsizetype(y) * options.width + x];
    if (dot == char(key + 1))
        return true;
    dot = char(key + 1);
    return false;
}

void CSurfaceMap::strokePaths(QPainter& painter)
{
    // One stroke per colour and batch: the stroker's set-up per call would
    // cost more than the few pixels of most chunks.
    const double lineWidth = qMax(2.0, options.width / 1000.0);
    for (qsizetype key = 0; key < paths.size(); ++key) {
        if (paths[key].isEmpty())
            continue;
        present[key] = true;
        painter.strokePath(paths[key], QPen(keys[key].colour, lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        paths[key].clear();
    }
    pathChunks = 0;
}

namespace {

// The legend flows in rows across the band: its title, then swatch and name
// of each entry, wrapped where the next would pass the right margin. Calls
// place for each item with its position, or only count the rows.
template <typename Place>
int flowLegend(const QString& title, const QList<CSurfaceMap::legend_t>& entries, const QFontMetrics& metrics, int width, int fontPixels,
               Place place)
{
    const int margin = fontPixels / 2 + 2;
    const int swatch = fontPixels;
    int x = margin, row = 0;
    place(-1, x, row);
    x += metrics.horizontalAdvance(title) + 2 * margin;
    for (qsizetype k = 0; k < entries.size(); ++k) {
        const int advance = swatch + margin + metrics.horizontalAdvance(entries[k].name);
        if (x > margin && x + advance > width - margin) {
            x = margin;
            ++row;
        }
        place(int(k), x, row);
        x += advance + 2 * margin;
    }
    return row + 1;
}

} // namespace

int CSurfaceMap::legendRows(const QList<legend_t>& items, const QFontMetrics& metrics) const
{
    const QString title = options.by == eByClass ? tr("surface class") : tr("way type");
    return flowLegend(title, items, metrics, options.width, fontPixels, [](int, int, int) {});
}

void CSurfaceMap::drawTitle(QPainter& painter) const
{
    const int margin = fontPixels / 2 + 2;
    painter.save();
    painter.setPen(kInk);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    const QRect line(margin, 0, options.width - 2 * margin, titleHeight);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(font).elidedText(options.title, Qt::ElideRight, line.width()));
    painter.restore();
}

void CSurfaceMap::drawLegend(QPainter& painter)
{
    entries.clear();
    for (qsizetype k = 0; k < keys.size(); ++k) {
        if (present[k])
            entries.append(keys[k]);
    }
    const QFontMetrics metrics(painter.font());
    const QString title = options.by == eByClass ? tr("surface class") : tr("way type");
    const int line = metrics.height();
    const int margin = fontPixels / 2 + 2;
    const int swatch = fontPixels;
    const int top = titleHeight + mapHeight + margin;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(kInk);
    flowLegend(title, entries, metrics, options.width, fontPixels, [&](int k, int x, int row) {
        const int y = top + row * line;
        if (k < 0) {
            painter.drawText(QRect(x, y, options.width, line), Qt::AlignLeft | Qt::AlignVCenter, title);
            return;
        }
        const QRect sample(x, y + (line - swatch) / 2, swatch, swatch);
        fillKey(painter, sample, entries[k]);
        painter.drawText(QRect(sample.right() + 1 + margin, y, options.width, line), Qt::AlignLeft | Qt::AlignVCenter, entries[k].name);
    });
    painter.restore();
}

void CSurfaceMap::drawScaleBar(QPainter& painter) const
{
    // Horizontal scale at the middle latitude, where the projection is true.
    const double midLat = shown.center().y();
    const double metresPerPixel = FlatEarth::metresPerDegreeLon(midLat) / scaleX;
    const double metres = roundLength(metresPerPixel * options.width / 5.0);
    const double pixels = metres / metresPerPixel;
    const QFontMetrics metrics(painter.font());
    const double margin = fontPixels / 2 + 2;
    const double y = picture.height() - margin - 1 - (attributionBelow ? metrics.height() : 0);
    const double tick = fontPixels / 2.0;

    painter.save();
    painter.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(margin, y), QPointF(margin + pixels, y));
    painter.drawLine(QPointF(margin, y), QPointF(margin, y - tick));
    painter.drawLine(QPointF(margin + pixels, y), QPointF(margin + pixels, y - tick));
    painter.drawText(QPointF(margin + 4, y - 4), lengthText(metres));
    painter.restore();
}

void CSurfaceMap::drawAttribution(QPainter& painter) const
{
    const QString text = attribution();
    const QFontMetrics metrics(painter.font());
    const int margin = fontPixels / 2 + 2;
    painter.save();
    painter.setPen(kInk);
    painter.drawText(QPointF(picture.width() - margin - metrics.horizontalAdvance(text), picture.height() - margin - 1), text);
    painter.restore();
}
