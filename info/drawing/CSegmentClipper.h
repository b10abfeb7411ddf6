#ifndef CSEGMENTCLIPPER_H
#define CSEGMENTCLIPPER_H

#include <QPointF>
#include <QRectF>

// Cuts a straight segment to a rectangle (Liang-Barsky), so that a painter
// never strokes the part of a line that lies far outside its picture: a
// damaged node thousands of kilometres away would cost the stroker time in
// proportion to that length.
class CSegmentClipper
{
public:
    CSegmentClipper() = delete;

    // Moves a and b onto the part of the segment inside the rectangle, edges
    // included, keeping its direction; false, and both unchanged, when no
    // part of it lies inside.
    static bool clip(QPointF& a, QPointF& b, const QRectF& rect);
};

#endif // CSEGMENTCLIPPER_H
