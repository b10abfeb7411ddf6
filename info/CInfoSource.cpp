#include "CInfoSource.h"

#include "CEchoedText.h"
#include "CSurfaceInfo.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

CInfoSource::CInfoSource(const QString& path, const std::atomic<bool>* cancel)
    : path(path)
    , cancel(cancel)
{}

CSurfaceDbTables* CInfoSource::database()
{
    if (!db) {
        if (!probe())
            return nullptr;
        db = std::make_unique<CSurfaceDbTables>(path);
        db->setCancel(cancel);
    }
    if (!db->isValid()) {
        error = readFailure(db->errorString());
        return nullptr;
    }
    return db.get();
}

QString CInfoSource::readFailure(const QString& cause) const
{
    return CSurfaceInfo::tr("%1: %2").arg(CEchoedText::of(path), cause);
}

// SQLite says "unable to open database file" whatever kept it from the file;
// the file opened here first tells the system's cause (missing, no access,
// no descriptor left). Without blocking: a FIFO is the reader's to refuse,
// not one to wait on for a writer.
bool CInfoSource::probe()
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = readFailure(qt_error_string(errno));
        return false;
    }
    ::close(fd);
    return true;
}
