#include "CInfoSource.h"

#include "CInfoArea.h"
#include "CSurfaceInfo.h"
#include "CSurfaceTrackReport.h"

CInfoSource::CInfoSource(const SurfaceInfo::options_t& options)
    : options(options)
{}

CSurfaceDbTables* CInfoSource::database()
{
    if (!db) {
        db = std::make_unique<CSurfaceDbTables>(options.database);
        if (db->isValid()) {
            const CInfoArea area(db->boundingBox(), options.radius);
            if (options.point)
                warn(area.pointWarning(options.lat, options.lon));
            if (options.bbox)
                warn(area.boxWarning(*options.bbox));
        }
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
        if (*trackComputed)
            warn(CInfoArea(tables->boundingBox(), CSurfaceTrackReport::searchRadius(infoTrack.settings()))
                     .trackWarning(options.track, infoTrack.profile()));
    }
    if (!*trackComputed) {
        error = infoTrack.errorString();
        return nullptr;
    }
    return &infoTrack;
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
