// brv_surfaceinfo with several databases as a process: the rules by which a
// chunk that two files hold counts once, shown on small files against the
// file that holds their union; the errors, which name the file; and halves
// of real extracts, cut with osmium, against the database of the whole.

#include "SkipUnlessCi.h"
#include "SurfaceDbFixture.h"
#include "ToolProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

struct run_t
{
    int status = -1;
    QString out;
    QString err;
};

run_t runTool(const QString& program, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const ToolProcess::result_t r = ToolProcess::run(program, arguments, environment);
    return {r.status, r.outText(), r.errText()};
}

run_t info(const QStringList& arguments)
{
    return runTool(BRV_SURFACEINFO, arguments);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// A chunk of a rule fixture: its way, the raw tags by name, and its nodes.
struct chunk_t
{
    qint64 way;
    const char* kind;
    QList<double> nodes; // latitude, longitude pairs
};

// The raw values of the kinds; each file numbers them in its own order.
const QHash<QString, QStringList>& kinds()
{
    static const QHash<QString, QStringList> values{
        {"asphalt", {"residential", "asphalt"}},
        {"track", {"track", QString(), "grade3"}},
        {"path", {"path"}},
        {"gravel", {"track", "gravel"}},
    };
    return values;
}

// Writes the chunks in the order given, numbered from 1, with the kinds
// numbered in the order of tagOrder.
QString writeChunks(const QString& path, const QStringList& tagOrder, const QList<chunk_t>& chunks, const QString& name,
                    const QString& osmTimestamp = "1700000000")
{
    QStringList statements = SurfaceDbFixture::schema();
    for (int id = 0; id < tagOrder.size(); ++id) {
        const QStringList v = kinds().value(tagOrder[id]);
        statements << SurfaceDbFixture::tagRow(id, v.value(0), v.value(1), v.value(2), v.value(3));
    }
    QList<QByteArray> blobs;
    QSet<qint64> ways;
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        statements += SurfaceDbFixture::chunkRows(i + 1, chunks[i].way, int(tagOrder.indexOf(chunks[i].kind)), chunks[i].nodes);
        blobs << SurfaceDbFixture::blob(chunks[i].nodes);
        ways.insert(chunks[i].way);
    }
    QHash<QString, QString> meta = SurfaceDbFixture::coverMeta(blobs);
    meta.insert({{"name", name},
                 {"source", name + ".osm.pbf"},
                 {"osmTimestamp", osmTimestamp},
                 {"ways", QString::number(ways.size())},
                 {"created", "2026-12-22T10:00:00Z"}});
    return SurfaceDbFixture::write(path, statements + SurfaceDbFixture::meta(meta));
}

// Segments of about 76 m along the parallel of 47 N.
QList<double> segment(double lat, double fromLon, double toLon)
{
    return {lat, fromLon, lat, toLon};
}

// The rule fixture. West holds ways 10, 20 and 40; east holds 10 alike,
// 20 otherwise (cut from another extract), 30 alone, and the one chunk of
// 40 twice. Both are of one date, so the first name, west, answers for the
// ways both hold: the whole is what one database holds of west's ways and
// east's way 30.
const chunk_t kWay10a{10, "asphalt", segment(47.000, 8.000, 8.001)};
const chunk_t kWay10b{10, "asphalt", segment(47.000, 8.001, 8.002)};
const chunk_t kWay20West{20, "track", segment(47.001, 8.000, 8.001)};
const chunk_t kWay20East{20, "track", segment(47.001, 8.001, 8.002)};
const chunk_t kWay30{30, "path", segment(47.002, 8.001, 8.002)};
const chunk_t kWay40{40, "asphalt", segment(47.003, 8.000, 8.001)};

const QList<chunk_t> kWest{kWay10a, kWay10b, kWay20West, kWay40};
const QList<chunk_t> kEast{kWay10a, kWay10b, kWay20East, kWay30, kWay40, kWay40};
const QList<chunk_t> kWhole{kWay10a, kWay10b, kWay20West, kWay30, kWay40};

QJsonObject jsonOf(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The figures of a summary that the totals of a set state too.
QJsonObject totalsPart(QJsonObject summary)
{
    for (const char* key : {"region", "source", "osmTimestamp", "built", "databases", "file"})
        summary.remove(key);
    return summary;
}

// The features of a GeoJSON file: per chunk with their ids, per way
// without (a way's id is its way).
QSet<QByteArray> featureSet(const QString& path, bool withId)
{
    QSet<QByteArray> features;
    const QJsonArray array = QJsonDocument::fromJson(readFile(path)).object().value("features").toArray();
    for (const QJsonValue& value : array) {
        QJsonObject feature = value.toObject();
        if (!withId)
            feature.remove("id");
        features.insert(QJsonDocument(feature).toJson(QJsonDocument::Compact));
    }
    if (features.size() != array.size())
        features.insert("<a feature twice>");
    return features;
}

// The length rows of a summary table: every line after the first blank one.
QStringList lengthLines(const QString& table)
{
    return table.section("\n\n", 1).split('\n');
}

// The warning lines of a run's standard error but those of ways in other
// versions, which a whole database has no cause for; and the rest of it.
QStringList warningLines(const QString& err)
{
    return err.split('\n').filter(QRegularExpression("^warning: (?!.* differ in \\d+ of the ways both hold)"));
}

QString withoutWarnings(const QString& err)
{
    return err.split('\n').filter(QRegularExpression("^(?!warning: )")).join('\n');
}

QString runProcess(const QString& program, const QStringList& arguments)
{
    const run_t r = runTool(program, arguments);
    return r.status == 0 ? QString() : program + ": " + r.err;
}

struct point_t
{
    double lat;
    double lon;
};

} // namespace

class TestSurfaceInfoSet : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString west, east, whole, folder, acrossGpx;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir("regions"));
        folder = dir.filePath("regions");
        west = QDir(folder).filePath("a-west.surface.sqlite");
        east = QDir(folder).filePath("b-east.surface.sqlite");
        whole = dir.filePath("whole.surface.sqlite");
        QCOMPARE(writeChunks(west, {"asphalt", "track"}, kWest, "West"), QString());
        QCOMPARE(writeChunks(east, {"path", "track", "asphalt"}, kEast, "East"), QString());
        QCOMPARE(writeChunks(whole, {"asphalt", "track", "path"}, kWhole, "Whole"), QString());
        // Across every way, beginning and ending west of the area.
        acrossGpx = dir.filePath("across.gpx");
        QVERIFY(writeFile(acrossGpx, "<gpx><trk><name>Across</name><trkseg><trkpt lat=\"47.0\" lon=\"7.9995\"/>"
                                     "<trkpt lat=\"47.0\" lon=\"8.0025\"/><trkpt lat=\"47.003\" lon=\"8.0025\"/>"
                                     "<trkpt lat=\"47.003\" lon=\"7.9995\"/></trkseg></trk></gpx>"));
    }

    // The totals equal the summary of the whole; each file's table is its
    // own summary, named.
    void summary()
    {
        const run_t set = info({west, east, "--json"});
        QCOMPARE(set.status, 0);
        const QJsonObject object = jsonOf(set.out);
        const QJsonObject total = object.value("total").toObject();
        QCOMPARE(total.value("databases").toInt(), 2);
        const QJsonObject wholeSummary = jsonOf(info({whole, "--json"}).out);
        QCOMPARE(totalsPart(total), totalsPart(wholeSummary));
        QCOMPARE(total.value("chunks").toInt(), 5);
        QCOMPARE(total.value("ways").toInt(), 4);
        QCOMPARE(total.value("tagCombinations").toInt(), 3);
        // Ways 20 and 40 are held otherwise; one line for the pair.
        QCOMPARE(set.err, "warning: " + west + " and " + east + " differ in 2 of the ways both hold; " + west + " answers for them\n");

        const QJsonArray files = object.value("databases").toArray();
        QCOMPARE(files.size(), 2);
        const QStringList paths{west, east};
        for (int f = 0; f < 2; ++f) {
            QJsonObject own = jsonOf(info({paths[f], "--json"}).out);
            own.insert("file", paths[f]);
            QCOMPARE(files[f].toObject(), own);
        }

        // As tables: each file's as it is alone under a line naming it, then
        // the totals, whose length rows are the whole's.
        const run_t text = info({folder});
        QCOMPARE(text.status, 0);
        const QStringList tables = text.out.split(QRegularExpression("\n\n(?=database)"));
        QCOMPARE(tables.size(), 3);
        for (int f = 0; f < 2; ++f) {
            const QString alone = info({paths[f]}).out;
            const qsizetype valueColumn = alone.indexOf(QRegularExpression("\\S"), QString("region").size());
            QCOMPARE(tables[f] + "\n", QString("database").leftJustified(valueColumn) + paths[f] + "\n" + alone);
        }
        const QString wholeTable = info({whole}).out;
        QCOMPARE(lengthLines(tables[2]), lengthLines(wholeTable));
        QVERIFY2(tables[2].startsWith("databases  "), qPrintable(tables[2]));
        for (const char* key : {"area", "chunks", "ways", "tag combinations"}) {
            const QRegularExpression line(QString("^%1 .*$").arg(key), QRegularExpression::MultilineOption);
            QCOMPARE(line.match(tables[2]).captured(), line.match(wholeTable).captured());
        }
    }

    // Exports and a picture of the set are the whole's; chunk ids are
    // numbered as the whole numbers its chunks. A track's lines and its GPX
    // carry the ways that answer, so they are the whole's too.
    void outputs_data()
    {
        QTest::addColumn<QStringList>("options"); // OUT is the output, TRACK the track
        QTest::addColumn<QString>("equal"); // bytes, features (without ids) or pixels (below the title)
        QTest::newRow("geojson per chunk") << QStringList{"--geojson", "OUT"} << "bytes";
        QTest::newRow("geojson per way") << QStringList{"--geojson", "OUT", "--per", "way"} << "bytes";
        QTest::newRow("sequence per way") << QStringList{"--geojsonseq", "OUT", "--per", "way"} << "bytes";
        // The whole reads a box in the index's order; the set numbers the
        // chunks it finds there.
        QTest::newRow("geojson in a box") << QStringList{"--geojson", "OUT", "--bbox", "46.9,7.9,47.0015,8.1"} << "features";
        QTest::newRow("picture") << QStringList{"--png", "OUT.png", "--width", "300"} << "pixels";
        QTest::newRow("track as lines") << QStringList{"--track", "TRACK", "--step", "5", "--geojson", "OUT"} << "bytes";
        QTest::newRow("track as a sequence of lines") << QStringList{"--track", "TRACK", "--geojsonseq", "OUT"} << "bytes";
        QTest::newRow("track as GPX") << QStringList{"--track", "TRACK", "--step", "5", "--gpx", "OUT"} << "bytes";
    }

    void outputs()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, equal);
        options.replaceInStrings("TRACK", acrossGpx);
        // OUT and OUT.png name the file written, of each run its own.
        const QStringList setOptions = QStringList(options).replaceInStrings("OUT", dir.filePath("set.out"));
        const QStringList wholeOptions = QStringList(options).replaceInStrings("OUT", dir.filePath("whole.out"));
        const QString fromSet = setOptions.filter(dir.filePath("set.out")).value(0);
        const QString fromWhole = wholeOptions.filter(dir.filePath("whole.out")).value(0);
        const run_t set = info(QStringList{west, east} + setOptions);
        QVERIFY2(set.status == 0, qPrintable(set.err));
        const run_t one = info(QStringList{whole} + wholeOptions);
        QVERIFY2(one.status == 0, qPrintable(one.err));
        // The files' areas cover the whole's, so both warn alike, if in
        // other words.
        QCOMPARE(warningLines(set.err).size(), warningLines(one.err).size());
        QCOMPARE(withoutWarnings(set.err).section(':', 1), withoutWarnings(one.err).section(':', 1));
        if (equal == "bytes") {
            QCOMPARE(readFile(fromSet), readFile(fromWhole));
            return;
        }
        if (equal == "features") {
            const QSet<QByteArray> features = featureSet(fromSet, false);
            QCOMPARE(features.size(), 3);
            QCOMPARE(features, featureSet(fromWhole, false));
            return;
        }
        // Drawn in the whole's order; the title names both regions.
        const QImage a(fromSet), b(fromWhole);
        QCOMPARE(a.size(), b.size());
        int titleRows = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    QVERIFY2(y < 40, qPrintable(QString("pixel %1, %2").arg(x).arg(y)));
                    titleRows = y + 1;
                }
            }
        }
        QVERIFY(titleRows > 0);
    }

    // A point and a track are answered as by the whole.
    void lookups_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("on a way in both") << QStringList{"47.0", "8.0015", "--json"};
        QTest::newRow("on a way held otherwise") << QStringList{"47.001", "8.0012", "--json"};
        QTest::newRow("nearest between ways") << QStringList{"47.0025", "8.0015", "--radius", "60"};
        QTest::newRow("no way near") << QStringList{"47.01", "8.0", "--json"};
        QTest::newRow("track") << QStringList{"--track", "TRACK", "--json", "--step", "5"};
    }

    void lookups()
    {
        QFETCH(QStringList, options);
        options.replaceInStrings("TRACK", acrossGpx);
        const run_t set = info(QStringList{west, east} + options);
        const run_t one = info(QStringList{whole} + options);
        QCOMPARE(set.status, 0);
        QCOMPARE(set.out, one.out);
        QCOMPARE(warningLines(set.err).size(), warningLines(one.err).size());
        QCOMPARE(withoutWarnings(set.err), withoutWarnings(one.err));
    }

    // Of several databases, outside means outside every file's area, and
    // the warning names each file's: two regions 11 km apart, whose box
    // around both holds the gap between them.
    void warnings_data()
    {
        // APART is the folder of both, TRACK the track, OUT an output.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QList<double>>("track"); // latitude, longitude pairs
        QTest::addColumn<QString>("warning"); // none when empty; AREAS names both files' areas
        QTest::addColumn<double>("insideKm"); // of a track partly outside: the length inside, else -1
        const QList<double> none;
        QTest::newRow("a point on the northern way") << QStringList{"APART", "47.1", "8.001"} << none << QString() << -1.0;
        QTest::newRow("a point on the southern way") << QStringList{"APART", "47.0", "8.001"} << none << QString() << -1.0;
        QTest::newRow("a point between the areas") << QStringList{"APART", "47.05", "8.001"} << none
                                                   << "the point 47.05, 8.001 lies outside the area of every database: AREAS" << -1.0;
        QTest::newRow("a box that meets the southern area")
            << QStringList{"APART", "--geojson", "OUT", "--bbox", "46.99,7.99,47.01,8.01"} << none << QString() << -1.0;
        QTest::newRow("a box between the areas")
            << QStringList{"APART", "--geojson", "OUT", "--bbox", "47.04,7.99,47.06,8.01"} << none
            << "the box 47.04 N..47.06 N, 7.99 E..8.01 E lies outside the area of every database: AREAS" << -1.0;
        // Within the radius of either way at its ends, outside between: 50 m
        // of the matched lookup, 25 m of the cell lookup.
        QTest::newRow("a track from one way to the other")
            << QStringList{"APART", "--track", "TRACK", "--gpx", "OUT"} << QList<double>{47.0, 8.001, 47.1, 8.001}
            << "OUTSIDE of LENGTH km of the track TRACK lie outside the area of every database: AREAS" << 0.1;
        QTest::newRow("a track from one way to the other, by the cells")
            << QStringList{"APART", "--track", "TRACK", "--lookup", "cell"} << QList<double>{47.0, 8.001, 47.1, 8.001}
            << "OUTSIDE of LENGTH km of the track TRACK lie outside the area of every database: AREAS" << 0.05;
        QTest::newRow("a track between the areas") << QStringList{"APART", "--track", "TRACK"} << QList<double>{47.05, 8.0, 47.05, 8.002}
                                                   << "the track TRACK lies outside the area of every database: AREAS" << -1.0;
    }

    void warnings()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QList<double>, track);
        QFETCH(QString, warning);
        QFETCH(double, insideKm);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        QVERIFY(QDir(work.path()).mkdir("apart"));
        const QString apart = work.filePath("apart");
        const QString north = QDir(apart).filePath("a-north.surface.sqlite");
        const QString south = QDir(apart).filePath("b-south.surface.sqlite");
        QCOMPARE(writeChunks(north, {"track"}, {{50, "track", segment(47.1, 8.0, 8.002)}}, "North"), QString());
        QCOMPARE(writeChunks(south, {"asphalt"}, {{60, "asphalt", segment(47.0, 8.0, 8.002)}}, "South"), QString());
        const QString trackFile = work.filePath("track.gpx");
        if (!track.isEmpty()) {
            QString points;
            for (qsizetype i = 0; i + 1 < track.size(); i += 2)
                points += QString("<trkpt lat=\"%1\" lon=\"%2\"/>").arg(track[i]).arg(track[i + 1]);
            QVERIFY(writeFile(trackFile, ("<gpx><trk><trkseg>" + points + "</trkseg></trk></gpx>").toUtf8()));
        }
        arguments.replaceInStrings("APART", apart).replaceInStrings("TRACK", trackFile).replaceInStrings("OUT", work.filePath("out"));

        const run_t r = info(arguments);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QStringList lines = warningLines(r.err);
        if (warning.isEmpty()) {
            QVERIFY2(lines.isEmpty(), qPrintable(r.err));
            return;
        }
        QCOMPARE(lines.size(), 1);
        const QString areas = north + " (47.10 N..47.10 N, 8.00 E..8.00 E); " + south + " (47.00 N..47.00 N, 8.00 E..8.00 E)";
        QString pattern = QRegularExpression::escape("warning: " + QString(warning).replace("AREAS", areas).replace("TRACK", trackFile));
        pattern.replace("OUTSIDE", "(\\d+\\.\\d{3})").replace("LENGTH", "(\\d+\\.\\d{3})");
        const QRegularExpressionMatch match = QRegularExpression("^" + pattern + "$").match(lines[0]);
        QVERIFY2(match.hasMatch(), qPrintable(lines[0]));
        if (insideKm < 0)
            return;
        // 0.1 degree of latitude, of which the pieces within the radius of
        // either way are inside.
        const double length = match.captured(2).toDouble();
        QVERIFY2(std::abs(length - 11.12) < 0.01, qPrintable(lines[0]));
        QVERIFY2(std::abs(length - match.captured(1).toDouble() - insideKm) < 0.015, qPrintable(lines[0]));
    }

    // A file given twice, or a folder of one file, is that file alone:
    // every output as it is of the file.
    void oneFile_data()
    {
        QTest::addColumn<QStringList>("arguments"); // DB is the west file
        QTest::newRow("summary") << QStringList{"DB"};
        QTest::newRow("summary as JSON") << QStringList{"DB", "--json"};
        QTest::newRow("point") << QStringList{"DB", "47.0", "8.0015", "--json"};
    }

    void oneFile()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir single;
        QVERIFY(single.isValid());
        const QString copy = single.filePath("a-west.surface.sqlite");
        QVERIFY(QFile::copy(west, copy));
        const run_t alone = info(QStringList(arguments).replaceInStrings("DB", west));
        QCOMPARE(alone.status, 0);
        QStringList twiceArguments = arguments;
        twiceArguments.insert(1, west);
        const run_t twice = info(twiceArguments.replaceInStrings("DB", west));
        QStringList inFolder = arguments;
        inFolder.replaceInStrings("DB", single.path());
        const run_t fromFolder = info(inFolder);
        QCOMPARE(twice.out, alone.out);
        QCOMPARE(fromFolder.out, alone.out);
    }

    // Every error names the file it is about, on one line, and leaves no
    // output behind.
    // One way in two versions, asphalt and an older gravel one on other
    // nodes: the newer file answers and counts, whichever order the files
    // come in, and the pair is named once.
    void versions()
    {
        const QString older = dir.filePath("v-gravel.surface.sqlite");
        const QString newer = dir.filePath("w-asphalt.surface.sqlite");
        const QList<chunk_t> gravel{{50, "gravel", segment(47.0101, 8.000, 8.003)}};
        const QList<chunk_t> asphalt{{50, "asphalt", segment(47.0100, 8.000, 8.0015)}, {50, "asphalt", segment(47.0100, 8.0015, 8.003)}};
        QCOMPARE(writeChunks(older, {"gravel"}, gravel, "Old", "1600000000"), QString());
        QCOMPARE(writeChunks(newer, {"asphalt"}, asphalt, "New", "1700000000"), QString());
        const QString warning = "warning: " + newer + " and " + older + " differ in 1 of the ways both hold; " + newer + " answers for them\n";
        const QJsonObject alone = jsonOf(info({newer, "--json"}).out);

        QStringList points;
        for (const QStringList& files : {QStringList{older, newer}, QStringList{newer, older}}) {
            const run_t summary = info(files + QStringList{"--json"});
            QCOMPARE(summary.status, 0);
            const QJsonObject total = jsonOf(summary.out).value("total").toObject();
            QCOMPARE(total.value("km").toDouble(), alone.value("km").toDouble());
            QCOMPARE(total.value("chunks").toInt(), 2);
            QCOMPARE(total.value("ways").toInt(), 1);
            QCOMPARE(totalsPart(total).value("surfaceClasses"), totalsPart(alone).value("surfaceClasses"));
            QCOMPARE(summary.err, warning);
            // Between the versions, 5.6 m from each: the gravel one is gone.
            const run_t point = info(files + QStringList{"47.01005", "8.0025", "--radius", "5", "--json"});
            QCOMPARE(point.status, 0);
            points.append(point.out);
            const run_t onAsphalt = info(files + QStringList{"47.0100", "8.0015", "--json"});
            QVERIFY2(onAsphalt.out.contains("\"label\":\"asphalt\""), qPrintable(onAsphalt.out));
        }
        QCOMPARE(points[1], points[0]);
        QVERIFY2(!points[0].contains("gravel"), qPrintable(points[0]));
    }

    // A folder of more databases than the hard limit of descriptors lets
    // the process open: the run fails at once with the numbers; with room
    // under the hard limit the soft one is raised and the run succeeds.
    void descriptorLimits()
    {
        const QString prlimit = QStandardPaths::findExecutable("prlimit");
        if (prlimit.isEmpty())
            BRV_SKIP_UNLESS_CI("prlimit is not installed");
        const QString many = dir.filePath("many");
        QVERIFY(QDir().mkpath(many));
        for (int i = 0; i < 100; ++i)
            QVERIFY(QFile::copy(west, QDir(many).filePath(QString("r%1.surface.sqlite").arg(i, 3, 10, QChar('0')))));

        const run_t tight = runTool(prlimit, {"--nofile=64:64", BRV_SURFACEINFO, many});
        QCOMPARE(tight.status, 1);
        QVERIFY2(QRegularExpression("^error: 100 databases need about \\d+ file descriptors \\(\\d+ open already\\), and the process "
                                    "may have at most 64 \\(its hard limit; ulimit -Hn\\)\n$")
                     .match(tight.err)
                     .hasMatch(),
                 qPrintable(tight.err));
        const run_t roomy = runTool(prlimit, {"--nofile=64:1024", BRV_SURFACEINFO, many, "--json"});
        QVERIFY2(roomy.status == 0, qPrintable(roomy.err));
        QCOMPARE(jsonOf(roomy.out).value("total").toObject().value("databases").toInt(), 100);
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("arguments"); // WEST, EAST, FOLDER, EMPTY, BAD, DISORDER, OUT, TRACK
        QTest::addColumn<QString>("message"); // the start of the error line after "error: "
        QTest::newRow("a missing file") << QStringList{"WEST", "MISSING"} << "MISSING: ";
        QTest::newRow("a missing file, point") << QStringList{"WEST", "MISSING", "47", "8"} << "MISSING: ";
        QTest::newRow("a folder without databases") << QStringList{"WEST", "EMPTY"} << "EMPTY: no surface databases";
        QTest::newRow("not a database, picture") << QStringList{"BAD", "WEST", "--png", "OUT.png"} << "BAD: Not a surface database";
        QTest::newRow("an output is a file of the folder") << QStringList{"FOLDER", "--geojson", "EAST"} << "EAST is the database itself";
        QTest::newRow("a track's output is a file of the folder")
            << QStringList{"FOLDER", "--track", "TRACK", "--gpx", "EAST"} << "EAST is the database itself";
        QTest::newRow("chunks out of way order")
            << QStringList{"WEST", "DISORDER"} << "DISORDER: its chunks do not follow the order of their ways";
        // A file that cannot be read is the database's fault, not the output's.
        QTest::newRow("chunks out of way order, export")
            << QStringList{"DISORDER", "WEST", "--geojson", "OUT"} << "DISORDER: its chunks do not follow the order of their ways";
    }

    void errors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QHash<QString, QString> paths{
            {"WEST", west},
            {"EAST", east},
            {"FOLDER", folder},
            {"MISSING", work.filePath("missing.surface.sqlite")},
            {"EMPTY", work.filePath("empty")},
            {"BAD", work.filePath("bad.surface.sqlite")},
            {"DISORDER", work.filePath("disorder.surface.sqlite")},
            {"OUT", work.filePath("out")},
            {"OUT.png", work.filePath("out.png")},
            {"TRACK", acrossGpx},
        };
        QVERIFY(QDir(work.path()).mkdir("empty"));
        QVERIFY(writeFile(paths["BAD"], "not a database"));
        QCOMPARE(writeChunks(paths["DISORDER"], {"asphalt", "track"}, {kWay20West, kWay10a}, "Disorder"), QString());
        // Alone, such a file is read as it is.
        QCOMPARE(info({paths["DISORDER"]}).status, 0);
        for (QString& argument : arguments)
            argument = paths.value(argument, argument);
        for (auto it = paths.cbegin(); it != paths.cend(); ++it)
            message.replace(it.key(), it.value());
        const QStringList before = QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QByteArray eastBefore = readFile(east);

        const run_t r = info(arguments);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith("error: " + message), qPrintable(r.err));
        QCOMPARE(r.err.count('\n'), 1);
        QCOMPARE(r.out, QString());
        QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(readFile(east), eastBefore);
    }

    // Halves of real extracts, each cut with whole ways so that the ways
    // across the seam are in both, against the database of the whole
    // extract: the totals, points beside the seam, tracks across it with
    // their lines and GPX, the export and the picture.
    void halves_data()
    {
        QTest::addColumn<QString>("extract");
        QTest::addColumn<bool>("westEast"); // else south and north
        QTest::addColumn<double>("overlap"); // degrees on each side of the seam
        QTest::newRow("andorra, west and east") << "andorra.osm.pbf" << true << 0.01;
        QTest::newRow("liechtenstein, south and north") << "liechtenstein-2013-08-03.osm.pbf" << false << 0.005;
    }

    void halves()
    {
        QFETCH(QString, extract);
        QFETCH(bool, westEast);
        QFETCH(double, overlap);
        const QString builder = BRV_SURFACEDB;
        if (builder.isEmpty())
            BRV_SKIP_UNLESS_CI("the builder is not part of this build");
        const QString osmium = QStandardPaths::findExecutable("osmium");
        if (osmium.isEmpty())
            BRV_SKIP_UNLESS_CI("osmium is not installed");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString source = QDir(BRV_DATA_DIR).filePath(extract);
        const QString wholeDb = work.filePath("whole.surface.sqlite");
        QString error = runProcess(builder, {"-q", "-n", "Region", source, wholeDb});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QJsonObject wholeSummary = jsonOf(info({wholeDb, "--json"}).out);
        const QJsonObject box = wholeSummary.value("area").toObject();
        const QRectF area(QPointF(box.value("minLon").toDouble(), box.value("minLat").toDouble()),
                          QPointF(box.value("maxLon").toDouble(), box.value("maxLat").toDouble()));
        QVERIFY(area.width() > 0 && area.height() > 0);

        // The halves keep the extract's timestamp, so that a picture's title
        // is the whole's.
        const double seam = westEast ? area.center().x() : area.center().y();
        QVERIFY(QDir(work.path()).mkdir("halves"));
        const QString halvesDir = work.filePath("halves");
        for (int h = 0; h < 2; ++h) {
            QRectF cut = area.adjusted(-0.1, -0.1, 0.1, 0.1);
            if (westEast)
                h == 0 ? cut.setRight(seam + overlap) : cut.setLeft(seam - overlap);
            else
                h == 0 ? cut.setBottom(seam + overlap) : cut.setTop(seam - overlap);
            const QString pbf = work.filePath(QString("half-%1.osm.pbf").arg(h));
            const QString bounds = QString("%1,%2,%3,%4")
                                       .arg(cut.left(), 0, 'f', 7)
                                       .arg(cut.top(), 0, 'f', 7)
                                       .arg(cut.right(), 0, 'f', 7)
                                       .arg(cut.bottom(), 0, 'f', 7);
            error = runProcess(osmium, {"extract", "-s", "complete_ways", "-b", bounds, source, "-o", pbf, "-O",
                                        "--output-header=osmosis_replication_timestamp!"});
            QVERIFY2(error.isEmpty(), qPrintable(error));
            error = runProcess(builder, {"-q", "-n", "Region", pbf, QDir(halvesDir).filePath(QString("half-%1.surface.sqlite").arg(h))});
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }

        // The totals, while the files' own counts sum to more.
        const run_t summary = info({halvesDir, "--json"});
        QVERIFY2(summary.status == 0, qPrintable(summary.err));
        const QJsonObject set = jsonOf(summary.out);
        QCOMPARE(totalsPart(set.value("total").toObject()), totalsPart(wholeSummary));
        const QJsonArray files = set.value("databases").toArray();
        QCOMPARE(files.size(), 2);
        QVERIFY(files[0].toObject().value("ways").toInteger() + files[1].toObject().value("ways").toInteger()
                > wholeSummary.value("ways").toInteger());

        // The export, per way and per chunk with the whole's ids.
        for (const bool perWay : {true, false}) {
            const QString a = work.filePath("halves.geojson"), b = work.filePath("whole.geojson");
            const QStringList per = perWay ? QStringList{"--per", "way"} : QStringList();
            const run_t exported = info(QStringList{halvesDir, "--geojson", a} + per);
            QVERIFY2(exported.status == 0, qPrintable(exported.err));
            QCOMPARE(info(QStringList{wholeDb, "--geojson", b} + per).status, 0);
            const QSet<QByteArray> fromHalves = featureSet(a, !perWay);
            QVERIFY(fromHalves.size() > 1000);
            QVERIFY2(fromHalves == featureSet(b, !perWay), qPrintable(QString("per way: %1").arg(perWay)));
        }

        // The picture, pixel for pixel.
        const QString pngHalves = work.filePath("halves.png"), pngWhole = work.filePath("whole.png");
        QCOMPARE(info({halvesDir, "--png", pngHalves, "--width", "800"}).status, 0);
        QCOMPARE(info({wholeDb, "--png", pngWhole, "--width", "800"}).status, 0);
        QCOMPARE(QImage(pngHalves), QImage(pngWhole));

        // Points beside the seam: the nodes of the whole's chunks in the
        // strip where the halves overlap, and beside them.
        QList<point_t> points;
        const QJsonArray chunks = QJsonDocument::fromJson(readFile(work.filePath("whole.geojson"))).object().value("features").toArray();
        for (const QJsonValue& feature : chunks) {
            // Per chunk, each is a LineString.
            for (const QJsonValue& position : feature["geometry"]["coordinates"].toArray()) {
                const point_t p{position[1].toDouble(), position[0].toDouble()};
                if (std::abs((westEast ? p.lon : p.lat) - seam) < overlap)
                    points.append(p);
            }
        }
        QVERIFY(points.size() > 100);
        int found = 0;
        const qsizetype stride = points.size() / 40;
        for (qsizetype i = 0; i < points.size(); i += stride) {
            for (const double offset : {0.0, 0.0002}) {
                const QStringList at{QString::number(points[i].lat + offset, 'f', 7), QString::number(points[i].lon + offset, 'f', 7)};
                const run_t a = info(QStringList{halvesDir} + at + QStringList{"--json"});
                const run_t b = info(QStringList{wholeDb} + at + QStringList{"--json"});
                QCOMPARE(a.status, 0);
                QCOMPARE(a.out, b.out);
                found += a.out.count("\"found\":true");
            }
        }
        QVERIFY(found > 40);

        // Tracks across the seam: straight lines at a quarter, a half and
        // three quarters, as one GPX; the report and the samples.
        QString gpx = "<gpx>";
        for (const double f : {0.25, 0.5, 0.75}) {
            const point_t from = westEast ? point_t{area.top() + f * area.height(), seam - 5 * overlap}
                                          : point_t{seam - 5 * overlap, area.left() + f * area.width()};
            const point_t to = westEast ? point_t{from.lat, seam + 5 * overlap} : point_t{seam + 5 * overlap, from.lon};
            gpx += QString("<trk><trkseg><trkpt lat=\"%1\" lon=\"%2\"/><trkpt lat=\"%3\" lon=\"%4\"/></trkseg></trk>")
                       .arg(from.lat, 0, 'f', 7)
                       .arg(from.lon, 0, 'f', 7)
                       .arg(to.lat, 0, 'f', 7)
                       .arg(to.lon, 0, 'f', 7);
        }
        const QString track = work.filePath("across.gpx");
        QVERIFY(writeFile(track, (gpx + "</gpx>").toUtf8()));
        // Its lines and its GPX name the ways that answer, so a way held by
        // both halves must answer as the whole's.
        const auto trackRun = [&](const QString& database, const QString& prefix) {
            return info({database, "--track", track, "--json", "--step", "5", "--csv", work.filePath(prefix + ".csv"), "--geojson",
                         work.filePath(prefix + ".lines.geojson"), "--gpx", work.filePath(prefix + ".gpx")});
        };
        const run_t a = trackRun(halvesDir, "halves");
        const run_t b = trackRun(wholeDb, "whole");
        QVERIFY2(a.status == 0, qPrintable(a.err));
        QCOMPARE(a.out, b.out);
        for (const char* suffix : {".csv", ".lines.geojson", ".gpx"}) {
            const QByteArray fromHalves = readFile(work.filePath(QString("halves") + suffix));
            QVERIFY2(fromHalves.size() > 100, suffix);
            QVERIFY2(fromHalves == readFile(work.filePath(QString("whole") + suffix)), suffix);
        }
        // The lines meet ways on both sides of the seam.
        const QJsonArray stretches = jsonOf(a.out).value("stretches").toArray();
        QVERIFY2(stretches.size() > 6, qPrintable(a.out));
    }
};

QTEST_GUILESS_MAIN(TestSurfaceInfoSet)
#include "tst_surfaceinfo_set.moc"
