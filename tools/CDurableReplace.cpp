#include "CDurableReplace.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// File systems that cannot sync a directory offer nothing better, so the
// outcome is not a failure of the replacement.
void syncDirectoryOf(const QString& path)
{
    const int fd = ::open(encoded(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Where the kernel or the file system has no RENAME_NOREPLACE, a check just
// before the rename is the best to be had.
bool renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = encoded(from);
    const QByteArray destination = encoded(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, destination.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat node;
    if (::lstat(destination.constData(), &node) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(source.constData(), destination.constData()) == 0;
}

bool renameOver(const QString& from, const QString& to)
{
    return std::rename(encoded(from).constData(), encoded(to).constData()) == 0;
}

} // namespace

QString CDurableReplace::backupOf(const QString& target)
{
    return target + QStringLiteral(".old");
}

bool CDurableReplace::sync(int fd)
{
    return ::fsync(fd) == 0;
}

// The disk then works while the rest of the file is written, and the final
// sync has less left to wait for.
void CDurableReplace::startWriteback(int fd)
{
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

CDurableReplace::CDurableReplace(const QString& target)
    : target(target)
{}

bool CDurableReplace::targetExists() const
{
    struct stat node;
    return ::lstat(encoded(target).constData(), &node) == 0;
}

// A hard link leaves the target where it is, so that the new file replaces
// it in one atomic rename. Where there is no link to be had (no hard links
// on the file system, a directory, a mount point), the old file is moved
// aside instead, and that move's failure tells the cause.
bool CDurableReplace::keepBackup()
{
    kept = eNoBackup;
    if (!targetExists())
        return true;
    backupName = backupOf(target);
    ::unlink(encoded(backupName).constData());
    if (::link(encoded(target).constData(), encoded(backupName).constData()) == 0) {
        kept = eBackupLinked;
        return true;
    }
    if (errno == EEXIST)
        return false;
    if (!renameNoReplace(target, backupName))
        return false;
    kept = eBackupMoved;
    return true;
}

bool CDurableReplace::place(const QString& tmp)
{
    const bool placedNow = kept == eBackupLinked ? renameOver(tmp, target) : renameNoReplace(tmp, target);
    if (!placedNow)
        return false;
    syncDirectoryOf(target);
    isPlaced = true;
    return true;
}

bool CDurableReplace::removeTarget()
{
    if (kept == eBackupLinked && ::unlink(encoded(target).constData()) != 0)
        return false;
    syncDirectoryOf(target);
    isPlaced = true;
    return true;
}

void CDurableReplace::dropBackup()
{
    if (kept != eNoBackup)
        ::unlink(encoded(backupName).constData());
    kept = eNoBackup;
}

bool CDurableReplace::putBack()
{
    const backup_e was = kept;
    kept = eNoBackup;
    if (was == eNoBackup) {
        if (isPlaced)
            ::unlink(encoded(target).constData());
        isPlaced = false;
        return true;
    }
    if (was == eBackupLinked && !isPlaced) {
        ::unlink(encoded(backupName).constData());
        return true;
    }
    isPlaced = false;
    if (!renameOver(backupName, target)) {
        kept = was;
        return false;
    }
    syncDirectoryOf(target);
    return true;
}
