/*
 * Profiles many tracks in one run, writing the file outputs row by row and printing the rest at
 * the end. The calls build on each other: read() fills the file list, the database count and the
 * cancel flag, create() makes a writer for each file option given, write() runs CTrackBatch, which
 * passes its rows to take(), and report() prints what take() collected.
 */
#include "CInfoBatchJob.h"

#include "CEchoedText.h"
#include "CInfoSource.h"
#include "COutputFiles.h"
#include "CSurfaceInfo.h"
#include "CTrackBatchCsv.h"
#include "CTrackBatchFiles.h"
#include "CTrackBatchGeoJson.h"
#include "CTrackBatchJson.h"
#include "CTrackBatchProgress.h"
#include "CTrackBatchTable.h"

#include <QTextStream>

#include <cstdio>

using SurfaceInfo::options_t;
using row_t = CTrackBatch::row_t;

namespace {

// A file the batch writes as its rows come, when its option names one.
struct fileOutput_t
{
    QString options_t::*target;
    std::unique_ptr<CTrackBatchOutput> (*make)(QIODevice& device, const options_t& options);
};

// The order here is also that of outputs() and of the writers: CSV comes before GeoJSON when both
// are asked for.
const fileOutput_t kFileOutputs[] = {
    {&options_t::csv,
     [](QIODevice& device, const options_t&) -> std::unique_ptr<CTrackBatchOutput> { return std::make_unique<CTrackBatchCsv>(device); }},
    {&options_t::geojson,
     [](QIODevice& device, const options_t& options) -> std::unique_ptr<CTrackBatchOutput> {
         return std::make_unique<CTrackBatchGeoJson>(device, options.geojsonSeq);
     }},
};

// What goes to standard output, by --json.
struct printed_t
{
    bool json;
    void (*print)(QTextStream& out, const QList<row_t>& rows, const CTrackBatch::totals_t& totals);
};

// Has one row for each value of the flag, so report() prints exactly once.
const printed_t kPrinted[] = {
    {false, CTrackBatchTable::print},
    {true, CTrackBatchJson::print},
};

} // namespace

CInfoBatchJob::CInfoBatchJob(const options_t& options)
    : options(options)
{}

CInfoBatchJob::~CInfoBatchJob() = default;

QStringList CInfoBatchJob::outputs() const
{
    QStringList targets;
    for (const fileOutput_t& output : kFileOutputs) {
        if (!(options.*output.target).isEmpty())
            targets.append(options.*output.target);
    }
    return targets;
}

bool CInfoBatchJob::read(CInfoSource& source)
{
    if (!source.open()) {
        error = source.errorString();
        return false;
    }
    cancel = source.cancelFlag();
    databaseFiles = source.count();
    files = CTrackBatchFiles::list(options.tracks, options.recursive);
    // An empty list ends the run here, so write() can rely on at least one file.
    if (files.isEmpty()) {
        QStringList paths;
        for (const QString& path : options.tracks)
            paths.append(CEchoedText::of(path));
        error = tr("no track file in %1").arg(paths.join(QStringLiteral(", ")));
        return false;
    }
    // A track of a folder is known once the folder is read.
    for (const QString& target : outputs()) {
        for (const QString& file : files) {
            if (COutputFiles::sameFile(target, file)) {
                error = CSurfaceInfo::tr("%1 is the track itself").arg(CEchoedText::of(target));
                return false;
            }
        }
    }
    return true;
}

// Appends to three vectors in step: index i stands for the same output in each, which the error
// texts in write() and take() rely on. The devices are kept as plain pointers, so they must stay
// alive until write() is done.
bool CInfoBatchJob::create(COutputFiles& outputs)
{
    for (const fileOutput_t& output : kFileOutputs) {
        const QString& target = options.*output.target;
        if (target.isEmpty())
            continue;
        QIODevice* device = outputs.create(target);
        if (!device)
            return false;
        fileOutputs.push_back(output.make(*device, options));
        fileTargets.push_back(target);
        devices.push_back(device);
    }
    return true;
}

bool CInfoBatchJob::write()
{
    CTrackBatch batch(options, cancel);
    CTrackBatchProgress progress(stderr, options.quiet);
    const int threadsAsked = options.jobs > 0 ? options.jobs : CTrackBatch::availableCores();
    // Asks for no more threads than files, then lets the descriptor limit lower that. With 8 jobs
    // and 3 files, 3 are asked for; with jobs at 0 the core count takes the place of the 8.
    threads = CTrackBatch::threadsForDescriptors(qMin<qsizetype>(threadsAsked, files.size()), databaseFiles);
    const bool withLines = !options.geojson.isEmpty();
    if (!batch.run(
            files, threads, withLines, [this](row_t& row) { return take(row); }, progress)) {
        // When a writer failed, take() has already named the file, and the batch's own text, empty
        // in that case, must not replace it.
        if (error.isEmpty())
            error = batch.errorString();
        return false;
    }
    for (std::size_t i = 0; i < fileOutputs.size(); ++i) {
        if (!fileOutputs[i]->finish()) {
            error = CSurfaceInfo::tr("Failed to write %1: %2").arg(CEchoedText::of(fileTargets[i]), devices[i]->errorString());
            return false;
        }
    }
    return true;
}

// Called by CTrackBatch::run() on the calling thread, one row at a time in file order, so rows and
// totals need no lock. Returning false stops the batch.
bool CInfoBatchJob::take(row_t& row)
{
    for (std::size_t i = 0; i < fileOutputs.size(); ++i) {
        if (!fileOutputs[i]->add(row)) {
            error = CSurfaceInfo::tr("Failed to write %1: %2").arg(CEchoedText::of(fileTargets[i]), devices[i]->errorString());
            return false;
        }
    }
    // Written; the rest of the batch needs its lengths alone.
    row.lines.clear();
    // Has to come before the move below, which takes the contents out of row.
    totals.add(row);
    rows.append(std::move(row));
    return true;
}

// The thread warning compares with what the files allow: 8 jobs on 3 files are met by 3 threads
// and nothing is said, while 2 threads bring the warning.
void CInfoBatchJob::report(QTextStream& out, QTextStream& err) const
{
    for (const printed_t& printed : kPrinted) {
        if (printed.json == options.json)
            printed.print(out, rows, totals);
    }
    // Fewer threads than given is the user's to mend; fewer than the cores
    // is the best the process can do.
    if (options.jobs > 0 && threads < qMin<qsizetype>(options.jobs, files.size()))
        err << CEchoedText::line(CSurfaceInfo::tr("warning: ")
                                 + tr("%1 threads ran, not %2: each reads %3 database files, and the process may open too few files "
                                      "for more (ulimit -n)")
                                       .arg(threads)
                                       .arg(options.jobs)
                                       .arg(databaseFiles))
            << '\n';
    // Each track outside the area is told as a run of it alone tells it.
    for (const row_t& row : rows) {
        if (!row.warning.isEmpty())
            err << CEchoedText::line(CSurfaceInfo::tr("warning: ") + row.warning) << '\n';
    }
    // Quiet hides this line only while no track has failed.
    if (!options.quiet || totals.failed > 0)
        err << tr("tracks: %1, failed: %2").arg(totals.tracks).arg(totals.failed) << '\n';
}
