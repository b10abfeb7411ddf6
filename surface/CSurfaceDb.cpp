#include "CSurfaceDb.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUrl>
#include <QUuid>

#include <cmath>
#include <limits>

// The file read here is written by CSurfaceDbBuilder; the description of its
// tables and blobs stands at the top of CSurfaceDbBuilder.cpp. Everything read
// from it is treated as untrusted: a file may be damaged or made by anyone.

namespace {

constexpr auto chunkSql =
    "SELECT c.tag, c.nodes FROM chunk_index AS i JOIN chunks AS c ON c.id = i.id "
    "WHERE i.maxLat >= ? AND i.minLat <= ? AND i.maxLon >= ? AND i.minLon <= ? ORDER BY c.id";

// SQLite only honours "immutable" in a URI. The path is percent-encoded so
// that "#", "?" and "%" in a file name stay part of the name.
QString databaseUri(const QString& absolutePath)
{
    const QString prefix = absolutePath.startsWith(QLatin1Char('/')) ? QStringLiteral("file://")
                                                                      : QStringLiteral("file:///");
    return prefix + QString::fromLatin1(QUrl::toPercentEncoding(absolutePath, "/:"))
           + QStringLiteral("?immutable=1");
}

double toCoordinate(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// A tag id as stored; a NULL, a text that is no number or a value beyond 32
// bits is no id, so that it cannot take the place of a valid one.
std::optional<int> tagId(const QVariant& value)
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

} // namespace

CSurfaceDb::CSurfaceDb(const QString& filename, mode_e mode) : filename(filename)
{
    connection = QStringLiteral("surface-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);

    const QString absolutePath = QFileInfo(filename).absoluteFilePath();
    db.setDatabaseName(databaseUri(absolutePath));
    // Read-only: a missing file stays missing instead of being created empty.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    if (!db.open()) {
        error = db.lastError().text();
        return;
    }

    QSqlQuery metaQuery(db);
    metaQuery.setForwardOnly(true);
    if (metaQuery.exec(QStringLiteral("SELECT key, value FROM meta"))) {
        while (metaQuery.next())
            meta.insert(metaQuery.value(0).toString(), metaQuery.value(1).toString());
    }
    // A damaged file may fail in the middle of the table as well as at once.
    if (metaQuery.lastError().isValid()) {
        meta.clear();
        error = QCoreApplication::translate("CSurfaceDb", "Not a surface database: %1")
                    .arg(metaQuery.lastError().text());
        return;
    }
    metaQuery.finish();

    const QString schema = meta.value(QStringLiteral("schema"));
    bool ok = false;
    if (schema.toInt(&ok, 10) != 1 || !ok) {
        error = QCoreApplication::translate("CSurfaceDb", "Unsupported surface database version %1").arg(schema);
        return;
    }

    const double minLon = toCoordinate(meta.value(QStringLiteral("minLon")));
    const double minLat = toCoordinate(meta.value(QStringLiteral("minLat")));
    const double maxLon = toCoordinate(meta.value(QStringLiteral("maxLon")));
    const double maxLat = toCoordinate(meta.value(QStringLiteral("maxLat")));
    bbox = QRectF(minLon, minLat, maxLon - minLon, maxLat - minLat);

    if (mode == eModeMetaOnly) {
        valid = true;
        return;
    }

    // The stamp tells one build of the file from the next without reading a
    // tag: a rebuilt file has another "created" value, size or time.
    const QFileInfo info(absolutePath);
    const QString stamp = QStringLiteral("%1|%2|%3")
                              .arg(QString::number(info.lastModified().toMSecsSinceEpoch()),
                                   QString::number(info.size()), meta.value(QStringLiteral("created")));
    if (!attachShared(db, absolutePath, stamp))
        return;

    chunkQuery = QSqlQuery(db);
    chunkQuery.setForwardOnly(true);
    if (!chunkQuery.prepare(QLatin1StringView(chunkSql))) {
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

bool CSurfaceDb::attachShared(QSqlDatabase& db, const QString& absolutePath, const QString& stamp)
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
        entry.first = stamp;
    }
    return true;
}

bool CSurfaceDb::readTags(QSqlDatabase& db)
{
    QSqlQuery tagQuery(db);
    tagQuery.setForwardOnly(true);
    if (!tagQuery.exec(QStringLiteral("SELECT id, highway, surface, tracktype, footway FROM tags"))) {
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
        const CSurface::tags_t tags{tagQuery.value(1).toString(), tagQuery.value(2).toString(),
                                    tagQuery.value(3).toString(), tagQuery.value(4).toString()};
        const CSurface::info_t info = CSurface::classify(tags);
        built->infoById.insert(*id, info);

        const QString key = QStringLiteral("%1|%2|%3|%4")
                                .arg(QString::number(info.label), QString::number(info.surfaceClass),
                                     QString::number(info.waytype),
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
    const qint64 seconds = meta.value(QStringLiteral("osmTimestamp")).toLongLong(&ok, 10);
    if (!ok || seconds <= 0)
        return QDateTime();
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

QDateTime CSurfaceDb::created() const
{
    return QDateTime::fromString(meta.value(QStringLiteral("created")), Qt::ISODate);
}

qint64 CSurfaceDb::chunkCount() const
{
    bool ok = false;
    const qint64 count = meta.value(QStringLiteral("chunks")).toLongLong(&ok, 10);
    // a negative count can only come from a damaged file
    return ok && count > 0 ? count : 0;
}

namespace {

// Adding +0.0 turns a negative zero into a positive one, which would
// otherwise print as "-0.00".
QString edgeText(double value, const char* below, const char* above)
{
    if (value < 0)
        return QCoreApplication::translate("CSurfaceDb", below).arg(-value, 0, 'f', 2);
    return QCoreApplication::translate("CSurfaceDb", above).arg(value + 0.0, 0, 'f', 2);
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
        .arg(edgeText(box.y(), south, north), edgeText(box.y() + box.height(), south, north),
             edgeText(box.x(), west, east), edgeText(box.x() + box.width(), west, east));
}

bool CSurfaceDb::overlaps(const QRectF& a, const QRectF& b)
{
    // The centre test lets a point or a box of zero width count as inside.
    return a.intersects(b) || a.contains(b.center());
}
