#ifndef CSURFACETRACKLAYER_H
#define CSURFACETRACKLAYER_H

#include "CLineSimplifier.h"
#include "CSurfaceProfile.h"

#include <QCoreApplication>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

class CSurfaceMap;
class QPainter;
class QPen;

// A track drawn over a CSurfaceMap: each stretch of its profile in the colour
// of its surface class (no data in the no-data grey) inside a thin dark
// casing, so that it stands apart from the chunks without hiding what lies
// under it; a dot where the distance starts and a mark with its distance at
// every multiple of a step.
//
// The line is stroked in small batches of points, every segment cut to the
// map first and thinned to the map's pixels (CLineSimplifier), each stretch
// still starting and ending exactly where its colour changes: the cost
// follows the pixels the track covers, not its points (a rasterizer's cost
// for one path grows faster than its length where the path crosses itself
// often).
class CSurfaceTrackLayer
{
    Q_DECLARE_TR_FUNCTIONS(CSurfaceTrackLayer)

public:
    struct style_t
    {
        double line = 3.0; // pixels, the coloured line inside the casing
        int fontPixels = 12; // of the marks' labels
        double markStep = 1000.0; // metres from one mark to the next
    };

    // The painter draws in the map's pixels (those of pixelOf).
    void draw(QPainter& painter, const CSurfaceMap& map, const QList<CSurfaceProfile::polyline_t>& polylines,
              const CSurfaceProfile& profile, const style_t& style);

private:
    struct mark_t
    {
        QPointF at; // map pixels
        double metres = 0.0;
    };

    struct piece_t
    {
        int key = -1; // surface class, -1 for no data
        qsizetype begin = 0; // into points
        qsizetype end = 0;
    };

    void collect(const CSurfaceMap& map, const QList<CSurfaceProfile::polyline_t>& polylines, const CSurfaceProfile& profile,
                 double markStep);
    void addSegment(int key, QPointF from, QPointF to);
    void strokePieces(QPainter& painter, double width, bool casing) const;
    // The pieces of one key, or all of them, in batches of points.
    void strokeKey(QPainter& painter, const QPen& pen, std::optional<int> key) const;
    void drawMarks(QPainter& painter, const QPointF& start, const style_t& style) const;

    QRectF clipArea; // map pixels, a little beyond the map
    QRectF mapArea;
    QList<QPointF> points;
    QList<piece_t> pieces;
    bool open = false; // the last piece goes on from its last point
    CLineSimplifier simplifier{0.0};
    QList<mark_t> markList;
};

#endif // CSURFACETRACKLAYER_H
