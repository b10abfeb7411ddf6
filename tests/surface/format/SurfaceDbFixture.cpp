/*
 * Turns test data into SQL text and runs that text to make one SQLite file. The row functions only
 * build strings, with text, blobs and coordinates quoted by literal(). Nothing reaches the disk
 * until write() runs the collected statements in list order, so the tables must come before the
 * rows that use them. meta() leaves a marker for the chunk count, which write() resolves after the
 * last statement. breakIndexBelowRoot() works on a finished file and edits the stored root of its
 * R-tree.
 */
#include "SurfaceDbFixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtEndian>

#include "SurfaceDbFormat.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace SurfaceDbFixture {

namespace {

// Bounds in degrees. The braces elsewhere fill it by position, so the order minLat, maxLat,
// minLon, maxLon must stay.
struct box_t
{
    double minLat = 0, maxLat = 0, minLon = 0, maxLon = 0;
};

// Bounds over the whole 8-byte groups; a blob without one gets a point box at
// 0/0, which no test reaches by accident.
box_t boxOf(const QByteArray& nodes)
{
    using SurfaceDbFormat::kE7;
    using SurfaceDbFormat::kNodeBytes;
    box_t box;
    // The division drops a trailing partial group: 12 bytes count as one node.
    for (qsizetype i = 0; i < nodes.size() / kNodeBytes; ++i) {
        const double lat = SurfaceDbFormat::nodeValue(nodes, i, SurfaceDbFormat::eNodeLat) / kE7;
        const double lon = SurfaceDbFormat::nodeValue(nodes, i, SurfaceDbFormat::eNodeLon) / kE7;
        // The first node replaces the zeros of the start value; merged with them, a single node at
        // 60/10 would give a box from 0/0 to 60/10.
        box = i == 0 ? box_t{lat, lat, lon, lon}
                     : box_t{std::min(box.minLat, lat), std::max(box.maxLat, lat), std::min(box.minLon, lon), std::max(box.maxLon, lon)};
    }
    return box;
}

// In Qt 6 a QVariant holding a null QString is not itself null, so literal() alone would store an
// empty text instead of NULL.
QString textLiteral(const QString& value)
{
    return value.isNull() ? QStringLiteral("NULL") : literal(value);
}

QString chunkRow(qint64 id, qint64 way, int tag, const QByteArray& nodes)
{
    return QStringLiteral("INSERT INTO chunks (id, way, tag, nodes) VALUES (%1, %2, %3, %4)").arg(id).arg(way).arg(tag).arg(literal(nodes));
}

QString indexRow(qint64 id, const box_t& box)
{
    // The id must equal that of the chunks row, which is how the callers pair the two.
    return QStringLiteral("INSERT INTO chunk_index (id, minLat, maxLat, minLon, maxLon) VALUES (%1, %2, %3, %4, %5)")
        .arg(id)
        .arg(literal(box.minLat), literal(box.maxLat), literal(box.minLon), literal(box.maxLon));
}

} // namespace

QStringList schema()
{
    QStringList statements;
    for (const char* statement : SurfaceDbFormat::kCreateTables)
        statements << QString::fromLatin1(statement);
    return statements;
}

// The "chunks" value of meta() that write() replaces by the rows of chunks.
constexpr const char* kCountedRows = "(rows)";

QStringList meta(const QHash<QString, QString>& overrides)
{
    using namespace SurfaceDbFormat;
    std::array<QString, eMetaCount> defaults;
    defaults[eMetaSchema] = QString::number(kSchemaVersion);
    defaults[eMetaName] = QStringLiteral("Testland");
    defaults[eMetaSource] = QStringLiteral("testland.osm.pbf");
    defaults[eMetaOsmTimestamp] = QStringLiteral("1700000000");
    defaults[eMetaCreated] = QStringLiteral("2024-05-01T12:00:00Z");
    defaults[eMetaMinLat] = QStringLiteral("47.0000000");
    defaults[eMetaMaxLat] = QStringLiteral("48.5000000");
    defaults[eMetaMinLon] = QStringLiteral("7.2500000");
    defaults[eMetaMaxLon] = QStringLiteral("9.1000000");
    defaults[eMetaWays] = QStringLiteral("1");
    // Stays in the row unless overridden; write() looks for exactly this text, so a wrong count
    // given by a test is kept.
    defaults[eMetaChunks] = QLatin1String(kCountedRows);
    QStringList rows;
    for (int key = 0; key < eMetaCount; ++key) {
        // A key missing from overrides falls back to the default, while one present with a null
        // QString yields null and so no row. Keys of overrides that metaKey() does not name are
        // ignored.
        const QString value = overrides.value(metaKey(metaKey_e(key)), defaults[key]);
        if (!value.isNull())
            rows << QStringLiteral("INSERT INTO meta (key, value) VALUES (%1, %2)").arg(literal(metaKey(metaKey_e(key))), literal(value));
    }
    return rows;
}

// A blob without a whole group still takes part with its point at 0/0 and stretches the box to
// there. An empty list gives a box of zeros and counts of 0.
QHash<QString, QString> coverMeta(const QList<QByteArray>& blobs)
{
    using namespace SurfaceDbFormat;
    box_t all;
    for (qsizetype i = 0; i < blobs.size(); ++i) {
        const box_t box = boxOf(blobs[i]);
        all = i == 0 ? box
                     : box_t{std::min(all.minLat, box.minLat), std::max(all.maxLat, box.maxLat), std::min(all.minLon, box.minLon),
                             std::max(all.maxLon, box.maxLon)};
    }
    // Seven decimals keep each E7 step: one unit is 0.0000001 degree.
    return {
        {metaKey(eMetaMinLat), QString::number(all.minLat, 'f', 7)}, {metaKey(eMetaMaxLat), QString::number(all.maxLat, 'f', 7)},
        {metaKey(eMetaMinLon), QString::number(all.minLon, 'f', 7)}, {metaKey(eMetaMaxLon), QString::number(all.maxLon, 'f', 7)},
        {metaKey(eMetaWays), QString::number(blobs.size())},         {metaKey(eMetaChunks), QString::number(blobs.size())},
    };
}

QString tagRow(const QVariant& id, const QString& highway, const QString& surface, const QString& tracktype, const QString& footway)
{
    // One arg() call with all the values replaces the markers in a single pass, so a "%1" inside a
    // tag's text is not filled in.
    return QStringLiteral("INSERT INTO tags (id, highway, surface, tracktype, footway) VALUES (%1, %2, %3, %4, %5)")
        .arg(literal(id), textLiteral(highway), textLiteral(surface), textLiteral(tracktype), textLiteral(footway));
}

QByteArray blob(const QList<double>& nodes)
{
    QByteArray bytes;
    for (const double degrees : nodes) {
        char e7[4];
        // Rounds because the product can fall just below the whole number; 0.5 degrees becomes
        // 5000000, stored as 40 4b 4c 00. Latitudes such as 95 can be stored, but beyond about
        // 214.7 degrees a value no longer fits in 32 bits.
        qToLittleEndian<qint32>(qint32(std::lround(degrees * SurfaceDbFormat::kE7)), e7);
        bytes.append(e7, sizeof e7);
    }
    return bytes;
}

QStringList chunkRows(qint64 id, qint64 way, int tag, const QList<double>& nodes)
{
    double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
    for (qsizetype i = 0; i + 1 < nodes.size(); i += 2) {
        minLat = std::min(minLat, nodes[i]);
        maxLat = std::max(maxLat, nodes[i]);
        minLon = std::min(minLon, nodes[i + 1]);
        maxLon = std::max(maxLon, nodes[i + 1]);
    }
    // An odd last value has no partner and is left out of the blob as it is of the box: five
    // values store two nodes.
    return {chunkRow(id, way, tag, blob(nodes.mid(0, nodes.size() / 2 * 2))), indexRow(id, {minLat, maxLat, minLon, maxLon})};
}

QStringList blobRows(qint64 id, qint64 way, int tag, const QByteArray& nodes)
{
    return {chunkRow(id, way, tag, nodes), indexRow(id, boxOf(nodes))};
}

QString literal(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: return QString::number(value.toLongLong());
    // 17 significant digits bring back the same double when the text is read.
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QByteArray: return QStringLiteral("x'%1'").arg(QString::fromLatin1(value.toByteArray().toHex()));
    // Doubling the quotes keeps them inside the text: O'Hara becomes 'O''Hara'. Types without a
    // case above, bool among them, end up as text too.
    default: return QLatin1Char('\'') + value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
}

QString write(const QString& path, const QStringList& statements)
{
    QFile::remove(path);
    // A name of its own per call, since adding a connection under a name in use replaces that
    // connection.
    const QString name = QStringLiteral("fixture-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            db.transaction();
            QSqlQuery query(db);
            for (const QString& statement : statements) {
                // The first failure ends the run and leads to the rollback below, so no statement
                // before it leaves rows behind.
                if (!query.exec(statement)) {
                    failure = statement + QStringLiteral(": ") + query.lastError().text();
                    break;
                }
            }
            // A file without these tables keeps what it has; a view named
            // chunks may never end.
            if (failure.isEmpty())
                query.exec(QStringLiteral("UPDATE meta SET value = (SELECT count(*) FROM chunks) WHERE key = 'chunks' AND value = '%1' "
                                          "AND (SELECT type FROM sqlite_master WHERE name = 'chunks') = 'table'")
                               .arg(QLatin1String(kCountedRows)));
            query.finish();
            if (failure.isEmpty())
                db.commit();
            else
                db.rollback();
            db.close();
        }
    }
    // Must follow the inner block: the connection may be removed only once the QSqlDatabase and
    // QSqlQuery using it are destroyed.
    QSqlDatabase::removeDatabase(name);
    return failure;
}

QString breakIndexBelowRoot(const QString& path)
{
    const QString name = QStringLiteral("fixture-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (!db.open()) {
            failure = db.lastError().text();
        } else if (!query.exec(QStringLiteral("SELECT data FROM chunk_index_node WHERE nodeno = 1")) || !query.next()) {
            // A missing row is no SQL error, so the added text keeps the result from being empty.
            failure = query.lastError().text() + QStringLiteral(" (no root node)");
        } else {
            QByteArray root = query.value(0).toByteArray();
            query.finish();
            // SQLite starts the root with two big-endian 16-bit numbers, the tree's depth and the
            // count of entries.
            const int depth = root.size() >= 4 ? qFromBigEndian<quint16>(root.constData()) : 0;
            const int entries = root.size() >= 4 ? qFromBigEndian<quint16>(root.constData() + 2) : 0;
            // Each entry of an inner node: the child's number, then its box.
            constexpr int kEntryBytes = 24;
            // The size check keeps writes inside the blob: two entries need 4 + 48 = 52 bytes.
            // Only the first 8 bytes of each entry change, to numbers from 2^40 up, and its box
            // stays.
            for (int i = 0; i < entries && 4 + kEntryBytes * (i + 1) <= root.size(); ++i)
                qToBigEndian<qint64>((qint64(1) << 40) + i, root.data() + 4 + kEntryBytes * i);
            query.prepare(QStringLiteral("UPDATE chunk_index_node SET data = ? WHERE nodeno = 1"));
            query.addBindValue(root);
            // At depth 0 the root is a leaf whose entries hold row ids, not child nodes, so the
            // changed copy is not written back.
            if (depth == 0)
                failure = QStringLiteral("the index has no node below its root");
            else if (!query.exec())
                failure = query.lastError().text();
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return failure;
}

QString writeDefault(const QString& path, const QStringList& tagRows)
{
    // Without chunk statements among tagRows, "chunks" becomes 0 while "ways" keeps its default of
    // 1.
    return write(path, schema() + meta() + tagRows);
}

} // namespace SurfaceDbFixture
