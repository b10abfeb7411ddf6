#include "CRtreePacker.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVarLengthArray>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

// How SQLite keeps an R-tree named T, the layout this file writes:
//
//   T_node(nodeno INTEGER PRIMARY KEY, data BLOB)   one row per node
//   T_parent(nodeno INTEGER PRIMARY KEY, parentnode) one row per non-root node
//   T_rowid(rowid INTEGER PRIMARY KEY, nodeno)       one row per entry: its leaf
//
// The root is node 1. All node blobs have the length of the root blob that
// CREATE VIRTUAL TABLE writes (1228 bytes with 4096-byte pages, 51 entries).
// A blob, big-endian throughout: bytes 0-1 the depth of the tree (root only,
// 0 when the root is a leaf), bytes 2-3 the entry count, then the entries of
// 24 bytes each (a 64-bit id, then minLat, maxLat, minLon, maxLon as 32-bit
// floats), then zero bytes up to the node length. On a leaf the id is the
// row id, on an inner node the child's node number, and the box covers the
// whole child.
//
// The packed tree: the boxes sorted along a Hilbert curve through their
// centres, cut into full leaves, and each level above built the same way from
// the boxes of the level below, until one node remains, which becomes node 1.
// Node numbers count up from 2 level by level, leaves first, so every table
// is appended to in key order except the rowid table, which follows the
// curve.

namespace {

constexpr qsizetype kNodeHeaderBytes = 4; // depth, entry count
constexpr qsizetype kEntryBytes = 24;     // id and four floats
constexpr qsizetype kMaxEntries = 51;     // the module never makes nodes wider
constexpr qint64 kRootNode = 1;

// The R-tree module's own outward rounding: scale by one unit in the float's
// last place, not nextafter(), so the result is bit-identical to its own.
constexpr double kFloatUlp = 1.0 / 8388608.0; // 2^-23

float roundDown(double d)
{
    float f = float(d);
    if (f > d) {
        f = float(d * (d < 0 ? 1.0 + kFloatUlp : 1.0 - kFloatUlp));
    }
    return f;
}

float roundUp(double d)
{
    float f = float(d);
    if (f < d) {
        f = float(d * (d < 0 ? 1.0 - kFloatUlp : 1.0 + kFloatUlp));
    }
    return f;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("CRtreePacker", text);
}

using entry_t = CRtreePacker::entry_t;

// Position of grid cell (x, y) along a Hilbert curve through 2^16 x 2^16 cells.
quint32 hilbertIndex(quint32 x, quint32 y)
{
    constexpr quint32 kSide = 1u << 16;
    quint32 d = 0;
    for (quint32 s = kSide / 2; s > 0; s /= 2) {
        const quint32 rx = (x & s) ? 1 : 0;
        const quint32 ry = (y & s) ? 1 : 0;
        d += s * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                x = kSide - 1 - x;
                y = kSide - 1 - y;
            }
            std::swap(x, y);
        }
    }
    return d;
}

entry_t boundsOf(const entry_t* entries, qsizetype count, qint64 id)
{
    entry_t bounds = entries[0];
    bounds.id = id;
    for (qsizetype i = 1; i < count; ++i) {
        bounds.minLat = std::min(bounds.minLat, entries[i].minLat);
        bounds.maxLat = std::max(bounds.maxLat, entries[i].maxLat);
        bounds.minLon = std::min(bounds.minLon, entries[i].minLon);
        bounds.maxLon = std::max(bounds.maxLon, entries[i].maxLon);
    }
    return bounds;
}

// The order in which the boxes fill the leaves: by the Hilbert index of their
// centres on a grid spanning all boxes. Keys carry the box index in their low
// half, so one integer sort does it.
std::vector<quint64> hilbertOrder(const QList<entry_t>& boxes)
{
    const entry_t all = boundsOf(boxes.constData(), boxes.size(), 0);
    const double cellsPerLat = 65535.0 / std::max(double(all.maxLat) - all.minLat, 1e-9);
    const double cellsPerLon = 65535.0 / std::max(double(all.maxLon) - all.minLon, 1e-9);

    std::vector<quint64> keys;
    keys.reserve(size_t(boxes.size()));
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const entry_t& box = boxes[i];
        const double lat = (double(box.minLat) + box.maxLat) / 2 - all.minLat;
        const double lon = (double(box.minLon) + box.maxLon) / 2 - all.minLon;
        const quint32 x = quint32(std::min(lon * cellsPerLon, 65535.0));
        const quint32 y = quint32(std::min(lat * cellsPerLat, 65535.0));
        keys.push_back(quint64(hilbertIndex(x, y)) << 32 | quint64(i));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

void putFloat(char* at, float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToBigEndian(bits, at);
}

// The three storage tables of one tree, written through statements prepared
// once.
class CRtreeWriter
{
public:
    CRtreeWriter(QSqlDatabase& db, const QString& table)
        : db(db)
        , nodeTable(escaped(db, table + QStringLiteral("_node")))
        , parentTable(escaped(db, table + QStringLiteral("_parent")))
        , rowidTable(escaped(db, table + QStringLiteral("_rowid")))
        , node(db)
        , parent(db)
        , rowid(db)
    {
    }

    // Takes the node length from the empty root and prepares the inserts.
    bool open(QString& error)
    {
        QSqlQuery root(db);
        if (!root.exec(QStringLiteral("SELECT data FROM %1 WHERE nodeno = 1").arg(nodeTable))) {
            error = root.lastError().text();
            return false;
        }
        if (!root.next()) {
            error = tr("The R-tree has no root node.");
            return false;
        }
        const QByteArray data = root.value(0).toByteArray();
        if (data.size() < kNodeHeaderBytes + 2 * kEntryBytes) {
            error = tr("The R-tree's nodes are too small.");
            return false;
        }
        if (data[0] != 0 || data[1] != 0 || data[2] != 0 || data[3] != 0) {
            error = tr("The R-tree is not empty.");
            return false;
        }
        nodeBytes = data.size();
        capacity = std::min((nodeBytes - kNodeHeaderBytes) / kEntryBytes, kMaxEntries);

        return prepare(node, QStringLiteral("INSERT OR REPLACE INTO %1 (nodeno, data) VALUES (?, ?)").arg(nodeTable), error)
            && prepare(parent, QStringLiteral("INSERT INTO %1 (nodeno, parentnode) VALUES (?, ?)").arg(parentTable), error)
            && prepare(rowid, QStringLiteral("INSERT INTO %1 (rowid, nodeno) VALUES (?, ?)").arg(rowidTable), error);
    }

    qsizetype entriesPerNode() const { return capacity; }

    bool writeNode(qint64 nodeNo, int depth, const entry_t* entries, qsizetype count, QString& error)
    {
        QByteArray data(nodeBytes, '\0');
        char* at = data.data();
        qToBigEndian(quint16(depth), at);
        qToBigEndian(quint16(count), at + 2);
        at += kNodeHeaderBytes;
        for (qsizetype i = 0; i < count; ++i, at += kEntryBytes) {
            qToBigEndian(entries[i].id, at);
            putFloat(at + 8, entries[i].minLat);
            putFloat(at + 12, entries[i].maxLat);
            putFloat(at + 16, entries[i].minLon);
            putFloat(at + 20, entries[i].maxLon);
        }
        node.bindValue(0, nodeNo);
        node.bindValue(1, data);
        return run(node, error);
    }

    bool writeParent(qint64 nodeNo, qint64 parentNo, QString& error)
    {
        parent.bindValue(0, nodeNo);
        parent.bindValue(1, parentNo);
        return run(parent, error);
    }

    bool writeRowid(qint64 id, qint64 nodeNo, QString& error)
    {
        rowid.bindValue(0, id);
        rowid.bindValue(1, nodeNo);
        return run(rowid, error);
    }

private:
    static QString escaped(QSqlDatabase& db, const QString& name)
    {
        return db.driver()->escapeIdentifier(name, QSqlDriver::TableName);
    }

    static bool prepare(QSqlQuery& query, const QString& sql, QString& error)
    {
        if (!query.prepare(sql)) {
            error = query.lastError().text();
            return false;
        }
        return true;
    }

    static bool run(QSqlQuery& query, QString& error)
    {
        if (!query.exec()) {
            error = query.lastError().text();
            return false;
        }
        return true;
    }

    QSqlDatabase& db;
    const QString nodeTable;
    const QString parentTable;
    const QString rowidTable;
    QSqlQuery node;
    QSqlQuery parent;
    QSqlQuery rowid;
    qsizetype nodeBytes = 0;
    qsizetype capacity = 0;
};

// Levels above the leaves until the root: 0 when one leaf holds everything.
int treeDepth(qsizetype count, qsizetype capacity)
{
    int depth = 0;
    while (count > capacity) {
        count = (count + capacity - 1) / capacity;
        ++depth;
    }
    return depth;
}

} // namespace

void CRtreePacker::add(qint64 id, double minLat, double maxLat, double minLon, double maxLon)
{
    boxes.append({id, roundDown(minLat), roundUp(maxLat), roundDown(minLon), roundUp(maxLon)});
}

qsizetype CRtreePacker::size() const
{
    return boxes.size();
}

bool CRtreePacker::write(QSqlDatabase& db, const QString& table, QString& error) const
{
    if (boxes.isEmpty()) {
        return true;
    }
    // The sort keys keep a box's index in 32 bits.
    if (boxes.size() > qsizetype(std::numeric_limits<quint32>::max())) {
        error = tr("Too many boxes for one R-tree.");
        return false;
    }
    for (const entry_t& box : boxes) {
        // Negated so that NaN bounds fail too, as the module refuses them.
        if (!(box.minLat <= box.maxLat) || !(box.minLon <= box.maxLon)) {
            error = tr("The box of id %1 has a minimum above its maximum.").arg(box.id);
            return false;
        }
    }

    CRtreeWriter writer(db, table);
    if (!writer.open(error)) {
        return false;
    }
    const qsizetype capacity = writer.entriesPerNode();
    const int depth = treeDepth(boxes.size(), capacity);
    qint64 nextNode = kRootNode + 1;
    auto nodeNumber = [&](int level) { return level == depth ? kRootNode : nextNode++; };

    // Leaves, gathered in curve order; the bounds of each go to the level above.
    QList<entry_t> level;
    {
        const std::vector<quint64> order = hilbertOrder(boxes);
        QVarLengthArray<entry_t, kMaxEntries> leaf;
        for (size_t start = 0; start < order.size(); start += size_t(capacity)) {
            const size_t end = std::min(start + size_t(capacity), order.size());
            leaf.clear();
            for (size_t i = start; i < end; ++i) {
                leaf.append(boxes[qsizetype(order[i] & 0xffffffffu)]);
            }
            const qint64 nodeNo = nodeNumber(0);
            if (!writer.writeNode(nodeNo, 0, leaf.constData(), leaf.size(), error)) {
                return false;
            }
            for (const entry_t& entry : leaf) {
                if (!writer.writeRowid(entry.id, nodeNo, error)) {
                    return false;
                }
            }
            level.append(boundsOf(leaf.constData(), leaf.size(), nodeNo));
        }
    }

    // Inner levels, each from the node bounds of the one below.
    for (int height = 1; height <= depth; ++height) {
        const QList<entry_t> children = std::move(level);
        level = {};
        for (qsizetype start = 0; start < children.size(); start += capacity) {
            const qsizetype count = std::min(capacity, children.size() - start);
            const entry_t* entries = children.constData() + start;
            const qint64 nodeNo = nodeNumber(height);
            if (!writer.writeNode(nodeNo, height == depth ? depth : 0, entries, count, error)) {
                return false;
            }
            for (qsizetype i = 0; i < count; ++i) {
                if (!writer.writeParent(entries[i].id, nodeNo, error)) {
                    return false;
                }
            }
            level.append(boundsOf(entries, count, nodeNo));
        }
    }
    return true;
}
