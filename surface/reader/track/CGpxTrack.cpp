/*
 * Fills a gpx_t from the file and reduces it to one track_t. parse tries the byte scanner first
 * and falls back to QXmlStreamReader, and both ways end in takeParts, which picks the lines and
 * the name. On the XML way the read methods descend with the elements and share the gpx member;
 * each reads its element through to the end tag, so that the caller's loop goes on at the next
 * sibling. A step that fails sets track.error and returns false, which the callers pass up
 * unchanged.
 */
#include "CGpxTrack.h"

#include "CGpxScanner.h"
#include "CTrackFile.h"
#include "CTrackTime.h"
#include "CXmlLimits.h"

#include <QBuffer>
#include <QXmlStreamReader>

namespace {

const QString kGpx10 = QStringLiteral("http://www.topografix.com/GPX/1/0");
const QString kGpx11 = QStringLiteral("http://www.topografix.com/GPX/1/1");

} // namespace

// Empty, as GPX keeps its coordinates in lat and lon attributes, not in one long text as KML's
// <coordinates> does.
const QList<QByteArrayView> CGpxTrack::kUnboundedTexts = {};

bool CGpxTrack::recognise(const QByteArray& data)
{
    return CTrackFormat::rootElement(data) == "gpx";
}

bool CGpxTrack::parse(const QString& path, const QByteArray& data, CTrackFormat::track_t& track)
{
    // Local, so what a declined scan has half filled is dropped: the XML reader fills the gpx of
    // its own CGpxTrack. A scan without points goes on to it too, for the error with its position.
    gpx_t gpx;
    if (CGpxScanner::scan(data, gpx) && takeParts(gpx, track))
        return true;
    return parseWithXmlReader(path, data, track);
}

bool CGpxTrack::parseWithXmlReader(const QString& path, const QByteArray& data, CTrackFormat::track_t& track)
{
    // takeParts may have set a name here before it found no lines.
    track = CTrackFormat::track_t();
    return CGpxTrack(path, track).parseXml(data);
}

// Keeps references only: path and track must outlive the object.
CGpxTrack::CGpxTrack(const QString& path, CTrackFormat::track_t& track)
    : path(path)
    , track(track)
{}

// Returns false always, so that a caller can report and leave in one return statement.
bool CGpxTrack::failXml(const QXmlStreamReader& xml, const QString& message)
{
    track.error = CTrackFormat::xmlError(path, xml, message);
    return false;
}

bool CGpxTrack::parseXml(const QByteArray& data)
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
        return failXml(xml, xml.hasError() ? xml.errorString() : CTrackFile::tr("not GPX: no root element"));
    if (xml.name() != QLatin1String("gpx"))
        return failXml(xml, CTrackFile::tr("not GPX: the root element is <%1>").arg(xml.name()));
    const QStringView space = xml.namespaceUri();
    // A root without a namespace is taken as well.
    if (!space.isEmpty() && space != kGpx10 && space != kGpx11)
        return failXml(xml, CTrackFile::tr("not GPX 1.0 or 1.1: namespace %1").arg(space));
    // Noted now, because the reader stands at the end of the text by the time the lack of points
    // is known. Its columns count from 0, hence the 1 added.
    const qint64 rootLine = xml.lineNumber(), rootColumn = xml.columnNumber() + 1;
    if (!readGpx(xml))
        return false;
    // Whatever follows the root must still be well-formed.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return failXml(xml, xml.errorString());
    if (!takeParts(gpx, track)) {
        track.error = CTrackFile::tr("%1:%2:%3: no track or route points").arg(path).arg(rootLine).arg(rootColumn);
        return false;
    }
    return true;
}

bool CGpxTrack::readGpx(QXmlStreamReader& xml)
{
    // A copy, since the view given by the reader need not outlast the next read. Children must be
    // in the root's own namespace: a GPX 1.1 <trk> under a 1.0 root is skipped.
    const QString space = xml.namespaceUri().toString();
    // Each branch must use up the child's end tag, or the loop would take it for the parent's and
    // stop early. The loop also ends on an XML error, so this is checked after it.
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri() != space) {
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("metadata")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("name") && xml.namespaceUri() == space)
                    takeName(xml, gpx.fileName);
                else
                    xml.skipCurrentElement();
            }
        } else if (xml.name() == QLatin1String("name")) {
            takeName(xml, gpx.fileName);
        } else if (xml.name() == QLatin1String("trk")) {
            if (!readTrack(xml))
                return false;
        } else if (xml.name() == QLatin1String("rte")) {
            if (!readPoints(xml, QStringLiteral("rtept"), gpx.routes))
                return false;
        } else {
            xml.skipCurrentElement();
        }
    }
    return !xml.hasError() || failXml(xml, xml.errorString());
}

// Tracks are not kept apart: a <trk> with two segments and another with one give three lines in
// gpx.tracks.
bool CGpxTrack::readTrack(QXmlStreamReader& xml)
{
    const QString space = xml.namespaceUri().toString();
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri() == space && xml.name() == QLatin1String("name")) {
            takeName(xml, gpx.tracks.name);
        } else if (xml.namespaceUri() == space && xml.name() == QLatin1String("trkseg")) {
            if (!readPoints(xml, QStringLiteral("trkpt"), gpx.tracks))
                return false;
        } else {
            xml.skipCurrentElement();
        }
    }
    return !xml.hasError() || failXml(xml, xml.errorString());
}

// The children of a trkseg or an rte: its points, and an rte's name.
bool CGpxTrack::readPoints(QXmlStreamReader& xml, const QString& pointElement, part_t& part)
{
    const QString space = xml.namespaceUri().toString();
    CSurfaceProfile::polyline_t line;
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri() != space) {
            xml.skipCurrentElement();
        } else if (xml.name() == pointElement) {
            const QXmlStreamAttributes attributes = xml.attributes();
            // Asked for first, so that a missing attribute is not reported as an unreadable
            // number.
            if (!attributes.hasAttribute(QLatin1String("lat")) || !attributes.hasAttribute(QLatin1String("lon")))
                return failXml(xml, CTrackFile::tr("a <%1> without lat or lon").arg(pointElement));
            bool latOk = false, lonOk = false;
            const double lat = attributes.value(QLatin1String("lat")).toDouble(&latOk);
            const double lon = attributes.value(QLatin1String("lon")).toDouble(&lonOk);
            if (!latOk || !lonOk || !CSurfaceProfile::point_t{lat, lon}.isValid())
                return failXml(xml, CTrackFile::tr("a <%1> at lat %2, lon %3: latitudes lie from -90 to 90, longitudes from -180 to 180")
                                        .arg(pointElement, attributes.value(QLatin1String("lat")), attributes.value(QLatin1String("lon"))));
            // Counted before the point is stored, and for routes that takeParts may later leave
            // out.
            if (!gpx.countPoint())
                return failXml(xml, CTrackFormat::tooManyPoints());
            CSurfaceProfile::point_t point{lat, lon};
            if (!readPointChildren(xml, space, point))
                return false;
            line.append(point);
        } else if (xml.name() == QLatin1String("name")) {
            takeName(xml, part.name);
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        return failXml(xml, xml.errorString());
    // An empty segment adds no line, so that in takeParts a part without lines is a part without
    // points.
    if (!line.isEmpty())
        part.lines.append(line);
    return true;
}

// A point's <ele> and <time>; the last of each counts, as in the scanner.
bool CGpxTrack::readPointChildren(QXmlStreamReader& xml, const QString& space, CSurfaceProfile::point_t& point)
{
    while (xml.readNextStartElement()) {
        // Direct children alone count: an <ele> within <extensions> is skipped along with it.
        const bool ours = xml.namespaceUri() == space;
        if (ours && xml.name() == QLatin1String("ele"))
            point.elevation = elevationOf(xml.readElementText(QXmlStreamReader::SkipChildElements));
        else if (ours && xml.name() == QLatin1String("time"))
            point.time = timeOf(xml.readElementText(QXmlStreamReader::SkipChildElements));
        else
            xml.skipCurrentElement();
    }
    return !xml.hasError() || failXml(xml, xml.errorString());
}

double CGpxTrack::elevationOf(QStringView text)
{
    return CTrackFormat::number(text);
}

double CGpxTrack::timeOf(QStringView text)
{
    return CTrackTime::parse(text);
}

// Reads the text even when a name is already set, as the element must be used up. White space is
// trimmed and its runs become single spaces; a blank name ends up empty and leaves the place to
// the next one.
void CGpxTrack::takeName(QXmlStreamReader& xml, QString& name)
{
    const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).simplified();
    if (name.isEmpty())
        name = text;
}

// A planner exports one route both as a track and as a route: with track
// points, the routes are left out, so that no way is counted twice. False
// when neither holds a point.
bool CGpxTrack::takeParts(const gpx_t& gpx, CTrackFormat::track_t& track)
{
    // Chosen by lines, not by names: a named <trk> without points beside a filled <rte> gives the
    // route's lines and the route's name, unless the file has its own.
    const part_t& used = gpx.tracks.lines.isEmpty() ? gpx.routes : gpx.tracks;
    track.lines = used.lines;
    track.name = gpx.fileName.isEmpty() ? used.name : gpx.fileName;
    return !track.lines.isEmpty();
}
