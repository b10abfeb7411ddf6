#ifndef CTRACKBATCH_H
#define CTRACKBATCH_H

#include "CSurface.h"
#include "CSurfaceProfile.h"
#include "CSurfaceTrackLines.h"
#include "SurfaceInfoOptions.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class CTrackBatchProgress;

// The profiles of many tracks on the run's databases, on several threads:
// each worker opens readers of its own of the same files (a reader belongs
// to one thread) and takes the next track not yet taken, so that a long
// track holds up none but its own worker. The rows are handed on in the
// order of the files, on the calling thread, whatever the number of threads;
// where the rows hold lines, the workers run at most a few tracks ahead of
// the row handed on, so that the rows waiting, lines and all, stay few.
class CTrackBatch
{
    Q_DECLARE_TR_FUNCTIONS(CTrackBatch)

public:
    // One track's answer: its lengths, or the error that kept it from one.
    struct row_t
    {
        QString file;
        QString error; // empty for a track profiled
        // Without "warning: ": the part of the track outside the databases'
        // area, as a run of the track alone tells it; empty when none is.
        QString warning;
        double length = 0.0; // metres
        double noData = 0.0;
        QMap<CSurface::class_e, double> classes;
        QMap<CSurface::waytype_e, double> wayTypes;
        CSurfaceProfile::lookup_e lookup = CSurfaceProfile::eLookupNone;
        // What the matched lookup used, as given or found from the track.
        CSurfaceProfile::travel_e travel = CSurfaceProfile::eTravelAny;
        double gpsAccuracy = 0.0; // metres
        QList<CSurfaceTrackLines::line_t> lines; // made only when asked for
    };

    // The sums over the tracks of a batch: lengths of those profiled alone.
    struct totals_t
    {
        qsizetype tracks = 0;
        qsizetype failed = 0;
        row_t sum; // no file, lines or lookup

        void add(const row_t& row);
    };

    // Called with each row in turn; false stops the batch, with the error
    // text the caller keeps.
    using take_t = std::function<bool(row_t& row)>;

    // The flag may be null; once it is raised the workers take no more tracks.
    CTrackBatch(const SurfaceInfo::options_t& options, const std::atomic<bool>* cancel);

    // Profiles every file on threads threads; false when canceled, when take
    // refused a row or when a worker could not open the databases, with
    // errorString() for the last.
    bool run(const QStringList& files, int threads, bool withLines, const take_t& take, CTrackBatchProgress& progress);
    QString errorString() const { return error; }

    // The cores this process may run on.
    static int availableCores();
    // How many of wanted threads the process has file descriptors for, each
    // thread reading databaseFiles files and a track: the soft limit is
    // raised as far as they need and the hard limit lets it, and the
    // threads are as many as then fit, at least one.
    static int threadsForDescriptors(int wanted, int databaseFiles);

private:
    const SurfaceInfo::options_t& options;
    const std::atomic<bool>* cancel;
    QString error;
};

#endif // CTRACKBATCH_H
