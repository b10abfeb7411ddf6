#include "CSurfaceTrackLayer.h"

#include "CSegmentClipper.h"
#include "CSurfaceDb.h"
#include "CSurfaceMap.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

namespace {

// Points of one stroke. The rasterizer's cost for one path grows with the
// square of its edges that cross one scanline, and a dense track crosses
// itself at every few points: on a walk of 300,000 points over 1.5 km²,
// batches of 32 draw in 40 % of the time of batches of 2048, and smaller
// ones gain little more.
constexpr qsizetype kPointsPerStroke = 32;
// A point this close to the line drawn in its place moves an edge of a line
// several pixels wide by less than its shading shows; a long track has
// several points in every pixel of a small map.
constexpr double kTolerancePixels = 0.5;

const QColor kCasing(15, 15, 15);
const QColor kInk(33, 33, 33);
const QColor kPaper(255, 255, 255);

QColor keyColour(int key)
{
    return key < 0 ? CSurfaceMap::noDataColour() : CSurface::classColor(CSurface::class_e(key));
}

// Exact at both ends, so that the pieces of one segment and the segments of
// one line meet on the same pixel position.
QPointF along(const QPointF& from, const QPointF& to, double share)
{
    return share <= 0.0 ? from : share >= 1.0 ? to : from + share * (to - from);
}

} // namespace

void CSurfaceTrackLayer::draw(QPainter& painter, const CSurfaceMap& map, const QList<CSurfaceProfile::polyline_t>& polylines,
                              const CSurfaceProfile& profile, const style_t& style)
{
    const double casing = style.line + 2.0 * qMax(1.5, style.line / 4.0);
    mapArea = QRectF(QPointF(0.0, 0.0), QSizeF(map.mapRect().size()));
    clipArea = mapArea.adjusted(-casing, -casing, casing, casing);
    collect(map, polylines, profile, style.markStep);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Every casing under every line: where the track crosses itself, and
    // where one batch meets the next, the coloured line runs on unbroken.
    strokePieces(painter, casing, true);
    strokePieces(painter, style.line, false);
    if (!polylines.isEmpty() && !polylines.first().isEmpty()) {
        const CSurfaceProfile::point_t& first = polylines.first().first();
        const QPointF start = map.pixelOf(first.lat, map.lonInView(first.lon));
        painter.setPen(QPen(kPaper, style.line / 2.0));
        painter.setBrush(kCasing);
        painter.drawEllipse(start, 2.0 * style.line, 2.0 * style.line);
        drawMarks(painter, start, style);
    }
    painter.restore();
}

void CSurfaceTrackLayer::collect(const CSurfaceMap& map, const QList<CSurfaceProfile::polyline_t>& polylines,
                                 const CSurfaceProfile& profile, double markStep)
{
    points.clear();
    pieces.clear();
    markList.clear();
    simplifier = CLineSimplifier(kTolerancePixels);
    const QList<CSurfaceProfile::stretch_t>& stretches = profile.stretches();
    // A map of the whole turn of longitudes shows a segment across its edge
    // at both edges.
    const double turn = map.shownArea().width() >= 360.0 ? map.pixelOf(0.0, 360.0).x() - map.pixelOf(0.0, 0.0).x() : 0.0;
    qsizetype stretch = 0;
    double at = 0.0; // metres along, counted as the profile counts them
    double nextMark = markStep;
    for (const CSurfaceProfile::polyline_t& line : polylines) {
        open = false;
        // Each segment the short way from where the one before ended, moved
        // back into the map's turn when it left it.
        double lon = line.isEmpty() ? 0.0 : line.first().lon;
        for (qsizetype i = 1; i < line.size(); ++i) {
            const CSurfaceProfile::point_t &a = line[i - 1], &b = line[i];
            const double fromLon = map.lonInView(lon);
            lon = fromLon + CSurfaceMap::lonStep(a.lon, b.lon);
            const QPointF from = map.pixelOf(a.lat, fromLon), to = map.pixelOf(b.lat, lon);
            const double length = CSurfaceDb::distance(a.lat, a.lon, b.lat, b.lon);
            // One piece per stretch of the profile the segment runs through.
            double share = 0.0;
            while (share < 1.0) {
                while (stretch + 1 < stretches.size() && stretches[stretch].to <= at + share * length)
                    ++stretch;
                int key = -1;
                double end = 1.0;
                if (stretch < stretches.size()) {
                    key = stretches[stretch].found ? int(stretches[stretch].surfaceClass) : -1;
                    if (stretch + 1 < stretches.size() && length > 0.0)
                        end = qMin(1.0, (stretches[stretch].to - at) / length);
                }
                const QPointF pieceFrom = along(from, to, share), pieceTo = along(from, to, end);
                addSegment(key, pieceFrom, pieceTo);
                if (turn > 0.0 && (qMax(pieceFrom.x(), pieceTo.x()) > mapArea.right() || qMin(pieceFrom.x(), pieceTo.x()) < 0.0)) {
                    const QPointF shift(pieceFrom.x() < 0.0 || pieceTo.x() < 0.0 ? turn : -turn, 0.0);
                    open = false;
                    addSegment(key, pieceFrom + shift, pieceTo + shift);
                    open = false;
                }
                // The stretch ended within the segment: the next piece is the
                // next stretch's, whatever the rounding of its boundary.
                if (end < 1.0)
                    ++stretch;
                share = end;
            }
            for (; length > 0.0 && nextMark <= at + length; nextMark += markStep) {
                QPointF mark = along(from, to, (nextMark - at) / length);
                if (turn > 0.0 && mark.x() > mapArea.right())
                    mark.rx() -= turn;
                else if (turn > 0.0 && mark.x() < 0.0)
                    mark.rx() += turn;
                markList.append({mark, nextMark});
            }
            at += length;
        }
    }
}

void CSurfaceTrackLayer::addSegment(int key, QPointF from, QPointF to)
{
    const QPointF end = to;
    if (!CSegmentClipper::clip(from, to, clipArea)) {
        open = false;
        return;
    }
    if (!open || pieces.last().key != key) {
        pieces.append({key, points.size(), points.size()});
        simplifier.begin(points, from);
    }
    simplifier.add(points, to);
    pieces.last().end = points.size();
    open = to == end;
}

void CSurfaceTrackLayer::strokePieces(QPainter& painter, double width, bool casing) const
{
    // The casing is one colour; the lines are stroked colour by colour in
    // the order of their keys, so that where two overlap the higher key lies
    // on top, the same in every run and however the pieces fall into
    // batches.
    if (casing) {
        strokeKey(painter, QPen(kCasing, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin), std::nullopt);
        return;
    }
    QList<int> keys;
    for (const piece_t& piece : pieces) {
        if (!keys.contains(piece.key))
            keys.append(piece.key);
    }
    std::sort(keys.begin(), keys.end());
    for (const int key : std::as_const(keys))
        strokeKey(painter, QPen(keyColour(key), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin), key);
}

void CSurfaceTrackLayer::strokeKey(QPainter& painter, const QPen& pen, std::optional<int> key) const
{
    QPainterPath path;
    qsizetype count = 0;
    for (const piece_t& piece : pieces) {
        if (key && piece.key != *key)
            continue;
        path.moveTo(points[piece.begin]);
        for (qsizetype k = piece.begin + 1; k < piece.end; ++k) {
            path.lineTo(points[k]);
            // A long piece goes on in the next batch from the same point.
            if (++count >= kPointsPerStroke) {
                painter.strokePath(path, pen);
                path.clear();
                path.moveTo(points[k]);
                count = 0;
            }
        }
    }
    if (!path.isEmpty())
        painter.strokePath(path, pen);
}

void CSurfaceTrackLayer::drawMarks(QPainter& painter, const QPointF& start, const style_t& style) const
{
    QFont font = painter.font();
    font.setPixelSize(style.fontPixels);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    const double radius = qMax(2.5, style.line * 0.9);
    const double gap = radius + 2.0;
    // A mark whose dot or label would touch one drawn before (or the start)
    // is left out: a track that comes back past itself keeps its labels
    // readable.
    QList<QRectF> taken{QRectF(start, start).adjusted(-2.0 * style.line, -2.0 * style.line, 2.0 * style.line, 2.0 * style.line)};
    const auto isFree = [&](const QRectF& box) {
        for (const QRectF& other : std::as_const(taken)) {
            if (box.intersects(other))
                return false;
        }
        return true;
    };
    for (const mark_t& mark : markList) {
        if (!mapArea.contains(mark.at))
            continue;
        const QString label = tr("%1 km").arg(mark.metres / 1000.0);
        QRectF box(mark.at.x() + gap, mark.at.y() - gap - metrics.height(), metrics.horizontalAdvance(label), metrics.height());
        if (box.right() > mapArea.right())
            box.moveRight(mark.at.x() - gap);
        if (box.top() < 0.0)
            box.moveTop(mark.at.y() + gap);
        const QRectF dot(mark.at - QPointF(radius, radius), QSizeF(2.0 * radius, 2.0 * radius));
        if (!isFree(box) || !isFree(dot))
            continue;
        taken << box << dot;
        painter.setPen(QPen(kCasing, qMax(1.0, style.line / 3.0)));
        painter.setBrush(kPaper);
        painter.drawEllipse(mark.at, radius, radius);
        // Ink on a white halo, legible over any colour of the map.
        QPainterPath text;
        text.addText(box.left(), box.top() + metrics.ascent(), font, label);
        painter.strokePath(text, QPen(kPaper, qMax(2.0, style.fontPixels / 5.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(text, kInk);
    }
}
