#ifndef CTRACKFILE_H
#define CTRACKFILE_H

#include "CSurfaceProfile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// A route or recorded track as route planners and devices export it, read
// into the polylines of a profile; lines without points are left out. Each
// point carries its time (UTC, with the fraction of a second written) and
// elevation where the format and the file give them, else NaN; a point
// without them is still a point.
//   GPX 1.0 and 1.1: each trkseg a polyline, waypoints ignored; each rte one
//     only in a file without track points, as a planner exports one route
//     both as a track and as a route. Times and elevations: <time> and
//     <ele>.
//   GeoJSON: LineString and MultiLineString geometries, bare, as a Feature
//     or in a FeatureCollection (other geometries ignored).
//     Times of a Feature's points: its "coordTimes", "times" or
//     "coordinateProperties" "times" property (per line of a
//     MultiLineString), as GIS tools write them; elevations: the third
//     coordinate.
//   TCX (Garmin's Training Center, activities and courses): each Track a
//     polyline of its trackpoints' positions, with <Time> and
//     <AltitudeMeters>.
//   KML: each LineString (in a MultiGeometry too) and each gx:Track a
//     polyline, points and polygons ignored; as with GPX, a file with
//     gx:Tracks leaves its LineStrings out. Times: a gx:Track's <when>s;
//     elevations: the third coordinate.
//   FIT (the binary activity and course files of GPS devices): the
//     positions of the record messages with their timestamp and
//     (enhanced) altitude, one polyline per file of a chained file and per
//     session of a file, so that no line joins two activities.
// Times are XML Schema's dateTime ("2026-06-01T10:00:07.5+02:00"; without a
// zone UTC). A time that is none (a date alone, a 31st of June) leaves its
// point without one; times that pair with no points one by one (a gx:Track
// or GeoJSON line with more or fewer times than points) are left out.
// Times are kept as the file gives them: a device's clock that steps back or
// repeats a second gives points whose times go back or repeat, which is no
// fault of the file.
// Any of them may be gzip-compressed. The format is the one the content
// shows (the root element of XML, '{' or '[' of JSON, the FIT header), else
// the one the name's suffix (before ".gz") names, else GPX.
//
// Errors name the file and, where the fault is in the text, its line and
// column from 1 ("FILE:LINE:COLUMN: ..."): for XML where the reader stands,
// just after the tag at fault or at the end of the text; for GeoJSON where
// the faulty value begins, with its path in the document. In a FIT file they
// give the byte offset of the message or field at fault ("FILE: at byte N:
// ..."), as they do for a fault in the compressed data. Positions in the
// text of a compressed file are those in the decompressed text. Only a
// regular file is read; one larger than kMaxBytes, also once decompressed,
// or compressed to less than a 250th of its size (a decompression bomb), is
// refused, and running out of memory is an error too. So is a file of more
// points than CSurfaceProfile::kMaxSamples, which no profile takes, one
// whose text holds a name, description, comment or other text of more than
// 1 MB (1,048,576 bytes; coordinates aside), an element of more than 256
// attributes or an XML entity declaration: the reading stops there, before
// its work grows with the file. A NUL byte, which no XML text may hold, is
// refused where it stands. A refused file leaves no polylines. No
// operation throws.
class CTrackFile
{
    Q_DECLARE_TR_FUNCTIONS(CTrackFile)

public:
    // The most bytes a track file may hold, also once decompressed (1 GiB).
    static constexpr qint64 kMaxBytes = qint64(1) << 30;

    bool read(const QString& path);
    // Parses data as if read from path, which only names it in errors.
    bool parse(const QString& path, const QByteArray& data);

    // The names of the formats read, as a user knows them ("GPX", ...).
    static QStringList formatNames();

    // The first name the file gives (GPX metadata, else that of the first
    // track or route taken; GeoJSON "name" property; the first TCX course's;
    // the KML document's, else its first placemark's with a line taken; the
    // first FIT course message's), else the file's base name.
    QString name() const { return trackName; }
    const QList<CSurfaceProfile::polyline_t>& polylines() const { return lines; }
    qint64 pointCount() const;
    QString errorString() const { return error; }

private:
    bool readFile(const QString& path, QByteArray& data);
    bool failOutOfMemory(const QString& path);
    void clear();

    QString trackName;
    QList<CSurfaceProfile::polyline_t> lines;
    QString error;
};

#endif // CTRACKFILE_H
