/*
 * Runs the database tool on several OpenStreetMap extracts and reads each result back through
 * CSurfaceDb. The reader's answers are held against two other sources: an SQL count over the same
 * file, and what osmium tells of the extract itself. The checks that need only the tool come
 * first, so they have run even where osmium is absent and the rest is skipped.
 */
#include "CSurfaceDb.h"
#include "SkipUnlessCi.h"
#include "ToolProcess.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#ifndef BRV_TOOL
// The macro has to expand to a string literal in every build, because extracts() wraps it in
// QStringLiteral.
#define BRV_TOOL ""
#endif

namespace {

// osmium is the independent witness of what an extract holds.
QString osmium(const QStringList& arguments)
{
    const ToolProcess::result_t r = ToolProcess::run(QStringLiteral("osmium"), arguments);
    return r.status == 0 ? r.outText().trimmed() : QString();
}

// "(left,bottom,right,top)" as osmium prints a box.
QRectF osmiumBox(const QString& text)
{
    QString inner = text;
    inner.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    const QStringList parts = inner.split(QLatin1Char(','));
    // "(1.5,42.4,1.8,42.7)" becomes x 1.5, y 42.4 and a size of 0.3 by 0.3, so y grows northwards.
    // Text without exactly four parts, such as the empty result of a failed run, gives a null
    // rectangle.
    if (parts.size() != 4)
        return QRectF();
    const double left = parts[0].toDouble(), bottom = parts[1].toDouble();
    return QRectF(left, bottom, parts[2].toDouble() - left, parts[3].toDouble() - bottom);
}

// Counts the rows with plain SQL, past the reader under test. The result stays -1 if opening or
// querying fails, which tells a failure from an empty table.
qint64 countChunks(const QString& path)
{
    const QString name = QStringLiteral("count-chunks");
    qint64 count = -1;
    {
        // The connection and the query must be destroyed before removeDatabase(), which otherwise
        // finds the connection still in use; hence the inner block.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM chunks")) && query.next())
                count = query.value(0).toLongLong();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}

} // namespace

class TestSurfaceDbData : public QObject
{
    Q_OBJECT

private slots:
    void extracts_data();
    void extracts();
};

void TestSurfaceDbData::extracts_data()
{
    QTest::addColumn<QString>("extract");
    for (const char* file : {"andorra.osm.pbf", "baltimore.osm.pbf", "liechtenstein-2013-08-03.osm.pbf", "london.osm.pbf",
                             "monaco-latest.lz4.osm.pbf", "monaco-latest.osm.pbf"})
        QTest::newRow(file) << QDir(QStringLiteral(BRV_DATA_DIR)).filePath(file);
}

void TestSurfaceDbData::extracts()
{
    QFETCH(QString, extract);
    QVERIFY2(QFileInfo::exists(extract), qPrintable(extract));
    if (QString(BRV_TOOL).isEmpty())
        BRV_SKIP_UNLESS_CI("the brv_surfacedb tool is not part of this build");
    QVERIFY2(QFileInfo::exists(BRV_TOOL), "the brv_surfacedb tool is not built");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("region.surface.sqlite");
    const ToolProcess::result_t built = ToolProcess::run(QStringLiteral(BRV_TOOL), {QStringLiteral("-q"), extract, target});

    // An extract in a compression the tool does not read fails to build,
    // and a reader of the missing file must not create it.
    const bool unsupported = extract.contains(QStringLiteral(".lz4."));
    QCOMPARE(built.status, unsupported ? 1 : 0);
    if (unsupported) {
        const CSurfaceDb db(target);
        QVERIFY(!db.isValid());
        QVERIFY(!QFileInfo::exists(target));
        return;
    }

    // sharedCount() is static, so what an earlier row left is dropped first. Only then does a
    // count of 1 belong to the reader opened here.
    CSurfaceDb::releaseShared({});
    const CSurfaceDb db(target);
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    QCOMPARE(CSurfaceDb::sharedCount(), 1);
    QCOMPARE(db.chunkCount(), countChunks(target));
    QVERIFY(db.chunkCount() > 0);
    QVERIFY(db.created().isValid());
    QVERIFY(qAbs(db.created().secsTo(QDateTime::currentDateTimeUtc())) < 600);

    const QRectF box = db.boundingBox();
    QVERIFY(box.width() > 0 && box.height() > 0);
    QVERIFY(QRegularExpression(R"(^\d+\.\d\d [NS]\.\.\d+\.\d\d [NS], \d+\.\d\d [EW]\.\.\d+\.\d\d [EW]$)")
                .match(CSurfaceDb::areaText(box))
                .hasMatch());

    if (QStandardPaths::findExecutable(QStringLiteral("osmium")).isEmpty())
        BRV_SKIP_UNLESS_CI("osmium is not installed; timestamp and area not cross-checked");
    const QString stamp = osmium({"fileinfo", "-g", "header.option.osmosis_replication_timestamp", extract});
    // An extract without the header option leaves both sides invalid, and two invalid times
    // compare equal.
    const QDateTime expected = stamp.isEmpty() ? QDateTime() : QDateTime::fromString(stamp, Qt::ISODate);
    QCOMPARE(db.osmTimestamp(), expected);

    // The stored area covers road nodes only, so it lies within the box of
    // all nodes of the extract.
    const QRectF nodes = osmiumBox(osmium({"fileinfo", "-e", "-g", "data.bbox", extract}));
    QVERIFY(!nodes.isNull());
    // The margin is one step of the seven decimals that OpenStreetMap coordinates carry. It
    // absorbs the rounding that comes from storing right and top edges as a width and a height.
    const QRectF tolerant = nodes.adjusted(-1e-7, -1e-7, 1e-7, 1e-7);
    QVERIFY2(tolerant.contains(box), qPrintable(CSurfaceDb::areaText(box) + " / " + CSurfaceDb::areaText(nodes)));
    QVERIFY(CSurfaceDb::overlaps(nodes, box));
}

QTEST_GUILESS_MAIN(TestSurfaceDbData)
#include "tst_surfacedbdata.moc"
