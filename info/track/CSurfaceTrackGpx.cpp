/*
 * Streams track lines to a device as a GPX 1.1 document: write opens the root and its one trk,
 * writeSegment adds a trkseg for each line, and writeEndDocument closes what is still open.
 * Elements are written by namespace, GPX for the structure and kNamespace for the answers, so both
 * are declared before the root element starts. Numbers are formatted here in fixed notation and
 * not left to a default that could give an exponent.
 */
#include "CSurfaceTrackGpx.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QIODevice>
#include <QXmlStreamWriter>

namespace {

const QString kGpx11 = QStringLiteral("http://www.topografix.com/GPX/1/1");

QString degrees(double value)
{
    // The format f keeps a value such as 0.0000001 from being written as 1e-07.
    return QString::number(value, 'f', 7);
}

QString metres(double value)
{
    return QString::number(value, 'f', 1);
}

// Centimetres and finer as the input gives them, without an exponent, which
// GPX's decimal does not allow.
QString elevation(double value)
{
    // 12.340 becomes 12.34 and 100.000 becomes 100: the decimal point stops the loop, so the zeros
    // before it stay.
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A value such as -0.0001 is rounded to -0.000 and stripped to -0.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// UTC, to the millisecond where the time has a fraction.
QString timeText(double seconds)
{
    // Rounded before the fraction is tested, so 1.9996 s becomes 2000 ms and is printed as a whole
    // second.
    const qint64 milliseconds = qRound64(seconds * 1000.0);
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
    return time.toString(milliseconds % 1000 == 0 ? Qt::ISODate : Qt::ISODateWithMs);
}

void writePoint(QXmlStreamWriter& xml, const CSurfaceProfile::point_t& point)
{
    // A point with neither value is written as an empty element, which takes no end; a
    // writeEndElement for it would close the trkseg around it instead.
    const bool children = point.hasElevation() || point.hasTime();
    if (children)
        xml.writeStartElement(kGpx11, QStringLiteral("trkpt"));
    else
        xml.writeEmptyElement(kGpx11, QStringLiteral("trkpt"));
    xml.writeAttribute(QStringLiteral("lat"), degrees(point.lat));
    xml.writeAttribute(QStringLiteral("lon"), degrees(point.lon));
    // GPX orders a point's children: ele before time.
    if (point.hasElevation())
        xml.writeTextElement(kGpx11, QStringLiteral("ele"), elevation(point.elevation));
    if (point.hasTime())
        xml.writeTextElement(kGpx11, QStringLiteral("time"), timeText(point.time));
    if (children)
        xml.writeEndElement();
}

void writeAnswer(QXmlStreamWriter& xml, const CSurfaceTrackLines::line_t& line)
{
    const QString ns = QString::fromLatin1(CSurfaceTrackGpx::kNamespace);
    xml.writeStartElement(kGpx11, QStringLiteral("extensions"));
    // For a line without data, way and info tell nothing, so the missing elements are what marks
    // it; from and to are still written.
    if (line.found) {
        xml.writeTextElement(ns, QStringLiteral("way"), QString::number(line.way));
        xml.writeTextElement(ns, QStringLiteral("label"), CSurface::labelKey(line.info.label));
        xml.writeTextElement(ns, QStringLiteral("class"), CSurface::classKey(line.info.surfaceClass));
        xml.writeTextElement(ns, QStringLiteral("waytype"), CSurface::wayTypeKey(line.info.waytype));
        xml.writeTextElement(ns, QStringLiteral("color"), CSurface::classColor(line.info.surfaceClass).name(QColor::HexRgb).toUpper());
    }
    xml.writeTextElement(ns, QStringLiteral("from"), metres(line.from));
    xml.writeTextElement(ns, QStringLiteral("to"), metres(line.to));
    xml.writeEndElement();
}

void writeSegment(QXmlStreamWriter& xml, const CSurfaceTrackLines::line_t& line)
{
    xml.writeStartElement(kGpx11, QStringLiteral("trkseg"));
    for (const CSurfaceProfile::point_t& point : line.points)
        writePoint(xml, point);
    writeAnswer(xml, line);
    xml.writeEndElement();
}

} // namespace

bool CSurfaceTrackGpx::write(const QString& name, const QList<CSurfaceTrackLines::line_t>& lines, QIODevice& out, QString& error)
{
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(kGpx11);
    xml.writeNamespace(QString::fromLatin1(kNamespace), QStringLiteral("surface"));
    xml.writeStartElement(kGpx11, QStringLiteral("gpx"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("creator"),
                       QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion());
    xml.writeStartElement(kGpx11, QStringLiteral("trk"));
    xml.writeTextElement(kGpx11, QStringLiteral("name"), name);
    for (const CSurfaceTrackLines::line_t& line : lines)
        writeSegment(xml, line);
    xml.writeEndDocument();
    // The writer keeps its error status once a write has failed, so one test after the last
    // element covers the whole document.
    if (xml.hasError()) {
        error = out.errorString();
        return false;
    }
    return true;
}
