// A whole extract as the builder reads it: open, the ways pass, then the
// nodes pass over the same reader.

#include "CPbfReader.h"
#include "FuzzInput.h"

#include <cstddef>
#include <cstdint>

namespace {

// The guarantees the builder relies on without checking them itself.
void checkWay(const CPbfReader::way_t& way, const QList<QByteArray>& strings)
{
    if (way.keys.size() != way.vals.size())
        fuzzViolation("way delivered with keys and vals of different counts");
    for (quint32 index : way.keys)
        if (index >= quint32(strings.size()))
            fuzzViolation("way key index beyond the string table");
    for (quint32 index : way.vals)
        if (index >= quint32(strings.size()))
            fuzzViolation("way value index beyond the string table");
}

void checkNode(qint64, int lat, int lon)
{
    if (lat < -900000000 || lat > 900000000 || lon < -1800000000 || lon > 1800000000)
        fuzzViolation("node delivered outside the valid coordinate range");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPbfReader reader(writeFuzzInput("osm.pbf", data, size));
    if (!reader.open()) {
        if (reader.error.isEmpty())
            fuzzViolation("open failed without an error text");
        return 0;
    }
    qint64 lastOffset = reader.dataOffset;
    const CPbfReader::progress_f progress = [&](qint64 offset) {
        if (offset <= lastOffset)
            fuzzViolation("progress offset did not advance");
        lastOffset = offset;
        return true;
    };
    if (!reader.readData(CPbfReader::eReadWays, {}, checkWay, progress) && reader.error.isEmpty())
        fuzzViolation("ways pass failed without an error text");
    // Also after a failed ways pass: the nodes pass decodes what the first one skips.
    const bool failedBefore = !reader.error.isEmpty();
    lastOffset = reader.dataOffset;
    if (!reader.readData(CPbfReader::eReadNodes, checkNode, {}, progress) && !failedBefore && reader.error.isEmpty())
        fuzzViolation("nodes pass failed without an error text");
    return 0;
}
