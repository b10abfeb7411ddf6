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
// every entry named "*.surface.sqlite" in it (not in its subfolders), in
// name order; one that is no database (a broken link, a FIFO, a folder, a
// junk file) fails the open like any other file. The soft limit of file
// descriptors is raised toward the hard one as far as the set needs (two a
// database, for a reader and a host's own connection); when the hard limit
// is too low, the set is invalid with an error that gives the numbers. Each
// file is opened as a CSurfaceDb in the given mode; a file named twice is
// opened once. A file that fails to open, a folder without
// databases or no path at all leave the set invalid, with an error text
// that names the file or folder. In CSurfaceDb::eModeMetaOnly each file
// reads its meta table alone, for lists of many databases; lookups then
// answer nothing.
//
// Answers: a lookup asks every database whose box, grown by the cell or the
// radius, meets the point, and answers as one database built from the union
// of their extracts would, where every way a database holds is whole in it
// (as "complete ways" cuts of an extract leave them):
//   - Versions: per OSM way id one database answers and counts, the one
//     first in precedence() among those that hold the way: the newest OSM
//     timestamp in its meta table (none counts as the oldest), then the
//     newest build ("created"), then the first file name and path; so the
//     order in which the files are given never matters. The chunks of that
//     way in every other database are left out, also where the answering
//     database holds the way somewhere else (a newer version that moved):
//     of the databases asked, each one that comes first is read for whether
//     it holds the way anywhere. A database whose box does not meet the
//     place asked is not asked, and so hides nothing there.
//   - Votes: chunks of equal classification vote together across the files,
//     grouped as in one database (label, class and way type, and the raw
//     highway value for ways of no known type), whatever their tag ids.
//   - Order: chunks are taken by ascending way id, then along the way, as a
//     database built from the whole extract numbers them, which decides the
//     first vote among equal counts and the nearest among equal distances.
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
    // The cells of one set of files, shared by all sets of them in the
    // process; internal to the library.
    struct shared_t;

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
    // The place of database index in the order that decides which database
    // answers for a way that several hold: 0 answers first.
    int precedence(int index) const;
    // The whole set: the smallest box around every database's box, and the
    // counts summed as each file's meta table states them, read without a
    // chunk (a way or chunk in two files counts twice here; the info tool's
    // totals, which read the rows, count it once).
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

    // The entries of folder that a set takes as its databases, in name
    // order, as paths within it.
    static QStringList folderEntries(const QString& folder);

    // Forgets the cells of every set that holds a file not named in keep;
    // CSurfaceDb::releaseShared does the same for the files' own data.
    static void releaseShared(const QList<QString>& keep);
    static qint64 sharedCount();

private:
    // Tests look at the shared cells through this friend, which hosts do not
    // have.
    friend class CSurfaceDbTestAccess;

    bool valid = false;
    QString error;
    bool lookups = false;
    std::vector<std::unique_ptr<CSurfaceDb>> databases;
    std::vector<int> ranks; // precedence() of each database
    QRectF box;
    std::shared_ptr<shared_t> shared;

    int soleMember(const geo_point_t& point, double radius) const;
    bool open(const QStringList& files, CSurfaceDb::mode_e mode, const opener_t& opener);
    void attachShared();
};

#endif // CSURFACEDBSET_H
