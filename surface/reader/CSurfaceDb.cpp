#include "CSurfaceDb.h"

#include "CNearestBlock.h"
#include "CSurfaceDbFile.h"
#include "ChunkNodes.h"
#include "LookupGeometry.h"
#include "SharedCache.h"
#include "SurfaceDbShared.h"
#include "SurfaceDbFormat.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>
#include <QtEndian>

#include <algorithm>
#include <cmath>

// The file read here is described in SurfaceDbFormat.h. Everything read
// from it is treated as untrusted: a file may be damaged or made by anyone.

using namespace SurfaceDbFormat;

namespace {

double toCoordinate(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// x and width are longitudes, y and height latitudes.
QRectF boxOf(const QHash<QString, QString>& meta)
{
    const double minLon = toCoordinate(meta.value(metaKey(eMetaMinLon)));
    const double minLat = toCoordinate(meta.value(metaKey(eMetaMinLat)));
    const double maxLon = toCoordinate(meta.value(metaKey(eMetaMaxLon)));
    const double maxLat = toCoordinate(meta.value(metaKey(eMetaMaxLat)));
    return QRectF(minLon, minLat, maxLon - minLon, maxLat - minLat);
}

// A box from west of this longitude to east of its negative spans more than
// half the globe: that of a chunk that crosses the 180th meridian, whose
// nodes' smallest and largest longitudes leave out the stretch beyond them
// where its segments lie.
constexpr double kWideBoxLon = 90;

// Rounds of opening before a file that keeps changing under the open is
// given up; a rebuild renamed into place costs one.
constexpr int kOpenAttempts = 8;

// Opens the connection on the file that its name leads to both before and
// after SQLite's open, and gives that file's identity. Every row read through
// the connection then comes from the file the identity names, so that no
// other file's tags are ever cached under it.
bool openSameFile(QSqlDatabase& db, const QString& filename, QString& identity, QString& error)
{
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        CSurfaceDbFile file(filename);
        if (!file.open(error))
            return false;
        if (!db.open()) {
            error = db.lastError().text();
            return false;
        }
        if (file.isStillNamed()) {
            identity = file.identity();
            return true;
        }
        db.close();
    }
    error = QCoreApplication::translate("CSurfaceDb", "the file kept changing while it was opened");
    return false;
}

// Tells one build of a file from the next without reading a tag: the file's
// identity, and the "created" value for file systems whose times and inode
// numbers tell less.
QString stampOf(const QString& identity, const QHash<QString, QString>& meta)
{
    return identity + QLatin1Char('|') + meta.value(metaKey(eMetaCreated));
}

// False with a "Not a surface database" text when one of the table names of
// the file stands for anything but the kind the builder writes: a
// view, a virtual table of another module or a computed column would run SQL
// of the file's own on every read, and a recursive one never ends. Missing
// tables are left to the statements that need them. Reads the schema only,
// never a row.
bool checkTables(const QSqlDatabase& db, QString& error)
{
    const auto refuse = [&error](const QString& reason) {
        error = QCoreApplication::translate("CSurfaceDb", "Not a surface database: %1").arg(reason);
        return false;
    };
    // SQLite builds each object from its statement, whatever the type
    // column says, so the statement decides.
    static const QRegularExpression plainTable(QStringLiteral("^CREATE\\s+TABLE\\s"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rtree(QStringLiteral("^CREATE\\s+VIRTUAL\\s+TABLE\\s+\\S+\\s+USING\\s+rtree\\s*\\("),
                                          QRegularExpression::CaseInsensitiveOption);
    QSqlQuery schema(db);
    schema.setForwardOnly(true);
    // The R-tree's own tables too, which an open counts.
    if (!schema.exec(QStringLiteral("SELECT lower(name), sql FROM sqlite_master WHERE type IN ('table', 'view') "
                                    "AND lower(name) IN ('meta', 'tags', 'chunks', 'chunk_index', "
                                    "'chunk_index_node', 'chunk_index_parent', 'chunk_index_rowid')")))
        return refuse(schema.lastError().text());
    QStringList plainTables;
    while (schema.next()) {
        const QString name = schema.value(0).toString();
        const QString sql = schema.value(1).toString();
        if (name == QLatin1String(kIndexTable)) {
            if (!rtree.match(sql).hasMatch())
                return refuse(QCoreApplication::translate("CSurfaceDb", "%1 is not an R-tree table").arg(name));
        } else if (plainTable.match(sql).hasMatch()) {
            plainTables.append(name);
        } else {
            return refuse(QCoreApplication::translate("CSurfaceDb", "%1 is not a plain table").arg(name));
        }
    }
    if (schema.lastError().isValid())
        return refuse(schema.lastError().text());
    // An SQLite file of something else, which would fail with "no such
    // table".
    if (!plainTables.contains(QLatin1String("meta")))
        return refuse(QCoreApplication::translate("CSurfaceDb", "the file has no table meta"));

    QSqlQuery computed(db);
    computed.setForwardOnly(true);
    computed.prepare(QStringLiteral("SELECT count(*) FROM pragma_table_xinfo(?) WHERE hidden != 0"));
    for (const QString& name : plainTables) {
        computed.bindValue(0, name);
        if (!computed.exec() || !computed.next())
            return refuse(computed.lastError().text());
        if (computed.value(0).toLongLong() != 0)
            return refuse(QCoreApplication::translate("CSurfaceDb", "%1 has computed columns").arg(name));
    }
    return true;
}

// A count as a reader reads it, with the locale's digit groups.
QString countText(qint64 count)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(count);
}

// Counts of the R-tree's nodes as its storage tables hold them: the entries
// of its leaves, the entries of its inner nodes, and the nodes below the
// root (each has one row in the parent table).
struct indexCounts_t
{
    qint64 leafEntries = 0;
    qint64 innerEntries = 0;
    qint64 childNodes = 0;
};

// Reads the two-byte entry count at the head of every node of the R-tree,
// and the rows of its parent table: a few reads of every index page and no
// walk of the tree. A leaf or inner node that was overwritten, cut or lost
// shows as entries missing.
bool readIndexCounts(const QSqlDatabase& db, indexCounts_t& counts, QString& error)
{
    const QString nodes = QLatin1String(kIndexTable) + QStringLiteral("_node");
    const QString parents = QLatin1String(kIndexTable) + QStringLiteral("_parent");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM %1").arg(parents)) || !query.next()) {
        error = query.lastError().text();
        return false;
    }
    counts.childNodes = query.value(0).toLongLong();
    query.finish();
    if (!query.exec(QStringLiteral("SELECT n.nodeno IN (SELECT parentnode FROM %1), substr(n.data, 3, 2) FROM %2 AS n").arg(parents, nodes))) {
        error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        const QByteArray head = query.value(1).toByteArray();
        const qint64 entries = head.size() == 2 ? qFromBigEndian<quint16>(head.constData()) : 0;
        (query.value(0).toBool() ? counts.innerEntries : counts.leafEntries) += entries;
    }
    if (query.lastError().isValid()) {
        error = query.lastError().text();
        return false;
    }
    return true;
}

// The rows of chunks as their ids count them: ids run from 1 without gaps,
// so the last id is the number of rows, read from the end of the table
// without a scan.
bool readLastChunkId(const QSqlDatabase& db, qint64& last, QString& error)
{
    // Two statements: SQLite reads one end of the table for a lone min() or
    // max(), but scans it whole for both at once.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT coalesce(max(id), 0) FROM chunks")) || !query.next()) {
        error = query.lastError().text();
        return false;
    }
    last = query.value(0).toLongLong();
    query.finish();
    if (!query.exec(QStringLiteral("SELECT coalesce(min(id), 1) FROM chunks")) || !query.next()) {
        error = query.lastError().text();
        return false;
    }
    // A first id other than 1 leaves fewer rows than the last id says.
    if (query.value(0).toLongLong() != 1)
        last = -1;
    return true;
}

// False with an error text unless the R-tree holds an entry for every chunk
// and the meta table counts them alike: a damaged index would otherwise
// answer "no data" where the chunks are.
bool checkIndex(const QSqlDatabase& db, const QString& metaChunks, qint64& lastChunkId, QString& error)
{
    const auto damaged = [&error](const QString& reason) {
        error = QCoreApplication::translate("CSurfaceDb", "Damaged surface database: %1").arg(reason);
        return false;
    };
    QString reason;
    if (!readLastChunkId(db, lastChunkId, reason))
        return damaged(reason);
    indexCounts_t counts;
    if (!readIndexCounts(db, counts, reason))
        return damaged(reason);
    if (lastChunkId < 0)
        return damaged(QCoreApplication::translate("CSurfaceDb", "the chunk ids do not start at 1"));
    bool ok = false;
    const qint64 stated = metaChunks.toLongLong(&ok, 10);
    if (!ok || stated != lastChunkId)
        return damaged(QCoreApplication::translate("CSurfaceDb", "the meta table counts %1 chunks, the chunks table holds %2")
                           .arg(ok ? countText(stated) : metaChunks, countText(lastChunkId)));
    if (counts.leafEntries != lastChunkId)
        return damaged(QCoreApplication::translate("CSurfaceDb", "the chunk index is damaged: %1 entries for %2 chunks")
                           .arg(countText(counts.leafEntries), countText(lastChunkId)));
    // An inner node that lost entries hides the leaves below them.
    if (counts.innerEntries != counts.childNodes)
        return damaged(QCoreApplication::translate("CSurfaceDb", "the chunk index is damaged: its inner nodes lead to %1 of its %2 lower nodes")
                           .arg(countText(counts.innerEntries), countText(counts.childNodes)));
    return true;
}

} // namespace

CSurfaceDb::CSurfaceDb(const QString& filename, mode_e mode)
    : filename(filename)
{
    connection = QStringLiteral("surface-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Every refusal names the file, so that a host hears which one of its
    // databases could not be read.
    if (!open(mode))
        error = QCoreApplication::translate("CSurfaceDb", "%1: %2").arg(filename, error);
}

bool CSurfaceDb::open(mode_e mode)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);

    const QString absolutePath = QFileInfo(filename).absoluteFilePath();
    db.setDatabaseName(immutableUri(absolutePath));
    // Read-only: a missing file stays missing instead of being created empty.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    QString identity;
    if (!openSameFile(db, filename, identity, error))
        return false;

    if (!checkTables(db, error))
        return false;

    QSqlQuery metaQuery(db);
    metaQuery.setForwardOnly(true);
    if (metaQuery.exec(QString::fromLatin1(kSelectMeta))) {
        while (metaQuery.next())
            meta.insert(metaQuery.value(0).toString(), metaQuery.value(1).toString());
    }
    // A damaged file may fail in the middle of the table as well as at once.
    if (metaQuery.lastError().isValid()) {
        meta.clear();
        error = QCoreApplication::translate("CSurfaceDb", "Not a surface database: %1").arg(metaQuery.lastError().text());
        return false;
    }
    metaQuery.finish();

    const QString schema = meta.value(metaKey(eMetaSchema));
    bool ok = false;
    if (schema.toInt(&ok, 10) != kSchemaVersion || !ok) {
        error = QCoreApplication::translate("CSurfaceDb", "Unsupported surface database version %1").arg(schema);
        return false;
    }

    bbox = boxOf(meta);
    wraps = bbox.left() <= -kWideBoxLon && bbox.right() >= kWideBoxLon;
    stamp = stampOf(identity, meta);

    if (mode == eModeMetaOnly) {
        valid = true;
        return true;
    }

    if (!attachShared(db, absolutePath, stamp))
        return false;
    if (!checkIndex(db, meta.value(metaKey(eMetaChunks)), lastChunkId, error))
        return false;

    chunkQuery = QSqlQuery(db);
    chunkQuery.setForwardOnly(true);
    if (!chunkQuery.prepare(SurfaceDbFormat::chunkQuery())) {
        error = chunkQuery.lastError().text();
        return false;
    }
    wayQuery = QSqlQuery(db);
    wayQuery.setForwardOnly(true);
    if (!wayQuery.prepare(QStringLiteral("SELECT way FROM chunks WHERE id >= ? ORDER BY id LIMIT 1"))) {
        error = wayQuery.lastError().text();
        return false;
    }
    blockQuery = QSqlQuery(db);
    blockQuery.setForwardOnly(true);
    if (!blockQuery.prepare(SurfaceDbFormat::chunkBoxQuery())) {
        error = blockQuery.lastError().text();
        return false;
    }

    valid = true;
    return true;
}

CSurfaceDb::~CSurfaceDb()
{
    // Qt removes a connection cleanly only once no query and no handle
    // refers to it any more.
    chunkQuery = QSqlQuery();
    wayQuery = QSqlQuery();
    blockQuery = QSqlQuery();
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

namespace {

// Absolute path -> the classified tags of the build its stamp names: the
// identity of the file that was read (device, inode, size, modification and
// change time) and its "created" value.
CSharedCache<CSurfaceDb::shared_t>& sharedCache()
{
    static CSharedCache<CSurfaceDb::shared_t> instance;
    return instance;
}

} // namespace

std::shared_ptr<CSurfaceDb::shared_t> CSurfaceDb::cachedShared(const QString& absolutePath)
{
    return sharedCache().peek(absolutePath);
}

bool CSurfaceDb::attachShared(QSqlDatabase& db, const QString& absolutePath, QString stamp)
{
    shared = sharedCache().find(absolutePath, stamp);
    if (shared)
        return true;
    // Classified without the lock: another reader of the same file may do
    // the same meanwhile, and the second one to finish adopts the first's.
    if (!readTags(db))
        return false;
    shared = sharedCache().adopt(absolutePath, std::move(stamp), std::move(shared));
    return true;
}

bool CSurfaceDb::readTags(QSqlDatabase& db)
{
    QSqlQuery tagQuery(db);
    tagQuery.setForwardOnly(true);
    if (!tagQuery.exec(QString::fromLatin1(kSelectTags))) {
        error = tagQuery.lastError().text();
        return false;
    }

    auto built = std::make_shared<shared_t>();
    // Rows of one vote group share one entry of infos, so that a cell's
    // vote table stays short.
    QHash<LookupGeometry::voteGroup_t, int> positions;
    while (tagQuery.next()) {
        const std::optional<int> id = tagId(tagQuery.value(0));
        if (!id)
            continue;
        const CSurface::tags_t tags{tagQuery.value(1).toString(), tagQuery.value(2).toString(), tagQuery.value(3).toString(),
                                    tagQuery.value(4).toString()};
        const CSurface::info_t info = CSurface::classify(tags);
        built->infoById.insert(*id, info);
        built->highwayById.insert(*id, tags.highway);

        const LookupGeometry::voteGroup_t key = LookupGeometry::voteGroupOf(info, tags.highway);
        auto position = positions.constFind(key);
        if (position == positions.constEnd()) {
            position = positions.insert(key, int(built->infos.size()));
            built->infos.append(info);
        }
        built->indexById.insert(*id, *position);
    }
    if (tagQuery.lastError().isValid()) {
        error = tagQuery.lastError().text();
        return false;
    }

    shared = std::move(built);
    return true;
}

QHash<int, CSurface::info_t> CSurfaceDb::classifiedTags() const
{
    return shared ? shared->infoById : QHash<int, CSurface::info_t>();
}

void CSurfaceDb::releaseShared(const QList<QString>& keep)
{
    QSet<QString> kept;
    for (const QString& path : keep)
        kept.insert(QFileInfo(path).absoluteFilePath());
    sharedCache().release([&kept](const QString& path) { return kept.contains(path); });
}

qint64 CSurfaceDb::sharedCount()
{
    return sharedCache().size();
}

QDateTime CSurfaceDb::osmTimestamp() const
{
    bool ok = false;
    const qint64 seconds = meta.value(metaKey(eMetaOsmTimestamp)).toLongLong(&ok, 10);
    if (!ok || seconds <= 0)
        return QDateTime();
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

QDateTime CSurfaceDb::created() const
{
    return QDateTime::fromString(meta.value(metaKey(eMetaCreated)), Qt::ISODate);
}

namespace {

// A count as stored; a negative one can only come from a damaged file.
qint64 countOf(const QHash<QString, QString>& meta, metaKey_e key)
{
    bool ok = false;
    const qint64 count = meta.value(metaKey(key)).toLongLong(&ok, 10);
    return ok && count > 0 ? count : 0;
}

} // namespace

qint64 CSurfaceDb::chunkCount() const
{
    return countOf(meta, eMetaChunks);
}

qint64 CSurfaceDb::wayCount() const
{
    return countOf(meta, eMetaWays);
}

namespace {

// Zero counts as north or east; a small negative value that rounds to zero
// still keeps its south or west.
QString edgeText(double value, const char* below, const char* above)
{
    if (value < 0)
        return QCoreApplication::translate("CSurfaceDb", below).arg(-value, 0, 'f', 2);
    return QCoreApplication::translate("CSurfaceDb", above).arg(value, 0, 'f', 2);
}

} // namespace

QString CSurfaceDb::areaText(const QRectF& box)
{
    // The patterns stay literal here so that the translation tools find them.
    const char* south = QT_TRANSLATE_NOOP("CSurfaceDb", "%1 S");
    const char* north = QT_TRANSLATE_NOOP("CSurfaceDb", "%1 N");
    const char* west = QT_TRANSLATE_NOOP("CSurfaceDb", "%1 W");
    const char* east = QT_TRANSLATE_NOOP("CSurfaceDb", "%1 E");
    return QCoreApplication::translate("CSurfaceDb", "%1..%2, %3..%4")
        .arg(edgeText(box.y(), south, north), edgeText(box.y() + box.height(), south, north), edgeText(box.x(), west, east),
             edgeText(box.x() + box.width(), west, east));
}

bool CSurfaceDb::overlaps(const QRectF& a, const QRectF& b)
{
    // The centre test lets a point or a box of zero width count as inside.
    return a.intersects(b) || a.contains(b.center());
}

// ---- Rectangle queries and lookups -------------------------------------------

namespace {

using LookupGeometry::rect_t;

// One row of the chunk query.
struct row_t
{
    qint64 id = 0;
    qint64 way = 0;
    CSurfaceDb::chunk_t chunk;
    rect_t box{}; // read by the block query only
};

// Columns of the block query after those of the chunk query.
enum boxColumn_e { eBoxMinLat = 4, eBoxMaxLat, eBoxMinLon, eBoxMaxLon };

// Runs the prepared chunk query (or block query, withBoxes) over the
// rectangle into rows, in ascending chunk id. False with the query's error
// text and no rows when it fails, also when a damaged file breaks off in the
// middle of the result.
bool readRows(QSqlQuery& chunkQuery, const rect_t& rect, QList<row_t>& rows, QString& error, bool withBoxes)
{
    rows.clear();
    // Each bound meets the opposite one of the index box: a chunk is returned
    // when its box meets the closed rectangle.
    chunkQuery.bindValue(0, rect.minLat);
    chunkQuery.bindValue(1, rect.maxLat);
    chunkQuery.bindValue(2, rect.minLon);
    chunkQuery.bindValue(3, rect.maxLon);
    if (!chunkQuery.exec()) {
        error = chunkQuery.lastError().text();
        chunkQuery.finish();
        return false;
    }
    QByteArray blob;
    while (chunkQuery.next()) {
        row_t row;
        row.id = chunkQuery.value(0).toLongLong();
        row.way = chunkQuery.value(1).toLongLong();
        row.chunk.tag = chunkQuery.value(2).toInt();
        if (!ChunkNodes::read(chunkQuery.value(3), row.id, blob, error)) {
            rows.clear();
            chunkQuery.finish();
            return false;
        }
        // whole 32-bit values only: 1 to 3 trailing bytes are no coordinate
        QList<qint32>& nodes = row.chunk.nodes;
        nodes.resize(blob.size() / 4);
        // A blob of fewer than 4 bytes leaves nodes without storage, and the
        // copy underneath must not be given a null pointer even for no bytes.
        if (!nodes.isEmpty())
            qFromLittleEndian<qint32>(blob.constData(), nodes.size(), nodes.data());
        if (withBoxes)
            row.box = {chunkQuery.value(eBoxMinLat).toDouble(), chunkQuery.value(eBoxMaxLat).toDouble(),
                       chunkQuery.value(eBoxMinLon).toDouble(), chunkQuery.value(eBoxMaxLon).toDouble()};
        rows.append(std::move(row));
    }
    const bool ok = !chunkQuery.lastError().isValid();
    if (!ok) {
        error = chunkQuery.lastError().text();
        rows.clear();
    }
    // No result set stays open between lookups.
    chunkQuery.finish();
    return ok;
}

// The rows of the chunks in the rectangle, in ascending chunk id; in a file
// that holds nodes on both sides of the 180th meridian (wraps), also every
// chunk whose box spans more than half the globe at the rectangle's
// latitudes, which the rectangle may meet across the meridian only. The
// lookups' geometry takes every segment the short way round.
bool runChunkQuery(QSqlQuery& chunkQuery, bool wraps, const rect_t& rect, QList<row_t>& rows, QString& error, bool withBoxes = false)
{
    if (!readRows(chunkQuery, rect, rows, error, withBoxes))
        return false;
    // A rectangle over the middle of the globe meets those boxes already.
    if (!wraps || (rect.minLon <= -kWideBoxLon && rect.maxLon >= kWideBoxLon))
        return true;
    QList<row_t> wide;
    if (!readRows(chunkQuery, {rect.minLat, rect.maxLat, kWideBoxLon, -kWideBoxLon}, wide, error, withBoxes)) {
        rows.clear();
        return false;
    }
    if (wide.isEmpty())
        return true;
    QList<row_t> merged;
    merged.reserve(rows.size() + wide.size());
    qsizetype w = 0;
    for (row_t& row : rows) {
        for (; w < wide.size() && wide[w].id < row.id; ++w)
            merged.append(std::move(wide[w]));
        if (w < wide.size() && wide[w].id == row.id)
            ++w;
        merged.append(std::move(row));
    }
    for (; w < wide.size(); ++w)
        merged.append(std::move(wide[w]));
    rows = std::move(merged);
    return true;
}

// Whether the file's area meets the rectangle, so that a query there can
// find a chunk; across the 180th meridian (wraps) the file's chunks span
// every longitude.
bool areaReaches(const QRectF& bbox, bool wraps, const rect_t& rect)
{
    if (wraps)
        return bbox.y() + bbox.height() >= rect.minLat && bbox.y() <= rect.maxLat;
    return LookupGeometry::areaMeets(bbox, rect);
}

// The answer that the samples of the chunks in cell (cx, cy) vote for,
// position -1 without votes. Chunks whose tag has no row cast no vote.
CSurfaceDb::cell_t cellWinner(const CSurfaceDb::shared_t& shared, const QList<row_t>& rows, qint64 cx, qint64 cy, const rect_t& cellRect)
{
    QList<LookupGeometry::voter_t> voters;
    voters.reserve(rows.size());
    for (const row_t& row : rows) {
        const int p = shared.indexById.value(row.chunk.tag, -1);
        if (p >= 0)
            voters.append({&row.chunk.nodes, p, row.way});
    }
    const LookupGeometry::winner_t winner = LookupGeometry::cellWinner(voters, cx, cy, cellRect);
    return {winner.group, winner.way};
}

std::optional<CSurfaceLookup::answer_t> answerOf(const CSurfaceDb::shared_t& shared, const CSurfaceDb::cell_t& cell)
{
    if (cell.position < 0)
        return std::nullopt;
    return CSurfaceLookup::answer_t{shared.infos.at(cell.position), cell.way};
}

// The answer of the nearest chunk: none when its tag has no row, rather than
// leaving the place to a chunk farther away.
std::optional<CSurfaceLookup::answer_t> answerOf(const CSurfaceDb::shared_t& shared, const row_t& row)
{
    const auto info = shared.infoById.constFind(row.chunk.tag);
    if (info == shared.infoById.constEnd())
        return std::nullopt;
    return CSurfaceLookup::answer_t{*info, row.way};
}

} // namespace

// A lookup that misses the cell next to the one it missed before follows a
// track, whose next misses lie around: one query of the block of cells
// around it, with the chunks' index boxes, answers them all. A cell's chunks
// are those of the block whose box meets the cell's rectangle, in the
// block's order, as its own query would give them. Lookups here and there
// (a map cursor) query their cells alone.
struct CSurfaceDb::cellBlock_t
{
    // Cells each way from the middle of a block.
    static constexpr qint64 kReach = 2;

    bool missed = false; // a cell was missed before: lastX, lastY
    qint64 lastX = 0;
    qint64 lastY = 0;
    bool held = false; // block holds the rows around middleX, middleY
    qint64 middleX = 0;
    qint64 middleY = 0;
    QList<row_t> block;
    QList<row_t> cell; // the rows of the cell read last

    // Within kReach of the middle, without overflow for cells far out.
    static bool near(qint64 a, qint64 middle) { return quint64(a) - quint64(middle) + quint64(kReach) <= quint64(2 * kReach); }
};

// The rows of cell (cx, cy) into cellBlock->cell, from the block around it
// where the lookups follow a track on the globe.
bool CSurfaceDb::readCell(qint64 cx, qint64 cy, bool onGlobe)
{
    if (!cellBlock)
        cellBlock = std::make_unique<cellBlock_t>();
    cellBlock_t& b = *cellBlock;
    const rect_t cellRect = LookupGeometry::cellRect(cx, cy);
    const bool inBlock = b.held && cellBlock_t::near(cx, b.middleX) && cellBlock_t::near(cy, b.middleY);
    // A file across the 180th meridian reads cells alone: its chunks that
    // span the globe meet a cell beyond their boxes.
    const bool followsTrack = !wraps && onGlobe && b.missed && cellBlock_t::near(cx, b.lastX) && cellBlock_t::near(cy, b.lastY);
    b.missed = true;
    b.lastX = cx;
    b.lastY = cy;
    if (!inBlock && !followsTrack)
        return runChunkQuery(chunkQuery, wraps, cellRect, b.cell, error);
    if (!inBlock) {
        const rect_t low = LookupGeometry::cellRect(cx - cellBlock_t::kReach, cy - cellBlock_t::kReach);
        const rect_t high = LookupGeometry::cellRect(cx + cellBlock_t::kReach, cy + cellBlock_t::kReach);
        b.held = false;
        if (!runChunkQuery(blockQuery, wraps, {low.minLat, high.maxLat, low.minLon, high.maxLon}, b.block, error, true))
            return false;
        b.held = true;
        b.middleX = cx;
        b.middleY = cy;
    }
    b.cell.resize(0);
    for (const row_t& row : std::as_const(b.block)) {
        if (CNearestBlock::meets(row.box, cellRect))
            b.cell.append(row);
    }
    return true;
}

bool CSurfaceDb::query(double minLat, double maxLat, double minLon, double maxLon, QList<chunk_t>& chunks)
{
    chunks.clear();
    QList<row_t> rows;
    if (!runChunkQuery(chunkQuery, wraps, {minLat, maxLat, minLon, maxLon}, rows, error))
        return false;
    chunks.reserve(rows.size());
    for (row_t& row : rows)
        chunks.append(std::move(row.chunk));
    return true;
}

bool CSurfaceDb::wayChunks(double minLat, double maxLat, double minLon, double maxLon, QList<wayChunk_t>& chunks)
{
    chunks.clear();
    QList<row_t> rows;
    if (!runChunkQuery(chunkQuery, wraps, {minLat, maxLat, minLon, maxLon}, rows, error))
        return false;
    // The builder numbers chunks by way and along it; a file made otherwise
    // is put in that order here.
    std::stable_sort(rows.begin(), rows.end(), [](const row_t& a, const row_t& b) { return a.way < b.way; });
    chunks.reserve(rows.size());
    for (row_t& row : rows) {
        wayChunk_t chunk{row.way, row.id, std::nullopt, QString(), std::move(row.chunk.nodes)};
        if (shared) {
            const auto info = shared->infoById.constFind(row.chunk.tag);
            if (info != shared->infoById.constEnd()) {
                chunk.info = *info;
                chunk.highway = shared->highwayById.value(row.chunk.tag);
            }
        }
        chunks.append(std::move(chunk));
    }
    return true;
}

void CSurfaceDb::cell(double lat, double lon, qint64& cx, qint64& cy)
{
    LookupGeometry::cell(lat, lon, cx, cy);
}

double CSurfaceDb::distance(double lat1, double lon1, double lat2, double lon2)
{
    return LookupGeometry::distance(lat1, lon1, lat2, lon2);
}

bool CSurfaceDb::cellAnswer(double lat, double lon, std::optional<answer_t>& answer)
{
    answer.reset();
    if (!valid || !shared || !std::isfinite(lat) || !std::isfinite(lon))
        return true;

    qint64 cx = 0;
    qint64 cy = 0;
    LookupGeometry::cell(lat, lon, cx, cy);
    const QPair<qint64, qint64> key(cx, cy);

    // A discard of the shared cells empties this reader's copy as well.
    auto followShared = [this] {
        const quint64 generation = shared->cellsGeneration.load(std::memory_order_acquire);
        if (generation != ownCellsGeneration) {
            ownCells.clear();
            ownCellsGeneration = generation;
        }
    };
    followShared();
    if (const auto own = ownCells.constFind(key); own != ownCells.constEnd()) {
        answer = answerOf(*shared, *own);
        return true;
    }

    // Cells beyond the file's area are neither queried nor cached; the test
    // comes after this reader's own cells, so that a hit costs nothing more.
    if (!areaReaches(bbox, wraps, LookupGeometry::cellReach(lat, lon)))
        return true;

    cell_t winning;
    bool cached = false;
    {
        const QMutexLocker lock(&shared->cellMutex);
        const auto hit = shared->cells.constFind(key);
        if (hit != shared->cells.constEnd()) {
            winning = *hit;
            cached = true;
        }
    }

    if (!cached) {
        // Latitudes and longitudes within range keep a block's cells from
        // overflowing.
        if (!readCell(cx, cy, std::abs(lat) <= 90 && std::abs(lon) <= 180))
            return false;
        winning = cellWinner(*shared, cellBlock->cell, cx, cy, LookupGeometry::cellRect(cx, cy));

        const QMutexLocker lock(&shared->cellMutex);
        if (shared->cells.size() >= LookupGeometry::kMaxCachedCells) {
            shared->cells.clear();
            shared->cellsGeneration.fetch_add(1, std::memory_order_release);
        }
        // Another thread may have stored the same winner meanwhile.
        shared->cells.insert(key, winning);
    }

    followShared();
    if (ownCells.size() >= LookupGeometry::kMaxCachedCells)
        ownCells.clear();
    ownCells.insert(key, winning);
    answer = answerOf(*shared, winning);
    return true;
}

bool CSurfaceDb::nearestAnswer(double lat, double lon, double radius, std::optional<answer_t>& answer)
{
    answer.reset();
    if (!valid || !shared)
        return true;
    const auto rects = LookupGeometry::nearestRects(lat, lon, radius);
    if (std::none_of(rects.cbegin(), rects.cend(), [this](const rect_t& rect) { return areaReaches(bbox, wraps, rect); }))
        return true;
    // A chunk may be found by two rectangles; that changes no distance.
    QList<row_t> rows;
    for (const rect_t& rect : rects) {
        QList<row_t> more;
        if (!runChunkQuery(chunkQuery, wraps, rect, more, error))
            return false;
        rows.append(std::move(more));
    }

    QList<const QList<qint32>*> nodes;
    nodes.reserve(rows.size());
    for (const row_t& row : std::as_const(rows))
        nodes.append(&row.chunk.nodes);
    const qsizetype best = LookupGeometry::nearestChunk(nodes, lat, lon, radius);
    if (best < 0)
        return true;
    answer = answerOf(*shared, rows.at(best));
    return true;
}

bool CSurfaceDb::nearestAnswers(const QList<geo_point_t>& points, double radius, QList<std::optional<answer_t>>& answers)
{
    answers.clear();
    answers.resize(points.size());
    if (!valid || !shared)
        return true;
    // A file across the 180th meridian answers point by point: its chunks
    // that span the globe meet a search beyond their boxes.
    if (wraps)
        return CSurfaceLookup::nearestAnswers(points, radius, answers);
    CNearestBlock block;
    QList<row_t> rows;
    QList<CNearestBlock::chunk_t> chunks;
    for (qsizetype first = 0; first < points.size();) {
        std::optional<rect_t> rect;
        const qsizetype end = CNearestBlock::blockEnd(points, first, radius, rect);
        if (!rect) {
            if (!nearestAnswer(points[first].lat, points[first].lon, radius, answers[first]))
                return false;
        } else if (areaReaches(bbox, wraps, *rect)) {
            if (!runChunkQuery(blockQuery, wraps, *rect, rows, error, true))
                return false;
            chunks.resize(0);
            for (const row_t& row : std::as_const(rows))
                chunks.append({&row.chunk.nodes, row.box});
            block.setChunks(chunks);
            for (qsizetype i = first; i < end; ++i) {
                const geo_point_t& point = points[i];
                // The search of the block's points is one rectangle each.
                const rect_t search = LookupGeometry::nearestRects(point.lat, point.lon, radius).first();
                if (!areaReaches(bbox, wraps, search))
                    continue;
                const qsizetype best = block.nearest(point.lat, point.lon, radius, search);
                if (best >= 0)
                    answers[i] = answerOf(*shared, rows.at(best));
            }
        }
        first = end;
    }
    return true;
}

namespace {

// The way of the first chunk whose id is at least id; empty past the last
// chunk. False with the query's error text.
bool wayFrom(QSqlQuery& wayQuery, qint64 id, std::optional<qint64>& way, QString& error)
{
    way.reset();
    wayQuery.bindValue(0, id);
    if (!wayQuery.exec()) {
        error = wayQuery.lastError().text();
        return false;
    }
    if (wayQuery.next())
        way = wayQuery.value(0).toLongLong();
    const bool ok = !wayQuery.lastError().isValid();
    if (!ok)
        error = wayQuery.lastError().text();
    wayQuery.finish();
    return ok;
}

} // namespace

bool CSurfaceDb::holdsWay(qint64 way, bool& holds)
{
    holds = false;
    if (!valid || !shared) {
        error = QCoreApplication::translate("CSurfaceDb", "The surface database %1 is not open for lookups").arg(filename);
        return false;
    }
    // The first chunk id whose way is not below the one sought, by halving
    // the range of ids; chunk ids ascend with their ways.
    qint64 low = 1;
    qint64 high = std::max<qint64>(lastChunkId, 1);
    std::optional<qint64> at;
    while (low < high) {
        const qint64 middle = low + (high - low) / 2;
        if (!wayFrom(wayQuery, middle, at, error))
            return false;
        if (at && *at < way)
            low = middle + 1;
        else
            high = middle;
    }
    if (!wayFrom(wayQuery, low, at, error))
        return false;
    holds = at && *at == way;
    return true;
}
