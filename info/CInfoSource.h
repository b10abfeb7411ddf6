#ifndef CINFOSOURCE_H
#define CINFOSOURCE_H

#include "CSurfaceDbTables.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

class CChunkRows;
class CSurfaceDbSet;
class CSurfaceDbSetTables;
class CSurfaceLookup;

// The databases a run looks into: the files and folders given, opened when a
// job first asks for them and then shared by all jobs of the run. One file
// is read as itself; several are read as one (CSurfaceDbSet), each file
// opened once.
class CInfoSource
{
public:
    explicit CInfoSource(const QStringList& paths);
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

    // The rows of all files as one database's (CSurfaceDbSetTables for
    // several); null when the tags cannot be read, with errorString().
    CChunkRows* chunks();
    // Null for a single file.
    CSurfaceDbSetTables* setTables() { return tables.get(); }
    // The error of the last failed read of chunks(), naming the file.
    QString chunksError() const;

private:
    QStringList paths;
    bool opened = false;
    std::unique_ptr<CSurfaceDbSet> set;
    // Owned by the set.
    QList<CSurfaceDbTables*> files;
    std::unique_ptr<CSurfaceDbSetTables> tables;
    bool tablesRead = false;
    QString error;
};

#endif // CINFOSOURCE_H
