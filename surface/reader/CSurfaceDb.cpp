#include "CSurfaceDb.h"

#include "CNearestBlock.h"
#include "CSurfaceDbFile.h"
#include "LookupGeometry.h"
#include "SurfaceDbFormat.h"

#include <QCoreApplication>
#include <QFileInfo>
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
    error = QCoreApplication::translate("CSurfaceDb", "The surface database %1 changed while it was opened").arg(filename);
    return false;
}

// Tells one build of a file from the next without reading a tag: the file's
// identity, and the "created" value for file systems whose times and inode
// numbers tell less.
QString stampOf(const QString& identity, const QHash<QString, QString>& meta)
{
    return identity + QLatin1Char('|') + meta.value(metaKey(eMetaCreated));
}

// False with a "Not a surface database" text when one of the four table
// names of the file stands for anything but the kind the builder writes: a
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
    if (!schema.exec(QStringLiteral("SELECT lower(name), sql FROM sqlite_master WHERE type IN ('table', 'view') "
                                    "AND lower(name) IN ('meta', 'tags', 'chunks', 'chunk_index')")))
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

} // namespace

CSurfaceDb::CSurfaceDb(const QString& filename, mode_e mode)
    : filename(filename)
{
    connection = QStringLiteral("surface-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);

    const QString absolutePath = QFileInfo(filename).absoluteFilePath();
    db.setDatabaseName(immutableUri(absolutePath));
    // Read-only: a missing file stays missing instead of being created empty.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    QString identity;
    if (!openSameFile(db, filename, identity, error))
        return;

    if (!checkTables(db, error))
        return;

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
        return;
    }
    metaQuery.finish();

    const QString schema = meta.value(metaKey(eMetaSchema));
    bool ok = false;
    if (schema.toInt(&ok, 10) != kSchemaVersion || !ok) {
        error = QCoreApplication::translate("CSurfaceDb", "Unsupported surface database version %1").arg(schema);
        return;
    }

    bbox = boxOf(meta);
    stamp = stampOf(identity, meta);

    if (mode == eModeMetaOnly) {
        valid = true;
        return;
    }

    if (!attachShared(db, absolutePath, stamp))
        return;

    chunkQuery = QSqlQuery(db);
    chunkQuery.setForwardOnly(true);
    if (!chunkQuery.prepare(SurfaceDbFormat::chunkQuery())) {
        error = chunkQuery.lastError().text();
        return;
    }
    blockQuery = QSqlQuery(db);
    blockQuery.setForwardOnly(true);
    if (!blockQuery.prepare(SurfaceDbFormat::chunkBoxQuery())) {
        error = blockQuery.lastError().text();
        return;
    }

    valid = true;
}

CSurfaceDb::~CSurfaceDb()
{
    // Qt removes a connection cleanly only once no query and no handle
    // refers to it any more.
    chunkQuery = QSqlQuery();
    blockQuery = QSqlQuery();
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

CSurfaceDb::cache_t& CSurfaceDb::cache()
{
    static cache_t instance;
    return instance;
}

bool CSurfaceDb::attachShared(QSqlDatabase& db, const QString& absolutePath, QString stamp)
{
    cache_t& shelf = cache();
    {
        const QMutexLocker lock(&shelf.mutex);
        const auto entry = shelf.entries.constFind(absolutePath);
        if (entry != shelf.entries.constEnd() && entry->first == stamp) {
            shared = entry->second;
            return true;
        }
    }

    // Classified without the lock: another reader of the same file may do
    // the same meanwhile, and the second one to finish adopts the first's.
    if (!readTags(db))
        return false;

    // Declared before the lock, so that a dropped object is freed after it.
    std::shared_ptr<shared_t> dropped;
    const QMutexLocker lock(&shelf.mutex);
    auto& entry = shelf.entries[absolutePath];
    if (entry.first == stamp && entry.second) {
        dropped = std::exchange(shared, entry.second);
    } else {
        dropped = std::exchange(entry.second, shared);
        // Moved, so that no text of the entry is shared with a reader that
        // lets go of it after the lock.
        entry.first = std::move(stamp);
    }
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

    // Declared before the lock, so that released objects are freed after it.
    QList<std::shared_ptr<shared_t>> released;
    cache_t& shelf = cache();
    const QMutexLocker lock(&shelf.mutex);
    for (auto entry = shelf.entries.begin(); entry != shelf.entries.end();) {
        if (kept.contains(entry.key())) {
            ++entry;
            continue;
        }
        released.append(std::move(entry->second));
        entry = shelf.entries.erase(entry);
    }
}

qint64 CSurfaceDb::sharedCount()
{
    cache_t& shelf = cache();
    const QMutexLocker lock(&shelf.mutex);
    return shelf.entries.size();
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
bool runChunkQuery(QSqlQuery& chunkQuery, const rect_t& rect, QList<row_t>& rows, QString& error, bool withBoxes = false)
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
    while (chunkQuery.next()) {
        row_t row;
        row.id = chunkQuery.value(0).toLongLong();
        row.way = chunkQuery.value(1).toLongLong();
        row.chunk.tag = chunkQuery.value(2).toInt();
        const QByteArray blob = chunkQuery.value(3).toByteArray();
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
    const bool followsTrack = onGlobe && b.missed && cellBlock_t::near(cx, b.lastX) && cellBlock_t::near(cy, b.lastY);
    b.missed = true;
    b.lastX = cx;
    b.lastY = cy;
    if (!inBlock && !followsTrack)
        return runChunkQuery(chunkQuery, cellRect, b.cell, error);
    if (!inBlock) {
        const rect_t low = LookupGeometry::cellRect(cx - cellBlock_t::kReach, cy - cellBlock_t::kReach);
        const rect_t high = LookupGeometry::cellRect(cx + cellBlock_t::kReach, cy + cellBlock_t::kReach);
        b.held = false;
        if (!runChunkQuery(blockQuery, {low.minLat, high.maxLat, low.minLon, high.maxLon}, b.block, error, true))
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
    if (!runChunkQuery(chunkQuery, {minLat, maxLat, minLon, maxLon}, rows, error))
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
    if (!runChunkQuery(chunkQuery, {minLat, maxLat, minLon, maxLon}, rows, error))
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
    if (!LookupGeometry::areaMeets(bbox, LookupGeometry::cellReach(lat, lon)))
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
    if (std::none_of(rects.cbegin(), rects.cend(), [this](const rect_t& rect) { return LookupGeometry::areaMeets(bbox, rect); }))
        return true;
    // A chunk may be found by two rectangles; that changes no distance.
    QList<row_t> rows;
    for (const rect_t& rect : rects) {
        QList<row_t> more;
        if (!runChunkQuery(chunkQuery, rect, more, error))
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
    CNearestBlock block;
    QList<row_t> rows;
    QList<CNearestBlock::chunk_t> chunks;
    for (qsizetype first = 0; first < points.size();) {
        std::optional<rect_t> rect;
        const qsizetype end = CNearestBlock::blockEnd(points, first, radius, rect);
        if (!rect) {
            if (!nearestAnswer(points[first].lat, points[first].lon, radius, answers[first]))
                return false;
        } else if (LookupGeometry::areaMeets(bbox, *rect)) {
            if (!runChunkQuery(blockQuery, *rect, rows, error, true))
                return false;
            chunks.resize(0);
            for (const row_t& row : std::as_const(rows))
                chunks.append({&row.chunk.nodes, row.box});
            block.setChunks(chunks);
            for (qsizetype i = first; i < end; ++i) {
                const geo_point_t& point = points[i];
                // The search of the block's points is one rectangle each.
                const rect_t search = LookupGeometry::nearestRects(point.lat, point.lon, radius).first();
                if (!LookupGeometry::areaMeets(bbox, search))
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
