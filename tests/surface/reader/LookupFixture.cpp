/*
 * Turns tags and chunks given as plain structs into the statements of SurfaceDbFixture and has
 * them written as one file. Test points go from metres to degrees by plane_t, then to bytes by
 * blob(), both rounding to the same 1e-7 degree grid.
 */
#include "LookupFixture.h"

#include "SurfaceDbFixture.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace LookupFixture {

point_t plane_t::at(double north, double east) const
{
    // The cosine is taken at the origin for every point: at 60 degrees north a degree of longitude
    // has half the metres, so 100 m east is about 0.0017986 degrees.
    const double kx = std::cos(origin.lat * 0.017453292519943295) * kMetresPerDegree;
    return {e7(origin.lat + north / kMetresPerDegree), e7(origin.lon + east / kx)};
}

double e7(double degrees)
{
    return std::round(degrees * 1e7) / 1e7;
}

QByteArray rawBlob(const QList<qint32>& values)
{
    // Left uninitialized because the loop writes all the bytes.
    QByteArray bytes(values.size() * 4, Qt::Uninitialized);
    for (qsizetype i = 0; i < values.size(); ++i)
        qToLittleEndian<qint32>(values[i], bytes.data() + 4 * i);
    return bytes;
}

QByteArray blob(const QList<point_t>& nodes)
{
    QList<qint32> values;
    for (const point_t& p : nodes) {
        values.append(qint32(std::lround(p.lat * 1e7)));
        values.append(qint32(std::lround(p.lon * 1e7)));
    }
    return rawBlob(values);
}

QString write(const QString& path, const QList<tag_t>& tags, const QList<chunk_t>& chunks, const QHash<QString, QString>& overrides)
{
    QStringList statements = SurfaceDbFixture::schema();
    for (const tag_t& tag : tags)
        statements << SurfaceDbFixture::tagRow(tag.id, tag.highway, tag.surface, tag.tracktype, tag.footway);
    QList<QByteArray> blobs;
    for (const chunk_t& chunk : chunks) {
        // Chunk 3 without a way gets way 1003.
        statements += SurfaceDbFixture::blobRows(chunk.id, chunk.way != 0 ? chunk.way : 1000 + chunk.id, chunk.tag, chunk.nodes);
        blobs << chunk.nodes;
    }
    QHash<QString, QString> meta = SurfaceDbFixture::coverMeta(blobs);
    meta.insert({{"name", "fixture"}, {"source", "fixture.osm.pbf"}, {"osmTimestamp", "0"}, {"created", "2026-01-01T00:00:00Z"}});
    // Inserted last, so that a test's values win over the box, the counts and the names above.
    meta.insert(overrides);
    return SurfaceDbFixture::write(path, statements + SurfaceDbFixture::meta(meta));
}

CSurface::info_t infoOf(const tag_t& tag)
{
    // Uses the reader's classifier, so comparisons show whether the right tag row was found.
    return CSurface::classify({tag.highway, tag.surface, tag.tracktype, tag.footway});
}

QString describe(const std::optional<CSurface::info_t>& info)
{
    if (!info)
        return "none";
    return QString("%1/%2/%3")
        .arg(CSurface::labelName(info->label), CSurface::className(info->surfaceClass), CSurface::wayTypeName(info->waytype));
}

} // namespace LookupFixture
