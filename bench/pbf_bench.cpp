// How much the decoding of a pass costs on top of reading and inflating the
// blobs it has to read anyway.
//
//     pbf_bench EXTRACT.osm.pbf [RUNS]
//
// Prints, each the median of RUNS runs (default 5) in processor time:
//   (a) the floor of each pass: framing and inflating the blobs it reads,
//   (b) a ways pass, (c) a nodes pass, both with counting callables,
// and the ratios b/a and c/a. A nodes pass in a file sorted by type ends at
// the first block with ways, so its floor stops at the same blob.

#include "CPbfReader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <functional>
#include <optional>

namespace {

struct counts_t
{
    qint64 nodes = 0;
    qint64 ways = 0;
    qint64 refs = 0;
    qint64 checksum = 0; // keeps the callables from being optimised away
};

double cpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Median of the runs in milliseconds of processor time, or nothing when a
// run failed. Processor time, not wall time: on a shared machine the wall
// clock mostly measures the neighbours. The passes read from the page cache
// and run on one thread, so they never wait for the disk.
std::optional<double> median(int runs, const std::function<bool()>& run)
{
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        const double start = cpuMs();
        if (!run())
            return std::nullopt;
        ms << cpuMs() - start;
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// Frames and inflates data blobs until the file position reaches stopAt.
bool floorPass(CPbfReader& reader, qint64 stopAt, qint64& bytes)
{
    if (!reader.file.seek(reader.dataOffset))
        return false;
    QByteArray type;
    QByteArray block;
    bytes = 0;
    while (reader.file.pos() < stopAt) {
        if (!reader.nextBlob(type, block))
            return reader.error.isEmpty();
        bytes += block.size();
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        err << "usage: pbf_bench EXTRACT.osm.pbf [RUNS]\n";
        return 2;
    }
    const int runs = args.size() == 3 ? std::max(1, args[2].toInt()) : 5;

    CPbfReader reader(args[1]);
    if (!reader.open()) {
        err << args[1] << ": " << reader.error << "\n";
        return 1;
    }

    counts_t counts;
    const CPbfReader::node_f onNode = [&](qint64 id, int lat, int lon) {
        ++counts.nodes;
        counts.checksum += id + lat + lon;
    };
    const CPbfReader::way_f onWay = [&](const CPbfReader::way_t& way, const QList<QByteArray>& strings) {
        ++counts.ways;
        counts.refs += way.refs.size();
        counts.checksum += way.id + way.keys.size() + strings.size();
    };
    qint64 lastOffset = 0;
    const CPbfReader::progress_f progress = [&](qint64 offset) {
        lastOffset = offset;
        return true;
    };

    // Untimed set-up: where a nodes pass stops, and the counts to print.
    if (!reader.readData(CPbfReader::eReadNodes, onNode, {}, progress)) {
        err << reader.error << "\n";
        return 1;
    }
    const qint64 nodesEnd = lastOffset;
    const qint64 fileEnd = reader.file.size();

    qint64 waysInflated = 0;
    qint64 nodesInflated = 0;
    const auto waysFloor = median(runs, [&] { return floorPass(reader, fileEnd, waysInflated); });
    const auto waysPass = median(runs, [&] {
        counts = {};
        return reader.readData(CPbfReader::eReadWays, {}, onWay, progress);
    });
    const counts_t wayCounts = counts;
    const auto nodesFloor = median(runs, [&] { return floorPass(reader, nodesEnd, nodesInflated); });
    const auto nodesPass = median(runs, [&] {
        counts = {};
        return reader.readData(CPbfReader::eReadNodes, onNode, {}, progress);
    });
    if (!waysFloor || !waysPass || !nodesFloor || !nodesPass) {
        err << reader.error << "\n";
        return 1;
    }

    const auto mbps = [](qint64 bytes, double ms) { return double(bytes) / 1e6 / (ms / 1e3); };
    out << args[1] << ": " << fileEnd << " bytes, median of " << runs << " runs\n";
    out << QString("ways:  floor (a) %1 ms (%2 MB inflated, %3 MB/s), pass (b) %4 ms, %5 ways, %6 refs, b/a %7\n")
               .arg(*waysFloor, 0, 'f', 1)
               .arg(double(waysInflated) / 1e6, 0, 'f', 1)
               .arg(mbps(waysInflated, *waysFloor), 0, 'f', 0)
               .arg(*waysPass, 0, 'f', 1)
               .arg(wayCounts.ways)
               .arg(wayCounts.refs)
               .arg(*waysPass / *waysFloor, 0, 'f', 2);
    out << QString("nodes: floor (a) %1 ms (%2 MB inflated, up to offset %3), pass (c) %4 ms, %5 nodes, c/a %6\n")
               .arg(*nodesFloor, 0, 'f', 1)
               .arg(double(nodesInflated) / 1e6, 0, 'f', 1)
               .arg(nodesEnd)
               .arg(*nodesPass, 0, 'f', 1)
               .arg(counts.nodes)
               .arg(*nodesPass / *nodesFloor, 0, 'f', 2);
    out << "checksum " << (wayCounts.checksum ^ counts.checksum) << "\n";
    return 0;
}
