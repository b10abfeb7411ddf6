// brv_surfaceinfo --track as a process: the table, the JSON object, the CSV
// rows and the profile picture for a track over a small database with known
// answers, and the refused command lines, which write nothing.

#include "CSurfaceDb.h"
#include "CSurfaceProfile.h"
#include "LookupFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace LookupFixture;

namespace {

struct run_t
{
    int status = -1;
    QString out;
    QString err;
};

run_t info(const QStringList& arguments)
{
    QProcess process;
    // The tool finds its platform and keeps Qt's remarks off standard error
    // by itself, with or without a session.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(BRV_SURFACEINFO), arguments);
    run_t result;
    if (!process.waitForFinished(120000))
        return result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

const QList<tag_t> kTags = {
    {0, "residential", "asphalt", {}, {}},
    {1, "track", "gravel", {}, {}},
};
const plane_t kPlane{{60.0, 10.0}};
constexpr double kBoundary = 10.05; // one step, and the centimetres of stored positions

QList<chunk_t> fixtureChunks()
{
    QList<chunk_t> chunks;
    for (double east = 0; east < 1500; east += 100) {
        const int tag = east < 1000 ? 0 : 1;
        chunks.append({chunks.size() + 1, tag, blob({kPlane.at(0, east), kPlane.at(0, east + 50), kPlane.at(0, east + 100)})});
    }
    return chunks;
}

QString trkpt(double north, double east)
{
    const point_t p = kPlane.at(north, east);
    return QStringLiteral("<trkpt lat=\"%1\" lon=\"%2\"/>").arg(p.lat, 0, 'f', 7).arg(p.lon, 0, 'f', 7);
}

// 1 km of asphalt, 500 m of gravel, and apart from them 200 m far from both.
QByteArray trackGpx()
{
    return ("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
            "<trk><name>Test ride</name><trkseg>"
            + trkpt(0, 0) + trkpt(0, 1000) + trkpt(0, 1500) + "</trkseg><trkseg>" + trkpt(500, 0) + trkpt(500, 200)
            + "</trkseg></trk></gpx>\n")
        .toUtf8();
}

QStringList filesIn(const QString& path)
{
    return QDir(path).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

QByteArray gpx(const QList<point_t>& points)
{
    QByteArray text = "<gpx><trk><name>Edge</name><trkseg>";
    for (const point_t& p : points)
        text += QStringLiteral("<trkpt lat=\"%1\" lon=\"%2\"/>").arg(p.lat, 0, 'f', 7).arg(p.lon, 0, 'f', 7).toUtf8();
    return text + "</trkseg></trk></gpx>\n";
}

// Every colour a class or a way type is drawn in.
QList<QColor> keyColours()
{
    QList<QColor> colours;
    for (int k = 0; k < 8; ++k)
        colours << CSurface::classColor(CSurface::class_e(k)) << CSurface::wayTypeColor(CSurface::waytype_e(k));
    return colours;
}

// The same picture but for the rounding of antialiased edges: one step of a
// channel apart where coordinates differ by whole turns.
bool alike(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) > 1 || std::abs(p.green() - q.green()) > 1 || std::abs(p.blue() - q.blue()) > 1)
                return false;
        }
    }
    return true;
}

bool hasColour(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

} // namespace

class TestSurfaceInfoTrack : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString db;
    QString track;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        db = dir.filePath("Track.surface.sqlite");
        const QString error = write(db, kTags, fixtureChunks());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        track = dir.filePath("ride.gpx");
        QVERIFY(writeFile(track, trackGpx()));
    }

    void json()
    {
        const run_t r = info({db, "--track", track, "--json", "--step", "5", "--radius", "30"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out.count('\n'), 1);
        const QJsonObject object = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(object.value("track").toString(), track);
        QCOMPARE(object.value("step").toDouble(), 5.0);
        QCOMPARE(object.value("radius").toDouble(), 30.0);
        QCOMPARE_LT(std::abs(object.value("length").toDouble() - 1700.0), 0.2);

        const CSurface::info_t asphalt = infoOf(kTags[0]), gravel = infoOf(kTags[1]);
        const QJsonObject classes = object.value("classes").toObject();
        QCOMPARE(classes.keys(),
                 QStringList({"no data", CSurface::className(asphalt.surfaceClass), CSurface::className(gravel.surfaceClass)}));
        QCOMPARE_LT(std::abs(classes.value(CSurface::className(asphalt.surfaceClass)).toDouble() - 1000.0), kBoundary);
        QCOMPARE_LT(std::abs(classes.value(CSurface::className(gravel.surfaceClass)).toDouble() - 500.0), kBoundary);
        QCOMPARE_LT(std::abs(classes.value("no data").toDouble() - 200.0), 0.2);
        const QJsonObject waytypes = object.value("waytypes").toObject();
        QCOMPARE_LT(std::abs(waytypes.value(CSurface::wayTypeName(gravel.waytype)).toDouble() - 500.0), kBoundary);
        const QJsonObject labels = object.value("labels").toObject();
        QCOMPARE_LT(std::abs(labels.value(CSurface::labelName(asphalt.label)).toDouble() - 1000.0), kBoundary);

        const QJsonArray stretches = object.value("stretches").toArray();
        QCOMPARE(stretches.size(), 3);
        QCOMPARE(stretches[0].toObject().value("class").toString(), CSurface::className(asphalt.surfaceClass));
        QCOMPARE(stretches[1].toObject().value("class").toString(), CSurface::className(gravel.surfaceClass));
        QCOMPARE(stretches[2].toObject().value("class").toString(), "no data");
        QCOMPARE_LT(std::abs(stretches[1].toObject().value("from").toDouble() - 1000.0), kBoundary);
        QCOMPARE(stretches[1].toObject().value("to").toDouble(), stretches[2].toObject().value("from").toDouble());
    }

    void table()
    {
        const run_t r = info({db, "--track", track});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
        const QStringList lines = r.out.split('\n');
        QVERIFY2(lines.contains("length    1.700 km"), qPrintable(r.out));
        // The one stretch that is not paved lies between 1 and 1.5 km; the
        // far polyline follows as a stretch without data.
        const qsizetype heading = lines.indexOf(QRegularExpression("^from \\(km\\) +to \\(km\\) +not paved$"));
        QVERIFY2(heading > 0, qPrintable(r.out));
        const QStringList semi = lines.value(heading + 1).split(' ', Qt::SkipEmptyParts);
        QCOMPARE(semi.size(), 3);
        QCOMPARE_LT(std::abs(semi[0].toDouble() - 1.0), kBoundary / 1000);
        QCOMPARE_LT(std::abs(semi[1].toDouble() - 1.5), kBoundary / 1000);
        QCOMPARE(semi[2], CSurface::className(infoOf(kTags[1]).surfaceClass));
        QCOMPARE(lines.value(heading + 2).split(' ', Qt::SkipEmptyParts), QStringList({semi[1], "1.700", "no", "data"}));
        QCOMPARE(lines.value(heading + 3), QString());
        const qsizetype noData = lines.indexOf(QRegularExpression("^no data +0\\.200 +11\\.8 %$"));
        QVERIFY2(noData > 0, qPrintable(r.out));
    }

    void csvRows()
    {
        QTemporaryDir work;
        const QString csv = work.filePath("ride.csv");
        const run_t r = info({db, "--track", track, "--csv", csv, "--json"});
        QCOMPARE(r.status, 0);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList rows = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.value(0), "distance,lat,lon,lookup,label,class,waytype");
        // 150 samples on the ways, 20 apart from them.
        QCOMPARE(rows.size(), 1 + 170);
        const CSurface::info_t asphalt = infoOf(kTags[0]);
        QCOMPARE(rows[1].split(','),
                 QStringList({"5.0", "60.0000000", QString::number(kPlane.at(0, 5).lon, 'f', 7), "cell", CSurface::labelName(asphalt.label),
                              CSurface::className(asphalt.surfaceClass), CSurface::wayTypeName(asphalt.waytype)}));
        QCOMPARE(rows.last().split(','), QStringList({"1695.0", QString::number(kPlane.at(500, 195).lat, 'f', 7),
                                                      QString::number(kPlane.at(500, 195).lon, 'f', 7), "none", "", "", ""}));
        double last = 0;
        for (qsizetype i = 1; i < rows.size(); ++i) {
            const double distance = rows[i].section(',', 0, 0).toDouble();
            QVERIFY(distance > last);
            last = distance;
        }
    }

    void picture_data()
    {
        QTest::addColumn<bool>("map");
        QTest::newRow("bands") << false;
        QTest::newRow("bands under the map") << true;
    }

    void picture()
    {
        QFETCH(bool, map);
        QTemporaryDir work;
        const QString png = work.filePath("ride.png");
        QStringList arguments{db, "--track", track, "--png", png, "--width", "800"};
        if (map)
            arguments.append("--map");
        const run_t r = info(arguments);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.startsWith(png + ": "), qPrintable(r.err));
        const QImage image(png);
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), 800);
        // Below a map as wide as the picture and at least a third as high.
        if (map)
            QCOMPARE_GT(image.height(), 800 / 3 + 100);
        else
            QCOMPARE_LT(image.height(), 800 / 3);
        const CSurface::info_t asphalt = infoOf(kTags[0]), gravel = infoOf(kTags[1]);
        for (const QColor& colour : {CSurface::classColor(asphalt.surfaceClass), CSurface::classColor(gravel.surfaceClass),
                                     CSurface::wayTypeColor(asphalt.waytype), CSurface::wayTypeColor(gravel.waytype)})
            QVERIFY2(hasColour(image, colour), qPrintable(colour.name()));
        QCOMPARE(filesIn(work.path()), QStringList{"ride.png"});
    }

    // Below the map, each band shows the far line's 200 m without data in a
    // pattern of none of the colours of a class or a way type, not in the
    // colour of "unknown" as before.
    void noDataInTheBands()
    {
        QTemporaryDir work;
        const QString png = work.filePath("ride.png");
        const run_t r = info({db, "--track", track, "--png", png, "--width", "800"});
        QCOMPARE(r.status, 0);
        const QImage image(png);
        QVERIFY(!image.isNull());
        const CSurface::info_t asphalt = infoOf(kTags[0]);
        const QColor ink(33, 33, 33);
        const int x = 200; // on the asphalt's first kilometre of both bands
        int y = 0;
        for (const QColor& first : {CSurface::classColor(asphalt.surfaceClass), CSurface::wayTypeColor(asphalt.waytype)}) {
            while (y < image.height() && image.pixelColor(x, y) != first)
                ++y;
            QVERIFY2(y + 2 < image.height(), qPrintable(first.name()));
            y += 2;
            int left = x, right = x;
            while (left > 0 && image.pixelColor(left, y) != ink)
                --left;
            while (right + 1 < image.width() && image.pixelColor(right, y) != ink)
                ++right;
            QVERIFY(right - left > 700);
            // 1500 of the 1700 m lie on the ways; the last tenth is the far line.
            bool drawn = false;
            for (int k = left + (right - left) * 9 / 10; k < right; ++k) {
                const QColor colour = image.pixelColor(k, y);
                QVERIFY2(!keyColours().contains(colour), qPrintable(colour.name()));
                drawn = drawn || colour != QColor(Qt::white);
            }
            QVERIFY(drawn);
        }
    }

    void globeEdges_data()
    {
        QTest::addColumn<QByteArray>("trackData");
        QTest::addColumn<QByteArray>("twin"); // the same track elsewhere, drawn alike; empty: none

        QTest::newRow("across the 180th meridian, eastward")
            << gpx({{60.0, 179.995}, {60.01, -179.995}, {60.02, 179.99}}) << gpx({{60.0, -0.005}, {60.01, 0.005}, {60.02, -0.01}});
        QTest::newRow("across the 180th meridian, westward")
            << gpx({{-33.9, -179.99}, {-33.91, 179.98}, {-33.95, 179.995}}) << gpx({{-33.9, 0.01}, {-33.91, -0.02}, {-33.95, -0.005}});
        QTest::newRow("near the north pole") << gpx({{89.9, 10.0}, {89.95, 10.1}, {89.92, 10.5}}) << QByteArray();
        QTest::newRow("near the south pole") << gpx({{-89.9, -170.0}, {-89.95, -170.1}}) << QByteArray();
        QTest::newRow("at the north pole") << gpx({{89.99, 30.0}, {90.0, 30.0}}) << QByteArray();
        QTest::newRow("around the north pole") << gpx({{89.9, 0.0}, {89.9, 90.0}, {89.9, 179.0}, {89.9, -90.0}, {89.9, -1.0}})
                                               << QByteArray();
    }

    // A track across the 180th meridian is drawn the short way, the same as
    // that track across the prime meridian; one near a pole gets its map.
    void globeEdges()
    {
        QFETCH(QByteArray, trackData);
        QFETCH(QByteArray, twin);
        QTemporaryDir work;
        const auto draw = [&](const QByteArray& data, const QString& name, bool map) {
            const QString file = work.filePath(name + ".gpx"), png = work.filePath(name + ".png");
            if (!writeFile(file, data))
                return QImage();
            QStringList arguments{db, "--track", file, "--png", png, "--width", "800"};
            if (map)
                arguments << "--map";
            const run_t r = info(arguments);
            if (r.status != 0)
                qWarning("%s", qPrintable(r.err));
            return r.status == 0 ? QImage(png) : QImage();
        };
        const QImage image = draw(trackData, "edge", true);
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), 800);
        QCOMPARE_GT(image.height(), draw(trackData, "bands", false).height() + 200);
        if (!twin.isEmpty())
            QVERIFY(alike(image, draw(twin, "twin", true)));
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("arguments"); // DB, TRACK and OUT stand for the files
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("trackData"); // empty: the good track

        const QByteArray good;
        QTest::newRow("step 0") << QStringList{"DB", "--track", "TRACK", "--step", "0"} << "invalid step 0" << good;
        QTest::newRow("step text") << QStringList{"DB", "--track", "TRACK", "--step", "ten"} << "invalid step ten" << good;
        QTest::newRow("radius 0") << QStringList{"DB", "--track", "TRACK", "--radius", "0"} << "invalid radius 0" << good;
        QTest::newRow("map without png") << QStringList{"DB", "--track", "TRACK", "--map"} << "--map needs --png" << good;
        QTest::newRow("csv without track") << QStringList{"DB", "--csv", "OUT"} << "need --track" << good;
        QTest::newRow("step without track") << QStringList{"DB", "--step", "5"} << "need --track" << good;
        QTest::newRow("track and a point") << QStringList{"DB", "47", "8", "--track", "TRACK"} << "--track takes no latitude" << good;
        QTest::newRow("track and geojson") << QStringList{"DB", "--track", "TRACK", "--geojson", "OUT"} << "do not go with --track" << good;
        QTest::newRow("output is the track") << QStringList{"DB", "--track", "TRACK", "--csv", "TRACK"} << "is the track itself" << good;
        QTest::newRow("png and csv one file") << QStringList{"DB", "--track", "TRACK", "--png", "OUT", "--csv", "OUT"}
                                              << "would be written twice" << good;
        QTest::newRow("missing track") << QStringList{"DB", "--track", "missing.gpx", "--csv", "OUT"} << "cannot read " << good;
        QTest::newRow("broken track") << QStringList{"DB", "--track", "TRACK", "--csv", "OUT"}
                                      << "track.gpx:2:30: a <trkpt> without lat or lon"
                                      << QByteArray("<gpx>\n<trk><trkseg><trkpt lat=\"1\"/></trkseg></trk></gpx>");
        QTest::newRow("too many samples") << QStringList{"DB", "--track", "TRACK", "--png", "OUT", "--step", "0.00001"}
                                          << "at most 10000000" << good;
        // A track from south to north gets a square map: with the bands
        // below it, the picture would be higher than allowed.
        QTest::newRow("map too high") << QStringList{"DB", "--track", "TRACK", "--png", "OUT", "--map", "--width", "10000"}
                                      << "a side may have at most 10000"
                                      << QByteArray(
                                             "<gpx><rte><rtept lat=\"60\" lon=\"10\"/><rtept lat=\"60.01\" lon=\"10\"/></rte></gpx>");
    }

    // A clear error line, status 1, no output and no file written; an
    // output from an earlier run stays as it was.
    void badInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(QByteArray, trackData);

        QTemporaryDir work;
        const QString trackFile = work.filePath("track.gpx");
        QVERIFY(writeFile(trackFile, trackData.isEmpty() ? trackGpx() : trackData));
        const QString out = work.filePath("out");
        QVERIFY(writeFile(out, "an earlier file"));
        const QStringList before = filesIn(work.path());
        for (QString& argument : arguments) {
            if (argument == "DB")
                argument = db;
            else if (argument == "TRACK")
                argument = trackFile;
            else if (argument == "OUT")
                argument = out;
            else if (argument == "missing.gpx")
                argument = work.filePath(argument);
        }
        const run_t r = info(arguments);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith("error: "), qPrintable(r.err));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(r.out, QString());
        QCOMPARE(filesIn(work.path()), before);
        QFile old(out);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("an earlier file"));
    }
};

QTEST_GUILESS_MAIN(TestSurfaceInfoTrack)
#include "tst_surfaceinfo_track.moc"
