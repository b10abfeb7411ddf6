// Inputs the fuzz targets found to break the readers, and geometry at the
// edges of the globe that broke the info tool's pictures, each kept as the
// smallest file that showed the fault.

#include "CSurfaceDb.h"
#include "SurfaceDbFixture.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

class TestHostileInput : public QObject
{
    Q_OBJECT

private slots:
    void shortNodeBlobs_data();
    void shortNodeBlobs();
    void foreignTables_data();
    void foreignTables();
    void picturesAtTheEdges_data();
    void picturesAtTheEdges();
};

void TestHostileInput::shortNodeBlobs_data()
{
    QTest::addColumn<QString>("blob");
    QTest::addColumn<int>("values");
    QTest::newRow("NULL") << "NULL" << 0;
    QTest::newRow("no byte") << "x''" << 0;
    QTest::newRow("1 byte") << "x'01'" << 0;
    QTest::newRow("3 bytes") << "x'010203'" << 0;
    QTest::newRow("4 bytes") << "x'01020304'" << 1;
    QTest::newRow("7 bytes") << "x'01020304050607'" << 1;
}

// A chunk whose nodes blob holds less than one whole value: the query returns
// it without nodes, and neither lookup lets it vote or be nearest.
void TestHostileInput::shortNodeBlobs()
{
    QFETCH(QString, blob);
    QFETCH(int, values);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("short.surface.sqlite");
    QStringList statements = SurfaceDbFixture::schema() + SurfaceDbFixture::meta()
                             + QStringList{SurfaceDbFixture::tagRow(0, "residential", "asphalt")}
                             + SurfaceDbFixture::chunkRows(1, 10, 0, {47.0, 8.0, 47.0001, 8.0001});
    statements.append("UPDATE chunks SET nodes = " + blob + " WHERE id = 1");
    QCOMPARE(SurfaceDbFixture::write(path, statements), QString());

    CSurfaceDb db(path);
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    QList<CSurfaceDb::chunk_t> chunks;
    QVERIFY(db.query(46.9, 47.1, 7.9, 8.1, chunks));
    QCOMPARE(chunks.size(), 1);
    QCOMPARE(chunks[0].tag, 0);
    QCOMPARE(chunks[0].nodes.size(), values);
    QVERIFY(!db.lookupCell(47.0, 8.0));
    QVERIFY(!db.lookupNearest(47.0, 8.0, 100));
}

namespace {

// An endless stream of one row over and over: without the schema check,
// reading it never ends (the time-out of the test ends it).
QString endlessView(const QString& name, const QString& columns, const QString& row)
{
    return QStringLiteral("CREATE VIEW %1 AS WITH RECURSIVE r(%2) AS (SELECT %3 UNION ALL SELECT * FROM r) SELECT * FROM r")
        .arg(name, columns, row);
}

QStringList replaced(const QString& table, const QString& statement)
{
    QStringList statements = SurfaceDbFixture::schema();
    statements.removeIf([&](const QString& s) { return s.contains(QStringLiteral(" TABLE %1 ").arg(table)); });
    statements.prepend(statement);
    if (table != QLatin1String("meta"))
        statements += SurfaceDbFixture::meta();
    return statements;
}

} // namespace

void TestHostileInput::foreignTables_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("error");

    const QList<std::tuple<const char*, QStringList, QString>> files = {
        {"meta an endless view", replaced("meta", endlessView("meta", "key, value", "'schema', '1'")), "meta is not a plain table"},
        {"tags an endless view", replaced("tags", endlessView("tags", "id, highway, surface, tracktype, footway", "0, 'path', 1, 2, 3")),
         "tags is not a plain table"},
        {"chunks an endless view", replaced("chunks", endlessView("chunks", "id, way, tag, nodes", "1, 1, 0, x'00'")),
         "chunks is not a plain table"},
        {"chunk_index an endless view",
         replaced("chunk_index", endlessView("chunk_index", "id, minLat, maxLat, minLon, maxLon", "1, 0, 90, 0, 180")),
         "chunk_index is not an R-tree table"},
        {"chunk_index a plain table", replaced("chunk_index", "CREATE TABLE chunk_index (id, minLat, maxLat, minLon, maxLon)"),
         "chunk_index is not an R-tree table"},
        {"meta a virtual table", replaced("meta", "CREATE VIRTUAL TABLE meta USING rtree(id, key, value)"), "meta is not a plain table"},
        {"name in capitals", replaced("meta", endlessView("META", "key, value", "'schema', '1'")), "meta is not a plain table"},
        // Computed on every read; this one makes a value of 100 MB per row.
        {"tags with a computed column",
         replaced("tags", "CREATE TABLE tags (id INTEGER PRIMARY KEY, highway TEXT AS (printf('%.*c', 100000000, 'x')) VIRTUAL, "
                          "surface TEXT, tracktype TEXT, footway TEXT)")
             + QStringList{"INSERT INTO tags (id) VALUES (0)"},
         "tags has computed columns"},
    };
    for (const auto& [name, statements, error] : files) {
        QTest::addRow("%s, full", name) << statements << int(CSurfaceDb::eModeFull) << error;
        QTest::addRow("%s, meta only", name) << statements << int(CSurfaceDb::eModeMetaOnly) << error;
    }
}

// A file that names its tables right but holds something else under a name
// is refused before a row is read, in either mode: a host that lists its
// databases must not hang on one of them.
void TestHostileInput::foreignTables()
{
    QFETCH(QStringList, statements);
    QFETCH(int, mode);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("hostile.surface.sqlite");
    QCOMPARE(SurfaceDbFixture::write(path, statements), QString());

    CSurfaceDb db(path, CSurfaceDb::mode_e(mode));
    QVERIFY(!db.isValid());
    QCOMPARE(db.errorString(), "Not a surface database: " + error);
    QVERIFY(db.metaData().isEmpty());
}

namespace {

using points_t = QList<double>; // latitude, longitude pairs

// A database of one asphalt chunk through the nodes.
QString writeChunk(const QString& path, const points_t& nodes)
{
    const QStringList chunk = SurfaceDbFixture::chunkRows(1, 10, 0, nodes);
    return SurfaceDbFixture::write(path, SurfaceDbFixture::schema() + QStringList{SurfaceDbFixture::tagRow(0, "residential", "asphalt")}
                                             + chunk
                                             + SurfaceDbFixture::meta(SurfaceDbFixture::coverMeta({SurfaceDbFixture::blob(nodes)})));
}

bool writeTrack(const QString& path, const points_t& points)
{
    QByteArray text = "<gpx><trk><name>Edge</name><trkseg>";
    for (qsizetype k = 0; k + 1 < points.size(); k += 2)
        text += QStringLiteral("<trkpt lat=\"%1\" lon=\"%2\"/>").arg(points[k], 0, 'f', 7).arg(points[k + 1], 0, 'f', 7).toUtf8();
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text + "</trkseg></trk></gpx>\n") > 0;
}

// The picture of the chunk's database, with the track over it when there
// is one; a null image when the tool failed.
QImage picture(const QString& dir, const QString& name, const points_t& nodes, const points_t& track)
{
    const QString db = dir + "/" + name + ".surface.sqlite", gpx = dir + "/" + name + ".gpx", png = dir + "/" + name + ".png";
    if (!writeChunk(db, nodes).isEmpty() || (!track.isEmpty() && !writeTrack(gpx, track)))
        return QImage();
    QStringList arguments{db, "--png", png, "--width", "800"};
    if (!track.isEmpty())
        arguments << "--track" << gpx << "--map";
    QProcess tool;
    tool.start(QStringLiteral(BRV_SURFACEINFO), arguments);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        qWarning("%s", tool.readAllStandardError().constData());
        return QImage();
    }
    return QImage(png);
}

// The same picture but for the rounding of antialiased edges: one step of a
// channel apart where coordinates differ by whole turns.
bool alike(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int k = 0; k < x.width(); ++k) {
            if (std::abs(qRed(p[k]) - qRed(q[k])) > 1 || std::abs(qGreen(p[k]) - qGreen(q[k])) > 1
                || std::abs(qBlue(p[k]) - qBlue(q[k])) > 1)
                return false;
        }
    }
    return true;
}

// Where a position lies in the picture of a database, by its world file.
QPoint pixelOf(const QString& worldFile, double lat, double lon)
{
    QFile file(worldFile);
    const QList<QByteArray> lines = file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>();
    if (lines.size() < 6)
        return QPoint(-1, -1);
    const double width = lines[0].toDouble(), height = -lines[3].toDouble();
    const double left = lines[4].toDouble() - width / 2, top = lines[5].toDouble() + height / 2;
    return QPoint(int(std::floor((lon - left) / width)), int(std::floor((top - lat) / height)));
}

} // namespace

void TestHostileInput::picturesAtTheEdges_data()
{
    QTest::addColumn<points_t>("nodes");
    QTest::addColumn<points_t>("track"); // empty: the database's own picture
    QTest::addColumn<points_t>("twinNodes"); // the same elsewhere, drawn alike; empty: none
    QTest::addColumn<points_t>("twinTrack");

    const points_t acrossTheMeridian{60.0, 179.9995, 60.0, -179.9995};
    QTest::newRow("a chunk across the 180th meridian") << acrossTheMeridian << points_t{} << points_t{} << points_t{};
    QTest::newRow("a chunk across the 180th meridian, a track over it")
        << acrossTheMeridian << points_t{60.0002, 179.999, 60.0003, -179.998} << points_t{60.0, -0.0005, 60.0, 0.0005}
        << points_t{60.0002, -0.001, 60.0003, 0.002};
    // The track 300 m off the chunk: only the map shows the asphalt.
    QTest::newRow("a chunk at the north pole, a track beside it")
        << points_t{89.95, 10.0, 89.99, 10.2} << points_t{89.95, 12.0, 89.99, 12.2} << points_t{} << points_t{};
}

// A chunk across the 180th meridian is drawn the short way at both edges of
// a map of the whole turn, never as a line around the globe, and across the
// middle of a map centred on the meridian the same as across the prime
// meridian; the map of a track near a pole is made and shows the chunks.
void TestHostileInput::picturesAtTheEdges()
{
    QFETCH(points_t, nodes);
    QFETCH(points_t, track);
    QFETCH(points_t, twinNodes);
    QFETCH(points_t, twinTrack);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QImage image = picture(dir.path(), "edge", nodes, track);
    QVERIFY(!image.isNull());
    const QColor asphalt = CSurface::classColor(CSurface::eClassPaved);
    if (track.isEmpty()) {
        const QString world = dir.filePath("edge.pgw");
        const QPoint west = pixelOf(world, nodes[0], -179.9999), east = pixelOf(world, nodes[0], 179.9999);
        QCOMPARE(image.pixelColor(west), asphalt);
        QCOMPARE(image.pixelColor(east), asphalt);
        QCOMPARE(image.pixelColor(pixelOf(world, nodes[0], 0.0)), QColor(Qt::white));
    } else if (!twinNodes.isEmpty()) {
        QVERIFY(alike(image, picture(dir.path(), "twin", twinNodes, twinTrack)));
    } else {
        bool shown = false;
        for (int y = 0; y < image.height() && !shown; ++y) {
            for (int x = 0; x < image.width() && !shown; ++x)
                shown = image.pixelColor(x, y) == asphalt;
        }
        QVERIFY(shown);
    }
}

QTEST_GUILESS_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
