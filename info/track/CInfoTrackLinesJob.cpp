/*
 * Writes the profile lines of one track into one output file, in the format chosen at
 * construction. The steps must run in order: read fetches the track, create opens the file, write
 * needs both pointers set, and report needs the track. The format serves only as an index into
 * kFormats, whose row gives the option that holds the path and the function that writes.
 */
#include "CInfoTrackLinesJob.h"

#include "CEchoedText.h"
#include "CInfoSource.h"
#include "CInfoTrack.h"
#include "COutputFiles.h"
#include "CSurfaceInfo.h"
#include "CSurfaceTrackGeoJson.h"
#include "CSurfaceTrackGpx.h"

#include <QTextStream>

using SurfaceInfo::options_t;

namespace {

struct format_t
{
    // A pointer to member, so a row of the table names the option and each job reads it from its
    // own options.
    QString options_t::*target;
    bool (*write)(const CInfoTrack& track, const options_t& options, QIODevice& out, QString& error);
};

bool writeGeoJson(const CInfoTrack& track, const options_t& options, QIODevice& out, QString& error)
{
    return CSurfaceTrackGeoJson::write(track.lines(), options.geojsonSeq, out, error);
}

bool writeGpx(const CInfoTrack& track, const options_t& options, QIODevice& out, QString& error)
{
    Q_UNUSED(options);
    return CSurfaceTrackGpx::write(track.file().name(), track.lines(), out, error);
}

// Indexed by CInfoTrackLinesJob::format_e.
const format_t kFormats[] = {
    {&options_t::geojson, writeGeoJson},
    {&options_t::gpx, writeGpx},
};

} // namespace

// The options are kept by reference and must outlive the job.
CInfoTrackLinesJob::CInfoTrackLinesJob(const options_t& options, format_e format)
    : options(options)
    , format(format)
{}

QString CInfoTrackLinesJob::target() const
{
    return options.*kFormats[format].target;
}

QStringList CInfoTrackLinesJob::outputs() const
{
    return {target()};
}

bool CInfoTrackLinesJob::read(CInfoSource& source)
{
    track = source.trackWithLines();
    if (!track) {
        error = source.errorString();
        return false;
    }
    return true;
}

bool CInfoTrackLinesJob::create(COutputFiles& outputs)
{
    file = outputs.create(target());
    return file;
}

bool CInfoTrackLinesJob::write()
{
    QString writeError;
    if (!kFormats[format].write(*track, options, *file, writeError)) {
        // Both texts go in with one arg call, so a %2 within the file name stays as it is.
        error = CSurfaceInfo::tr("Failed to write %1: %2").arg(CEchoedText::of(target()), writeError);
        return false;
    }
    return true;
}

void CInfoTrackLinesJob::report(QTextStream& out, QTextStream& err) const
{
    Q_UNUSED(out);
    err << CSurfaceInfo::tr("%1: %2 lines").arg(CEchoedText::of(target())).arg(track->lines().size()) << '\n';
}
