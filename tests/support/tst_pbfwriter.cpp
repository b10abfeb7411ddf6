// The fixtures of every reader and builder test come from PbfWriter, so it is
// checked here against an independent reader: osmium must read what it
// writes and see the same objects.

#include "PbfWriter.h"
#include "SkipUnlessCi.h"
#include "ToolProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Each case builds a file in memory, and runOsmium() saves it and returns what osmium prints about
// it. content() compares objects as OPL text, header() the file header as JSON.
class TestPbfWriter : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString osmium;

    // Runs osmium on the file; empty on failure, with the reason in the log.
    QByteArray runOsmium(const QByteArray& file, const QStringList& args)
    {
        const QString path = dir.filePath("fixture.osm.pbf");
        PbfWriter w;
        w.append(file);
        if (!w.save(path))
            return {};
        // The path goes last, so callers pass only the osmium command and its options.
        const ToolProcess::result_t r = ToolProcess::run(osmium, QStringList(args) << path);
        if (r.status != 0) {
            qWarning() << r.err;
            return {};
        }
        return r.out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        osmium = QStandardPaths::findExecutable("osmium");
        // A skip or failure here in initTestCase() keeps the other cases from running without the
        // tool.
        if (osmium.isEmpty())
            BRV_SKIP_UNLESS_CI("osmium-tool is not installed");
    }

    void content_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("opl");

        const QList<PbfNode> nodes{{1, 515000000, -1000000}, {5, -338765432, 1512345678}, {6, 0, -1799999999}};
        // PbfNode holds latitude first in 1e-7 degree, while OPL prints longitude first as x:
        // 515000000, -1000000 becomes x-0.1 y51.5.
        const QByteArray nodesOpl = "n1 T x-0.1 y51.5\nn5 T x151.2345678 y-33.8765432\nn6 T x-179.9999999 y0\n";
        // Granularity 1000 nanodegrees holds multiples of 10 units of 1e-7 degree.
        const QList<PbfNode> coarse{{1, 515000000, -1000000}, {5, -338765430, 1512345670}, {6, 0, -1799999990}};

        QTest::newRow("dense zlib") << PbfWriter().header().denseNodes(nodes).bytes() << nodesOpl;
        QTest::newRow("dense raw") << PbfWriter(PbfCompression::eNone).header().denseNodes(nodes).bytes() << nodesOpl;
        QTest::newRow("plain nodes") << PbfWriter().header().nodes(nodes).bytes() << nodesOpl;
        // The offsets change only the stored numbers, not the positions. Latitude 51.5 is
        // 51500000000 nanodegrees; less the offset of -200000000 and divided by 1000, it is stored
        // as 51700000.
        QTest::newRow("granularity and offsets")
            << PbfWriter()
                   .header()
                   .block(PbfBlock().granularity(1000).latOffset(-200000000).lonOffset(300000000).denseNodes(coarse))
                   .bytes()
            << QByteArray("n1 T x-0.1 y51.5\nn5 T x151.234567 y-33.876543\nn6 T x-179.999999 y0\n");
        // The groups come before the fields needed to decode them. Had the nodes been converted
        // with the default granularity of 100, a reader applying 10 would see 5.15 instead of
        // 51.5.
        QTest::newRow("groups before table and granularity")
            << PbfWriter()
                   .header()
                   .block(PbfBlock().ways({{9, {6, 5}, {{"surface", "gravel"}}}}).denseNodes(nodes).stringTable().granularity(10))
                   .bytes()
            << "w9 Tsurface=gravel Nn6,n5\n" + nodesOpl;
        // References are stored as differences, so 100, 101, 99 needs a negative step. The other
        // ways cover no references or tags, a negative id and a two-byte UTF-8 character.
        QTest::newRow("ways") << PbfWriter()
                                     .header()
                                     .ways({{7, {100, 101, 99}, {{"highway", "track"}, {"tracktype", "grade2"}}},
                                            {8, {}, {}},
                                            {-3, {5}, {{"highway", "caf\xc3\xa9"}}}})
                                     .bytes()
                              << QByteArray("w7 Thighway=track,tracktype=grade2 Nn100,n101,n99\nw8 T N\nw-3 Thighway=caf\xc3\xa9 Nn5\n");
    }

    void content()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, opl);
        // Without metadata the lines hold just what the fixtures set. A failed run returns empty
        // bytes, which match no row's expected text.
        QCOMPARE(runOsmium(file, {"cat", "-f", "opl,add_metadata=false"}), opl);
    }

    void header()
    {
        PbfHeader h;
        h.hasBbox = true;
        // Nanodegrees: -1000000000 is the -1.0 expected below.
        h.left = -1000000000;
        h.right = 2500000000;
        h.top = 48000000000;
        h.bottom = 47500000000;
        h.optionalFeatures = {"Sort.Type_then_ID"};
        h.writingProgram = "fixture";
        h.replicationTimestamp = 1618950000;
        // If osmium fails, the empty output parses to empty objects, so the comparisons below
        // fail.
        const QJsonObject info =
            QJsonDocument::fromJson(runOsmium(PbfWriter().header(h).bytes(), {"fileinfo", "-j"})).object()["header"].toObject();
        QJsonArray boxes; // one box: west, south, east, north
        boxes.append(QJsonArray{-1.0, 47.5, 2.5, 48.0});
        QCOMPARE(info["boxes"].toArray(), boxes);
        const QJsonObject option = info["option"].toObject();
        QCOMPARE(option["generator"].toString(), "fixture");
        // The header stores seconds since 1970, which osmium prints as UTC.
        QCOMPARE(option["osmosis_replication_timestamp"].toString(), "2021-04-20T20:20:00Z");
        // The sorting option comes from the optional feature "Sort.Type_then_ID", without its
        // prefix.
        QCOMPARE(option["sorting"].toString(), "Type_then_ID");
    }
};

QTEST_GUILESS_MAIN(TestPbfWriter)
#include "tst_pbfwriter.moc"
