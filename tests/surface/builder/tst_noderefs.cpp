// The delta-coded node references and the node index built from them: every
// id comes back as it went in, way by way, and every distinct id gets its
// rank among the distinct ids as its position, whichever of the index's
// forms (bits for close ids, buckets of low bits for scattered ones, a sorted
// list for a few ids far apart) it takes.

#include "CNodeIndex.h"
#include "CNodeRefs.h"

#include <QTest>

#include <algorithm>
#include <limits>

using ways_t = QList<QList<qint64>>;

namespace {

constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

CNodeRefs store(const ways_t& ways)
{
    CNodeRefs refs;
    for (const QList<qint64>& way : ways) {
        refs.append(way);
    }
    return refs;
}

} // namespace

class TestNodeRefs : public QObject
{
    Q_OBJECT

private slots:
    void refs_data()
    {
        QTest::addColumn<ways_t>("ways");

        QTest::newRow("no ways") << ways_t{};
        QTest::newRow("an empty way between two") << ways_t{{5, 6}, {}, {7, 8}};
        QTest::newRow("close ascending ids") << ways_t{{1000, 1001, 1002, 1005}, {1005, 1010}};
        QTest::newRow("back and forth, repeated") << ways_t{{50, 40, 50, 50, 40}, {40, 50}};
        QTest::newRow("negative ids") << ways_t{{-3, -1, 2}, {-1000000000000, 7}};
        QTest::newRow("ids of a planet") << ways_t{{12000000000, 5, 11999999999}, {1, 12000000001}};
        // The difference of the extremes overflows 64 bits; it must wrap and come back.
        QTest::newRow("the extremes of 64 bits") << ways_t{{kMin, kMax, kMin, 0}, {kMax, kMax - 1}, {kMin + 1, kMin}};
        QTest::newRow("differences of every varint length") << ways_t{{0, 127, 128, 16511, 16512, qint64(1) << 40, -(qint64(1) << 62)}};
    }

    void refs()
    {
        QFETCH(ways_t, ways);
        const CNodeRefs refs = store(ways);

        QCOMPARE(refs.ways(), ways.size());
        QList<qint64> all;
        for (qsizetype w = 0; w < ways.size(); ++w) {
            QList<qint64> back;
            refs.forWay(w, [&back](qint64 id) { back.append(id); });
            QCOMPARE(back, ways[w]);
            all += ways[w];
        }
        QList<qint64> everything;
        refs.forAll([&everything](qint64 id) { everything.append(id); });
        QCOMPARE(everything, all);
        QCOMPARE(refs.count(), all.size());
        if (!all.isEmpty()) {
            QCOMPARE(refs.minimum(), *std::min_element(all.begin(), all.end()));
            QCOMPARE(refs.maximum(), *std::max_element(all.begin(), all.end()));
        }
    }

    void index_data()
    {
        QTest::addColumn<ways_t>("ways");
        QTest::addColumn<QList<qint64>>("absent"); // ids that must not be found

        QTest::newRow("close ids, counted in bits") << ways_t{{10, 12, 11}, {12, 13, 70}} << QList<qint64>{9, 14, 69, 71, 100000};
        // Two thousand ids over twelve billion, out of order, a tenth of them repeated.
        QList<qint64> country;
        for (qint64 i = 0; i < 2000; ++i) {
            country.append((i * 7919 % 2000) * 6000011 + 1);
        }
        QTest::newRow("scattered ids, few: buckets of 32 low bits")
            << ways_t{country, country.mid(500, 200)} << QList<qint64>{0, 2, 6000011, 6000013, 11994021991, 12000000000};
        // Thirty thousand over a hundred million: buckets narrow enough for 16 low bits.
        QList<qint64> region;
        for (qint64 i = 0; i < 30000; ++i) {
            region.append((i * 7919 % 30000) * 3331 + 1);
        }
        QTest::newRow("scattered ids, many: buckets of 16 low bits")
            << ways_t{region, region.mid(100, 3000)} << QList<qint64>{0, 2, 3331, 3333, 65536 * 3331 + 2, 99926671, 100000000};
        QTest::newRow("a few scattered ids, a sorted list")
            << ways_t{{12000000000, 5}, {5, 3000000000, -7}} << QList<qint64>{6, 4, -8, 12000000001};
        QTest::newRow("the extremes of 64 bits") << ways_t{{kMin, kMax}, {0, kMax}} << QList<qint64>{kMin + 1, kMax - 1, 1};
        QTest::newRow("one id, repeated") << ways_t{{42, 42, 42}} << QList<qint64>{41, 43};
    }

    void index()
    {
        QFETCH(ways_t, ways);
        QFETCH(QList<qint64>, absent);
        const CNodeRefs refs = store(ways);
        CNodeIndex index(refs);

        QList<qint64> distinct;
        for (const QList<qint64>& way : ways) {
            distinct += way;
        }
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        QCOMPARE(index.size(), distinct.size());
        // Asked in descending order too, so that a search from the last hit must go back.
        for (int pass = 0; pass < 2; ++pass) {
            for (qsizetype i = 0; i < distinct.size(); ++i) {
                const qsizetype rank = pass == 0 ? i : distinct.size() - 1 - i;
                QCOMPARE(index.find(distinct[rank]), rank);
                QCOMPARE(index.position(distinct[rank]), rank);
            }
        }
        for (const qint64 id : absent) {
            QCOMPARE(index.find(id), qsizetype(-1));
        }
    }
};

QTEST_GUILESS_MAIN(TestNodeRefs)
#include "tst_noderefs.moc"
