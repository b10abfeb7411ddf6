#include "CDurableFile.h"

#include "CEchoedText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A rename is durable only once the directory that holds the name is synced.
// File systems that cannot sync a directory offer nothing better, so the
// outcome is not a failure of the replacement.
void syncDirectoryOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool existsAt(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

enum backup_e { eBackupFailed, eBackupLinked, eBackupMoved };

// Gives the old target its backup name. A hard link leaves the target where
// it is, so that the new file can replace it in one atomic rename and a
// process killed in between never leaves the target missing. Where the file
// system has no hard links (or the target is a directory), the old file is
// moved aside instead.
backup_e keepAsBackup(const QString& target, const QString& backup)
{
    if (::link(QFile::encodeName(target).constData(), QFile::encodeName(backup).constData()) == 0) {
        return eBackupLinked;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) {
        return eBackupFailed;
    }
    return QFile::rename(target, backup) ? eBackupMoved : eBackupFailed;
}

} // namespace

bool CDurableFile::sync(int fd)
{
    return ::fsync(fd) == 0;
}

// The disk then works while the rest of the file is written, and the final
// sync has less left to wait for.
void CDurableFile::startWriteback(int fd)
{
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool CDurableFile::replace(const QString& tmp, const QString& target, QString& error)
{
    if (!existsAt(target)) {
        QFile file(tmp);
        if (!file.rename(target)) {
            error = tr("Failed to write %1: %2").arg(CEchoedText::of(target), file.errorString());
            return false;
        }
        syncDirectoryOf(target);
        return true;
    }
    const QString backup = target + QStringLiteral(".old");
    QFile::remove(backup);
    QString cause;
    switch (keepAsBackup(target, backup)) {
    case eBackupFailed: error = tr("Failed to replace %1. Is it in use?").arg(CEchoedText::of(target)); return false;
    case eBackupLinked:
        // One atomic rename puts the new file in the old one's place.
        if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(target).constData()) == 0) {
            syncDirectoryOf(target);
            QFile::remove(backup);
            return true;
        }
        cause = qt_error_string(errno);
        QFile::remove(backup);
        break;
    case eBackupMoved: {
        QFile file(tmp);
        if (file.rename(target)) {
            syncDirectoryOf(target);
            QFile::remove(backup);
            return true;
        }
        cause = file.errorString();
        QFile::rename(backup, target);
        break;
    }
    }
    error = tr("Failed to write %1: %2").arg(CEchoedText::of(target), cause);
    return false;
}
