#ifndef CSURFACEPROFILE_H
#define CSURFACEPROFILE_H

#include "CSurface.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>

class CSurfaceLookup;

// The surface along a route: what a reader answers at evenly spaced points
// of one or more polylines, and how many metres of them lie on each surface
// class, way type and label.
//
// The rule, which hosts may rely on: each segment of a polyline, of length L
// by CSurfaceDb::distance, is cut into n = max(1, ceil(L / step)) equal
// pieces, each sampled at its midpoint (linear in latitude and longitude, the
// short way across the 180th meridian). A sample takes lookupCell, else
// lookupNearest within the radius, else it has no data; it stands for its
// piece's length. Polylines are not joined: nothing is counted between the
// end of one and the start of the next, and the distance along goes on where
// the previous one ended.
//
// A profile uses the reader it is given, so it runs in that reader's thread.
// No operation throws: a failure gives false and an error text.
class CSurfaceProfile
{
    Q_DECLARE_TR_FUNCTIONS(CSurfaceProfile)

public:
    enum lookup_e : qint8 { eLookupNone = 0, eLookupCell = 1, eLookupNearest = 2 };

    struct point_t
    {
        double lat = 0.0;
        double lon = 0.0;

        // On the globe: latitude within ±90, longitude within ±180 degrees;
        // false for NaN, where every comparison is false.
        bool isValid() const { return lat >= -90.0 && lat <= 90.0 && lon >= -180.0 && lon <= 180.0; }
    };
    using polyline_t = QList<point_t>;

    struct options_t
    {
        double step = 10.0; // metres, the spacing of the cell votes
        double radius = 25.0; // metres, of the nearest-way lookup
    };

    struct sample_t
    {
        double distance = 0.0; // metres along, at the midpoint of the piece
        double length = 0.0; // metres of the piece it stands for
        point_t position;
        lookup_e lookup = eLookupNone;
        CSurface::info_t info; // meaningless for eLookupNone
        qint64 way = 0; // OSM way id of the answer, 0 for eLookupNone
    };

    // A run of samples of one class, or of samples without data.
    struct stretch_t
    {
        double from = 0.0; // metres along
        double to = 0.0;
        bool found = false;
        CSurface::class_e surfaceClass = CSurface::eClassUnknown;
    };

    // A profile of more samples would take more than 400 MB; so many are
    // asked for only by a step far below what the votes resolve (10,000 km
    // at 1 m).
    static constexpr qint64 kMaxSamples = 10000000;

    // Takes the place of an earlier result; on failure the result is empty.
    // options_t{} gives the defaults.
    // The lookup is one database or several read as one.
    bool compute(CSurfaceLookup& lookup, const QList<polyline_t>& polylines, const options_t& options);

    const QList<sample_t>& samples() const { return sampleList; }
    // In order along the route; pieces of length 0 start none.
    const QList<stretch_t>& stretches() const { return stretchList; }
    // Metres in all, and per value of those samples that have data.
    double length() const { return total; }
    double noDataLength() const { return noData; }
    const QMap<CSurface::class_e, double>& classLengths() const { return byClass; }
    const QMap<CSurface::waytype_e, double>& wayTypeLengths() const { return byWayType; }
    const QMap<CSurface::label_e, double>& labelLengths() const { return byLabel; }
    QString errorString() const { return error; }

private:
    void clear();
    bool checkInput(const QList<polyline_t>& polylines, const options_t& options, qint64& sampleCount);
    void sampleSegment(CSurfaceLookup& lookup, const point_t& from, const point_t& to, const options_t& options);
    void addTotals();

    QList<sample_t> sampleList;
    QList<stretch_t> stretchList;
    double total = 0.0;
    double noData = 0.0;
    QMap<CSurface::class_e, double> byClass;
    QMap<CSurface::waytype_e, double> byWayType;
    QMap<CSurface::label_e, double> byLabel;
    QString error;
};

#endif // CSURFACEPROFILE_H
