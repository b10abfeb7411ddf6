/*
 * Picks the parser for a track file and provides what the parsers share. formatOf goes through the
 * table first by content and then by suffix; the content tests of KML and TCX rest on rootElement,
 * which finds the root's name without parsing the document. The error helpers put path and place
 * before the message, so that refused files read alike whatever their format.
 */
#include "CTrackFormat.h"

#include "CFitTrack.h"
#include "CGeoJsonTrack.h"
#include "CGpxTrack.h"
#include "CKmlTrack.h"
#include "CTcxTrack.h"
#include "CTrackFile.h"

#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

const QList<CTrackFormat::format_t>& CTrackFormat::formats()
{
    // The order counts: the first row that claims a file wins, and the first row is also the
    // fallback of formatOf.
    static const QList<format_t> table{
        {"GPX", CGpxTrack::recognise, {QStringLiteral("gpx")}, CGpxTrack::parse},
        {"GeoJSON", CGeoJsonTrack::recognise, {QStringLiteral("geojson"), QStringLiteral("json")}, CGeoJsonTrack::parse},
        {"TCX", CTcxTrack::recognise, {QStringLiteral("tcx")}, CTcxTrack::parse},
        {"KML", CKmlTrack::recognise, {QStringLiteral("kml")}, CKmlTrack::parse},
        {"FIT", CFitTrack::recognise, {QStringLiteral("fit")}, CFitTrack::parse},
    };
    return table;
}

const CTrackFormat::format_t& CTrackFormat::formatOf(const QByteArray& data, const QString& path)
{
    for (const format_t& format : formats()) {
        if (format.recognise(data))
            return format;
    }
    // suffix gives what follows the last dot, so "ride.2.TCX" is looked up as "tcx".
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const format_t& format : formats()) {
        if (format.suffixes.contains(suffix))
            return format;
    }
    return formats().first();
}

QByteArrayView CTrackFormat::rootElement(const QByteArray& data)
{
    // Editors on some systems start UTF-8 text with a byte order mark.
    const QByteArrayView text = QByteArrayView(data).sliced(data.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    qsizetype at = 0;
    // Moves at behind the end mark; without one the text is broken off and the result is an empty
    // name.
    const auto skipPast = [&](const char* end) {
        const qsizetype found = text.indexOf(QByteArrayView(end), at);
        at = found < 0 ? text.size() : found + qstrlen(end);
        return found >= 0;
    };
    for (;;) {
        while (at < text.size() && isSpace(text[at]))
            ++at;
        const QByteArrayView rest = text.sliced(at);
        if (!rest.startsWith('<'))
            return {};
        // The declaration, processing instructions, comments and a document
        // type (its internal subset too) come before the root.
        if (rest.startsWith("<?")) {
            if (!skipPast("?>"))
                return {};
        } else if (rest.startsWith("<!--")) {
            if (!skipPast("-->"))
                return {};
        } else if (rest.startsWith("<!")) {
            // With an entity declaration in the brackets, the first '>' is the entity's. A '['
            // before it shows this, and the ']' is passed before the closing '>' is looked for.
            const qsizetype close = rest.indexOf('>'), subset = rest.indexOf('[');
            if (subset >= 0 && subset < close && !skipPast("]"))
                return {};
            if (!skipPast(">"))
                return {};
        } else {
            qsizetype end = 1;
            while (end < rest.size() && !isSpace(rest[end]) && rest[end] != '/' && rest[end] != '>')
                ++end;
            const QByteArrayView name = rest.sliced(1, end - 1);
            // "k:kml" has its colon at 1 and gives "kml"; without a colon, -1 + 1 keeps the whole
            // name. The view points into data, which must outlive it.
            return name.sliced(name.lastIndexOf(':') + 1);
        }
    }
}

QString CTrackFormat::textError(const QString& path, qint64 line, qint64 column, const QString& message)
{
    return CTrackFile::tr("%1:%2:%3: %4").arg(path).arg(line).arg(column).arg(message);
}

// The reader counts columns from 0; editors from 1.
QString CTrackFormat::xmlError(const QString& path, const QXmlStreamReader& xml, const QString& message)
{
    return textError(path, xml.lineNumber(), xml.columnNumber() + 1, message);
}

QString CTrackFormat::byteError(const QString& path, qint64 offset, const QString& message)
{
    return CTrackFile::tr("%1: at byte %2: %3").arg(path).arg(offset).arg(message);
}
