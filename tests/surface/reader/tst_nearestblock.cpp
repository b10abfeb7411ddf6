// Nearest-way answers of many points at once against the same points asked
// one by one: on small fixtures at the places where a search is not one
// rectangle or where ties decide, and the cell and nearest profiles over
// real extracts, sample by sample. Lookups that miss a database's area run
// no query.

#include "CSurfaceDb.h"
#include "CSurfaceDbSet.h"
#include "CSurfaceProfile.h"
#include "LookupFixture.h"
#include "SkipUnlessCi.h"
#include "SurfaceDbTestAccess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace LookupFixture;

#ifndef BRV_SURFACEDB_TOOL
#define BRV_SURFACEDB_TOOL ""
#endif

namespace {

using answer_t = CSurfaceLookup::answer_t;
using polyline_t = CSurfaceProfile::polyline_t;

const QList<tag_t> kTags = {
    {0, "residential", "asphalt", {}, {}},
    {1, "track", "gravel", {}, {}},
    {2, "path", "ground", {}, {}},
};

QString describeAnswer(const std::optional<answer_t>& answer)
{
    if (!answer)
        return "none";
    return describe(answer->info) + QString(" way %1").arg(answer->way);
}

geo_point_t geo(double lat, double lon)
{
    geo_point_t p;
    p.lat = lat;
    p.lon = lon;
    return p;
}

// A reader whose chunk queries can be taken away, so that a lookup that
// runs one fails.
class CProbe : public CSurfaceDb
{
public:
    using CSurfaceDb::CSurfaceDb;

    void cutSql() { CSurfaceDbTestAccess::cutSql(*this); }
};

// Every point's answer from nearestAnswers against nearestAnswer; the first
// difference, or an empty text.
QString compareAnswers(CSurfaceLookup& lookup, const QList<geo_point_t>& points, double radius, qsizetype& found)
{
    QList<std::optional<answer_t>> answers;
    if (!lookup.nearestAnswers(points, radius, answers))
        return "nearestAnswers failed: " + lookup.errorString();
    if (answers.size() != points.size())
        return QString("%1 answers for %2 points").arg(answers.size()).arg(points.size());
    found = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        std::optional<answer_t> single;
        if (!lookup.nearestAnswer(points[i].lat, points[i].lon, radius, single))
            return "nearestAnswer failed: " + lookup.errorString();
        if (describeAnswer(answers[i]) != describeAnswer(single))
            return QString("point %1 at %2, %3: %4 against %5 alone")
                .arg(i)
                .arg(points[i].lat, 0, 'f', 7)
                .arg(points[i].lon, 0, 'f', 7)
                .arg(describeAnswer(answers[i]), describeAnswer(single));
        found += single.has_value();
    }
    return {};
}

// The kinds of track a profile test draws over a database's area.
enum trackKind_e { eTrackNear, eTrackNodes, eTrackEdge, eTrackAcross };

} // namespace

Q_DECLARE_METATYPE(QList<chunk_t>)
Q_DECLARE_METATYPE(QList<geo_point_t>)

class TestNearestBlock : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    int files = 0;
    QHash<QString, QString> built; // extract -> database

    QString write(const QList<chunk_t>& chunks)
    {
        const QString path = dir.filePath(QString("block-%1.sqlite").arg(++files));
        const QString error = LookupFixture::write(path, kTags, chunks);
        return error.isEmpty() ? path : QString();
    }

    // The database of a real extract, built once by the tool.
    QString database(const QString& extract)
    {
        if (built.contains(extract))
            return built.value(extract);
        const QString path = dir.filePath(extract + ".surface.sqlite");
        QProcess tool;
        tool.start(BRV_SURFACEDB_TOOL, {"-q", QDir(BRV_DATA_DIR).filePath(extract + ".osm.pbf"), path});
        if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
            return {};
        built.insert(extract, path);
        return path;
    }

    static QList<polyline_t> track(CSurfaceLookup& lookup, const QRectF& area, trackKind_e kind, QRandomGenerator& random);

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void fixtureAnswers_data();
    void fixtureAnswers();
    void outsideArea_data();
    void outsideArea();
    void profileSamples_data();
    void profileSamples();
};

void TestNearestBlock::fixtureAnswers_data()
{
    QTest::addColumn<QList<chunk_t>>("chunks");
    QTest::addColumn<QList<geo_point_t>>("points");
    QTest::addColumn<double>("radius");
    QTest::addColumn<bool>("all"); // every point has an answer, else some but not all

    // Points a metre apart walk east over a street, a track 10 m north of it
    // and back, as one block after another.
    const plane_t plane{{47.1, 9.5}};
    QList<chunk_t> parallel = {{1, 0, blob({plane.at(0, 0), plane.at(0, 300)})}, {2, 1, blob({plane.at(10, 0), plane.at(10, 300)})}};
    QList<geo_point_t> walk;
    for (int i = 0; i < 300; ++i) {
        const point_t p = plane.at(2 + (i / 30 % 2) * 7 + 0.01 * i, i);
        walk.append(geo(p.lat, p.lon));
    }
    QTest::newRow("parallel ways") << parallel << walk << 25.0 << true;
    QTest::newRow("parallel ways, beyond a small radius") << parallel << walk << 2.5 << false;

    // Two chunks on the same line: every point is as near to both, and the
    // first chunk wins, also for points in the middle of a block.
    const QList<chunk_t> twins = {{1, 2, blob({plane.at(0, 0), plane.at(0, 100)})}, {2, 0, blob({plane.at(0, 0), plane.at(0, 100)})}};
    QList<geo_point_t> along;
    for (int i = 0; i < 60; ++i) {
        const point_t p = plane.at(i % 3 - 1, 2 * i);
        along.append(geo(p.lat, p.lon));
    }
    QTest::newRow("equal distances") << twins << along << 25.0 << true;
    // Chunks that meet at a node: the earlier wins at the node itself.
    const QList<chunk_t> joined = {{1, 1, blob({plane.at(0, 0), plane.at(0, 50)})}, {2, 0, blob({plane.at(0, 50), plane.at(0, 100)})},
                                   {3, 2, blob({plane.at(0, 50), plane.at(50, 50)})}};
    QList<geo_point_t> atNode;
    for (int i = 0; i < 40; ++i) {
        const point_t p = plane.at(i % 2 ? 0 : 0.5 * (i % 5), 50 + (i % 4 == 0 ? 0 : 0.25 * (i % 7 - 3)));
        atNode.append(geo(p.lat, p.lon));
    }
    QTest::newRow("meeting at a node") << joined << atNode << 25.0 << true;

    // Across the 180th meridian each search is two rectangles: the points
    // there stand alone, those beside them form blocks.
    const QList<chunk_t> meridian = {{1, 0, blob({{-17.0, 179.9995}, {-17.0, 180.0}})}, {2, 1, blob({{-17.0, -180.0}, {-17.0, -179.9995}})}};
    QList<geo_point_t> crossing;
    for (int i = 0; i < 100; ++i) {
        const double lon = 179.999 + 0.00002 * i;
        crossing.append(geo(-17.00005, lon > 180 ? lon - 360 : lon));
    }
    QTest::newRow("across the 180th meridian") << meridian << crossing << 25.0 << false;

    // Near a pole a search spans many degrees of longitude, across the
    // meridian for some points.
    const QList<chunk_t> polar = {{1, 0, blob({{89.9999, 0.0}, {89.9999, 90.0}})}, {2, 1, blob({{89.9998, -90.0}, {89.9998, 10.0}})}};
    QList<geo_point_t> aroundPole;
    for (int i = 0; i < 50; ++i)
        aroundPole.append(geo(89.9999 + 0.000001 * (i % 5), 1 + 1.7 * i));
    QTest::newRow("near a pole") << polar << aroundPole << 25.0 << true;

    // Points the search does not take: NaN and beyond the poles give none.
    QList<geo_point_t> odd = {geo(qQNaN(), 9.5), walk[3], geo(91, 9.5), walk[4], geo(47.1, qInf()), walk[5]};
    QTest::newRow("points without a search") << parallel << odd << 25.0 << false;
}

void TestNearestBlock::fixtureAnswers()
{
    QFETCH(QList<chunk_t>, chunks);
    QFETCH(QList<geo_point_t>, points);
    QFETCH(double, radius);
    QFETCH(bool, all);
    const auto coverageOk = [&](qsizetype answered) { return all ? answered == points.size() : answered > 0 && answered < points.size(); };

    const QString path = write(chunks);
    QVERIFY(!path.isEmpty());
    CSurfaceDb db(path);
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    qsizetype answered = 0;
    const QString difference = compareAnswers(db, points, radius, answered);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QVERIFY2(coverageOk(answered), qPrintable(QString("%1 of %2 points answered").arg(answered).arg(points.size())));

    // A set of the file and of one far away answers alike.
    const QString far = write({{1, 0, blob({{-40.0, -70.0}, {-40.0, -70.001}})}});
    QVERIFY(!far.isEmpty());
    CSurfaceDbSet set({path, far});
    QVERIFY2(set.isValid(), qPrintable(set.errorString()));
    const QString setDifference = compareAnswers(set, points, radius, answered);
    QVERIFY2(setDifference.isEmpty(), qPrintable(setDifference));
    QVERIFY2(coverageOk(answered), qPrintable(QString("%1 of %2 points answered").arg(answered).arg(points.size())));

    // So does a set of the file and a copy of it, where every search meets
    // both.
    const QString copy = dir.filePath(QString("copy-%1.sqlite").arg(++files));
    QVERIFY(QFile::copy(path, copy));
    CSurfaceDbSet twice({path, copy});
    QVERIFY2(twice.isValid(), qPrintable(twice.errorString()));
    QCOMPARE(twice.count(), 2);
    const QString twiceDifference = compareAnswers(twice, points, radius, answered);
    QVERIFY2(twiceDifference.isEmpty(), qPrintable(twiceDifference));
    QVERIFY2(coverageOk(answered), qPrintable(QString("%1 of %2 points answered").arg(answered).arg(points.size())));
}

void TestNearestBlock::outsideArea_data()
{
    QTest::addColumn<double>("north"); // metres north of the way's middle
    QTest::addColumn<double>("radius");
    QTest::addColumn<bool>("queries"); // the nearest-way search
    QTest::addColumn<bool>("cellQueries"); // the cell lookup, cells 20 m high

    QTest::newRow("on the way") << 0.0 << 25.0 << true << true;
    QTest::newRow("the radius reaches the area") << 20.0 << 25.0 << true << true;
    QTest::newRow("the radius falls short of the area") << 40.0 << 25.0 << false << false;
    QTest::newRow("far away") << 5000.0 << 25.0 << false << false;
    QTest::newRow("far away, a wide radius reaches") << 5000.0 << 6000.0 << true << false;
}

void TestNearestBlock::outsideArea()
{
    QFETCH(double, north);
    QFETCH(double, radius);
    QFETCH(bool, queries);
    QFETCH(bool, cellQueries);

    // One way along the west-east line of the plane: the file's area is its
    // box, a line.
    const plane_t plane{{47.1, 9.5}};
    const QString path = write({{1, 0, blob({plane.at(0, 0), plane.at(0, 100)})}});
    QVERIFY(!path.isEmpty());
    const point_t p = plane.at(north, 50);

    // Without its queries a reader fails every lookup that runs one.
    CProbe cut(path);
    QVERIFY2(cut.isValid(), qPrintable(cut.errorString()));
    cut.cutSql();
    std::optional<answer_t> answer;
    QCOMPARE(cut.nearestAnswer(p.lat, p.lon, radius, answer), !queries);
    QList<std::optional<answer_t>> answers;
    QCOMPARE(cut.nearestAnswers({geo(p.lat, p.lon), geo(p.lat, p.lon)}, radius, answers), !queries);
    // A cell a whole cell or more beyond the area runs none either.
    QCOMPARE(cut.cellAnswer(p.lat, p.lon, answer), !cellQueries);
    // Where it answers without one, the answer is the full reader's: none.
    CSurfaceDb db(path);
    QVERIFY(db.nearestAnswer(p.lat, p.lon, radius, answer));
    QCOMPARE(answer.has_value(), queries);
}

void TestNearestBlock::profileSamples_data()
{
    QTest::addColumn<QStringList>("extracts"); // one database, or a set of them
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("lookup");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("step");

    const int cell = CSurfaceProfile::eLookupCell;
    const int nearest = CSurfaceProfile::eLookupNearest;
    const QStringList andorra{"andorra"};
    const QStringList liechtenstein{"liechtenstein-2013-08-03"};
    QTest::newRow("andorra, near the ways, cell") << andorra << int(eTrackNear) << cell << 25.0 << 3.0;
    QTest::newRow("andorra, near the ways, nearest") << andorra << int(eTrackNear) << nearest << 25.0 << 3.0;
    QTest::newRow("andorra, near the ways, nearest, 60 m apart") << andorra << int(eTrackNear) << nearest << 10.0 << 60.0;
    QTest::newRow("andorra, on nodes, nearest") << andorra << int(eTrackNodes) << nearest << 25.0 << 10.0;
    QTest::newRow("liechtenstein, along the edge, cell") << liechtenstein << int(eTrackEdge) << cell << 25.0 << 5.0;
    QTest::newRow("liechtenstein, along the edge, nearest") << liechtenstein << int(eTrackEdge) << nearest << 50.0 << 5.0;
    QTest::newRow("liechtenstein, across, cell") << liechtenstein << int(eTrackAcross) << cell << 25.0 << 5.0;
    QTest::newRow("liechtenstein, near the ways, nearest") << liechtenstein << int(eTrackNear) << nearest << 25.0 << 4.0;
    QTest::newRow("set of both, near the ways, cell") << (andorra + liechtenstein) << int(eTrackNear) << cell << 25.0 << 3.0;
    QTest::newRow("set of both, across, nearest") << (andorra + liechtenstein) << int(eTrackAcross) << nearest << 25.0 << 5.0;
}

// Random tracks of a fixed seed over the area: near the ways (walks from a
// node of a random chunk), on nodes (a repeated node, sampled there, where
// the chunks that meet at it tie), along the area's north edge (in and out
// of it), and across the area from west to east beyond its edges.
QList<polyline_t> TestNearestBlock::track(CSurfaceLookup& lookup, const QRectF& area, trackKind_e kind, QRandomGenerator& random)
{
    QList<polyline_t> lines;
    const auto randomNode = [&](geo_point_t& node) {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const double lat = area.top() + random.generateDouble() * area.height();
            const double lon = area.left() + random.generateDouble() * area.width();
            QList<CSurfaceLookup::wayChunk_t> chunks;
            if (!lookup.wayChunks(lat - 0.003, lat + 0.003, lon - 0.004, lon + 0.004, chunks) || chunks.isEmpty())
                continue;
            const QList<qint32>& nodes = chunks[random.bounded(int(chunks.size()))].nodes;
            if (nodes.size() < 2)
                continue;
            const qsizetype k = random.bounded(int(nodes.size() / 2));
            node = geo(nodes[2 * k] / 1e7, nodes[2 * k + 1] / 1e7);
            return true;
        }
        return false;
    };
    const double degreeLat = 1 / kMetresPerDegree;
    switch (kind) {
    case eTrackNear:
        for (int l = 0; l < 12; ++l) {
            geo_point_t p;
            if (!randomNode(p))
                break;
            polyline_t line{p};
            double heading = random.generateDouble() * 2 * M_PI;
            for (int i = 0; i < 60; ++i) {
                heading += (random.generateDouble() - 0.5);
                const double metres = 2 + random.generateDouble() * 10;
                p = geo(p.lat + metres * std::sin(heading) * degreeLat,
                        p.lon + metres * std::cos(heading) * degreeLat / std::cos(p.lat * M_PI / 180));
                line.append(p);
            }
            lines.append(line);
        }
        break;
    case eTrackNodes:
        for (int l = 0; l < 300; ++l) {
            geo_point_t node;
            if (!randomNode(node))
                break;
            lines.append({node, node});
        }
        break;
    case eTrackEdge: {
        polyline_t line;
        for (int i = 0; i <= 1500; ++i) {
            const double lon = area.left() + area.width() * i / 1500.0;
            line.append(geo(area.bottom() + (random.generateDouble() - 0.5) * 120 * degreeLat, lon));
        }
        lines.append(line);
        break;
    }
    case eTrackAcross: {
        const double lat = area.center().y();
        const double margin = 1000 * degreeLat / std::cos(lat * M_PI / 180);
        lines.append({geo(lat, area.left() - margin), geo(lat + 0.001, area.right() + margin)});
        break;
    }
    }
    return lines;
}

void TestNearestBlock::profileSamples()
{
    QFETCH(QStringList, extracts);
    QFETCH(int, kind);
    QFETCH(int, lookup);
    QFETCH(double, radius);
    QFETCH(double, step);

    if (QString(BRV_SURFACEDB_TOOL).isEmpty())
        BRV_SKIP_UNLESS_CI("the brv_surfacedb tool is not part of this build");
    QStringList paths;
    for (const QString& extract : extracts) {
        paths.append(database(extract));
        QVERIFY2(!paths.last().isEmpty(), qPrintable("the tool could not build " + extract));
    }
    // The profile's reader, and later another that answers point by point.
    const auto open = [&paths]() -> std::unique_ptr<CSurfaceLookup> {
        if (paths.size() == 1)
            return std::make_unique<CSurfaceDb>(paths.first());
        return std::make_unique<CSurfaceDbSet>(paths);
    };
    const std::unique_ptr<CSurfaceLookup> reader = open();
    QVERIFY2(reader->isValid(), qPrintable(reader->errorString()));

    QRandomGenerator random(quint32(20270105 + kind));
    QList<polyline_t> tracks;
    for (const QString& path : std::as_const(paths)) {
        CSurfaceDb db(path);
        tracks += track(*reader, db.boundingBox(), trackKind_e(kind), random);
    }
    QVERIFY(!tracks.isEmpty());

    CSurfaceProfile::options_t options;
    options.lookup = CSurfaceProfile::lookup_e(lookup);
    options.radius = radius;
    options.step = step;
    CSurfaceProfile profile;
    QVERIFY2(profile.compute(*reader, tracks, options), qPrintable(profile.errorString()));

    // The reader that answers alone shares no cell with the profile's, and
    // asks the samples in a shuffled order, so that neither a cached cell
    // nor a neighbour's query answers for it.
    CSurfaceDb::releaseShared({});
    CSurfaceDbSet::releaseShared({});
    const std::unique_ptr<CSurfaceLookup> single = open();
    QVERIFY2(single->isValid(), qPrintable(single->errorString()));
    QList<CSurfaceProfile::sample_t> shuffled = profile.samples();
    std::shuffle(shuffled.begin(), shuffled.end(), random);

    qsizetype byLookup[4] = {};
    for (const CSurfaceProfile::sample_t& sample : std::as_const(shuffled)) {
        std::optional<answer_t> expected;
        CSurfaceProfile::lookup_e by = CSurfaceProfile::eLookupNone;
        if (lookup == CSurfaceProfile::eLookupCell) {
            QVERIFY(single->cellAnswer(sample.position.lat, sample.position.lon, expected));
            by = CSurfaceProfile::eLookupCell;
        }
        if (!expected) {
            QVERIFY(single->nearestAnswer(sample.position.lat, sample.position.lon, radius, expected));
            by = expected ? CSurfaceProfile::eLookupNearest : CSurfaceProfile::eLookupNone;
        }
        const std::optional<answer_t> got =
            sample.lookup == CSurfaceProfile::eLookupNone ? std::nullopt : std::optional<answer_t>(answer_t{sample.info, sample.way});
        if (sample.lookup != by || describeAnswer(got) != describeAnswer(expected))
            QFAIL(qPrintable(QString("sample at %1, %2: %3 by %4, alone %5 by %6")
                                 .arg(sample.position.lat, 0, 'f', 7)
                                 .arg(sample.position.lon, 0, 'f', 7)
                                 .arg(describeAnswer(got), CSurfaceProfile::lookupKey(sample.lookup), describeAnswer(expected),
                                      CSurfaceProfile::lookupKey(by))));
        ++byLookup[by];
    }
    // The nearest way decided samples, and the tracks that leave the area
    // have samples without any way near.
    QVERIFY(byLookup[CSurfaceProfile::eLookupNearest] > 0);
    if (kind == eTrackEdge || kind == eTrackAcross)
        QVERIFY(byLookup[CSurfaceProfile::eLookupNone] > 0);
}

QTEST_GUILESS_MAIN(TestNearestBlock)
#include "tst_nearestblock.moc"
