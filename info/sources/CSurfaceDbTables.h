#ifndef CSURFACEDBTABLES_H
#define CSURFACEDBTABLES_H

#include "CChunkRows.h"
#include "CSurface.h"
#include "CSurfaceDb.h"

#include <QHash>
#include <QRectF>
#include <QString>

#include <atomic>

// What the reader does not offer but the info tool shows: chunk and way ids,
// the raw tag values and the row counts of the tables. A reader, so that one
// object serves all a run shows of a file, with a read-only connection of
// its own for the tables.
class CSurfaceDbTables : public CSurfaceDb, public CChunkRows
{
public:
    explicit CSurfaceDbTables(const QString& filename);
    ~CSurfaceDbTables();

    bool isValid() const override { return CSurfaceDb::isValid() && tablesOpen; }
    // Once the flag reads true, a stream of rows stops with a failure; null
    // for none.
    void setCancel(const std::atomic<bool>* flag) { cancel = flag; }
    // The error of the tables when one of their reads failed, the reader's
    // otherwise.
    QString errorString() const override { return tablesError.isEmpty() ? CSurfaceDb::errorString() : tablesError; }

    bool readTags(QHash<int, CSurface::tags_t>& tags) override;
    QHash<int, CSurface::info_t> classifiedTags() const override { return CSurfaceDb::classifiedTags(); }
    bool countTags(qint64& count);
    bool countChunks(qint64& count);
    bool forEachChunk(const QRectF* area, columns_e columns, const rowSink_t& sink, order_e order = eOrderIndex) override;

private:
    friend class CChunkCursor;

    bool count(const QString& sql, qint64& result);

    QString tablesConnection;
    bool tablesOpen = false;
    QString tablesError;
    const std::atomic<bool>* cancel = nullptr;
};

#endif // CSURFACEDBTABLES_H
