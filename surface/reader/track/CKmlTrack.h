#ifndef CKMLTRACK_H
#define CKMLTRACK_H

#include "CTrackFormat.h"

class QXmlStreamReader;

// KML: each <LineString> a line (in a MultiGeometry too) and each recorded
// <gx:Track> (also in a gx:MultiTrack, or KML 2.3's <Track>) a line of its
// coordinates (with the times of its <when>s), wherever they stand in
// documents and folders; a third coordinate is the elevation. Points and
// polygons are left out. As with GPX, a file with recorded tracks leaves
// its LineStrings out: exporters write the same track as both. The name is
// the document's, else that of the first placemark with a line taken.
// Errors give the line and column just after the tag at fault, for
// coordinates that of the element that holds them.
class CKmlTrack
{
public:
    // A file whose root element is <kml>.
    static bool recognise(const QByteArray& data);
    static bool parse(const QString& path, const QByteArray& data, CTrackFormat::track_t& track);
    // The elements whose texts are points (CXmlLimits).
    static const QList<QByteArrayView> kUnboundedTexts;

private:
    // The LineStrings' or the tracks' lines, and the name of the first
    // placemark that holds one.
    struct part_t
    {
        QList<CSurfaceProfile::polyline_t> lines;
        QString name;
    };

    CKmlTrack(const QString& path, CTrackFormat::track_t& track);

    bool parseXml(const QByteArray& data);
    bool readElements(QXmlStreamReader& xml);
    bool readLineString(QXmlStreamReader& xml);
    bool readTrack(QXmlStreamReader& xml);
    bool readPoints(QXmlStreamReader& xml, QLatin1Char separator, CSurfaceProfile::polyline_t& line);
    static QString readPoint(QStringView tuple, QLatin1Char separator, CSurfaceProfile::polyline_t& line);
    bool fail(const QXmlStreamReader& xml, const QString& message);

    const QString& path;
    CTrackFormat::track_t& track;
    QString space;
    part_t lineStrings;
    part_t tracks;
    QString documentName;
};

#endif // CKMLTRACK_H
