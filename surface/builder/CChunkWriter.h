#ifndef CCHUNKWRITER_H
#define CCHUNKWRITER_H

#include "CRtreePacker.h"

#include <QRectF>
#include <QString>
#include <QtGlobal>

#include <limits>
#include <vector>

class CChunkInsert;
class QSqlDatabase;

// Cuts the runs of known nodes of the ways into overlapping chunks of at most
// `chunkSize` + 1 nodes, writes each as a row with its node blob, and keeps
// the chunk boxes for the index and the box of every node written. Runs that
// miss the area (when it has a width and a height) are left out.
class CChunkWriter
{
public:
    // Positions in 1e-7 degrees; empty while no chunk is written.
    struct box_t
    {
        qint32 minLat = std::numeric_limits<qint32>::max();
        qint32 maxLat = std::numeric_limits<qint32>::min();
        qint32 minLon = std::numeric_limits<qint32>::max();
        qint32 maxLon = std::numeric_limits<qint32>::min();
    };

    // The counts go on from the values they hold.
    CChunkWriter(const QRectF& area, qint32 chunkSize, qint64& nodesWritten, qint64& chunksWritten);

    // Writes the run of a way, latitude and longitude by turns; false when
    // the run has fewer than two nodes or misses the area. After a failed
    // insert, `error` holds its text and no further chunk of the run is
    // written.
    bool writeRun(qint64 wayId, int tagId, const std::vector<qint32>& run, CChunkInsert& insertChunk, QString& error);
    // The index of every chunk written, as one packed tree.
    bool writeIndex(QSqlDatabase& db, const QString& table, QString& error) const;

    const box_t& box() const { return nodes; }

private:
    bool touchesArea(const std::vector<qint32>& run, qsizetype count) const;

    const QRectF area;
    const bool hasArea;
    const qint32 chunkSize;
    qint64& nodesWritten;
    qint64& chunksWritten;
    box_t nodes;
    std::vector<char> blob; // reused for every chunk and bound without a copy
    CRtreePacker chunkIndex; // the chunk boxes, written as one packed tree after the last chunk
};

#endif // CCHUNKWRITER_H
