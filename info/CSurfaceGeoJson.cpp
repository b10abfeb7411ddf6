#include "CSurfaceGeoJson.h"

#include "CSurfaceDbTables.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QtEndian>

#include <cstdlib>

using SurfaceDbFormat::kE7;
using SurfaceDbFormat::kNodeBytes;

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

// The positions of one line, from whole nodes in the stored layout.
void appendLine(QByteArray& out, const QByteArray& nodes)
{
    out += '[';
    for (qsizetype k = 0; k + kNodeBytes <= nodes.size(); k += kNodeBytes) {
        out += k ? ",[" : "[";
        appendE7(out, qFromLittleEndian<qint32>(nodes.constData() + k + 4));
        out += ',';
        appendE7(out, qFromLittleEndian<qint32>(nodes.constData() + k));
        out += ']';
    }
    out += ']';
}

// What the features of one chunk or one way have in common.
struct feature_t
{
    qint64 id = 0;
    qint64 way = 0;
    qint32 tag = 0;
    QList<QByteArray> lines; // whole nodes in the stored layout
};

// Consecutive chunks of a way share a node: a chunk that begins where the
// last line ends goes on with it, any other begins a line of its own. The
// nodes are whole and at least two.
void addChunk(feature_t& feature, const QByteArray& nodes)
{
    if (!feature.lines.isEmpty() && feature.lines.constLast().endsWith(QByteArrayView(nodes).first(kNodeBytes)))
        feature.lines.last() += QByteArrayView(nodes).sliced(kNodeBytes);
    else
        feature.lines.append(nodes);
}

class CFeatureWriter
{
public:
    CFeatureWriter(const QHash<int, CSurface::tags_t>& tags, const QHash<int, CSurface::info_t>& infoByTag, bool sequence)
        : tags(tags)
        , infoByTag(infoByTag)
        , sequence(sequence)
    {}

    void append(QByteArray& buffer, const feature_t& feature, bool first) const
    {
        if (sequence)
            buffer += '\x1e';
        else if (!first)
            buffer += ",\n";
        const bool multi = feature.lines.size() > 1;
        buffer += "{\"type\":\"Feature\",\"id\":" + QByteArray::number(feature.id) + ",\"geometry\":{\"type\":\""
                  + (multi ? "MultiLineString" : "LineString") + "\",\"coordinates\":";
        if (multi)
            buffer += '[';
        for (qsizetype k = 0; k < feature.lines.size(); ++k) {
            if (k)
                buffer += ',';
            appendLine(buffer, feature.lines[k]);
        }
        if (multi)
            buffer += ']';
        buffer += "},\"properties\":{\"way\":" + QByteArray::number(feature.way);
        const auto tag = tags.constFind(feature.tag);
        const CSurface::tags_t values = tag != tags.cend() ? *tag : CSurface::tags_t();
        buffer += ",\"highway\":";
        appendString(buffer, values.highway);
        buffer += ",\"surface\":";
        appendString(buffer, values.surface);
        buffer += ",\"tracktype\":";
        appendString(buffer, values.tracktype);
        buffer += ",\"footway\":";
        appendString(buffer, values.footway);
        const auto info = infoByTag.constFind(feature.tag);
        const bool known = info != infoByTag.cend();
        buffer += ",\"label\":";
        appendString(buffer, known ? CSurface::labelKey(info->label) : QString());
        buffer += ",\"class\":";
        appendString(buffer, known ? CSurface::classKey(info->surfaceClass) : QString());
        buffer += ",\"waytype\":";
        appendString(buffer, known ? CSurface::wayTypeKey(info->waytype) : QString());
        buffer += ",\"color\":";
        appendString(buffer, known ? CSurface::classColor(info->surfaceClass).name(QColor::HexRgb).toUpper() : QString());
        buffer += "}}";
        if (sequence)
            buffer += '\n';
    }

private:
    const QHash<int, CSurface::tags_t>& tags;
    QHash<int, CSurface::info_t> infoByTag;
    bool sequence;
};

} // namespace

bool CSurfaceGeoJson::write(CSurfaceDbTables& tables, const QHash<int, CSurface::tags_t>& tags, const options_t& options, QIODevice& out)
{
    const CFeatureWriter writer(tags, tables.classifiedTags(), options.sequence);
    features = 0;
    fromRead = false;
    QByteArray buffer = options.sequence ? QByteArray() : QByteArray("{\"type\":\"FeatureCollection\",\"features\":[\n");
    bool written = true;
    const auto flush = [&]() {
        written = written && out.write(buffer) == buffer.size();
        buffer.clear();
        return written;
    };
    feature_t feature;
    const auto finish = [&]() {
        if (feature.lines.isEmpty())
            return true;
        writer.append(buffer, feature, features == 0);
        ++features;
        feature.lines.clear();
        return buffer.size() < kBufferBytes || flush();
    };

    // A way's chunks follow each other in id order; a way id that the
    // extract holds twice with other tags gives a feature for each.
    const bool perWay = options.per == ePerWay;
    const auto sink = [&](const CSurfaceDbTables::row_t& row) {
        // A LineString needs two positions.
        if (row.nodeCount() < 2 || (options.area && !meets(row, *options.area)))
            return true;
        if (!perWay || row.way != feature.way || row.tag != feature.tag) {
            if (!finish())
                return false;
            feature.id = perWay ? row.way : row.id;
            feature.way = row.way;
            feature.tag = row.tag;
        }
        addChunk(feature, row.wholeNodes());
        return true;
    };
    const CSurfaceDbTables::order_e order = perWay ? CSurfaceDbTables::eOrderId : CSurfaceDbTables::eOrderIndex;
    if (!tables.forEachChunk(options.area, CSurfaceDbTables::eColumnsAll, sink, order)) {
        fromRead = true;
        error = tables.errorString();
        return false;
    }
    finish();
    if (!options.sequence)
        buffer += "\n]}\n";
    // A failed write stopped the rows; it fails every flush after it.
    if (!flush()) {
        error = out.errorString();
        return false;
    }
    return true;
}
