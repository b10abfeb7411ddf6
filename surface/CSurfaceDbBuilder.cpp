#include "CSurfaceDbBuilder.h"

#include "CPbfReader.h"
#include "CRtreePacker.h"
#include "SurfaceDbFormat.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The file written here is described in SurfaceDbFormat.h.
//
// Everything is inserted inside one transaction with the journal off: a
// failed build throws the file away instead of repairing it.
// The file is built as target + ".part" and renamed over the target only
// once it is complete and on disk; the old target waits as target + ".old"
// until the new one is in place.

namespace {

constexpr qint32 kUnknownLat = std::numeric_limits<qint32>::min(); // marks a node without location
constexpr qsizetype kWaysPerCheck = 16384; // ways written between cancel checks and progress reports
using SurfaceDbFormat::kE7;
constexpr qsizetype kNodeBytes = SurfaceDbFormat::kNodeBytes;

// Slots of the four tags a database keeps, in column order.
enum { eTagHighway, eTagSurface, eTagTracktype, eTagFootway, eTagCount };
using tagValues_t = std::array<QString, eTagCount>; // null: tag absent
using tagBytes_t = std::array<const QByteArray*, eTagCount>; // into a block's strings; null: tag absent

// Latitude and longitude side by side: the writing loop reads both of a
// node at once, from all over the list.
struct location_t
{
    qint32 lat;
    qint32 lon;
};

// Settings of the build's own connection, run before the tables are made.
const char* const kBuildPragmas[] = {
    "PRAGMA journal_mode = OFF",
    "PRAGMA synchronous = OFF",
    "PRAGMA page_size = 4096",
};

bool isCanceled(const std::atomic<bool>* cancel)
{
    return cancel && cancel->load(std::memory_order_acquire);
}

int tagSlot(const QByteArray& key)
{
    // By length first: most keys of a way are none of the four.
    switch (key.size()) {
    case 7: return key == "highway" ? eTagHighway : key == "surface" ? eTagSurface : key == "footway" ? eTagFootway : -1;
    case 9: return key == "tracktype" ? eTagTracktype : -1;
    default: return -1;
    }
}

// A present tag is never a null string, even with an empty value, so that it
// is stored as '' and not as NULL.
QString presentValue(const QByteArray& bytes)
{
    const QString value = QString::fromUtf8(bytes);
    return value.isNull() ? QStringLiteral("") : value;
}

QVariant textOrNull(const QString& value)
{
    return value.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value);
}

QString degrees(qint32 e7)
{
    return QString::number(e7 / kE7, 'f', 7);
}

bool statFile(const QString& path, struct stat& info)
{
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

bool isSameFile(const QString& a, const QString& b)
{
    struct stat infoA;
    struct stat infoB;
    return statFile(a, infoA) && statFile(b, infoB) && infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
}

bool syncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    const int syncErrno = errno;
    ::close(fd);
    errno = syncErrno;
    return synced;
}

// Asks the kernel to start writing the file's pages that SQLite has handed
// over so far, without waiting for them: the disk then works while the rest
// of the database is built, and the final fsync has less left to wait for.
void startWriteback(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        ::close(fd);
    }
}

// A rename is durable only once the directory that holds the name is synced.
// File systems that cannot sync a directory offer nothing better, so the
// outcome is not a failure of the replacement.
void syncDirectoryOf(const QString& path)
{
    syncPath(QFileInfo(path).absolutePath(), O_DIRECTORY);
}

// Index of the first of the ascending `ids` that is not less than `id`,
// searched outward from `hint` in doubling strides, then by bisection.
// Consecutive lookups, nodes of a sorted extract or the nodes of one way,
// mostly ask for ids close to each other, which this finds in a few steps
// instead of a search of the whole list.
qsizetype lowerBoundNear(const qint64* ids, qsizetype m, qsizetype hint, qint64 id)
{
    if (m == 0) {
        return 0;
    }
    hint = std::min(hint, m - 1);
    if (ids[hint] < id) {
        qsizetype low = hint; // ids[low] < id
        qsizetype high = hint + 1;
        for (qsizetype step = 1; high < m && ids[high] < id; step *= 2) {
            low = high;
            high = low + step;
        }
        return std::lower_bound(ids + low + 1, ids + std::min(high, m), id) - ids;
    }
    qsizetype high = hint; // ids[high] >= id
    qsizetype low = hint - 1;
    for (qsizetype step = 1; low >= 0 && ids[low] >= id; step *= 2) {
        high = low;
        low = high - step;
    }
    return std::lower_bound(ids + std::max<qsizetype>(low + 1, 0), ids + high, id) - ids;
}

// The chunks insert, the one statement that runs for every chunk, straight on
// the connection's SQLite handle: through QSqlQuery every bound value costs a
// placeholder name built as text and a hash lookup, which made the chunk rows
// a third of a build. Binds the blob in place and reports a failure with the
// same text as the Qt driver.
class CChunkInsert
{
public:
    explicit CChunkInsert(const QSqlDatabase& db)
    {
        const QVariant handle = db.driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
            connection = *static_cast<sqlite3* const*>(handle.constData());
        }
        if (connection) {
            sqlite3_prepare_v2(connection, SurfaceDbFormat::kInsertChunk, -1, &statement, nullptr);
        }
    }
    ~CChunkInsert() { sqlite3_finalize(statement); }
    CChunkInsert(const CChunkInsert&) = delete;
    CChunkInsert& operator=(const CChunkInsert&) = delete;

    bool exec(qint64 id, qint64 way, int tag, const char* nodes, int bytes, QString& error)
    {
        if (!statement) {
            error = failure("Unable to execute statement");
            return false;
        }
        sqlite3_bind_int64(statement, 1, id);
        sqlite3_bind_int64(statement, 2, way);
        sqlite3_bind_int(statement, 3, tag);
        sqlite3_bind_blob(statement, 4, nodes, bytes, SQLITE_STATIC);
        const bool done = sqlite3_step(statement) == SQLITE_DONE;
        if (!done) {
            error = failure("Unable to fetch row");
        }
        sqlite3_reset(statement);
        return done;
    }

private:
    QString failure(const char* driverText) const
    {
        const QString databaseText = connection ? QString::fromUtf8(sqlite3_errmsg(connection)) : QString();
        return (databaseText + QLatin1Char(' ') + QCoreApplication::translate("QSQLiteResult", driverText)).trimmed();
    }

    sqlite3* connection = nullptr;
    sqlite3_stmt* statement = nullptr;
};

// Node ids as unsigned keys counted from the smallest one: flipping the sign
// bit turns signed order into unsigned order.
class CIdKeys
{
public:
    explicit CIdKeys(const QList<qint64>& values)
    {
        for (const qint64 value : values) {
            low = std::min(low, flipped(value));
            high = std::max(high, flipped(value));
        }
    }

    // Largest key; 0 without values.
    quint64 spread() const { return low <= high ? high - low : 0; }
    quint64 key(qint64 value) const { return flipped(value) - low; }

private:
    static constexpr quint64 kSignBit = quint64(1) << 63;
    static quint64 flipped(qint64 value) { return quint64(value) ^ kSignBit; }

    quint64 low = std::numeric_limits<quint64>::max();
    quint64 high = 0;
};

// The distinct `values` in ascending order, sorted by the 12-bit digits that
// their spread needs (three below 69 billion): one pass counting all digits,
// then one scattering pass a digit, the first straight out of `values`.
// std::sort of a copy of the millions of node references was the largest
// step between the two reading passes.
QList<qint64> distinctByDigits(const QList<qint64>& values, const CIdKeys& keys)
{
    constexpr int kDigitBits = 12; // 4096 counters a digit stay in the first-level cache
    constexpr size_t kDigitValues = size_t(1) << kDigitBits;
    constexpr int kMaxDigits = (64 + kDigitBits - 1) / kDigitBits;
    int digits = 0;
    while (digits < kMaxDigits && (keys.spread() >> (digits * kDigitBits)) != 0) {
        ++digits;
    }
    const auto digitOf = [&keys](qint64 value, int digit) {
        return size_t((keys.key(value) >> (digit * kDigitBits)) & (kDigitValues - 1));
    };

    std::vector<std::array<size_t, kDigitValues>> starts(static_cast<size_t>(digits));
    for (const qint64 value : values) {
        for (int digit = 0; digit < digits; ++digit) {
            ++starts[size_t(digit)][digitOf(value, digit)];
        }
    }
    QList<qint64> sorted(values.size());
    const std::unique_ptr<qint64[]> scratch(digits > 1 ? new qint64[size_t(values.size())] : nullptr);
    // The passes alternate between the two arrays so that the last one fills `sorted`.
    qint64* to = sorted.data();
    qint64* other = scratch.get();
    if (digits % 2 == 0) {
        std::swap(to, other);
    }
    const qint64* from = values.constData();
    for (int digit = 0; digit < digits; ++digit) {
        size_t start = 0;
        for (size_t& count : starts[size_t(digit)]) {
            start += std::exchange(count, start);
        }
        for (qsizetype i = 0; i < values.size(); ++i) {
            to[starts[size_t(digit)][digitOf(from[i], digit)]++] = from[i];
        }
        from = to;
        std::swap(to, other);
    }
    // The spare capacity is not worth a copy of the whole list.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

// The distinct node ids of the kept ways, each with a position of its own in
// ascending order, under which its location is kept. Ids no further apart
// than 64 times their number, as in a renumbered or a tiled extract, are
// counted: one bit per possible id and the number of ids before each word of
// bits, so that a position is a count within one word, from two arrays that
// stay in the cache. Other ids are sorted into a list that the writing loop,
// whose nodes jump all over it, searches in buckets of the ids' top bits,
// about two ids a bucket; the nodes pass, whose nodes mostly come sorted,
// searches it from the previous hit.
class CNodeIndex
{
public:
    explicit CNodeIndex(const QList<qint64>& refs)
        : keys(refs)
    {
        const bool close = keys.spread() / 64 < quint64(refs.size());
        if (refs.isEmpty() || (close && quint64(refs.size()) <= std::numeric_limits<quint32>::max())) {
            countIds(refs);
        } else {
            sorted = distinctByDigits(refs, keys);
            count = sorted.size();
            fillBuckets();
        }
    }

    qsizetype size() const { return count; }

    // Position of `id`, -1 when it is none of the ids.
    qsizetype find(qint64 id)
    {
        if (bits.empty()) {
            return findNear(id);
        }
        const quint64 key = keys.key(id);
        if (key / 64 >= bits.size() || !(bits[size_t(key / 64)] & (quint64(1) << (key % 64)))) {
            return -1;
        }
        return rank(key);
    }

    // Position of `id`, one of the ids.
    qsizetype position(qint64 id) const
    {
        const quint64 key = keys.key(id);
        if (!bits.empty()) {
            return rank(key);
        }
        const size_t bucket = size_t(key >> shift);
        return std::lower_bound(sorted.constData() + starts[bucket], sorted.constData() + starts[bucket + 1], id) - sorted.constData();
    }

private:
    void countIds(const QList<qint64>& refs)
    {
        bits.assign(size_t(keys.spread() / 64 + 1), 0);
        for (const qint64 id : refs) {
            const quint64 key = keys.key(id);
            bits[size_t(key / 64)] |= quint64(1) << (key % 64);
        }
        before.resize(bits.size());
        for (size_t i = 0; i < bits.size(); ++i) {
            before[i] = quint32(count);
            count += std::popcount(bits[i]);
        }
    }

    qsizetype rank(quint64 key) const
    {
        const quint64 below = (quint64(1) << (key % 64)) - 1;
        return qsizetype(before[size_t(key / 64)]) + std::popcount(bits[size_t(key / 64)] & below);
    }

    void fillBuckets()
    {
        const quint64 buckets = quint64(count) / 2 + 1;
        while ((keys.spread() >> shift) >= buckets) {
            ++shift;
        }
        starts.reserve(size_t(keys.spread() >> shift) + 2);
        for (qsizetype i = 0; i < count; ++i) {
            while (starts.size() <= size_t(keys.key(sorted[i]) >> shift)) {
                starts.push_back(i);
            }
        }
        starts.push_back(count);
    }

    qsizetype findNear(qint64 id)
    {
        const qint64* ids = sorted.constData();
        if (cursor >= count || ids[cursor] != id) {
            cursor = lowerBoundNear(ids, count, cursor, id);
        }
        return cursor < count && ids[cursor] == id ? cursor : -1;
    }

    const CIdKeys keys;
    qsizetype count = 0;
    std::vector<quint64> bits; // bit k % 64 of word k / 64: the id of key k is one of the ids
    std::vector<quint32> before; // number of ids in the words before each word; fewer ids than refs
    QList<qint64> sorted;
    int shift = 0;
    std::vector<qsizetype> starts; // bucket b holds the ids from starts[b] up to starts[b + 1]
    qsizetype cursor = 0; // the previous hit of find()
};

bool existsAt(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

enum backup_e { eBackupFailed, eBackupLinked, eBackupMoved };

// Gives the old target its backup name. A hard link leaves the target where
// it is, so that the new file can replace it in one atomic rename and a
// process killed in between never leaves the target missing. Where the file
// system has no hard links (or the target is a directory), the old file is
// moved aside instead.
backup_e keepAsBackup(const QString& target, const QString& backup)
{
    if (::link(QFile::encodeName(target).constData(), QFile::encodeName(backup).constData()) == 0) {
        return eBackupLinked;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) {
        return eBackupFailed;
    }
    return QFile::rename(target, backup) ? eBackupMoved : eBackupFailed;
}

// One run of CSurfaceDbBuilder::build: the collections of the kept ways, the
// node locations and the writing of the file. Results go into the builder.
class CBuild
{
    Q_DECLARE_TR_FUNCTIONS(CSurfaceDbBuilder)
public:
    CBuild(CSurfaceDbBuilder& builder, const CSurfaceDbBuilder::progress_f& progress, const std::atomic<bool>* cancel)
        : builder(builder)
        , options(builder.options)
        , error(builder.error)
        , progress(progress)
        , cancel(cancel)
    {}

    bool run();

private:
    bool checkPaths();
    bool readPass(CPbfReader& reader, int what, double base, const QString& message, const CPbfReader::node_f& onNode,
                  const CPbfReader::way_f& onWay);
    void addWay(const CPbfReader::way_t& way, const QList<QByteArray>& strings);
    int tagIdFor(const tagBytes_t& bytes);
    int tagIdFor(const tagValues_t& values);
    void prepareNodes();
    void placeNode(qint64 id, qint32 lat, qint32 lon);
    void writeDatabase();
    void writeContent(QSqlDatabase& db);
    void writeTags(QSqlQuery& insertTag);
    void writeChunks(CChunkInsert& insertChunk);
    bool checkWriting(qsizetype k, qsizetype n);
    bool writeRun(qint64 wayId, int tagId, const std::vector<qint32>& run, CChunkInsert& insertChunk);
    void writeMeta(QSqlQuery& insertMeta);
    void runStatement(QSqlQuery& query, const QString& sql = QString());
    void report(double fraction, const QString& message) const;

    CSurfaceDbBuilder& builder;
    const CSurfaceDbBuilder::options_t& options;
    QString& error;
    const CSurfaceDbBuilder::progress_f& progress;
    const std::atomic<bool>* cancel;

    double total = 1.0;
    qint64 osmTimestamp = 0;
    QString partPath;
    QString connectionName;
    QString writingMessage;

    QHash<QString, int> tagIds;
    QHash<QByteArray, int> tagIdsByBytes; // the same ids, keyed by the undecoded values
    QByteArray bytesKey; // reused for every way
    QList<tagValues_t> tagList;
    QList<qint64> wayIds;
    QList<int> wayTags;
    QList<qsizetype> wayStart;
    QList<qint64> nodeIds;
    std::unique_ptr<CNodeIndex> nodeIndex; // of nodeIds
    std::vector<location_t> locations; // by position in nodeIndex

    bool hasArea = false;
    qint32 minLat = std::numeric_limits<qint32>::max();
    qint32 maxLat = std::numeric_limits<qint32>::min();
    qint32 minLon = std::numeric_limits<qint32>::max();
    qint32 maxLon = std::numeric_limits<qint32>::min();
    std::vector<char> blob; // reused for every chunk and bound without a copy
    CRtreePacker chunkIndex; // the chunk boxes, written as one packed tree after the last chunk
};

bool CBuild::run()
{
    if (!checkPaths()) {
        return false;
    }

    CPbfReader reader(options.source);
    if (!reader.open()) {
        error = reader.error;
        return false;
    }
    total = std::max(double(reader.file.size()), 1.0);

    const QString waysMessage = tr("Reading ways...");
    report(0.0, waysMessage);
    const auto onWay = [this](const CPbfReader::way_t& way, const QList<QByteArray>& strings) { addWay(way, strings); };
    if (!readPass(reader, CPbfReader::eReadWays, 0.0, waysMessage, {}, onWay)) {
        return false;
    }
    wayStart.append(nodeIds.size());

    const QString nodesMessage = tr("Reading node locations...");
    report(0.4, nodesMessage);
    prepareNodes();
    const auto onNode = [this](qint64 id, int lat, int lon) { placeNode(id, lat, lon); };
    if (!readPass(reader, CPbfReader::eReadNodes, 0.4, nodesMessage, onNode, {})) {
        return false;
    }
    osmTimestamp = reader.header.replicationTimestamp;

    writingMessage = tr("Writing database...");
    report(0.8, writingMessage);
    partPath = options.target + QStringLiteral(".part");
    connectionName = QStringLiteral("surface-build-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    writeDatabase();

    // The rename below makes the new file the only copy once the old target
    // is gone, so its data must be on disk first.
    if (error.isEmpty() && !syncPath(partPath, 0)) {
        error = tr("Failed to write %1: %2").arg(partPath, qt_error_string(errno));
    }
    if (error.isEmpty() && CSurfaceDbBuilder::replaceFile(partPath, options.target, error)) {
        report(1.0, tr("Done."));
        return true;
    }
    QFile::remove(partPath);
    return false;
}

// Refuses targets whose writing would destroy the extract: the target
// itself, its ".part" file and its ".old" backup are all deleted on the way.
bool CBuild::checkPaths()
{
    for (const QString& path : {options.target, options.target + QStringLiteral(".part"), options.target + QStringLiteral(".old")}) {
        if (isSameFile(path, options.source)) {
            error = tr("The target %1 would overwrite the source extract %2.").arg(options.target, options.source);
            return false;
        }
    }
    if (QFileInfo(options.target).isDir()) {
        error = tr("The target %1 is a directory.").arg(options.target);
        return false;
    }
    return true;
}

bool CBuild::readPass(CPbfReader& reader, int what, double base, const QString& message, const CPbfReader::node_f& onNode,
                      const CPbfReader::way_f& onWay)
{
    const auto onBlob = [&](qint64 offset) {
        report(base + 0.4 * double(offset) / total, message);
        return !isCanceled(cancel);
    };
    if (reader.readData(what, onNode, onWay, onBlob)) {
        return true;
    }
    error = isCanceled(cancel) ? tr("Canceled.") : reader.error;
    return false;
}

void CBuild::addWay(const CPbfReader::way_t& way, const QList<QByteArray>& strings)
{
    tagBytes_t bytes{};
    for (qsizetype j = 0; j < way.keys.size(); ++j) {
        const int slot = tagSlot(strings[way.keys[j]]);
        if (slot >= 0) {
            bytes[slot] = &strings[way.vals[j]];
        }
    }
    if (!bytes[eTagHighway] || way.refs.size() < 2) {
        return;
    }
    wayIds.append(way.id);
    wayTags.append(tagIdFor(bytes));
    wayStart.append(nodeIds.size());
    nodeIds.append(way.refs);
}

// Ways repeat a few combinations, so they are looked up by their bytes
// first, with neither decoding nor allocation; only bytes not met before are
// decoded and keyed as text. Each value is preceded by its length, so equal
// keys mean equal values.
int CBuild::tagIdFor(const tagBytes_t& bytes)
{
    bytesKey.resize(0);
    for (const QByteArray* value : bytes) {
        const qsizetype size = value ? value->size() : 0;
        bytesKey.append(reinterpret_cast<const char*>(&size), sizeof size);
        if (value) {
            bytesKey.append(*value);
        }
    }
    const auto found = tagIdsByBytes.constFind(bytesKey);
    if (found != tagIdsByBytes.constEnd()) {
        return found.value();
    }
    tagValues_t values;
    for (int slot = 0; slot < eTagCount; ++slot) {
        if (bytes[slot]) {
            values[slot] = presentValue(*bytes[slot]);
        }
    }
    const int id = tagIdFor(values);
    tagIdsByBytes.insert(bytesKey, id);
    return id;
}

int CBuild::tagIdFor(const tagValues_t& values)
{
    constexpr QChar kSeparator(0x1f);
    const QString key = values[eTagHighway] + kSeparator + values[eTagSurface] + kSeparator + values[eTagTracktype] + kSeparator
                        + values[eTagFootway];
    const auto found = tagIds.constFind(key);
    if (found != tagIds.constEnd()) {
        return found.value();
    }
    const int id = int(tagList.size());
    tagIds.insert(key, id);
    tagList.append(values);
    return id;
}

void CBuild::prepareNodes()
{
    nodeIndex = std::make_unique<CNodeIndex>(nodeIds);
    locations.assign(size_t(nodeIndex->size()), location_t{kUnknownLat, 0});
}

void CBuild::placeNode(qint64 id, qint32 lat, qint32 lon)
{
    const qsizetype position = nodeIndex->find(id);
    if (position >= 0) {
        locations[size_t(position)] = {lat, lon};
    }
}

void CBuild::writeDatabase()
{
    QFile::remove(partPath);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(partPath);
        if (db.open()) {
            writeContent(db);
            db.close();
        } else {
            error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
}

void CBuild::writeContent(QSqlDatabase& db)
{
    QSqlQuery schema(db);
    for (const char* sql : kBuildPragmas) {
        runStatement(schema, QString::fromLatin1(sql));
    }
    for (const char* sql : SurfaceDbFormat::kCreateTables) {
        runStatement(schema, QString::fromLatin1(sql));
    }
    if (error.isEmpty() && !db.transaction()) {
        error = db.lastError().text();
    }

    QSqlQuery insertTag(db);
    insertTag.prepare(QString::fromLatin1(SurfaceDbFormat::kInsertTag));
    writeTags(insertTag);

    if (error.isEmpty()) {
        CChunkInsert insertChunk(db);
        writeChunks(insertChunk);
    }
    // One insert per box through the virtual table would cost most of the
    // build; the packed tree answers every query the same.
    if (error.isEmpty()) {
        startWriteback(partPath);
        chunkIndex.write(db, QString::fromLatin1(SurfaceDbFormat::kIndexTable), error);
    }
    if (error.isEmpty() && builder.chunksWritten == 0) {
        error = tr("No roads or paths found in %1.").arg(QFileInfo(options.source).fileName());
    }

    QSqlQuery insertMeta(db);
    insertMeta.prepare(QString::fromLatin1(SurfaceDbFormat::kInsertMeta));
    writeMeta(insertMeta);

    if (error.isEmpty()) {
        if (!db.commit()) {
            error = tr("Failed to write %1: %2").arg(partPath, db.lastError().text());
        }
    } else {
        db.rollback();
    }
}

void CBuild::writeTags(QSqlQuery& insertTag)
{
    for (qsizetype i = 0; i < tagList.size() && error.isEmpty(); ++i) {
        const tagValues_t& values = tagList.at(i);
        insertTag.bindValue(0, int(i));
        for (int slot = 0; slot < eTagCount; ++slot) {
            insertTag.bindValue(1 + slot, textOrNull(values[slot]));
        }
        runStatement(insertTag);
    }
    builder.tagsWritten = tagList.size();
}

void CBuild::writeChunks(CChunkInsert& insertChunk)
{
    hasArea = options.area.width() > 0 && options.area.height() > 0;

    const qsizetype n = wayIds.size();
    QList<qsizetype> order(n);
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [this](qsizetype a, qsizetype b) { return wayIds.at(a) < wayIds.at(b); });

    std::vector<qint32> run; // reused for every way
    for (qsizetype k = 0; k < n && error.isEmpty(); ++k) {
        if (k % kWaysPerCheck == 0 && !checkWriting(k, n)) {
            break;
        }
        const qsizetype w = order.at(k);
        const qint64 wayId = wayIds.at(w);
        const int tagId = wayTags.at(w);
        bool accepted = false;
        run.clear();
        for (qsizetype p = wayStart.at(w); p < wayStart.at(w + 1); ++p) {
            const qsizetype i = nodeIndex->position(nodeIds.at(p));
            const location_t& location = locations[size_t(i)];
            if (location.lat == kUnknownLat) {
                accepted = writeRun(wayId, tagId, run, insertChunk) || accepted;
                run.clear();
            } else {
                run.push_back(location.lat);
                run.push_back(location.lon);
            }
        }
        accepted = writeRun(wayId, tagId, run, insertChunk) || accepted;
        if (accepted) {
            ++builder.waysWritten;
        }
    }
}

bool CBuild::checkWriting(qsizetype k, qsizetype n)
{
    if (isCanceled(cancel)) {
        error = tr("Canceled.");
        return false;
    }
    report(0.8 + 0.2 * double(k) / double(std::max<qsizetype>(n, 1)), writingMessage);
    return true;
}

bool CBuild::writeRun(qint64 wayId, int tagId, const std::vector<qint32>& run, CChunkInsert& insertChunk)
{
    const qsizetype count = qsizetype(run.size()) / 2;
    if (count < 2) {
        return false;
    }
    if (hasArea) {
        bool touches = false;
        for (qsizetype i = 0; i < count && !touches; ++i) {
            touches = options.area.contains(QPointF(run[2 * i + 1] / kE7, run[2 * i] / kE7));
        }
        if (!touches) {
            return false;
        }
    }
    builder.nodesWritten += count;

    const qsizetype last = count - 1;
    for (qsizetype start = 0; error.isEmpty();) {
        const qsizetype end = std::min(start + options.chunkSize, last);
        const qsizetype nodes = end - start + 1;
        const qsizetype bytes = nodes * kNodeBytes;
        if (qsizetype(blob.size()) < bytes) {
            blob.resize(bytes);
        }
        char* out = blob.data();
        qint32 chunkMinLat = std::numeric_limits<qint32>::max();
        qint32 chunkMaxLat = std::numeric_limits<qint32>::min();
        qint32 chunkMinLon = std::numeric_limits<qint32>::max();
        qint32 chunkMaxLon = std::numeric_limits<qint32>::min();
        for (qsizetype i = start; i <= end; ++i) {
            const qint32 lat = run[2 * i];
            const qint32 lon = run[2 * i + 1];
            qToLittleEndian(lat, out);
            qToLittleEndian(lon, out + 4);
            out += kNodeBytes;
            chunkMinLat = std::min(chunkMinLat, lat);
            chunkMaxLat = std::max(chunkMaxLat, lat);
            chunkMinLon = std::min(chunkMinLon, lon);
            chunkMaxLon = std::max(chunkMaxLon, lon);
        }
        minLat = std::min(minLat, chunkMinLat);
        maxLat = std::max(maxLat, chunkMaxLat);
        minLon = std::min(minLon, chunkMinLon);
        maxLon = std::max(maxLon, chunkMaxLon);

        const qint64 chunkId = ++builder.chunksWritten;
        insertChunk.exec(chunkId, wayId, tagId, blob.data(), int(bytes), error);

        chunkIndex.add(chunkId, chunkMinLat / kE7, chunkMaxLat / kE7, chunkMinLon / kE7, chunkMaxLon / kE7);

        start += options.chunkSize;
        if (start >= last) {
            break;
        }
    }
    return true;
}

void CBuild::writeMeta(QSqlQuery& insertMeta)
{
    using namespace SurfaceDbFormat;
    std::array<QString, eMetaCount> values;
    values[eMetaSchema] = QString::number(kSchemaVersion);
    values[eMetaName] = options.name;
    values[eMetaSource] = QFileInfo(options.source).fileName();
    values[eMetaOsmTimestamp] = QString::number(osmTimestamp);
    values[eMetaCreated] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    values[eMetaMinLat] = degrees(minLat);
    values[eMetaMaxLat] = degrees(maxLat);
    values[eMetaMinLon] = degrees(minLon);
    values[eMetaMaxLon] = degrees(maxLon);
    values[eMetaWays] = QString::number(builder.waysWritten);
    values[eMetaChunks] = QString::number(builder.chunksWritten);
    for (int key = 0; key < eMetaCount; ++key) {
        insertMeta.bindValue(0, metaKey(metaKey_e(key)));
        insertMeta.bindValue(1, values[key].isNull() ? QStringLiteral("") : values[key]);
        runStatement(insertMeta);
    }
}

// The first failure is the one reported: once `error` is set no statement
// runs any more, and the build only rolls back.
void CBuild::runStatement(QSqlQuery& query, const QString& sql)
{
    if (!error.isEmpty()) {
        return;
    }
    const bool done = sql.isEmpty() ? query.exec() : query.exec(sql);
    if (!done) {
        error = query.lastError().text();
    }
}

void CBuild::report(double fraction, const QString& message) const
{
    if (progress) {
        progress(fraction, message);
    }
}

} // namespace

CSurfaceDbBuilder::CSurfaceDbBuilder(const options_t& options)
    : options(options)
{}

bool CSurfaceDbBuilder::build(const progress_f& progress, const std::atomic<bool>* cancel)
{
    error.clear();
    waysWritten = 0;
    nodesWritten = 0;
    chunksWritten = 0;
    tagsWritten = 0;
    return CBuild(*this, progress, cancel).run();
}

QString CSurfaceDbBuilder::nameForSource(const QString& source, const QString& previousSource, const QString& name)
{
    if (!name.trimmed().isEmpty() && QFileInfo(previousSource).absoluteFilePath() == QFileInfo(source).absoluteFilePath()) {
        return name;
    }
    const QString fileName = source.section(QLatin1Char('/'), -1);
    QString result = fileName.section(QLatin1Char('.'), 0, 0);
    result.remove(QStringLiteral("-latest"));
    if (!result.isEmpty()) {
        result[0] = result.at(0).toUpper();
    }
    return result;
}

QString CSurfaceDbBuilder::fileName(const QString& name)
{
    static const QRegularExpression notNameChars(QStringLiteral("[^\\w.-]+"), QRegularExpression::UseUnicodePropertiesOption);
    QString result = name.trimmed().normalized(QString::NormalizationForm_C);
    if (result.isEmpty()) {
        return QString();
    }
    result.replace(notNameChars, QStringLiteral("_"));
    return result + QLatin1Char('.') + QLatin1String(fileSuffix);
}

bool CSurfaceDbBuilder::replaceFile(const QString& tmp, const QString& target, QString& error)
{
    if (!existsAt(target)) {
        if (!QFile::rename(tmp, target)) {
            error = tr("Failed to write %1.").arg(target);
            return false;
        }
        syncDirectoryOf(target);
        return true;
    }
    const QString backup = target + QStringLiteral(".old");
    QFile::remove(backup);
    switch (keepAsBackup(target, backup)) {
    case eBackupFailed: error = tr("Failed to replace %1. Is it in use?").arg(target); return false;
    case eBackupLinked:
        // One atomic rename puts the new file in the old one's place.
        if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(target).constData()) == 0) {
            syncDirectoryOf(target);
            QFile::remove(backup);
            return true;
        }
        QFile::remove(backup);
        break;
    case eBackupMoved:
        if (QFile::rename(tmp, target)) {
            syncDirectoryOf(target);
            QFile::remove(backup);
            return true;
        }
        QFile::rename(backup, target);
        break;
    }
    error = tr("Failed to write %1.").arg(target);
    return false;
}
