#ifndef CINFOTRACKLINESJOB_H
#define CINFOTRACKLINESJOB_H

#include "CInfoJob.h"
#include "SurfaceInfoOptions.h"

class CInfoTrack;
class QIODevice;

// brv_surfaceinfo DATABASE --track FILE with --geojson, --geojsonseq or
// --gpx OUT: the profile of the track as lines (CSurfaceTrackLines) in one
// file of one format; the count of lines is told on the error stream. Each
// format is a row of the job's table.
class CInfoTrackLinesJob : public CInfoJob
{
public:
    enum format_e { eFormatGeoJson, eFormatGpx };

    CInfoTrackLinesJob(const SurfaceInfo::options_t& options, format_e format);

    QStringList outputs() const override;
    bool read(CInfoSource& source) override;
    bool create(COutputFiles& outputs) override;
    bool write() override;
    void report(QTextStream& out, QTextStream& err) const override;

private:
    QString target() const;

    const SurfaceInfo::options_t& options;
    format_e format;
    const CInfoTrack* track = nullptr;
    QIODevice* file = nullptr;
};

#endif // CINFOTRACKLINESJOB_H
