#ifndef CINFOSOURCE_H
#define CINFOSOURCE_H

#include "CInfoTrack.h"
#include "CSurfaceDbTables.h"
#include "SurfaceInfoOptions.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

// What a run looks into: the database, opened when a job first asks for it,
// and with --track the track and its profile, computed when a job first asks
// for them; all jobs of the run share them. Where the point, the box or the
// track given lie outside the database's area, the source gathers the
// warnings that say so. Its reads stop once the run's cancel flag is raised.
class CInfoSource
{
public:
    // The flag may be null.
    CInfoSource(const SurfaceInfo::options_t& options, const std::atomic<bool>* cancel);

    // Null when the file cannot be read as a surface database, with
    // errorString() naming it.
    CSurfaceDbTables* database();
    // Null when the database or the track cannot be read or the profile not
    // computed, with errorString().
    const CInfoTrack* track();
    // The same, with the profile's lines made.
    const CInfoTrack* trackWithLines();
    QString errorString() const { return error; }
    // The message of a read of the database that failed for cause.
    QString readFailure(const QString& cause) const;

    // Without "warning: ", one per line.
    QStringList warnings() const { return warningList; }

private:
    bool probe();
    bool computeTrack(CSurfaceDbTables& tables);
    void warn(const QString& warning);

    const SurfaceInfo::options_t& options;
    const std::atomic<bool>* cancel;
    std::unique_ptr<CSurfaceDbTables> db;
    CInfoTrack infoTrack;
    std::optional<bool> trackComputed; // empty until a job asks for the track
    QString error;
    QStringList warningList;
};

#endif // CINFOSOURCE_H
