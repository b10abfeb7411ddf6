#include "CRtreePacker.h"
#include "CSurfaceDbBuilder.h"
#include "SurfaceDbFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QVariant>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>

// A tree written in bulk must answer exactly like one built by inserting the
// same boxes one by one through the virtual table: same stored boxes, same
// query results, and SQLite's own checks must accept it after reopening.

namespace {

struct box_t
{
    qint64 id;
    double minLat;
    double maxLat;
    double minLon;
    double maxLon;
};

const QString kCreateTree = QString::fromLatin1(SurfaceDbFormat::kCreateIndex);
const QString kChunkQuery = QStringLiteral("SELECT id FROM chunk_index WHERE maxLat >= ? AND minLat <= ? AND maxLon >= ? AND minLon <= ? "
                                           "ORDER BY id");
// What a reader of a surface database asks.
const QString kReaderQuery = SurfaceDbFormat::chunkQuery();

// One named connection for the lifetime of the object, removed afterwards.
class CConnection
{
public:
    explicit CConnection(const QString& path)
        : name(QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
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

// Rows of a query as text, doubles with all their digits so that equal text
// means equal bits. A failing statement yields its error as the only row.
QStringList rows(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        return {QStringLiteral("prepare failed: ") + query.lastError().text()};
    }
    for (qsizetype i = 0; i < values.size(); ++i) {
        query.bindValue(int(i), values[i]);
    }
    if (!query.exec()) {
        return {QStringLiteral("exec failed: ") + query.lastError().text()};
    }
    QStringList result;
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i) {
            const QVariant value = query.value(i);
            switch (value.typeId()) {
            case QMetaType::Double: fields << QString::number(value.toDouble(), 'g', 17); break;
            case QMetaType::QByteArray: fields << QString::fromLatin1(value.toByteArray().toHex()); break;
            default: fields << value.toString();
            }
        }
        result << fields.join(u' ');
    }
    return result;
}

bool run(QSqlDatabase db, const QString& sql, QString& error)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        error = query.lastError().text();
        return false;
    }
    return true;
}

bool createTree(QSqlDatabase db, int pageSize, QString& error)
{
    return run(db, QStringLiteral("PRAGMA page_size = %1").arg(pageSize), error) && run(db, kCreateTree, error);
}

bool insertEach(QSqlDatabase db, const QList<box_t>& boxes, QString& error)
{
    QSqlQuery insert(db);
    if (!insert.prepare(QString::fromLatin1(SurfaceDbFormat::kInsertIndex))) {
        error = insert.lastError().text();
        return false;
    }
    for (const box_t& box : boxes) {
        insert.bindValue(0, box.id);
        insert.bindValue(1, box.minLat);
        insert.bindValue(2, box.maxLat);
        insert.bindValue(3, box.minLon);
        insert.bindValue(4, box.maxLon);
        if (!insert.exec()) {
            error = insert.lastError().text();
            return false;
        }
    }
    return true;
}

bool writePacked(QSqlDatabase db, const QList<box_t>& boxes, QString& error)
{
    CRtreePacker packer;
    for (const box_t& box : boxes) {
        packer.add(box.id, box.minLat, box.maxLat, box.minLon, box.maxLon);
    }
    return packer.write(db, QString::fromLatin1(SurfaceDbFormat::kIndexTable), error);
}

// A fresh file holding the boxes, written in one transaction either way.
bool buildFile(const QString& path, int pageSize, const QList<box_t>& boxes, bool packed, QString& error)
{
    CConnection connection(path);
    QSqlDatabase db = connection.db();
    if (!db.isOpen()) {
        error = db.lastError().text();
        return false;
    }
    if (!createTree(db, pageSize, error) || !db.transaction()) {
        return false;
    }
    const bool written = packed ? writePacked(db, boxes, error) : insertEach(db, boxes, error);
    if (!written) {
        db.rollback();
        return false;
    }
    return db.commit();
}

// Latitudes and longitudes where rounding to float and the range ends bite:
// values no float holds exactly, the smallest E7 step, the poles and the
// antimeridian.
const QList<double> kEdgeLats = {-90.0, -89.9999999, -45.1234567, -0.5,    -0.1,       -1e-7,      0.0,
                                 1e-7,  0.1,         1.0 / 3.0,   42.5063, 47.1234567, 89.9999999, 90.0};
const QList<double> kEdgeLons = {-180.0, -179.9999999, -100.0000001, -1.5,   -0.3,        -1e-7,       0.0,
                                 1e-7,   0.3,          2.0 / 3.0,    1.5218, 123.4567891, 179.9999999, 180.0};

QList<box_t> edgeBoxes(int count)
{
    QList<box_t> boxes;
    const qsizetype n = kEdgeLats.size();
    for (int i = 0; i < count; ++i) {
        const double lat1 = kEdgeLats[i % n];
        const double lat2 = kEdgeLats[(i / n) % n];
        const double lon1 = kEdgeLons[(i * 5) % n];
        const double lon2 = kEdgeLons[(i / n + i) % n];
        boxes.append({i + 1, std::min(lat1, lat2), std::max(lat1, lat2), std::min(lon1, lon2), std::max(lon1, lon2)});
    }
    return boxes;
}

// Chunk-sized boxes of E7 coordinates in a small region, ids 1, 2, 3, ... as a
// build gives them.
QList<box_t> localBoxes(int count, QRandomGenerator& random)
{
    QList<box_t> boxes;
    for (int i = 0; i < count; ++i) {
        const qint32 lat = qint32(random.bounded(424000000, 427000000));
        const qint32 lon = qint32(random.bounded(14000000, 18000000));
        const qint32 dLat = qint32(random.bounded(0, 20000));
        const qint32 dLon = qint32(random.bounded(0, 20000));
        boxes.append({i + 1, lat / 1e7, (lat + dLat) / 1e7, lon / 1e7, (lon + dLon) / 1e7});
    }
    return boxes;
}

// Boxes of any size anywhere, arbitrary doubles, ids spread over the signed
// 64-bit range and added out of order.
QList<box_t> worldBoxes(int count, QRandomGenerator& random)
{
    QList<box_t> boxes;
    for (int i = 0; i < count; ++i) {
        const double lat = random.generateDouble() * 180.0 - 90.0;
        const double lon = random.generateDouble() * 360.0 - 180.0;
        const double dLat = random.generateDouble() * random.generateDouble() * 10.0;
        const double dLon = random.generateDouble() * random.generateDouble() * 10.0;
        const qint64 id = (qint64(count - i) * 4294967311LL - 1000000000000000LL) * ((i & 1) ? 1 : -1);
        boxes.append({id, lat, std::min(lat + dLat, 90.0), lon, std::min(lon + dLon, 180.0)});
    }
    return boxes;
}

// Local boxes whose ids come in runs of consecutive ids of every length, 1
// to 5000 (beyond the rows of one rowid statement), with gaps and steps back
// between them; the last run climbs to the largest id, and the next id is
// the smallest, which continues no run.
QList<box_t> runBoxes(int count, QRandomGenerator& random)
{
    QList<box_t> boxes = localBoxes(count, random);
    const qint64 lengths[] = {1, 2, 4097, 3, 5000, 1, 60};
    qint64 next = 1000;
    int i = 0;
    for (int r = 0; i < count; ++r) {
        const qint64 length = lengths[r % std::size(lengths)];
        for (qint64 k = 0; k < length && i < count; ++k, ++i) {
            boxes[i].id = next + k;
        }
        next = r % 2 ? next + length + 17 : next - 50000;
    }
    boxes[count - 3].id = std::numeric_limits<qint64>::max() - 1;
    boxes[count - 2].id = std::numeric_limits<qint64>::max();
    boxes[count - 1].id = std::numeric_limits<qint64>::min();
    return boxes;
}

// The same box over and over: every sort key ties.
QList<box_t> duplicateBoxes(int count)
{
    QList<box_t> boxes;
    for (int i = 0; i < count; ++i) {
        boxes.append({i + 1, 47.1234567, 47.2345678, 8.7654321, 8.8765432});
    }
    return boxes;
}

// Rectangles of all sizes over the boxes' extent, plus every box's own bounds
// as a rectangle, which probes the rounded edges exactly.
QList<QVariantList> rectangles(const QList<box_t>& boxes, int count, QRandomGenerator& random)
{
    double minLat = -90, maxLat = 90, minLon = -180, maxLon = 180;
    if (!boxes.isEmpty()) {
        minLat = maxLat = boxes[0].minLat;
        minLon = maxLon = boxes[0].minLon;
        for (const box_t& box : boxes) {
            minLat = std::min(minLat, box.minLat);
            maxLat = std::max(maxLat, box.maxLat);
            minLon = std::min(minLon, box.minLon);
            maxLon = std::max(maxLon, box.maxLon);
        }
    }
    QList<QVariantList> result;
    for (int i = 0; i < count; ++i) {
        const double scale = std::pow(10.0, -3.0 * random.generateDouble()); // 1 down to 1/1000
        const double height = (maxLat - minLat) * scale * random.generateDouble();
        const double width = (maxLon - minLon) * scale * random.generateDouble();
        const double lat = minLat + (maxLat - minLat - height) * random.generateDouble();
        const double lon = minLon + (maxLon - minLon - width) * random.generateDouble();
        result.append({lat, lat + height, lon, lon + width});
    }
    for (qsizetype i = 0; i < std::min<qsizetype>(boxes.size(), 200); ++i) {
        const box_t& box = boxes[i];
        result.append({box.minLat, box.maxLat, box.minLon, box.maxLon});
        result.append({box.maxLat, box.maxLat, box.maxLon, box.maxLon});
    }
    return result;
}

// Each chunk's box from its node blob: little-endian E7 latitude, longitude
// pairs.
QList<box_t> chunkBoxes(const QSqlDatabase& db)
{
    QList<box_t> boxes;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, nodes FROM chunks ORDER BY id"))) {
        return boxes;
    }
    while (query.next()) {
        const QByteArray nodes = query.value(1).toByteArray();
        qint32 minLat = INT32_MAX, maxLat = INT32_MIN, minLon = INT32_MAX, maxLon = INT32_MIN;
        for (qsizetype k = 0; k < nodes.size() / SurfaceDbFormat::kNodeBytes; ++k) {
            const qint32 lat = SurfaceDbFormat::nodeValue(nodes, k, SurfaceDbFormat::eNodeLat);
            const qint32 lon = SurfaceDbFormat::nodeValue(nodes, k, SurfaceDbFormat::eNodeLon);
            minLat = std::min(minLat, lat);
            maxLat = std::max(maxLat, lat);
            minLon = std::min(minLon, lon);
            maxLon = std::max(maxLon, lon);
        }
        boxes.append({query.value(0).toLongLong(), minLat / 1e7, maxLat / 1e7, minLon / 1e7, maxLon / 1e7});
    }
    return boxes;
}

// A copy of a built database whose chunk_index is made anew, one insert per
// chunk.
bool rebuildByInserts(const QString& built, const QString& copy, QString& error)
{
    QFile::remove(copy);
    if (!QFile::copy(built, copy)) {
        error = QStringLiteral("cannot copy ") + built;
        return false;
    }
    CConnection connection(copy);
    QSqlDatabase db = connection.db();
    const QList<box_t> boxes = chunkBoxes(db);
    if (boxes.isEmpty()) {
        error = QStringLiteral("no chunks in ") + built;
        return false;
    }
    if (!run(db, QStringLiteral("DROP TABLE chunk_index"), error) || !run(db, kCreateTree, error) || !db.transaction()) {
        return false;
    }
    if (!insertEach(db, boxes, error)) {
        db.rollback();
        return false;
    }
    return db.commit();
}

QStringList checksAfterReopen(const QString& path)
{
    CConnection connection(path);
    return rows(connection.db(), QStringLiteral("SELECT rtreecheck('chunk_index')"))
           + rows(connection.db(), QStringLiteral("PRAGMA integrity_check"));
}

} // namespace

class tst_RtreePacker : public QObject
{
    Q_OBJECT

private slots:
    void sameAsInserts_data();
    void sameAsInserts();
    void refuses_data();
    void refuses();
    void builtFromExtract_data();
    void builtFromExtract();
    void leavesAreTiles();
    void sqliteOutOfMemory();

private:
    QTemporaryDir dir;
};

void tst_RtreePacker::sameAsInserts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("depth");

    // 4096-byte pages hold 51 entries a node, 1024-byte pages 39, 512-byte 18.
    QTest::newRow("empty") << "local" << 0 << 4096 << 0;
    QTest::newRow("one box") << "local" << 1 << 4096 << 0;
    QTest::newRow("one full leaf") << "local" << 51 << 4096 << 0;
    QTest::newRow("one past a leaf") << "local" << 52 << 4096 << 1;
    QTest::newRow("full two levels") << "local" << 51 * 51 << 4096 << 1;
    QTest::newRow("one past two levels") << "local" << 51 * 51 + 1 << 4096 << 2;
    QTest::newRow("many local") << "local" << 20000 << 4096 << 2;
    QTest::newRow("world, ids out of order") << "world" << 3000 << 4096 << 2;
    QTest::newRow("edge values") << "edge" << 14 * 14 << 4096 << 1;
    QTest::newRow("edge values repeated") << "edge" << 14 * 14 * 3 << 4096 << 1;
    QTest::newRow("duplicates") << "duplicates" << 120 << 4096 << 1;
    QTest::newRow("runs of consecutive ids") << "runs" << 12000 << 4096 << 2;
    QTest::newRow("1024-byte pages, full leaf") << "local" << 39 << 1024 << 0;
    QTest::newRow("1024-byte pages, one past") << "local" << 40 << 1024 << 1;
    QTest::newRow("512-byte pages, four levels") << "world" << 18 * 18 * 18 + 1 << 512 << 3;
}

void tst_RtreePacker::sameAsInserts()
{
    QFETCH(QString, kind);
    QFETCH(int, count);
    QFETCH(int, pageSize);
    QFETCH(int, depth);
    QVERIFY(dir.isValid());

    QRandomGenerator random(quint32(count) * 7919u + quint32(pageSize));
    const QList<box_t> boxes = kind == "edge"         ? edgeBoxes(count)
                               : kind == "world"      ? worldBoxes(count, random)
                               : kind == "duplicates" ? duplicateBoxes(count)
                               : kind == "runs"       ? runBoxes(count, random)
                                                      : localBoxes(count, random);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
    const QString packedPath = dir.filePath(tag + "-packed.sqlite");
    const QString insertedPath = dir.filePath(tag + "-inserted.sqlite");
    QString error;
    QVERIFY2(buildFile(packedPath, pageSize, boxes, true, error), qPrintable(error));
    QVERIFY2(buildFile(insertedPath, pageSize, boxes, false, error), qPrintable(error));

    const QStringList ok = {QStringLiteral("ok"), QStringLiteral("ok")};
    QCOMPARE(checksAfterReopen(packedPath), ok);
    QCOMPARE(checksAfterReopen(insertedPath), ok);

    CConnection packed(packedPath);
    CConnection inserted(insertedPath);
    const QString all = QStringLiteral("SELECT * FROM chunk_index ORDER BY id");
    const QStringList packedRows = rows(packed.db(), all);
    QCOMPARE(packedRows.size(), count);
    QCOMPARE(packedRows, rows(inserted.db(), all));

    const QStringList root = rows(packed.db(), QStringLiteral("SELECT hex(substr(data, 1, 2)) FROM chunk_index_node WHERE nodeno = 1"));
    QCOMPARE(root, QStringList{QStringLiteral("%1").arg(depth, 4, 16, QLatin1Char('0'))});

    qsizetype hits = 0;
    for (const QVariantList& rect : rectangles(boxes, 2000, random)) {
        const QStringList ids = rows(packed.db(), kChunkQuery, rect);
        QCOMPARE(ids, rows(inserted.db(), kChunkQuery, rect));
        hits += ids.size();
    }
    QVERIFY(count == 0 || hits > 0);
}

void tst_RtreePacker::refuses_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QList<double>>("box");
    QTest::addColumn<bool>("duplicateId");

    const QList<double> good = {1.0, 2.0, 3.0, 4.0};
    QTest::newRow("tree already filled") << "INSERT INTO chunk_index VALUES (100, 0, 1, 0, 1)"
                                         << "chunk_index" << good << false;
    QTest::newRow("no such tree") << ""
                                  << "other_index" << good << false;
    QTest::newRow("latitudes crossed") << ""
                                       << "chunk_index" << QList<double>{2.0, 1.0, 3.0, 4.0} << false;
    QTest::newRow("longitudes crossed") << ""
                                        << "chunk_index" << QList<double>{1.0, 2.0, 4.0, 3.0} << false;
    QTest::newRow("minimum not a number") << ""
                                          << "chunk_index" << QList<double>{qQNaN(), 2.0, 3.0, 4.0} << false;
    QTest::newRow("same id twice") << ""
                                   << "chunk_index" << good << true;
}

// A refused write reports why and, once the caller rolls back, leaves the tree
// as it was.
void tst_RtreePacker::refuses()
{
    QFETCH(QString, setup);
    QFETCH(QString, table);
    QFETCH(QList<double>, box);
    QFETCH(bool, duplicateId);
    QVERIFY(dir.isValid());

    const QString path = dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + ".sqlite");
    QString error;
    QStringList before;
    {
        CConnection connection(path);
        QSqlDatabase db = connection.db();
        QVERIFY2(createTree(db, 4096, error), qPrintable(error));
        QVERIFY2(setup.isEmpty() || run(db, setup, error), qPrintable(error));
        before = rows(db, QStringLiteral("SELECT * FROM chunk_index"));

        CRtreePacker packer;
        for (qint64 id = 1; id <= 60; ++id) {
            packer.add(id, 10.0, 10.5, 20.0, 20.5);
        }
        packer.add(duplicateId ? 7 : 61, box[0], box[1], box[2], box[3]);
        QVERIFY(db.transaction());
        QVERIFY(!packer.write(db, table, error));
        QVERIFY(!error.isEmpty());
        QVERIFY(db.rollback());
    }
    QCOMPARE(checksAfterReopen(path), (QStringList{QStringLiteral("ok"), QStringLiteral("ok")}));
    CConnection reopened(path);
    QCOMPARE(rows(reopened.db(), QStringLiteral("SELECT * FROM chunk_index")), before);
}

void tst_RtreePacker::builtFromExtract_data()
{
    QTest::addColumn<QString>("file");

    QTest::newRow("Monaco") << "monaco-latest.osm.pbf";
    QTest::newRow("Liechtenstein") << "liechtenstein-2013-08-03.osm.pbf";
    QTest::newRow("Andorra") << "andorra.osm.pbf";
    QTest::newRow("Baltimore") << "baltimore.osm.pbf";
    QTest::newRow("London") << "london.osm.pbf";
}

// The tree of a real build answers the reader's query exactly like one made
// by inserting every chunk's box from its nodes.
void tst_RtreePacker::builtFromExtract()
{
    QFETCH(QString, file);
    const QString source = QStringLiteral(BRV_DATA_DIR "/") + file;
    QVERIFY2(QFileInfo::exists(source), qPrintable(source));
    QVERIFY(dir.isValid());

    CSurfaceDbBuilder::options_t options;
    options.source = source;
    options.target = dir.filePath(file + ".surface.sqlite");
    options.name = QStringLiteral("Test");
    CSurfaceDbBuilder builder(options);
    QVERIFY2(builder.build({}, nullptr), qPrintable(builder.error));
    const QString inserted = dir.filePath(file + ".inserted.sqlite");
    QString error;
    QVERIFY2(rebuildByInserts(options.target, inserted, error), qPrintable(error));

    const QStringList ok = {QStringLiteral("ok"), QStringLiteral("ok")};
    QCOMPARE(checksAfterReopen(options.target), ok);

    CConnection built(options.target);
    CConnection reference(inserted);
    const QString all = QStringLiteral("SELECT * FROM chunk_index ORDER BY id");
    const QStringList builtRows = rows(built.db(), all);
    QCOMPARE(builtRows.size(), qsizetype(builder.chunksWritten));
    QCOMPARE(builtRows, rows(reference.db(), all));

    QRandomGenerator random(quint32(builder.chunksWritten));
    qsizetype hits = 0;
    for (const QVariantList& rect : rectangles(chunkBoxes(built.db()), 3000, random)) {
        const QStringList chunks = rows(built.db(), kReaderQuery, rect);
        QCOMPARE(chunks, rows(reference.db(), kReaderQuery, rect));
        hits += chunks.size();
    }
    QVERIFY(hits > 0);
}

// Lookups stay cheap only if each leaf covers a compact patch: a grid of
// cells added in random order must come out as leaves of a few cells each
// way, not as strips or scatter across the whole grid.
void tst_RtreePacker::leavesAreTiles()
{
    QVERIFY(dir.isValid());
    constexpr int kSide = 51; // cells a side: 51 full leaves under the root
    constexpr double kCell = 0.01; // degrees, near the equator so that cells are square
    QList<box_t> boxes;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const double lat = row * kCell;
            const double lon = column * kCell;
            boxes.append({0, lat, lat + kCell / 2, lon, lon + kCell / 2});
        }
    }
    QRandomGenerator random(51);
    std::shuffle(boxes.begin(), boxes.end(), random);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        boxes[i].id = i + 1;
    }
    const QString path = dir.filePath(QStringLiteral("grid.sqlite"));
    QString error;
    QVERIFY2(buildFile(path, 4096, boxes, true, error), qPrintable(error));

    CConnection connection(path);
    QSqlQuery leaves(connection.db());
    QVERIFY(leaves.exec(QStringLiteral("SELECT data FROM chunk_index_node WHERE nodeno <> 1")));
    int count = 0;
    while (leaves.next()) {
        const QByteArray data = leaves.value(0).toByteArray();
        const int entries = qFromBigEndian<quint16>(data.constData() + 2);
        QCOMPARE(entries, kSide);
        const auto coordinate = [&](int entry, int field) {
            const quint32 bits = qFromBigEndian<quint32>(data.constData() + 4 + 24 * entry + 8 + 4 * field);
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return double(value);
        };
        double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
        for (int entry = 0; entry < entries; ++entry) {
            minLat = std::min(minLat, coordinate(entry, 0));
            maxLat = std::max(maxLat, coordinate(entry, 1));
            minLon = std::min(minLon, coordinate(entry, 2));
            maxLon = std::max(maxLon, coordinate(entry, 3));
        }
        // Slices of 7 columns give leaves of about 7 by 7 cells; the 2 columns
        // left over make two leaves of 2 by 26. Never a whole row or column,
        // never cells strewn over the grid.
        const auto cells = [](double span) { return int(std::ceil(span / kCell)); };
        const int height = cells(maxLat - minLat);
        const int width = cells(maxLon - minLon);
        QVERIFY2(height <= 26 && width <= 26 && height * width <= 64,
                 qPrintable(QStringLiteral("leaf of %1 by %2 cells").arg(height).arg(width)));
        ++count;
    }
    QCOMPARE(count, kSide);
}

// SQLite failing an allocation while the tree is written is the builder's
// out-of-memory failure, thrown as for any other allocation, not an error
// text that would blame the tree.
void tst_RtreePacker::sqliteOutOfMemory()
{
    QVERIFY(dir.isValid());
    CConnection connection(dir.filePath(QStringLiteral("nomem.sqlite")));
    QSqlDatabase db = connection.db();
    QString error;
    QVERIFY2(createTree(db, 4096, error), qPrintable(error));
    CRtreePacker packer;
    for (qint64 id = 1; id <= 20000; ++id) {
        packer.add(id, 10.0 + id * 1e-5, 10.0 + id * 1e-5, 20.0, 20.001);
    }
    QVERIFY(db.transaction());
    const sqlite3_int64 previous = sqlite3_hard_heap_limit64(-1);
    // Room for what is open now and little more: the tree's pages do not fit.
    sqlite3_hard_heap_limit64(sqlite3_memory_used() + 256 * 1024);
    bool threw = false;
    try {
        packer.write(db, QStringLiteral("chunk_index"), error);
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    sqlite3_hard_heap_limit64(previous);
    QVERIFY2(threw, qPrintable(error));
    QVERIFY(db.rollback());
}

QTEST_GUILESS_MAIN(tst_RtreePacker)
#include "tst_rtreepacker.moc"
