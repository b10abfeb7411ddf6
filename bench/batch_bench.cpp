// The info tool's batch of tracks on several threads against one thread,
// and its memory against single runs.
//
//   batch_bench DATABASE [TRACKS] [THREADS]
//
// DATABASE is a surface database, best one built from a large tiled
// extract. TRACKS tracks (default 1000), each of a length drawn evenly from
// 2 to 10 km with a fixed seed, are chained from the database's own chunks
// (CTrackChainer, one seed per track) and written as GPX files into a
// temporary folder; that is set-up, outside the timed runs. Then
//   brv_surfaceinfo DATABASE --tracks FOLDER -q --csv OUT --jobs N
// runs with N = 1 and N = THREADS (default 8), three times each by turns,
// each run a process of its own. Printed, all measured in this run:
// - for each, the shortest time on the clock of its runs (the batch is
//   there to shorten it; on a machine shared with other work the shortest
//   is the one least held up by it) and that run's processor time, tracks
//   per second, and the highest peak resident memory of its runs;
// - the speed-up of THREADS threads over one on the clock, against the
//   target of 6 on 8, and the ratio of their processor times, which tells
//   what the threads cost beyond the work itself;
// - the peak of single runs (--track) of the 8 longest tracks, its largest
//   times THREADS, and the batch's peak on THREADS threads as a share of
//   that: the target is at most 1.

#include "CSurfaceDb.h"
#include "ToolRun.h"
#include "TrackChainer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

using polyline_t = CTrackChainer::polyline_t;

constexpr int kDefaultTracks = 1000;
constexpr int kDefaultThreads = 8;
constexpr double kMinMetres = 2000.0;
constexpr double kMaxMetres = 10000.0;
constexpr quint32 kLengthSeed = 20270105;
constexpr int kSingleRuns = 8; // the longest tracks run alone for the memory
constexpr double kTargetSpeedUp = 6.0; // on 8 threads
constexpr int kRounds = 3; // runs of each side

QByteArray gpxOf(const QList<polyline_t>& lines)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<gpx version=\"1.1\" creator=\"batch_bench\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk>\n";
    for (const polyline_t& line : lines) {
        text += "<trkseg>\n";
        for (const CSurfaceProfile::point_t& p : line)
            text += "<trkpt lat=\"" + QByteArray::number(p.lat, 'f', 7) + "\" lon=\"" + QByteArray::number(p.lon, 'f', 7) + "\"/>\n";
        text += "</trkseg>\n";
    }
    return text + "</trk>\n</gpx>\n";
}

struct track_t
{
    QString path;
    double metres = 0.0;
};

// The tracks written into folder, in the order of their names.
bool writeTracks(const QString& database, int count, const QString& folder, std::vector<track_t>& tracks)
{
    CSurfaceDb db(database);
    if (!db.isValid()) {
        QTextStream(stderr) << "error: " << db.errorString() << "\n";
        return false;
    }
    QRandomGenerator lengths(kLengthSeed);
    for (int i = 0; i < count; ++i) {
        const double wanted = kMinMetres + lengths.generateDouble() * (kMaxMetres - kMinMetres);
        const QList<polyline_t> lines = CTrackChainer(db, CTrackChainer::kSeed + quint32(i)).chain(wanted);
        track_t track{QDir(folder).filePath(QStringLiteral("%1.gpx").arg(i, 5, 10, QLatin1Char('0')))};
        for (const polyline_t& line : lines)
            track.metres += CTrackChainer::lengthOf(line);
        QFile file(track.path);
        const QByteArray gpx = gpxOf(lines);
        if (track.metres < wanted * 0.99 || !file.open(QIODevice::WriteOnly) || file.write(gpx) != gpx.size()) {
            QTextStream(stderr) << "error: track " << i << " could not be made of " << wanted << " m\n";
            return false;
        }
        tracks.push_back(track);
    }
    return true;
}

QString megabytes(long kb)
{
    return QString::number(double(kb) / 1024.0, 'f', 1) + QStringLiteral(" MB");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: batch_bench DATABASE [TRACKS] [THREADS]\n";
        return 1;
    }
    const QString database = args[1];
    const int count = args.size() > 2 ? args[2].toInt() : kDefaultTracks;
    const int threads = args.size() > 3 ? args[3].toInt() : kDefaultThreads;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("tracks"));
    std::vector<track_t> tracks;
    if (count < 1 || threads < 1 || !dir.isValid() || !QDir().mkpath(folder) || !writeTracks(database, count, folder, tracks))
        return 1;
    double metres = 0.0;
    for (const track_t& track : tracks)
        metres += track.metres;
    out << database << ": " << count << " tracks of " << QString::number(metres / count / 1000.0, 'f', 1) << " km on average, "
        << QString::number(metres / 1000.0, 'f', 0) << " km in all\n";

    const QString tool = QStringLiteral(BRV_SURFACEINFO);
    const QString csv = dir.filePath(QStringLiteral("rows.csv"));
    toolRun_t runs[2];
    long peaks[2] = {};
    const int jobs[2] = {1, threads};
    // By turns, the many threads first, so that neither finds the file in
    // the page cache by the other's work alone.
    for (int round = 0; round < kRounds; ++round) {
        for (const int side : {1, 0}) {
            const toolRun_t run = runTool({tool, database, QStringLiteral("--tracks"), folder, QStringLiteral("-q"),
                                           QStringLiteral("--csv"), csv, QStringLiteral("--jobs"), QString::number(jobs[side])});
            if (run.status != 0) {
                QTextStream(stderr) << "error: the batch on " << jobs[side] << " threads ended with " << run.status << "\n";
                return 1;
            }
            if (round == 0 || run.seconds < runs[side].seconds)
                runs[side] = run;
            peaks[side] = std::max(peaks[side], run.peakKb);
        }
    }
    for (const int side : {0, 1}) {
        out << "--jobs " << jobs[side] << ": " << QString::number(runs[side].seconds, 'f', 2) << " s on the clock, "
            << QString::number(runs[side].processorSeconds, 'f', 2) << " s of processor, "
            << QString::number(count / runs[side].seconds, 'f', 1) << " tracks/s, peak " << megabytes(peaks[side]) << "\n";
    }
    out << "speed-up on " << threads << " threads: " << QString::number(runs[0].seconds / runs[1].seconds, 'f', 2) << "x (target "
        << kTargetSpeedUp << "x on 8); processor time " << QString::number(runs[1].processorSeconds / runs[0].processorSeconds, 'f', 2)
        << " of one thread's\n";

    std::vector<track_t> longest = tracks;
    std::sort(longest.begin(), longest.end(), [](const track_t& a, const track_t& b) { return a.metres > b.metres; });
    longest.resize(std::min<std::size_t>(longest.size(), kSingleRuns));
    long singlePeak = 0;
    for (const track_t& track : longest) {
        const toolRun_t single = runTool({tool, database, QStringLiteral("--track"), track.path});
        if (single.status != 0) {
            QTextStream(stderr) << "error: the single run of " << track.path << " ended with " << single.status << "\n";
            return 1;
        }
        singlePeak = std::max(singlePeak, single.peakKb);
    }
    out << "single runs of the " << longest.size() << " longest tracks: peak " << megabytes(singlePeak) << "; " << threads << " of them "
        << megabytes(singlePeak * threads) << "; the batch on " << threads << " threads takes "
        << QString::number(double(peaks[1]) / double(singlePeak * threads), 'f', 2) << " of that (target at most 1)\n";
    return 0;
}
