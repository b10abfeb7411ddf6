#include "CSurfaceDbFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A rollback journal that SQLite would play back begins with these bytes: it
// writes them once the pages it saved are on disk, before it changes the
// database, and zeroes or removes them when the transaction is over.
constexpr char kJournalMagic[] = {'\xd9', '\xd5', '\x05', '\xf9', '\x20', '\xa1', '\x63', '\xd7'};

bool sameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && sameTime(a.st_mtim, b.st_mtim)
           && sameTime(a.st_ctim, b.st_ctim);
}

// The first bytes of every SQLite database file.
constexpr char kSqliteMagic[] = "SQLite format 3";
// An OSM extract in PBF begins with the length of its first blob header
// (4 bytes), whose field 1 is the type "OSMHeader".
constexpr char kPbfHeaderType[] = "\x0a\x09OSMHeader";
constexpr qsizetype kPbfTypeOffset = 4;

QString refusal(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return QCoreApplication::translate("CSurfaceDb", "Not a surface database: a directory");
    return QCoreApplication::translate("CSurfaceDb", "Not a surface database: not a regular file");
}

// Up to `bytes` first bytes of the regular file at path; nothing for a
// missing file or anything else: a FIFO or a device named like a side file is
// no side file, and is neither waited for nor opened.
QByteArray fileStart(const QByteArray& path, qsizetype bytes)
{
    struct stat info;
    if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0)
        return QByteArray();
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray start(bytes, '\0');
    ssize_t got = -1;
    // the name may have been given to something else since the stat
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        got = ::pread(fd, start.data(), size_t(bytes), 0);
    ::close(fd);
    return got > 0 ? start.left(got) : QByteArray();
}

} // namespace

CSurfaceDbFile::CSurfaceDbFile(const QString& filename)
    : filename(filename)
    , encodedPath(QFile::encodeName(QFileInfo(filename).absoluteFilePath()))
{}

CSurfaceDbFile::~CSurfaceDbFile()
{
    if (fd >= 0)
        ::close(fd);
}

bool CSurfaceDbFile::open(QString& error)
{
    // O_PATH opens nothing for reading: a FIFO does not block, a device is
    // not woken, and closing the descriptor leaves alone the POSIX locks that
    // other connections of this process may hold on the file.
    fd = ::open(encodedPath.constData(), O_PATH | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &opened) != 0) {
        // missing, a broken link, a folder on the way not searchable, no
        // descriptor left
        error = qt_error_string(errno);
        return false;
    }
    if (!S_ISREG(opened.st_mode)) {
        error = refusal(opened);
        return false;
    }
    return checkContent(error) && checkSideFiles(error);
}

// Reads the first bytes as SQLite would, so that a file it cannot read, or
// one that is no SQLite database, is refused with the cause: SQLite says
// "unable to open database file" or "file is not a database" whatever the
// cause was, and nothing of an OSM extract given by mistake.
bool CSurfaceDbFile::checkContent(QString& error) const
{
    const int readable = ::open(encodedPath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (readable < 0) {
        error = qt_error_string(errno);
        return false;
    }
    QByteArray start(32, '\0');
    const ssize_t got = ::pread(readable, start.data(), size_t(start.size()), 0);
    const int readError = errno;
    ::close(readable);
    if (got < 0) {
        error = qt_error_string(readError);
        return false;
    }
    start.truncate(got);
    if (start.isEmpty()) {
        error = QCoreApplication::translate("CSurfaceDb", "Not a surface database: the file is empty");
        return false;
    }
    if (start.startsWith(QByteArray(kSqliteMagic, sizeof(kSqliteMagic))))
        return true;
    if (start.mid(kPbfTypeOffset).startsWith(kPbfHeaderType))
        error = QCoreApplication::translate("CSurfaceDb",
                                            "Not a surface database: this is an OpenStreetMap extract; brv_surfacedb builds a surface "
                                            "database of it");
    else
        error = QCoreApplication::translate("CSurfaceDb", "Not a surface database: the file is no SQLite database");
    return false;
}

bool CSurfaceDbFile::isStillNamed() const
{
    struct stat atPath;
    return fd >= 0 && ::stat(encodedPath.constData(), &atPath) == 0 && sameFile(atPath, opened);
}

QString CSurfaceDbFile::identity() const
{
    if (fd < 0)
        return QString();
    return QStringLiteral("%1|%2|%3|%4.%5|%6.%7")
        .arg(quint64(opened.st_dev))
        .arg(quint64(opened.st_ino))
        .arg(qint64(opened.st_size))
        .arg(qint64(opened.st_mtim.tv_sec))
        .arg(qint64(opened.st_mtim.tv_nsec))
        .arg(qint64(opened.st_ctim.tv_sec))
        .arg(qint64(opened.st_ctim.tv_nsec));
}

// A writer that stopped inside a transaction leaves a hot journal, and the
// database half written; a database in WAL mode keeps committed pages in its
// log until they are merged. Opened immutable, SQLite looks at neither, and a
// reader that never writes cannot roll back or merge: such a file is refused.
// SQLite names both files after the database with its links resolved.
bool CSurfaceDbFile::checkSideFiles(QString& error) const
{
    const QString canonical = QFileInfo(filename).canonicalFilePath();
    const QByteArray base = canonical.isEmpty() ? encodedPath : QFile::encodeName(canonical);

    const QByteArray journal = base + "-journal";
    const QByteArray magic(kJournalMagic, sizeof(kJournalMagic));
    if (fileStart(journal, magic.size()) == magic) {
        error = QCoreApplication::translate("CSurfaceDb", "Unfinished surface database: %1 is the journal of a write that did not finish")
                    .arg(QFile::decodeName(journal));
        return false;
    }
    const QByteArray wal = base + "-wal";
    if (!fileStart(wal, 1).isEmpty()) {
        error = QCoreApplication::translate("CSurfaceDb", "Unfinished surface database: %1 holds changes that are not in the database yet")
                    .arg(QFile::decodeName(wal));
        return false;
    }
    return true;
}
