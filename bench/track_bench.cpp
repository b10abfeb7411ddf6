// What reading a GPX file with CTrackFile costs, against a plain scan of the
// same file's numbers.
//
//   track_bench [POINTS]
//
// Writes a GPX file of POINTS track points (default 1 000 000, about a
// 3000 km ride at one point a second) into a temporary folder, each point
// as devices write it: latitude and longitude to 7 decimals, elevation and
// time, indented on lines of their own. Printed, all measured in this run:
// the time of CTrackFile::read per point; the plain scan's, which reads the
// same file and converts each lat="..." and lon="..." value with strtod,
// and the ratio of the two (the median of alternating rounds each); and
// the bytes per point the reader holds when it is done (heap in use, as
// malloc counts it) and at its peak (resident memory above what it was
// before the read, as the kernel counts it, the file itself included).

#include "CTrackFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

constexpr int kRounds = 5; // timed runs of each side, the median counts
constexpr qint64 kDefaultPoints = 1000000;

double seconds(clock_type::time_point from, clock_type::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool writeTrack(const QString& path, qint64 points)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<gpx version=\"1.1\" creator=\"track_bench\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                      "  <metadata><name>Long ride</name></metadata>\n"
                      "  <trk>\n    <name>Long ride</name>\n    <trkseg>\n";
    for (qint64 i = 0; i < points; ++i) {
        // A wavy line north-east, about 3 m a point.
        const double lat = 45.0 + i * 2.5e-5 * 0.5 + 1e-4 * std::sin(i * 0.01);
        const double lon = 5.0 + i * 2.5e-5 + 1e-4 * std::cos(i * 0.013);
        const qint64 second = i % 86400;
        text += QStringLiteral("      <trkpt lat=\"%1\" lon=\"%2\">\n        <ele>%3</ele>\n"
                               "        <time>2026-06-%4T%5:%6:%7Z</time>\n      </trkpt>\n")
                    .arg(lat, 0, 'f', 7)
                    .arg(lon, 0, 'f', 7)
                    .arg(100.0 + 50.0 * std::sin(i * 0.001), 0, 'f', 1)
                    .arg(1 + i / 86400 % 28, 2, 10, QLatin1Char('0'))
                    .arg(second / 3600, 2, 10, QLatin1Char('0'))
                    .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
                    .arg(second % 60, 2, 10, QLatin1Char('0'))
                    .toLatin1();
        if (text.size() > (1 << 20)) {
            if (file.write(text) != text.size())
                return false;
            text.clear();
        }
    }
    text += "    </trkseg>\n  </trk>\n</gpx>\n";
    return file.write(text) == text.size();
}

// The floor: the file read and its coordinates converted, nothing checked.
qint64 plainScan(const QString& path, double& sum)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = file.readAll();
    const char* at = data.constData();
    qint64 values = 0;
    while ((at = std::strstr(at, "lat=\"")) != nullptr) {
        char* end = nullptr;
        sum += std::strtod(at + 5, &end);
        at = std::strstr(end, "lon=\"");
        if (at == nullptr)
            break;
        sum += std::strtod(at + 5, &end);
        at = end;
        values += 2;
    }
    return values / 2;
}

qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// VmRSS or VmHWM of this process, in bytes.
qint64 statusBytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// Resets the kernel's peak of resident memory to what is resident now.
bool resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const qint64 points = args.size() > 1 ? args[1].toLongLong() : kDefaultPoints;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.gpx"));
    if (points <= 0 || !dir.isValid() || !writeTrack(path, points)) {
        QTextStream(stderr) << "usage: track_bench [POINTS]; the file could not be written\n";
        return 1;
    }
    out << path << ": " << points << " points, " << QFile(path).size() / points << " bytes a point\n";

    // Memory first, while nothing else has been allocated.
    qint64 heldBytes = 0, peakBytes = 0;
    {
        const qint64 heapBefore = heapInUse(), residentBefore = statusBytes("VmRSS:");
        if (!resetPeak()) {
            QTextStream(stderr) << "error: cannot reset the peak of resident memory\n";
            return 1;
        }
        CTrackFile track;
        if (!track.read(path) || track.pointCount() != points) {
            QTextStream(stderr) << "error: " << track.errorString() << "\n";
            return 1;
        }
        heldBytes = heapInUse() - heapBefore;
        peakBytes = statusBytes("VmHWM:") - residentBefore;
    }

    std::vector<double> readTimes, scanTimes;
    double sum = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (int side = 0; side < 2; ++side) {
            const auto t0 = clock_type::now();
            if ((round + side) % 2 == 0) {
                CTrackFile track;
                const bool ok = track.read(path);
                readTimes.push_back(seconds(t0, clock_type::now()));
                if (!ok || track.pointCount() != points) {
                    QTextStream(stderr) << "error: " << track.errorString() << "\n";
                    return 1;
                }
            } else {
                const qint64 scanned = plainScan(path, sum);
                scanTimes.push_back(seconds(t0, clock_type::now()));
                if (scanned != points) {
                    QTextStream(stderr) << "error: the plain scan found " << scanned << " points\n";
                    return 1;
                }
            }
        }
    }
    const double read = median(readTimes), scan = median(scanTimes);
    out << "CTrackFile::read: " << QString::number(read * 1e6 / points, 'f', 3) << " us a point\n";
    out << "plain scan:       " << QString::number(scan * 1e6 / points, 'f', 3) << " us a point (checksum " << QString::number(sum, 'g', 12)
        << ")\n";
    out << "ratio:            " << QString::number(read / scan, 'f', 2) << "\n";
    out << "held:             " << QString::number(double(heldBytes) / points, 'f', 1) << " bytes a point\n";
    out << "peak:             " << QString::number(double(peakBytes) / points, 'f', 1) << " bytes a point\n";
    return 0;
}
