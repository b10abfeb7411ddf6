#ifndef CSURFACEDB_H
#define CSURFACEDB_H

#include "CSurface.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QRectF>
#include <QSqlQuery>
#include <QString>

#include <memory>
#include <optional>

class QSqlDatabase;

// Read side of a surface database (the file the builder writes; its layout is
// described at the top of CSurfaceDbBuilder.cpp). Opens the file read-only and
// immutable, classifies its tag rows once per build of the file and process,
// and answers what surface lies under a point or along the nearest way.
//
// One reader belongs to one thread at a time, as its SQL connection does;
// different readers, also of one file, may run in different threads. No
// operation throws: failures leave the reader invalid with an error text, or
// give an empty answer.
class CSurfaceDb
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

    // The classified tags of one build of a file, shared by all its readers.
    // The first three fields are complete before the object is published and
    // never change, so they are read without a lock.
    struct shared_t
    {
        QHash<int, CSurface::info_t> infoById;
        QHash<int, int> indexById;
        QList<CSurface::info_t> infos;
        QMutex cellMutex;
        // grid cell -> position in infos, -1 for a cell without an answer
        QHash<QPair<qint64, qint64>, int> cells;
    };

    // Absolute path -> (stamp of the build, its classified tags).
    struct cache_t
    {
        QMutex mutex;
        QHash<QString, QPair<QString, std::shared_ptr<shared_t>>> entries;
    };

    explicit CSurfaceDb(const QString& filename, mode_e mode = eModeFull);
    ~CSurfaceDb();
    CSurfaceDb(const CSurfaceDb&) = delete;
    CSurfaceDb& operator=(const CSurfaceDb&) = delete;

    bool isValid() const { return valid; }
    QString errorString() const { return error; }
    QString filePath() const { return filename; }
    QRectF boundingBox() const { return bbox; }
    // Every row of the meta table, also the keys nothing here interprets
    // ("name", "source", "ways").
    QHash<QString, QString> metaData() const { return meta; }

    QDateTime osmTimestamp() const;
    QDateTime created() const;
    qint64 chunkCount() const;
    static QString areaText(const QRectF& box);
    static bool overlaps(const QRectF& a, const QRectF& b);

    bool query(double minLat, double maxLat, double minLon, double maxLon, QList<chunk_t>& chunks);
    static void cell(double lat, double lon, qint64& cx, qint64& cy);
    static double distance(double lat1, double lon1, double lat2, double lon2);
    std::optional<CSurface::info_t> lookupCell(double lat, double lon);
    std::optional<CSurface::info_t> lookupNearest(double lat, double lon, double radius);

    // Forgets the shared data of every file not named in keep.
    static void releaseShared(const QList<QString>& keep);
    static qint64 sharedCount();

protected:
    // Protected rather than private so that tests can look at the shared
    // state through a subclass; hosts use the accessors above.
    static cache_t& cache();

    QString filename;
    QString connection;
    bool valid = false;
    QString error;
    QHash<QString, QString> meta;
    QRectF bbox;
    std::shared_ptr<shared_t> shared;
    QSqlQuery chunkQuery;

private:
    bool attachShared(QSqlDatabase& db, const QString& absolutePath, const QString& stamp);
    bool readTags(QSqlDatabase& db);
};

#endif // CSURFACEDB_H
