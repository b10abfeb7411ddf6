/*
 * Writes a small surface database from rows given in memory and offers helpers to make its
 * coordinates and to phrase expected results. write() opens a fresh file and passes it to run(),
 * which creates the tables, then adds tags, chunks with their index boxes, and last the meta rows,
 * whose bounds are gathered from those boxes. Node blobs come from blob() or rawBlob(), and
 * boxOf() decodes the same layout to index them. plane_t::at() rounds to the grid the blobs store,
 * so a test's point equals the one read back.
 */
#include "LookupFixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace LookupFixture {

namespace {

// Degrees, in the column order of chunk_index. The brace lists below rely on this order.
struct box_t
{
    double minLat = 0, maxLat = 0, minLon = 0, maxLon = 0;
};

// Bounds over the whole 8-byte groups; a blob without one gets a point box at
// 0/0, which no lookup test reaches by accident.
box_t boxOf(const QByteArray& nodes)
{
    box_t box;
    // The division drops an incomplete group at the end: 20 bytes count as two nodes.
    const qsizetype count = nodes.size() / 8;
    for (qsizetype i = 0; i < count; ++i) {
        const double lat = qFromLittleEndian<qint32>(nodes.constData() + 8 * i) / 1e7;
        const double lon = qFromLittleEndian<qint32>(nodes.constData() + 8 * i + 4) / 1e7;
        // The first node sets all four bounds. Starting from the zeros would stretch every box to
        // 0/0.
        if (i == 0) {
            box = {lat, lat, lon, lon};
            continue;
        }
        box.minLat = std::min(box.minLat, lat);
        box.maxLat = std::max(box.maxLat, lat);
        box.minLon = std::min(box.minLon, lon);
        box.maxLon = std::max(box.maxLon, lon);
    }
    return box;
}

// Fills an open, empty database and returns an empty string, or the text of the first error. An
// early return leaves the transaction uncommitted, and write() then closes the connection.
QString run(QSqlDatabase& db, const QList<tag_t>& tags, const QList<chunk_t>& chunks)
{
    QSqlQuery q(db);
    // The page size must come first, as SQLite applies it only while the database has no content.
    const QStringList schema = {
        "PRAGMA page_size = 4096",
        "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT)",
        "CREATE TABLE tags (id INTEGER PRIMARY KEY, highway TEXT, surface TEXT, tracktype TEXT, footway TEXT)",
        "CREATE TABLE chunks (id INTEGER PRIMARY KEY, way INTEGER, tag INTEGER, nodes BLOB)",
        "CREATE VIRTUAL TABLE chunk_index USING rtree(id, minLat, maxLat, minLon, maxLon)",
    };
    for (const QString& statement : schema) {
        if (!q.exec(statement))
            return q.lastError().text();
    }
    if (!db.transaction())
        return db.lastError().text();

    if (!q.prepare("INSERT INTO tags (id, highway, surface, tracktype, footway) VALUES (?, ?, ?, ?, ?)"))
        return q.lastError().text();
    for (const tag_t& tag : tags) {
        q.addBindValue(tag.id);
        // A null string is bound as a null variant and becomes NULL, while an empty one that is
        // not null stays an empty text.
        for (const QString& value : {tag.highway, tag.surface, tag.tracktype, tag.footway})
            q.addBindValue(value.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value));
        if (!q.exec())
            return q.lastError().text();
    }

    // A second query lets both statements stay prepared while the loop alternates between them.
    QSqlQuery index(db);
    // If the first prepare fails the second is not tried and has no error text, so the sum names
    // just the one that failed.
    if (!q.prepare("INSERT INTO chunks (id, way, tag, nodes) VALUES (?, ?, ?, ?)")
        || !index.prepare("INSERT INTO chunk_index (id, minLat, maxLat, minLon, maxLon) VALUES (?, ?, ?, ?, ?)"))
        return q.lastError().text() + index.lastError().text();
    box_t all;
    bool first = true;
    for (const chunk_t& chunk : chunks) {
        q.addBindValue(chunk.id);
        // Each chunk gets a way of its own, chunk 7 way 1007, which is why meta gives the same
        // number for ways and chunks.
        q.addBindValue(1000 + chunk.id);
        q.addBindValue(chunk.tag);
        q.addBindValue(chunk.nodes);
        if (!q.exec())
            return q.lastError().text();
        const box_t box = boxOf(chunk.nodes);
        index.addBindValue(chunk.id);
        index.addBindValue(box.minLat);
        index.addBindValue(box.maxLat);
        index.addBindValue(box.minLon);
        index.addBindValue(box.maxLon);
        if (!index.exec())
            return index.lastError().text();
        // Seeded from the first chunk for the same reason as in boxOf(). Without chunks the bounds
        // stay 0.
        if (first) {
            all = box;
            first = false;
        }
        all = {std::min(all.minLat, box.minLat), std::max(all.maxLat, box.maxLat), std::min(all.minLon, box.minLon),
               std::max(all.maxLon, box.maxLon)};
    }

    const QList<QPair<QString, QString>> meta = {
        {"schema", "1"},
        {"name", "fixture"},
        {"source", "fixture.osm.pbf"},
        {"osmTimestamp", "0"},
        {"created", "2026-01-01T00:00:00Z"},
        {"minLat", QString::number(all.minLat, 'f', 7)},
        {"maxLat", QString::number(all.maxLat, 'f', 7)},
        {"minLon", QString::number(all.minLon, 'f', 7)},
        {"maxLon", QString::number(all.maxLon, 'f', 7)},
        {"ways", QString::number(chunks.size())},
        {"chunks", QString::number(chunks.size())},
    };
    if (!q.prepare("INSERT INTO meta (key, value) VALUES (?, ?)"))
        return q.lastError().text();
    for (const auto& [key, value] : meta) {
        q.addBindValue(key);
        q.addBindValue(value);
        if (!q.exec())
            return q.lastError().text();
    }
    if (!db.commit())
        return db.lastError().text();
    return QString();
}

} // namespace

// Treats the surroundings of the origin as flat. A degree of longitude shrinks with the cosine of
// the latitude: at 60 degrees it is half as long, so the same distance east takes twice the
// degrees. Near a pole kx approaches zero and the result is useless.
point_t plane_t::at(double north, double east) const
{
    const double kx = std::cos(origin.lat * 0.017453292519943295) * kMetresPerDegree;
    return {e7(origin.lat + north / kMetresPerDegree), e7(origin.lon + east / kx)};
}

// Rounds to seven decimals, 47.12345678 to 47.1234568, giving the same double as a stored integer
// divided by 1e7.
double e7(double degrees)
{
    return std::round(degrees * 1e7) / 1e7;
}

// Four little-endian bytes per value, so 1 becomes 01 00 00 00. The count need not be even, which
// allows blobs that end in half a node.
QByteArray rawBlob(const QList<qint32>& values)
{
    QByteArray bytes(values.size() * 4, Qt::Uninitialized);
    for (qsizetype i = 0; i < values.size(); ++i)
        qToLittleEndian<qint32>(values[i], bytes.data() + 4 * i);
    return bytes;
}

QByteArray blob(const QList<point_t>& nodes)
{
    QList<qint32> values;
    for (const point_t& p : nodes) {
        // Rounded, because a product just below a whole number would lose one unit if truncated.
        // 180 degrees give 1800000000, which still fits 32 bits.
        values.append(qint32(std::lround(p.lat * 1e7)));
        values.append(qint32(std::lround(p.lon * 1e7)));
    }
    return rawBlob(values);
}

QString write(const QString& path, const QList<tag_t>& tags, const QList<chunk_t>& chunks)
{
    // Tables left from an earlier file would make the CREATE statements fail.
    QFile::remove(path);
    const QString name = "lookup-fixture-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        // The handle must be gone before removeDatabase(), or Qt warns that the connection is
        // still in use; the inner block ends its life in time.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        error = db.open() ? run(db, tags, chunks) : db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

CSurface::info_t infoOf(const tag_t& tag)
{
    return CSurface::classify({tag.highway, tag.surface, tag.tracktype, tag.footway});
}

// One line of text for comparing, so that a failing test shows label, class and way type together.
QString describe(const std::optional<CSurface::info_t>& info)
{
    if (!info)
        return "none";
    return QString("%1/%2/%3")
        .arg(CSurface::labelName(info->label), CSurface::className(info->surfaceClass), CSurface::wayTypeName(info->waytype));
}

} // namespace LookupFixture
