#ifndef CTRACKFORMAT_H
#define CTRACKFORMAT_H

#include "CSurfaceProfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The track formats CTrackFile reads, one row each: its name, the test that
// claims a file for it and the parser that reads it. A new format is a new
// file with its parser plus a row of the table in CTrackFormat.cpp.
class CTrackFormat
{
public:
    // What a parser gives: the lines with points, the first name the file
    // gives (empty when it gives none) and, for a refused file, the error,
    // which begins with the file's path.
    struct track_t
    {
        QList<CSurfaceProfile::polyline_t> lines;
        QString name;
        QString error;
    };

    struct format_t
    {
        const char* name;
        bool (*recognise)(const QByteArray& data, const QString& path);
        bool (*parse)(const QString& path, const QByteArray& data, track_t& track);
    };

    // The rows in the order they are asked; the last one claims every file.
    static const QList<format_t>& formats();
    static const format_t& formatOf(const QByteArray& data, const QString& path);

    // The comparisons are false for NaN.
    static bool validPoint(double lat, double lon) { return lat >= -90.0 && lat <= 90.0 && lon >= -180.0 && lon <= 180.0; }
};

#endif // CTRACKFORMAT_H
