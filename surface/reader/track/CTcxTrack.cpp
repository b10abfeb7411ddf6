/*
 * Turns the text of a TCX file into lines of points with times and elevations. One XML reader is
 * handed down from the walk over the elements to track, trackpoint and position. Each of these
 * steps starts with its element's start tag just read and, on success, leaves the reader on the
 * matching end tag, which the depth count of the walk relies on. A failure writes track.error and
 * returns false, and the callers pass that straight up. The root's namespace has to be stored
 * before the walk begins, as elements are compared with it.
 */
#include "CTcxTrack.h"

#include "CTrackFile.h"
#include "CTrackTime.h"
#include "CXmlLimits.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <limits>
#include <optional>

// Empty because each coordinate has an element of its own: no text grows with the number of
// points, so the byte limit holds for them all.
const QList<QByteArrayView> CTcxTrack::kUnboundedTexts = {};

bool CTcxTrack::recognise(const QByteArray& data)
{
    return CTrackFormat::rootElement(data) == "TrainingCenterDatabase";
}

bool CTcxTrack::parse(const QString& path, const QByteArray& data, CTrackFormat::track_t& track)
{
    return CTcxTrack(path, track).parseXml(data);
}

CTcxTrack::CTcxTrack(const QString& path, CTrackFormat::track_t& track)
    : path(path)
    , track(track)
{}

bool CTcxTrack::fail(const QXmlStreamReader& xml, const QString& message)
{
    track.error = CTrackFormat::xmlError(path, xml, message);
    return false;
}

bool CTcxTrack::parseXml(const QByteArray& data)
{
    if (!CXmlLimits::check(path, data, kUnboundedTexts, track.error))
        return false;
    // Read through a device, the reader decodes a few kilobytes at a time,
    // not the whole text at once.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&buffer);
    if (!xml.readNextStartElement())
        return fail(xml, xml.hasError() ? xml.errorString() : CTrackFile::tr("not TCX: no root element"));
    // name() leaves out a prefix, so <x:TrainingCenterDatabase> passes here as it does in
    // recognise().
    if (xml.name() != QLatin1String("TrainingCenterDatabase"))
        return fail(xml, CTrackFile::tr("not TCX: the root element is <%1>").arg(xml.name()));
    // A copy, since the view that namespaceUri() gives does not outlast the next read.
    space = xml.namespaceUri().toString();
    // Kept for the error below: when the lack of points is known, the reader stands at the end of
    // the document.
    const qint64 rootLine = xml.lineNumber(), rootColumn = xml.columnNumber() + 1;
    if (!readTracks(xml))
        return false;
    // The walk stops at the root's end tag. Reading on lets the reader report what may not follow
    // it, such as a second root element.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return fail(xml, xml.errorString());
    if (track.lines.isEmpty()) {
        track.error = CTrackFormat::textError(path, rootLine, rootColumn, CTrackFile::tr("no <Trackpoint> with a <Position>"));
        return false;
    }
    return true;
}

// Activities, laps, courses and multisport sessions hold their tracks at
// different depths: every element of the file's namespace is looked into,
// one after another, so that no nesting, however deep, deepens the stack.
bool CTcxTrack::readTracks(QXmlStreamReader& xml)
{
    // depth counts the open elements below the root, whose own end tag takes it to -1 and ends the
    // loop. With <Courses> at 1 and <Course> at 2, courseDepth is 2, so a <Name> met at depth 2 is
    // the course's own and one inside a lap, at 3, is not.
    qint64 depth = 0, courseDepth = -1;
    while (depth >= 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (depth-- == courseDepth)
                courseDepth = -1;
        } else if (token != QXmlStreamReader::StartElement) {
            continue;
        } else if (xml.namespaceUri() != space) {
            // This branch, like the two after it, consumes the element with its end tag, so depth
            // stays as it was.
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("Track")) {
            if (!readTrack(xml))
                return false;
        } else if (depth == courseDepth && xml.name() == QLatin1String("Name")) {
            // Read even when a name is known, to move past the element. A blank name leaves the
            // place to a later course.
            const QString name = xml.readElementText(QXmlStreamReader::SkipChildElements).simplified();
            if (track.name.isEmpty())
                track.name = name;
        } else {
            ++depth;
            if (xml.name() == QLatin1String("Course"))
                courseDepth = depth;
        }
    }
    return !xml.hasError() || fail(xml, xml.errorString());
}

bool CTcxTrack::readTrack(QXmlStreamReader& xml)
{
    CSurfaceProfile::polyline_t line;
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri() != space || xml.name() != QLatin1String("Trackpoint")) {
            xml.skipCurrentElement();
            continue;
        }
        if (!readTrackpoint(xml, line))
            return false;
    }
    if (xml.hasError())
        return fail(xml, xml.errorString());
    // A track without any position adds no line, so an empty list means a file without points.
    if (!line.isEmpty())
        track.lines.append(line);
    return true;
}

// A trackpoint's time and altitude may stand before or after its position;
// one without a position is left out.
bool CTcxTrack::readTrackpoint(QXmlStreamReader& xml, CSurfaceProfile::polyline_t& line)
{
    std::optional<CSurfaceProfile::point_t> point;
    double time = std::numeric_limits<double>::quiet_NaN(), elevation = time;
    while (xml.readNextStartElement()) {
        const bool ours = xml.namespaceUri() == space;
        if (ours && xml.name() == QLatin1String("Position")) {
            // A second <Position> in the same trackpoint starts afresh and replaces the first.
            point.emplace();
            if (!readPosition(xml, *point))
                return false;
        } else if (ours && xml.name() == QLatin1String("Time")) {
            // An unreadable time or altitude becomes NaN and the point stays, whereas an
            // unreadable position refuses the file.
            time = CTrackTime::parse(xml.readElementText(QXmlStreamReader::SkipChildElements));
        } else if (ours && xml.name() == QLatin1String("AltitudeMeters")) {
            elevation = CTrackFormat::number(xml.readElementText(QXmlStreamReader::SkipChildElements));
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        return fail(xml, xml.errorString());
    if (!point)
        return true;
    // Counted once a position is known, so trackpoints without one use up nothing of the limit.
    if (!track.countPoint())
        return fail(xml, CTrackFormat::tooManyPoints());
    point->time = time;
    point->elevation = elevation;
    line.append(*point);
    return true;
}

bool CTcxTrack::readPosition(QXmlStreamReader& xml, CSurfaceProfile::point_t& point)
{
    // The place of the start tag, as the values are judged when the reader is already at the end
    // tag.
    const qint64 lineNumber = xml.lineNumber(), column = xml.columnNumber() + 1;
    std::optional<QString> lat, lon;
    while (xml.readNextStartElement()) {
        const bool ours = xml.namespaceUri() == space;
        if (ours && xml.name() == QLatin1String("LatitudeDegrees"))
            lat = xml.readElementText(QXmlStreamReader::SkipChildElements);
        else if (ours && xml.name() == QLatin1String("LongitudeDegrees"))
            lon = xml.readElementText(QXmlStreamReader::SkipChildElements);
        else
            xml.skipCurrentElement();
    }
    if (xml.hasError())
        return fail(xml, xml.errorString());
    if (!lat || !lon) {
        track.error = CTrackFormat::textError(path, lineNumber, column,
                                              CTrackFile::tr("a <Position> without <LatitudeDegrees> or <LongitudeDegrees>"));
        return false;
    }
    bool latOk = false, lonOk = false;
    const double latitude = lat->trimmed().toDouble(&latOk), longitude = lon->trimmed().toDouble(&lonOk);
    if (!latOk || !lonOk || !CSurfaceProfile::point_t{latitude, longitude}.isValid()) {
        track.error = CTrackFormat::textError(
            path, lineNumber, column,
            CTrackFile::tr("a <Position> at latitude %1, longitude %2: latitudes lie from -90 to 90, longitudes from -180 to 180")
                .arg(lat->trimmed(), lon->trimmed()));
        return false;
    }
    point.lat = latitude;
    point.lon = longitude;
    return true;
}
