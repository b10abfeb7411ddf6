/*
 * Exports the chunk rows of a source as GeoJSON through a CSurfaceGeoJson writer. Both read and
 * create must succeed before write, which dereferences the rows and the device they store. The
 * options are held by reference and have to outlive the job.
 */
#include "CInfoExportJob.h"

#include "CChunkRows.h"
#include "CEchoedText.h"
#include "CInfoSource.h"
#include "COutputFiles.h"
#include "CSurfaceInfo.h"

#include <QTextStream>

CInfoExportJob::CInfoExportJob(const SurfaceInfo::options_t& options)
    : options(options)
{}

bool CInfoExportJob::read(CInfoSource& source)
{
    if (!source.open()) {
        error = source.errorString();
        return false;
    }
    rows = source.chunks();
    if (!rows) {
        error = source.errorString();
        return false;
    }
    if (!rows->readTags(tags)) {
        error = source.chunksError();
        return false;
    }
    // Kept for write, which asks it for the cause when a row cannot be read.
    this->source = &source;
    return true;
}

bool CInfoExportJob::create(COutputFiles& outputs)
{
    // The device stays owned by outputs, which also holds the error message when this is null.
    file = outputs.create(options.geojson);
    return file;
}

bool CInfoExportJob::write()
{
    const QRectF* area = options.bbox ? &*options.bbox : nullptr;
    if (writer.write(*rows, tags, {options.per, options.geojsonSeq, area}, *file))
        return true;
    // A row that could not be read is the database's fault, not the file's.
    error = writer.readFailed() ? source->chunksError()
                                : CSurfaceInfo::tr("Failed to write %1: %2").arg(CEchoedText::of(options.geojson), writer.errorString());
    return false;
}

void CInfoExportJob::report(QTextStream& out, QTextStream& err) const
{
    Q_UNUSED(out);
    err << CSurfaceInfo::tr("%1: %2 features").arg(CEchoedText::of(options.geojson)).arg(writer.featureCount()) << '\n';
}
