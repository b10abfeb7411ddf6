#ifndef SURFACEDBSHARED_H
#define SURFACEDBSHARED_H

#include "CSurfaceDb.h"
#include "CSurfaceDbSet.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>

#include <atomic>
#include <optional>

// What the readers of one build of a file share, and the sets of one list
// of files: kept out of the installed headers, which name them only.
// Internal to the reader library and its tests; not installed.

// The classified tags of one build of a file, shared by all its readers.
// The first four fields are complete before the object is published and
// never change, so they are read without a lock.
struct CSurfaceDb::shared_t
{
    QHash<int, CSurface::info_t> infoById;
    QHash<int, QString> highwayById;
    QHash<int, int> indexById;
    QList<CSurface::info_t> infos;
    QMutex cellMutex;
    QHash<QPair<qint64, qint64>, cell_t> cells;
    // Counts the discards of cells, so that the readers' own copies follow
    // them; raised under cellMutex, read without it.
    std::atomic<quint64> cellsGeneration{0};
};

// The cells of one set of files, shared by all sets of them.
struct CSurfaceDbSet::shared_t
{
    QMutex cellMutex;
    // empty for a cell without votes
    QHash<QPair<qint64, qint64>, std::optional<CSurfaceLookup::answer_t>> cells;
};

#endif // SURFACEDBSHARED_H
