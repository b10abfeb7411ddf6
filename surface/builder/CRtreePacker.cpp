#include "CRtreePacker.h"

#include "CSqliteFileError.h"
#include "RadixSort.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVarLengthArray>
#include <QVariant>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <numbers>
#include <utility>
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
// The packed tree: every level sorted tile by tile (sort-tile-recursive):
// the entries cut into vertical slices by the longitude of their centres,
// each slice sorted by latitude, then cut into full nodes. There are as many
// slices as make the tiles about square on the ground, so that a region much
// wider than high still gets compact nodes. The leaves are built from the
// boxes, every level above from the bounds of the nodes below, until one
// node remains, which becomes node 1. Measured by the nodes a lookup visits,
// these tiles beat a Hilbert-curve order, partly filled nodes, square-root
// slicing blind to the region's shape, and the tree that inserts build.
//
// Node numbers count up from 2 level by level, leaves first, so the node
// table grows at its end; the rowid rows go in in the order the boxes were
// added, which for a build is ascending id, so that table grows at its end
// too. Each run of consecutive ids (the chunk ids of a build are one) goes in
// as one statement with its leaf numbers as a JSON array: one row of a Qt
// statement costs more than SQLite takes to store it.

namespace {

constexpr qsizetype kNodeHeaderBytes = 4; // depth, entry count
constexpr qsizetype kEntryBytes = 24; // id and four floats
constexpr qsizetype kMaxEntries = 51; // the module never makes nodes wider
constexpr qint64 kRootNode = 1;
constexpr qsizetype kRowidsPerStatement = 4096; // rows, about 8 bytes of JSON each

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

using entry_t = CRtreePacker::entry_t;

// Bounds of boxes or of entries, under `id`.
template <typename Box>
entry_t boundsOf(const Box* entries, qsizetype count, qint64 id)
{
    entry_t bounds{id, entries[0].minLat, entries[0].maxLat, entries[0].minLon, entries[0].maxLon};
    for (qsizetype i = 1; i < count; ++i) {
        bounds.minLat = std::min(bounds.minLat, entries[i].minLat);
        bounds.maxLat = std::max(bounds.maxLat, entries[i].maxLat);
        bounds.minLon = std::min(bounds.minLon, entries[i].minLon);
        bounds.maxLon = std::max(bounds.maxLon, entries[i].maxLon);
    }
    return bounds;
}

// A sort key that orders by a centre coordinate and carries the entry's index
// in its low half, so that one integer sort orders the entries.
class CCentreKey
{
public:
    CCentreKey(double min, double max)
        : min(min)
        , scale(double(std::numeric_limits<quint32>::max()) / std::max(max - min, 1e-9))
    {}

    quint64 operator()(float low, float high, qsizetype index) const
    {
        const double offset = ((double(low) + high) / 2 - min) * scale;
        const quint32 position = quint32(std::clamp(offset, 0.0, double(std::numeric_limits<quint32>::max())));
        return quint64(position) << 32 | quint64(index);
    }

private:
    const double min;
    const double scale;
};

qsizetype indexOf(quint64 key)
{
    return qsizetype(key & 0xffffffffu);
}

// Sorts integer keys a byte at a time, lowest first, skipping the bytes in
// which all keys agree (the high bytes of small indexes): a few linear
// passes where std::sort of a level of boxes took a fifth of writing the tree.
void sortKeys(quint64* first, quint64* last)
{
    constexpr int kByteBits = 8;
    radixSort<kByteBits>(first, first, size_t(last - first), int(sizeof(quint64)), [](quint64 key) { return key; });
}

// How many slices of whole nodes make square tiles of `nodes` nodes over
// `all`, a degree of longitude being cos(latitude) of a degree of latitude.
qsizetype sliceCount(const entry_t& all, qsizetype nodes)
{
    constexpr double kMinSpan = 1e-9; // degrees, keeps a line or a point finite
    const double midLat = (double(all.minLat) + all.maxLat) / 2;
    const double height = std::max(double(all.maxLat) - all.minLat, kMinSpan);
    const double width = std::max((double(all.maxLon) - all.minLon) * std::cos(midLat * std::numbers::pi / 180), kMinSpan);
    const double slices = std::ceil(std::sqrt(double(nodes) * width / height));
    return qsizetype(std::clamp(slices, 1.0, double(nodes)));
}

// The order of `entries` in a level of the tree: slices of whole nodes by
// longitude, each sorted by latitude.
template <typename Box>
std::vector<quint64> tileOrder(const Box* entries, qsizetype count, qsizetype capacity)
{
    const entry_t all = boundsOf(entries, count, 0);
    const CCentreKey byLon(all.minLon, all.maxLon);
    const CCentreKey byLat(all.minLat, all.maxLat);

    std::vector<quint64> keys(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        keys[size_t(i)] = byLon(entries[i].minLon, entries[i].maxLon, i);
    }
    sortKeys(keys.data(), keys.data() + keys.size());

    const qsizetype nodes = (count + capacity - 1) / capacity;
    const qsizetype slices = sliceCount(all, nodes);
    const auto sliceSize = size_t(((nodes + slices - 1) / slices) * capacity);
    for (size_t start = 0; start < keys.size(); start += sliceSize) {
        quint64* const first = keys.data() + start;
        quint64* const last = keys.data() + std::min(keys.size(), start + sliceSize);
        for (quint64* key = first; key != last; ++key) {
            const Box& entry = entries[indexOf(*key)];
            *key = byLat(entry.minLat, entry.maxLat, indexOf(*key));
        }
        sortKeys(first, last);
    }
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
    {}

    // Takes the node length from the empty root and prepares the inserts.
    bool open(QString& error)
    {
        QSqlQuery root(db);
        if (!root.exec(QStringLiteral("SELECT data FROM %1 WHERE nodeno = 1").arg(nodeTable))) {
            error = root.lastError().text();
            return false;
        }
        if (!root.next()) {
            error = CRtreePacker::tr("The R-tree has no root node.");
            return false;
        }
        const QByteArray data = root.value(0).toByteArray();
        if (data.size() < kNodeHeaderBytes + 2 * kEntryBytes) {
            error = CRtreePacker::tr("The R-tree's nodes are too small.");
            return false;
        }
        if (data[0] != 0 || data[1] != 0 || data[2] != 0 || data[3] != 0) {
            error = CRtreePacker::tr("The R-tree is not empty.");
            return false;
        }
        nodeBytes = data.size();
        capacity = std::min((nodeBytes - kNodeHeaderBytes) / kEntryBytes, kMaxEntries);

        return prepare(node, QStringLiteral("INSERT OR REPLACE INTO %1 (nodeno, data) VALUES (?, ?)").arg(nodeTable), error)
               && prepare(parent, QStringLiteral("INSERT INTO %1 (nodeno, parentnode) VALUES (?, ?)").arg(parentTable), error)
               && prepare(rowid, QStringLiteral("INSERT INTO %1 (rowid, nodeno) SELECT ? + key, value FROM json_each(?)").arg(rowidTable),
                          error);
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

    // The rows of the ids first, first + 1, ..., each naming its leaf.
    bool writeRowids(qint64 first, const quint32* leaves, qsizetype count, QString& error)
    {
        // Ten digits and a comma at most a row, written in place.
        QByteArray json(count * 11 + 2, Qt::Uninitialized);
        char* at = json.data();
        *at++ = '[';
        for (qsizetype i = 0; i < count; ++i) {
            if (i > 0) {
                *at++ = ',';
            }
            at = std::to_chars(at, json.data() + json.size(), leaves[i]).ptr;
        }
        *at++ = ']';
        rowid.bindValue(0, first);
        rowid.bindValue(1, QString::fromLatin1(json.constData(), at - json.constData()));
        return run(rowid, error);
    }

private:
    static QString escaped(QSqlDatabase& db, const QString& name) { return db.driver()->escapeIdentifier(name, QSqlDriver::TableName); }

    bool prepare(QSqlQuery& query, const QString& sql, QString& error) const { return query.prepare(sql) || failed(query, error); }

    bool run(QSqlQuery& query, QString& error) const { return query.exec() || failed(query, error); }

    // SQLite running out of memory is the builder's out-of-memory failure,
    // like any other allocation, not an error of the tree; a failure of the
    // file is told as one.
    bool failed(const QSqlQuery& query, QString& error) const
    {
        const QSqlError sqlError = query.lastError();
        if (sqlError.nativeErrorCode() == QString::number(SQLITE_NOMEM)) {
            throw std::bad_alloc();
        }
        error = CSqliteFileError::of(sqlError, db).value_or(sqlError.text());
        return false;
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

// The boxes and the id of each: the packer's own storage, whose types are
// its own, hence the templates.
template <typename Box, typename IdOf>
bool checkBoxes(const QList<Box>& boxes, IdOf idOf, QString& error)
{
    // The sort keys keep a box's index in 32 bits.
    if (boxes.size() > qsizetype(std::numeric_limits<quint32>::max())) {
        error = CRtreePacker::tr("Too many boxes for one R-tree.");
        return false;
    }
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const Box& box = boxes[i];
        // Negated so that NaN bounds fail too, as the module refuses them.
        if (!(box.minLat <= box.maxLat) || !(box.minLon <= box.maxLon)) {
            error = CRtreePacker::tr("The box of id %1 has a minimum above its maximum.").arg(idOf(i));
            return false;
        }
    }
    return true;
}

// Node numbers count up from 2 level by level, leaves first; the root, the
// only node at the top level, is node 1.
class CNodeNumbers
{
public:
    explicit CNodeNumbers(int depth)
        : depth(depth)
    {}

    int treeDepth() const { return depth; }
    qint64 take(int level) { return level == depth ? kRootNode : next++; }

private:
    const int depth;
    qint64 next = kRootNode + 1;
};

// Leaves, from the boxes in tile order; each box notes its leaf in `leafOf`
// for the rowid table, and each leaf's bounds go to `level`, the level above.
template <typename Box, typename IdOf>
bool writeLeaves(CRtreeWriter& writer, const QList<Box>& boxes, IdOf idOf, CNodeNumbers& numbers, std::vector<quint32>& leafOf,
                 QList<entry_t>& level, QString& error)
{
    const qsizetype capacity = writer.entriesPerNode();
    const std::vector<quint64> order = tileOrder(boxes.constData(), boxes.size(), capacity);
    QVarLengthArray<entry_t, kMaxEntries> leaf;
    for (size_t start = 0; start < order.size(); start += size_t(capacity)) {
        const size_t end = std::min(start + size_t(capacity), order.size());
        const qint64 nodeNo = numbers.take(0);
        leaf.clear();
        for (size_t i = start; i < end; ++i) {
            const qsizetype index = indexOf(order[i]);
            const Box& box = boxes[index];
            leaf.append({idOf(index), box.minLat, box.maxLat, box.minLon, box.maxLon});
            leafOf[size_t(index)] = quint32(nodeNo);
        }
        if (!writer.writeNode(nodeNo, 0, leaf.constData(), leaf.size(), error)) {
            return false;
        }
        level.append(boundsOf(leaf.constData(), leaf.size(), nodeNo));
    }
    return true;
}

// One statement for every kRowidsPerStatement rows of a run of consecutive
// ids; `runs` hold the index of their first box and its id, `count` is the
// number of boxes.
template <typename IdRun>
bool writeRowids(CRtreeWriter& writer, const QList<IdRun>& runs, qsizetype count, const std::vector<quint32>& leafOf, QString& error)
{
    for (qsizetype run = 0; run < runs.size(); ++run) {
        const qsizetype end = run + 1 < runs.size() ? runs[run + 1].start : count;
        for (qsizetype start = runs[run].start; start < end; start += kRowidsPerStatement) {
            const qint64 id = runs[run].firstId + (start - runs[run].start);
            if (!writer.writeRowids(id, leafOf.data() + start, std::min(kRowidsPerStatement, end - start), error)) {
                return false;
            }
        }
    }
    return true;
}

// Inner levels, each from the node bounds of the one below in tile order,
// up to the root.
bool writeInnerLevels(CRtreeWriter& writer, CNodeNumbers& numbers, QList<entry_t> level, QString& error)
{
    const qsizetype capacity = writer.entriesPerNode();
    const int depth = numbers.treeDepth();
    for (int height = 1; height <= depth; ++height) {
        QList<entry_t> children;
        children.reserve(level.size());
        for (const quint64 key : tileOrder(level.constData(), level.size(), capacity)) {
            children.append(level[indexOf(key)]);
        }
        level.clear();
        for (qsizetype start = 0; start < children.size(); start += capacity) {
            const qsizetype count = std::min(capacity, children.size() - start);
            const entry_t* entries = children.constData() + start;
            const qint64 nodeNo = numbers.take(height);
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

} // namespace

void CRtreePacker::add(qint64 id, double minLat, double maxLat, double minLon, double maxLon)
{
    const bool continues = !idRuns.isEmpty() && idOf(boxes.size() - 1) < std::numeric_limits<qint64>::max()
                           && id == idOf(boxes.size() - 1) + 1;
    if (!continues) {
        idRuns.append({boxes.size(), id});
    }
    boxes.append({roundDown(minLat), roundUp(maxLat), roundDown(minLon), roundUp(maxLon)});
}

qint64 CRtreePacker::idOf(qsizetype index) const
{
    const auto run = std::upper_bound(idRuns.begin(), idRuns.end(), index, [](qsizetype i, const idRun_t& r) { return i < r.start; }) - 1;
    return run->firstId + (index - run->start);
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
    const auto idOf = [this](qsizetype index) { return this->idOf(index); };
    if (!checkBoxes(boxes, idOf, error)) {
        return false;
    }
    CRtreeWriter writer(db, table);
    if (!writer.open(error)) {
        return false;
    }
    CNodeNumbers numbers(treeDepth(boxes.size(), writer.entriesPerNode()));
    std::vector<quint32> leafOf(size_t(boxes.size()));
    QList<entry_t> level;
    return writeLeaves(writer, boxes, idOf, numbers, leafOf, level, error) && writeRowids(writer, idRuns, boxes.size(), leafOf, error)
           && writeInnerLevels(writer, numbers, std::move(level), error);
}
