#ifndef CGPXTRACK_H
#define CGPXTRACK_H

#include "CTrackFormat.h"

class QXmlStreamReader;

// GPX 1.0 and 1.1: each trkseg and each rte a line, waypoints and elements
// of other namespaces ignored. Errors give the line and column where the
// XML reader stands, just after the tag at fault or at the end of the text.
class CGpxTrack
{
public:
    // Every file that no other format claims is read as GPX.
    static bool recognise(const QByteArray& data, const QString& path);
    static bool parse(const QString& path, const QByteArray& data, CTrackFormat::track_t& track);

private:
    CGpxTrack(const QString& path, CTrackFormat::track_t& track);

    bool parseXml(const QByteArray& data);
    bool readGpx(QXmlStreamReader& xml);
    bool readTrack(QXmlStreamReader& xml);
    bool readPoints(QXmlStreamReader& xml, const QString& pointElement);
    void takeName(QXmlStreamReader& xml);
    bool failXml(const QXmlStreamReader& xml, const QString& message);

    const QString& path;
    CTrackFormat::track_t& track;
};

#endif // CGPXTRACK_H
