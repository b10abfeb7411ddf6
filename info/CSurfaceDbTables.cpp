#include "CSurfaceDbTables.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString text(const QVariant& value)
{
    // A missing value stays a null string, distinct from an empty one.
    return value.isNull() ? QString() : value.toString();
}

} // namespace

// A full open, though the tool reads the tags itself: a file whose tables
// the reader refuses is refused here the same way, before anything is shown.
CSurfaceDbTables::CSurfaceDbTables(const QString& filename)
    : CSurfaceDb(filename)
{}

bool CSurfaceDbTables::readTags(QHash<int, CSurface::tags_t>& tags)
{
    tags.clear();
    QSqlQuery query(QSqlDatabase::database(connection, false));
    query.setForwardOnly(true);
    if (!query.exec(QString::fromLatin1(SurfaceDbFormat::kSelectTags))) {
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
    const char* const select = ids ? "c.id, c.way, c.tag, c.nodes" : "c.tag, c.nodes";
    QSqlQuery query(QSqlDatabase::database(connection, false));
    // One forward-only statement: rows are handed on as SQLite steps, so a
    // large database never sits in memory whole.
    query.setForwardOnly(true);
    bool prepared = false;
    if (area) {
        prepared = query.prepare(SurfaceDbFormat::chunksInBox(select));
        query.addBindValue(area->top());
        query.addBindValue(area->bottom());
        query.addBindValue(area->left());
        query.addBindValue(area->right());
    } else {
        prepared = query.prepare(SurfaceDbFormat::allChunks(select));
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
