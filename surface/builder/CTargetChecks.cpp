#include "CTargetChecks.h"

#include "CDurableReplace.h"
#include "CEchoedText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <unistd.h>

namespace {

QString echoed(const QString& text)
{
    return CEchoedText::of(text);
}

bool statFile(const QString& path, struct stat& info)
{
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

bool isSameFile(const QString& a, const QString& b)
{
    struct stat infoA;
    struct stat infoB;
    return statFile(a, infoA) && statFile(b, infoB) && infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
}

// What tells a file rewritten in place or replaced from the one opened.
bool isSameVersion(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec
           && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

} // namespace

CTargetChecks::CTargetChecks(const QString& source, const QString& target, QString& error)
    : source(source)
    , target(target)
    , error(error)
{}

bool CTargetChecks::checkPaths()
{
    if (target.isEmpty()) {
        error = tr("No target file given.");
        return false;
    }
    // A pipe or a device would block the first read or never end.
    struct stat sourceNode;
    if (!statFile(source, sourceNode)) {
        error = tr("Failed to read %1: %2").arg(echoed(source), qt_error_string(errno));
        return false;
    }
    if (!S_ISREG(sourceNode.st_mode)) {
        error = tr("The source %1 is not a regular file.").arg(echoed(source));
        return false;
    }
    // The target itself, its ".part" file and its ".old" backup are all
    // deleted on the way.
    for (const QString& path : {target, target + QStringLiteral(".part"), CDurableReplace::backupOf(target)}) {
        if (isSameFile(path, source)) {
            error = tr("The target %1 would overwrite the source extract %2.").arg(echoed(target), echoed(source));
            return false;
        }
    }
    return checkTarget() && checkBackup() && checkTargetFolder();
}

bool CTargetChecks::checkTargetAndBackup()
{
    return checkTarget() && checkBackup();
}

// Removed with its folder is how a build's file is lost most often, and
// then the folder is what the user must hear of.
QString CTargetChecks::lostPart(const QString& partPath) const
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo::exists(folder)) {
        return tr("The folder %1 of the target is missing: it was removed during the build.").arg(echoed(folder));
    }
    return tr("%1 was removed or replaced during the build.").arg(echoed(partPath));
}

bool CTargetChecks::sourceOpened(int fd)
{
    if (::fstat(fd, &sourceAtOpen) != 0) {
        error = tr("Failed to read %1: %2").arg(echoed(source), qt_error_string(errno));
        return false;
    }
    return true;
}

bool CTargetChecks::checkSourceUnchanged()
{
    struct stat now;
    if (!statFile(source, now) || !isSameVersion(now, sourceAtOpen)) {
        error = tr("The source %1 changed during the build.").arg(echoed(source));
        return false;
    }
    return true;
}

// The rename at the end replaces whatever the name stands for, so a device
// or a pipe would be replaced by a file. A symbolic link is replaced itself,
// as long as what it points to is a regular file or nothing.
bool CTargetChecks::checkTarget()
{
    struct stat node;
    const QByteArray path = QFile::encodeName(target);
    if (::lstat(path.constData(), &node) != 0) {
        return true;
    }
    if (S_ISLNK(node.st_mode) && ::stat(path.constData(), &node) != 0) {
        return true;
    }
    if (S_ISDIR(node.st_mode)) {
        error = tr("The target %1 is a directory.").arg(echoed(target));
        return false;
    }
    if (!S_ISREG(node.st_mode)) {
        error = tr("The target %1 is not a regular file.").arg(echoed(target));
        return false;
    }
    return true;
}

// The backup's name is cleared before the old target takes it: a directory
// there would stop the replacement, and a node of another kind would be
// deleted. A symbolic link goes as a link; one is what a rebuild of a linked
// target leaves when it is killed at its end.
bool CTargetChecks::checkBackup()
{
    const QString backup = CDurableReplace::backupOf(target);
    struct stat info;
    if (::lstat(QFile::encodeName(backup).constData(), &info) != 0 || S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) {
        return true;
    }
    error = S_ISDIR(info.st_mode) ? tr("The backup %1 of the target is a directory.").arg(echoed(backup))
                                  : tr("The backup %1 of the target is not a regular file.").arg(echoed(backup));
    return false;
}

bool CTargetChecks::checkTargetFolder()
{
    const QString folder = QFileInfo(target).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0) {
        error = tr("Cannot write into the folder %1 of the target: %2").arg(echoed(folder), qt_error_string(errno));
        return false;
    }
    return true;
}
