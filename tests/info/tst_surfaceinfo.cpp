// brv_surfaceinfo as a process: arguments in; exit status, standard output,
// standard error and the files it writes out. The answers are checked against
// the reader library and against sums and pixels worked out here.

#include "CSurface.h"
#include "CSurfaceDb.h"
#include "SurfaceDbFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <optional>

namespace {

struct run_t
{
    int status = -1;
    QString out;
    QString err;
};

run_t runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Qt Gui, which paints the pictures, warns on standard error when there
    // is no runtime directory of a session; give it one of its own.
    static const QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // The tool chooses the offscreen platform itself when none is set.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    run_t result;
    if (!process.waitForFinished(120000))
        return result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

run_t info(const QStringList& arguments)
{
    return runTool(QStringLiteral(BRV_SURFACEINFO), arguments);
}

// The fixture: a few ways near 47 N, 8 E, one per kind of answer, laid out so
// that none crosses another and the top-left corner (the legend) and the
// bottom edge (scale bar, attribution) of the test picture stay empty.
struct way_t
{
    qint64 id;
    int tag;
    QList<QPair<double, double>> nodes; // latitude, longitude
};

struct tag_t
{
    int id;
    const char* highway;
    const char* surface;
    const char* tracktype;
    const char* footway;
};

const QList<tag_t>& fixtureTags()
{
    static const QList<tag_t> tags{
        {0, "residential", "asphalt", nullptr, nullptr}, {1, "track", nullptr, "grade3", nullptr},
        {2, "path", nullptr, nullptr, nullptr},          {3, "track", nullptr, nullptr, nullptr},
        {4, "cycleway", "compacted", nullptr, nullptr},  {5, "service", nullptr, nullptr, nullptr}, // no chunk uses it
    };
    return tags;
}

// Chunk ids follow the list, from 1.
const QList<way_t>& fixtureChunks()
{
    static const QList<way_t> chunks{
        {100, 0, {{47.001, 8.000}, {47.001, 8.001}, {47.001, 8.002}, {47.001, 8.003}, {47.001, 8.004}}},
        {100, 0, {{47.001, 8.004}, {47.001, 8.006}}},
        {200, 1, {{47.000, 8.010}, {47.002, 8.010}, {47.004, 8.010}}},
        {300, 2, {{47.004, 8.005}, {47.005, 8.007}}},
        {400, 3, {{47.003, 8.000}, {47.003, 8.003}}},
        {500, 4, {{47.000, 8.015}, {47.002, 8.015}}},
        {600, 9, {{47.0055, 8.012}, {47.0055, 8.014}}}, // tag without a row
        {700, 0, {{47.002, 8.013}}}, // one node: no segment
    };
    return chunks;
}

QList<double> degreesOf(const way_t& way)
{
    QList<double> degrees;
    for (const auto& [lat, lon] : way.nodes)
        degrees << lat << lon;
    return degrees;
}

// Writes the fixture in the format's tables with plain SQL.
QString writeFixture(const QString& path)
{
    QStringList statements = SurfaceDbFixture::schema();
    for (const tag_t& tag : fixtureTags()) {
        statements << SurfaceDbFixture::tagRow(tag.id, QString::fromUtf8(tag.highway), QString::fromUtf8(tag.surface),
                                               QString::fromUtf8(tag.tracktype), QString::fromUtf8(tag.footway));
    }
    QList<QByteArray> blobs;
    qint64 id = 0;
    for (const way_t& way : fixtureChunks()) {
        statements += SurfaceDbFixture::chunkRows(++id, way.id, way.tag, degreesOf(way));
        blobs << SurfaceDbFixture::blob(degreesOf(way));
    }
    QHash<QString, QString> meta = SurfaceDbFixture::coverMeta(blobs);
    meta.insert({{QStringLiteral("name"), QStringLiteral("Fixture")},
                 {QStringLiteral("source"), QStringLiteral("fixture.osm.pbf")},
                 {QStringLiteral("osmTimestamp"), QStringLiteral("1700000000")},
                 {QStringLiteral("created"), QStringLiteral("2026-12-22T10:00:00Z")}});
    return SurfaceDbFixture::write(path, statements + SurfaceDbFixture::meta(meta));
}

// What the test knows of a database, read with its own SQL.
struct contents_t
{
    QHash<QString, QString> meta;
    qint64 tagRows = 0;
    qint64 chunkRows = 0;
    QHash<int, CSurface::info_t> infoByTag;
    // length in metres by class and by way type; key -1 for a tag without a row
    QHash<int, double> classLength, wayTypeLength;
    double totalLength = 0.0;
};

// The haversine distance on the sphere of 6371 km, written out here so that
// the sums do not rest on the code under test.
double haversine(double lat1, double lon1, double lat2, double lon2)
{
    const double rad = M_PI / 180.0;
    const double dLat = (lat2 - lat1) * rad, dLon = (lon2 - lon1) * rad;
    const double a = std::pow(std::sin(dLat / 2), 2) + std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::pow(std::sin(dLon / 2), 2);
    return 2 * 6371000.0 * std::asin(std::sqrt(a));
}

contents_t readContents(const QString& path)
{
    contents_t c;
    const QString name = QStringLiteral("contents-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT key, value FROM meta"));
            while (q.next())
                c.meta.insert(q.value(0).toString(), q.value(1).toString());
            q.exec(QStringLiteral("SELECT count(*) FROM tags"));
            c.tagRows = q.next() ? q.value(0).toLongLong() : -1;
            q.exec(QStringLiteral("SELECT count(*) FROM chunks"));
            c.chunkRows = q.next() ? q.value(0).toLongLong() : -1;
            q.exec(QStringLiteral("SELECT id, highway, surface, tracktype, footway FROM tags"));
            while (q.next()) {
                c.infoByTag.insert(q.value(0).toInt(), CSurface::classify({q.value(1).toString(), q.value(2).toString(),
                                                                           q.value(3).toString(), q.value(4).toString()}));
            }
            q.exec(QStringLiteral("SELECT tag, nodes FROM chunks"));
            while (q.next()) {
                const int tag = q.value(0).toInt();
                const QByteArray blob = q.value(1).toByteArray();
                double length = 0;
                for (qsizetype k = 1; k < blob.size() / 8; ++k) {
                    const char* a = blob.constData() + 8 * (k - 1);
                    length += haversine(qFromLittleEndian<qint32>(a) / 1e7, qFromLittleEndian<qint32>(a + 4) / 1e7,
                                        qFromLittleEndian<qint32>(a + 8) / 1e7, qFromLittleEndian<qint32>(a + 12) / 1e7);
                }
                const auto info = c.infoByTag.constFind(tag);
                c.classLength[info == c.infoByTag.cend() ? -1 : int(info->surfaceClass)] += length;
                c.wayTypeLength[info == c.infoByTag.cend() ? -1 : int(info->waytype)] += length;
                c.totalLength += length;
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return c;
}

// The rows "name  km  share" of one length table in the summary.
struct lengthRow_t
{
    double km = 0.0;
    double share = 0.0;
};

QHash<QString, lengthRow_t> lengthTable(const QStringList& lines, const QString& heading)
{
    static const QRegularExpression rowPattern(QStringLiteral("^(.+?)\\s{2,}(\\d+\\.\\d{3})\\s+(\\d+\\.\\d) %$"));
    QHash<QString, lengthRow_t> rows;
    qsizetype i = lines.indexOf(QRegularExpression(heading + QStringLiteral("\\s{2,}.*")));
    if (i < 0)
        return rows;
    for (++i; i < lines.size() && !lines[i].isEmpty(); ++i) {
        const QRegularExpressionMatch m = rowPattern.match(lines[i]);
        if (m.hasMatch())
            rows.insert(m.captured(1), {m.captured(2).toDouble(), m.captured(3).toDouble()});
        else
            rows.insert(lines[i], {-1.0, -1.0});
    }
    return rows;
}

QString summaryValue(const QStringList& lines, const QString& key)
{
    for (const QString& line : lines) {
        if (line.startsWith(key + QStringLiteral("  ")))
            return line.mid(key.size()).trimmed();
    }
    return QStringLiteral("<missing>");
}

QString colourName(const QColor& colour)
{
    return colour.name(QColor::HexRgb).toUpper();
}

// Pixel of a point in the picture of an area, in the tool's projection: the
// area fills the width, its height keeps the ground proportions at the
// middle latitude.
QPoint pixelOf(const QRectF& area, const QSize& size, double lat, double lon)
{
    return QPoint(int(std::floor((lon - area.left()) / area.width() * size.width())),
                  int(std::floor((area.bottom() - lat) / area.height() * size.height())));
}

bool colourNear(const QImage& image, const QPoint& p, const QColor& colour)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (image.rect().contains(q) && image.pixelColor(q) == colour)
                return true;
        }
    }
    return false;
}

QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class tst_SurfaceInfo : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString fixture;
    QString real; // empty when no extract or no builder is at hand

    QString dbFor(const QString& which) { return which == QLatin1String("fixture") ? fixture : real; }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        fixture = dir.filePath(QStringLiteral("Fixture.surface.sqlite"));
        QCOMPARE(writeFixture(fixture), QString());

        const QString extract = QStringLiteral(BRV_DATA_DIR "/andorra.osm.pbf");
        const QString builder = QStringLiteral(BRV_SURFACEDB);
        if (QFileInfo::exists(extract) && !builder.isEmpty() && QFileInfo::exists(builder)) {
            const QString target = dir.filePath(QStringLiteral("Andorra.surface.sqlite"));
            const run_t built = runTool(builder, {QStringLiteral("-q"), extract, target});
            if (built.status == 0)
                real = target;
            else
                qWarning("the builder failed, real-extract rows skip: %s", qPrintable(built.err));
        }
    }

    void summary_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("fixture") << "fixture";
        QTest::newRow("andorra") << "andorra";
    }

    // Counts equal what meta and the tables hold; the lengths equal a sum
    // over the stored segments worked out here, and the shares add up.
    void summary()
    {
        QFETCH(QString, which);
        const QString db = dbFor(which);
        if (db.isEmpty())
            QSKIP("no real extract or builder at hand");
        const contents_t c = readContents(db);
        QVERIFY(c.chunkRows > 0);

        const run_t r = info({db});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
        const QStringList lines = r.out.split(QLatin1Char('\n'));
        QCOMPARE(summaryValue(lines, QStringLiteral("region")), c.meta.value(QStringLiteral("name")));
        QCOMPARE(summaryValue(lines, QStringLiteral("source")), c.meta.value(QStringLiteral("source")));
        QCOMPARE(summaryValue(lines, QStringLiteral("chunks")), c.meta.value(QStringLiteral("chunks")));
        QCOMPARE(summaryValue(lines, QStringLiteral("chunks")), QString::number(c.chunkRows));
        QCOMPARE(summaryValue(lines, QStringLiteral("ways")), c.meta.value(QStringLiteral("ways")));
        QCOMPARE(summaryValue(lines, QStringLiteral("tag combinations")), QString::number(c.tagRows));
        const QDateTime timestamp = QDateTime::fromSecsSinceEpoch(c.meta.value(QStringLiteral("osmTimestamp")).toLongLong(), Qt::UTC);
        QCOMPARE(summaryValue(lines, QStringLiteral("OSM timestamp")), timestamp.toString(Qt::ISODate));
        QCOMPARE(summaryValue(lines, QStringLiteral("built")), c.meta.value(QStringLiteral("created")));
        QVERIFY(summaryValue(lines, QStringLiteral("area")).contains(QStringLiteral(" N..")));

        struct table_t
        {
            QString heading;
            const QHash<int, double>* lengths;
            bool byClass;
            int values;
        };
        for (const table_t& table : {table_t{QStringLiteral("surface class"), &c.classLength, true, 4},
                                     table_t{QStringLiteral("way type"), &c.wayTypeLength, false, 8}}) {
            const QHash<QString, lengthRow_t> rows = lengthTable(lines, table.heading);
            QVERIFY2(rows.contains(QStringLiteral("total")), qPrintable(r.out));
            QCOMPARE(rows.value(QStringLiteral("total")).share, 100.0);
            QVERIFY(std::abs(rows.value(QStringLiteral("total")).km - c.totalLength / 1000) < 0.0015);
            double shares = 0.0;
            for (int v = -1; v < table.values; ++v) {
                const QString name = v < 0           ? QStringLiteral("no data")
                                     : table.byClass ? CSurface::className(CSurface::class_e(v))
                                                     : CSurface::wayTypeName(CSurface::waytype_e(v));
                const double metres = table.lengths->value(v);
                if (v < 0 && metres == 0.0) {
                    QVERIFY(!rows.contains(name));
                    continue;
                }
                QVERIFY2(rows.contains(name), qPrintable(table.heading + QStringLiteral(": ") + name));
                const lengthRow_t row = rows.value(name);
                QVERIFY2(std::abs(row.km - metres / 1000) < 0.0015, qPrintable(name));
                QVERIFY2(std::abs(row.share - 100 * metres / c.totalLength) < 0.051, qPrintable(name));
                shares += row.share;
            }
            // Each printed share is rounded to 0.1.
            QVERIFY2(std::abs(shares - 100.0) <= 0.05 * (table.values + 1), qPrintable(QString::number(shares)));
            QCOMPARE(rows.size(), table.values + 1 + (table.lengths->value(-1) > 0 ? 1 : 0));
        }
    }

    void point_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("radius"); // 0: the default
        QTest::newRow("on the street") << "fixture" << 47.001 << 8.0025 << 0.0;
        QTest::newRow("on the track") << "fixture" << 47.0015 << 8.010 << 0.0;
        QTest::newRow("track without grade") << "fixture" << 47.003 << 8.0015 << 0.0;
        QTest::newRow("on the cycleway") << "fixture" << 47.001 << 8.015 << 0.0;
        QTest::newRow("tag without a row") << "fixture" << 47.0055 << 8.013 << 0.0;
        QTest::newRow("15 m off the track") << "fixture" << 47.0015 << 8.0102 << 0.0;
        QTest::newRow("15 m off, radius 10") << "fixture" << 47.0015 << 8.0102 << 10.0;
        QTest::newRow("60 m off, radius 100") << "fixture" << 47.0015 << 8.0108 << 100.0;
        QTest::newRow("nothing near") << "fixture" << 47.0065 << 8.0085 << 0.0;
        QTest::newRow("far away, south-west") << "fixture" << -33.9 << -70.6 << 0.0;
        QTest::newRow("andorra la vella") << "andorra" << 42.5075 << 1.5218 << 0.0;
        QTest::newRow("andorra, radius 200") << "andorra" << 42.5075 << 1.5218 << 200.0;
        QTest::newRow("andorra, outside") << "andorra" << 42.3 << 1.2 << 0.0;
    }

    // The tool answers what the reader library answers, in text and in JSON.
    void point()
    {
        QFETCH(QString, which);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, radius);
        const QString db = dbFor(which);
        if (db.isEmpty())
            QSKIP("no real extract or builder at hand");

        CSurfaceDb reader(db);
        QVERIFY2(reader.isValid(), qPrintable(reader.errorString()));
        const std::optional<CSurface::info_t> expected[2] = {reader.lookupCell(lat, lon),
                                                             reader.lookupNearest(lat, lon, radius > 0 ? radius : 25.0)};

        QStringList arguments{db, QString::number(lat, 'g', 10), QString::number(lon, 'g', 10)};
        if (radius > 0)
            arguments << QStringLiteral("--radius") << QString::number(radius);

        const run_t json = info(arguments + QStringList{QStringLiteral("--json")});
        QCOMPARE(json.status, 0);
        const QStringList objects = json.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(objects.size(), 2);
        const run_t text = info(arguments);
        QCOMPARE(text.status, 0);
        const QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);

        const char* lookups[2] = {"cell", "nearest"};
        for (int i = 0; i < 2; ++i) {
            const QJsonObject o = QJsonDocument::fromJson(objects[i].toUtf8()).object();
            QCOMPARE(o.value(QStringLiteral("lookup")).toString(), QString::fromLatin1(lookups[i]));
            QCOMPARE(o.value(QStringLiteral("lat")).toDouble(), lat);
            QCOMPARE(o.value(QStringLiteral("lon")).toDouble(), lon);
            QCOMPARE(o.value(QStringLiteral("found")).toBool(), expected[i].has_value());
            // Columns of the text table are two or more blanks apart.
            const QStringList columns = lines[i + 1].split(QRegularExpression(QStringLiteral("\\s{2,}")));
            if (!expected[i]) {
                QVERIFY(!o.contains(QStringLiteral("label")));
                QCOMPARE(columns.value(1), QStringLiteral("no data"));
                continue;
            }
            const QStringList names{CSurface::labelName(expected[i]->label), CSurface::className(expected[i]->surfaceClass),
                                    CSurface::wayTypeName(expected[i]->waytype),
                                    colourName(CSurface::classColor(expected[i]->surfaceClass))};
            QCOMPARE(o.value(QStringLiteral("label")).toString(), names[0]);
            QCOMPARE(o.value(QStringLiteral("class")).toString(), names[1]);
            QCOMPARE(o.value(QStringLiteral("waytype")).toString(), names[2]);
            QCOMPARE(o.value(QStringLiteral("color")).toString(), names[3]);
            QCOMPARE(columns.mid(1), names);
        }
        QCOMPARE(QJsonDocument::fromJson(objects[1].toUtf8()).object().value(QStringLiteral("radius")).toDouble(),
                 radius > 0 ? radius : 25.0);
    }

    void png_data()
    {
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("bbox");
        QTest::addColumn<QList<double>>("background"); // latitude, longitude pairs away from every way
        const QString whole = QStringLiteral("46.999,7.999,47.007,8.017");
        // Cuts the ways of the east and north: read through the index.
        const QString part = QStringLiteral("46.9995,7.9995,47.0045,8.0125");
        QTest::newRow("by class") << "class" << whole << QList<double>{47.0065, 8.0085, 47.002, 8.007, 47.0045, 8.013};
        QTest::newRow("by way type") << "waytype" << whole << QList<double>{47.0065, 8.0085, 47.002, 8.007};
        QTest::newRow("by class, part") << "class" << part << QList<double>{47.002, 8.007, 47.0035, 8.012};
        QTest::newRow("by way type, part") << "waytype" << part << QList<double>{47.002, 8.007};
    }

    // At a pixel of every chunk in the area its colour, away from them the
    // background; the legend lists exactly the colours drawn, and each of
    // them has its swatch in the legend's corner.
    void png()
    {
        QFETCH(QString, by);
        QFETCH(QString, bbox);
        QFETCH(QList<double>, background);
        const bool byClass = by == QLatin1String("class");
        const QStringList edges = bbox.split(QLatin1Char(','));
        const QRectF area(edges[1].toDouble(), edges[0].toDouble(), edges[3].toDouble() - edges[1].toDouble(),
                          edges[2].toDouble() - edges[0].toDouble()); // x = longitude
        const QString out = dir.filePath(QStringLiteral("map-") + by + QStringLiteral(".png"));
        const run_t r = info({fixture, QStringLiteral("--png"), out, QStringLiteral("--by"), by, QStringLiteral("--width"),
                              QStringLiteral("800"), QStringLiteral("--bbox"), bbox});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QImage image(out);
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), 800);
        const double ground = area.width() * std::cos((area.top() + area.height() / 2) * M_PI / 180);
        QCOMPARE(image.height(), int(std::lround(800 * area.height() / ground)));

        const contents_t c = readContents(fixture);
        const QColor noData = CSurface::wayTypeColor(CSurface::waytype_e(-1));
        QSet<QString> drawn;
        qsizetype inArea = 0;
        for (const way_t& chunk : fixtureChunks()) {
            if (chunk.nodes.size() < 2)
                continue;
            QRectF box;
            for (const auto& [lat, lon] : chunk.nodes)
                box |= QRectF(lon, lat, 1e-9, 1e-9);
            if (!box.intersects(area))
                continue;
            ++inArea;
            const auto info = c.infoByTag.constFind(chunk.tag);
            const QColor colour = info == c.infoByTag.cend() ? noData
                                  : byClass                  ? CSurface::classColor(info->surfaceClass)
                                                             : CSurface::wayTypeColor(info->waytype);
            const QString name = info == c.infoByTag.cend() ? QStringLiteral("no data")
                                 : byClass                  ? CSurface::className(info->surfaceClass)
                                                            : CSurface::wayTypeName(info->waytype);
            drawn.insert(colourName(colour) + QStringLiteral("  ") + name);
            const double lat = (chunk.nodes[0].first + chunk.nodes[1].first) / 2;
            const double lon = (chunk.nodes[0].second + chunk.nodes[1].second) / 2;
            const QPoint pixel = pixelOf(area, image.size(), lat, lon);
            if (image.rect().adjusted(2, 2, -2, -2).contains(pixel))
                QVERIFY2(colourNear(image, pixel, colour), qPrintable(QStringLiteral("way %1").arg(chunk.id)));
        }
        for (qsizetype i = 0; i + 1 < background.size(); i += 2)
            QCOMPARE(image.pixelColor(pixelOf(area, image.size(), background[i], background[i + 1])), QColor(Qt::white));

        QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        QCOMPARE(lines.takeFirst(), QStringLiteral("%1: 800 x %2 pixels, %3 chunks").arg(out).arg(image.height()).arg(inArea));
        QSet<QString> legend;
        for (const QString& line : lines)
            legend.insert(line.trimmed());
        QCOMPARE(legend, drawn);

        // The fixture leaves the corner of the legend free of ways.
        const QRect corner(0, 0, 200, 100);
        for (const QString& entry : std::as_const(legend)) {
            const QColor colour(entry.left(7));
            bool found = false;
            for (int y = corner.top(); y <= corner.bottom() && !found; ++y) {
                for (int x = corner.left(); x <= corner.right() && !found; ++x)
                    found = image.pixelColor(x, y) == colour;
            }
            QVERIFY2(found, qPrintable(entry));
        }
    }

    // The whole real database at the default size: every chunk drawn once.
    void pngOfRealDatabase()
    {
        if (real.isEmpty())
            QSKIP("no real extract or builder at hand");
        const QString out = dir.filePath(QStringLiteral("andorra.png"));
        const run_t r = info({real, QStringLiteral("--png"), out});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QImage image(out);
        QCOMPARE(image.width(), 2000);
        const contents_t c = readContents(real);
        QVERIFY2(r.err.startsWith(QStringLiteral("%1: 2000 x %2 pixels, %3 chunks\n").arg(out).arg(image.height()).arg(c.chunkRows)),
                 qPrintable(r.err));
    }

    void geojson_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("bbox"); // empty: the whole database
        QTest::newRow("fixture") << "fixture" << QString();
        QTest::newRow("fixture, box") << "fixture"
                                      << "47.0005,8.0005,47.0035,8.0105";
        QTest::newRow("andorra") << "andorra" << QString();
    }

    // GDAL reads the export: feature count, geometry type and fields; the
    // coordinates are longitude first and equal the stored nodes.
    void geojson()
    {
        QFETCH(QString, which);
        QFETCH(QString, bbox);
        const QString db = dbFor(which);
        if (db.isEmpty())
            QSKIP("no real extract or builder at hand");
        const QString out = dir.filePath(which + QStringLiteral(".geojson"));
        QStringList arguments{db, QStringLiteral("--geojson"), out};
        if (!bbox.isEmpty())
            arguments << QStringLiteral("--bbox") << bbox;
        const run_t r = info(arguments);
        QVERIFY2(r.status == 0, qPrintable(r.err));

        // The chunks of two nodes or more whose exact box meets the area.
        QList<double> box{-90, -180, 90, 180};
        if (!bbox.isEmpty()) {
            box.clear();
            for (const QString& v : bbox.split(QLatin1Char(',')))
                box.append(v.toDouble());
        }
        QHash<qint64, QList<QPair<qint32, qint32>>> expected; // chunk id -> (lon, lat)
        QHash<qint64, qint64> wayOf;
        {
            QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("geojson"));
            sql.setDatabaseName(db);
            QVERIFY(sql.open());
            QSqlQuery q(sql);
            QVERIFY(q.exec(QStringLiteral("SELECT id, way, nodes FROM chunks")));
            while (q.next()) {
                const QByteArray blob = q.value(2).toByteArray();
                QList<QPair<qint32, qint32>> nodes;
                double a = 90, b = -90, cc = 180, d = -180;
                for (qsizetype k = 0; k < blob.size() / 8; ++k) {
                    const qint32 lat = qFromLittleEndian<qint32>(blob.constData() + 8 * k);
                    const qint32 lon = qFromLittleEndian<qint32>(blob.constData() + 8 * k + 4);
                    nodes.append({lon, lat});
                    a = qMin(a, lat / 1e7), b = qMax(b, lat / 1e7), cc = qMin(cc, lon / 1e7), d = qMax(d, lon / 1e7);
                }
                if (nodes.size() >= 2 && b >= box[0] && a <= box[2] && d >= box[1] && cc <= box[3]) {
                    expected.insert(q.value(0).toLongLong(), nodes);
                    wayOf.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
                }
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("geojson"));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(r.err, QStringLiteral("%1: %2 features\n").arg(out).arg(expected.size()));

        QProcess ogr;
        ogr.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-so"), out});
        if (!ogr.waitForStarted())
            QSKIP("ogrinfo (gdal-bin) is not installed");
        QVERIFY(ogr.waitForFinished(60000));
        const QString summary = QString::fromUtf8(ogr.readAllStandardOutput());
        QCOMPARE(ogr.exitCode(), 0);
        QVERIFY2(summary.contains(QStringLiteral("Geometry: Line String")), qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("Feature Count: %1\n").arg(expected.size())), qPrintable(summary));
        // GDAL types the way id as Integer when every id fits 32 bits.
        for (const char* field : {"way: Integer", "highway: String", "surface: String", "tracktype: String", "footway: String",
                                  "label: String", "class: String", "waytype: String", "color: String"}) {
            QVERIFY2(summary.contains(QStringLiteral("\n") + QLatin1String(field)), qPrintable(QLatin1String(field) + summary));
        }

        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject collection = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(collection.value(QStringLiteral("type")).toString(), QStringLiteral("FeatureCollection"));
        const QJsonArray features = collection.value(QStringLiteral("features")).toArray();
        QCOMPARE(features.size(), expected.size());
        for (const QJsonValue& value : features) {
            const QJsonObject feature = value.toObject();
            const qint64 id = feature.value(QStringLiteral("id")).toInteger();
            QVERIFY2(expected.contains(id), qPrintable(QString::number(id)));
            QCOMPARE(feature.value(QStringLiteral("properties")).toObject().value(QStringLiteral("way")).toInteger(), wayOf.value(id));
            const QJsonArray coordinates =
                feature.value(QStringLiteral("geometry")).toObject().value(QStringLiteral("coordinates")).toArray();
            const QList<QPair<qint32, qint32>>& nodes = expected.value(id);
            QCOMPARE(coordinates.size(), nodes.size());
            for (qsizetype k = 0; k < nodes.size(); ++k) {
                const QJsonArray position = coordinates[k].toArray();
                QCOMPARE(std::lround(position[0].toDouble() * 1e7), long(nodes[k].first));
                QCOMPARE(std::lround(position[1].toDouble() * 1e7), long(nodes[k].second));
            }
        }
    }

    // Properties of one known feature of the fixture, null where no tag is.
    void geojsonProperties_data()
    {
        QTest::addColumn<qint64>("chunk");
        QTest::addColumn<QString>("properties");
        QTest::newRow("street") << qint64(1)
                                << R"({"way":100,"highway":"residential","surface":"asphalt","tracktype":null,"footway":null,)"
                                   R"("label":"asphalt","class":"paved","waytype":"street","color":"#546E7A"})";
        QTest::newRow("graded track") << qint64(3)
                                      << R"({"way":200,"highway":"track","surface":null,"tracktype":"grade3","footway":null,)"
                                         R"("label":"unpaved","class":"unpaved","waytype":"forest/field track","color":"#795548"})";
        QTest::newRow("tag without a row") << qint64(7)
                                           << R"({"way":600,"highway":null,"surface":null,"tracktype":null,"footway":null,)"
                                              R"("label":null,"class":null,"waytype":null,"color":null})";
    }

    void geojsonProperties()
    {
        QFETCH(qint64, chunk);
        QFETCH(QString, properties);
        const QString out = dir.filePath(QStringLiteral("properties.geojson"));
        const run_t r = info({fixture, QStringLiteral("--geojson"), out});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray features = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("features")).toArray();
        for (const QJsonValue& value : features) {
            const QJsonObject feature = value.toObject();
            if (feature.value(QStringLiteral("id")).toInteger() == chunk) {
                QCOMPARE(feature.value(QStringLiteral("properties")).toObject(), QJsonDocument::fromJson(properties.toUtf8()).object());
                return;
            }
        }
        QFAIL("no feature of that chunk");
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("arguments"); // DB stands for the fixture, OUT for an output file
        QTest::addColumn<QString>("message");
        QTest::newRow("missing database") << QStringList{"missing.sqlite"} << "missing.sqlite: ";
        QTest::newRow("missing database, png") << QStringList{"missing.sqlite", "--png", "OUT"} << "missing.sqlite: ";
        QTest::newRow("not a database") << QStringList{"NOTDB"} << "Not a surface database: ";
        QTest::newRow("not a database, geojson") << QStringList{"NOTDB", "--geojson", "OUT"} << "Not a surface database: ";
        QTest::newRow("not a database, point") << QStringList{"NOTDB", "47", "8"} << "Not a surface database: ";
        QTest::newRow("bbox min lat above max")
            << QStringList{"DB", "--png", "OUT", "--bbox", "47.1,8,47,8.1"} << "each minimum must lie below its maximum";
        QTest::newRow("bbox min lon above max")
            << QStringList{"DB", "--geojson", "OUT", "--bbox", "47,8.2,47.1,8.1"} << "each minimum must lie below its maximum";
        QTest::newRow("bbox outside the world")
            << QStringList{"DB", "--png", "OUT", "--bbox", "47,8,95,9"} << "latitudes lie from -90 to 90";
        QTest::newRow("bbox past 180") << QStringList{"DB", "--geojson", "OUT", "--bbox", "47,179,48,181"} << "longitudes from -180 to 180";
        QTest::newRow("bbox of three numbers") << QStringList{"DB", "--png", "OUT", "--bbox", "47,8,48"}
                                               << "give minlat,minlon,maxlat,maxlon";
        QTest::newRow("bbox not a number") << QStringList{"DB", "--png", "OUT", "--bbox", "47,8,nan,9"}
                                           << "give minlat,minlon,maxlat,maxlon";
        QTest::newRow("width 0") << QStringList{"DB", "--png", "OUT", "--width", "0"} << "invalid width 0";
        QTest::newRow("width 63") << QStringList{"DB", "--png", "OUT", "--width", "63"} << "invalid width 63";
        QTest::newRow("width 100000") << QStringList{"DB", "--png", "OUT", "--width", "100000"} << "invalid width 100000";
        QTest::newRow("too high a picture") << QStringList{"DB", "--png", "OUT", "--width", "10000", "--bbox", "40,8,60,8.5"}
                                            << "a side may have at most 10000";
        QTest::newRow("unknown colouring") << QStringList{"DB", "--png", "OUT", "--by", "surface"} << "invalid --by value surface";
        QTest::newRow("latitude 91") << QStringList{"DB", "91", "8"} << "invalid latitude 91";
        QTest::newRow("longitude text") << QStringList{"DB", "47", "east"} << "invalid longitude east";
        QTest::newRow("radius 0") << QStringList{"DB", "47", "8", "--radius", "0"} << "invalid radius 0";
        QTest::newRow("radius without point") << QStringList{"DB", "--radius", "5"} << "need a latitude and a longitude";
        QTest::newRow("width without png") << QStringList{"DB", "--geojson", "OUT", "--width", "500"} << "need --png";
        QTest::newRow("output is the database") << QStringList{"DB", "--png", "DB"} << "is the database itself";
    }

    // A clear error line, status 1, and no file left behind.
    void badInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString db = work.filePath(QStringLiteral("Fixture.surface.sqlite"));
        QVERIFY(QFile::copy(fixture, db));
        const QString notDb = work.filePath(QStringLiteral("text.surface.sqlite"));
        QFile text(notDb);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("this is not a database\n");
        text.close();
        const QStringList before = filesIn(work.path());

        for (QString& argument : arguments) {
            if (argument == QLatin1String("DB"))
                argument = db;
            else if (argument == QLatin1String("NOTDB"))
                argument = notDb;
            else if (argument == QLatin1String("OUT"))
                argument = work.filePath(QStringLiteral("out"));
            else if (argument == QLatin1String("missing.sqlite"))
                argument = work.filePath(argument);
        }
        const run_t r = info(arguments);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith(QStringLiteral("error: ")), qPrintable(r.err));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        QCOMPARE(r.out, QString());
        QCOMPARE(filesIn(work.path()), before);

        // An output file from an earlier run stays as it was.
        QFile old(work.filePath(QStringLiteral("out")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier picture");
        old.close();
        QCOMPARE(info(arguments).status, 1);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("an earlier picture"));
        QCOMPARE(filesIn(work.path()).size(), before.size() + 1);
    }

    // An output in a directory that does not exist: a clear error, nothing
    // written.
    void unwritableOutput()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString out = work.filePath(QStringLiteral("missing-dir/map.png"));
        const run_t r = info({fixture, QStringLiteral("--png"), out});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith(QStringLiteral("error: cannot write ") + out), qPrintable(r.err));
        QVERIFY(filesIn(work.path()).isEmpty());
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // a pattern
        QTest::addColumn<QString>("err");
        QTest::newRow("version") << QStringList{"--version"} << 0 << "^brv_surfaceinfo 1\\.23\\.0\\n$"
                                 << "^$";
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--png <file>"
                              << "^$";
        QTest::newRow("no argument") << QStringList{} << 1 << "^Usage: "
                                     << "^$";
        QTest::newRow("two arguments") << QStringList{"DB", "47"} << 1 << "^Usage: "
                                       << "^$";
        QTest::newRow("four arguments") << QStringList{"DB", "47", "8", "9"} << 1 << "^Usage: "
                                        << "^$";
        QTest::newRow("unknown option") << QStringList{"DB", "--colour"} << 1 << "^$"
                                        << "colour";
        // A southern latitude and a western longitude are no options.
        QTest::newRow("negative coordinates") << QStringList{"DB", "-33.9", "-70.6", "--json"} << 0
                                              << "^\\{.*\"lat\":-33\\.9,.*\"lon\":-70\\.6"
                                              << "^$";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        arguments.replaceInStrings(QRegularExpression(QStringLiteral("^DB$")), fixture);
        const run_t r = info(arguments);
        QCOMPARE(r.status, status);
        QVERIFY2(QRegularExpression(out).match(r.out).hasMatch(), qPrintable(r.out));
        QVERIFY2(QRegularExpression(err).match(r.err).hasMatch(), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(tst_SurfaceInfo)
#include "tst_surfaceinfo.moc"
