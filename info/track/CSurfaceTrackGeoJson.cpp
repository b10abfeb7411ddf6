/*
 * Turns track lines into GeoJSON features and leaves the frame around them to CGeoJsonWriter.
 * write makes a whole file of one track, while append adds lines to a writer that its caller has
 * set up and must finish. Each feature takes fixed steps: begin it, append its coordinates, begin
 * its properties, append them, end it.
 */
#include "CSurfaceTrackGeoJson.h"

#include "CGeoJsonWriter.h"
#include "SurfaceDbFormat.h"

#include <QIODevice>

#include <cmath>

namespace {

// Rounds to the nearest unit; a bare cast would turn 2.9999 into 2 instead of 3.
qint32 toE7(double degrees)
{
    return qint32(std::lround(degrees * SurfaceDbFormat::kE7));
}

void appendCoordinates(QByteArray& out, const CSurfaceTrackLines::line_t& line)
{
    out += '[';
    for (qsizetype k = 0; k < line.points.size(); ++k) {
        if (k)
            out += ',';
        CGeoJsonWriter::appendPosition(out, toE7(line.points[k].lat), toE7(line.points[k].lon));
    }
    out += ']';
}

void appendProperties(QByteArray& out, const CSurfaceTrackLines::line_t& line, const QString& file)
{
    // Without data line.info has no meaning and way is 0, so the values taken from them are
    // replaced below; from and to hold for such a line too.
    const bool found = line.found;
    // The comma after the name is written here, so "way" can follow in the same form with or
    // without a file.
    if (!file.isEmpty()) {
        out += "\"file\":";
        CGeoJsonWriter::appendString(out, file);
        out += ',';
    }
    out += "\"way\":" + (found ? QByteArray::number(line.way) : QByteArray("null"));
    out += ",\"label\":";
    CGeoJsonWriter::appendString(out, found ? CSurface::labelKey(line.info.label) : QString());
    out += ",\"class\":";
    CGeoJsonWriter::appendString(out, found ? CSurface::classKey(line.info.surfaceClass) : QString());
    out += ",\"waytype\":";
    CGeoJsonWriter::appendString(out, found ? CSurface::wayTypeKey(line.info.waytype) : QString());
    out += ",\"color\":";
    CGeoJsonWriter::appendString(out, found ? CSurface::classColor(line.info.surfaceClass).name(QColor::HexRgb).toUpper() : QString());
    out += ",\"from\":" + QByteArray::number(line.from, 'f', 1) + ",\"to\":" + QByteArray::number(line.to, 'f', 1);
}

} // namespace

bool CSurfaceTrackGeoJson::write(const QList<CSurfaceTrackLines::line_t>& lines, bool sequence, QIODevice& out, QString& error)
{
    CGeoJsonWriter writer(out, sequence);
    // After a failed append, finish is not called.
    if (!append(writer, lines, 1, QString()) || !writer.finish()) {
        error = out.errorString();
        return false;
    }
    return true;
}

bool CSurfaceTrackGeoJson::append(CGeoJsonWriter& writer, const QList<CSurfaceTrackLines::line_t>& lines, qint64 firstId,
                                  const QString& file)
{
    bool written = true;
    // Ids run on from firstId: three lines from 4 get 4, 5 and 6, so the next track in the file
    // has to start at 7. The first failed write ends the loop.
    for (qsizetype i = 0; written && i < lines.size(); ++i) {
        appendCoordinates(writer.beginFeature(firstId + i, "LineString"), lines[i]);
        appendProperties(writer.beginProperties(), lines[i], file);
        written = writer.endFeature();
    }
    return written;
}
