#include "CSurfaceDbBuilder.h"

#include "CChunkInsert.h"
#include "CChunkWriter.h"
#include "CDurableFile.h"
#include "CDurableReplace.h"
#include "CEchoedText.h"
#include "CMemoryBudget.h"
#include "CNodeIndex.h"
#include "CPartFile.h"
#include "CPbfReader.h"
#include "CRtreePacker.h"
#include "CSqliteFileError.h"
#include "CTargetChecks.h"
#include "SurfaceDbFormat.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <numeric>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

// The file written here is described in SurfaceDbFormat.h.
//
// Everything is inserted inside one transaction with the journal off: a
// failed build throws the file away instead of repairing it. The file is
// built as target + ".part", locked by the build from its first step to its
// last (CPartFile), and renamed over the target only once it is complete
// and on disk; the old target waits as target + ".old" until the new one is
// in place. Every path and string from outside that a message shows goes
// through CEchoedText.

namespace {

// While it lives, what Qt says is kept here instead of being printed: the
// driver's loading alone runs meanwhile, and its loaders' words are the
// cause a user needs, in the tool's own error line.
class CLoaderMessages
{
public:
    CLoaderMessages()
    {
        heard().clear();
        previous() = qInstallMessageHandler(&CLoaderMessages::take);
    }
    ~CLoaderMessages() { qInstallMessageHandler(previous()); }
    CLoaderMessages(const CLoaderMessages&) = delete;
    CLoaderMessages& operator=(const CLoaderMessages&) = delete;

    QString last() const { return heard(); }

private:
    static QString& heard()
    {
        static QString text;
        return text;
    }
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void take(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        const QLatin1String category(context.category ? context.category : "");
        // A loader's debug lines (QT_DEBUG_PLUGINS) tell what it tried, not why it failed.
        const bool cause = type != QtDebugMsg && type != QtInfoMsg;
        if (cause && (category.startsWith(QLatin1String("qt.core.plugin")) || category.startsWith(QLatin1String("qt.core.library")))) {
            heard() = message;
        }
    }
};

// Why the SQLite driver's plugin, found among Qt's plugins, cannot be
// loaded, in the dynamic loader's words (a library it needs missing, say);
// none when no plugin is there or it loads.
std::optional<QString> driverLoadFailure()
{
    for (const QString& path : QCoreApplication::libraryPaths()) {
        const QDir drivers(path + QStringLiteral("/sqldrivers"));
        for (const QString& name : drivers.entryList({QStringLiteral("*qsqlite*")}, QDir::Files)) {
            const QString file = drivers.filePath(name);
            void* handle = ::dlopen(QFile::encodeName(file).constData(), RTLD_LAZY | RTLD_LOCAL);
            if (!handle) {
                return QStringLiteral("%1: %2").arg(file, QString::fromLocal8Bit(::dlerror()));
            }
            ::dlclose(handle);
        }
    }
    return std::nullopt;
}

constexpr qint32 kUnknownLat = std::numeric_limits<qint32>::min(); // marks a node without location
constexpr qsizetype kWaysPerCheck = 16384; // ways written between cancel checks and progress reports
using SurfaceDbFormat::kE7;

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

constexpr const char* kDriver = "QSQLITE";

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

QString echoed(const QString& text)
{
    return CEchoedText::of(text);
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
        , part(builder.options.target)
        , checks(builder.options.source, builder.options.target, builder.error)
        , chunkWriter(builder.options.area, builder.options.chunkSize, builder.nodesWritten, builder.chunksWritten)
    {}

    bool run();

private:
    bool runPhases();
    QString outOfMemory() const;
    bool addConnection();
    bool openDatabase();
    void closeDatabase();
    bool readExtract();
    bool writeAndReplace();
    QString sqlFailure(const QSqlError& sqlError) const;
    bool readPass(CPbfReader& reader, int what, double base, const QString& message, const CPbfReader::node_f& onNode,
                  const CPbfReader::way_f& onWay);
    void addWay(const CPbfReader::way_t& way, const QList<QByteArray>& strings);
    int tagIdFor(const tagBytes_t& bytes);
    int tagIdFor(const tagValues_t& values);
    bool prepareNodes();
    bool checkMemory();
    void placeNode(qint64 id, qint32 lat, qint32 lon);
    void writeContent();
    void writeTags(QSqlQuery& insertTag);
    void writeChunks(CChunkInsert& insertChunk);
    void releaseWays();
    bool checkWriting(qsizetype k, qsizetype n);
    void writeMeta(QSqlQuery& insertMeta);
    void runStatement(QSqlQuery& query, const QString& sql = QString());
    void report(double fraction, const QString& message) const;

    CSurfaceDbBuilder& builder;
    const CSurfaceDbBuilder::options_t& options;
    QString& error;
    const CSurfaceDbBuilder::progress_f& progress;
    const std::atomic<bool>* cancel;
    CPartFile part;
    CTargetChecks checks;

    double total = 1.0;
    qint64 osmTimestamp = 0;
    QString connectionName; // empty while no connection exists
    QSqlDatabase db;
    QString writingMessage;

    QHash<QString, int> tagIds;
    QHash<QByteArray, int> tagIdsByBytes; // the same ids, keyed by the undecoded values
    QByteArray bytesKey; // reused for every way
    QList<tagValues_t> tagList;
    QList<qint64> wayIds;
    QList<int> wayTags;
    CNodeRefs nodeRefs; // of the kept ways, by way
    std::unique_ptr<CNodeIndex> nodeIndex; // of nodeRefs
    std::vector<location_t> locations; // by position in nodeIndex

    CChunkWriter chunkWriter;
};

// An allocation can fail in any phase; each one ends as a failed build that
// says so, with nothing left behind, instead of an uncaught exception that
// leaves the ".part" file.
bool CBuild::run()
{
    bool built = false;
    try {
        built = runPhases();
    } catch (const std::bad_alloc&) {
        error = outOfMemory();
    }
    closeDatabase();
    if (!built) {
        part.remove();
    }
    return built;
}

QString CBuild::outOfMemory() const
{
    return tr("Out of memory while building %1.").arg(echoed(options.target));
}

// The driver and the database connection come before the extract is read,
// so that a build without them (a driver that is not installed, too few
// file descriptors to load it or to open the file) ends at once instead of
// after both passes, and so that the descriptors the writing needs are held
// from the start.
bool CBuild::runPhases()
{
    return checks.checkPaths() && addConnection() && part.create(error) && openDatabase() && readExtract() && writeAndReplace();
}

bool CBuild::readExtract()
{
    CPbfReader reader(options.source);
    if (!reader.open()) {
        error = reader.error;
        return false;
    }
    if (!checks.sourceOpened(reader.file.handle())) {
        return false;
    }
    total = std::max(double(reader.file.size()), 1.0);

    const QString waysMessage = tr("Reading ways...");
    report(0.0, waysMessage);
    const auto onWay = [this](const CPbfReader::way_t& way, const QList<QByteArray>& strings) { addWay(way, strings); };
    if (!readPass(reader, CPbfReader::eReadWays, 0.0, waysMessage, {}, onWay) || !checks.checkSourceUnchanged()) {
        return false;
    }

    const QString nodesMessage = tr("Reading node locations...");
    report(0.4, nodesMessage);
    if (!prepareNodes()) {
        return false;
    }
    const auto onNode = [this](qint64 id, int lat, int lon) { placeNode(id, lat, lon); };
    if (!readPass(reader, CPbfReader::eReadNodes, 0.4, nodesMessage, onNode, {}) || !checks.checkSourceUnchanged()) {
        return false;
    }
    osmTimestamp = reader.header.replicationTimestamp;
    return true;
}

bool CBuild::writeAndReplace()
{
    writingMessage = tr("Writing database...");
    report(0.8, writingMessage);
    writeContent();
    closeDatabase();

    // The rename below makes the new file the only copy once the old target
    // is gone, so its data must be on disk first.
    if (error.isEmpty() && !CDurableReplace::sync(part.handle())) {
        error = tr("Failed to write %1: %2").arg(echoed(part.path()), qt_error_string(errno));
    }
    // Only the file this build made and still holds goes over the target.
    if (error.isEmpty() && !part.isOwn()) {
        error = checks.lostPart(part.path());
    }
    // What stands at the target names may have changed since the build
    // began; the new file takes over what the old one allowed.
    if (!error.isEmpty() || !checks.checkTargetAndBackup() || !part.keepAccessOf(options.target, error)) {
        return false;
    }
    if (!CDurableFile::replace(part.path(), options.target, error)) {
        return false;
    }
    report(1.0, tr("Done."));
    return true;
}

// The driver's plugin is loaded first, while the most descriptors are
// free, and its loader's own words are kept rather than printed: a plugin
// that exists but cannot be loaded (no memory to map it, a library it needs
// missing) tells why instead of looking as if it were not installed.
bool CBuild::addConnection()
{
    CLoaderMessages loader;
    bool loaded = QSqlDatabase::isDriverAvailable(QLatin1String(kDriver));
    if (loaded) {
        connectionName = QStringLiteral("surface-build-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        db = QSqlDatabase::addDatabase(QLatin1String(kDriver), connectionName);
        loaded = db.isValid();
    }
    if (!loaded) {
        // The plugin's files are opened one at a time: when not even one
        // descriptor is left, that is why it could not be found.
        const int probe = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const QString cause = probe < 0                  ? qt_error_string(errno)
                              : !loader.last().isEmpty() ? loader.last()
                                                         : driverLoadFailure().value_or(tr("it is not installed"));
        if (probe >= 0) {
            ::close(probe);
        }
        error = tr("Cannot load Qt's SQLite driver %1: %2").arg(QLatin1String(kDriver), cause);
        return false;
    }
    return true;
}

bool CBuild::openDatabase()
{
    db.setDatabaseName(part.path());
    if (!db.open()) {
        error = sqlFailure(db.lastError());
        return false;
    }
    return true;
}

void CBuild::closeDatabase()
{
    if (connectionName.isEmpty()) {
        return;
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
    connectionName.clear();
}

// A failure of the file itself names the file and the system's cause; any
// other keeps the driver's text.
QString CBuild::sqlFailure(const QSqlError& sqlError) const
{
    return CSqliteFileError::of(sqlError, db).value_or(sqlError.text());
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
    // A file rewritten under the reader reads as broken; the change is the cause.
    if (!isCanceled(cancel)) {
        checks.checkSourceUnchanged();
    }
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
    nodeRefs.append(way.refs);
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

bool CBuild::prepareNodes()
{
    nodeIndex = std::make_unique<CNodeIndex>(nodeRefs);
    if (!checkMemory()) {
        return false;
    }
    locations.assign(size_t(nodeIndex->size()), location_t{kUnknownLat, 0});
    return true;
}

// Once the distinct nodes are counted, what the rest of the build holds at
// its peak is known closely enough: a location per node and, while the
// chunks are written, their boxes and, for ways read out of id order, the
// order to write them in (counted always: it is small). A build that cannot
// get it fails here, before the second pass, rather than at the end of it
// or killed by the system.
bool CBuild::checkMemory()
{
    const std::optional<qint64> available = CMemoryBudget::available();
    const qint64 ways = nodeRefs.ways();
    const qint64 chunks = nodeRefs.count() / std::max(options.chunkSize, 1) + ways;
    const qint64 needed = nodeIndex->size() * qint64(sizeof(location_t)) + chunks * CRtreePacker::kBytesPerBox
                          + ways * qint64(sizeof(qsizetype));
    if (!available || needed <= *available) {
        return true;
    }
    constexpr double kMegabyte = 1024.0 * 1024.0;
    error = tr("Not enough memory to build %1: it needs about %2 MB more, %3 MB are available.")
                .arg(echoed(options.target), QString::number(qint64(std::ceil(needed / kMegabyte))),
                     QString::number(qint64(std::floor(*available / kMegabyte))));
    return false;
}

void CBuild::placeNode(qint64 id, qint32 lat, qint32 lon)
{
    const qsizetype position = nodeIndex->find(id);
    if (position >= 0) {
        locations[size_t(position)] = {lat, lon};
    }
}

void CBuild::writeContent()
{
    QSqlQuery schema(db);
    for (const char* sql : kBuildPragmas) {
        runStatement(schema, QString::fromLatin1(sql));
    }
    for (const char* sql : SurfaceDbFormat::kCreateTables) {
        runStatement(schema, QString::fromLatin1(sql));
    }
    if (error.isEmpty() && !db.transaction()) {
        error = sqlFailure(db.lastError());
    }

    QSqlQuery insertTag(db);
    insertTag.prepare(QString::fromLatin1(SurfaceDbFormat::kInsertTag));
    writeTags(insertTag);

    if (error.isEmpty()) {
        CChunkInsert insertChunk(db);
        writeChunks(insertChunk);
    }
    // The tree needs only the boxes; what the chunks were cut from is given
    // back before the tree's own arrays are made.
    releaseWays();
    // One insert per box through the virtual table would cost most of the
    // build; the packed tree answers every query the same.
    if (error.isEmpty()) {
        // The disk writes the chunk rows while the tree is packed.
        CDurableReplace::startWriteback(part.handle());
        chunkWriter.writeIndex(db, QString::fromLatin1(SurfaceDbFormat::kIndexTable), error);
    }
    if (error.isEmpty() && builder.chunksWritten == 0) {
        error = tr("No roads or paths found in %1.").arg(echoed(QFileInfo(options.source).fileName()));
    }

    QSqlQuery insertMeta(db);
    insertMeta.prepare(QString::fromLatin1(SurfaceDbFormat::kInsertMeta));
    writeMeta(insertMeta);

    if (error.isEmpty()) {
        if (!db.commit()) {
            const QSqlError sqlError = db.lastError();
            error = CSqliteFileError::of(sqlError, db).value_or(tr("Failed to write %1: %2").arg(echoed(part.path()), sqlError.text()));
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
    // Extracts mostly come sorted by id; their ways are written in the order
    // they were read, without an order array and its sort's buffer.
    const qsizetype n = wayIds.size();
    const bool readInOrder = std::is_sorted(wayIds.cbegin(), wayIds.cend());
    QList<qsizetype> order;
    if (!readInOrder) {
        order.resize(n);
        std::iota(order.begin(), order.end(), qsizetype(0));
        std::stable_sort(order.begin(), order.end(), [this](qsizetype a, qsizetype b) { return wayIds.at(a) < wayIds.at(b); });
    }

    std::vector<qint32> run; // reused for every way
    for (qsizetype k = 0; k < n && error.isEmpty(); ++k) {
        if (k % kWaysPerCheck == 0 && !checkWriting(k, n)) {
            break;
        }
        const qsizetype w = readInOrder ? k : order.at(k);
        const qint64 wayId = wayIds.at(w);
        const int tagId = wayTags.at(w);
        bool accepted = false;
        run.clear();
        nodeRefs.forWay(w, [&](qint64 id) {
            const location_t& location = locations[size_t(nodeIndex->position(id))];
            if (location.lat == kUnknownLat) {
                accepted = chunkWriter.writeRun(wayId, tagId, run, insertChunk, error) || accepted;
                run.clear();
            } else {
                run.push_back(location.lat);
                run.push_back(location.lon);
            }
        });
        accepted = chunkWriter.writeRun(wayId, tagId, run, insertChunk, error) || accepted;
        if (accepted) {
            ++builder.waysWritten;
        }
    }
}

void CBuild::releaseWays()
{
    QList<qint64>().swap(wayIds);
    QList<int>().swap(wayTags);
    nodeRefs.release();
    nodeIndex.reset();
    std::vector<location_t>().swap(locations);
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

void CBuild::writeMeta(QSqlQuery& insertMeta)
{
    using namespace SurfaceDbFormat;
    std::array<QString, eMetaCount> values;
    values[eMetaSchema] = QString::number(kSchemaVersion);
    values[eMetaName] = options.name;
    values[eMetaSource] = QFileInfo(options.source).fileName();
    values[eMetaOsmTimestamp] = QString::number(osmTimestamp);
    values[eMetaCreated] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    values[eMetaMinLat] = degrees(chunkWriter.box().minLat);
    values[eMetaMaxLat] = degrees(chunkWriter.box().maxLat);
    values[eMetaMinLon] = degrees(chunkWriter.box().minLon);
    values[eMetaMaxLon] = degrees(chunkWriter.box().maxLon);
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
    if (!done && query.lastError().nativeErrorCode() == QString::number(SQLITE_NOMEM)) {
        throw std::bad_alloc();
    }
    if (!done) {
        error = sqlFailure(query.lastError());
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

// The installed header cannot include the format's, so it repeats the
// suffix; readers find databases in a folder by the format's.
static_assert(std::string_view(CSurfaceDbBuilder::fileSuffix) == SurfaceDbFormat::kFileSuffix);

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
