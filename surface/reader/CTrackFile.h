#ifndef CTRACKFILE_H
#define CTRACKFILE_H

#include "CSurfaceProfile.h"

#include <QCoreApplication>
#include <QByteArray>
#include <QList>
#include <QString>

class QXmlStreamReader;

// A route or recorded track as route planners and devices export it, read
// into the polylines of a profile: GPX 1.0 and 1.1 (each trkseg and each rte
// a polyline, waypoints ignored) and GeoJSON LineString and MultiLineString
// geometries, bare, as a Feature or in a FeatureCollection (other
// geometries ignored); lines without points are left out. A file whose
// first character (after a byte order mark) is '{' or '[', or whose name
// ends in .json or .geojson, is read as GeoJSON, any other as GPX.
//
// Errors name the file and, where the fault is in the text, its line and
// column from 1 ("FILE:LINE:COLUMN: ..."): for GPX where the XML reader
// stands, just after the tag at fault or at the end of the text; for GeoJSON
// where the faulty value begins, with its path in the document. A refused
// file leaves no polylines. No operation throws.
class CTrackFile
{
    Q_DECLARE_TR_FUNCTIONS(CTrackFile)

public:
    bool read(const QString& path);
    // Parses data as if read from path, which only names it in errors.
    bool parse(const QString& path, const QByteArray& data);

    // The first name the file gives (GPX metadata, track or route; GeoJSON
    // "name" property), else the file's base name.
    QString name() const { return trackName; }
    const QList<CSurfaceProfile::polyline_t>& polylines() const { return lines; }
    qint64 pointCount() const;
    QString errorString() const { return error; }

private:
    bool parseGpx(const QByteArray& data);
    bool readGpx(QXmlStreamReader& xml);
    bool readTrack(QXmlStreamReader& xml);
    bool readPoints(QXmlStreamReader& xml, const QString& pointElement);
    void takeName(QXmlStreamReader& xml);
    bool failXml(const QXmlStreamReader& xml, const QString& message);

    bool parseGeoJson(const QByteArray& data);

    QString filePath;
    QString trackName;
    QList<CSurfaceProfile::polyline_t> lines;
    QString error;
};

#endif // CTRACKFILE_H
