// Track files as route planners and devices write them: the polylines and
// the name read from GPX and GeoJSON, and one table of broken files, each
// refused with the file's name and the place of the fault.

#include "CTrackFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Points of each polyline as "lat,lon" joined by spaces.
QStringList describe(const QList<CSurfaceProfile::polyline_t>& lines)
{
    QStringList out;
    for (const CSurfaceProfile::polyline_t& line : lines) {
        QStringList points;
        for (const CSurfaceProfile::point_t& p : line)
            points.append(QStringLiteral("%1,%2").arg(p.lat).arg(p.lon));
        out.append(points.join(' '));
    }
    return out;
}

const QByteArray kGpx11Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<gpx version=\"1.1\" creator=\"planner\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";

} // namespace

class TestTrackFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString writeFile(const QString& name, const QByteArray& data)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
            return QString();
        return path;
    }

private slots:
    void readsTracks_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("name");

        QTest::newRow("GPX 1.1 track segments; waypoint and route left out")
            << "ride.gpx"
            << kGpx11Head
                   + "<metadata><name> Fjord\n"
                     " loop </name></metadata>\n"
                     "<wpt lat=\"1\" lon=\"1\"><name>ignored</name></wpt>\n"
                     "<trk><name>track name</name>\n"
                     "  <trkseg><trkpt lat=\"61.4012\" lon=\"5.1503\"><ele>3</ele><time>2026-06-01T12:00:00Z</time></trkpt>\n"
                     "          <trkpt lat=\"61.4013\" lon=\"5.1507\"/></trkseg>\n"
                     "  <trkseg/>\n"
                     "  <trkseg><trkpt lat=\"-33.9\" lon=\"-70.6\"/></trkseg>\n"
                     "  <extensions><trkpt lat=\"9\" lon=\"9\"/></extensions>\n"
                     "</trk>\n"
                     "<rte><rtept lat=\"0\" lon=\"180\"/><rtept lat=\"0\" lon=\"-180\"/></rte>\n"
                     "</gpx>\n"
            << QStringList{"61.4012,5.1503 61.4013,5.1507", "-33.9,-70.6"} << "Fjord loop";
        QTest::newRow("GPX 1.0 with its name at the top")
            << "old.gpx"
            << QByteArray("<?xml version=\"1.0\"?>\n"
                          "<gpx version=\"1.0\" creator=\"device\" xmlns=\"http://www.topografix.com/GPX/1/0\">\n"
                          "<name>Old device</name>\n"
                          "<trk><trkseg><trkpt lat=\"10\" lon=\"20\"/><trkpt lat=\"10.5\" lon=\"20.5\"/></trkseg></trk>\n"
                          "</gpx>")
            << QStringList{"10,20 10.5,20.5"} << "Old device";
        QTest::newRow("GPX route only, no name")
            << "planned.gpx" << kGpx11Head + "<rte><rtept lat=\"1\" lon=\"2\"/><rtept lat=\"3\" lon=\"4\"/></rte></gpx>"
            << QStringList{"1,2 3,4"} << "planned";
        // A planner's export holds the route twice: its turns as <rte>, the
        // line along the roads as <trk>; only the track counts.
        QTest::newRow("GPX planner's route as route and track")
            << "planner.gpx"
            << kGpx11Head
                   + "<rte><name>Ride (turns)</name><rtept lat=\"1\" lon=\"1\"/><rtept lat=\"1\" lon=\"3\"/></rte>\n"
                     "<trk><name>Ride</name><trkseg><trkpt lat=\"1\" lon=\"1\"/><trkpt lat=\"1.1\" lon=\"2\"/>"
                     "<trkpt lat=\"1\" lon=\"3\"/></trkseg></trk>\n"
                     "<rte><name>Second</name><rtept lat=\"5\" lon=\"5\"/></rte></gpx>"
            << QStringList{"1,1 1.1,2 1,3"} << "Ride";
        QTest::newRow("GPX track without points beside routes")
            << "empty-track.gpx"
            << kGpx11Head
                   + "<trk><name>Recorded</name><trkseg/></trk><rte><name>Planned</name><rtept lat=\"1\" lon=\"2\"/></rte>"
                     "<rte><rtept lat=\"3\" lon=\"4\"/></rte></gpx>"
            << QStringList{"1,2", "3,4"} << "Planned";
        QTest::newRow("GPX other namespaces ignored")
            << "ext.gpx"
            << QByteArray(kGpx11Head).replace("1/1\">", "1/1\" xmlns:x=\"urn:x\">")
                   + "<x:trk><x:trkseg><x:trkpt lat=\"5\" lon=\"5\"/></x:trkseg></x:trk><trk><trkseg><trkpt lat=\"1\" "
                     "lon=\"1\"/></trkseg></trk></gpx>"
            << QStringList{"1,1"} << "ext";
        QTest::newRow("GeoJSON bare LineString")
            << "line.geojson" << QByteArray("{\"type\": \"LineString\", \"coordinates\": [[5.15, 61.4, 12.5], [5.16, 61.41]]}")
            << QStringList{"61.4,5.15 61.41,5.16"} << "line";
        QTest::newRow("GeoJSON Feature with MultiLineString")
            << "multi.json"
            << QByteArray("{\"type\": \"Feature\", \"properties\": {\"name\": \"Two parts\"},\n"
                          " \"geometry\": {\"type\": \"MultiLineString\", \"coordinates\": [[[1, 2], [3, 4]], [], [[-179.5, -89]]]}}")
            << QStringList{"2,1 4,3", "-89,-179.5"} << "Two parts";
        QTest::newRow("GeoJSON behind a byte order mark")
            << "bom.txt" << QByteArray("\xEF\xBB\xBF {\"type\": \"LineString\", \"coordinates\": [[1, 2], [3, 4]]}")
            << QStringList{"2,1 4,3"} << "bom";
        QTest::newRow("GeoJSON FeatureCollection, points ignored")
            << "planner.txt"
            << QByteArray("\n"
                          "{\"type\": \"FeatureCollection\", \"features\": [\n"
                          "  {\"type\": \"Feature\", \"properties\": {}, \"geometry\": {\"type\": \"Point\", \"coordinates\": [9, 9]}},\n"
                          "  {\"type\": \"Feature\", \"properties\": null, \"geometry\": null},\n"
                          "  {\"type\": \"Feature\", \"properties\": {\"name\": \"Route\"}, \"geometry\": {\"type\": \"LineString\", "
                          "\"coordinates\": [[7, 8], [7.1, 8.1]]}}\n"
                          "]}")
            << QStringList{"8,7 8.1,7.1"} << "Route";
    }

    void readsTracks()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, data);
        QFETCH(QStringList, lines);
        QFETCH(QString, name);

        const QString path = writeFile(fileName, data);
        QVERIFY(!path.isEmpty());
        CTrackFile track;
        QVERIFY2(track.read(path), qPrintable(track.errorString()));
        QCOMPARE(describe(track.polylines()), lines);
        QCOMPARE(track.name(), name);
    }

    void malformed_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("data");
        // After "PATH:"; XML positions are where the reader stands, just
        // after the tag or at the end of the text, JSON ones where the
        // faulty value begins.
        QTest::addColumn<QString>("error");

        const QByteArray trkseg = kGpx11Head + "<trk><trkseg>\n";
        QTest::newRow("empty file") << "empty.gpx" << QByteArray() << "1:1: Premature end of document.";
        QTest::newRow("not XML") << "text.gpx" << QByteArray("hello, world\n") << "1:2: Start tag expected.";
        QTest::newRow("not GPX") << "kml.gpx" << QByteArray("<?xml version=\"1.0\"?>\n<kml><Document/></kml>")
                                 << "2:6: not GPX: the root element is <kml>";
        QTest::newRow("GPX of another version")
            << "v2.gpx" << QByteArray("<gpx xmlns=\"http://www.topografix.com/GPX/2/0\"/>") << "1:49: not GPX 1.0 or 1.1";
        QTest::newRow("GPX without points") << "none.gpx" << kGpx11Head + "<wpt lat=\"1\" lon=\"2\"/><trk><trkseg/></trk></gpx>\n"
                                            << "2:80: no track or route points";
        QTest::newRow("trkpt without lat") << "nolat.gpx" << trkseg + "<trkpt lon=\"5\"/>\n</trkseg></trk></gpx>"
                                           << "4:17: a <trkpt> without lat or lon";
        QTest::newRow("rtept without lon") << "nolon.gpx" << kGpx11Head + "<rte>\n  <rtept lat=\"5\"/></rte></gpx>"
                                           << "4:19: a <rtept> without lat or lon";
        QTest::newRow("latitude beyond 90") << "lat.gpx" << trkseg + "<trkpt lat=\"90.5\" lon=\"5\"/></trkseg></trk></gpx>"
                                            << "4:28: a <trkpt> at lat 90.5, lon 5";
        QTest::newRow("longitude beyond 180") << "lon.gpx" << trkseg + "<trkpt lat=\"5\" lon=\"-180.01\"/></trkseg></trk></gpx>"
                                              << "4:31: a <trkpt> at lat 5, lon -180.01";
        QTest::newRow("lat not a number") << "nan.gpx" << trkseg + "<trkpt lat=\"north\" lon=\"5\"/></trkseg></trk></gpx>"
                                          << "4:29: a <trkpt> at lat north, lon 5";
        QTest::newRow("truncated GPX") << "cut.gpx" << trkseg + "<trkpt lat=\"5\" lon=\"5\"/><trkpt lat=\"5\" l"
                                       << "4:41: Premature end of document.";
        QTest::newRow("garbage after GPX") << "tail.gpx" << kGpx11Head + "<rte><rtept lat=\"1\" lon=\"1\"/></rte></gpx>\n<gpx/>"
                                           << "4:7: Extra content at end of document.";

        QTest::newRow("not JSON") << "bad.geojson" << QByteArray("{\"type\": \"LineString\",\n  coordinates: []}")
                                  << "2:4: unterminated object";
        QTest::newRow("truncated GeoJSON") << "cut.geojson" << QByteArray("{\"type\": \"LineString\", \"coordinates\": [[1, 2],\n [3")
                                           << "2:4: invalid termination by number";
        QTest::newRow("JSON but not GeoJSON") << "other.json" << QByteArray("{\"name\": \"x\"}")
                                              << "1:1: not GeoJSON: an object without a \"type\" (the top level)";
        QTest::newRow("unknown GeoJSON type") << "topo.json"
                                              << QByteArray(
                                                     "{\"type\": \"FeatureCollection\", \"features\": [\n {\"type\": \"Topology\"}]}")
                                              << "2:2: not GeoJSON: unknown type \"Topology\" (features[0])";
        QTest::newRow("GeoJSON without lines") << "points.geojson" << QByteArray("\n\n  {\"type\": \"Point\", \"coordinates\": [1, 2]}")
                                               << "3:3: no LineString or MultiLineString with points";
        QTest::newRow("position without latitude")
            << "short.geojson" << QByteArray("{\"type\": \"LineString\",\n \"coordinates\": [[1, 2], [3]]}")
            << "2:26: a position must be [longitude, latitude] (coordinates[1])";
        QTest::newRow("position of strings")
            << "strings.geojson"
            << QByteArray("{\"type\": \"Feature\", \"geometry\": {\"coordinates\": [[\"1\", \"2\"]], \"type\": \"LineString\"}}")
            << "1:50: a position must be [longitude, latitude] (geometry.coordinates[0])";
        QTest::newRow("GeoJSON latitude beyond 90")
            << "lat.geojson" << QByteArray("{\"type\": \"MultiLineString\", \"coordinates\": [[[0, 0]],\n  [[1, 1], [2, 91]]]}")
            << "2:12: a point at longitude 2, latitude 91";
        QTest::newRow("features not an array") << "fc.geojson" << QByteArray("{\"type\": \"FeatureCollection\", \"features\": {}}")
                                               << "1:43: \"features\" must be an array (features)";
    }

    void malformed()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, data);
        QFETCH(QString, error);

        const QString path = writeFile(fileName, data);
        QVERIFY(!path.isEmpty());
        CTrackFile track;
        // A good file first, so that a refused one is seen to drop it.
        QVERIFY(track.parse("good.gpx", kGpx11Head + "<rte><rtept lat=\"1\" lon=\"1\"/></rte></gpx>"));
        QVERIFY(!track.read(path));
        QVERIFY2(track.errorString().startsWith(path + ':' + error), qPrintable(track.errorString()));
        QVERIFY(track.polylines().isEmpty());
    }

    void missingFile()
    {
        CTrackFile track;
        const QString path = dir.filePath("absent.gpx");
        QVERIFY(!track.read(path));
        QVERIFY2(track.errorString().startsWith("cannot read " + path + ": "), qPrintable(track.errorString()));
    }
};

QTEST_GUILESS_MAIN(TestTrackFile)
#include "tst_trackfile.moc"
