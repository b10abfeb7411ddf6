#include "CSurfaceDb.h"

#include "CSurfaceDbFile.h"
#include "SurfaceDbFormat.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>
#include <QVarLengthArray>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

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

    if (mode == eModeMetaOnly) {
        valid = true;
        return;
    }

    if (!attachShared(db, absolutePath, stampOf(identity, meta)))
        return;

    chunkQuery = QSqlQuery(db);
    chunkQuery.setForwardOnly(true);
    if (!chunkQuery.prepare(SurfaceDbFormat::chunkQuery())) {
        error = chunkQuery.lastError().text();
        return;
    }

    valid = true;
}

CSurfaceDb::~CSurfaceDb()
{
    // Qt removes a connection cleanly only once no query and no handle
    // refers to it any more.
    chunkQuery = QSqlQuery();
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
    // Rows with equal classifications share one entry of infos, so that a
    // cell's vote table stays short. Ways of no known type keep their
    // highway value apart: they are alike only in what is not known of them.
    QHash<QString, int> positions;
    while (tagQuery.next()) {
        const std::optional<int> id = tagId(tagQuery.value(0));
        if (!id)
            continue;
        const CSurface::tags_t tags{tagQuery.value(1).toString(), tagQuery.value(2).toString(), tagQuery.value(3).toString(),
                                    tagQuery.value(4).toString()};
        const CSurface::info_t info = CSurface::classify(tags);
        built->infoById.insert(*id, info);
        built->highwayById.insert(*id, tags.highway);

        const QString key = QStringLiteral("%1|%2|%3|%4")
                                .arg(QString::number(info.label), QString::number(info.surfaceClass), QString::number(info.waytype),
                                     info.waytype == CSurface::eWayTypeOther ? tags.highway : QString());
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

qint64 CSurfaceDb::chunkCount() const
{
    bool ok = false;
    const qint64 count = meta.value(metaKey(eMetaChunks)).toLongLong(&ok, 10);
    // a negative count can only come from a damaged file
    return ok && count > 0 ? count : 0;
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

constexpr double kRadiansPerDegree = 0.017453292519943295;
// Metres per degree along a meridian: 6,371,000 m × π / 180.
constexpr double kMetresPerDegree = 111194.92664455873;
// Grid cells per degree: about 20 m from south to north, 32 m × cos(lat)
// from west to east.
constexpr double kCellsPerDegreeLat = 5500;
constexpr double kCellsPerDegreeLon = 3500;
// Degrees by which a cell's search rectangle exceeds the cell, so that a
// chunk touching the cell's edge is not lost to rounding.
constexpr double kCellMargin = 0.000001;
// Metres at most between two samples of a segment.
constexpr double kSampleSpacing = 10;
// Entries of a file's cell cache before it is discarded whole.
constexpr qsizetype kMaxCachedCells = 200000;
// Degrees by which sampleSpan widens a window: far more than the rounding of
// a sample's coordinate (below 1e-12 degree), far less than a sample step.
constexpr double kSpanSlack = 1e-9;
// Samples of a segment above which only those that can fall in the cell are
// tested.
constexpr qint64 kNarrowedSamples = 32;
// Longitudes are compared modulo a full turn.
constexpr double kFullTurn = 360;

// Nearest integer with ties to even (the default rounding mode), held in 64
// bits: products beyond that range saturate, a NaN gives 0.
qint64 gridIndex(double product)
{
    const double rounded = std::nearbyint(product);
    if (std::isnan(rounded))
        return 0;
    if (rounded >= 0x1p63)
        return std::numeric_limits<qint64>::max();
    if (rounded < -0x1p63)
        return std::numeric_limits<qint64>::min();
    return qint64(rounded);
}

// A range of sample indices, empty when first > last.
struct span_t
{
    qint64 first = 1;
    qint64 last = 0;
};

span_t hull(const span_t& a, const span_t& b)
{
    if (a.first > a.last)
        return b;
    if (b.first > b.last)
        return a;
    return {std::min(a.first, b.first), std::max(a.last, b.last)};
}

span_t intersection(const span_t& a, const span_t& b)
{
    return {std::max(a.first, b.first), std::min(a.last, b.last)};
}

// The samples s of 0 ... n whose value start + (delta × s) / n can lie in
// [low, high]. A segment of 20,000 km has two million samples, of which a
// cell holds at most a handful: only those are worth the exact cell test. The
// range is widened well beyond rounding, so it never leaves out a sample that
// the exact test would let vote, and every vote stays what it would be if all
// samples were tested.
span_t sampleSpan(double start, double delta, qint64 n, double low, double high)
{
    low -= kSpanSlack;
    high += kSpanSlack;
    if (delta == 0)
        return start >= low && start <= high ? span_t{0, n} : span_t{};
    double from = (low - start) / delta * double(n);
    double to = (high - start) / delta * double(n);
    if (from > to)
        std::swap(from, to);
    from = std::max(std::floor(from) - 1, 0.0);
    to = std::min(std::ceil(to) + 1, double(n));
    return from <= to ? span_t{qint64(from), qint64(to)} : span_t{};
}

// The same for a longitude, which a sample takes as the remainder of its raw
// value with respect to 360: the window is sought at every shift by a full
// turn that the raw values can reach.
span_t longitudeSpan(double start, double delta, qint64 n, double low, double high)
{
    const double rawLow = std::min(start, start + delta);
    const double rawHigh = std::max(start, start + delta);
    const double firstTurn = std::floor((rawLow - high) / kFullTurn);
    const double lastTurn = std::ceil((rawHigh - low) / kFullTurn);
    // The raw values and the window span less than half a turn together, so
    // at most three turns come into question; counted, as a double would
    // not count on beyond 2^53.
    span_t span;
    for (int i = 0; i < 3 && firstTurn + i <= lastTurn; ++i) {
        const double shift = (firstTurn + i) * kFullTurn;
        span = hull(span, sampleSpan(start, delta, n, low + shift, high + shift));
    }
    return span;
}

// The votes of one position in infos, and the way of its first vote.
struct tally_t
{
    int position = -1;
    qint64 count = 0;
    qint64 way = 0;
};

// Tallies in the order of their first vote; room for the few
// classifications that meet in one cell before it allocates.
using votes_t = QVarLengthArray<tally_t, 8>;

void vote(votes_t& votes, int position, qint64 way)
{
    for (tally_t& entry : votes) {
        if (entry.position == position) {
            ++entry.count;
            return;
        }
    }
    votes.append({position, 1, way});
}

// The highest count wins; among equal counts the earliest first vote.
CSurfaceDb::cell_t winner(const votes_t& votes)
{
    CSurfaceDb::cell_t best;
    qint64 bestCount = 0;
    for (const tally_t& entry : votes) {
        if (entry.count > bestCount) {
            best = {entry.position, entry.way};
            bestCount = entry.count;
        }
    }
    return best;
}

struct rect_t
{
    double minLat, maxLat, minLon, maxLon;
};

// One row of the chunk query.
struct row_t
{
    qint64 id = 0;
    qint64 way = 0;
    CSurfaceDb::chunk_t chunk;
};

// Runs the prepared chunk query over the rectangle into rows, in ascending
// chunk id. False with the query's error text and no rows when it fails,
// also when a damaged file breaks off in the middle of the result.
bool runChunkQuery(QSqlQuery& chunkQuery, const rect_t& rect, QList<row_t>& rows, QString& error)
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

struct segment_t
{
    double latA, lonA, latB, lonB;
};

// The segment from node k - 1 to node k of a chunk, in degrees.
segment_t segmentOf(const CSurfaceDb::chunk_t& chunk, qsizetype k)
{
    const qint32* n = chunk.nodes.constData() + 2 * (k - 1);
    return {n[0] / kE7, n[1] / kE7, n[2] / kE7, n[3] / kE7};
}

// Samples the segment A-B at n + 1 evenly spaced points, both ends included,
// with n its length in metres / 10, truncated, at least 1; each sample in the
// cell (cx, cy) votes for position.
void voteSegment(double latA, double lonA, double latB, double lonB, qint64 cx, qint64 cy, const rect_t& cellRect, int position, qint64 way,
                 votes_t& votes)
{
    const double d = CSurfaceDb::distance(latA, lonA, latB, lonB);
    // d / 10 truncated, at least 1; a NaN distance takes one step
    const qint64 n = d >= 2 * kSampleSpacing ? qint64(d / kSampleSpacing) : 1;
    const double dLat = latB - latA;
    // the shorter way round, also across the 180th meridian
    const double dLon = std::remainder(lonB - lonA, kFullTurn);

    // A short segment is cheaper to sample whole than to narrow down.
    span_t span{0, n};
    if (n > kNarrowedSamples)
        span = intersection(sampleSpan(latA, dLat, n, cellRect.minLat, cellRect.maxLat),
                            longitudeSpan(lonA, dLon, n, cellRect.minLon, cellRect.maxLon));
    for (qint64 s = span.first; s <= span.last; ++s) {
        const double lat = latA + (dLat * double(s)) / double(n);
        const double lon = std::remainder(lonA + (double(s) * dLon) / double(n), kFullTurn);
        qint64 sx = 0;
        qint64 sy = 0;
        CSurfaceDb::cell(lat, lon, sx, sy);
        if (sx == cx && sy == cy)
            vote(votes, position, way);
    }
}

bool spansMeet(double a, double b, double low, double high)
{
    return std::max(a, b) >= low && std::min(a, b) <= high;
}

// The answer that the samples of the chunks in cell (cx, cy) vote for,
// position -1 without votes.
CSurfaceDb::cell_t cellWinner(const CSurfaceDb::shared_t& shared, const QList<row_t>& rows, qint64 cx, qint64 cy, const rect_t& cellRect)
{
    votes_t votes;
    for (const row_t& row : rows) {
        const CSurfaceDb::chunk_t& chunk = row.chunk;
        const int p = shared.indexById.value(chunk.tag, -1);
        if (p < 0 || chunk.nodes.size() < 4)
            continue;
        const qsizetype count = chunk.nodes.size() / 2;
        for (qsizetype k = 1; k < count; ++k) {
            const auto [latA, lonA, latB, lonB] = segmentOf(chunk, k);
            if (!spansMeet(latA, latB, cellRect.minLat, cellRect.maxLat) || !spansMeet(lonA, lonB, cellRect.minLon, cellRect.maxLon))
                continue;
            voteSegment(latA, lonA, latB, lonB, cx, cy, cellRect, p, row.way, votes);
        }
    }
    return winner(votes);
}

// Metres from the point (lat, lon) to the segment, measured on a flat plane
// around the point with kx metres to a degree of longitude; the segment's
// longitudes are taken the short way round from the point and from its
// start.
double segmentDistance(const segment_t& segment, double lat, double lon, double kx)
{
    const auto [latA, lonA, latB, lonB] = segment;
    const double ax = std::remainder(lonA - lon, kFullTurn) * kx;
    const double ay = (latA - lat) * kMetresPerDegree;
    const double bx = ax + std::remainder(lonB - lonA, kFullTurn) * kx;
    const double by = (latB - lat) * kMetresPerDegree;
    const double dx = bx - ax;
    const double dy = by - ay;
    const double L = dx * dx + dy * dy;
    double t = 0;
    if (L > 0) {
        t = (-(ax * dx) - ay * dy) / L;
        // clamped to the segment; a NaN counts as its start
        t = t > 0 ? std::min(t, 1.0) : 0.0;
    }
    return std::hypot(ax + t * dx, ay + t * dy);
}

std::optional<CSurfaceLookup::answer_t> answerOf(const CSurfaceDb::shared_t& shared, const CSurfaceDb::cell_t& cell)
{
    if (cell.position < 0)
        return std::nullopt;
    return CSurfaceLookup::answer_t{shared.infos.at(cell.position), cell.way};
}

} // namespace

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
    cx = gridIndex(lat * kCellsPerDegreeLat);
    cy = gridIndex(lon * kCellsPerDegreeLon);
}

double CSurfaceDb::distance(double lat1, double lon1, double lat2, double lon2)
{
    const double phi1 = lat1 * kRadiansPerDegree;
    const double phi2 = lat2 * kRadiansPerDegree;
    const double lambda1 = lon1 * kRadiansPerDegree;
    const double lambda2 = lon2 * kRadiansPerDegree;
    const double sinLat = std::sin((phi2 - phi1) / 2);
    const double sinLon = std::sin((lambda2 - lambda1) / 2);
    const double a = sinLat * sinLat + std::cos(phi1) * std::cos(phi2) * (sinLon * sinLon);
    // For latitudes beyond the poles rounding can push a below 0 (and near
    // antipodes past 1), where the square root or asin would give NaN.
    return 12742000 * std::asin(std::sqrt(std::clamp(a, 0.0, 1.0)));
}

bool CSurfaceDb::cellAnswer(double lat, double lon, std::optional<answer_t>& answer)
{
    answer.reset();
    if (!valid || !shared || !std::isfinite(lat) || !std::isfinite(lon))
        return true;

    qint64 cx = 0;
    qint64 cy = 0;
    cell(lat, lon, cx, cy);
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
        const rect_t cellRect{(double(cx) - 0.5) / kCellsPerDegreeLat - kCellMargin, (double(cx) + 0.5) / kCellsPerDegreeLat + kCellMargin,
                              (double(cy) - 0.5) / kCellsPerDegreeLon - kCellMargin, (double(cy) + 0.5) / kCellsPerDegreeLon + kCellMargin};
        QList<row_t> rows;
        if (!runChunkQuery(chunkQuery, cellRect, rows, error))
            return false;
        winning = cellWinner(*shared, rows, cx, cy, cellRect);

        const QMutexLocker lock(&shared->cellMutex);
        if (shared->cells.size() >= kMaxCachedCells) {
            shared->cells.clear();
            shared->cellsGeneration.fetch_add(1, std::memory_order_release);
        }
        // Another thread may have stored the same winner meanwhile.
        shared->cells.insert(key, winning);
    }

    followShared();
    if (ownCells.size() >= kMaxCachedCells)
        ownCells.clear();
    ownCells.insert(key, winning);
    answer = answerOf(*shared, winning);
    return true;
}

bool CSurfaceDb::nearestAnswer(double lat, double lon, double radius, std::optional<answer_t>& answer)
{
    answer.reset();
    // Beyond the poles there is no point to measure from; a NaN radius fails
    // the comparison like a negative one.
    if (!valid || !shared || !(radius > 0) || !std::isfinite(lat) || !std::isfinite(lon) || std::abs(lat) > 90)
        return true;

    // A flat plane around the point, x to the east, y to the north, in metres.
    const double kx = std::cos(lat * kRadiansPerDegree) * kMetresPerDegree;
    // 1 % larger than the circle, so that no segment within it is lost.
    const double h = radius / kMetresPerDegree * 1.01;
    const double w = radius / kx * 1.01;
    QList<row_t> rows;
    if (!runChunkQuery(chunkQuery, {lat - h, lat + h, lon - w, lon + w}, rows, error))
        return false;

    // A box that reaches across the 180th meridian continues on its other
    // side; one as wide as the earth (near a pole) becomes all longitudes.
    const bool wholeTurn = 2 * w >= kFullTurn;
    const double shift = lon + w > 180 ? -kFullTurn : lon - w < -180 ? kFullTurn : 0;
    if (wholeTurn) {
        if (!runChunkQuery(chunkQuery, {lat - h, lat + h, -180, 180}, rows, error))
            return false;
    } else if (shift != 0) {
        QList<row_t> across;
        if (!runChunkQuery(chunkQuery, {lat - h, lat + h, lon - w + shift, lon + w + shift}, across, error))
            return false;
        rows.append(std::move(across));
    }

    // The first segment within the radius is taken; only a strictly nearer
    // one replaces it, so among equal distances the earliest chunk wins. A
    // pointer, not a tag value, says whether one was found: a damaged file
    // may store any number as a tag.
    const row_t* best = nullptr;
    double bestD = radius;
    for (const row_t& row : std::as_const(rows)) {
        const chunk_t& chunk = row.chunk;
        if (chunk.nodes.size() < 4)
            continue;
        const qsizetype count = chunk.nodes.size() / 2;
        for (qsizetype k = 1; k < count; ++k) {
            const double D = segmentDistance(segmentOf(chunk, k), lat, lon, kx);
            if (D <= bestD && (!best || D < bestD)) {
                best = &row;
                bestD = D;
            }
        }
    }

    if (!best)
        return true;
    const auto info = shared->infoById.constFind(best->chunk.tag);
    if (info != shared->infoById.constEnd())
        answer = answer_t{*info, best->way};
    return true;
}
