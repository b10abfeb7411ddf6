#ifndef CSURFACEDBTABLES_H
#define CSURFACEDBTABLES_H

#include "CSurface.h"
#include "CSurfaceDb.h"
#include "SurfaceDbFormat.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QtEndian>

#include <atomic>
#include <functional>

// What the reader does not offer but the info tool shows: chunk and way ids,
// the raw tag values and the row counts of the tables. A reader, so that one
// object serves all a run shows of a file, with a read-only connection of
// its own for the tables.
class CSurfaceDbTables : public CSurfaceDb
{
public:
    // One stored chunk; nodes is the raw blob of latitude and longitude pairs
    // (32-bit little-endian, units of 1e-7 degree). Bytes after the last
    // whole pair are no node, as the reader ignores them: every accessor
    // stays within the pairs, whatever the blob's length.
    struct row_t
    {
        qint64 id = 0;
        qint64 way = 0;
        qint32 tag = 0;
        QByteArray nodes;

        int nodeCount() const { return int(nodes.size() / SurfaceDbFormat::kNodeBytes); }
        qint32 lat(int k) const { return value(k, 0); }
        qint32 lon(int k) const { return value(k, 4); }
        // The pairs without the trailing bytes; the blob itself when it has none.
        QByteArray wholeNodes() const
        {
            const qsizetype whole = qsizetype(nodeCount()) * SurfaceDbFormat::kNodeBytes;
            return whole == nodes.size() ? nodes : nodes.first(whole);
        }

    private:
        qint32 value(int k, int offset) const
        {
            Q_ASSERT(k >= 0 && k < nodeCount());
            // Through a view, whose data is null for a null blob rather than
            // Qt's shared empty byte, which GCC's bounds check takes for an
            // array read past its end.
            return qFromLittleEndian<qint32>(QByteArrayView(nodes).data() + SurfaceDbFormat::kNodeBytes * k + offset);
        }
    };

    // eColumnsGeometry leaves id and way at 0.
    enum columns_e { eColumnsAll, eColumnsGeometry };

    // With an area, the index's order needs no sort before the first row;
    // eOrderId sorts the rows found by id, which keeps a way's chunks together.
    enum order_e { eOrderIndex, eOrderId };

    // Return false to stop a stream of rows early.
    using rowSink_t = std::function<bool(const row_t&)>;

    explicit CSurfaceDbTables(const QString& filename);
    ~CSurfaceDbTables();

    bool isValid() const override { return CSurfaceDb::isValid() && tablesOpen; }
    // Once the flag reads true, a stream of rows stops with a failure; null
    // for none.
    void setCancel(const std::atomic<bool>* flag) { cancel = flag; }
    // The error of the tables when one of their reads failed, the reader's
    // otherwise.
    QString errorString() const override { return tablesError.isEmpty() ? CSurfaceDb::errorString() : tablesError; }

    // Rows whose id is no tag id are left out, as the reader leaves them.
    bool readTags(QHash<int, CSurface::tags_t>& tags);
    bool countTags(qint64& count);
    bool countChunks(qint64& count);
    // Every chunk in ascending id; with a non-null area only those whose index
    // box meets it (a coarse filter: the index bounds are rounded outward), in
    // the order asked for. False when a row could not be read, or when the
    // cancel flag was raised.
    bool forEachChunk(const QRectF* area, columns_e columns, const rowSink_t& sink, order_e order = eOrderIndex);

private:
    bool count(const QString& sql, qint64& result);

    QString tablesConnection;
    bool tablesOpen = false;
    QString tablesError;
    const std::atomic<bool>* cancel = nullptr;
};

#endif // CSURFACEDBTABLES_H
