/*
 * Draws the chunks of a surface database that fall into an area given in degrees as a picture
 * coloured by surface class or way type, with a legend, a scale bar and a data credit. The size is
 * checked first, then colour keys, scales and tile edges are set up, and drawTile queries and
 * paints the area one tile at a time, so that only one tile's chunks are held at once. Painting
 * also records which keys were used, so the legend has to follow the tiles. The legend in turn
 * sets the font that the scale bar and the credit reuse.
 */
#include "CSurfaceMap.h"

#include "CSurfaceDb.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPointF>

#include <cmath>

namespace {

constexpr double kDegree = 0.017453292519943295; // radians
constexpr double kMetresPerDegree = 111194.92664455873; // along a meridian
// Enough rows for a tile to amortise its query, few enough that a tile of
// the densest area stays within some megabytes.
constexpr qint64 kChunksPerTile = 50000;
// Caps a picture at 64 x 64 = 4096 queries; beyond that, tiles get fuller instead of more
// numerous.
constexpr int kMaxTilesPerSide = 64;

const QColor kBackground(255, 255, 255);
const QColor kInk(33, 33, 33);

QString tr(const char* text)
{
    return QCoreApplication::translate("CSurfaceMap", text);
}

// 1, 2 or 5 times a power of ten, the largest not above the given length.
double roundLength(double metres)
{
    // The length must be above zero for the logarithm. For 340 the power is 100: 500 is too long,
    // 200 fits and is returned. For 150 neither fits, which leaves the power itself, 100.
    const double power = std::pow(10.0, std::floor(std::log10(metres)));
    for (double step : {5.0, 2.0}) {
        if (step * power <= metres)
            return step * power;
    }
    return power;
}

QString lengthText(double metres)
{
    return metres >= 1000.0 ? tr("%1 km").arg(metres / 1000.0) : tr("%1 m").arg(metres);
}

} // namespace

qint64 CSurfaceMap::heightFor(const QRectF& area, int width)
{
    // A degree of longitude shrinks with the cosine of the latitude, taken here at the middle of
    // the area; top() is the lowest latitude, not the highest. An area 2 degrees wide and 1 high,
    // centred on 60 north, measures 2 x 0.5 = 1 across, so a width of 2000 gives a height of 2000.
    const double ground = area.width() * std::cos((area.top() + area.height() / 2.0) * kDegree);
    // Written as negations so that NaN is turned away along with empty areas, before the division.
    if (!(area.height() > 0.0) || !(ground > 0.0))
        return 0;
    return qMax<qint64>(1, std::llround(width * area.height() / ground));
}

bool CSurfaceMap::render(CSurfaceDb& db, const QHash<int, CSurface::info_t>& infoByTag, const options_t& settings)
{
    options = settings;
    const qint64 height = heightFor(options.area, options.width);
    // Checked while the height still has 64 bits, since a tall, narrow area can give more than an
    // int holds; the narrowing to int comes only afterwards.
    if (height < kMinSide || height > kMaxSide || options.width < kMinSide || options.width > kMaxSide) {
        error = tr("the picture would be %1 x %2 pixels; each side must lie between %3 and %4.")
                    .arg(options.width)
                    .arg(height)
                    .arg(kMinSide)
                    .arg(kMaxSide);
        return false;
    }

    // One key per colour; the last takes the chunks whose tag has no row.
    keys.clear();
    // Keys are appended in the order of the enum values, so a class or way type value is also its
    // index in keys and present.
    const bool byClass = options.by == eByClass;
    const int named = byClass ? 4 : 8;
    for (int k = 0; k < named; ++k) {
        if (byClass)
            keys.append({CSurface::classColor(CSurface::class_e(k)), CSurface::className(CSurface::class_e(k))});
        else
            keys.append({CSurface::wayTypeColor(CSurface::waytype_e(k)), CSurface::wayTypeName(CSurface::waytype_e(k))});
    }
    keys.append({CSurface::wayTypeColor(CSurface::waytype_e(-1)), tr("no data")});
    present = QList<bool>(keys.size(), false);
    keyByTag.clear();
    for (auto it = infoByTag.cbegin(); it != infoByTag.cend(); ++it)
        keyByTag.insert(it.key(), byClass ? int(it->surfaceClass) : int(it->waytype));

    picture = QImage(options.width, int(height), QImage::Format_RGB32);
    picture.fill(kBackground);
    // Pixels per degree, kept apart for the two axes because a degree of longitude and one of
    // latitude differ on the ground.
    scaleX = options.width / options.area.width();
    scaleY = height / options.area.height();
    // A width of 2000 gives 18 pixels; 1000 would give 9 and is raised to 10.
    fontPixels = qBound(10, options.width / 110, 36);

    // Tiles sized by the share of the database's chunks the area is expected
    // to hold; an even spread is assumed, a dense spot only makes a tile fuller.
    const QRectF dbBox = db.boundingBox();
    const QRectF overlap = dbBox.intersected(options.area);
    // A database box without extent would mean dividing by zero; all chunks then count as
    // expected.
    const double share = dbBox.width() * dbBox.height() > 0.0
                             ? overlap.width() * overlap.height() / (dbBox.width() * dbBox.height())
                             : 1.0;
    const qint64 expected = std::llround(db.chunkCount() * qMin(1.0, share));
    // With 1,000,000 chunks and a quarter of the box covered, 250,000 are expected: the root of 5
    // is 2.24, which makes 3 tiles a side. With no chunks expected there is still one tile.
    const int side = qBound(1, int(std::ceil(std::sqrt(double(expected) / kChunksPerTile))), kMaxTilesPerSide);
    lonEdges.clear();
    latEdges.clear();
    for (int i = 0; i <= side; ++i) {
        // The last edge is copied rather than computed, so rounding cannot leave a strip at the
        // border outside the tiles.
        lonEdges.append(i == side ? options.area.right() : options.area.left() + options.area.width() * i / side);
        latEdges.append(i == side ? options.area.bottom() : options.area.top() + options.area.height() * i / side);
    }

    drawn = 0;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            // On a failed query drawTile has set the error, and the picture keeps only the tiles
            // painted so far.
            if (!drawTile(db, painter, column, row))
                return false;
        }
    }
    drawLegend(painter);
    drawScaleBar(painter);
    drawAttribution(painter);
    return true;
}

int CSurfaceMap::keyOf(qint32 tag) const
{
    // A tag without a row reads as -1 and ends on the last key, as does a value beyond the named
    // ones. By class there are 5 keys, so 0 to 3 pass and anything else becomes 4.
    const int key = keyByTag.value(tag, -1);
    return key >= 0 && key < keys.size() - 1 ? key : int(keys.size() - 1);
}

bool CSurfaceMap::drawTile(CSurfaceDb& db, QPainter& painter, int column, int row)
{
    QList<CSurfaceDb::chunk_t> chunks;
    if (!db.query(latEdges[row], latEdges[row + 1], lonEdges[column], lonEdges[column + 1], chunks)) {
        error = db.errorString();
        return false;
    }
    // 2 pixels up to a picture width of 2000, then growing with it: 4 pixels at 4000.
    const double lineWidth = qMax(2.0, options.width / 1000.0);
    const QRectF& area = options.area;
    QList<QPointF> points;
    for (const CSurfaceDb::chunk_t& chunk : std::as_const(chunks)) {
        const qsizetype count = chunk.nodes.size() / 2;
        if (count < 2)
            continue;
        // The limits start reversed, so the first node replaces all four.
        double minLat = 90.0, maxLat = -90.0, minLon = 180.0, maxLon = -180.0;
        points.resize(count);
        for (qsizetype k = 0; k < count; ++k) {
            // Latitude and longitude alternate in the list, in units of 1e-7 degree: 515000000
            // stands for 51.5.
            const double lat = chunk.nodes[2 * k] / 1e7;
            const double lon = chunk.nodes[2 * k + 1] / 1e7;
            minLat = qMin(minLat, lat);
            maxLat = qMax(maxLat, lat);
            minLon = qMin(minLon, lon);
            maxLon = qMax(maxLon, lon);
            // Latitude grows northwards but pixel rows grow downwards, so y is measured from
            // bottom(), the highest latitude. Nodes outside the area get coordinates off the
            // picture, where the painter clips the line.
            points[k] = QPointF((lon - area.left()) * scaleX, (area.bottom() - lat) * scaleY);
        }
        // The index bounds are rounded outward: test the exact box.
        if (maxLat < area.top() || minLat > area.bottom() || maxLon < area.left() || minLon > area.right())
            continue;
        // A chunk belongs to the tile holding the corner of its box nearest to
        // the area's minimum, clamped into the area. That corner lies in the
        // chunk's box, so the owner's query always returns the chunk, and it
        // is drawn once however many tiles it crosses.
        const double cornerLat = qMax(minLat, area.top());
        const double cornerLon = qMax(minLon, area.left());
        int ownerRow = 0, ownerColumn = 0;
        // A corner on an edge belongs to the tile that starts there: with edges 0, 1, 2 and 3, a
        // latitude of 1.0 is in row 1. The bound stops at the last tile, so 3.0 falls into row 2
        // and not past the end.
        while (ownerRow + 1 < latEdges.size() - 1 && cornerLat >= latEdges[ownerRow + 1])
            ++ownerRow;
        while (ownerColumn + 1 < lonEdges.size() - 1 && cornerLon >= lonEdges[ownerColumn + 1])
            ++ownerColumn;
        if (ownerRow != row || ownerColumn != column)
            continue;

        const int key = keyOf(chunk.tag);
        // Only chunks about to be painted get here, so those merely returned by the query add
        // nothing to the legend.
        present[key] = true;
        painter.setPen(QPen(keys[key].colour, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(points.constData(), int(count));
        ++drawn;
    }
    return true;
}

void CSurfaceMap::drawLegend(QPainter& painter)
{
    entries.clear();
    for (qsizetype k = 0; k < keys.size(); ++k) {
        if (present[k])
            entries.append(keys[k]);
    }
    QFont font = painter.font();
    font.setPixelSize(fontPixels);
    // Set before save(), so that restore() does not undo it for the drawings that follow.
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QString title = options.by == eByClass ? tr("surface class") : tr("way type");
    const int line = metrics.height();
    const int margin = fontPixels / 2 + 2;
    const int swatch = fontPixels;
    int textWidth = metrics.horizontalAdvance(title);
    for (const legend_t& entry : std::as_const(entries))
        textWidth = qMax(textWidth, swatch + margin + metrics.horizontalAdvance(entry.name));
    // One line more than there are entries, for the title.
    const QRect box(margin, margin, textWidth + 2 * margin, int(entries.size() + 1) * line + 2 * margin);

    painter.save();
    // Keeps the one pixel frame and the swatches sharp; restore() brings antialiasing back.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kInk, 1));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(box);
    int y = box.top() + margin;
    painter.drawText(QRect(box.left() + margin, y, textWidth, line), Qt::AlignLeft | Qt::AlignVCenter, title);
    for (const legend_t& entry : std::as_const(entries)) {
        y += line;
        const QRect sample(box.left() + margin, y + (line - swatch) / 2, swatch, swatch);
        painter.fillRect(sample, entry.colour);
        // QRect::right() is the last pixel inside the rectangle, hence the + 1.
        painter.drawText(QRect(sample.right() + 1 + margin, y, textWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                         entry.name);
    }
    painter.restore();
}

void CSurfaceMap::drawScaleBar(QPainter& painter) const
{
    // Horizontal scale at the middle latitude, where the projection is true.
    const double midLat = options.area.top() + options.area.height() / 2.0;
    const double metresPerPixel = kMetresPerDegree * std::cos(midLat * kDegree) / scaleX;
    // Aims at a fifth of the picture's width. Rounding down keeps at least 40 percent of that, so
    // the bar takes between 8 and 20 percent of the width.
    const double metres = roundLength(metresPerPixel * options.width / 5.0);
    const double pixels = metres / metresPerPixel;
    const QFontMetrics metrics(painter.font());
    const double margin = fontPixels / 2 + 2;
    const double y = picture.height() - margin - 1;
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
    const QString text = tr("Data © OpenStreetMap contributors");
    const QFontMetrics metrics(painter.font());
    const int margin = fontPixels / 2 + 2;
    painter.save();
    painter.setPen(kInk);
    // Text drawn at a point starts there on its baseline, so its width is subtracted to make it
    // end at the right margin.
    painter.drawText(QPointF(picture.width() - margin - metrics.horizontalAdvance(text), picture.height() - margin - 1),
                     text);
    painter.restore();
}
