// brv_surfaceinfo --track as a process: the table, the JSON object, the CSV
// rows, the profile picture and the profile as lines (GeoJSON and GPX) for a
// track over a small database with known answers, the warnings for a track
// outside its area, and the refused command lines, which write nothing.

#include "CSurfaceDb.h"
#include "CSurfaceProfile.h"
#include "CTrackFile.h"
#include "LookupFixture.h"
#include "SkipUnlessCi.h"
#include "ToolProcess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

using namespace LookupFixture;

namespace {

struct run_t
{
    int status = -1;
    QString out;
    QString err;
};

// The tool finds its platform and keeps Qt's remarks off standard error by
// itself, with or without a session.
run_t info(const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const ToolProcess::result_t r = ToolProcess::run(QStringLiteral(BRV_SURFACEINFO), arguments, environment);
    return {r.status, r.outText(), r.errText()};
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

// A track of polylines, each a list of (north, east) points in metres.
QByteArray gpxOf(const QList<QList<QPointF>>& polylines)
{
    QString segments;
    for (const QList<QPointF>& polyline : polylines) {
        segments += "<trkseg>";
        for (const QPointF& p : polyline)
            segments += trkpt(p.x(), p.y());
        segments += "</trkseg>";
    }
    return ("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
            "<trk><name>Test ride</name>"
            + segments + "</trk></gpx>\n")
        .toUtf8();
}

// 1 km of asphalt, 500 m of gravel, and apart from them 200 m far from both.
const QList<QList<QPointF>> kRide = {{{0, 0}, {0, 1000}, {0, 1500}}, {{500, 0}, {500, 200}}};

QByteArray trackGpx()
{
    return gpxOf(kRide);
}

// The far polyline of the ride lies 500 m north of the ways, which all run
// along one latitude: outside the database's area.
QString rideWarning(const QString& track)
{
    return "warning: 0.200 of 1.700 km of the track " + track + " lie outside the database's area 60.00 N..60.00 N, 10.00 E..10.03 E\n";
}

// The features of a FeatureCollection or of a GeoJSON text sequence (each
// record an RS byte, one JSON text and a line feed); empty when the text is
// neither.
QList<QJsonObject> readFeatures(const QString& path, bool sequence)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    QList<QJsonObject> features;
    if (sequence) {
        if (!text.startsWith('\x1e'))
            return {};
        for (const QByteArray& record : text.split('\x1e').mid(1)) {
            if (!record.endsWith('\n') || record.count('\n') != 1)
                return {};
            features.append(QJsonDocument::fromJson(record).object());
        }
        return features;
    }
    const QJsonObject collection = QJsonDocument::fromJson(text).object();
    if (collection.value("type").toString() != "FeatureCollection")
        return {};
    for (const QJsonValue& value : collection.value("features").toArray())
        features.append(value.toObject());
    return features;
}

using positions_t = QList<QPair<qint64, qint64>>; // (lat, lon) in units of 1e-7 degree

positions_t positionsOf(const QJsonObject& feature)
{
    positions_t positions;
    for (const QJsonValue& position : feature.value("geometry").toObject().value("coordinates").toArray())
        positions.append({std::llround(position.toArray()[1].toDouble() * 1e7), std::llround(position.toArray()[0].toDouble() * 1e7)});
    return positions;
}

double lengthOf(const positions_t& positions)
{
    double metres = 0;
    for (qsizetype k = 1; k < positions.size(); ++k)
        metres += CSurfaceDb::distance(positions[k - 1].first / 1e7, positions[k - 1].second / 1e7, positions[k].first / 1e7,
                                       positions[k].second / 1e7);
    return metres;
}

QPair<qint64, qint64> e7Of(double north, double east)
{
    const point_t p = kPlane.at(north, east);
    return {std::llround(p.lat * 1e7), std::llround(p.lon * 1e7)};
}

// The options the tool's profile has by default, the matched lookup's, with
// the step its command line gives.
CSurfaceProfile::options_t matched(double step)
{
    CSurfaceProfile::options_t options;
    options.step = step;
    return options;
}

// The profile the tool computes, worked out here through the library.
std::optional<CSurfaceProfile> profileOf(const QString& db, const QString& track, const CSurfaceProfile::options_t& options)
{
    CSurfaceDb reader(db);
    CTrackFile file;
    CSurfaceProfile profile;
    if (!reader.isValid() || !file.read(track) || !profile.compute(reader, file.polylines(), options))
        return std::nullopt;
    return profile;
}

// The values of "class" that the layer style gives a colour; "" stands for
// null, the lines without data.
QSet<QString> styledClasses()
{
    QFile file(QStringLiteral(BRV_LAYER_STYLE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QString attribute;
    QSet<QString> values;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("renderer-v2"))
            attribute = xml.attributes().value("attr").toString();
        else if (xml.name() == QLatin1String("category"))
            values.insert(xml.attributes().value("value").toString());
    }
    return attribute == "class" && !xml.hasError() ? values : QSet<QString>();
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

// A track of one line through points given in degrees.
QByteArray gpxInDegrees(const QList<point_t>& points)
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

// What the tool printed for the sample walk before the matched lookup was
// its default, and prints with --lookup cell: %1 is the track file.
const char* const kWalkCellTable = R"(track     %1
length    0.545 km
samples   60, every 10 m at most; nearest way within 25 m

surface class  length (km)    share
paved                0.222   40.6 %
semi-paved           0.123   22.6 %
unpaved              0.200   36.7 %
no data              0.000    0.0 %
total                0.545  100.0 %

way type            length (km)    share
path                      0.018    3.3 %
forest/field track        0.324   59.4 %
street                    0.139   25.4 %
busy road                 0.065   11.9 %
no data                   0.000    0.0 %
total                     0.545  100.0 %

label      length (km)    share
asphalt          0.203   37.3 %
concrete         0.018    3.3 %
compacted        0.123   22.6 %
dirt             0.112   20.6 %
grass            0.088   16.1 %
no data          0.000    0.0 %
total            0.545  100.0 %

from (km)  to (km)  not paved
    0.222    0.345  semi-paved
    0.345    0.545  unpaved
)";

// The rows of a CSV file after its header, each split into its fields.
QList<QStringList> csvRowsOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts).mid(1))
        rows.append(line.split(','));
    return rows;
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
        QCOMPARE(r.err, rideWarning(track));
        QCOMPARE(r.out.count('\n'), 1);
        const QJsonObject object = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(object.value("track").toString(), track);
        QCOMPARE(object.value("step").toDouble(), 5.0);
        QCOMPARE(object.value("lookup").toString(), "matched");
        QCOMPARE(object.value("travel").toString(), "any");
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

        // What the match used, found from the track (which has no times),
        // and the far polyline as a break for want of a way.
        QCOMPARE(object.value("travelEstimated").toBool(), true);
        QCOMPARE(object.value("gpsAccuracyEstimated").toBool(), true);
        QCOMPARE(object.value("gpsAccuracy").toDouble(), 1.0);
        QVERIFY(!object.contains("medianSpeed"));
        const QJsonArray breaks = object.value("breaks").toArray();
        QCOMPARE(breaks.size(), 1);
        QCOMPARE(breaks[0].toObject().value("reason").toString(), "no way");
        QCOMPARE_LT(std::abs(breaks[0].toObject().value("from").toDouble() - 1500.0), 0.2);
        QCOMPARE_LT(std::abs(breaks[0].toObject().value("to").toDouble() - 1700.0), 0.2);
        const run_t table = info({db, "--track", track, "--step", "5", "--radius", "30"});
        QCOMPARE(table.status, 0);
        QVERIFY2(table.out.contains("\nbreak     1.500 to 1.700 km: no way near the track; answered by the nearest way within 30 m\n"),
                 qPrintable(table.out));
    }

    void lookupSettings_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QString>("travel");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QString>("samples"); // the table's line

        const QString line = "samples   170, every 10 m at most; ";
        // The ride has no times, and lies on the ways: the spread of its
        // points is the least the estimate gives.
        const QString estimated = "GPS accuracy 1.0 m, estimated from the track";
        QTest::newRow("matched by default") << QStringList() << "matched"
                                            << "any" << 50.0
                                            << line + "matched to the ways (travel: every way, as the track has no times, " + estimated + ", radius 50 m)";
        QTest::newRow("matched, told auto") << QStringList{"--travel", "auto", "--gps-accuracy", "auto"} << "matched"
                                            << "any" << 50.0
                                            << line + "matched to the ways (travel: every way, as the track has no times, " + estimated + ", radius 50 m)";
        QTest::newRow("matched, all set") << QStringList{"--radius", "30", "--travel", "foot", "--gps-accuracy", "8"} << "matched"
                                          << "foot" << 30.0 << line + "matched to the ways (travel: foot, GPS accuracy 8 m, radius 30 m)";
        QTest::newRow("matched by car") << QStringList{"--lookup", "matched", "--travel", "car", "--gps-accuracy", "5"} << "matched"
                                        << "car" << 50.0 << line + "matched to the ways (travel: car, GPS accuracy 5 m, radius 50 m)";
        QTest::newRow("matched by car, accuracy estimated")
            << QStringList{"--travel", "car"} << "matched"
            << "car" << 50.0 << line + "matched to the ways (travel: car, " + estimated + ", radius 50 m)";
        QTest::newRow("cell") << QStringList{"--lookup", "cell"} << "cell"
                              << "any" << 25.0 << line + "nearest way within 25 m";
        QTest::newRow("cell, radius") << QStringList{"--lookup", "cell", "-r", "40"} << "cell"
                                      << "any" << 40.0 << line + "nearest way within 40 m";
        QTest::newRow("nearest") << QStringList{"--lookup", "nearest", "--step", "5"} << "nearest"
                                 << "any" << 25.0 << "samples   340, every 5 m at most; the nearest way alone, within 25 m";
        // Each value at the limits of its range is taken.
        QTest::newRow("the widest radius, the worst accuracy")
            << QStringList{"--radius", "2000", "--gps-accuracy", "500"} << "matched"
            << "any" << 2000.0 << line + "matched to the ways (travel: every way, as the track has no times, GPS accuracy 500 m, radius 2000 m)";
        QTest::newRow("the best accuracy") << QStringList{"--gps-accuracy", "0.5"} << "matched"
                                           << "any" << 50.0 << line + "matched to the ways (travel: every way, as the track has no times, GPS accuracy 0.5 m, radius 50 m)";
        QTest::newRow("the least step") << QStringList{"--lookup", "cell", "--step", "0.1"} << "cell"
                                        << "any" << 25.0 << "samples   17000, every 0.1 m at most; nearest way within 25 m";
    }

    // The JSON object and the table's head say which lookup answered, with
    // the radius it used: --radius goes to the lookup chosen, each of which
    // has its own default.
    void lookupSettings()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, lookup);
        QFETCH(QString, travel);
        QFETCH(double, radius);
        QFETCH(QString, samples);

        const run_t json = info(QStringList{db, "--track", track, "--json"} + options);
        QCOMPARE(json.status, 0);
        const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(object.value("lookup").toString(), lookup);
        QCOMPARE(object.value("travel").toString(), travel);
        QCOMPARE(object.value("radius").toDouble(), radius);
        const run_t table = info(QStringList{db, "--track", track} + options);
        QCOMPARE(table.status, 0);
        QCOMPARE(table.out.split('\n').value(2), samples);
    }

    void table()
    {
        const run_t r = info({db, "--track", track});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, rideWarning(track));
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

    void csvRows_data()
    {
        QTest::addColumn<QStringList>("lookupOption");
        QTest::addColumn<QString>("lookup"); // what answered the samples on the ways

        QTest::newRow("matched by default") << QStringList() << "matched";
        QTest::newRow("matched") << QStringList{"--lookup", "matched"} << "matched";
        QTest::newRow("cell") << QStringList{"--lookup", "cell"} << "cell";
        QTest::newRow("nearest") << QStringList{"--lookup", "nearest"} << "nearest";
    }

    // One row per sample in track order, with the lookup that answered and
    // the answering way; the columns of the answer are empty without one.
    void csvRows()
    {
        QFETCH(QStringList, lookupOption);
        QFETCH(QString, lookup);
        QTemporaryDir work;
        const QString csv = work.filePath("ride.csv");
        const run_t r = info(QStringList{db, "--track", track, "--csv", csv, "--json"} + lookupOption);
        QCOMPARE(r.status, 0);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList rows = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.value(0), "distance,lat,lon,lookup,label,class,waytype,way");
        // 150 samples on the ways, 20 apart from them.
        QCOMPARE(rows.size(), 1 + 170);
        const CSurface::info_t asphalt = infoOf(kTags[0]), gravel = infoOf(kTags[1]);
        QCOMPARE(rows[1].split(','),
                 QStringList({"5.0", "60.0000000", QString::number(kPlane.at(0, 5).lon, 'f', 7), lookup, CSurface::labelName(asphalt.label),
                              CSurface::className(asphalt.surfaceClass), CSurface::wayTypeName(asphalt.waytype), "1001"}));
        // The last sample on the ways lies on the gravel of chunk 15.
        QCOMPARE(rows[150].split(',').mid(3),
                 QStringList({lookup, CSurface::labelName(gravel.label), CSurface::className(gravel.surfaceClass),
                              CSurface::wayTypeName(gravel.waytype), "1015"}));
        QCOMPARE(rows.last().split(','), QStringList({"1695.0", QString::number(kPlane.at(500, 195).lat, 'f', 7),
                                                      QString::number(kPlane.at(500, 195).lon, 'f', 7), "none", "", "", "", ""}));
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
        QVERIFY2(r.err.startsWith(rideWarning(track) + png + ": "), qPrintable(r.err));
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

        QTest::newRow("across the 180th meridian, eastward") << gpxInDegrees({{60.0, 179.995}, {60.01, -179.995}, {60.02, 179.99}})
                                                             << gpxInDegrees({{60.0, -0.005}, {60.01, 0.005}, {60.02, -0.01}});
        QTest::newRow("across the 180th meridian, westward") << gpxInDegrees({{-33.9, -179.99}, {-33.91, 179.98}, {-33.95, 179.995}})
                                                             << gpxInDegrees({{-33.9, 0.01}, {-33.91, -0.02}, {-33.95, -0.005}});
        QTest::newRow("near the north pole") << gpxInDegrees({{89.9, 10.0}, {89.95, 10.1}, {89.92, 10.5}}) << QByteArray();
        QTest::newRow("near the south pole") << gpxInDegrees({{-89.9, -170.0}, {-89.95, -170.1}}) << QByteArray();
        QTest::newRow("at the north pole") << gpxInDegrees({{89.99, 30.0}, {90.0, 30.0}}) << QByteArray();
        QTest::newRow("around the north pole") << gpxInDegrees({{89.9, 0.0}, {89.9, 90.0}, {89.9, 179.0}, {89.9, -90.0}, {89.9, -1.0}})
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

    void lines_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QList<QList<QPointF>>>("polylines"); // empty: the ride
        QTest::addColumn<double>("step");
        QTest::addColumn<QList<qint64>>("ways"); // of the lines in order, 0 without data

        // Each chunk of the fixture is a way of its own: 1000 + chunk id,
        // 100 m each from east 0; chunks 1 to 10 are asphalt, 11 to 15 gravel.
        QList<qint64> ride;
        for (qint64 way = 1001; way <= 1015; ++way)
            ride.append(way);
        ride.append(0);
        QTest::newRow("collection") << "--geojson" << QList<QList<QPointF>>{} << 10.0 << ride;
        QTest::newRow("sequence") << "--geojsonseq" << QList<QList<QPointF>>{} << 10.0 << ride;
        QTest::newRow("pieces across the junctions") << "--geojson" << QList<QList<QPointF>>{} << 35.0 << ride;
        // Repeated points cut nothing; a lone point and a polyline of no
        // length have no line.
        QTest::newRow("repeated and lone points")
            << "--geojson" << QList<QList<QPointF>>{{{0, 0}, {0, 0}, {0, 250}, {0, 250}, {0, 400}}, {{500, 0}}, {{500, 0}, {500, 0}}}
            << 10.0 << QList<qint64>{1001, 1002, 1003, 1004};
    }

    // One LineString per stretch of one answer, with its way, names and
    // colour, null without data; the lines follow the track's points, meet
    // where one ends and the next begins, and add up to the profile's length.
    void lines()
    {
        QFETCH(QString, option);
        QFETCH(QList<QList<QPointF>>, polylines);
        QFETCH(double, step);
        QFETCH(QList<qint64>, ways);

        QTemporaryDir work;
        const QString trackFile = work.filePath("track.gpx");
        QVERIFY(writeFile(trackFile, gpxOf(polylines.isEmpty() ? kRide : polylines)));
        const QString out = work.filePath("lines.json");
        const run_t r = info({db, "--track", trackFile, option, out, "--step", QString::number(step), "--json"});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.endsWith(QStringLiteral("%1: %2 lines\n").arg(out).arg(ways.size())), qPrintable(r.err));
        const std::optional<CSurfaceProfile> profile = profileOf(db, trackFile, matched(step));
        QVERIFY(profile);

        const QList<QJsonObject> features = readFeatures(out, option == "--geojsonseq");
        QCOMPARE(features.size(), ways.size());
        QSet<QPair<qint64, qint64>> firsts, lasts, vertices;
        for (const QList<QPointF>& polyline : polylines.isEmpty() ? kRide : polylines) {
            firsts.insert(e7Of(polyline.first().x(), polyline.first().y()));
            lasts.insert(e7Of(polyline.last().x(), polyline.last().y()));
            for (const QPointF& p : polyline)
                vertices.insert(e7Of(p.x(), p.y()));
        }
        const QSet<QString> styled = styledClasses();
        QVERIFY(!styled.isEmpty());
        double sum = 0;
        for (qsizetype i = 0; i < features.size(); ++i) {
            const QJsonObject& feature = features[i];
            const QJsonObject properties = feature.value("properties").toObject();
            QCOMPARE(feature.value("id").toInteger(), i + 1);
            QCOMPARE(feature.value("geometry").toObject().value("type").toString(), "LineString");
            const qint64 way = ways[i];
            QCOMPARE(properties.value("way").toInteger(), way);
            const QStringList names{"label", "class", "waytype", "color"};
            if (way == 0) {
                QVERIFY(properties.value("way").isNull());
                for (const QString& name : names)
                    QVERIFY2(properties.value(name).isNull(), qPrintable(name));
            } else {
                const CSurface::info_t expected = infoOf(kTags[way <= 1010 ? 0 : 1]);
                QCOMPARE(properties.value("label").toString(), CSurface::labelKey(expected.label));
                QCOMPARE(properties.value("class").toString(), CSurface::classKey(expected.surfaceClass));
                QCOMPARE(properties.value("waytype").toString(), CSurface::wayTypeKey(expected.waytype));
                QCOMPARE(properties.value("color").toString(), CSurface::classColor(expected.surfaceClass).name(QColor::HexRgb).toUpper());
            }
            QVERIFY2(styled.contains(properties.value("class").toString()), qPrintable(properties.value("class").toString()));

            // From and to: metres along, from 0 to the profile's length,
            // each line's ending where the next begins; a way's line ends
            // at its last chunk, give or take the junction's cell and a step.
            const double from = properties.value("from").toDouble(), to = properties.value("to").toDouble();
            QCOMPARE(from, i == 0 ? 0.0 : features[i - 1].value("properties").toObject().value("to").toDouble());
            QCOMPARE_GT(to, from);
            if (way != 0 && i + 1 < ways.size() && ways[i + 1] != 0)
                QCOMPARE_LT(std::abs(to - 100.0 * (way - 1000)), 16 + step);

            const positions_t positions = positionsOf(feature);
            QCOMPARE_GE(positions.size(), 2);
            QCOMPARE_LT(std::abs(lengthOf(positions) - (to - from)), 0.1);
            sum += lengthOf(positions);
            // A line begins where the last ended, on the first piece of its
            // answer, or at the first point of a polyline after the last
            // point of another; between its ends lie only points of the
            // track.
            if (i == 0) {
                QVERIFY(firsts.contains(positions.first()));
            } else if (positions.first() == positionsOf(features[i - 1]).last()) {
                const QList<CSurfaceProfile::sample_t>& samples = profile->samples();
                const auto after = std::find_if(samples.cbegin(), samples.cend(), [from](const auto& s) { return s.distance > from; });
                QVERIFY(after != samples.cbegin() && after != samples.cend());
                QCOMPARE(after->way, way);
                QCOMPARE(std::prev(after)->way, ways[i - 1]);
                QCOMPARE_LE(std::abs(after->distance - after->length / 2 - from), 0.051);
            } else {
                QVERIFY(firsts.contains(positions.first()) && lasts.contains(positionsOf(features[i - 1]).last()));
            }
            for (qsizetype k = 1; k + 1 < positions.size(); ++k)
                QVERIFY(vertices.contains(positions[k]));
        }
        QVERIFY(lasts.contains(positionsOf(features.last()).last()));
        QCOMPARE(features.last().value("properties").toObject().value("to").toDouble(), std::round(profile->length() * 10) / 10);
        // Coordinates to 1e-7 degree move each end by a centimetre at most.
        QCOMPARE_LT(std::abs(sum - profile->length()), 0.01 * features.size());
    }

    void linesThroughGdal_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("driver");
        QTest::newRow("collection") << "--geojson"
                                    << "GeoJSON";
        QTest::newRow("sequence") << "--geojsonseq"
                                  << "GeoJSONSeq";
    }

    // GDAL reads the lines with their fields, and the lengths of the
    // geometries it reads add up to the profile's length.
    void linesThroughGdal()
    {
        QFETCH(QString, option);
        QFETCH(QString, driver);
        QTemporaryDir work;
        const QString out = work.filePath("ride.lines");
        QCOMPARE(info({db, "--track", track, option, out}).status, 0);

        QProcess ogr;
        ogr.start("ogrinfo", {"-ro", "-al", out});
        if (!ogr.waitForStarted())
            BRV_SKIP_UNLESS_CI("ogrinfo (gdal-bin) is not installed");
        QVERIFY(ogr.waitForFinished(60000));
        QCOMPARE(ogr.exitCode(), 0);
        const QString text = QString::fromUtf8(ogr.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("using driver `%1'").arg(driver)), qPrintable(text));
        QVERIFY2(text.contains("Feature Count: 16\n"), qPrintable(text));
        QVERIFY2(text.contains("\nGeometry: Line String\n"), qPrintable(text));
        for (const char* field :
             {"way: Integer", "label: String", "class: String", "waytype: String", "color: String", "from: Real", "to: Real"})
            QVERIFY2(text.contains(QStringLiteral("\n") + QLatin1String(field)), field);

        static const QRegularExpression lineString("LINESTRING \\(([^)]*)\\)");
        double sum = 0;
        int lines = 0;
        for (const QRegularExpressionMatch& match : lineString.globalMatch(text)) {
            positions_t positions;
            for (const QString& position : match.captured(1).split(',')) {
                const QStringList lonLat = position.trimmed().split(' ');
                positions.append({std::llround(lonLat[1].toDouble() * 1e7), std::llround(lonLat[0].toDouble() * 1e7)});
            }
            sum += lengthOf(positions);
            ++lines;
        }
        QCOMPARE(lines, 16);
        const std::optional<CSurfaceProfile> profile = profileOf(db, track, matched(10.0));
        QVERIFY(profile);
        QCOMPARE_LT(std::abs(sum - profile->length()), 0.01 * lines);
    }

    // The GPX holds the same lines as the GeoJSON of the same run: one
    // trkseg each, read back by the library as one polyline each, with the
    // answer in the segment's extensions; the lengths add up to the
    // profile's length.
    void gpx()
    {
        QTemporaryDir work;
        const QString gpx = work.filePath("ride-surface.gpx"), geojson = work.filePath("ride.geojson"), csv = work.filePath("ride.csv");
        const run_t r = info({db, "--track", track, "--gpx", gpx, "--geojson", geojson, "--csv", csv});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, rideWarning(track) + geojson + ": 16 lines\n" + gpx + ": 16 lines\n");
        QCOMPARE(filesIn(work.path()), QStringList({"ride-surface.gpx", "ride.csv", "ride.geojson"}));

        const QList<QJsonObject> features = readFeatures(geojson, false);
        QCOMPARE(features.size(), 16);
        CTrackFile back;
        QVERIFY2(back.read(gpx), qPrintable(back.errorString()));
        QCOMPARE(back.name(), "Test ride");
        QCOMPARE(back.polylines().size(), features.size());
        double sum = 0;
        for (qsizetype i = 0; i < features.size(); ++i) {
            positions_t positions;
            for (const CSurfaceProfile::point_t& p : back.polylines()[i])
                positions.append({std::llround(p.lat * 1e7), std::llround(p.lon * 1e7)});
            QCOMPARE(positions, positionsOf(features[i]));
            sum += lengthOf(positions);
        }
        const std::optional<CSurfaceProfile> profile = profileOf(db, track, matched(10.0));
        QVERIFY(profile);
        QCOMPARE_LT(std::abs(sum - profile->length()), 0.01 * features.size());

        // Per trkseg, after its points, the answer in the tool's namespace.
        QFile file(gpx);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QList<QJsonObject> answers;
        const QString ns = "urn:brv-surfacedb:surface:1";
        bool pointAfterExtensions = false;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("trkseg")) {
                answers.append(QJsonObject());
            } else if (xml.name() == QLatin1String("trkpt")) {
                pointAfterExtensions = pointAfterExtensions || answers.last().contains("from");
            } else if (xml.namespaceUri() == ns) {
                const QString name = xml.name().toString();
                const QString value = xml.readElementText();
                answers.last().insert(name, name == "way" ? QJsonValue(value.toLongLong()) : QJsonValue(value));
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(!pointAfterExtensions);
        QCOMPARE(answers.size(), features.size());
        for (qsizetype i = 0; i < features.size(); ++i) {
            QJsonObject expected = features[i].value("properties").toObject();
            for (const QString& key : expected.keys()) {
                if (expected.value(key).isNull())
                    expected.remove(key);
                else if (key == "from" || key == "to")
                    expected.insert(key, QString::number(expected.value(key).toDouble(), 'f', 1));
            }
            QCOMPARE(answers[i], expected);
        }
    }

    // gpsbabel, which GPS users convert with, reads every point.
    void gpxThroughGpsbabel()
    {
        QTemporaryDir work;
        const QString gpx = work.filePath("ride-surface.gpx");
        QCOMPARE(info({db, "--track", track, "--gpx", gpx}).status, 0);
        CTrackFile back;
        QVERIFY2(back.read(gpx), qPrintable(back.errorString()));

        QProcess babel;
        babel.start("gpsbabel", {"-t", "-i", "gpx", "-f", gpx, "-o", "unicsv", "-F", "-"});
        if (!babel.waitForStarted())
            BRV_SKIP_UNLESS_CI("gpsbabel is not installed");
        QVERIFY(babel.waitForFinished(60000));
        QCOMPARE(babel.exitCode(), 0);
        // CSV lines end in CR LF.
        const QStringList rows = QString::fromUtf8(babel.readAllStandardOutput()).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(rows.value(0), "No,Latitude,Longitude");
        QCOMPARE(rows.size() - 1, back.pointCount());
        const CSurfaceProfile::point_t first = back.polylines().first().first();
        QCOMPARE(rows.value(1), QStringLiteral("1,%1,%2").arg(first.lat, 0, 'f', 6).arg(first.lon, 0, 'f', 6));
    }

    // A device's track keeps its times and elevations: the track's own
    // points exactly, the points where a line is cut between their
    // neighbours'; a polyline without them has none. gpsbabel reads them.
    void gpxKeepsTimesAndElevations()
    {
        QTemporaryDir work;
        const QString input = work.filePath("timed.gpx"), gpx = work.filePath("timed-surface.gpx");
        struct timed_t
        {
            double east;
            const char* time;
            double elevation;
        };
        const QList<timed_t> timed{{0, "2026-06-01T10:00:00Z", 10},
                                   {500, "2026-06-01T10:00:50.5Z", 20.25},
                                   {1000, "2026-06-01T10:01:30Z", 15},
                                   {1400, "2026-06-01T10:01:30Z", 18}};
        QString points;
        for (const timed_t& t : timed) {
            const point_t p = kPlane.at(0, t.east);
            points += QStringLiteral("<trkpt lat=\"%1\" lon=\"%2\"><ele>%3</ele><time>%4</time></trkpt>")
                          .arg(p.lat, 0, 'f', 7)
                          .arg(p.lon, 0, 'f', 7)
                          .arg(t.elevation)
                          .arg(t.time);
        }
        const QByteArray text = "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>"
                                + points.toUtf8() + "</trkseg><trkseg>" + (trkpt(20, 0) + trkpt(20, 300)).toUtf8()
                                + "</trkseg></trk></gpx>";
        QVERIFY(writeFile(input, text));
        CTrackFile in;
        QVERIFY2(in.read(input), qPrintable(in.errorString()));
        QCOMPARE(info({db, "--track", input, "--gpx", gpx}).status, 0);
        CTrackFile back;
        QVERIFY2(back.read(gpx), qPrintable(back.errorString()));
        QCOMPARE_GT(back.polylines().size(), 2); // asphalt, gravel, and the untimed line
        const CSurfaceProfile::polyline_t& source = in.polylines().first();
        int kept = 0;
        for (const CSurfaceProfile::polyline_t& line : back.polylines()) {
            const bool untimed = line.first().lat > source.first().lat + 1e-5;
            for (const CSurfaceProfile::point_t& p : line) {
                QCOMPARE(p.hasTime(), !untimed);
                QCOMPARE(p.hasElevation(), !untimed);
                if (untimed)
                    continue;
                // Between the track's points it passes, or one of them.
                qsizetype after = 1;
                while (after < source.size() - 1 && source[after].lon < p.lon - 1e-7)
                    ++after;
                const CSurfaceProfile::point_t &a = source[after - 1], &b = source[after];
                if (std::abs(p.lon - b.lon) <= 1e-7 || std::abs(p.lon - a.lon) <= 1e-7) {
                    const CSurfaceProfile::point_t& same = std::abs(p.lon - b.lon) <= 1e-7 ? b : a;
                    QCOMPARE(p.time, same.time);
                    QCOMPARE(p.elevation, same.elevation);
                    ++kept;
                    continue;
                }
                QVERIFY2(p.time >= a.time && p.time <= b.time, qPrintable(QString::number(p.time, 'f', 3)));
                QVERIFY(p.elevation >= std::min(a.elevation, b.elevation) && p.elevation <= std::max(a.elevation, b.elevation));
                const double t = (p.lon - a.lon) / (b.lon - a.lon);
                QVERIFY(std::abs(p.time - (a.time + t * (b.time - a.time))) <= 0.001);
            }
        }
        QCOMPARE_GE(kept, source.size());

        QProcess babel;
        babel.start("gpsbabel", {"-t", "-i", "gpx", "-f", gpx, "-o", "unicsv,utc=0", "-F", "-"});
        if (!babel.waitForStarted())
            BRV_SKIP_UNLESS_CI("gpsbabel is not installed");
        QVERIFY(babel.waitForFinished(60000));
        QCOMPARE(babel.exitCode(), 0);
        const QStringList rows = QString::fromUtf8(babel.readAllStandardOutput()).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(rows.value(0), "No,Latitude,Longitude,Altitude,Date,Time");
        QCOMPARE(rows.size() - 1, back.pointCount());
        qsizetype row = 1;
        for (const CSurfaceProfile::polyline_t& line : back.polylines()) {
            for (const CSurfaceProfile::point_t& p : line) {
                const QStringList cells = rows[row++].split(',');
                QCOMPARE(cells.size(), 6);
                if (!p.hasTime()) {
                    QCOMPARE(cells[3] + cells[4] + cells[5], QString());
                    continue;
                }
                QCOMPARE(cells[3], QString::number(p.elevation, 'f', 1));
                const QDateTime time = QDateTime::fromString(cells[4] + ' ' + cells[5] + (cells[5].contains('.') ? "" : ".000"),
                                                             "yyyy/MM/dd HH:mm:ss.zzz");
                QVERIFY2(time.isValid(), qPrintable(cells.join(',')));
                QCOMPARE(time.toMSecsSinceEpoch() - time.offsetFromUtc() * 1000, qRound64(p.time * 1000.0));
            }
        }
    }

    void warnings_data()
    {
        QTest::addColumn<QList<QList<QPointF>>>("polylines");
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QString>("radius"); // empty: not given
        QTest::addColumn<QString>("warning"); // TRACK stands for the file; empty: none

        const QString area = "the database's area 60.00 N..60.00 N, 10.00 E..10.03 E";
        QTest::newRow("on the ways") << QList<QList<QPointF>>{kRide[0]} << "matched"
                                     << "25" << QString();
        QTest::newRow("part far north") << kRide << "matched"
                                        << "25"
                                        << "0.200 of 1.700 km of the track TRACK lie outside " + area;
        QTest::newRow("far away") << QList<QList<QPointF>>{{{-200000, 0}, {-200000, 300}}} << "matched"
                                  << "25"
                                  << "the track TRACK lies outside " + area;
        // 20 m beside the outermost way: within the radius the lookup may
        // answer, beyond it not.
        QTest::newRow("beside, within the radius") << QList<QList<QPointF>>{{{20, 0}, {20, 300}}} << "matched"
                                                   << "25" << QString();
        QTest::newRow("beside, beyond the radius") << QList<QList<QPointF>>{{{20, 0}, {20, 300}}} << "matched"
                                                   << "10"
                                                   << "the track TRACK lies outside " + area;
        QTest::newRow("beside, beyond the cell lookup's radius") << QList<QList<QPointF>>{{{20, 0}, {20, 300}}} << "cell"
                                                                 << "10"
                                                                 << "the track TRACK lies outside " + area;
        // 40 m beside: within the matched lookup's 50 m, beyond the 25 m of
        // the cell lookup.
        QTest::newRow("40 m beside, matched") << QList<QList<QPointF>>{{{40, 0}, {40, 300}}} << "matched" << QString() << QString();
        QTest::newRow("40 m beside, cell") << QList<QList<QPointF>>{{{40, 0}, {40, 300}}} << "cell" << QString()
                                           << "the track TRACK lies outside " + area;
    }

    // A track outside the database's area gets one warning line naming the
    // area and the share outside, by the radius of the lookup used; the run
    // succeeds, and the report is the same as without it.
    void warnings()
    {
        QFETCH(QList<QList<QPointF>>, polylines);
        QFETCH(QString, lookup);
        QFETCH(QString, radius);
        QFETCH(QString, warning);
        QTemporaryDir work;
        const QString trackFile = work.filePath("track.gpx");
        QVERIFY(writeFile(trackFile, gpxOf(polylines)));
        QStringList arguments{db, "--track", trackFile, "--lookup", lookup, "--json"};
        CSurfaceProfile::options_t options;
        options.lookup = lookup == "cell" ? CSurfaceProfile::eLookupCell : CSurfaceProfile::eLookupMatched;
        if (!radius.isEmpty()) {
            arguments << "--radius" << radius;
            options.radius = options.matchRadius = radius.toDouble();
        }
        const run_t r = info(arguments);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, warning.isEmpty() ? QString() : "warning: " + warning.replace("TRACK", trackFile) + "\n");
        const QJsonObject report = QJsonDocument::fromJson(r.out.toUtf8()).object();
        const std::optional<CSurfaceProfile> profile = profileOf(db, trackFile, options);
        QVERIFY(profile);
        QCOMPARE(report.value("length").toDouble(), std::round(profile->length() * 10) / 10);
        QCOMPARE(report.value("classes").toObject().value("no data").toDouble(), std::round(profile->noDataLength() * 10) / 10);
    }

    void travelModes_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<qint64>("way"); // under every sample

        // A street (way 10) and its sidewalk (way 20) 6 m north of it,
        // joined nowhere; the track runs along the sidewalk.
        QTest::newRow("any way") << QStringList() << "matched" << qint64(20);
        QTest::newRow("on foot") << QStringList{"--travel", "foot"} << "matched" << qint64(20);
        QTest::newRow("by bike: no footway") << QStringList{"--travel", "bike"} << "matched" << qint64(10);
        QTest::newRow("by car: no footway") << QStringList{"--travel", "car"} << "matched" << qint64(10);
        QTest::newRow("the nearest way, whatever the mode") << QStringList{"--lookup", "nearest"} << "nearest" << qint64(20);
    }

    // The travel mode leaves out the ways it may not use, and the CSV names
    // the way that answered.
    void travelModes()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, lookup);
        QFETCH(qint64, way);

        const tag_t street{0, "residential", "asphalt", {}, {}}, sidewalk{1, "footway", "paving_stones", {}, "sidewalk"};
        QList<chunk_t> chunks;
        for (double east = 0; east < 300; east += 100) {
            chunks.append({chunks.size() + 1, street.id, blob({kPlane.at(0, east), kPlane.at(0, east + 100)}), 10});
            chunks.append({chunks.size() + 1, sidewalk.id, blob({kPlane.at(6, east), kPlane.at(6, east + 100)}), 20});
        }
        QTemporaryDir work;
        const QString sidewalkDb = work.filePath("Sidewalk.surface.sqlite");
        const QString error = write(sidewalkDb, {street, sidewalk}, chunks);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString trackFile = work.filePath("walk.gpx"), csv = work.filePath("walk.csv");
        QVERIFY(writeFile(trackFile, gpxOf({{{6, 20}, {6, 280}}})));

        const run_t r = info(QStringList{sidewalkDb, "--track", trackFile, "--csv", csv, "--json"} + options);
        QCOMPARE(r.status, 0);
        const QList<QStringList> rows = csvRowsOf(csv);
        // 260 m at most 10 m apart, the positions rounded to 1e-7 degree.
        QCOMPARE_GE(rows.size(), 26);
        const CSurface::info_t expected = infoOf(way == 10 ? street : sidewalk);
        for (const QStringList& row : rows)
            QCOMPARE(row.mid(3), QStringList({lookup, CSurface::labelKey(expected.label), CSurface::classKey(expected.surfaceClass),
                                              CSurface::wayTypeKey(expected.waytype), QString::number(way)}));
    }

    // The sample walk: with --lookup cell the table is the one the tool
    // printed before the matched lookup; matched, every piece goes to the
    // way the walk runs on, also the metres whose cells the sidewalk of
    // Fjordvegen wins.
    void sampleWalk()
    {
        if (QString(BRV_SURFACEDB).isEmpty())
            BRV_SKIP_UNLESS_CI("the brv_surfacedb tool is not part of this build");
        const QString osmium = QStandardPaths::findExecutable("osmium");
        if (osmium.isEmpty())
            BRV_SKIP_UNLESS_CI("osmium-tool, which turns the sample's text into an extract, is not installed");
        QTemporaryDir work;
        const QString extract = work.filePath("kvernvik.osm.pbf"), sample = work.filePath("Kvernvik.surface.sqlite");
        QCOMPARE(ToolProcess::run(osmium, {"cat", QString(BRV_SAMPLE_DIR) + "/kvernvik.opl", "-o", extract,
                                           "--output-header=osmosis_replication_timestamp=2026-06-01T12:00:00Z"})
                     .status,
                 0);
        QCOMPARE(ToolProcess::run(BRV_SURFACEDB, {"-q", extract, sample}).status, 0);
        const QString walk = QString(BRV_SAMPLE_DIR) + "/kvernvik-walk.gpx";

        const QString cellCsv = work.filePath("cell.csv"), matchedCsv = work.filePath("matched.csv");
        const run_t cell = info({sample, "--track", walk, "--lookup", "cell", "--csv", cellCsv});
        QCOMPARE(cell.status, 0);
        QCOMPARE(cell.out, QString::fromUtf8(kWalkCellTable).arg(walk));
        const run_t matched = info({sample, "--track", walk, "--csv", matchedCsv});
        QCOMPARE(matched.status, 0);
        QVERIFY2(
            matched.out.contains("\nsamples   60, every 10 m at most; matched to the ways (travel: every way, as the track has no times, GPS accuracy 1.0 m, estimated from the track, radius 50 m)\n"),
            qPrintable(matched.out));

        // The walk's ten segments run on Fjordvegen (w1), Skulevegen (w2)
        // and the farm tracks (w12, w13, w14), from node to node.
        const QList<qint64> ways{1, 2, 2, 12, 12, 13, 13, 13, 14, 14};
        CTrackFile file;
        QVERIFY2(file.read(walk), qPrintable(file.errorString()));
        const CSurfaceProfile::polyline_t& line = file.polylines().first();
        QCOMPARE(line.size(), ways.size() + 1);
        const QList<QStringList> cellRows = csvRowsOf(cellCsv), matchedRows = csvRowsOf(matchedCsv);
        QCOMPARE(matchedRows.size(), 60);
        QCOMPARE(cellRows.size(), matchedRows.size());
        double end = 0;
        qsizetype segment = -1, sidewalkRows = 0;
        for (qsizetype i = 0; i < matchedRows.size(); ++i) {
            const double distance = matchedRows[i][0].toDouble();
            while (distance > end) {
                ++segment;
                end += CSurfaceDb::distance(line[segment].lat, line[segment].lon, line[segment + 1].lat, line[segment + 1].lon);
            }
            QCOMPARE(matchedRows[i][3], "matched");
            QCOMPARE(matchedRows[i][7].toLongLong(), ways[segment]);
            if (cellRows[i][6] == "path") {
                ++sidewalkRows;
                QCOMPARE(ways[segment], qint64(1));
            }
        }
        // The 18 m of the cell lookup's "path": two pieces of 9.1 m.
        QCOMPARE(sidewalkRows, 2);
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
        QTest::newRow("track and bbox") << QStringList{"DB", "--track", "TRACK", "--geojson", "OUT", "--bbox", "59,9,61,11"}
                                        << "do not go with --track" << good;
        QTest::newRow("output is the track") << QStringList{"DB", "--track", "TRACK", "--csv", "TRACK"} << "is the track itself" << good;
        QTest::newRow("png and csv one file") << QStringList{"DB", "--track", "TRACK", "--png", "OUT.png", "--csv", "OUT.png"}
                                              << "would be written twice" << good;
        QTest::newRow("missing track") << QStringList{"DB", "--track", "missing.gpx", "--csv", "OUT"} << "cannot read " << good;
        QTest::newRow("broken track") << QStringList{"DB", "--track", "TRACK", "--csv", "OUT"}
                                      << "track.gpx:2:30: a <trkpt> without lat or lon"
                                      << QByteArray("<gpx>\n<trk><trkseg><trkpt lat=\"1\"/></trkseg></trk></gpx>");
        // The outputs of a track are made together: when the last cannot
        // be made, the others made before it go too.
        QTest::newRow("gpx directory missing") << QStringList{"DB",        "--track",     "TRACK", "--csv",           "OUT",
                                                              "--geojson", "OUT.geojson", "--gpx", "missing/ride.gpx"}
                                               << "Failed to write " << good;
        QTest::newRow("lines directory missing")
            << QStringList{"DB", "--track", "TRACK", "--csv", "OUT", "--geojsonseq", "missing/ride.geojsons"} << "Failed to write " << good;
        QTest::newRow("gpx is the csv") << QStringList{"DB", "--track", "TRACK", "--csv", "OUT", "--gpx", "OUT"} << "would be written twice"
                                        << good;
        QTest::newRow("a step below the least") << QStringList{"DB", "--track", "TRACK", "--png", "OUT.png", "--step", "0.00001"}
                                                << "invalid step 0.00001: give metres from 0.1 on" << good;
        // A track from south to north gets a square map: with the bands
        // below it, the picture would be higher than allowed.
        QTest::newRow("map too high") << QStringList{"DB",    "--track", "TRACK", "--png", "OUT.png",
                                                     "--map", "--width", "10000", "--gpx", "OUT.gpx"}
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
            else if (argument == "missing.gpx" || argument.startsWith("missing/") || argument.startsWith("OUT."))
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
