#include "CSurfaceDbTables.h"

#include "CSurfaceDb.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <QVariant>

namespace {

// The same immutable URI the reader opens: nothing locks or watches the file,
// which the builder never changes in place.
QString immutableUri(const QString& filename)
{
    const QString path = QFileInfo(filename).absoluteFilePath();
    const QString prefix = path.startsWith(QLatin1Char('/')) ? QStringLiteral("file://") : QStringLiteral("file:///");
    return prefix + QString::fromLatin1(QUrl::toPercentEncoding(path, "/:")) + QStringLiteral("?immutable=1");
}

QString text(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

CSurfaceDbTables::CSurfaceDbTables(const QString& filename)
    : connection(QStringLiteral("surface-info-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(immutableUri(filename));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    if (!db.open()) {
        error = db.lastError().text();
        return;
    }
    // Every row read here streams through a statement of the file's own
    // schema; a view in place of a table would never end.
    if (!CSurfaceDb::checkTables(db, error))
        return;
    valid = true;
}

CSurfaceDbTables::~CSurfaceDbTables()
{
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

bool CSurfaceDbTables::readTags(QHash<int, CSurface::tags_t>& tags)
{
    tags.clear();
    QSqlQuery query(QSqlDatabase::database(connection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, highway, surface, tracktype, footway FROM tags"))) {
        error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        tags.insert(query.value(0).toInt(), {text(query.value(1)), text(query.value(2)), text(query.value(3)), text(query.value(4))});
    }
    return true;
}

bool CSurfaceDbTables::countTags(qint64& result)
{
    return count(QStringLiteral("SELECT count(*) FROM tags"), result);
}

bool CSurfaceDbTables::countChunks(qint64& result)
{
    return count(QStringLiteral("SELECT count(*) FROM chunks"), result);
}

bool CSurfaceDbTables::count(const QString& sql, qint64& result)
{
    result = 0;
    QSqlQuery query(QSqlDatabase::database(connection, false));
    if (!query.exec(sql) || !query.next()) {
        error = query.lastError().text();
        return false;
    }
    result = query.value(0).toLongLong();
    return true;
}

bool CSurfaceDbTables::forEachChunk(const QRectF* area, columns_e columns, const rowSink_t& sink)
{
    // Fewer columns are fewer values converted per row: a picture reads
    // only the tag and the nodes.
    const bool ids = columns == eColumnsAll;
    const QString select = ids ? QStringLiteral("SELECT c.id, c.way, c.tag, c.nodes") : QStringLiteral("SELECT c.tag, c.nodes");
    QSqlQuery query(QSqlDatabase::database(connection, false));
    // One forward-only statement: rows are handed on as SQLite steps, so a
    // large database never sits in memory whole.
    query.setForwardOnly(true);
    bool prepared = false;
    if (area) {
        prepared = query.prepare(select
                                 + QStringLiteral(" FROM chunk_index AS i JOIN chunks AS c ON c.id = i.id "
                                                  "WHERE i.maxLat >= ? AND i.minLat <= ? AND i.maxLon >= ? AND i.minLon <= ?"));
        query.addBindValue(area->top());
        query.addBindValue(area->bottom());
        query.addBindValue(area->left());
        query.addBindValue(area->right());
    } else {
        prepared = query.prepare(select + QStringLiteral(" FROM chunks AS c ORDER BY c.id"));
    }
    if (!prepared || !query.exec()) {
        error = query.lastError().text();
        return false;
    }
    row_t row;
    const int first = ids ? 2 : 0;
    while (query.next()) {
        if (ids) {
            row.id = query.value(0).toLongLong();
            row.way = query.value(1).toLongLong();
        }
        row.tag = query.value(first).toInt();
        row.nodes = query.value(first + 1).toByteArray();
        if (!sink(row))
            break;
    }
    if (query.lastError().isValid()) {
        error = query.lastError().text();
        return false;
    }
    return true;
}
