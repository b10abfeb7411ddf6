// What hostile and very large track files cost CTrackFile: the time and the
// peak resident memory of reading each, in a child process of its own, so
// that one file's memory is not another's.
//
//   track_limits_bench [MEGABYTES]
//
// Writes into a temporary folder the bombs a reader must stop early (a
// gzip-compressed KML, GeoJSON and FIT file that inflate about a thousand
// times, a KML whose varied coordinates compress like real ones but hold
// more points than a profile takes, a GPX <name> of 1 GB, one <trkpt> of
// 200,000 attributes, a root of 50,000 namespace prefixes) and a TCX and a
// gx:Track KML of about MEGABYTES each (default 400) as devices write
// them, which the reader reads whole; gpsbabel reads the two large files
// beside it where it is installed. Each child runs under an address-space
// cap of kCapBytes and a CPU limit of kCpuSeconds, so that a reader that
// would take the machine fails instead. Printed per file: its size, the
// child's wall time, its peak resident memory (the kernel's maximum RSS),
// and what it said (the points read, or the start of the error).

#include "CTrackFile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

namespace {

constexpr rlim_t kCapBytes = rlim_t(6) << 30;
constexpr rlim_t kCpuSeconds = 120;
constexpr qint64 kDefaultMegabytes = 400;
constexpr qint64 kChunk = 1 << 20; // bytes written at a time

// Writes text made by the piece function, piece after piece, until about
// bytes are written or a piece is empty; compressed by gzip when compress.
bool writeFile(const QString& path, const QByteArray& head, const std::function<QByteArray(qint64)>& piece, qint64 bytes,
               const QByteArray& tail, bool compress)
{
    QFile plain(path);
    gzFile gz = nullptr;
    if (compress) {
        gz = gzopen(QFile::encodeName(path).constData(), "wb9");
        if (!gz)
            return false;
    } else if (!plain.open(QIODevice::WriteOnly)) {
        return false;
    }
    const auto put = [&](const QByteArray& data) {
        return compress ? gzwrite(gz, data.constData(), unsigned(data.size())) == data.size() : plain.write(data) == data.size();
    };
    bool ok = put(head);
    qint64 written = head.size();
    QByteArray buffer;
    for (qint64 i = 0; ok && written < bytes; ++i) {
        const QByteArray next = piece(i);
        if (next.isEmpty())
            break;
        buffer += next;
        if (buffer.size() >= kChunk) {
            ok = put(buffer);
            written += buffer.size();
            buffer.clear();
        }
    }
    ok = ok && put(buffer + tail);
    if (compress)
        ok = gzclose(gz) == Z_OK && ok;
    return ok;
}

QByteArray isoTime(qint64 second)
{
    return QDateTime::fromSecsSinceEpoch(1780000000 + second, Qt::UTC).toString(Qt::ISODate).toLatin1();
}

// A ride north-east, about 3 m a second, with a wobble that keeps the
// digits varied as a receiver's are; it starts again every million points,
// so that it stays on the globe.
QByteArray coordinate(qint64 i, char separator)
{
    const qint64 step = i % 1000000;
    const double lat = 61.4 + step * 2.0e-5 + (i % 7) * 1.3e-6, lon = 5.15 + step * 3.0e-5 - (i % 5) * 1.7e-6;
    return QByteArray::number(lon, 'f', 7) + separator + QByteArray::number(lat, 'f', 7) + separator
           + QByteArray::number(10.0 + (i % 300) * 0.1, 'f', 1);
}

QByteArray fitNumber(quint64 value, int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char(value >> (8 * i)));
    return bytes;
}

struct case_t
{
    const char* label;
    const char* fileName;
    std::function<bool(const QString&)> write;
};

const QByteArray kKmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
                            "xmlns:gx=\"http://www.google.com/kml/ext/2.2\"><Document><Placemark>";
const QByteArray kGpxHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"bench\" "
                            "xmlns=\"http://www.topografix.com/GPX/1/1\">";
const QByteArray kGpxSegment = "<trk><trkseg><trkpt lat=\"61.4\" lon=\"5.1\"/></trkseg></trk></gpx>\n";

QList<case_t> bombs()
{
    constexpr qint64 kInflated = 900LL << 20;
    return {
        {"KML.gz, inflating ~1000 times", "bomb.kml.gz",
         [](const QString& path) {
             return writeFile(
                 path, kKmlHead + "<LineString><coordinates>", [](qint64) { return QByteArray("0.5,0.5 ").repeated(128); }, kInflated,
                 "</coordinates></LineString></Placemark></Document></kml>", true);
         }},
        {"KML.gz, varied, more points than a profile", "many.kml.gz",
         [](const QString& path) {
             return writeFile(
                 path, kKmlHead + "<LineString><coordinates>", [](qint64 i) { return coordinate(i, ',') + ' '; }, 300LL << 20,
                 "</coordinates></LineString></Placemark></Document></kml>", true);
         }},
        {"GeoJSON.gz, inflating ~1000 times", "bomb.geojson.gz",
         [](const QString& path) {
             return writeFile(
                 path, "{\"type\": \"LineString\", \"coordinates\": [", [](qint64) { return QByteArray("[0,0],").repeated(128); },
                 400LL << 20, "[0,0]]}", true);
         }},
        {"FIT.gz, inflating ~1000 times", "bomb.fit.gz",
         [](const QString& path) {
             // Identical records after one definition; CRCs not set.
             const QByteArray record = QByteArray(1, '\0') + fitNumber(1 << 23, 4) + fitNumber(1 << 23, 4);
             const qint64 records = kInflated / record.size();
             const QByteArray definition = QByteArray("\x40\0\0", 3) + fitNumber(20, 2) + QByteArray("\x02\x00\x04\x85\x01\x04\x85", 7);
             const qint64 dataSize = definition.size() + records * record.size();
             const QByteArray header = QByteArray("\x0E\x20") + fitNumber(2132, 2) + fitNumber(dataSize, 4) + ".FIT" + fitNumber(0, 2);
             return writeFile(
                 path, header + definition, [&](qint64 i) { return i < records ? record : QByteArray(); }, 2 * (header.size() + dataSize),
                 fitNumber(0, 2), true);
         }},
        {"GPX <name> of 1 GB", "name.gpx",
         [](const QString& path) {
             return writeFile(
                 path, kGpxHead + "<metadata><name>", [](qint64) { return QByteArray(kChunk, 'n'); }, 1000LL << 20,
                 "</name></metadata>" + kGpxSegment, false);
         }},
        {"GPX <trkpt> of 200,000 attributes", "attributes.gpx",
         [](const QString& path) {
             return writeFile(
                 path, kGpxHead + "<trk><trkseg><trkpt lat=\"61.4\" lon=\"5.1\"",
                 [](qint64 i) { return " a" + QByteArray::number(i) + "=\"1\""; }, 200000 * 9, "/></trkseg></trk></gpx>\n", false);
         }},
        {"GPX root of 50,000 namespace prefixes", "prefixes.gpx",
         [](const QString& path) {
             return writeFile(
                 path, "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"",
                 [](qint64 i) { return " xmlns:p" + QByteArray::number(i) + "=\"urn:p" + QByteArray::number(i) + "\""; }, 50000 * 26,
                 ">" + kGpxSegment, false);
         }},
    };
}

QList<case_t> largeFiles(qint64 megabytes)
{
    return {
        {"TCX as a device writes it", "large.tcx",
         [=](const QString& path) {
             return writeFile(
                 path,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TrainingCenterDatabase "
                 "xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\">\n<Activities><Activity "
                 "Sport=\"Biking\"><Id>2026-06-01T10:00:00Z</Id><Lap StartTime=\"2026-06-01T10:00:00Z\"><Track>\n",
                 [](qint64 i) {
                     const QList<QByteArray> c = coordinate(i, ' ').split(' ');
                     return "<Trackpoint>\n<Time>" + isoTime(i) + "</Time>\n<Position>\n<LatitudeDegrees>" + c[1]
                            + "</LatitudeDegrees>\n<LongitudeDegrees>" + c[0] + "</LongitudeDegrees>\n</Position>\n<AltitudeMeters>" + c[2]
                            + "</AltitudeMeters>\n<HeartRateBpm><Value>" + QByteArray::number(100 + i % 60)
                            + "</Value></HeartRateBpm>\n</Trackpoint>\n";
                 },
                 megabytes << 20, "</Track></Lap></Activity></Activities>\n</TrainingCenterDatabase>\n", false);
         }},
        {"KML gx:Track as a device writes it", "large.kml",
         [=](const QString& path) {
             // The whens first, then the coords, as exporters write them:
             // two passes over the same points.
             const qint64 points = (megabytes << 20) / 70;
             return writeFile(
                 path, kKmlHead + "<gx:Track>\n",
                 [=](qint64 i) {
                     if (i >= 2 * points)
                         return QByteArray();
                     return i < points ? "<when>" + isoTime(i) + "</when>\n" : "<gx:coord>" + coordinate(i - points, ' ') + "</gx:coord>\n";
                 },
                 megabytes << 21, "</gx:Track></Placemark></Document></kml>\n", false);
         }},
    };
}

struct outcome_t
{
    double seconds = 0;
    double peakMegabytes = 0;
    QString said;
};

// Runs a program under the caps and gives its wall time, peak RSS and the
// first line it printed.
outcome_t run(const QStringList& arguments)
{
    int pipeEnds[2];
    outcome_t outcome;
    if (::pipe(pipeEnds) != 0)
        return outcome;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[0]);
        const rlimit memory{kCapBytes, kCapBytes}, cpu{kCpuSeconds, kCpuSeconds};
        ::setrlimit(RLIMIT_AS, &memory);
        ::setrlimit(RLIMIT_CPU, &cpu);
        QList<QByteArray> bytes;
        std::vector<char*> argv;
        for (const QString& argument : arguments)
            bytes.append(argument.toLocal8Bit());
        for (QByteArray& argument : bytes)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    QByteArray output;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, got);
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.peakMegabytes = usage.ru_maxrss / 1024.0;
    outcome.said = QString::fromLocal8Bit(output).section(QLatin1Char('\n'), 0, 0).left(110);
    if (WIFSIGNALED(status))
        outcome.said = QStringLiteral("killed by signal %1 %2").arg(WTERMSIG(status)).arg(outcome.said);
    else if (output.isEmpty())
        outcome.said = QStringLiteral("exit %1").arg(WEXITSTATUS(status));
    return outcome;
}

void report(const char* label, qint64 bytes, const outcome_t& outcome)
{
    std::printf("%-44s %9.1f MB %8.2f s %9.1f MB  %s\n", label, bytes / 1048576.0, outcome.seconds, outcome.peakMegabytes,
                qPrintable(outcome.said));
    std::fflush(stdout);
}

// The child: reads one file and says what it read.
int readOne(const QString& path)
{
    CTrackFile track;
    if (!track.read(path)) {
        std::printf("refused: %s\n", qPrintable(track.errorString().section(QLatin1Char(':'), 1).trimmed()));
        return 1;
    }
    std::printf("read %lld points in %lld lines\n", static_cast<long long>(track.pointCount()),
                static_cast<long long>(track.polylines().size()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--read"))
        return readOne(arguments[2]);
    bool ok = arguments.size() < 2;
    const qint64 megabytes = ok ? kDefaultMegabytes : arguments[1].toLongLong(&ok);
    if (!ok || megabytes <= 0) {
        std::fprintf(stderr, "usage: track_limits_bench [MEGABYTES]\n");
        return 2;
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    std::printf("%-44s %12s %10s %12s  %s\n", "file", "size", "time", "peak RSS", "outcome");
    for (const case_t& bomb : bombs()) {
        const QString path = dir.filePath(QString::fromLatin1(bomb.fileName));
        if (!bomb.write(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        report(bomb.label, QFileInfo(path).size(), run({arguments[0], QStringLiteral("--read"), path}));
        QFile::remove(path);
    }
    for (const case_t& large : largeFiles(megabytes)) {
        const QString path = dir.filePath(QString::fromLatin1(large.fileName));
        if (!large.write(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        const qint64 size = QFileInfo(path).size();
        report(large.label, size, run({arguments[0], QStringLiteral("--read"), path}));
        if (!gpsbabel.isEmpty()) {
            const QString format = path.endsWith(QLatin1String(".tcx")) ? QStringLiteral("gtrnctr") : QStringLiteral("kml");
            const outcome_t peer = run({gpsbabel, QStringLiteral("-t"), QStringLiteral("-i"), format, QStringLiteral("-f"), path,
                                        QStringLiteral("-o"), QStringLiteral("unicsv"), QStringLiteral("-F"), QStringLiteral("/dev/null")});
            report("  the same, gpsbabel", size, peer);
        }
        QFile::remove(path);
    }
    return 0;
}
