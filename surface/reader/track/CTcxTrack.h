#ifndef CTCXTRACK_H
#define CTCXTRACK_H

#include "CTrackFormat.h"

class QXmlStreamReader;

// Garmin's Training Center files (TCX), activities and courses alike: each
// <Track> a line of the positions of its <Trackpoint>s, wherever it stands,
// with their <Time> and <AltitudeMeters> where they have them;
// trackpoints without a position (the receiver had no fix) are left out, as
// is every other position (a lap's begin and end). The name is the first
// course's. Errors give the line and column where the XML reader stands.
class CTcxTrack
{
public:
    // A file whose root element is <TrainingCenterDatabase>.
    static bool recognise(const QByteArray& data);
    static bool parse(const QString& path, const QByteArray& data, CTrackFormat::track_t& track);
    // The elements whose texts are points (CXmlLimits).
    static const QList<QByteArrayView> kUnboundedTexts;

private:
    CTcxTrack(const QString& path, CTrackFormat::track_t& track);

    bool parseXml(const QByteArray& data);
    bool readTracks(QXmlStreamReader& xml);
    bool readTrack(QXmlStreamReader& xml);
    bool readTrackpoint(QXmlStreamReader& xml, CSurfaceProfile::polyline_t& line);
    bool readPosition(QXmlStreamReader& xml, CSurfaceProfile::point_t& point);
    bool fail(const QXmlStreamReader& xml, const QString& message);

    const QString& path;
    CTrackFormat::track_t& track;
    QString space;
};

#endif // CTCXTRACK_H
