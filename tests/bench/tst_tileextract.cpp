// The tile tool as a process: a small extract with scattered ids, tags and
// references to nodes it lacks, tiled, then read back with the reader. The
// benchmarks trust that the copies look like one larger real extract.

#include "CPbfReader.h"
#include "PbfWriter.h"
#include "SkipUnlessCi.h"
#include "ToolProcess.h"

#include <QDir>
#include <QFile>
#include <QRectF>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// Filled by readTiled in file order. waysAfterNodes starts true and turns false at the first node
// met after a way.
struct tiled_t
{
    CPbfReader::header_t header;
    QList<PbfNode> nodes;
    QList<PbfWay> ways;
    bool waysAfterNodes = true;
};

// Input ids in ascending order, as the output's copies list them.
const QList<PbfNode> kNodes = {{100, 0, 0}, {205, 12000, 9000}, {310, 3000, 25000}};
// 998 and 999 are not in kNodes. 998 is used by two ways, so that tiles() can see whether one copy
// gives it the same output id both times; way 52 has no tags at all.
const QList<PbfWay> kWays = {
    {7, {100, 205, 310}, {{"highway", "track"}, {"surface", "gravel"}}},
    {30, {998, 100}, {{"highway", "path"}}},
    {41, {205, 999, 310, 998}, {{"building", "yes"}}},
    {52, {310, 100}, {}},
};
const qint64 kTimestamp = 1600000000;

struct run_t
{
    int exitCode = -1;
    QString err;
};

run_t tile(const QStringList& arguments)
{
    const ToolProcess::result_t r = ToolProcess::run(QStringLiteral(BRV_TILE_EXTRACT), arguments);
    return {r.status, r.errText()};
}

// Returns false when the file cannot be opened or its data cannot be read; out may then be partly
// filled, so callers stop there.
bool readTiled(const QString& path, tiled_t& out)
{
    CPbfReader reader(path);
    if (!reader.open())
        return false;
    out.header = reader.header;
    const auto onNode = [&](qint64 id, int lat, int lon) {
        // Once false it stays false, whatever nodes follow.
        out.waysAfterNodes &= out.ways.isEmpty();
        out.nodes.append({id, lat, lon});
    };
    const auto onWay = [&](const CPbfReader::way_t& way, const QList<QByteArray>& strings) {
        PbfWay w{way.id, way.refs, {}};
        // Keys and values are indexes into the string list, paired by position. They are turned
        // into text here so that they compare directly with the tags in kWays.
        for (qsizetype i = 0; i < way.keys.size(); ++i)
            w.tags.append({strings[way.keys[i]], strings[way.vals[i]]});
        out.ways.append(w);
    };
    return reader.readData(CPbfReader::eReadNodes | CPbfReader::eReadWays, onNode, onWay, {});
}

template <typename T>
bool ascendingIds(const QList<T>& items)
{
    // Looks for a neighbouring pair that does not rise. Equal ids count as such a pair, so 100,
    // 205, 205 fails, and a pass also means that no id occurs twice.
    return std::adjacent_find(items.begin(), items.end(), [](const T& a, const T& b) { return a.id >= b.id; }) == items.end();
}

// Longitude is x and latitude is y, in units of 1e-7 degree. Each node counts as a square of one
// unit, because uniting rectangles ignores one without any size. The unshifted kNodes give a box
// 25001 wide and 12001 high.
QRectF boxOf(const QList<PbfNode>& nodes)
{
    QRectF box;
    for (const PbfNode& n : nodes)
        box |= QRectF(n.lon, n.lat, 1, 1);
    return box;
}

} // namespace

class TestTileExtract : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of this class, so each test uses file names of its own; the data rows of
    // one test write over the same names.
    QTemporaryDir dir;

private slots:
    void tiles_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("baseLat"); // 1e-7 degree, added to every input node
        QTest::addColumn<int>("baseLon");

        QTest::newRow("one copy") << 1 << 475000000 << 85000000;
        QTest::newRow("two copies") << 2 << 475000000 << 85000000;
        QTest::newRow("seven copies, a row short") << 7 << -335000000 << -706000000;
        QTest::newRow("sixteen copies, square") << 16 << 475000000 << 85000000;
        // the grid would leave the map north and east of the input
        QTest::newRow("at the map's corner") << 9 << 849980000 << 1799950000;
    }

    // Every copy is the input moved by one offset of its own, with ids of its
    // own in the input's order, and references that lead to the same
    // positions; copies do not overlap and fill a grid about as wide as high.
    void tiles()
    {
        QFETCH(int, copies);
        QFETCH(int, baseLat);
        QFETCH(int, baseLon);
        // Only positions are shifted; the ids stay, so the references in kWays still fit.
        QList<PbfNode> input = kNodes;
        for (PbfNode& n : input) {
            n.lat += baseLat;
            n.lon += baseLon;
        }
        PbfHeader header;
        header.replicationTimestamp = kTimestamp;
        const QString source = dir.filePath(QStringLiteral("input.osm.pbf"));
        const QString target = dir.filePath(QStringLiteral("tiled.osm.pbf"));
        // ways before nodes and out of id order: the output is sorted anyway
        QVERIFY(PbfWriter()
                    .header(header)
                    .ways({kWays[2], kWays[0]})
                    .denseNodes({input[1], input[0]})
                    .ways({kWays[3], kWays[1]})
                    .denseNodes({input[2]})
                    .save(source));

        const run_t r = tile({source, QString::number(copies), target});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        tiled_t out;
        QVERIFY(readTiled(target, out));

        QVERIFY(out.header.optionalFeatures.contains(QStringLiteral("Sort.Type_then_ID")));
        QCOMPARE(out.header.replicationTimestamp, kTimestamp);
        QVERIFY(out.waysAfterNodes);
        QVERIFY(ascendingIds(out.nodes));
        QVERIFY(ascendingIds(out.ways));
        // The two size checks must stay ahead of the loops below: a failed one ends the test, and
        // the loops index both lists by copy without checking again.
        QCOMPARE(out.nodes.size(), copies * input.size());
        QCOMPARE(out.ways.size(), copies * kWays.size());
        // The ids are known to ascend by now, so the first one being positive covers the rest.
        QVERIFY(out.nodes.first().id > 0 && out.ways.first().id > 0);

        // Filled for all copies before any way is checked, since a missing reference must not hit
        // a node of any copy, later ones included.
        QHash<qint64, QPair<int, int>> positionOf; // output node id -> lat, lon
        QList<QRectF> tiles;
        QSet<qint64> rows, columns;
        for (int k = 0; k < copies; ++k) {
            // Relies on each copy's ids forming one block in the input's order: with three input
            // nodes, copy 2 is items 6 to 8.
            const QList<PbfNode> copy = out.nodes.mid(k * input.size(), input.size());
            const int dLat = copy[0].lat - input[0].lat;
            const int dLon = copy[0].lon - input[0].lon;
            for (qsizetype i = 0; i < input.size(); ++i) {
                QCOMPARE(copy[i].lat - input[i].lat, dLat);
                QCOMPARE(copy[i].lon - input[i].lon, dLon);
                // The limits are 85 and 180 degrees. In the corner row the northernmost input node
                // lies at 849992000, which leaves 8000 units, less than the input's height of
                // 12000, so no second row fits north of it.
                QVERIFY(std::abs(copy[i].lat) <= 850000000 && std::abs(copy[i].lon) <= 1800000000);
                // the header's box, in degrees, holds every node
                QVERIFY(copy[i].lat >= std::floor(out.header.bottom * 1e7) && copy[i].lat <= std::ceil(out.header.top * 1e7));
                // The header's bounds are floating-point degrees; floor and ceil give less than
                // one unit of slack for rounding in the product.
                QVERIFY(copy[i].lon >= std::floor(out.header.left * 1e7) && copy[i].lon <= std::ceil(out.header.right * 1e7));
                positionOf.insert(copy[i].id, {copy[i].lat, copy[i].lon});
            }
            const QRectF box = boxOf(copy);
            for (const QRectF& other : std::as_const(tiles))
                QVERIFY2(!box.intersects(other), qPrintable(QStringLiteral("copy %1").arg(k)));
            // Added only after the comparison, or the copy would overlap itself.
            tiles.append(box);
            rows.insert(dLat);
            columns.insert(dLon);
        }
        // The side of the smallest square grid that holds all copies: 2 for two, 3 for seven or
        // nine, 4 for sixteen. Seven copies in a single row would make seven columns and fail.
        const int side = int(std::ceil(std::sqrt(double(copies))));
        QVERIFY2(rows.size() <= side && columns.size() <= side, qPrintable(QStringLiteral("%1 x %2").arg(columns.size()).arg(rows.size())));

        QHash<qint64, int> inputIndex;
        for (qsizetype i = 0; i < input.size(); ++i)
            inputIndex.insert(input[i].id, int(i));
        QSet<qint64> missingIds;
        for (int k = 0; k < copies; ++k) {
            const int dLat = out.nodes[k * input.size()].lat - input[0].lat;
            const int dLon = out.nodes[k * input.size()].lon - input[0].lon;
            QHash<qint64, qint64> missingInCopy; // input id -> output id
            for (qsizetype w = 0; w < kWays.size(); ++w) {
                const PbfWay& in = kWays[w];
                // Ways come in blocks like the nodes: with four input ways, way 1 of copy 2 is
                // item 9.
                const PbfWay& way = out.ways[k * kWays.size() + w];
                QCOMPARE(way.tags, in.tags);
                QCOMPARE(way.refs.size(), in.refs.size());
                for (qsizetype j = 0; j < in.refs.size(); ++j) {
                    const qint64 ref = way.refs[j];
                    if (inputIndex.contains(in.refs[j])) {
                        const PbfNode& n = input[inputIndex.value(in.refs[j])];
                        // Compared by position, as the test does not know how the tool numbers its
                        // copies. Copies do not overlap, so a reference into another copy fails;
                        // an unknown id yields 0, 0, far from every row's base position.
                        QCOMPARE(positionOf.value(ref, {0, 0}), qMakePair(n.lat + dLat, n.lon + dLon));
                        continue;
                    }
                    QVERIFY(!positionOf.contains(ref));
                    // The first time an id is met the default makes this pass, and the next line
                    // records it. When way 41 repeats 998, it must carry the id recorded for way
                    // 30.
                    QCOMPARE(missingInCopy.value(in.refs[j], ref), ref);
                    missingInCopy.insert(in.refs[j], ref);
                }
            }
            QCOMPARE(missingInCopy.size(), 2);
            for (qint64 id : std::as_const(missingInCopy))
                missingIds.insert(id);
        }
        // Falls short if two copies share an id for a missing node: seven copies need 14 different
        // ones.
        QCOMPARE(missingIds.size(), 2 * copies);
    }

    // GDAL, whose ogr2ogr the build benchmark measures against, reads the
    // copies as it reads the input: each way it makes a line of, once per copy.
    void gdalReadsTheCopies()
    {
        const QString ogrinfo = QStandardPaths::findExecutable(QStringLiteral("ogrinfo"));
        if (ogrinfo.isEmpty())
            BRV_SKIP_UNLESS_CI("ogrinfo (gdal-bin) is not installed");
        const QString source = dir.filePath(QStringLiteral("sorted.osm.pbf"));
        const QString target = dir.filePath(QStringLiteral("copies.osm.pbf"));
        // Sorted, unlike the input of tiles(), because ogrinfo reads this file directly too.
        QVERIFY(PbfWriter().header().denseNodes(kNodes).ways(kWays).save(source));
        const int copies = 3;
        const run_t r = tile({source, QString::number(copies), target});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));

        // Returns -1 on a failed run and also on any error output, so a mere warning fails the
        // test. Only the ratio of the two counts matters, not which ways GDAL turns into lines.
        const auto lines = [&](const QString& path) {
            const ToolProcess::result_t r = ToolProcess::run(ogrinfo,
                                                             {QStringLiteral("-ro"), QStringLiteral("-q"), path, QStringLiteral("lines")});
            if (r.status != 0)
                return -1;
            if (!r.err.isEmpty()) {
                qWarning() << path << r.err;
                return -1;
            }
            return int(r.out.count("LINESTRING ("));
        };
        const int inputLines = lines(source);
        QVERIFY(inputLines > 0);
        QCOMPARE(lines(target), copies * inputLines);
    }

    // Status 2 goes with the usage text, for arguments that make no sense; status 1 goes with a
    // run that fails on its files or the map. The error text is compared as a prefix.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments"); // INPUT stands for a good extract
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");

        QTest::newRow("no arguments") << QStringList() << 2 << "usage: tile_extract";
        QTest::newRow("no copies") << QStringList{"INPUT", "0", "OUTPUT"} << 2 << "usage: tile_extract";
        QTest::newRow("copies not a number") << QStringList{"INPUT", "x", "OUTPUT"} << 2 << "usage: tile_extract";
        QTest::newRow("missing input") << QStringList{"missing.osm.pbf", "2", "OUTPUT"} << 1 << "error: ";
        // The existing output serves as input here; it holds only the text "old output".
        QTest::newRow("not an extract") << QStringList{"OUTPUT", "2", "OUTPUT"} << 1 << "error: ";
        // Within 85 degrees north and south, the map holds at most 170 * 36 = 6120 boxes of one by
        // ten degrees.
        QTest::newRow("too many for the map") << QStringList{"INPUT", "40000", "OUTPUT"} << 1
                                              << "error: 40000 copies of this extract do not fit on the map";
    }

    // A refused run leaves an existing output as it was.
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        const QString source = dir.filePath(QStringLiteral("wide.osm.pbf"));
        const QString target = dir.filePath(QStringLiteral("kept.osm.pbf"));
        // ten degrees wide: 40000 copies need 200 columns of them
        QVERIFY(PbfWriter().header().denseNodes({{1, 0, 0}, {2, 10000000, 100000000}}).save(source));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate) && old.write("old output") > 0);
        // Closed so that the text is in the file before the tool runs, and so that it can be
        // opened again for reading afterwards.
        old.close();

        arguments.replaceInStrings(QStringLiteral("INPUT"), source).replaceInStrings(QStringLiteral("OUTPUT"), target);
        const run_t r = tile(arguments);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.startsWith(err), qPrintable(r.err));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old output"));
        // The pattern also catches a leftover whose name extends the target's, while files of the
        // other tests in the shared directory do not count.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("kept.osm.pbf*")}, QDir::Files), QStringList{QStringLiteral("kept.osm.pbf")});
    }
};

QTEST_GUILESS_MAIN(TestTileExtract)
#include "tst_tileextract.moc"
