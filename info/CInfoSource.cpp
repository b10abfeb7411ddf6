#include "CInfoSource.h"

#include "CSurfaceInfo.h"

CInfoSource::CInfoSource(const QString& path)
    : path(path)
{}

CSurfaceDbTables* CInfoSource::database()
{
    if (!db)
        db = std::make_unique<CSurfaceDbTables>(path);
    if (!db->isValid()) {
        error = CSurfaceInfo::tr("%1: %2").arg(path, db->errorString());
        return nullptr;
    }
    return db.get();
}
