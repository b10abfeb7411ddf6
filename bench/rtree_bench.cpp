// Writing the chunk R-tree: one insert per chunk through the virtual table
// against the packed bulk load, and what each tree costs a reader.
//
//   rtree_bench DATABASE [QUERIES]
//
// DATABASE is any file with a `chunks` table (a surface database); the boxes
// are taken from its node blobs. Both trees are written into fresh files in a
// temporary directory, timed from the first row to the commit, then reopened
// and asked QUERIES (default 20000) random small rectangles around chunk
// centres. When DATABASE has a chunk_index of its own (a build's), that tree
// is checked against the one made by inserts: same rows, same answers, and
// rtreecheck() content.

#include "CRtreePacker.h"
#include "SurfaceDbFormat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>
#include <QVariant>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

struct box_t
{
    qint64 id;
    double minLat;
    double maxLat;
    double minLon;
    double maxLon;
};

QTextStream out(stdout);
QTextStream err(stderr);

class CConnection
{
public:
    explicit CConnection(const QString& path)
        : name(QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            err << path << ": " << db.lastError().text() << Qt::endl;
        }
    }
    ~CConnection()
    {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(name, false); }

private:
    const QString name;
};

bool run(QSqlDatabase db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        err << sql << ": " << query.lastError().text() << Qt::endl;
        return false;
    }
    return true;
}

QList<box_t> readBoxes(const QString& path)
{
    CConnection connection(path);
    QSqlQuery query(connection.db());
    query.setForwardOnly(true);
    QList<box_t> boxes;
    if (!query.exec(SurfaceDbFormat::allChunks("c.id, c.nodes"))) {
        err << path << ": " << query.lastError().text() << Qt::endl;
        return boxes;
    }
    while (query.next()) {
        const QByteArray nodes = query.value(1).toByteArray();
        qint32 minLat = std::numeric_limits<qint32>::max(), maxLat = std::numeric_limits<qint32>::min();
        qint32 minLon = minLat, maxLon = maxLat;
        for (qsizetype at = 0; at + 8 <= nodes.size(); at += 8) {
            const qint32 lat = qFromLittleEndian<qint32>(nodes.constData() + at);
            const qint32 lon = qFromLittleEndian<qint32>(nodes.constData() + at + 4);
            minLat = std::min(minLat, lat);
            maxLat = std::max(maxLat, lat);
            minLon = std::min(minLon, lon);
            maxLon = std::max(maxLon, lon);
        }
        boxes.append({query.value(0).toLongLong(), minLat / 1e7, maxLat / 1e7, minLon / 1e7, maxLon / 1e7});
    }
    return boxes;
}

// The writing phase of a build as far as the tree is concerned: the boxes go
// in one by one while chunks are written, the tree is complete at the commit.
double writeTree(const QString& path, const QList<box_t>& boxes, bool packed)
{
    CConnection connection(path);
    QSqlDatabase db = connection.db();
    if (!run(db, QStringLiteral("PRAGMA journal_mode = OFF")) || !run(db, QStringLiteral("PRAGMA synchronous = OFF"))
        || !run(db, QStringLiteral("PRAGMA page_size = 4096")) || !run(db, QString::fromLatin1(SurfaceDbFormat::kCreateIndex))
        || !db.transaction()) {
        return -1;
    }
    QElapsedTimer timer;
    timer.start();
    if (packed) {
        CRtreePacker packer;
        for (const box_t& box : boxes) {
            packer.add(box.id, box.minLat, box.maxLat, box.minLon, box.maxLon);
        }
        QString error;
        if (!packer.write(db, QString::fromLatin1(SurfaceDbFormat::kIndexTable), error)) {
            err << path << ": " << error << Qt::endl;
            return -1;
        }
    } else {
        QSqlQuery insert(db);
        insert.prepare(QString::fromLatin1(SurfaceDbFormat::kInsertIndex));
        for (const box_t& box : boxes) {
            insert.bindValue(0, box.id);
            insert.bindValue(1, box.minLat);
            insert.bindValue(2, box.maxLat);
            insert.bindValue(3, box.minLon);
            insert.bindValue(4, box.maxLon);
            if (!insert.exec()) {
                err << path << ": " << insert.lastError().text() << Qt::endl;
                return -1;
            }
        }
    }
    if (!db.commit()) {
        err << path << ": " << db.lastError().text() << Qt::endl;
        return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

// Rectangles of a reader's lookups near chunks: alternately a grid cell of
// the cell lookup (about 20 by 30 m) and the box of a nearest-way search of
// about 100 m.
QList<QVariantList> rectangles(const QList<box_t>& boxes, int count)
{
    QRandomGenerator random(4711);
    QList<QVariantList> result;
    for (int i = 0; i < count; ++i) {
        const box_t& box = boxes[qsizetype(random.bounded(quint32(boxes.size())))];
        const double lat = box.minLat + (box.maxLat - box.minLat) * random.generateDouble();
        const double lon = box.minLon + (box.maxLon - box.minLon) * random.generateDouble();
        const double halfLat = i % 2 ? 0.5 / 5500 : 0.0009;
        const double halfLon = i % 2 ? 0.5 / 3500 : 0.0013;
        result.append({lat - halfLat, lat + halfLat, lon - halfLon, lon + halfLon});
    }
    return result;
}

// Seconds for all rectangles, and a checksum of the ids each one found, which
// must agree between the trees.
double queryTree(const QString& path, const QList<QVariantList>& rects, quint64& found)
{
    CConnection connection(path);
    QSqlQuery query(connection.db());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id FROM chunk_index WHERE maxLat >= ? AND minLat <= ? "
                                 "AND maxLon >= ? AND minLon <= ? ORDER BY id"));
    found = 14695981039346656037ull; // FNV-1a over the ids, a separator per query
    const auto mix = [&found](quint64 value) { found = (found ^ value) * 1099511628211ull; };
    QElapsedTimer timer;
    timer.start();
    for (const QVariantList& rect : rects) {
        for (int i = 0; i < 4; ++i) {
            query.bindValue(i, rect[i]);
        }
        query.exec();
        while (query.next()) {
            mix(quint64(query.value(0).toLongLong()));
        }
        mix(quint64(-1));
    }
    return timer.nsecsElapsed() / 1e9;
}

QStringList firstRow(const QString& path, const QString& sql)
{
    CConnection connection(path);
    QSqlQuery query(connection.db());
    QStringList fields;
    if (query.exec(sql) && query.next()) {
        for (int i = 0; i < query.record().count(); ++i) {
            fields << query.value(i).toString();
        }
    }
    return fields;
}

// Whether the rows of both trees are the same, boxes compared bit for bit.
bool sameRows(const QString& path, const QString& otherPath, qint64& count)
{
    CConnection connection(path);
    CConnection other(otherPath);
    QSqlQuery rows(connection.db());
    QSqlQuery otherRows(other.db());
    rows.setForwardOnly(true);
    otherRows.setForwardOnly(true);
    const QString all = QStringLiteral("SELECT * FROM chunk_index ORDER BY id");
    if (!rows.exec(all) || !otherRows.exec(all)) {
        return false;
    }
    count = 0;
    while (rows.next()) {
        if (!otherRows.next()) {
            return false;
        }
        if (rows.value(0).toLongLong() != otherRows.value(0).toLongLong()) {
            return false;
        }
        for (int i = 1; i < 5; ++i) {
            if (rows.value(i).toDouble() != otherRows.value(i).toDouble()) {
                return false;
            }
        }
        ++count;
    }
    return !otherRows.next();
}

bool checkBuiltTree(const QString& path, const QString& insertedPath, const QList<QVariantList>& rects)
{
    const QStringList hasTree = firstRow(path, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'chunk_index'"));
    if (hasTree != QStringList{QStringLiteral("1")}) {
        return true;
    }
    qint64 rows = 0;
    const bool same = sameRows(path, insertedPath, rows);
    const QStringList check = firstRow(path, QStringLiteral("SELECT rtreecheck('chunk_index')"));
    quint64 builtFound = 0, insertedFound = 0;
    queryTree(path, rects, builtFound);
    queryTree(insertedPath, rects, insertedFound);
    out << "the database's own tree: " << rows << " rows " << (same ? "identical" : "DIFFERENT") << ", rtreecheck " << check.value(0)
        << ", " << rects.size() << " queries " << (builtFound == insertedFound ? "answered the same" : "answered DIFFERENTLY") << Qt::endl;
    return same && check == QStringList{QStringLiteral("ok")} && builtFound == insertedFound;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        err << "usage: rtree_bench DATABASE [QUERIES]" << Qt::endl;
        return 1;
    }
    const int queries = args.size() > 2 ? args[2].toInt() : 20000;
    const QList<box_t> boxes = readBoxes(args[1]);
    if (boxes.isEmpty()) {
        err << args[1] << ": no chunks" << Qt::endl;
        return 1;
    }
    QTemporaryDir dir;
    const QString insertedPath = dir.filePath(QStringLiteral("inserted.sqlite"));
    const QString packedPath = dir.filePath(QStringLiteral("packed.sqlite"));

    const double inserted = writeTree(insertedPath, boxes, false);
    const double packed = writeTree(packedPath, boxes, true);
    if (inserted < 0 || packed < 0) {
        return 1;
    }
    out << boxes.size() << " boxes" << Qt::endl;
    out << "R-tree per insert: " << inserted << " s, " << inserted / boxes.size() * 1e6 << " us a box" << Qt::endl;
    out << "R-tree packed:     " << packed << " s, " << packed / boxes.size() * 1e6 << " us a box" << Qt::endl;
    out << "packed is " << inserted / packed << " times faster" << Qt::endl;

    const QList<QVariantList> rects = rectangles(boxes, queries);
    quint64 insertedFound = 0, packedFound = 0;
    // Best of three rounds, so that the first round's page cache misses and
    // other processes' noise count least.
    double insertedQuery = std::numeric_limits<double>::max();
    double packedQuery = std::numeric_limits<double>::max();
    for (int round = 0; round < 3; ++round) {
        insertedQuery = std::min(insertedQuery, queryTree(insertedPath, rects, insertedFound));
        packedQuery = std::min(packedQuery, queryTree(packedPath, rects, packedFound));
    }
    out << queries << " queries, per-insert tree: " << insertedQuery / queries * 1e6 << " us a query" << Qt::endl;
    out << queries << " queries, packed tree:     " << packedQuery / queries * 1e6 << " us a query" << Qt::endl;
    out << "packed queries take " << packedQuery / insertedQuery << " of the time" << Qt::endl;
    if (insertedFound != packedFound) {
        err << "the trees answer differently" << Qt::endl;
        return 1;
    }
    return checkBuiltTree(args[1], insertedPath, rects) ? 0 : 1;
}
