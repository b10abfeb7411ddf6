// Makes a large extract for the benchmarks out of a small real one, as if it
// were a region COPIES times its size:
//
//     tile_extract INPUT.osm.pbf COPIES OUTPUT.osm.pbf
//
// The copies lie side by side on a grid of about as many columns as rows,
// each shifted by whole tiles (the input's extent and a small gap); the grid
// starts at the input's own place unless it would leave the map there. Node
// and way ids are renumbered densely in id order and offset per copy, so
// that no two copies share an id and the ids stay in the range of a real
// extract; a way's reference to a node the input lacks gets an id of its own
// past all nodes, in every copy, so that it stays missing. Node tags and
// relations are left out: the builder reads neither.
//
// The output is sorted by type and id (all nodes, then all ways), in dense
// nodes and zlib blobs of 8000 objects each, declares Sort.Type_then_ID and
// keeps the input's replication timestamp, as common extracts do. It is
// written under a temporary name and renamed into place when complete.

#include "CPbfReader.h"
#include "PbfWriter.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace {

const int kObjectsPerBlock = 8000; // as osmium writes them
const qint64 kMaxLat = 850000000; // 1e-7 degree; the limit of common web maps
const qint64 kMaxLon = 1800000000;

struct node_t
{
    qint64 id;
    int lat;
    int lon;
};

struct way_t
{
    qint64 id;
    // Node ids as read; once ranked, per reference the node's rank (1, 2, ...)
    // among the input's node ids, or minus its rank among the missing ones.
    std::vector<qint64> refs;
    QList<QPair<QByteArray, QByteArray>> tags;
};

struct input_t
{
    std::vector<node_t> nodes; // ascending ids, no repeats
    std::vector<way_t> ways; // ascending ids, no repeats
    qint64 missingNodes = 0;
    qint64 replicationTimestamp = 0;
    qint64 minLat = kMaxLat;
    qint64 maxLat = -kMaxLat;
    qint64 minLon = kMaxLon;
    qint64 maxLon = -kMaxLon;
};

template <typename T>
void sortById(std::vector<T>& items)
{
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) { return a.id < b.id; });
    items.erase(std::unique(items.begin(), items.end(), [](const T& a, const T& b) { return a.id == b.id; }), items.end());
}

qint64 rankIn(const std::vector<qint64>& ids, qint64 id)
{
    const auto it = std::lower_bound(ids.begin(), ids.end(), id);
    return it != ids.end() && *it == id ? qint64(it - ids.begin()) + 1 : 0;
}

// Turns the node ids of the references into ranks, those of missing nodes too.
void rankReferences(input_t& in)
{
    std::vector<qint64> nodeIds;
    nodeIds.reserve(in.nodes.size());
    for (const node_t& n : in.nodes)
        nodeIds.push_back(n.id);
    std::vector<qint64> missing;
    for (const way_t& way : in.ways)
        for (qint64 ref : way.refs)
            if (!rankIn(nodeIds, ref))
                missing.push_back(ref);
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    in.missingNodes = qint64(missing.size());
    for (way_t& way : in.ways)
        for (qint64& ref : way.refs) {
            const qint64 rank = rankIn(nodeIds, ref);
            ref = rank ? rank : -rankIn(missing, ref);
        }
}

bool readInput(const QString& path, input_t& in, QString& error)
{
    CPbfReader reader(path);
    if (!reader.open()) {
        error = reader.error;
        return false;
    }
    in.replicationTimestamp = reader.header.replicationTimestamp;
    const auto onNode = [&](qint64 id, int lat, int lon) {
        in.nodes.push_back({id, lat, lon});
        in.minLat = std::min<qint64>(in.minLat, lat);
        in.maxLat = std::max<qint64>(in.maxLat, lat);
        in.minLon = std::min<qint64>(in.minLon, lon);
        in.maxLon = std::max<qint64>(in.maxLon, lon);
    };
    const auto onWay = [&](const CPbfReader::way_t& way, const QList<QByteArray>& strings) {
        way_t copy{way.id, std::vector<qint64>(way.refs.begin(), way.refs.end()), {}};
        for (qsizetype i = 0; i < way.keys.size(); ++i)
            copy.tags.append({strings[way.keys[i]], strings[way.vals[i]]});
        in.ways.push_back(std::move(copy));
    };
    if (!reader.readData(CPbfReader::eReadNodes | CPbfReader::eReadWays, onNode, onWay, {})) {
        error = reader.error;
        return false;
    }
    if (in.nodes.empty()) {
        error = QCoreApplication::translate("TileExtract", "no nodes to tile");
        return false;
    }
    sortById(in.nodes);
    sortById(in.ways);
    rankReferences(in);
    return true;
}

// Where the copies go: copy k lies in row k / columns and column k % columns,
// shifted by whole tiles from the input, the whole grid moved back onto the
// map when it would leave it.
struct grid_t
{
    int copies = 0;
    int columns = 0;
    qint64 tileLat = 0; // 1e-7 degree
    qint64 tileLon = 0;
    qint64 shiftLat = 0;
    qint64 shiftLon = 0;

    qint64 dLat(int k) const { return (k / columns) * tileLat + shiftLat; }
    qint64 dLon(int k) const { return (k % columns) * tileLon + shiftLon; }
};

bool layOut(const input_t& in, int copies, grid_t& grid, QString& error)
{
    grid.copies = copies;
    grid.columns = int(std::ceil(std::sqrt(double(copies))));
    const int rows = (copies + grid.columns - 1) / grid.columns;
    const int columns = std::min(copies, grid.columns);
    // A gap of a twentieth of the extent, and at least 1e-4 degree, between tiles.
    grid.tileLat = (in.maxLat - in.minLat) * 21 / 20 + 1000;
    grid.tileLon = (in.maxLon - in.minLon) * 21 / 20 + 1000;
    grid.shiftLat = std::min<qint64>(0, kMaxLat - (in.maxLat + (rows - 1) * grid.tileLat));
    grid.shiftLon = std::min<qint64>(0, kMaxLon - (in.maxLon + (columns - 1) * grid.tileLon));
    if (in.minLat + grid.shiftLat < -kMaxLat || in.minLon + grid.shiftLon < -kMaxLon) {
        error = QCoreApplication::translate("TileExtract", "%1 copies of this extract do not fit on the map").arg(copies);
        return false;
    }
    return true;
}

PbfHeader outputHeader(const input_t& in, const grid_t& grid)
{
    PbfHeader header;
    header.hasBbox = true;
    const qint64 lastRow = grid.dLat(grid.copies - 1);
    const qint64 lastColumn = grid.dLon(std::min(grid.copies, grid.columns) - 1);
    // nanodegrees, as stored
    header.bottom = (in.minLat + grid.shiftLat) * 100;
    header.top = (in.maxLat + lastRow) * 100;
    header.left = (in.minLon + grid.shiftLon) * 100;
    header.right = (in.maxLon + lastColumn) * 100;
    header.optionalFeatures = {QStringLiteral("Sort.Type_then_ID")};
    header.writingProgram = QStringLiteral("tile_extract");
    header.replicationTimestamp = in.replicationTimestamp;
    return header;
}

class TileWriter
{
public:
    TileWriter(const input_t& in, const grid_t& grid)
        : in(in)
        , grid(grid)
        , nodeStep(qint64(in.nodes.size()) + 1)
        , wayStep(qint64(in.ways.size()) + 1)
        , missingBase(nodeStep * grid.copies + 1)
    {}

    // Throws what the writer's compression throws.
    bool write(QSaveFile& out)
    {
        if (!frame(out, "OSMHeader", pbfHeaderBlock(outputHeader(in, grid))))
            return false;
        for (int k = 0; k < grid.copies; ++k)
            if (!writeNodes(out, k))
                return false;
        for (int k = 0; k < grid.copies; ++k)
            if (!writeWays(out, k))
                return false;
        return true;
    }

private:
    bool frame(QSaveFile& out, QByteArrayView type, const QByteArray& block)
    {
        const QByteArray bytes = pbfFrame(type, pbfBlob(block, PbfCompression::eZlib));
        return out.write(bytes) == bytes.size();
    }

    bool writeNodes(QSaveFile& out, int k)
    {
        QList<PbfNode> nodes;
        for (size_t i = 0; i < in.nodes.size(); ++i) {
            const node_t& n = in.nodes[i];
            nodes.append({qint64(i) + 1 + k * nodeStep, int(n.lat + grid.dLat(k)), int(n.lon + grid.dLon(k))});
            if (nodes.size() == kObjectsPerBlock || i + 1 == in.nodes.size()) {
                if (!frame(out, "OSMData", PbfBlock().denseNodes(nodes).bytes()))
                    return false;
                nodes.clear();
            }
        }
        return true;
    }

    bool writeWays(QSaveFile& out, int k)
    {
        QList<PbfWay> ways;
        for (size_t i = 0; i < in.ways.size(); ++i) {
            const way_t& w = in.ways[i];
            PbfWay way{qint64(i) + 1 + k * wayStep, {}, w.tags};
            way.refs.reserve(qsizetype(w.refs.size()));
            for (qint64 ref : w.refs)
                way.refs.append(ref > 0 ? ref + k * nodeStep : missingBase + (-ref - 1) * grid.copies + k);
            ways.append(std::move(way));
            if (ways.size() == kObjectsPerBlock || i + 1 == in.ways.size()) {
                if (!frame(out, "OSMData", PbfBlock().ways(ways).bytes()))
                    return false;
                ways.clear();
            }
        }
        return true;
    }

    const input_t& in;
    const grid_t& grid;
    const qint64 nodeStep;
    const qint64 wayStep;
    const qint64 missingBase;
};

bool writeOutput(const QString& path, const input_t& in, const grid_t& grid, QString& error)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        error = QCoreApplication::translate("TileExtract", "Failed to write %1: %2").arg(path, out.errorString());
        return false;
    }
    bool written = false;
    try {
        written = TileWriter(in, grid).write(out);
    } catch (const std::exception& e) {
        error = QCoreApplication::translate("TileExtract", "Failed to write %1: %2").arg(path, QString::fromUtf8(e.what()));
        out.cancelWriting();
        return false;
    }
    if (!written || !out.commit()) {
        error = QCoreApplication::translate("TileExtract", "Failed to write %1: %2").arg(path, out.errorString());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    bool countOk = false;
    const int copies = args.size() == 4 ? args[2].toInt(&countOk) : 0;
    if (!countOk || copies < 1) {
        err << QCoreApplication::translate("TileExtract", "usage: tile_extract INPUT.osm.pbf COPIES OUTPUT.osm.pbf (COPIES at least 1)")
            << "\n";
        return 2;
    }

    input_t in;
    grid_t grid;
    QString error;
    if (!readInput(args[1], in, error) || !layOut(in, copies, grid, error) || !writeOutput(args[3], in, grid, error)) {
        err << QCoreApplication::translate("TileExtract", "error: %1").arg(error) << "\n";
        return 1;
    }
    err << QCoreApplication::translate("TileExtract", "%1: %2 copies of %3 nodes and %4 ways (%5 nodes they refer to missing), %6 columns")
               .arg(args[3])
               .arg(copies)
               .arg(in.nodes.size())
               .arg(in.ways.size())
               .arg(in.missingNodes)
               .arg(grid.columns)
        << "\n";
    return 0;
}
