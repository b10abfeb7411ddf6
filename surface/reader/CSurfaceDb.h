#ifndef CSURFACEDB_H
#define CSURFACEDB_H

#include "CSurface.h"
#include "CSurfaceLookup.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QRectF>
#include <QSqlQuery>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

class QSqlDatabase;

// Read side of a surface database (the file the builder writes; its layout is
// described in SurfaceDbFormat.h). Opens the file read-only and
// immutable, classifies its tag rows once per build of the file and process,
// and answers what surface lies under a point or along the nearest way.
// What is not a regular file, and a file with a hot journal or a write-ahead
// log beside it, is refused before SQLite opens it. Every refusal of an open
// begins with the file name as given and says why: the system's cause
// (missing, not readable, no descriptor left), not a regular file, empty, an
// OSM extract, no SQLite file, an SQLite file of something else, another
// schema, or damaged.
//
// One reader belongs to one thread at a time, as its SQL connection does;
// different readers, also of one file, may run in different threads. No
// operation throws: failures leave the reader invalid with an error text, or
// give an empty answer.
class CSurfaceDb : public CSurfaceLookup
{
public:
    // A fixed underlying type, so that any value may be passed: only
    // eModeMetaOnly asks for less than a full open.
    enum mode_e : int { eModeFull = 0, eModeMetaOnly = 1 };

    // One row of a rectangle query; nodes hold latitude and longitude pairs
    // in units of 1e-7 degree.
    struct chunk_t
    {
        qint32 tag = 0;
        QList<qint32> nodes;
    };

    // The answer of one grid cell: a position in infos, -1 for a cell
    // without votes, and the way of the first chunk that voted for it.
    struct cell_t
    {
        int position = -1;
        qint64 way = 0;
    };

    // The classified tags of one build of a file, shared by all its
    // readers in the process; internal to the library.
    struct shared_t;

    explicit CSurfaceDb(const QString& filename, mode_e mode = eModeFull);
    ~CSurfaceDb();
    CSurfaceDb(const CSurfaceDb&) = delete;
    CSurfaceDb& operator=(const CSurfaceDb&) = delete;

    bool isValid() const override { return valid; }
    QString errorString() const override { return error; }
    QString filePath() const { return filename; }
    QRectF boundingBox() const { return bbox; }
    // Every row of the meta table, also the keys nothing here interprets
    // ("name", "source", "ways").
    QHash<QString, QString> metaData() const { return meta; }

    QDateTime osmTimestamp() const;
    QDateTime created() const;
    qint64 chunkCount() const;
    qint64 wayCount() const;
    // Tells this build of the file from any other, without reading a tag:
    // equal for all readers of an unchanged file, different once it is
    // rebuilt. Empty until the meta table is read.
    QString buildStamp() const { return stamp; }
    static QString areaText(const QRectF& box);
    static bool overlaps(const QRectF& a, const QRectF& b);

    // The chunks whose index box meets the closed rectangle (degrees), in
    // ascending chunk id, and in a file with nodes on both sides of the 180th
    // meridian also those whose box spans more than half the globe at its
    // latitudes (a chunk across the meridian, whose box is its nodes' least
    // and greatest longitude); nodes are the blob's whole little-endian 32-bit
    // values, 1 to 3 trailing bytes ignored. False with an error text and an
    // empty list when the statement fails, when a chunk's nodes are no blob
    // or hold a position beyond ±90/±180 (the error names the chunk), and on
    // a reader without chunk query (meta-only or invalid).
    bool query(double minLat, double maxLat, double minLon, double maxLon, QList<chunk_t>& chunks);
    // Grid cell of a point: lat × 5500 and lon × 3500, rounded to nearest
    // with ties to even. A NaN gives 0; infinite and other products beyond
    // 64 bits saturate.
    static void cell(double lat, double lon, qint64& cx, qint64& cy);
    // Great-circle distance in metres (haversine, radius 6,371,000 m). NaN
    // in, NaN out; any finite input gives a number from 0 to 20,015,087.
    static double distance(double lat1, double lon1, double lat2, double lon2);
    // Classification that wins the votes of the chunk segments sampled in
    // the point's grid cell, cached per cell for all readers of the file.
    // Empty for a cell without votes, on an invalid or meta-only reader and
    // for a NaN or infinite coordinate (nothing cached then); false when the
    // query fails (nothing cached), also when a chunk it meets is damaged (its
    // nodes no blob, or a position beyond ±90/±180: the error names the
    // chunk). Latitudes beyond the poles and longitudes beyond ±180 are
    // cells like any other, and empty. A segment's samples cost what its
    // part in the cell costs, however long it is. A cell that the file's
    // area (its box, see boundingBox) does not reach is empty without a
    // query, as the file holds no chunk there. A cell missed next to the
    // cell missed before (a track's) reads the block of cells around it with
    // one query.
    bool cellAnswer(double lat, double lon, std::optional<answer_t>& answer) override;
    // Classification of the chunk whose segment passes nearest to the point
    // within radius metres, measured on a flat plane around the point; the
    // earliest chunk wins among equal distances. Empty when nothing lies
    // within the radius, when the nearest chunk's tag has no row, on an
    // invalid or meta-only reader, for a radius that is 0, negative or NaN,
    // for a NaN or infinite coordinate and for a latitude beyond the poles;
    // false when a query fails. An infinite or huge radius searches (and
    // loads) the whole file. Empty without a query where the search misses
    // the file's area.
    bool nearestAnswer(double lat, double lon, double radius, std::optional<answer_t>& answer) override;
    // As nearestAnswer point by point, with one query for each block of
    // consecutive points close together.
    bool nearestAnswers(const QList<geo_point_t>& points, double radius, QList<std::optional<answer_t>>& answers) override;
    // The chunks of query() with their ways; a chunk's order is its id.
    bool wayChunks(double minLat, double maxLat, double minLon, double maxLon, QList<wayChunk_t>& chunks) override;
    // Whether the file holds a chunk of the OSM way, anywhere: found in about
    // 20 reads of single rows through the order of ways that chunk ids
    // follow. False with an error text when a read fails or the reader has
    // no chunk query (holds is false then).
    bool holdsWay(qint64 way, bool& holds);
    // The classification of every tag row by its id, as the lookups see it:
    // a row whose id is no 32-bit integer is left out. Empty on an invalid or
    // meta-only reader.
    QHash<int, CSurface::info_t> classifiedTags() const;

    // Forgets the shared data of every file not named in keep.
    static void releaseShared(const QList<QString>& keep);
    static qint64 sharedCount();

private:
    // Tests look at the shared state through this friend, which hosts do not
    // have.
    friend class CSurfaceDbTestAccess;

    // The shared state of the file at absolutePath, whatever its build.
    static std::shared_ptr<shared_t> cachedShared(const QString& absolutePath);

    QString filename;
    QString connection;
    bool valid = false;
    QString error;
    QHash<QString, QString> meta;
    QRectF bbox;
    // Nodes on both sides of the 180th meridian: chunks may cross it.
    bool wraps = false;
    QString stamp;
    std::shared_ptr<shared_t> shared;
    QSqlQuery chunkQuery;
    QSqlQuery wayQuery;
    qint64 lastChunkId = 0;
    // The chunk query with the chunks' index boxes, for the blocks of
    // nearest-way searches and of cells that one query answers.
    QSqlQuery blockQuery;
    // This reader's copy of the shared cells it has met, valid while the
    // shared generation equals ownCellsGeneration: a repeated lookup takes
    // no lock, so that readers in several threads do not queue for one.
    QHash<QPair<qint64, qint64>, cell_t> ownCells;
    quint64 ownCellsGeneration = 0;

    bool open(mode_e mode);
    // The chunks around the cells a track's lookups met last.
    struct cellBlock_t;

    bool attachShared(QSqlDatabase& db, const QString& absolutePath, QString stamp);
    bool readTags(QSqlDatabase& db);
    bool readCell(qint64 cx, qint64 cy, bool onGlobe);

    std::unique_ptr<cellBlock_t> cellBlock;
};

#endif // CSURFACEDB_H
