#include "CChunkCursor.h"

#include "CSurfaceDbTables.h"
#include "ChunkNodes.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QVariant>

CChunkCursor::CChunkCursor(CSurfaceDbTables& tables, const QRectF* area, CChunkRows::columns_e columns, CChunkRows::order_e order)
    : query(QSqlDatabase::database(tables.tablesConnection, false))
    , cancel(tables.cancel)
    , ids(columns == CChunkRows::eColumnsAll)
{
    // Fewer columns are fewer values converted per row: a picture reads
    // only the tag and the nodes.
    // The id names a damaged chunk.
    const char* const select = ids ? "c.id, c.way, c.tag, c.nodes" : "c.id, c.tag, c.nodes";
    // One forward-only statement: rows are handed on as SQLite steps, so a
    // large database never sits in memory whole.
    query.setForwardOnly(true);
    bool prepared = false;
    if (area) {
        prepared = query.prepare(SurfaceDbFormat::chunksInBox(select)
                                 + (order == CChunkRows::eOrderId ? QStringLiteral(" ORDER BY c.id") : QString()));
        query.addBindValue(area->top());
        query.addBindValue(area->bottom());
        query.addBindValue(area->left());
        query.addBindValue(area->right());
    } else {
        prepared = query.prepare(SurfaceDbFormat::allChunks(select));
    }
    if (!prepared || !query.exec())
        error = query.lastError().text();
}

bool CChunkCursor::next()
{
    if (failed())
        return false;
    if (cancel && cancel->load(std::memory_order_acquire)) {
        error = QCoreApplication::translate("CSurfaceInfo", "Canceled.");
        return false;
    }
    if (!query.next()) {
        if (query.lastError().isValid())
            error = query.lastError().text();
        return false;
    }
    const int first = ids ? 2 : 1;
    current.id = query.value(0).toLongLong();
    if (ids)
        current.way = query.value(1).toLongLong();
    current.tag = query.value(first).toInt();
    return ChunkNodes::read(query.value(first + 1), current.id, current.nodes, error);
}
