// The C++ side of the Python module's bench (bench/python_bench.py): the
// same reader calls the module makes, timed the same way, so that the
// module's own cost shows as the ratio of the two.
//
//   python_peer_bench cells DATABASE POINTS
//   python_peer_bench profile DATABASE TRACK [ROUNDS]
//
// cells: POINTS is a file of little-endian float64 latitude and longitude
// pairs; with a reader opened before the clock starts, the first
// kCachedPoints are looked up once and then kCachedRounds times over, all
// cached (a million distinct cells would be more than the reader caches),
// and then every other point in order, which finds them uncached. Printed:
// the processor seconds of the cached and the uncached pass.
// profile: the matched profile of the track file with the library's
// defaults, each round with a fresh reader; the track is read before.
// Printed: the processor seconds of each round.

#include "CSurfaceDb.h"
#include "CSurfaceProfile.h"
#include "CTrackFile.h"

#include <QFile>
#include <QTextStream>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include <time.h>

namespace {

// Processor time rather than wall time, as the Python side measures it: on
// a machine shared with other work the time a run waits is not its own.
double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

constexpr std::size_t kCachedPoints = 100000;
constexpr int kCachedRounds = 10;

int fail(const QString& text)
{
    QTextStream(stderr) << text << '\n';
    return 1;
}

int cells(const QString& database, const QString& pointsFile)
{
    QFile file(pointsFile);
    if (!file.open(QIODevice::ReadOnly))
        return fail(pointsFile + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = file.readAll();
    std::vector<double> coordinates(std::size_t(bytes.size()) / sizeof(double));
    std::memcpy(coordinates.data(), bytes.constData(), coordinates.size() * sizeof(double));

    CSurfaceDb db(database);
    if (!db.isValid())
        return fail(db.errorString());
    QTextStream out(stdout);
    const std::size_t count = coordinates.size() / 2;
    const std::size_t cached = std::min(count, kCachedPoints);
    qint64 found = 0;
    std::optional<CSurfaceLookup::answer_t> answer;
    const auto lookUp = [&](std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i) {
            if (!db.cellAnswer(coordinates[2 * i], coordinates[2 * i + 1], answer))
                return false;
            found += answer.has_value();
        }
        return true;
    };
    if (!lookUp(0, cached))
        return fail(db.errorString());
    double start = processorSeconds();
    for (int round = 0; round < kCachedRounds; ++round) {
        if (!lookUp(0, cached))
            return fail(db.errorString());
    }
    out << "cached " << QString::number(processorSeconds() - start, 'f', 4) << '\n';
    start = processorSeconds();
    if (!lookUp(cached, count))
        return fail(db.errorString());
    out << "uncached " << QString::number(processorSeconds() - start, 'f', 4) << '\n';
    out << "found " << found << '\n';
    return 0;
}

int profile(const QString& database, const QString& trackFile, int rounds)
{
    CTrackFile track;
    if (!track.read(trackFile))
        return fail(track.errorString());
    QTextStream out(stdout);
    for (int round = 0; round < rounds; ++round) {
        CSurfaceDb db(database);
        if (!db.isValid())
            return fail(db.errorString());
        CSurfaceProfile profile;
        const double start = processorSeconds();
        if (!profile.compute(db, track.polylines(), CSurfaceProfile::options_t{}))
            return fail(profile.errorString());
        out << "round " << QString::number(processorSeconds() - start, 'f', 4) << ' '
            << QString::number(profile.length(), 'f', 1) << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("cells") && argc == 4)
        return cells(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (mode == QLatin1String("profile") && (argc == 4 || argc == 5))
        return profile(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), argc == 5 ? std::atoi(argv[4]) : 5);
    return fail(QStringLiteral("usage: python_peer_bench cells DATABASE POINTS | profile DATABASE TRACK [ROUNDS]"));
}
