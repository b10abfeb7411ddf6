#ifndef CGPXTRACK_H
#define CGPXTRACK_H

#include "CTrackFormat.h"

class QXmlStreamReader;

// GPX 1.0 and 1.1: each trkseg a line or, in a file without track points,
// each rte, its points with their <ele> and <time> where they have them;
// waypoints and elements of other namespaces ignored. The name is
// the file's own (metadata, or the top in GPX 1.0), else the first track's,
// else the first route's, of the lines taken.
//
// Files as devices and planners write them are read by CGpxScanner; what it
// does not know, and every faulty file, by QXmlStreamReader, whose errors
// give the line and column where it stands, just after the tag at fault or
// at the end of the text.
class CGpxTrack
{
public:
    // The tracks' or the routes' lines, and the first name among them.
    struct part_t
    {
        QList<CSurfaceProfile::polyline_t> lines;
        QString name;
    };

    // What a GPX file holds, before the tracks or the routes are taken.
    struct gpx_t
    {
        QString fileName; // of the metadata, or at the top in GPX 1.0
        part_t tracks;
        part_t routes;
        qint64 points = 0; // of tracks and routes alike

        bool countPoint() { return ++points <= CTrackFormat::kMaxPoints; }
    };

    // A file whose root element is <gpx>.
    static bool recognise(const QByteArray& data);
    static bool parse(const QString& path, const QByteArray& data, CTrackFormat::track_t& track);
    // The elements whose texts are points (CXmlLimits).
    static const QList<QByteArrayView> kUnboundedTexts;
    // A point's <ele> and <time>, NaN where the text is none: the scanner
    // and the XML reader read them alike.
    static double elevationOf(QStringView text);
    static double timeOf(QStringView text);

    // The reading by QXmlStreamReader alone, which the scanner's must equal.
    static bool parseWithXmlReader(const QString& path, const QByteArray& data, CTrackFormat::track_t& track);

private:
    CGpxTrack(const QString& path, CTrackFormat::track_t& track);

    bool parseXml(const QByteArray& data);
    bool readGpx(QXmlStreamReader& xml);
    bool readTrack(QXmlStreamReader& xml);
    bool readPoints(QXmlStreamReader& xml, const QString& pointElement, part_t& part);
    bool readPointChildren(QXmlStreamReader& xml, const QString& space, CSurfaceProfile::point_t& point);
    void takeName(QXmlStreamReader& xml, QString& name);
    static bool takeParts(const gpx_t& gpx, CTrackFormat::track_t& track);
    bool failXml(const QXmlStreamReader& xml, const QString& message);

    const QString& path;
    CTrackFormat::track_t& track;
    gpx_t gpx;
};

#endif // CGPXTRACK_H
