#ifndef CSURFACETRACKRUN_H
#define CSURFACETRACKRUN_H

#include "CInfoJob.h"
#include "CSurfaceTrackReport.h"
#include "SurfaceInfoOptions.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <optional>

class CInfoTrack;

// brv_surfaceinfo --track: prints the report of the track's profile; the
// --csv and --png files are made in memory first, so that an error in
// reading, computing or drawing leaves every target as it was.
class CSurfaceTrackRun : public CInfoJob
{
    Q_DECLARE_TR_FUNCTIONS(CSurfaceTrackRun)

public:
    explicit CSurfaceTrackRun(const SurfaceInfo::options_t& options);

    // A track's picture has no world file, its bands being no map: one of
    // an earlier picture of that name goes with the new picture.
    QStringList outputs() const override;
    bool read(CInfoSource& source) override;
    bool create(COutputFiles& outputs) override;
    void report(QTextStream& out, QTextStream& err) const override;

private:
    bool draw(CInfoSource& source);

    const SurfaceInfo::options_t& options;
    const CInfoTrack* track = nullptr;
    std::optional<CSurfaceTrackReport> trackReport;
    QByteArray png;
};

#endif // CSURFACETRACKRUN_H
