#include "CPartFile.h"

#include "CEchoedText.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Rounds of removing a stale file and making a new one before giving up;
// more are needed only while other processes keep racing for the name.
constexpr int kAttempts = 8;

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `path` names the file open as `fd`.
bool names(const QByteArray& path, int fd)
{
    struct stat atPath;
    struct stat open;
    return ::lstat(path.constData(), &atPath) == 0 && ::fstat(fd, &open) == 0 && sameFile(atPath, open);
}

// A flock lock, not one of fcntl: SQLite takes and drops fcntl locks on the
// same file while it writes, and closing any of its descriptors would drop
// an fcntl lock of this process with them.
bool lockExclusive(int fd)
{
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;

// Only root may give a file away.
bool keepOwner(int fd, const struct stat& own, const struct stat& old)
{
    if ((own.st_uid == old.st_uid && own.st_gid == old.st_gid) || ::geteuid() != 0) {
        return true;
    }
    return ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

bool keepPermissions(int fd, const struct stat& own, const struct stat& old)
{
    const mode_t permissions = old.st_mode & kPermissionBits;
    return (own.st_mode & kPermissionBits) == permissions || ::fchmod(fd, permissions) == 0;
}

} // namespace

CPartFile::CPartFile(const QString& target)
    : target(target)
    , partPath(target + QStringLiteral(".part"))
{}

CPartFile::~CPartFile()
{
    if (fd >= 0) {
        ::close(fd);
    }
}

bool CPartFile::create(QString& error)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        switch (tryCreate(error)) {
        case eAttemptDone: return true;
        case eAttemptFailed: return false;
        case eAttemptAgain: break;
        }
    }
    error = tr("Failed to write %1: other processes keep changing it.").arg(CEchoedText::of(partPath));
    return false;
}

bool CPartFile::isOwn() const
{
    return fd >= 0 && names(QFile::encodeName(partPath), fd);
}

void CPartFile::remove()
{
    if (isOwn()) {
        ::unlink(QFile::encodeName(partPath).constData());
    }
}

// A rebuild must neither open the database to more readers than the old one
// had nor take it from its owner.
bool CPartFile::keepAccessOf(const QString& file, QString& error)
{
    struct stat old;
    if (::stat(QFile::encodeName(file).constData(), &old) != 0) {
        return true;
    }
    struct stat own;
    if (::fstat(fd, &own) != 0 || !keepOwner(fd, own, old) || !keepPermissions(fd, own, old)) {
        error = tr("Failed to give %1 the owner and permissions of %2: %3")
                    .arg(CEchoedText::of(partPath), CEchoedText::of(file), qt_error_string(errno));
        return false;
    }
    return true;
}

// A new name with O_EXCL, then the lock: between the two another build may
// have met the file and locked it as a stale one, so the lock must be had
// and the name still be this file.
CPartFile::attempt_e CPartFile::tryCreate(QString& error)
{
    const QByteArray path = QFile::encodeName(partPath);
    const int created = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (created < 0) {
        if (errno == EEXIST) {
            return removeStale(error);
        }
        error = tr("Failed to write %1: %2").arg(CEchoedText::of(partPath), qt_error_string(errno));
        return eAttemptFailed;
    }
    if (!lockExclusive(created)) {
        ::close(created);
        error = tr("Another build of %1 is running.").arg(CEchoedText::of(target));
        return eAttemptFailed;
    }
    if (!names(path, created)) {
        ::close(created);
        return eAttemptAgain;
    }
    fd = created;
    return eAttemptDone;
}

// An existing file at the name: a running build's, which keeps its lock, or
// one left by a build that died, which goes. Anything else there, a link or
// a node of another kind, goes as well.
CPartFile::attempt_e CPartFile::removeStale(QString& error)
{
    const QByteArray path = QFile::encodeName(partPath);
    const int existing = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info;
    if (existing >= 0 && ::fstat(existing, &info) == 0 && S_ISREG(info.st_mode)) {
        if (!lockExclusive(existing)) {
            ::close(existing);
            error = tr("Another build of %1 is running.").arg(CEchoedText::of(target));
            return eAttemptFailed;
        }
        // Under the lock: no build can take the name over until it is gone.
        if (!names(path, existing)) {
            ::close(existing);
            return eAttemptAgain;
        }
    }
    const bool removed = ::unlink(path.constData()) == 0 || errno == ENOENT;
    const int unlinkErrno = errno;
    if (existing >= 0) {
        ::close(existing);
    }
    if (!removed) {
        error = tr("Failed to remove %1: %2").arg(CEchoedText::of(partPath), qt_error_string(unlinkErrno));
        return eAttemptFailed;
    }
    return eAttemptAgain;
}
