/*
 * Opens a surface database a second time, through a read-only SQLite connection of its own, and
 * reads the tags, row counts and chunks from it. The constructor makes that connection only if the
 * reader accepted the file; the other methods find it by name, and the destructor removes it.
 */
#include "CSurfaceDbTables.h"

#include "CChunkCursor.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace {

QString text(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

// A full open, though the tool reads the tags itself: a file whose tables
// the reader refuses is refused here the same way, before anything is shown.
CSurfaceDbTables::CSurfaceDbTables(const QString& filename)
    : CSurfaceDb(filename)
{
    if (!CSurfaceDb::isValid())
        return;
    // Connection names are global to the process, and adding one twice replaces the first, so each
    // object needs its own name.
    tablesConnection = QStringLiteral("surface-tables-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), tablesConnection);
    db.setDatabaseName(SurfaceDbFormat::immutableUri(QFileInfo(filename).absoluteFilePath()));
    // The database name is a URI, which SQLite takes as a plain file name unless this option is
    // set.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    tablesOpen = db.open();
    if (!tablesOpen)
        tablesError = db.lastError().text();
}

CSurfaceDbTables::~CSurfaceDbTables()
{
    if (tablesConnection.isEmpty())
        return;
    {
        // The handle must be gone before removeDatabase(), which otherwise finds the connection
        // still in use; hence the inner scope.
        QSqlDatabase db = QSqlDatabase::database(tablesConnection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(tablesConnection);
}

bool CSurfaceDbTables::readTags(QHash<int, CSurface::tags_t>& tags)
{
    tags.clear();
    QSqlQuery query(QSqlDatabase::database(tablesConnection, false));
    query.setForwardOnly(true);
    if (!query.exec(QString::fromLatin1(SurfaceDbFormat::kSelectTags))) {
        tablesError = query.lastError().text();
        return false;
    }
    while (query.next()) {
        if (const std::optional<int> id = SurfaceDbFormat::tagId(query.value(0)))
            tags.insert(*id, {text(query.value(1)), text(query.value(2)), text(query.value(3)), text(query.value(4))});
    }
    // next() returns false at the end and on an error alike, so only lastError() tells a full read
    // from a broken one.
    if (query.lastError().isValid()) {
        tablesError = query.lastError().text();
        return false;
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
    QSqlQuery query(QSqlDatabase::database(tablesConnection, false));
    if (!query.exec(sql) || !query.next()) {
        tablesError = query.lastError().text();
        return false;
    }
    result = query.value(0).toLongLong();
    return true;
}

bool CSurfaceDbTables::forEachChunk(const QRectF* area, columns_e columns, const rowSink_t& sink, order_e order)
{
    CChunkCursor cursor(*this, area, columns, order);
    // A stop asked for by the sink still returns true; only a failure of the cursor makes the read
    // fail.
    while (cursor.next()) {
        if (!sink(cursor.row()))
            break;
    }
    if (cursor.failed()) {
        tablesError = cursor.errorString();
        return false;
    }
    return true;
}
