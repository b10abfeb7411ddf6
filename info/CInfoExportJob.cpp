/*
 * Exports a surface database as GeoJSON in steps that build on each other: read() keeps the
 * database and its tags, create() the output device, and write() needs all three, so both must
 * have returned true before it.
 */
#include "CInfoExportJob.h"

#include "CEchoedText.h"
#include "CInfoSource.h"
#include "COutputFiles.h"
#include "CSurfaceInfo.h"

#include <QTextStream>

// Kept by reference, so the options must outlive the job.
CInfoExportJob::CInfoExportJob(const SurfaceInfo::options_t& options)
    : options(options)
{}

bool CInfoExportJob::read(CInfoSource& from)
{
    source = &from;
    db = source->database();
    if (!db) {
        // Taken as it is, since the source has already put the database's name before the cause;
        // the bare readTags() error below gets it from readFailure().
        error = source->errorString();
        return false;
    }
    if (!db->readTags(tags)) {
        error = source->readFailure(db->errorString());
        return false;
    }
    return true;
}

bool CInfoExportJob::create(COutputFiles& outputs)
{
    file = outputs.create(options.geojson);
    // A null device turns into false; no error text is set here.
    return file;
}

bool CInfoExportJob::write()
{
    // Null without --bbox, which exports everything.
    const QRectF* area = options.bbox ? &*options.bbox : nullptr;
    if (writer.write(*db, tags, {options.per, options.geojsonSeq, area}, *file))
        return true;
    // A row that could not be read is the database's fault, not the file's.
    error = writer.readFailed() ? source->readFailure(writer.errorString())
                                : CSurfaceInfo::tr("cannot write %1: %2").arg(CEchoedText::of(options.geojson), writer.errorString());
    return false;
}

void CInfoExportJob::report(QTextStream& out, QTextStream& err) const
{
    Q_UNUSED(out);
    err << CSurfaceInfo::tr("%1: %2 features").arg(CEchoedText::of(options.geojson)).arg(writer.featureCount()) << '\n';
}
