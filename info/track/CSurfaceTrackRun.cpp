/*
 * Reports on one track and, where asked, writes its samples as CSV and its profile as a picture.
 * read must come first: it fetches the track, sets up the report and encodes the picture in
 * memory, so a failure to read or draw shows before create writes a file. create and report then
 * work from trackReport and png, where an empty png means that no picture was asked for.
 */
#include "CSurfaceTrackRun.h"

#include "CChunkRows.h"
#include "CEchoedText.h"
#include "CInfoPictureJob.h"
#include "CInfoSource.h"
#include "CInfoTrack.h"
#include "COutputFiles.h"
#include "CSurfaceProfileChart.h"

#include <QBuffer>
#include <QTextStream>

CSurfaceTrackRun::CSurfaceTrackRun(const SurfaceInfo::options_t& options)
    : options(options)
{}

QStringList CSurfaceTrackRun::outputs() const
{
    QStringList files;
    for (const QString& file : {options.png, options.csv}) {
        if (!file.isEmpty())
            files << file;
    }
    // Listed although it is not written: create removes this file once the picture is written.
    if (!options.png.isEmpty())
        files << CInfoPictureJob::worldFileOf(options.png);
    return files;
}

bool CSurfaceTrackRun::read(CInfoSource& source)
{
    track = source.track();
    if (!track) {
        error = source.errorString();
        return false;
    }
    // The report keeps a reference to the track's profile, so the track must stay valid until
    // report has run.
    trackReport.emplace(track->profile(), options.track, track->settings());
    return options.png.isEmpty() || draw(source);
}

bool CSurfaceTrackRun::draw(CInfoSource& source)
{
    CSurfaceProfileChart chart;
    // Declared outside the if, since render is given its address after that block.
    CSurfaceProfileChart::map_t map;
    if (options.map) {
        CChunkRows* rows = source.chunks();
        if (!rows) {
            error = source.errorString();
            return false;
        }
        map = {rows, source.boundingBox(), rows->classifiedTags(), track->file().polylines()};
    }
    if (!chart.render(track->profile(), track->file().name(), options.width, options.map ? &map : nullptr)) {
        // A failure to read chunks is explained by the source, any other by the chart.
        error = chart.readFailed() ? source.chunksError() : chart.errorString();
        return false;
    }
    // The buffer writes straight into the member png, which create and report use later.
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !chart.image().save(&buffer, "PNG")) {
        error = tr("Failed to write %1: the picture could not be encoded").arg(CEchoedText::of(options.png));
        return false;
    }
    return true;
}

bool CSurfaceTrackRun::create(COutputFiles& outputs)
{
    // The CSV goes first; if it fails, the picture is not written.
    if (!options.csv.isEmpty() && !outputs.write(options.csv, trackReport->csv()))
        return false;
    return png.isEmpty() || (outputs.write(options.png, png) && outputs.remove(CInfoPictureJob::worldFileOf(options.png)));
}

void CSurfaceTrackRun::report(QTextStream& out, QTextStream& err) const
{
    if (!png.isEmpty())
        err << tr("%1: %2 bytes").arg(CEchoedText::of(options.png)).arg(png.size()) << '\n';
    if (options.json)
        trackReport->printJson(out);
    else
        trackReport->printTable(out);
}
