#include "COutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNameAttempts = 16;

// Only a process that no longer exists leaves its file for good; one that
// cannot be signalled (another user's) may still be writing.
bool processGone(qint64 pid)
{
    return pid > 0 && pid != ::getpid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Files of a run killed before it could remove them (a second signal, a
// power cut), beside the target they were to replace.
void removeLeftovers(const QString& target)
{
    const QFileInfo info(target);
    const QString prefix = COutputFile::temporaryPrefix(info.fileName());
    const QDir dir = info.dir();
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(prefix))
            continue;
        const QString pid = name.mid(prefix.size()).section(QLatin1Char('-'), 0, 0);
        bool number = false;
        const qint64 id = pid.toLongLong(&number);
        if (number && processGone(id))
            ::unlink(QFile::encodeName(dir.filePath(name)).constData());
    }
}

} // namespace

QString COutputFile::temporaryPrefix(const QString& target)
{
    return target + QStringLiteral(".brv-part-");
}

COutputFile::~COutputFile()
{
    close();
}

bool COutputFile::create(const QString& name, mode_t mode)
{
    close();
    path = name;
    fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    return open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

// O_EXCL never opens a file that someone else made meanwhile.
bool COutputFile::createBeside(const QString& target, mode_t mode)
{
    removeLeftovers(target);
    const QString prefix = temporaryPrefix(target) + QString::number(::getpid()) + QLatin1Char('-');
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const quint32 tail = QRandomGenerator::global()->generate() & 0xffffff;
        if (create(prefix + QStringLiteral("%1").arg(tail, 6, 16, QLatin1Char('0')), mode))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool COutputFile::setMode(mode_t mode)
{
    return ::fchmod(fd, mode) == 0 || fail();
}

bool COutputFile::finish()
{
    if (::fsync(fd) != 0)
        return fail();
    const int closed = ::close(fd);
    fd = -1;
    QIODevice::close();
    return closed == 0 || fail();
}

void COutputFile::close()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    QIODevice::close();
}

void COutputFile::remove()
{
    close();
    if (!path.isEmpty())
        ::unlink(QFile::encodeName(path).constData());
}

qint64 COutputFile::readData(char* data, qint64 maxSize)
{
    Q_UNUSED(data);
    Q_UNUSED(maxSize);
    return -1;
}

// All of it or a failure: a short write is followed by one more, which
// tells why the disk took no more.
qint64 COutputFile::writeData(const char* data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size_t(size - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fail();
            return -1;
        }
        written += n;
    }
    return written;
}

bool COutputFile::fail()
{
    setErrorString(qt_error_string(errno));
    return false;
}
