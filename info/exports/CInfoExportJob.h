#ifndef CINFOEXPORTJOB_H
#define CINFOEXPORTJOB_H

#include "CInfoJob.h"
#include "CSurface.h"
#include "CSurfaceGeoJson.h"
#include "SurfaceInfoOptions.h"

#include <QHash>

class CChunkRows;
class QIODevice;

// brv_surfaceinfo DATABASE --geojson FILE (or --geojsonseq FILE): the
// chunks, or with --per way the ways, in --bbox or all of them, as GeoJSON;
// the count of features is told on the error stream. Of several databases,
// each chunk and each way once, as the database of the whole area holds it.
class CInfoExportJob : public CInfoJob
{
public:
    explicit CInfoExportJob(const SurfaceInfo::options_t& options);

    QStringList outputs() const override { return {options.geojson}; }
    bool read(CInfoSource& source) override;
    bool create(COutputFiles& outputs) override;
    bool write() override;
    void report(QTextStream& out, QTextStream& err) const override;

private:
    const SurfaceInfo::options_t& options;
    CInfoSource* source = nullptr;
    CChunkRows* rows = nullptr;
    QHash<int, CSurface::tags_t> tags;
    QIODevice* file = nullptr;
    CSurfaceGeoJson writer;
};

#endif // CINFOEXPORTJOB_H
