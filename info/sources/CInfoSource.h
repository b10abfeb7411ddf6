#ifndef CINFOSOURCE_H
#define CINFOSOURCE_H

#include "CInfoTrack.h"
#include "CSurfaceDbTables.h"
#include "SurfaceInfoOptions.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

class CChunkRows;
class CInfoArea;
class CSurfaceDbSet;
class CSurfaceDbSetTables;
class CSurfaceLookup;

// What a run looks into: the databases, the files and folders given, opened
// when a job first asks for them, and with --track the track and its
// profile, computed when a job first asks for them; all jobs of the run
// share them. One file is read as itself; several are read as one
// (CSurfaceDbSet), each file opened once. Where the point, the box or the
// track given lie outside the area of the database (of every database, with
// several), the source gathers the warnings that say so. Its reads stop once
// the run's cancel flag is raised.
class CInfoSource
{
public:
    // The flag may be null.
    CInfoSource(const SurfaceInfo::options_t& options, const std::atomic<bool>* cancel);
    ~CInfoSource();

    // False when a file cannot be read as a surface database or a folder
    // holds none, with errorString() naming it.
    bool open();
    QString errorString() const { return error; }

    // After open(): the files in the order of the set, from 0 to count() - 1.
    int count() const { return int(files.size()); }
    CSurfaceDbTables& database(int index) { return *files[index]; }
    // The whole: the box around every file's, the region names (each once,
    // joined), and the OSM timestamp of the oldest file, invalid when one
    // has none.
    QRectF boundingBox() const;
    QString region() const;
    QDateTime osmTimestamp() const;
    // What answers the lookups: the file itself, or the set.
    CSurfaceLookup& lookup();
    // The error of the last failed query of lookup(), naming the file.
    QString lookupError();

    // The rows of all files as one database's (CSurfaceDbSetTables for
    // several); null when the tags cannot be read, with errorString().
    CChunkRows* chunks();
    // Null for a single file.
    CSurfaceDbSetTables* setTables() { return tables.get(); }
    // The error of the last failed read of chunks(), naming the file.
    QString chunksError() const;

    // Null when the databases or the track cannot be read or the profile not
    // computed, with errorString().
    const CInfoTrack* track();
    // The same, with the profile's lines made.
    const CInfoTrack* trackWithLines();

    // The run's cancel flag, for a job that works on threads of its own; may
    // be null.
    const std::atomic<bool>* cancelFlag() const { return cancel; }

    // Without "warning: ", one per line; with several files also the pairs
    // of files that hold ways in different versions, as the rows read so
    // far show them.
    QStringList warnings() const;

private:
    bool computeTrack();
    QString fileError(const CSurfaceDbTables& db) const;
    CInfoArea area(double radius) const;
    void warn(const QString& warning);

    const SurfaceInfo::options_t& options;
    const std::atomic<bool>* cancel;
    bool opened = false;
    std::unique_ptr<CSurfaceDbSet> set;
    // Owned by the set.
    QList<CSurfaceDbTables*> files;
    std::unique_ptr<CSurfaceDbSetTables> tables;
    bool tablesRead = false;
    CInfoTrack infoTrack;
    std::optional<bool> trackComputed; // empty until a job asks for the track
    QString error;
    QStringList warningList;
};

#endif // CINFOSOURCE_H
