/*
 * Picks the parser for a track file and holds the helpers for numbers, places and error texts that
 * parsers share. Content decides first, in the order of the table, then the suffix, then the first
 * row, so a parser can be handed a file it does not recognise and has to refuse it itself. The
 * scan for a root element's name works on the raw bytes, so a content test built on it needs no
 * XML reader.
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

#include <cmath>
#include <limits>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

const QList<CTrackFormat::format_t>& CTrackFormat::formats()
{
    // Built on the first call and kept until the program ends, so pointers and references to its
    // rows stay valid. The order counts: the first row to claim a content wins, and the first of
    // all is the fallback.
    static const QList<format_t> table{
        {"GPX", CGpxTrack::recognise, {QStringLiteral("gpx")}, CGpxTrack::parse, &CGpxTrack::kUnboundedTexts},
        {"GeoJSON", CGeoJsonTrack::recognise, {QStringLiteral("geojson"), QStringLiteral("json")}, CGeoJsonTrack::parse, nullptr},
        {"TCX", CTcxTrack::recognise, {QStringLiteral("tcx")}, CTcxTrack::parse, &CTcxTrack::kUnboundedTexts},
        {"KML", CKmlTrack::recognise, {QStringLiteral("kml")}, CKmlTrack::parse, &CKmlTrack::kUnboundedTexts},
        {"FIT", CFitTrack::recognise, {QStringLiteral("fit")}, CFitTrack::parse, nullptr},
    };
    return table;
}

const CTrackFormat::format_t* CTrackFormat::claimedBy(const QByteArray& data)
{
    for (const format_t& format : formats()) {
        if (format.recognise(data))
            return &format;
    }
    return nullptr;
}

const CTrackFormat::format_t& CTrackFormat::formatOf(const QByteArray& data, const QString& path)
{
    if (const format_t* claimed = claimedBy(data))
        return *claimed;
    // "Ride.GPX" gives "gpx", which matches the lower-case suffixes of the table.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const format_t& format : formats()) {
        if (format.suffixes.contains(suffix))
            return format;
    }
    return formats().first();
}

// The result is a view into data, so it holds only as long as those bytes do.
QByteArrayView CTrackFormat::rootElement(const QByteArray& data)
{
    // Editors on some systems start UTF-8 text with a byte order mark.
    const QByteArrayView text = QByteArrayView(data).sliced(data.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    qsizetype at = 0;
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
            // In <!DOCTYPE a [<!ELEMENT b ANY>]> the first '>' belongs to the subset, so the scan
            // goes past ']' before it looks for the closing '>'. A '[' after the first '>' is part
            // of the later content and does not count.
            const qsizetype close = rest.indexOf('>'), subset = rest.indexOf('[');
            if (subset >= 0 && subset < close && !skipPast("]"))
                return {};
            if (!skipPast(">"))
                return {};
        } else {
            qsizetype end = 1;
            while (end < rest.size() && !isSpace(rest[end]) && rest[end] != '/' && rest[end] != '>')
                ++end;
            // For "<x:kml>" end is 6 and name "x:kml", cut to "kml". Without a colon lastIndexOf()
            // gives -1, and the whole name stays.
            const QByteArrayView name = rest.sliced(1, end - 1);
            return name.sliced(name.lastIndexOf(':') + 1);
        }
    }
}

QString CTrackFormat::tooManyPoints()
{
    return CTrackFile::tr("more than %1 points, the most a profile takes").arg(kMaxPoints);
}

double CTrackFormat::number(QStringView text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : std::numeric_limits<double>::quiet_NaN();
}

void CTrackFormat::textPosition(QByteArrayView data, qsizetype offset, qint64& line, qint64& column)
{
    line = column = 1;
    // An offset outside the data counts as its nearest end.
    const qsizetype end = qBound<qsizetype>(0, offset, data.size());
    for (qsizetype i = 0; i < end; ++i) {
        const char c = data[i];
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((quint8(c) & 0xC0) != 0x80) {
            ++column;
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
