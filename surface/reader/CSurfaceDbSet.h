#ifndef CSURFACEDBSET_H
#define CSURFACEDBSET_H

#include "CSurfaceDb.h"
#include "CSurfaceLookup.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Several surface databases read as one, such as the regions an extract
// service cuts, so that a route across their borders is seen as in one
// database built from all their extracts together.
//
// Opening: each path names a database file or a folder, which stands for
// every "*.surface.sqlite" file in it (not in its subfolders), in name
// order. Each file is opened as a CSurfaceDb in the given mode; a file named
// twice is opened once. A file that fails to open, a folder without
// databases or no path at all leave the set invalid, with an error text
// that names the file or folder. In CSurfaceDb::eModeMetaOnly each file
// reads its meta table alone, for lists of many databases; lookups then
// answer nothing.
//
// Answers: a lookup asks every database whose box, grown by the cell or the
// radius, meets the point, and answers as one database built from the union
// of their extracts would, where every way a database holds is whole in it
// (as "complete ways" cuts of an extract leave them):
//   - Identity: a chunk of one way in two databases counts once. Chunks are
//     told apart by their OSM way id and their nodes, which tell where along
//     the way they lie; within one database two equal chunks of a way both
//     count, as they would in the whole database, so a chunk counts as often
//     as the one database that holds it most often.
//   - Votes: chunks of equal classification vote together across the files,
//     grouped as in one database (label, class and way type, and the raw
//     highway value for ways of no known type), whatever their tag ids.
//   - Order: chunks are taken by ascending way id, then along the way, as a
//     database built from the whole extract numbers them, which decides the
//     first vote among equal counts and the nearest among equal distances.
//     A way held differently by two databases (cut from other extracts)
//     takes the first database's chunks first.
//   - Fast path: a cell or a search box that meets one database's box only
//     is that database's own answer, a cell's from its own cached cells.
//   - Cache: a cell met by several databases is cached in the set, for all
//     sets of the same files in the same order in the process, until one of
//     them is rebuilt (at most 200,000 cells, then the cache starts afresh).
//     As in CSurfaceDb, a mutex guards the cells and is never held while SQL
//     runs.
//   - Failure: a query failing in any database fails the answer, with an
//     error text that names the file.
// Each box is the one stored in its file's meta table; a database whose
// chunks lie outside it is not asked for them.
//
// A set belongs to one thread at a time, as its readers do; sets of the same
// files may run in different threads. No operation throws.
class CSurfaceDbSet : public CSurfaceLookup
{
    Q_DECLARE_TR_FUNCTIONS(CSurfaceDbSet)

public:
    // The cells of one set of files, shared by all sets of them.
    struct shared_t
    {
        QMutex cellMutex;
        // empty for a cell without votes
        QHash<QPair<qint64, qint64>, std::optional<answer_t>> cells;
    };

    // The files' absolute paths in order, joined -> (their build stamps,
    // the cells).
    struct cache_t
    {
        QMutex mutex;
        QHash<QString, QPair<QString, std::shared_ptr<shared_t>>> entries;
    };

    // Makes the reader of one file of a set, for a host that reads more of
    // each file than the set does through a subclass of CSurfaceDb; it
    // returns a reader of file in mode, invalid with its error when the file
    // cannot be read.
    using opener_t = std::function<std::unique_ptr<CSurfaceDb>(const QString& file, CSurfaceDb::mode_e mode)>;

    explicit CSurfaceDbSet(const QStringList& paths, CSurfaceDb::mode_e mode = CSurfaceDb::eModeFull);
    // The same, with each file opened by opener, once and in the set's order.
    CSurfaceDbSet(const QStringList& paths, CSurfaceDb::mode_e mode, const opener_t& opener);
    ~CSurfaceDbSet() override;
    CSurfaceDbSet(const CSurfaceDbSet&) = delete;
    CSurfaceDbSet& operator=(const CSurfaceDbSet&) = delete;

    bool isValid() const override { return valid; }
    QString errorString() const override { return error; }

    // The databases in the order they were opened, with the metadata of
    // each; none when the set is invalid. index runs from 0 to count() - 1.
    int count() const { return int(databases.size()); }
    const CSurfaceDb& database(int index) const { return *databases[std::size_t(index)]; }
    // The whole set: the smallest box around every database's box, and the
    // counts summed as each file stores them (a way or chunk in two files
    // counts twice).
    QRectF boundingBox() const { return box; }
    qint64 chunkCount() const;
    qint64 wayCount() const;

    // As CSurfaceDb's, over the whole area.
    bool cellAnswer(double lat, double lon, std::optional<answer_t>& answer) override;
    bool nearestAnswer(double lat, double lon, double radius, std::optional<answer_t>& answer) override;
    // As nearestAnswer point by point; a run of points whose searches meet
    // one database's box alone is that database's to answer, sharing its
    // queries.
    bool nearestAnswers(const QList<geo_point_t>& points, double radius, QList<std::optional<answer_t>>& answers) override;
    // The chunks of every database in the rectangle, each chunk once by the
    // identity above, by ascending way id and then along the way; source
    // tells the database, order is the chunk's id in it.
    bool wayChunks(double minLat, double maxLat, double minLon, double maxLon, QList<wayChunk_t>& chunks) override;

    // Forgets the cells of every set that holds a file not named in keep;
    // CSurfaceDb::releaseShared does the same for the files' own data.
    static void releaseShared(const QList<QString>& keep);
    static qint64 sharedCount();

protected:
    // Protected rather than private so that tests can look at the shared
    // state through a subclass.
    static cache_t& cache();

    bool valid = false;
    QString error;
    bool lookups = false;
    std::vector<std::unique_ptr<CSurfaceDb>> databases;
    QRectF box;
    std::shared_ptr<shared_t> shared;

private:
    int soleMember(const geo_point_t& point, double radius) const;
    bool open(const QStringList& files, CSurfaceDb::mode_e mode, const opener_t& opener);
    void attachShared();
};

#endif // CSURFACEDBSET_H
