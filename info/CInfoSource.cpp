#include "CInfoSource.h"

#include "CCheckedLookup.h"
#include "CEchoedText.h"
#include "CInfoArea.h"
#include "CSurfaceInfo.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

CInfoSource::CInfoSource(const SurfaceInfo::options_t& options, const std::atomic<bool>* cancel)
    : options(options)
    , cancel(cancel)
{}

CSurfaceDbTables* CInfoSource::database()
{
    if (!db) {
        if (!probe())
            return nullptr;
        db = std::make_unique<CSurfaceDbTables>(options.database);
        db->setCancel(cancel);
        if (db->isValid()) {
            const CInfoArea area(db->boundingBox(), options.radius);
            if (options.point)
                warn(area.pointWarning(options.lat, options.lon));
            if (options.bbox)
                warn(area.boxWarning(*options.bbox));
        }
    }
    if (!db->isValid()) {
        error = readFailure(db->errorString());
        return nullptr;
    }
    return db.get();
}

QString CInfoSource::readFailure(const QString& cause) const
{
    return CSurfaceInfo::tr("%1: %2").arg(CEchoedText::of(options.database), cause);
}

// SQLite says "unable to open database file" whatever kept it from the file;
// the file opened here first tells the system's cause (missing, no access,
// no descriptor left). Without blocking: a FIFO is the reader's to refuse,
// not one to wait on for a writer.
bool CInfoSource::probe()
{
    const int fd = ::open(QFile::encodeName(options.database).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = readFailure(qt_error_string(errno));
        return false;
    }
    ::close(fd);
    return true;
}

const CInfoTrack* CInfoSource::track()
{
    CSurfaceDbTables* tables = database();
    if (!tables)
        return nullptr;
    if (!trackComputed)
        trackComputed = computeTrack(*tables);
    return *trackComputed ? &infoTrack : nullptr;
}

// A sample whose query failed reads as no answer to the profile; the run
// fails instead, with the database's error.
bool CInfoSource::computeTrack(CSurfaceDbTables& tables)
{
    CCheckedLookup lookup(tables, cancel);
    const bool computed = infoTrack.compute(lookup, options);
    if (lookup.failed()) {
        error = readFailure(lookup.errorString());
        return false;
    }
    if (!computed) {
        error = infoTrack.errorString();
        return false;
    }
    warn(CInfoArea(tables.boundingBox(), options.radius).trackWarning(CEchoedText::of(options.track), infoTrack.profile()));
    return true;
}

const CInfoTrack* CInfoSource::trackWithLines()
{
    if (!track())
        return nullptr;
    if (!infoTrack.makeLines()) {
        error = infoTrack.errorString();
        return nullptr;
    }
    return &infoTrack;
}

void CInfoSource::warn(const QString& warning)
{
    if (!warning.isEmpty())
        warningList.append(warning);
}
