// brv_surfaceinfo --tracks as a process: a folder of small tracks of every
// format beside a broken, an empty and a foreign file, over a database with
// known answers. Each row must be what a run of --track on that file alone
// says, in the order of the inputs at any number of threads; the files made
// must hold the same; a bad command line and an interrupted batch write
// nothing.

#include "CTrackBatchProgress.h"
#include "LookupFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>

#include <signal.h>
#include <sys/resource.h>
#include <zlib.h>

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
    process.start(QStringLiteral(BRV_SURFACEINFO), arguments);
    run_t result;
    if (!process.waitForFinished(120000))
        return result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// 1 km of asphalt and 500 m of gravel along one latitude, eastwards.
const QList<tag_t> kTags = {
    {0, "residential", "asphalt", {}, {}},
    {1, "track", "gravel", {}, {}},
};
const plane_t kPlane{{60.0, 10.0}};

QList<chunk_t> fixtureChunks()
{
    QList<chunk_t> chunks;
    for (double east = 0; east < 1500; east += 100) {
        const int tag = east < 1000 ? 0 : 1;
        chunks.append({chunks.size() + 1, tag, blob({kPlane.at(0, east), kPlane.at(0, east + 50), kPlane.at(0, east + 100)})});
    }
    return chunks;
}

// The points of a track: (north, east) in metres.
using line_t = QList<QPointF>;

QString degrees(double value)
{
    return QString::number(value, 'f', 7);
}

QByteArray gpxOf(const QList<line_t>& lines)
{
    QString text = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\"><trk>";
    for (const line_t& line : lines) {
        text += "<trkseg>";
        for (const QPointF& p : line) {
            const point_t d = kPlane.at(p.x(), p.y());
            text += QStringLiteral("<trkpt lat=\"%1\" lon=\"%2\"/>").arg(degrees(d.lat), degrees(d.lon));
        }
        text += "</trkseg>";
    }
    return (text + "</trk></gpx>\n").toUtf8();
}

QByteArray tcxOf(const line_t& line)
{
    QString text = "<?xml version=\"1.0\"?>\n<TrainingCenterDatabase xmlns=\"http://www.garmin.com/xmlschemas/"
                   "TrainingCenterDatabase/v2\"><Courses><Course><Name>Loop</Name><Track>";
    for (const QPointF& p : line) {
        const point_t d = kPlane.at(p.x(), p.y());
        text += "<Trackpoint><Position><LatitudeDegrees>" + degrees(d.lat) + "</LatitudeDegrees><LongitudeDegrees>" + degrees(d.lon)
                + "</LongitudeDegrees></Position></Trackpoint>";
    }
    return (text + "</Track></Course></Courses></TrainingCenterDatabase>\n").toUtf8();
}

QString lonLatList(const line_t& line, const QString& between, const QString& open, const QString& close)
{
    QStringList points;
    for (const QPointF& p : line) {
        const point_t d = kPlane.at(p.x(), p.y());
        points.append(open + degrees(d.lon) + "," + degrees(d.lat) + close);
    }
    return points.join(between);
}

QByteArray kmlOf(const line_t& line)
{
    return ("<?xml version=\"1.0\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><Placemark><LineString><coordinates>"
            + lonLatList(line, " ", "", "") + "</coordinates></LineString></Placemark></Document></kml>\n")
        .toUtf8();
}

QByteArray geojsonOf(const line_t& line)
{
    return ("{\"type\":\"Feature\",\"properties\":{\"name\":\"Ride\"},\"geometry\":{\"type\":\"LineString\",\"coordinates\":["
            + lonLatList(line, ",", "[", "]") + "]}}\n")
        .toUtf8();
}

// A FIT activity as devices write it: the 14-byte header, one definition of
// a record of latitude and longitude (semicircles, little-endian), the
// records, and the CRC-16 of the protocol.
quint16 fitCrc(const QByteArray& bytes)
{
    quint16 crc = 0;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

QByteArray littleEndian(quint32 value, int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char(value >> (8 * i)));
    return bytes;
}

QByteArray fitOf(const line_t& line)
{
    // Local type 0, global message 20 (record), fields 0 and 1 as sint32.
    QByteArray messages = QByteArray("\x40\x00\x00", 3) + littleEndian(20, 2) + QByteArray("\x02\x00\x04\x85\x01\x04\x85", 7);
    for (const QPointF& p : line) {
        const point_t d = kPlane.at(p.x(), p.y());
        messages += '\0' + littleEndian(quint32(qint32(std::lround(d.lat * 2147483648.0 / 180.0))), 4)
                    + littleEndian(quint32(qint32(std::lround(d.lon * 2147483648.0 / 180.0))), 4);
    }
    QByteArray bytes = QByteArray("\x0E\x20", 2) + littleEndian(2132, 2) + littleEndian(quint32(messages.size()), 4) + ".FIT";
    bytes += littleEndian(fitCrc(bytes), 2) + messages;
    return bytes + littleEndian(fitCrc(bytes), 2);
}

// One gzip member, as the gzip tool writes it.
QByteArray gzip(const QByteArray& data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const bool finished = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return finished ? out : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct fixtureFile_t
{
    QString name;
    QByteArray data;
    bool good; // a track the batch profiles
};

// The folder's files in name order as the bytes go ("B" before "a"). The
// tracks lie on the ways in parts, one beside them (no data) and one of two
// lines; the foreign files have no track suffix and are left out.
QList<fixtureFile_t> folderFiles()
{
    return {
        {"Beside.gpx", gpxOf({{{500, 0}, {500, 300}}}), true},
        {"a-ride.gpx", gpxOf({{{0, 0}, {0, 1500}}, {{0, 1400}, {0, 200}}}), true},
        {"b-course.tcx", tcxOf({{0, 100}, {0, 1300}}), true},
        {"broken.gpx", "<gpx>\n<trk><trkseg><trkpt lat=\"1\"/></trkseg></trk></gpx>\n", false},
        {"c-walk.kml", kmlOf({{0, 900}, {0, 1450}}), true},
        {"d-device.FIT", fitOf({{0, 50}, {0, 400}, {0, 1200}}), true},
        {"e-route.geojson", geojsonOf({{0, 1490}, {0, 10}}), true},
        {"empty.kml", "", false},
        {"f-planned.json.gz", gzip(geojsonOf({{0, 300}, {0, 1100}})), true},
        {"notes.txt", "not a track", false},
        {"photo.jpg", "\xff\xd8\xff\xe0", false},
        {"settings.json", "{\"theme\":\"dark\"}\n", false},
    };
}

// The files of the folder that the batch reads, in its order.
QStringList batchFiles(const QString& folder)
{
    QStringList files;
    for (const fixtureFile_t& file : folderFiles()) {
        if (!file.name.endsWith(".txt") && !file.name.endsWith(".jpg"))
            files.append(folder + "/" + file.name);
    }
    return files;
}

QStringList filesIn(const QString& path)
{
    return QDir(path).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The metres of a key in a single run's JSON part, 0 where it has none.
double metresOf(const QJsonObject& lengths, const QString& key)
{
    return lengths.value(key).toDouble(0.0);
}

const QStringList kClassKeys = {"paved", "semi-paved", "unpaved", "unknown"};
const QStringList kWayTypeKeys = {"path", "forest/field track", "cycleway", "steps", "street", "road", "busy road", "other"};

QList<QJsonObject> tracksOf(const QString& json)
{
    QList<QJsonObject> tracks;
    for (const QJsonValue& value : QJsonDocument::fromJson(json.toUtf8()).object().value("tracks").toArray())
        tracks.append(value.toObject());
    return tracks;
}

// The records of a GeoJSON text sequence.
QList<QJsonObject> sequenceOf(const QByteArray& text)
{
    QList<QJsonObject> features;
    for (const QByteArray& record : text.split('\x1e').mid(1))
        features.append(QJsonDocument::fromJson(record).object());
    return features;
}

// The rows of a CSV file whose fields hold no comma, the header first.
QList<QStringList> csvOf(const QByteArray& text)
{
    QList<QStringList> rows;
    for (const QString& line : QString::fromUtf8(text).split('\n', Qt::SkipEmptyParts))
        rows.append(line.split(','));
    return rows;
}

} // namespace

class TestSurfaceInfoBatch : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString db;
    QString west, east; // the database in two overlapping halves
    QString folder;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        db = dir.filePath("Batch.surface.sqlite");
        const QList<chunk_t> chunks = fixtureChunks();
        QString error = write(db, kTags, chunks);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Chunks 1 to 8 and 8 to 15, the one between in both.
        west = dir.filePath("West.surface.sqlite");
        east = dir.filePath("East.surface.sqlite");
        error = write(west, kTags, chunks.first(8));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A file's chunk ids count from 1; the ways keep their ids.
        QList<chunk_t> eastChunks = chunks.sliced(7);
        for (qsizetype i = 0; i < eastChunks.size(); ++i) {
            eastChunks[i].way = 1000 + eastChunks[i].id;
            eastChunks[i].id = i + 1;
        }
        error = write(east, kTags, eastChunks);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        folder = dir.filePath("tracks");
        QVERIFY(QDir().mkpath(folder + "/later"));
        for (const fixtureFile_t& file : folderFiles())
            QVERIFY(writeFile(folder + "/" + file.name, file.data));
        QVERIFY(writeFile(folder + "/later/g-sub.gpx", gpxOf({{{0, 600}, {0, 0}}})));
        // Left out: a hidden track, and a link back up, which --recursive
        // would follow round and round.
        QVERIFY(writeFile(folder + "/.hidden.gpx", gpxOf({{{0, 0}, {0, 100}}})));
        QVERIFY(QFile::link(folder, folder + "/later/up"));
    }

    void rowsOfSingleRuns_data()
    {
        QTest::addColumn<bool>("halves"); // the two halves as one, else the whole database
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("jobs");

        for (const char* jobs : {"1", "2", "8"}) {
            QTest::addRow("matched, %s threads", jobs) << false << QStringList() << jobs;
            QTest::addRow("cell, %s threads", jobs) << false << QStringList{"--lookup", "cell", "--step", "7"} << jobs;
        }
        QTest::newRow("nearest, radius") << false << QStringList{"--lookup", "nearest", "-r", "40"} << "3";
        QTest::newRow("matched on foot, accuracy") << false << QStringList{"--travel", "foot", "--gps-accuracy", "9"} << "4";
        // Each thread reads the two files as one set of its own.
        QTest::newRow("two databases, matched") << true << QStringList() << "3";
        QTest::newRow("two databases, cell") << true << QStringList{"--lookup", "cell"} << "8";
    }

    // Each track's row holds what a run on that track alone reports, the
    // tracks that cannot be read their errors, in the folder's order; the
    // totals sum the rows and the status tells that some failed.
    void rowsOfSingleRuns()
    {
        QFETCH(bool, halves);
        QFETCH(QStringList, options);
        QFETCH(QString, jobs);

        const QStringList databases = halves ? QStringList{west, east} : QStringList{db};
        const run_t batch = info(databases + QStringList{"--tracks", folder, "--json", "--jobs", jobs} + options);
        QCOMPARE(batch.status, 1);
        const QList<QJsonObject> tracks = tracksOf(batch.out);
        const QStringList files = batchFiles(folder);
        QCOMPARE(tracks.size(), files.size());
        double totalLength = 0, totalPaved = 0;
        QString warnings; // of the single runs, in the order of the files
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QJsonObject& row = tracks[i];
            QCOMPARE(row.value("file").toString(), files[i]);
            const run_t single = info(databases + QStringList{"--track", files[i], "--json"} + options);
            if (single.status != 0) {
                QCOMPARE(row.value("error").toString() + "\n", single.err.mid(QString("error: ").size()));
                QVERIFY(row.value("length").isNull());
                QVERIFY(row.value("paved").isNull());
                continue;
            }
            QVERIFY2(row.value("error").isNull(), qPrintable(row.value("error").toString()));
            warnings += single.err;
            const QJsonObject report = QJsonDocument::fromJson(single.out.toUtf8()).object();
            const double length = report.value("length").toDouble();
            QCOMPARE_GT(length, 0.0);
            QCOMPARE(row.value("length").toDouble(), length);
            QCOMPARE(row.value("lookup").toString(), report.value("lookup").toString());
            if (report.value("lookup") == "matched") {
                QCOMPARE(row.value("travel").toString(), report.value("travel").toString());
                QCOMPARE(row.value("gps_accuracy").toDouble(), report.value("gpsAccuracy").toDouble());
                if (options.contains("--gps-accuracy"))
                    QCOMPARE(row.value("gps_accuracy").toDouble(), 9.0);
            } else {
                QVERIFY(row.value("travel").isNull());
                QVERIFY(row.value("gps_accuracy").isNull());
            }
            const auto check = [&](const QJsonObject& lengths, const QStringList& keys) {
                for (const QString& key : keys) {
                    const double metres = metresOf(lengths, key);
                    QCOMPARE(row.value(key).toDouble(), metres);
                    QCOMPARE_LT(std::abs(row.value(key + "_share").toDouble() - metres / length), 1e-4);
                }
            };
            check(report.value("classes").toObject(), kClassKeys + QStringList{"no data"});
            check(report.value("waytypes").toObject(), kWayTypeKeys);
            totalLength += length;
            totalPaved += metresOf(report.value("classes").toObject(), "paved");
        }
        // The track beside the ways lies outside the area.
        QVERIFY2(warnings.startsWith("warning: the track " + folder + "/Beside.gpx lies outside"), qPrintable(warnings));
        QCOMPARE(batch.err, warnings + "tracks: 10, failed: 3\n");
        const QJsonObject totals = QJsonDocument::fromJson(batch.out.toUtf8()).object().value("totals").toObject();
        QCOMPARE(totals.value("tracks").toInt(), 10);
        QCOMPARE(totals.value("failed").toInt(), 3);
        QCOMPARE_LT(std::abs(totals.value("length").toDouble() - totalLength), 0.5);
        QCOMPARE_LT(std::abs(totals.value("paved").toDouble() - totalPaved), 0.5);
    }

    void order_data()
    {
        QTest::addColumn<QString>("jobs");
        QTest::newRow("1 thread") << "1";
        QTest::newRow("2 threads") << "2";
        QTest::newRow("8 threads") << "8";
    }

    // Long tracks first and short ones after, so that with several threads
    // the later ones are done first: the rows still follow the paths given,
    // and each folder's files their names.
    void order()
    {
        QFETCH(QString, jobs);
        QTemporaryDir work;
        QStringList expected;
        for (int i = 0; i < 30; ++i) {
            const QString name = work.filePath(QStringLiteral("t%1.gpx").arg(i, 2, 10, QLatin1Char('0')));
            // Back and forth over the ways: 30 km down to 1.5 km.
            line_t line;
            for (int lap = 0; lap <= 20 - 2 * (i / 3); ++lap)
                line.append({0.0, lap % 2 ? 1500.0 : 0.0});
            QVERIFY(writeFile(name, gpxOf({line})));
            expected.append(name);
        }
        const QString first = folder + "/c-walk.kml";
        const QString csv = work.filePath("rows.csv");
        const run_t r = info({db, "--tracks", first, work.path(), first, "--jobs", jobs, "--csv", csv, "-q"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
        const QList<QStringList> rows = csvOf(readFile(csv));
        QStringList files;
        for (const QStringList& row : rows.mid(1))
            files.append(row.value(0));
        QCOMPARE(files, QStringList{first} + expected + QStringList{first});
        // Each lap is 1.5 km, as far as the stored positions' centimetres go.
        QCOMPARE_LT(std::abs(rows.value(2).value(1).toDouble() - 30000.0), 1.0);
    }

    void paths_data()
    {
        QTest::addColumn<QStringList>("paths"); // DIR stands for the folder
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QStringList>("files"); // in the folder, in order

        const QStringList all = batchFiles("DIR");
        QStringList recursive = all;
        recursive.insert(recursive.indexOf("DIR/f-planned.json.gz") + 1, "DIR/later/g-sub.gpx");
        QTest::newRow("a folder") << QStringList{"DIR"} << false << all;
        QTest::newRow("a folder and its subfolder") << QStringList{"DIR"} << true << recursive;
        QTest::newRow("a file taken whatever its name") << QStringList{"DIR/notes.txt"} << false << QStringList{"DIR/notes.txt"};
        QTest::newRow("files, then a folder") << QStringList{"DIR/later/g-sub.gpx", "DIR/Beside.gpx", "DIR"} << false
                                              << QStringList{"DIR/later/g-sub.gpx", "DIR/Beside.gpx"} + all;
        QTest::newRow("a missing file") << QStringList{"DIR/missing.gpx", "DIR/Beside.gpx"} << false
                                        << QStringList{"DIR/missing.gpx", "DIR/Beside.gpx"};
        // "--tracks=PATH" takes the paths after it as well.
        QTest::newRow("the first path joined to the option")
            << QStringList{"=DIR/Beside.gpx", "DIR/c-walk.kml"} << false << QStringList{"DIR/Beside.gpx", "DIR/c-walk.kml"};
    }

    // The rows come in the order of the paths, a folder's in name order,
    // the subfolder's tracks where its name falls; a file given by name is
    // read whatever its suffix, and a missing one is a failed row.
    void paths()
    {
        QFETCH(QStringList, paths);
        QFETCH(bool, recursive);
        QFETCH(QStringList, files);
        for (QString& path : paths)
            path.replace("DIR", folder);
        for (QString& file : files)
            file.replace("DIR", folder);
        QTemporaryDir work;
        const QString csv = work.filePath("rows.csv");
        QStringList arguments = QStringList{db, "--tracks"} + paths + QStringList{"--csv", csv, "-q"};
        if (paths.first().startsWith('='))
            arguments = QStringList{db, "--tracks" + paths.first()} + paths.mid(1) + QStringList{"--csv", csv, "-q"};
        if (recursive)
            arguments.append("--recursive");
        const run_t r = info(arguments);
        QStringList rows;
        for (const QStringList& row : csvOf(readFile(csv)).mid(1))
            rows.append(row.value(0));
        QCOMPARE(rows, files);
        const bool anyFailed = std::any_of(files.cbegin(), files.cend(), [](const QString& file) {
            return file.endsWith("broken.gpx") || file.endsWith("empty.kml") || file.endsWith("settings.json") || file.endsWith(".txt")
                   || file.endsWith("missing.gpx");
        });
        QCOMPARE(r.status, anyFailed ? 1 : 0);
    }

    // The CSV has every class and way type as a column, also those no track
    // has, and a failed row only its file and error; the lines of each track
    // are those of its single run, with its file and the ids counting on.
    void outputFiles()
    {
        QTemporaryDir work;
        const QString csv = work.filePath("rows.csv"), lines = work.filePath("lines.geojsons");
        const run_t r = info({db, "--tracks", folder, "--csv", csv, "--geojsonseq", lines, "--jobs", "3"});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.out.contains("\nnot read: 3\n"), qPrintable(r.out));
        const QList<QStringList> rows = csvOf(readFile(csv));
        QStringList header{"file", "length"};
        for (const QString& key : kClassKeys + kWayTypeKeys + QStringList{"no data"})
            header << key << key + "_share";
        header << "lookup"
               << "travel"
               << "gps_accuracy"
               << "error";
        QCOMPARE(rows.value(0), header);
        const QStringList files = batchFiles(folder);
        QCOMPARE(rows.size(), 1 + files.size());
        const QStringList broken = rows[1 + files.indexOf(folder + "/broken.gpx")];
        QCOMPARE(broken.mid(1, header.size() - 2), QStringList(header.size() - 2, QString()));
        QVERIFY2(broken.last().contains("broken.gpx:2:"), qPrintable(broken.last()));

        const QList<QJsonObject> features = sequenceOf(readFile(lines));
        qsizetype next = 0;
        for (const QString& file : files) {
            if (file.endsWith("broken.gpx") || file.endsWith("empty.kml") || file.endsWith("settings.json"))
                continue;
            const QString single = work.filePath("single.geojsons");
            QCOMPARE(info({db, "--track", file, "--geojsonseq", single}).status, 0);
            const QList<QJsonObject> own = sequenceOf(readFile(single));
            QVERIFY(!own.isEmpty());
            for (const QJsonObject& feature : own) {
                QVERIFY(next < features.size());
                QJsonObject batchFeature = features[next++];
                QCOMPARE(batchFeature.value("id").toInt(), next);
                QJsonObject properties = batchFeature.value("properties").toObject();
                QCOMPARE(properties.take("file").toString(), file);
                batchFeature["properties"] = properties;
                batchFeature["id"] = feature.value("id");
                QCOMPARE(batchFeature, feature);
            }
        }
        QCOMPARE(next, features.size());
        QCOMPARE(filesIn(work.path()), QStringList({"lines.geojsons", "rows.csv", "single.geojsons"}));
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("arguments"); // DB, DIR and OUT stand for the files
        QTest::addColumn<QString>("message");

        QTest::newRow("with --track") << QStringList{"DB", "--tracks", "DIR", "--track", "DIR/Beside.gpx"} << "not both";
        QTest::newRow("with a point") << QStringList{"DB", "60", "10", "--tracks", "DIR"} << "--tracks takes no latitude";
        QTest::newRow("with a picture") << QStringList{"DB", "--tracks", "DIR", "--png", "OUT"} << "do not go with --tracks";
        QTest::newRow("with gpx") << QStringList{"DB", "--tracks", "DIR", "--gpx", "OUT"} << "do not go with --tracks";
        QTest::newRow("no paths") << QStringList{"DB", "--csv", "OUT", "--tracks"} << "Missing value after '--tracks'";
        QTest::newRow("jobs 0") << QStringList{"DB", "--tracks", "DIR", "--jobs", "0"} << "invalid --jobs value 0";
        QTest::newRow("jobs past the most") << QStringList{"DB", "--tracks", "DIR", "--jobs", "257"} << "invalid --jobs value 257";
        QTest::newRow("jobs without tracks") << QStringList{"DB", "--jobs", "2"} << "need --tracks";
        QTest::newRow("recursive without tracks") << QStringList{"DB", "--recursive"} << "need --tracks";
        QTest::newRow("quiet without tracks") << QStringList{"DB", "-q"} << "need --tracks";
        QTest::newRow("output is a track given")
            << QStringList{"DB", "--tracks", "DIR/Beside.gpx", "--csv", "DIR/Beside.gpx"} << "is the track itself";
        QTest::newRow("output is a track of the folder")
            << QStringList{"DB", "--tracks", "DIR", "--geojson", "DIR/c-walk.kml"} << "is the track itself";
        QTest::newRow("csv and lines one file")
            << QStringList{"DB", "--tracks", "DIR", "--csv", "OUT", "--geojsonseq", "OUT"} << "would be written twice";
        QTest::newRow("no track in the folder") << QStringList{"DB", "--tracks", "DIR/later/../../", "--csv", "OUT"} << "no track file in";
        QTest::newRow("lines' folder missing") << QStringList{"DB", "--tracks", "DIR", "--csv", "OUT", "--geojson", "OUT-missing/l.geojson"}
                                               << "Failed to write ";
        QTest::newRow("a database missing") << QStringList{"DB-missing", "--tracks", "DIR", "--csv", "OUT"}
                                            << "Batch.surface.sqlite-missing: ";
    }

    // A clear error line, status 1, nothing on standard output and no file
    // written; an output from an earlier run stays as it was.
    void badInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);

        QTemporaryDir work;
        const QString out = work.filePath("out");
        QVERIFY(writeFile(out, "an earlier file"));
        const QStringList before = filesIn(work.path()), tracksBefore = filesIn(folder);
        for (QString& argument : arguments) {
            argument.replace("DB", db).replace("OUT", out);
            if (argument.startsWith("DIR/later/../"))
                argument = work.path() + "/";
            argument.replace("DIR", folder);
        }
        const run_t r = info(arguments);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith("error: "), qPrintable(r.err));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(r.out, QString());
        QCOMPARE(filesIn(work.path()), before);
        QCOMPARE(filesIn(folder), tracksBefore);
        QCOMPARE(readFile(out), QByteArray("an earlier file"));
    }

    void interrupt_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("jobs");
        QTest::newRow("SIGINT, 1 thread") << int(SIGINT) << "1";
        QTest::newRow("SIGTERM, 4 threads") << int(SIGTERM) << "4";
    }

    // Once the outputs are being written, a signal stops the batch: no file
    // is left, an earlier one stays, and nothing goes to standard output.
    void interrupt()
    {
        QFETCH(int, signal);
        QFETCH(QString, jobs);
        QTemporaryDir work;
        const QString tracks = work.filePath("many");
        QVERIFY(QDir().mkpath(tracks));
        line_t line;
        for (int lap = 0; lap <= 40; ++lap)
            line.append({0.0, lap % 2 ? 1500.0 : 0.0});
        const QByteArray gpx = gpxOf({line});
        for (int i = 0; i < 400; ++i)
            QVERIFY(writeFile(tracks + QStringLiteral("/%1.gpx").arg(i, 3, 10, QLatin1Char('0')), gpx));
        const QString csv = work.filePath("rows.csv");
        QVERIFY(writeFile(csv, "an earlier file"));

        QProcess process;
        process.start(QStringLiteral(BRV_SURFACEINFO),
                      {db, "--tracks", tracks, "--csv", csv, "--geojsonseq", work.filePath("lines.geojsons"), "--jobs", jobs});
        QVERIFY(process.waitForStarted());
        // The batch runs once its outputs are made under temporary names.
        QElapsedTimer waited;
        waited.start();
        while (filesIn(work.path()).size() < 3 && waited.elapsed() < 20000)
            QThread::msleep(2);
        QCOMPARE_GE(filesIn(work.path()).size(), qsizetype(3));
        QThread::msleep(50);
        ::kill(pid_t(process.processId()), signal);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), "error: Canceled.\n");
        QCOMPARE(filesIn(work.path()), QStringList({"rows.csv"}));
        QCOMPARE(readFile(csv), QByteArray("an earlier file"));
    }

    // Each thread opens every database file: where the process may open
    // too few files for as many threads as asked, fewer run, with a warning,
    // and every row is there.
    void fewDescriptors()
    {
        QTemporaryDir work;
        const QString regions = work.filePath("regions");
        QVERIFY(QDir().mkpath(regions));
        for (int i = 0; i < 30; ++i)
            QVERIFY(QFile::copy(db, regions + QStringLiteral("/R%1.surface.sqlite").arg(i, 2, 10, QLatin1Char('0'))));
        const QString csv = work.filePath("rows.csv");
        QProcess process;
        process.setChildProcessModifier([] {
            const struct rlimit limit
            {
                150, 150
            };
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
        process.start(QStringLiteral(BRV_SURFACEINFO), {regions, "--tracks", folder + "/a-ride.gpx", folder + "/b-course.tcx",
                                                        folder + "/c-walk.kml", folder + "/Beside.gpx", "--jobs", "8", "--csv", csv, "-q"});
        QVERIFY(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 0);
        QVERIFY2(err.startsWith("warning: "), qPrintable(err));
        QVERIFY2(err.contains(" threads ran, not 8: each reads 30 database files"), qPrintable(err));
        QCOMPARE(csvOf(readFile(csv)).size(), 1 + 4);
    }

    void progressLine_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("failed");
        QTest::addColumn<int>("total");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("line");

        QTest::newRow("at the start") << 0 << 0 << 10 << 0.0 << "0 of 10 tracks, 0 failed, 0.0 tracks/s, - left";
        QTest::newRow("half way") << 5 << 1 << 10 << 2.0 << "5 of 10 tracks, 1 failed, 2.5 tracks/s, 0:02 left";
        QTest::newRow("fast") << 600 << 0 << 20000 << 20.0 << "600 of 20000 tracks, 0 failed, 30 tracks/s, 10:47 left";
        QTest::newRow("hours left") << 10 << 0 << 20000 << 10.0 << "10 of 20000 tracks, 0 failed, 1.0 tracks/s, 5:33:10 left";
        QTest::newRow("done") << 10 << 3 << 10 << 4.0 << "10 of 10 tracks, 3 failed, 2.5 tracks/s, 0:00 left";
        QTest::newRow("done within the clock's first tick") << 10 << 0 << 10 << 0.0 << "10 of 10 tracks, 0 failed, 0.0 tracks/s, 0:00 left";
    }

    // The figures of the progress line: the pace so far, and the time left
    // at that pace, rounded up to the second.
    void progressLine()
    {
        QFETCH(int, done);
        QFETCH(int, failed);
        QFETCH(int, total);
        QFETCH(double, seconds);
        QFETCH(QString, line);
        QCOMPARE(CTrackBatchProgress::text(done, failed, total, seconds), line);
    }

    // On a terminal the progress line is redrawn in place and ended before
    // the count; -q leaves it out.
    void progressOnATerminal_data()
    {
        QTest::addColumn<bool>("quiet");
        QTest::newRow("shown") << false;
        QTest::newRow("quiet") << true;
    }

    void progressOnATerminal()
    {
        QFETCH(bool, quiet);
        const QString script = QStandardPaths::findExecutable("script");
        if (script.isEmpty())
            QSKIP("script(1), which gives the tool a terminal, is not installed");
        QTemporaryDir work;
        const QString csv = work.filePath("rows.csv");
        QString command = QStringLiteral("'%1' '%2' --tracks '%3' --csv '%4' 2>&1 >/dev/null").arg(BRV_SURFACEINFO, db, folder, csv);
        if (quiet)
            command += " -q";
        QProcess process;
        process.start(script, {"-qec", command, "/dev/null"});
        QVERIFY(process.waitForFinished(60000));
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        // The terminal ends its lines with a carriage return and a line feed.
        const QString tail = "warning: the track " + folder
                             + "/Beside.gpx lies outside the database's area 60.00 N..60.00 N, "
                               "10.00 E..10.03 E\r\ntracks: 10, failed: 3";
        if (quiet) {
            QCOMPARE(text.trimmed(), tail);
        } else {
            QVERIFY2(text.contains("\r10 of 10 tracks, 3 failed, "), qPrintable(text));
            QVERIFY2(text.trimmed().endsWith(" 0:00 left\x1b[K\r\n" + tail), qPrintable(text));
        }
    }
};

QTEST_GUILESS_MAIN(TestSurfaceInfoBatch)
#include "tst_surfaceinfo_batch.moc"
