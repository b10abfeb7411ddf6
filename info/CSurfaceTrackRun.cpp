/*
 * Profiles one track on one surface database and delivers the result as a printed report, a CSV
 * file and a picture. run() goes from input to profile to report to encoded picture and creates no
 * output file before all of these have succeeded. A failing step returns false at once with its
 * text in error, and neither stream receives anything until the files are committed.
 */
#include "CSurfaceTrackRun.h"

#include "COutputFiles.h"
#include "CSurfaceDbTables.h"
#include "CSurfaceProfile.h"
#include "CSurfaceProfileChart.h"
#include "CSurfaceTrackReport.h"
#include "CTrackFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTextStream>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CSurfaceTrackRun", text);
}

} // namespace

// Holds the options by reference, so they must outlive this object.
CSurfaceTrackRun::CSurfaceTrackRun(const CSurfaceInfo::options_t& options)
    : options(options)
{}

bool CSurfaceTrackRun::run(QTextStream& out, QTextStream& err)
{
    // The tables reader is the reader itself, so that --map reads the chunks
    // on the connection the lookups use.
    CSurfaceDbTables db(options.database);
    if (!db.isValid()) {
        error = tr("%1: %2").arg(options.database, db.errorString());
        return false;
    }
    CTrackFile track;
    if (!track.read(options.track)) {
        error = track.errorString();
        return false;
    }
    // One settings object feeds both the computation and the report, so the two cannot disagree on
    // step, radius or lookup.
    const CSurfaceProfile::options_t settings{options.step, options.radius, CSurfaceProfile::eLookupCell};
    CSurfaceProfile profile;
    if (!profile.compute(db, track.polylines(), settings)) {
        error = tr("%1: %2").arg(options.track, profile.errorString());
        return false;
    }
    const CSurfaceTrackReport report(profile, options.track, settings);

    QByteArray png;
    if (!options.png.isEmpty()) {
        CSurfaceProfileChart chart;
        CSurfaceProfileChart::map_t map;
        if (options.map) {
            QHash<int, CSurface::tags_t> tags;
            if (!db.readTags(tags)) {
                error = tr("%1: %2").arg(options.database, db.errorString());
                return false;
            }
            // The map keeps a pointer to db, which therefore has to live until render() returns.
            map = {&db, db.boundingBox(), {}, track.polylines()};
            for (auto it = tags.cbegin(); it != tags.cend(); ++it)
                map.infoByTag.insert(it.key(), CSurface::classify(it.value()));
        }
        // A null map leaves the chart without one. As this whole block needs a picture target, the
        // map option does nothing without it.
        if (!chart.render(profile, track.name(), options.width, options.map ? &map : nullptr)) {
            error = chart.errorString();
            return false;
        }
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !chart.image().save(&buffer, "PNG")) {
            error = tr("cannot write %1: the picture could not be encoded").arg(options.png);
            return false;
        }
    }

    // Both files are replaced together or not at all.
    COutputFiles outputs;
    if (!options.csv.isEmpty() && !write(outputs, options.csv, report.csv()))
        return false;
    if (!png.isEmpty() && !write(outputs, options.png, png))
        return false;
    if (!outputs.commit()) {
        error = outputs.errorString();
        return false;
    }
    // Goes to err, so that out carries the report alone and its JSON stays parseable.
    if (!png.isEmpty())
        err << tr("%1: %2 bytes").arg(options.png).arg(png.size()) << '\n';
    if (options.json)
        report.printJson(out);
    else
        report.printTable(out);
    return true;
}

bool CSurfaceTrackRun::write(COutputFiles& outputs, const QString& path, const QByteArray& data)
{
    QFile* file = outputs.create(path);
    if (!file) {
        error = outputs.errorString();
        return false;
    }
    // A short write counts as a failure too.
    if (file->write(data) != data.size()) {
        error = tr("cannot write %1: %2").arg(path, file->errorString());
        return false;
    }
    return true;
}
