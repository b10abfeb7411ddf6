#include "CTrackBatch.h"

#include "CCheckedLookup.h"
#include "CEchoedText.h"
#include "CInfoArea.h"
#include "CInfoTrack.h"
#include "CSurfaceDbSet.h"
#include "CSurfaceInfo.h"
#include "CSurfaceTrackReport.h"
#include "CTrackBatchProgress.h"

#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include <QDir>

#include <sched.h>
#include <sys/resource.h>

using row_t = CTrackBatch::row_t;

namespace {

// Rows with lines a worker may finish ahead of the one handed on: enough
// that no worker waits for a slow track of another, few enough that their
// lines take little. Rows without lines are kept till the end anyway, and
// the workers go as far ahead as they like: a worker that the machine's
// other work holds up in the middle of a track then holds up no other.
constexpr qsizetype kRowsAheadPerThread = 8;
// Descriptors kept free beside the workers' for what the run opens besides:
// its outputs, and what Qt opens on its way.
constexpr int kSpareDescriptors = 16;
// How often the calling thread looks at the cancel flag and the progress
// while it waits for a row.
constexpr std::chrono::milliseconds kPoll(200);

// The databases as one worker reads them, opened in its own thread: one file
// answers itself, as a single run has it, several answer as their set.
class CWorkerReader
{
public:
    explicit CWorkerReader(const QStringList& databases)
        : set(databases, CSurfaceDb::eModeFull, [this](const QString& file, CSurfaceDb::mode_e mode) {
            auto db = std::make_unique<CSurfaceDb>(file, mode);
            files.append(db.get());
            return db;
        })
    {}

    bool isValid() const { return set.isValid(); }
    QString errorString() const { return set.errorString(); }
    CSurfaceLookup& lookup() { return files.size() == 1 ? static_cast<CSurfaceLookup&>(*files[0]) : set; }
    // The files' own areas, which a track may lie outside of.
    CInfoArea area(double radius) const
    {
        QList<CInfoArea::area_t> areas;
        for (const CSurfaceDb* db : files)
            areas.append({db->filePath(), db->boundingBox()});
        return CInfoArea(areas, radius);
    }
    // The error of the last failed query, naming the file.
    QString lookupError() const
    {
        if (files.size() != 1)
            return set.errorString();
        return CSurfaceInfo::tr("%1: %2").arg(CEchoedText::of(files[0]->filePath()), files[0]->errorString());
    }

private:
    // Filled while the set opens its files, so it comes first; owned by the set.
    QList<CSurfaceDb*> files;
    CSurfaceDbSet set;
};

// What the workers and the calling thread share, under the mutex.
struct queue_t
{
    std::mutex mutex;
    std::condition_variable finished; // a row is ready, or the batch stops
    std::condition_variable room; // a row was handed on, or the batch stops
    std::vector<std::optional<row_t>> rows;
    qsizetype nextFile = 0; // the next file a worker takes
    qsizetype handedOn = 0; // rows handed on so far
    qsizetype ahead = 0; // how far past handedOn the workers may go
    bool stop = false;
    QString failure; // of a worker that could not open the databases

    void halt(const QString& why = QString())
    {
        {
            const std::lock_guard lock(mutex);
            stop = true;
            if (failure.isEmpty())
                failure = why;
        }
        finished.notify_all();
        room.notify_all();
    }
};

bool raised(const std::atomic<bool>* flag)
{
    return flag && flag->load(std::memory_order_acquire);
}

row_t profileTrack(CWorkerReader& reader, const QString& file, bool withLines, const SurfaceInfo::options_t& options,
                   const std::atomic<bool>* cancel)
{
    row_t row;
    row.file = file;
    SurfaceInfo::options_t trackOptions = options;
    trackOptions.track = file;
    CInfoTrack track;
    CCheckedLookup checked(reader.lookup(), cancel);
    const bool computed = track.compute(checked, trackOptions);
    if (checked.failed())
        row.error = reader.lookupError();
    else if (!computed || (withLines && !track.makeLines()))
        row.error = track.errorString();
    if (!row.error.isEmpty())
        return row;
    const CSurfaceProfile& profile = track.profile();
    row.length = profile.length();
    row.noData = profile.noDataLength();
    row.classes = profile.classLengths();
    row.wayTypes = profile.wayTypeLengths();
    row.warning = reader.area(CSurfaceTrackReport::searchRadius(track.settings())).trackWarning(CEchoedText::of(file), profile);
    row.lookup = track.settings().lookup;
    row.travel = profile.travelUsed();
    row.gpsAccuracy = profile.gpsAccuracyUsed();
    if (withLines)
        row.lines = track.lines();
    return row;
}

void work(queue_t& queue, const QStringList& files, bool withLines, const SurfaceInfo::options_t& options, const std::atomic<bool>* cancel)
{
    CWorkerReader reader(options.databases);
    if (!reader.isValid()) {
        queue.halt(reader.errorString());
        return;
    }
    for (;;) {
        qsizetype index = 0;
        {
            std::unique_lock lock(queue.mutex);
            queue.room.wait(lock,
                            [&] { return queue.stop || queue.nextFile >= files.size() || queue.nextFile < queue.handedOn + queue.ahead; });
            if (queue.stop || queue.nextFile >= files.size())
                return;
            index = queue.nextFile++;
        }
        if (raised(cancel)) {
            queue.halt();
            return;
        }
        row_t row = profileTrack(reader, files[index], withLines, options, cancel);
        {
            const std::lock_guard lock(queue.mutex);
            queue.rows[std::size_t(index)] = std::move(row);
        }
        queue.finished.notify_all();
    }
}

} // namespace

void CTrackBatch::totals_t::add(const row_t& row)
{
    ++tracks;
    if (!row.error.isEmpty()) {
        ++failed;
        return;
    }
    sum.length += row.length;
    sum.noData += row.noData;
    for (auto it = row.classes.cbegin(); it != row.classes.cend(); ++it)
        sum.classes[it.key()] += it.value();
    for (auto it = row.wayTypes.cbegin(); it != row.wayTypes.cend(); ++it)
        sum.wayTypes[it.key()] += it.value();
}

CTrackBatch::CTrackBatch(const SurfaceInfo::options_t& options, const std::atomic<bool>* cancel)
    : options(options)
    , cancel(cancel)
{}

int CTrackBatch::availableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return qMax(1, QThread::idealThreadCount());
}

int CTrackBatch::threadsForDescriptors(int wanted, int databaseFiles)
{
    // A worker's set holds a descriptor per file, and each worker's open
    // asks for the set's spare room beside what the others hold: one more
    // per thread keeps the last to open within it.
    const rlim_t perThread = rlim_t(databaseFiles) + 2;
    // Those open now: the databases read by the run itself, the standard
    // streams, Qt's.
    const rlim_t inUse = rlim_t(qMax(0, int(QDir(QStringLiteral("/proc/self/fd")).count()) - 2)) + kSpareDescriptors;
    const rlim_t needed = inUse + perThread * rlim_t(wanted);
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return wanted;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed) {
        struct rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? needed : qMin(limit.rlim_max, needed);
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed)
        return wanted;
    const rlim_t fit = limit.rlim_cur > inUse ? (limit.rlim_cur - inUse) / perThread : 0;
    return int(qBound(rlim_t(1), fit, rlim_t(wanted)));
}

bool CTrackBatch::run(const QStringList& files, int threads, bool withLines, const take_t& take, CTrackBatchProgress& progress)
{
    queue_t queue;
    queue.rows.resize(std::size_t(files.size()));
    const int workerCount = int(qBound(qsizetype(1), qsizetype(threads), qMax(qsizetype(1), files.size())));
    queue.ahead = withLines ? kRowsAheadPerThread * workerCount : files.size();
    std::vector<std::thread> workers;
    try {
        for (int w = 0; w < workerCount; ++w)
            workers.emplace_back(work, std::ref(queue), std::cref(files), withLines, std::cref(options), cancel);
    } catch (const std::system_error& e) {
        if (workers.empty())
            queue.halt(tr("cannot start a thread: %1").arg(QString::fromLocal8Bit(e.what())));
    }

    progress.start(files.size());
    qsizetype failed = 0;
    bool taken = true;
    for (qsizetype i = 0; taken && i < files.size(); ++i) {
        std::optional<row_t> row;
        {
            std::unique_lock lock(queue.mutex);
            while (!queue.rows[std::size_t(i)] && !queue.stop && !raised(cancel)) {
                queue.finished.wait_for(lock, kPoll);
                // A terminal that is slow to take the line holds up no worker.
                lock.unlock();
                progress.show(i, failed);
                lock.lock();
            }
            if (!queue.rows[std::size_t(i)] || raised(cancel))
                break;
            row.swap(queue.rows[std::size_t(i)]);
            ++queue.handedOn;
        }
        queue.room.notify_all();
        if (!row->error.isEmpty())
            ++failed;
        progress.show(i + 1, failed);
        taken = take(*row);
    }
    queue.halt();
    for (std::thread& worker : workers)
        worker.join();
    progress.finish();
    error = queue.failure;
    return taken && !raised(cancel) && queue.failure.isEmpty() && queue.handedOn == files.size();
}
