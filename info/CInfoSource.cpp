#include "CInfoSource.h"

#include "CSurfaceInfo.h"

CInfoSource::CInfoSource(const SurfaceInfo::options_t& options)
    : options(options)
{}

CSurfaceDbTables* CInfoSource::database()
{
    if (!db) {
        db = std::make_unique<CSurfaceDbTables>(options.database);
    }
    if (!db->isValid()) {
        error = CSurfaceInfo::tr("%1: %2").arg(options.database, db->errorString());
        return nullptr;
    }
    return db.get();
}

const CInfoTrack* CInfoSource::track()
{
    CSurfaceDbTables* tables = database();
    if (!tables)
        return nullptr;
    if (!trackComputed) {
        trackComputed = infoTrack.compute(*tables, options);
    }
    if (!*trackComputed) {
        error = infoTrack.errorString();
        return nullptr;
    }
    return &infoTrack;
}
