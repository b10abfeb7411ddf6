#ifndef CINFOEXPORTJOB_H
#define CINFOEXPORTJOB_H

#include "CInfoJob.h"
#include "CSurface.h"
#include "CSurfaceGeoJson.h"
#include "SurfaceInfoOptions.h"

#include <QHash>

class CSurfaceDbTables;
class QIODevice;

// brv_surfaceinfo DATABASE --geojson FILE (or --geojsonseq FILE): the
// chunks, or with --per way the ways, in --bbox or all of them, as GeoJSON;
// the count of features is told on the error stream.
class CInfoExportJob : public CInfoJob
{
public:
    explicit CInfoExportJob(const SurfaceInfo::options_t& options);

    QStringList outputs() const override { return {options.geojson}; }
    bool read(CInfoSource& from) override;
    bool create(COutputFiles& outputs) override;
    bool write() override;
    void report(QTextStream& out, QTextStream& err) const override;

private:
    const SurfaceInfo::options_t& options;
    CInfoSource* source = nullptr;
    CSurfaceDbTables* db = nullptr;
    QHash<int, CSurface::tags_t> tags;
    QIODevice* file = nullptr;
    CSurfaceGeoJson writer;
};

#endif // CINFOEXPORTJOB_H
