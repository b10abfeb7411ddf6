#include "CKmlTrack.h"

#include "CTrackFile.h"
#include "CTrackTime.h"
#include "CXmlLimits.h"

#include <QBuffer>
#include <QXmlStreamReader>

namespace {

const QString kGx = QStringLiteral("http://www.google.com/kml/ext/2.2");

// Gives each whole tuple of a piece of text to take; the last one, when the
// text does not end in white space, is kept in pending for the next piece.
// A gx:coord is one tuple whose values white space separates: all its text
// is kept.
template <typename Take>
void splitTuples(QStringView text, QLatin1Char separator, QString& pending, const Take& take)
{
    if (separator == QLatin1Char(' ')) {
        pending += text;
        return;
    }
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = at;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        if (end == text.size()) {
            pending += text.sliced(at);
            return;
        }
        if (!pending.isEmpty()) {
            pending += text.sliced(at, end - at);
            take(pending);
            pending.clear();
        } else if (end > at) {
            take(text.sliced(at, end - at));
        }
        at = end + 1;
    }
}

} // namespace

const QList<QByteArrayView> CKmlTrack::kUnboundedTexts = {"coordinates", "coord"};

bool CKmlTrack::recognise(const QByteArray& data)
{
    return CTrackFormat::rootElement(data) == "kml";
}

bool CKmlTrack::parse(const QString& path, const QByteArray& data, CTrackFormat::track_t& track)
{
    return CKmlTrack(path, track).parseXml(data);
}

CKmlTrack::CKmlTrack(const QString& path, CTrackFormat::track_t& track)
    : path(path)
    , track(track)
{}

bool CKmlTrack::fail(const QXmlStreamReader& xml, const QString& message)
{
    track.error = CTrackFormat::xmlError(path, xml, message);
    return false;
}

bool CKmlTrack::parseXml(const QByteArray& data)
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
        return fail(xml, xml.hasError() ? xml.errorString() : CTrackFile::tr("not KML: no root element"));
    if (xml.name() != QLatin1String("kml"))
        return fail(xml, CTrackFile::tr("not KML: the root element is <%1>").arg(xml.name()));
    space = xml.namespaceUri().toString();
    const qint64 rootLine = xml.lineNumber(), rootColumn = xml.columnNumber() + 1;
    if (!readElements(xml))
        return false;
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return fail(xml, xml.errorString());
    const part_t& used = tracks.lines.isEmpty() ? lineStrings : tracks;
    if (used.lines.isEmpty()) {
        track.error = CTrackFormat::textError(path, rootLine, rootColumn, CTrackFile::tr("no <LineString> or <gx:Track> with points"));
        return false;
    }
    track.lines = used.lines;
    track.name = documentName.isEmpty() ? used.name : documentName;
    return true;
}

// Documents, folders, placemarks and multi-geometries nest to any depth: the
// elements are read one after another, so that no nesting deepens the stack.
bool CKmlTrack::readElements(QXmlStreamReader& xml)
{
    // Depths of the document and the placemark being read, whose <name>s
    // are wanted, and the lines there were when the placemark began.
    qint64 depth = 0, documentDepth = -1, placemarkDepth = -1;
    QString placemarkName;
    qsizetype lineStringsBefore = 0, tracksBefore = 0;
    while (depth >= 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // The name is taken at the end tag, since it may stand after the geometry. A placemark
            // without a name leaves the field empty, so a later named one with a line can still
            // fill it.
            if (depth == placemarkDepth) {
                if (lineStrings.name.isEmpty() && lineStrings.lines.size() > lineStringsBefore)
                    lineStrings.name = placemarkName;
                if (tracks.name.isEmpty() && tracks.lines.size() > tracksBefore)
                    tracks.name = placemarkName;
                placemarkDepth = -1;
            }
            // Compared before the decrement: a Document just below the root has depth 1, and its
            // end tag arrives at depth 1. The root's own end tag takes depth from 0 to -1, which
            // ends the loop.
            if (depth-- == documentDepth)
                documentDepth = -1;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const bool ours = xml.namespaceUri() == space, gx = xml.namespaceUri() == kGx;
        if (ours && xml.name() == QLatin1String("LineString")) {
            if (!readLineString(xml))
                return false;
        } else if ((ours || gx) && xml.name() == QLatin1String("Track")) {
            if (!readTrack(xml))
                return false;
        } else if (ours && xml.name() == QLatin1String("name") && (depth == documentDepth || depth == placemarkDepth)) {
            const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).simplified();
            if (depth == placemarkDepth)
                placemarkName = text;
            else if (documentName.isEmpty())
                documentName = text;
        } else if (!ours && !gx) {
            // Elements of the gx namespace are not skipped here but entered below, which is how a
            // Track inside a gx:MultiTrack is reached.
            xml.skipCurrentElement();
        } else {
            ++depth;
            if (ours && xml.name() == QLatin1String("Document")) {
                documentDepth = depth;
            } else if (ours && xml.name() == QLatin1String("Placemark")) {
                placemarkDepth = depth;
                placemarkName.clear();
                lineStringsBefore = lineStrings.lines.size();
                tracksBefore = tracks.lines.size();
            }
        }
    }
    return !xml.hasError() || fail(xml, xml.errorString());
}

// <coordinates>: "longitude,latitude[,altitude]" tuples apart by white space.
bool CKmlTrack::readLineString(QXmlStreamReader& xml)
{
    CSurfaceProfile::polyline_t line;
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri() != space || xml.name() != QLatin1String("coordinates")) {
            xml.skipCurrentElement();
        } else if (!readPoints(xml, QLatin1Char(','), line)) {
            return false;
        }
    }
    if (xml.hasError())
        return fail(xml, xml.errorString());
    if (!line.isEmpty())
        lineStrings.lines.append(line);
    return true;
}

// <gx:coord>s: "longitude latitude[ altitude]" each, and the <when>s
// beside them, one per coord in the same order.
bool CKmlTrack::readTrack(QXmlStreamReader& xml)
{
    const QString trackSpace = xml.namespaceUri().toString();
    CSurfaceProfile::polyline_t line;
    QList<double> times;
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri() == space && xml.name() == QLatin1String("when")) {
            times.append(CTrackTime::parse(xml.readElementText(QXmlStreamReader::SkipChildElements)));
        } else if (xml.namespaceUri() != trackSpace || xml.name() != QLatin1String("coord")) {
            xml.skipCurrentElement();
        } else if (!readPoints(xml, QLatin1Char(' '), line)) {
            return false;
        }
    }
    if (xml.hasError())
        return fail(xml, xml.errorString());
    // Times that do not pair with the coords one by one belong to no point.
    if (times.size() == line.size()) {
        for (qsizetype i = 0; i < line.size(); ++i)
            line[i].time = times[i];
    }
    if (!line.isEmpty())
        tracks.lines.append(line);
    return true;
}

// The points of the element's text, tuples apart by white space, their
// values by the separator, read from the text as the XML reader gives it:
// a tuple that a comment cuts is joined again. A fault is reported just
// after the start tag.
bool CKmlTrack::readPoints(QXmlStreamReader& xml, QLatin1Char separator, CSurfaceProfile::polyline_t& line)
{
    const qint64 lineNumber = xml.lineNumber(), column = xml.columnNumber() + 1;
    QString pending; // the start of a tuple the last piece of text ended in
    QString fault;
    const auto take = [&](QStringView tuple) {
        if (!fault.isEmpty())
            return;
        if (!track.countPoint())
            fault = CTrackFormat::tooManyPoints();
        else
            fault = readPoint(tuple, separator, line);
    };
    for (int depth = 0; depth >= 0 && fault.isEmpty();) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Characters && depth == 0) {
            splitTuples(xml.text(), separator, pending, take);
        } else if (token == QXmlStreamReader::Invalid) {
            return fail(xml, xml.errorString());
        }
    }
    if (separator == QLatin1Char(' '))
        take(pending.simplified());
    else if (!pending.isEmpty())
        take(pending);
    if (!fault.isEmpty()) {
        track.error = CTrackFormat::textError(path, lineNumber, column, fault);
        return false;
    }
    return true;
}

// Appends the point of one tuple; else gives the fault.
QString CKmlTrack::readPoint(QStringView tuple, QLatin1Char separator, CSurfaceProfile::polyline_t& line)
{
    const QList<QStringView> values = tuple.split(separator);
    bool lonOk = false, latOk = false;
    const double lon = values.size() == 2 || values.size() == 3 ? values[0].toDouble(&lonOk) : 0.0;
    const double lat = lonOk ? values[1].toDouble(&latOk) : 0.0;
    if (!latOk)
        return separator == QLatin1Char(',') ? CTrackFile::tr("\"%1\" is not longitude,latitude[,altitude]").arg(tuple)
                                             : CTrackFile::tr("\"%1\" is not longitude latitude [altitude]").arg(tuple);
    CSurfaceProfile::point_t point{lat, lon};
    if (!point.isValid())
        return CTrackFile::tr("a point at longitude %1, latitude %2: latitudes lie from -90 to 90, longitudes from -180 to 180")
            .arg(lon)
            .arg(lat);
    if (values.size() == 3)
        point.elevation = CTrackFormat::number(values[2]);
    line.append(point);
    return QString();
}
