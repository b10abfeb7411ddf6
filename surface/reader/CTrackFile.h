#ifndef CTRACKFILE_H
#define CTRACKFILE_H

#include "CSurfaceProfile.h"

#include <QCoreApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// A route or recorded track as route planners and devices export it, read
// into the polylines of a profile; lines without points are left out.
//   GPX 1.0 and 1.1: each trkseg a polyline, waypoints ignored; each rte one
//     only in a file without track points, as a planner exports one route
//     both as a track and as a route.
//   GeoJSON: LineString and MultiLineString geometries, bare, as a Feature
//     or in a FeatureCollection (other geometries ignored).
//   TCX (Garmin's Training Center, activities and courses): each Track a
//     polyline of its trackpoints' positions.
//   KML: each LineString (in a MultiGeometry too) and each gx:Track a
//     polyline, points and polygons ignored; as with GPX, a file with
//     gx:Tracks leaves its LineStrings out.
//   FIT (the binary activity and course files of GPS devices): the
//     positions of the record messages, one polyline per file.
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
// is refused, and running out of memory is an error too. A refused file
// leaves no polylines. No operation throws.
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
