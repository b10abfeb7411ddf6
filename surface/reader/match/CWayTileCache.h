#ifndef CWAYTILECACHE_H
#define CWAYTILECACHE_H

#include "CSurface.h"

#include <QByteArray>
#include <QHash>
#include <QList>

// The chunks of the tiles a way network let go of, packed into bytes and
// kept up to a fixed number of bytes, so that a track coming back to a
// street finds its tile here rather than in the file. When a tile more
// would pass the capacity, the tiles kept or refreshed longest ago go
// first; memory stays bounded however long the track.
//
// A tile is packed chunk by chunk (begin, add, keep) and read back the same
// way (read, next), in the order it was packed. A tile read stays kept, so
// that letting it go again costs no packing: refresh marks it as kept anew.
class CWayTileCache
{
public:
    // A chunk as the network names and classifies it.
    struct chunk_t
    {
        qint64 way = 0; // OSM way id
        qint64 order = 0;
        int source = 0; // the database of several
        CSurface::info_t info;
    };

    explicit CWayTileCache(qsizetype capacity);

    // Starts packing a tile.
    void begin();
    // Adds a chunk and its count nodes (latitude, longitude pairs in 1e-7
    // degree) to the tile being packed.
    void add(const chunk_t& chunk, const qint32* nodes, qsizetype count);
    // Keeps the tile packed since begin under its key, in place of one kept
    // before under it. A tile larger than the capacity is not kept.
    void keep(qint64 key);

    // Starts reading the tile of the key by next; false when it is not kept.
    bool read(qint64 key);
    // Marks the tile of the key as kept now, the last to go; false when it
    // is not kept, so that it must be packed again.
    bool refresh(qint64 key);
    // The next chunk of the tile taken, its nodes in place of those given;
    // false after the last.
    bool next(chunk_t& chunk, QList<qint32>& nodes);

    // The bytes held, with what each tile costs beyond its own.
    qsizetype size() const { return held; }
    qsizetype capacity() const { return limit; }

private:
    struct tile_t
    {
        QByteArray bytes;
        quint64 kept = 0; // when it was kept, counting keeps
    };

    static qsizetype cost(const QByteArray& bytes);
    void dropOldest();

    qsizetype limit = 0;
    qsizetype held = 0;
    quint64 keeps = 0;
    QHash<qint64, tile_t> tiles;
    // Numbers are packed as differences to the chunk before: its way, its
    // order and its first node.
    struct base_t
    {
        qint64 way = 0;
        qint64 order = 0;
        qint32 lat = 0;
        qint32 lon = 0;
    };

    QByteArray packing;
    base_t packed;
    // The tile being read, and where.
    QByteArray reading;
    qsizetype at = 0;
    base_t unpacked;
};

#endif // CWAYTILECACHE_H
