#include "COutputFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
