// Ways at the 180th meridian, built by the tool from a small extract: on
// each side of it, across it and ending on it. The cell and nearest lookups
// find each on both sides, of one file and of two read as one, and a track
// along the way across has data all the way.

#include "CSurfaceDb.h"
#include "CSurfaceDbSet.h"
#include "CSurfaceProfile.h"
#include "PbfWriter.h"
#include "SkipUnlessCi.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Node positions in degrees, stored in E7.
PbfNode node(qint64 id, double lat, double lon)
{
    return {id, int(std::lround(lat * 1e7)), int(std::lround(lon * 1e7))};
}

PbfWay way(qint64 id, const QList<qint64>& refs, const QByteArray& surface)
{
    return {id, refs, {{"highway", "residential"}, {"surface", surface}}};
}

// Way 10 from 180 to -179.999 (asphalt); way 11 from 179.998 over -180 to
// -179.998 (gravel), 1.1 km north; way 12 west of the meridian (dirt) and
// way 13 east of it (sett), 2.2 km north; of each the nodes given.
struct extract_t
{
    QList<PbfNode> nodes;
    QList<PbfWay> ways;
};

extract_t ways(bool west, bool east)
{
    extract_t e;
    e.nodes = {node(1, 0, 180.0),        node(2, 0, -179.999),  node(3, 0.01, 179.998), node(4, 0.01, 179.999),
               node(5, 0.01, -180.0),    node(6, 0.01, -179.998), node(7, 0.02, -179.9995), node(8, 0.02, -179.999),
               node(9, 0.02, 179.999),   node(10, 0.02, 179.9995)};
    if (west && east) {
        e.ways = {way(10, {1, 2}, "asphalt"), way(11, {3, 4, 5, 6}, "gravel"), way(12, {7, 8}, "dirt"), way(13, {9, 10}, "sett")};
    } else if (west) {
        e.ways = {way(12, {7, 8}, "dirt")};
    } else {
        e.ways = {way(13, {9, 10}, "sett")};
    }
    return e;
}

QString build(const QString& dir, const QString& name, const extract_t& e)
{
    const QString source = dir + "/" + name + ".osm.pbf";
    const QString target = dir + "/" + name + ".surface.sqlite";
    if (!PbfWriter().header().denseNodes(e.nodes).ways(e.ways).save(source))
        return QString();
    QProcess tool;
    tool.start(BRV_SURFACEDB_TOOL, {"-q", source, target});
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QString();
    return target;
}

QString label(const std::optional<CSurface::info_t>& info)
{
    return info ? CSurface::labelName(info->label) : QString("none");
}

} // namespace

class TestAntimeridian : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString whole;
    QStringList halves;

private slots:
    void initTestCase()
    {
#ifndef BRV_SURFACEDB_TOOL
        BRV_SKIP_UNLESS_CI("the tool is not part of this build");
#else
        QVERIFY(dir.isValid());
        whole = build(dir.path(), "whole", ways(true, true));
        QVERIFY(!whole.isEmpty());
        // The ways on each side in a file of their own, each beside a copy of
        // the ways across, so that both files hold nodes on both sides.
        for (const bool west : {true, false}) {
            extract_t e = ways(true, true);
            e.ways = ways(west, !west).ways + QList<PbfWay>{way(10, {1, 2}, "asphalt"), way(11, {3, 4, 5, 6}, "gravel")};
            halves.append(build(dir.path(), west ? "west" : "east", e));
            QVERIFY(!halves.last().isEmpty());
        }
#endif
    }

    void lookups_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QString>("label");

        QTest::newRow("across, just east of 180") << 0.0 << -179.99995 << "asphalt";
        QTest::newRow("across, west end") << 0.0 << -179.9995 << "asphalt";
        QTest::newRow("across, at 180") << 0.0 << 180.0 << "asphalt";
        QTest::newRow("across, at -180") << 0.0 << -180.0 << "asphalt";
        QTest::newRow("on the meridian node, east side") << 0.01 << 179.9995 << "gravel";
        QTest::newRow("on the meridian node, west side") << 0.01 << -179.9985 << "gravel";
        QTest::newRow("on the meridian node, at it") << 0.01 << -180.0 << "gravel";
        QTest::newRow("west of the meridian only") << 0.02 << -179.99925 << "dirt";
        QTest::newRow("east of the meridian only") << 0.02 << 179.99925 << "cobblestones";
        QTest::newRow("between, on neither") << 0.02 << 180.0 << "none";
    }

    void lookups()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QString, label);

        CSurfaceDb db(whole);
        QVERIFY2(db.isValid(), qPrintable(db.errorString()));
        CSurfaceDbSet set(halves);
        QVERIFY2(set.isValid(), qPrintable(set.errorString()));
        for (CSurfaceLookup* lookup : {static_cast<CSurfaceLookup*>(&db), static_cast<CSurfaceLookup*>(&set)}) {
            QCOMPARE(::label(lookup->lookupCell(lat, lon)), label);
            QCOMPARE(::label(lookup->lookupNearest(lat, lon, 20)), label);
            QVERIFY2(lookup->errorString().isEmpty(), qPrintable(lookup->errorString()));
        }
    }

    // Along the way across the meridian node, every 5 m, by the cells and by
    // the nearest way.
    void trackAcross()
    {
        CSurfaceDb db(whole);
        QVERIFY2(db.isValid(), qPrintable(db.errorString()));
        for (const CSurfaceProfile::lookup_e lookup : {CSurfaceProfile::eLookupCell, CSurfaceProfile::eLookupNearest}) {
            CSurfaceProfile::options_t options;
            options.step = 5;
            options.lookup = lookup;
            CSurfaceProfile profile;
            QVERIFY2(profile.compute(db, {{{0.01, 179.998}, {0.01, -179.998}}}, options), qPrintable(profile.errorString()));
            QVERIFY(profile.samples().size() >= 80);
            for (const CSurfaceProfile::sample_t& sample : profile.samples()) {
                QVERIFY2(sample.lookup == lookup, qPrintable(QString("no data at %1").arg(sample.position.lon, 0, 'f', 7)));
                QCOMPARE(CSurface::labelName(sample.info.label), QString("gravel"));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestAntimeridian)
#include "tst_antimeridian.moc"
