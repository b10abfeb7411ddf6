#ifndef CSURFACETRACKLINES_H
#define CSURFACETRACKLINES_H

#include "CSurface.h"
#include "CSurfaceProfile.h"

#include <QList>
#include <QtGlobal>

// The profile of a track as lines for a map: one line per stretch of one
// answer, a run of consecutive pieces with the same class, way type, label
// and answering way, or of pieces without data. A line follows the track's
// own points within its stretch (with their times and elevations) and
// begins and ends where the pieces that bound it do, placed on the track as
// the profile places its samples, with the time and elevation between the
// track's points there where both have them; so
// consecutive lines meet, and their lengths add up to the profile's length.
// Lines of separate polylines are not joined, and a polyline of no length
// has none.
class CSurfaceTrackLines
{
public:
    struct line_t
    {
        double from = 0.0; // metres along the track
        double to = 0.0;
        bool found = false;
        CSurface::info_t info; // meaningless without data
        qint64 way = 0; // 0 without data
        QList<CSurfaceProfile::point_t> points; // two or more
    };

    CSurfaceTrackLines() = delete;

    // The lines of a profile computed on these polylines; false, with no
    // lines, when memory runs out.
    static bool make(const CSurfaceProfile& profile, const QList<CSurfaceProfile::polyline_t>& polylines, QList<line_t>& lines);
};

#endif // CSURFACETRACKLINES_H
