#include "CSurfaceGeoJson.h"

#include "CSurfaceDbTables.h"

#include <QByteArray>
#include <QIODevice>

#include <cstdlib>

using SurfaceDbFormat::kE7;

namespace {

// Flush the line buffer at about this many bytes.
constexpr qsizetype kBufferBytes = 1 << 20;

void appendString(QByteArray& out, const QString& value)
{
    if (value.isEmpty()) {
        out += "null";
        return;
    }
    out += '"';
    for (const char c : value.toUtf8()) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (uchar(c) < 0x20)
                out += "\\u00" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    out += '"';
}

// Degrees from the stored integer, exact to the last stored digit and without
// trailing zeros, so that no rounding of a double creeps into the file.
void appendE7(QByteArray& out, qint32 value)
{
    const qint64 v = value;
    if (v < 0)
        out += '-';
    const qint64 magnitude = std::llabs(v);
    out += QByteArray::number(magnitude / 10000000);
    qint64 fraction = magnitude % 10000000;
    if (fraction == 0)
        return;
    QByteArray digits = QByteArray::number(fraction).rightJustified(7, '0');
    while (digits.endsWith('0'))
        digits.chop(1);
    out += '.';
    out += digits;
}

bool meets(const CSurfaceDbTables::row_t& row, const QRectF& area)
{
    const int count = row.nodeCount();
    qint32 minLat = row.lat(0), maxLat = minLat, minLon = row.lon(0), maxLon = minLon;
    for (int k = 1; k < count; ++k) {
        minLat = qMin(minLat, row.lat(k));
        maxLat = qMax(maxLat, row.lat(k));
        minLon = qMin(minLon, row.lon(k));
        maxLon = qMax(maxLon, row.lon(k));
    }
    return maxLat / kE7 >= area.top() && minLat / kE7 <= area.bottom() && maxLon / kE7 >= area.left() && minLon / kE7 <= area.right();
}

} // namespace

bool CSurfaceGeoJson::write(CSurfaceDbTables& tables, const QHash<int, CSurface::tags_t>& tags, const QRectF* area, QIODevice& out)
{
    QHash<int, CSurface::info_t> infoByTag;
    for (auto it = tags.cbegin(); it != tags.cend(); ++it)
        infoByTag.insert(it.key(), CSurface::classify(it.value()));

    features = 0;
    QByteArray buffer = "{\"type\":\"FeatureCollection\",\"features\":[\n";
    bool written = true;
    const auto flush = [&]() {
        written = written && out.write(buffer) == buffer.size();
        buffer.clear();
        return written;
    };

    const bool streamed = tables.forEachChunk(area, CSurfaceDbTables::eColumnsAll, [&](const CSurfaceDbTables::row_t& row) {
        // A LineString needs two positions.
        if (row.nodeCount() < 2 || (area && !meets(row, *area)))
            return true;
        if (features > 0)
            buffer += ",\n";
        buffer += "{\"type\":\"Feature\",\"id\":" + QByteArray::number(row.id) + ",\"geometry\":{\"type\":\"LineString\",\"coordinates\":[";
        for (int k = 0; k < row.nodeCount(); ++k) {
            buffer += k ? ",[" : "[";
            appendE7(buffer, row.lon(k));
            buffer += ',';
            appendE7(buffer, row.lat(k));
            buffer += ']';
        }
        buffer += "]},\"properties\":{\"way\":" + QByteArray::number(row.way);
        const auto tag = tags.constFind(row.tag);
        const CSurface::tags_t values = tag != tags.cend() ? *tag : CSurface::tags_t();
        buffer += ",\"highway\":";
        appendString(buffer, values.highway);
        buffer += ",\"surface\":";
        appendString(buffer, values.surface);
        buffer += ",\"tracktype\":";
        appendString(buffer, values.tracktype);
        buffer += ",\"footway\":";
        appendString(buffer, values.footway);
        const auto info = infoByTag.constFind(row.tag);
        const bool known = info != infoByTag.cend();
        buffer += ",\"label\":";
        appendString(buffer, known ? CSurface::labelName(info->label) : QString());
        buffer += ",\"class\":";
        appendString(buffer, known ? CSurface::className(info->surfaceClass) : QString());
        buffer += ",\"waytype\":";
        appendString(buffer, known ? CSurface::wayTypeName(info->waytype) : QString());
        buffer += ",\"color\":";
        appendString(buffer, known ? CSurface::classColor(info->surfaceClass).name(QColor::HexRgb).toUpper() : QString());
        buffer += "}}";
        ++features;
        return buffer.size() < kBufferBytes || flush();
    });
    if (!streamed) {
        error = tables.errorString();
        return false;
    }
    buffer += "\n]}\n";
    if (!flush()) {
        error = out.errorString();
        return false;
    }
    return true;
}
