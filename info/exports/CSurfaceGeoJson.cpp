#include "CSurfaceGeoJson.h"

#include "CChunkRows.h"
#include "CGeoJsonWriter.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>

using SurfaceDbFormat::kE7;
using SurfaceDbFormat::kNodeBytes;

namespace {

bool meets(const CChunkRows::row_t& row, const QRectF& area)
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
    for (qsizetype k = 0; k < nodes.size() / kNodeBytes; ++k) {
        if (k)
            out += ',';
        CGeoJsonWriter::appendPosition(out, SurfaceDbFormat::nodeValue(nodes, k, SurfaceDbFormat::eNodeLat),
                                       SurfaceDbFormat::nodeValue(nodes, k, SurfaceDbFormat::eNodeLon));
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
    CFeatureWriter(const QHash<int, CSurface::tags_t>& tags, const QHash<int, CSurface::info_t>& infoByTag, CGeoJsonWriter& out)
        : tags(tags)
        , infoByTag(infoByTag)
        , out(out)
    {}

    bool append(const feature_t& feature, bool multi)
    {
        QByteArray& buffer = out.beginFeature(feature.id, multi ? "MultiLineString" : "LineString");
        if (multi)
            buffer += '[';
        for (qsizetype k = 0; k < feature.lines.size(); ++k) {
            if (k)
                buffer += ',';
            appendLine(buffer, feature.lines[k]);
        }
        if (multi)
            buffer += ']';
        out.beginProperties();
        buffer += "\"way\":" + QByteArray::number(feature.way);
        const auto tag = tags.constFind(feature.tag);
        const CSurface::tags_t values = tag != tags.cend() ? *tag : CSurface::tags_t();
        buffer += ",\"highway\":";
        CGeoJsonWriter::appendString(buffer, values.highway);
        buffer += ",\"surface\":";
        CGeoJsonWriter::appendString(buffer, values.surface);
        buffer += ",\"tracktype\":";
        CGeoJsonWriter::appendString(buffer, values.tracktype);
        buffer += ",\"footway\":";
        CGeoJsonWriter::appendString(buffer, values.footway);
        const auto info = infoByTag.constFind(feature.tag);
        const bool known = info != infoByTag.cend();
        buffer += ",\"label\":";
        CGeoJsonWriter::appendString(buffer, known ? CSurface::labelKey(info->label) : QString());
        buffer += ",\"class\":";
        CGeoJsonWriter::appendString(buffer, known ? CSurface::classKey(info->surfaceClass) : QString());
        buffer += ",\"waytype\":";
        CGeoJsonWriter::appendString(buffer, known ? CSurface::wayTypeKey(info->waytype) : QString());
        buffer += ",\"color\":";
        CGeoJsonWriter::appendString(buffer, known ? CSurface::classColor(info->surfaceClass).name(QColor::HexRgb).toUpper() : QString());
        return out.endFeature();
    }

private:
    const QHash<int, CSurface::tags_t>& tags;
    QHash<int, CSurface::info_t> infoByTag;
    CGeoJsonWriter& out;
};

} // namespace

bool CSurfaceGeoJson::write(CChunkRows& tables, const QHash<int, CSurface::tags_t>& tags, const options_t& options, QIODevice& out)
{
    features = 0;
    fromRead = false;
    CGeoJsonWriter text(out, options.sequence);
    CFeatureWriter writer(tags, tables.classifiedTags(), text);
    const bool perWay = options.per == ePerWay;
    feature_t feature;
    const auto finish = [&]() {
        if (feature.lines.isEmpty())
            return true;
        const bool written = writer.append(feature, perWay);
        feature.lines.clear();
        return written;
    };

    // A way's chunks follow each other in id order; a way id that the
    // extract holds twice with other tags gives a feature for each.
    const auto sink = [&](const CChunkRows::row_t& row) {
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
    const CChunkRows::order_e order = perWay ? CChunkRows::eOrderId : CChunkRows::eOrderIndex;
    if (!tables.forEachChunk(options.area, CChunkRows::eColumnsAll, sink, order)) {
        fromRead = true;
        error = tables.errorString();
        return false;
    }
    // A failed write stopped the rows; it fails every write after it.
    if (!finish() || !text.finish()) {
        error = out.errorString();
        return false;
    }
    features = text.featureCount();
    return true;
}
