/*
 * Composes surface databases as lists of SQL text and runs them. schema(), meta(), tagRow() and
 * chunkRows() only return statements and touch no file; values of tags and meta pass through
 * literal() to become SQL. write() then executes a finished list in its given order, so the schema
 * has to precede the rows. Since everything is text until then, a test can also put in rows that
 * are deliberately malformed.
 */
#include "SurfaceDbFixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <cmath>

namespace SurfaceDbFixture {

QStringList schema()
{
    return {
        QStringLiteral("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT)"),
        QStringLiteral("CREATE TABLE tags (id INTEGER PRIMARY KEY, highway TEXT, surface TEXT, tracktype TEXT, footway TEXT)"),
        QStringLiteral("CREATE TABLE chunks (id INTEGER PRIMARY KEY, way INTEGER, tag INTEGER, nodes BLOB)"),
        QStringLiteral("CREATE VIRTUAL TABLE chunk_index USING rtree(id, minLat, maxLat, minLon, maxLon)"),
    };
}

QStringList meta(const QHash<QString, QString>& overrides)
{
    // A list rather than a hash keeps the rows in a fixed order. Only these keys are looked up, so
    // an override with another key has no effect; such a row needs a statement of its own.
    const QList<QPair<QString, QString>> defaults{
        {QStringLiteral("schema"), QStringLiteral("1")},
        {QStringLiteral("name"), QStringLiteral("Testland")},
        {QStringLiteral("source"), QStringLiteral("testland.osm.pbf")},
        {QStringLiteral("osmTimestamp"), QStringLiteral("1700000000")},
        {QStringLiteral("created"), QStringLiteral("2024-05-01T12:00:00Z")},
        {QStringLiteral("minLat"), QStringLiteral("47.0000000")},
        {QStringLiteral("maxLat"), QStringLiteral("48.5000000")},
        {QStringLiteral("minLon"), QStringLiteral("7.2500000")},
        {QStringLiteral("maxLon"), QStringLiteral("9.1000000")},
        {QStringLiteral("ways"), QStringLiteral("1")},
        {QStringLiteral("chunks"), QStringLiteral("1")},
    };
    QStringList rows;
    for (const auto& [key, fallback] : defaults) {
        const QString value = overrides.value(key, fallback);
        if (!value.isNull())
            rows << QStringLiteral("INSERT INTO meta (key, value) VALUES (%1, %2)").arg(literal(key), literal(value));
    }
    return rows;
}

QString tagRow(const QVariant& id, const QString& highway, const QString& surface, const QString& tracktype, const QString& footway)
{
    // One arg() call with all values replaces the markers in a single pass, so a tag value that
    // itself contains %2 comes through unchanged.
    return QStringLiteral("INSERT INTO tags (id, highway, surface, tracktype, footway) VALUES (%1, %2, %3, %4, %5)")
        .arg(literal(id), literal(highway), literal(surface), literal(tracktype), literal(footway));
}

QStringList chunkRows(qint64 id, qint64 way, int tag, const QList<double>& nodes)
{
    QString blob;
    // The bounds start crossed so that the first node sets them. With no complete pair they stay
    // crossed, 90 above -90, and the rtree table refuses the row.
    double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
    // A last value without a partner is ignored.
    for (qsizetype i = 0; i + 1 < nodes.size(); i += 2) {
        for (const double degrees : {nodes[i], nodes[i + 1]}) {
            // Going through the signed type keeps the two's complement bits of negative degrees,
            // and the unsigned one makes the shifts below plain. The lowest byte goes first: 47.0
            // is 470000000, hex 1c03a180, and is written as 80a1031c.
            const quint32 e7 = quint32(qint32(std::lround(degrees * 1e7)));
            for (int byte = 0; byte < 4; ++byte)
                blob += QStringLiteral("%1").arg((e7 >> (8 * byte)) & 0xff, 2, 16, QLatin1Char('0'));
        }
        // The box takes the degrees as given, not as rounded for the blob. The two agree only for
        // coordinates of at most seven decimals.
        minLat = std::min(minLat, nodes[i]);
        maxLat = std::max(maxLat, nodes[i]);
        minLon = std::min(minLon, nodes[i + 1]);
        maxLon = std::max(maxLon, nodes[i + 1]);
    }
    // Chained arg() calls would also replace markers inside earlier values, but numbers and hex
    // digits contain none. The 17 digits below bring each double back exactly.
    return {
        QStringLiteral("INSERT INTO chunks (id, way, tag, nodes) VALUES (%1, %2, %3, x'%4')").arg(id).arg(way).arg(tag).arg(blob),
        QStringLiteral("INSERT INTO chunk_index (id, minLat, maxLat, minLon, maxLon) VALUES (%1, %2, %3, %4, %5)")
            .arg(id)
            .arg(minLat, 0, 'g', 17)
            .arg(maxLat, 0, 'g', 17)
            .arg(minLon, 0, 'g', 17)
            .arg(maxLon, 0, 'g', 17),
    };
}

QString literal(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: return QString::number(value.toLongLong());
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', 17);
    // Bytes become a blob literal, not quoted text.
    case QMetaType::QByteArray: return QStringLiteral("x'%1'").arg(QString::fromLatin1(value.toByteArray().toHex()));
    // A quote inside the text is doubled, as SQL requires: it's becomes 'it''s'.
    default: return QLatin1Char('\'') + value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
}

QString write(const QString& path, const QStringList& statements)
{
    QFile::remove(path);
    // A fresh name keeps this connection apart from any other the test has open.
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
                if (!query.exec(statement)) {
                    // The statement goes in front of the error, as the SQLite message alone may
                    // not tell which one of a long list failed. The rest are not run.
                    failure = statement + QStringLiteral(": ") + query.lastError().text();
                    break;
                }
            }
            // Resets the last statement, which could otherwise still be reading when the
            // transaction ends.
            query.finish();
            if (failure.isEmpty())
                db.commit();
            else
                db.rollback();
            db.close();
        }
    }
    // Only possible here, after the block above has destroyed the query and the database handle.
    QSqlDatabase::removeDatabase(name);
    return failure;
}

QString writeDefault(const QString& path, const QStringList& tagRows)
{
    // No chunks are added, so a test that looks up nodes has to append chunkRows() and call
    // write() itself.
    return write(path, schema() + meta() + tagRows);
}

} // namespace SurfaceDbFixture
