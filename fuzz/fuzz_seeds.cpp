// Writes small seeds made with the test writer into two directories: whole
// files for fuzz_pbf_file and single data blocks for fuzz_pbf_block. They
// cover what the real extracts do not show: plain nodes, uncompressed and
// lz4 blobs, odd field orders, relations, foreign blob types.
//
//     fuzz_seeds FILE_DIR BLOCK_DIR

#include "PbfWriter.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// True only when the file opened and write() took the full count. An error returns -1, which
// matches no size, so it ends in the same message as a short write.
bool save(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
    return false;
}

// Id, latitude and longitude, in units of 1e-7 degree: 515000000 is 51.5 degrees and -1000000 is
// -0.1.
const QList<PbfNode> kNodes = {{1, 515000000, -1000000}, {2, 515001000, -999000}, {3, 515002000, -998500}};
// Way id, node refs and tags. The refs name ids from kNodes; way 11 runs backwards from 3 to 2,
// way 12 has a single node, and way 13 carries no highway tag.
const QList<PbfWay> kWays = {
    {10, {1, 2, 3}, {{"highway", "track"}, {"surface", "gravel"}, {"tracktype", "grade2"}}},
    {11, {3, 2}, {{"highway", "footway"}, {"footway", "sidewalk"}, {"surface", "paving_stones"}}},
    {12, {1}, {{"highway", "residential"}}},
    {13, {2, 3}, {{"building", "yes"}}},
};

// The box is in nanodegrees, a hundred times finer than the node units: 51 to 52 degrees north and
// -1 to 1 east, which encloses kNodes.
PbfHeader sortedHeader()
{
    PbfHeader header;
    header.hasBbox = true;
    header.left = -1000000000;
    header.right = 1000000000;
    header.top = 52000000000;
    header.bottom = 51000000000;
    header.optionalFeatures = {"Sort.Type_then_ID"};
    header.replicationTimestamp = 1600000000;
    header.source = "seed";
    return header;
}

// The name becomes part of each seed's file name, so it must be unique in this list.
QList<QPair<QString, PbfBlock>> blocks()
{
    PbMessage relation;
    // Built from raw field numbers: field 4 of a group is a relation, here with id 99 and one
    // member, whose ref is 10 and whose type 1 means a way.
    relation.message(4, PbMessage().varint(1, 99).packedSint(9, {10}).packedUint(10, {1}));
    // In "granularity" the ways precede the nodes, and an offset of 100 nanodegrees shifts a
    // coordinate by one 1e-7 degree unit. "antimeridian" sits exactly on the limits the fuzz
    // targets still accept.
    return {
        {"dense-ways", PbfBlock().denseNodes(kNodes).ways(kWays)},
        {"plain-nodes", PbfBlock().nodes(kNodes)},
        {"granularity", PbfBlock().ways(kWays).denseNodes(kNodes).stringTable().granularity(1).latOffset(100).lonOffset(-100)},
        {"relation", PbfBlock().denseNodes(kNodes).group(relation)},
        {"antimeridian", PbfBlock().denseNodes({{1, 900000000, 1800000000}, {2, -900000000, -1800000000}})},
    };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds FILE_DIR BLOCK_DIR\n");
        return 1;
    }
    const QDir files(QString::fromLocal8Bit(argv[1]));
    const QDir blockDir(QString::fromLocal8Bit(argv[2]));
    bool ok = true;
    for (const auto& [name, block] : blocks()) {
        // &= does not short-circuit, so a failed save is remembered for the exit code while the
        // remaining seeds are still written.
        ok &= save(blockDir.filePath("writer-" + name), block.bytes());
        ok &= save(files.filePath("writer-" + name + "-zlib"), PbfWriter().header().block(block).bytes());
        ok &= save(files.filePath("writer-" + name + "-raw"), PbfWriter(PbfCompression::eNone).header().block(block).bytes());
    }
    ok &= save(files.filePath("writer-header-only"), PbfWriter().header(sortedHeader()).bytes());
    // Nodes follow the ways here although the header declares Sort.Type_then_ID, under which all
    // nodes come first.
    ok &= save(files.filePath("writer-sorted"),
               PbfWriter().header(sortedHeader()).denseNodes(kNodes).ways(kWays).denseNodes(kNodes).bytes());
    ok &= save(files.filePath("writer-lz4"), PbfWriter(PbfCompression::eLz4).header().denseNodes(kNodes).bytes());
    ok &= save(files.filePath("writer-foreign-blob"), PbfWriter().header().blob("OSMIndex", "x").denseNodes(kNodes).ways(kWays).bytes());
    return ok ? 0 : 1;
}
