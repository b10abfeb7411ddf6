/*
 * Takes a chunk's stored value through a type test and then a range test of each whole node, so
 * the caller gets either checked bytes or an empty array with an error.
 */
#include "ChunkNodes.h"

#include "SurfaceDbFormat.h"

#include <QCoreApplication>

namespace {

// Degrees in E7 units at the edges of the globe.
constexpr qint32 kMaxLat = 900000000;
// Fits a qint32, whose largest value is 2147483647, and so does its negative.
constexpr qint32 kMaxLon = 1800000000;

} // namespace

namespace ChunkNodes {

bool read(const QVariant& value, qint64 chunk, QByteArray& nodes, QString& error)
{
    using namespace SurfaceDbFormat;
    // Tested before the conversion, as toByteArray() would also turn text or a number into bytes.
    if (value.typeId() != QMetaType::QByteArray) {
        nodes.clear();
        error = QCoreApplication::translate("CSurfaceDb", "Damaged surface database: the nodes of chunk %1 are not a blob").arg(chunk);
        return false;
    }
    nodes = value.toByteArray();
    // An empty blob gives 0 and passes, leaving nodes empty.
    const qsizetype count = nodes.size() / kNodeBytes;
    for (qsizetype k = 0; k < count; ++k) {
        const qint32 lat = nodeValue(nodes, k, eNodeLat);
        const qint32 lon = nodeValue(nodes, k, eNodeLon);
        if (lat < -kMaxLat || lat > kMaxLat || lon < -kMaxLon || lon > kMaxLon) {
            error = QCoreApplication::translate("CSurfaceDb",
                                                "Damaged surface database: node %1 of chunk %2 lies beyond 90 degrees of latitude "
                                                "or 180 of longitude")
                        .arg(k + 1)
                        .arg(chunk);
            nodes.clear();
            return false;
        }
    }
    return true;
}

} // namespace ChunkNodes
