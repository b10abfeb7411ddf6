#ifndef CCHUNKCURSOR_H
#define CCHUNKCURSOR_H

#include "CChunkRows.h"

#include <QSqlQuery>
#include <QString>

#include <atomic>

class CSurfaceDbTables;

// The rows of CSurfaceDbTables::forEachChunk one at a time, so that several
// databases can be read side by side. A cursor lives no longer than its
// tables.
class CChunkCursor
{
public:
    CChunkCursor(CSurfaceDbTables& tables, const QRectF* area, CChunkRows::columns_e columns, CChunkRows::order_e order);

    // Moves to the next row: false at the end, and when a read failed or the
    // tables' cancel flag was raised, with errorString().
    bool next();
    const CChunkRows::row_t& row() const { return current; }
    bool failed() const { return !error.isEmpty(); }
    QString errorString() const { return error; }

private:
    QSqlQuery query;
    const std::atomic<bool>* cancel;
    bool ids = true;
    CChunkRows::row_t current;
    QString error;
};

#endif // CCHUNKCURSOR_H
