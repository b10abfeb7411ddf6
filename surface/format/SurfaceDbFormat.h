#ifndef SURFACEDBFORMAT_H
#define SURFACEDBFORMAT_H

#include <QByteArrayView>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtEndian>

#include <limits>
#include <optional>

// The surface database: one SQLite file, written once, read-only afterwards.
//
//   meta(key TEXT PRIMARY KEY, value TEXT)
//       eleven rows, in the order of kMetaKeys: schema (kSchemaVersion),
//       name (the region), source (file name of the extract), osmTimestamp
//       (replication timestamp of the extract, seconds, "0" when unknown),
//       created (UTC, YYYY-MM-DDTHH:MM:SSZ), minLat, maxLat, minLon, maxLon
//       (degrees with exactly 7 decimals, the box of every stored node), ways
//       (kept ways with at least one chunk), chunks (rows of chunks).
//   tags(id INTEGER PRIMARY KEY, highway, surface, tracktype, footway TEXT)
//       one row per distinct combination of the four raw tag values of the
//       kept ways; ids from 0 in order of first appearance in the extract; an
//       absent tag is NULL, an empty one '', and both share a row.
//   chunks(id INTEGER PRIMARY KEY, way INTEGER, tag INTEGER, nodes BLOB)
//       ids from 1, ways by ascending OSM id (equal ids in file order), each
//       way's runs of located nodes in order, each run cut into chunks of at
//       most chunkSize + 1 nodes; consecutive chunks of a run share their end
//       node, no chunk spans a node without location. `nodes` holds
//       kNodeBytes a node: latitude, then longitude, signed 32-bit
//       little-endian in E7 units (kE7 of them a degree).
//   chunk_index USING rtree(id, minLat, maxLat, minLon, maxLon)
//       the box of every chunk in degrees, under the chunk's id. The module
//       stores floats rounded outward, so it is a coarse filter only.
//
// Ways are kept when they have a `highway` tag (any value) and two or more
// node references. Readers open the file through immutableUri(), so that
// nothing locks or watches it.
namespace SurfaceDbFormat {

// A database's file name ends in "." and this, after the region's name; a
// folder of databases is every file named so in it.
constexpr const char* kFileSuffix = "surface.sqlite";

// The only value of the meta key "schema" that a reader accepts.
constexpr int kSchemaVersion = 1;

constexpr double kE7 = 1e7; // E7 units per degree
constexpr int kNodeBytes = 8; // latitude and longitude in a chunk blob

enum nodeValue_e { eNodeLat = 0, eNodeLon = 4 }; // byte offsets within a node

// The latitude or longitude of node k of a chunk blob that holds it whole,
// in E7 units. Read through a view, whose data is null for a null blob rather
// than Qt's shared empty byte, which GCC's bounds check takes for an array
// read past its end.
inline qint32 nodeValue(QByteArrayView nodes, qsizetype k, nodeValue_e value)
{
    return qFromLittleEndian<qint32>(nodes.data() + kNodeBytes * k + value);
}

// The meta keys in the order the rows are written.
enum metaKey_e {
    eMetaSchema,
    eMetaName,
    eMetaSource,
    eMetaOsmTimestamp,
    eMetaCreated,
    eMetaMinLat,
    eMetaMaxLat,
    eMetaMinLon,
    eMetaMaxLon,
    eMetaWays,
    eMetaChunks,
    eMetaCount
};
constexpr const char* kMetaKeys[eMetaCount] = {"schema", "name",   "source", "osmTimestamp", "created", "minLat",
                                               "maxLat", "minLon", "maxLon", "ways",         "chunks"};

inline QString metaKey(metaKey_e key)
{
    return QString::fromLatin1(kMetaKeys[key]);
}

// The name of the R-tree; its storage tables are this name with "_node",
// "_parent" and "_rowid" appended.
constexpr const char* kIndexTable = "chunk_index";

constexpr const char* kCreateMeta = "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT)";
constexpr const char* kCreateTags = "CREATE TABLE tags (id INTEGER PRIMARY KEY, highway TEXT, surface TEXT, tracktype TEXT, footway TEXT)";
constexpr const char* kCreateChunks = "CREATE TABLE chunks (id INTEGER PRIMARY KEY, way INTEGER, tag INTEGER, nodes BLOB)";
constexpr const char* kCreateIndex = "CREATE VIRTUAL TABLE chunk_index USING rtree(id, minLat, maxLat, minLon, maxLon)";
// The tables of an empty database, in the order they are created.
constexpr const char* kCreateTables[] = {kCreateMeta, kCreateTags, kCreateChunks, kCreateIndex};

constexpr const char* kInsertMeta = "INSERT INTO meta (key, value) VALUES (?, ?)";
constexpr const char* kInsertTag = "INSERT INTO tags (id, highway, surface, tracktype, footway) VALUES (?, ?, ?, ?, ?)";
constexpr const char* kInsertChunk = "INSERT INTO chunks (id, way, tag, nodes) VALUES (?, ?, ?, ?)";
// One box through the virtual table, as a small file written by hand does.
constexpr const char* kInsertIndex = "INSERT INTO chunk_index (id, minLat, maxLat, minLon, maxLon) VALUES (?, ?, ?, ?, ?)";

constexpr const char* kSelectMeta = "SELECT key, value FROM meta";
constexpr const char* kSelectTags = "SELECT id, highway, surface, tracktype, footway FROM tags";
// The `columns` (of chunks AS c) of every chunk whose index box meets the
// closed rectangle bound as minLat, maxLat, minLon, maxLon, in the index's
// order: each bound meets the opposite one of the box.
inline QString chunksInBox(const char* columns)
{
    return QStringLiteral("SELECT %1 FROM chunk_index AS i JOIN chunks AS c ON c.id = i.id "
                          "WHERE i.maxLat >= ? AND i.minLat <= ? AND i.maxLon >= ? AND i.minLon <= ?")
        .arg(QLatin1StringView(columns));
}

// The `columns` (of chunks AS c) of every chunk in ascending id.
inline QString allChunks(const char* columns)
{
    return QStringLiteral("SELECT %1 FROM chunks AS c ORDER BY c.id").arg(QLatin1StringView(columns));
}

// The reader's query: the id, way, tag and blob of the chunks in a
// rectangle, in ascending chunk id.
inline QString chunkQuery()
{
    return chunksInBox("c.id, c.way, c.tag, c.nodes") + QStringLiteral(" ORDER BY c.id");
}

// The same with each chunk's index box after the blob (minLat, maxLat,
// minLon, maxLon), for a reader that tests the boxes against rectangles of
// its own, as the index does.
inline QString chunkBoxQuery()
{
    return chunksInBox("c.id, c.way, c.tag, c.nodes, i.minLat, i.maxLat, i.minLon, i.maxLon") + QStringLiteral(" ORDER BY c.id");
}

// The URI that opens the file at `absolutePath` immutable: SQLite only
// honours "immutable" in a URI. The path is percent-encoded so that "#", "?"
// and "%" in a file name stay part of the name.
inline QString immutableUri(const QString& absolutePath)
{
    const QString prefix = absolutePath.startsWith(QLatin1Char('/')) ? QStringLiteral("file://") : QStringLiteral("file:///");
    return prefix + QString::fromLatin1(QUrl::toPercentEncoding(absolutePath, "/:")) + QStringLiteral("?immutable=1");
}

// A tag id as stored; a NULL, a text that is no number or a value beyond 32
// bits is no id, so that it cannot take the place of a valid one.
inline std::optional<int> tagId(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const qlonglong id = value.toLongLong(&ok);
    if (!ok || id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max())
        return std::nullopt;
    if (value.typeId() == QMetaType::Double && value.toDouble() != double(id))
        return std::nullopt;
    return int(id);
}

} // namespace SurfaceDbFormat

#endif // SURFACEDBFORMAT_H
