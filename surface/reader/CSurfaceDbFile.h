#ifndef CSURFACEDBFILE_H
#define CSURFACEDBFILE_H

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// The database file under a reader while SQLite opens it by its name.
//
// SQLite cannot be handed a descriptor, and its unix layer resolves a
// /proc/self/fd/N link to the name the link shows, so it opens whatever
// bears the name at that moment. The file is therefore taken on both sides
// of SQLite's open: open() first takes a descriptor of its own and keeps it,
// so that the file's inode cannot be freed and given to another file
// meanwhile, and isStillNamed() afterwards tells whether the name still
// leads to that same file, unchanged. When it does, SQLite's descriptor is
// that file as well: in between, the name could only have led elsewhere and
// back if someone renamed this very file back into place.
//
// open() also refuses, before SQLite touches anything, what a reader must
// not read: something other than a regular file (a FIFO blocks an open for
// good, a device may act on being opened, a directory fails as an I/O
// error), and a file with changes beside it that an immutable open would not
// see.
class CSurfaceDbFile
{
public:
    // filename as given, which the error texts name.
    explicit CSurfaceDbFile(const QString& filename);
    ~CSurfaceDbFile();
    CSurfaceDbFile(const CSurfaceDbFile&) = delete;
    CSurfaceDbFile& operator=(const CSurfaceDbFile&) = delete;

    // False with an error text for a file that must not or cannot be read:
    // the system's cause (missing, not readable, no descriptor left), not a
    // regular file, empty, an OSM extract, no SQLite file at all, or one with
    // changes beside it.
    bool open(QString& error);
    // Whether the name still leads to the file open(), unchanged.
    bool isStillNamed() const;
    // Device, inode, size, modification and change time to the nanosecond
    // of the file open(); empty without a descriptor.
    QString identity() const;

private:
    bool checkContent(QString& error) const;
    bool checkSideFiles(QString& error) const;

    QString filename;
    QByteArray encodedPath;
    int fd = -1;
    struct stat opened = {};
};

#endif // CSURFACEDBFILE_H
