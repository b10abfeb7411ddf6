#ifndef CTRACKTIME_H
#define CTRACKTIME_H

#include <QByteArrayView>
#include <QStringView>

// The times the text formats write, XML Schema's dateTime as GPX, TCX, KML
// and the GeoJSON of GIS tools have it: "2026-06-01T10:00:07.25Z",
// "2026-06-01T12:00:07+02:00". A time without a zone is taken as UTC, which
// GPX prescribes and devices write. White space around the text is allowed.
class CTrackTime
{
public:
    CTrackTime() = delete;

    // Seconds since 1970-01-01T00:00:00Z with the fraction written; NaN for
    // a text that is no such time (a date alone, a day beyond its month), so
    // that the point is kept without its time.
    static double parse(QStringView text);
    // The same of ASCII text, as it stands in a file.
    static double parse(QByteArrayView text);

    // Seconds since 1970 of a day in the proleptic Gregorian calendar.
    static double daySeconds(int year, int month, int day);
};

#endif // CTRACKTIME_H
