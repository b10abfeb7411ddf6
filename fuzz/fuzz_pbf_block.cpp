// One decompressed data block, decoded with each selection. The selections
// must not change what is delivered: a block read for nodes and ways at once
// gives the nodes of a nodes-only read and the ways of a ways-only read.

#include "CPbfReader.h"
#include "FuzzInput.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <tuple>

namespace {

// What one read of a block delivered, in a form two reads can compare with ==. Tags are kept as
// text rather than as string table indexes, and the lists keep the order of delivery, so a changed
// order counts as a difference too.
struct result_t
{
    bool hasWaysOrRelations = false;
    bool failed = false;
    QList<std::tuple<qint64, int, int>> nodes;
    QList<std::tuple<qint64, QList<QByteArray>, QList<QByteArray>, QList<qint64>>> ways;
};

// Both callbacks write into the local result while parsePrimitiveBlock runs, and check each
// element before storing it. what serves twice: as the selection passed to the reader and as the
// yardstick for what it may deliver.
result_t parse(const QByteArray& block, int what)
{
    result_t result;
    const CPbfReader::node_f onNode = [&](qint64 id, int lat, int lon) {
        if (!(what & CPbfReader::eReadNodes))
            fuzzViolation("node delivered although not asked for");
        // The limits are 90 and 180 degrees in units of 1e-7 degree, and both ends are allowed:
        // 900000000 passes, 900000001 does not.
        if (lat < -900000000 || lat > 900000000 || lon < -1800000000 || lon > 1800000000)
            fuzzViolation("node delivered outside the valid coordinate range");
        result.nodes.append({id, lat, lon});
    };
    const CPbfReader::way_f onWay = [&](const CPbfReader::way_t& way, const QList<QByteArray>& strings) {
        if (!(what & CPbfReader::eReadWays))
            fuzzViolation("way delivered although not asked for");
        if (way.keys.size() != way.vals.size())
            fuzzViolation("way delivered with keys and vals of different counts");
        QList<QByteArray> keys;
        QList<QByteArray> vals;
        for (quint32 index : way.keys) {
            // Has to come before strings[index]: with 5 strings the last usable index is 4, so an
            // index equal to the size is already outside.
            if (index >= quint32(strings.size()))
                fuzzViolation("way key index beyond the string table");
            keys.append(strings[index]);
        }
        for (quint32 index : way.vals) {
            if (index >= quint32(strings.size()))
                fuzzViolation("way value index beyond the string table");
            vals.append(strings[index]);
        }
        result.ways.append({way.id, keys, vals, way.refs});
    };
    try {
        result.hasWaysOrRelations = CPbfReader::parsePrimitiveBlock(block, what, onNode, onWay);
    } catch (const std::exception&) {
        // An exception is an accepted outcome for a malformed block. Elements delivered before it
        // stay in the lists, so a caller must look at failed before comparing them.
        result.failed = true;
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No copy: a read past the input's last byte is an ASan report.
    const QByteArray block = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const result_t both = parse(block, CPbfReader::eReadNodes | CPbfReader::eReadWays);
    const result_t nodes = parse(block, CPbfReader::eReadNodes);
    const result_t ways = parse(block, CPbfReader::eReadWays);
    // One failed read is enough to skip the comparison, as its lists may end anywhere.
    if (both.failed || nodes.failed || ways.failed)
        return 0;
    if (both.nodes != nodes.nodes)
        fuzzViolation("nodes differ between the selections");
    if (both.ways != ways.ways)
        fuzzViolation("ways differ between the selections");
    // The flag describes the block and not the selection, so even a nodes-only read has to report
    // it alike.
    if (both.hasWaysOrRelations != nodes.hasWaysOrRelations || both.hasWaysOrRelations != ways.hasWaysOrRelations)
        fuzzViolation("the result differs between the selections");
    return 0;
}
