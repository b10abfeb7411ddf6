#include "CSurfaceTrackGpx.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QXmlStreamWriter>

namespace {

const QString kGpx11 = QStringLiteral("http://www.topografix.com/GPX/1/1");

QString degrees(double value)
{
    return QString::number(value, 'f', 7);
}

QString metres(double value)
{
    return QString::number(value, 'f', 1);
}

void writeAnswer(QXmlStreamWriter& xml, const CSurfaceTrackLines::line_t& line)
{
    const QString ns = QString::fromLatin1(CSurfaceTrackGpx::kNamespace);
    xml.writeStartElement(kGpx11, QStringLiteral("extensions"));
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
    for (const CSurfaceProfile::point_t& point : line.points) {
        xml.writeEmptyElement(kGpx11, QStringLiteral("trkpt"));
        xml.writeAttribute(QStringLiteral("lat"), degrees(point.lat));
        xml.writeAttribute(QStringLiteral("lon"), degrees(point.lon));
    }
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
    if (xml.hasError()) {
        error = out.errorString();
        return false;
    }
    return true;
}
