#include "CInfoExportJob.h"

#include "CInfoSource.h"
#include "COutputFiles.h"
#include "CSurfaceInfo.h"

#include <QTextStream>

CInfoExportJob::CInfoExportJob(const SurfaceInfo::options_t& options)
    : options(options)
{}

bool CInfoExportJob::read(CInfoSource& source)
{
    db = source.database();
    if (!db) {
        error = source.errorString();
        return false;
    }
    if (!db->readTags(tags)) {
        error = CSurfaceInfo::tr("%1: %2").arg(options.database, db->errorString());
        return false;
    }
    return true;
}

bool CInfoExportJob::create(COutputFiles& outputs)
{
    file = outputs.create(options.geojson);
    return file;
}

bool CInfoExportJob::write()
{
    const QRectF* area = options.bbox ? &*options.bbox : nullptr;
    if (!writer.write(*db, tags, {options.per, options.geojsonSeq, area}, *file)) {
        error = CSurfaceInfo::tr("cannot write %1: %2").arg(options.geojson, writer.errorString());
        return false;
    }
    return true;
}

void CInfoExportJob::report(QTextStream& out, QTextStream& err) const
{
    Q_UNUSED(out);
    err << CSurfaceInfo::tr("%1: %2 features").arg(options.geojson).arg(writer.featureCount()) << '\n';
}
