// The cache of released tiles: a tile comes back exactly as it was packed,
// as often as it is read; the bytes held never pass the capacity, the tiles
// kept or refreshed longest ago going first.

#include "match/CWayTileCache.h"

#include <QTest>

#include <limits>

namespace {

using chunk_t = CWayTileCache::chunk_t;

// A chunk and its nodes, as a test packs and expects them.
struct packed_t
{
    chunk_t chunk;
    QList<qint32> nodes;
};

void pack(CWayTileCache& cache, qint64 key, const QList<packed_t>& tile)
{
    cache.begin();
    for (const packed_t& p : tile)
        cache.add(p.chunk, p.nodes.constData(), p.nodes.size() / 2);
    cache.keep(key);
}

QList<packed_t> unpack(CWayTileCache& cache)
{
    QList<packed_t> tile;
    packed_t p;
    while (cache.next(p.chunk, p.nodes))
        tile.append(p);
    return tile;
}

// A tile of count chunks of a few nodes around (lat, lon), 1e-7 degree.
QList<packed_t> tileAt(qint32 lat, qint32 lon, int count)
{
    QList<packed_t> tile;
    for (int c = 0; c < count; ++c) {
        packed_t p;
        p.chunk = {1000 + c, 50000 + 2 * c, 0, {CSurface::eLabelAsphalt, CSurface::eClassPaved, CSurface::eWayTypeStreet}};
        for (int k = 0; k < 4; ++k)
            p.nodes << lat + 300 * k + c << lon - 200 * k;
        tile.append(p);
    }
    return tile;
}

bool operator==(const packed_t& a, const packed_t& b)
{
    return a.chunk.way == b.chunk.way && a.chunk.order == b.chunk.order && a.chunk.source == b.chunk.source && a.chunk.info == b.chunk.info
           && a.nodes == b.nodes;
}

} // namespace

Q_DECLARE_METATYPE(QList<packed_t>)

class TestWayTileCache : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QList<packed_t>>("tile");

        const CSurface::info_t track{CSurface::eLabelGravel, CSurface::eClassUnpaved, CSurface::eWayTypeTrack};
        const CSurface::info_t path{CSurface::eLabelUnknown, CSurface::eClassUnknown, CSurface::eWayTypePath};
        QTest::newRow("one chunk") << QList<packed_t>{{{17, 3, 0, track}, {473000000, 85000000, 473000100, 85000150}}};
        // Ways and orders that fall from one chunk to the next, and nodes
        // either side of 0.
        QTest::newRow("differences of both signs") << QList<packed_t>{{{900, 40, 1, track}, {10, -20, -30, 40}},
                                                                      {{5, 2, 0, path}, {-900000000, 1799999999, -899999999, -1800000000}}};
        // The extremes of each number: the widest jumps there are.
        QTest::newRow("extremes") << QList<packed_t>{
            {{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), 7, path},
             {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::max(),
              std::numeric_limits<qint32>::min()}},
            {{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), 0, track}, {0, 0}}};
        QTest::newRow("a chunk of one node between two") << QList<packed_t>{
            {{1, 1, 0, track}, {100, 200, 300, 400}}, {{2, 2, 0, path}, {500, 600}}, {{3, 3, 0, track}, {700, 800, 900, 1000}}};
        QTest::newRow("a city tile") << tileAt(515000000, -1250000, 30);
    }

    void roundTrip()
    {
        QFETCH(QList<packed_t>, tile);
        CWayTileCache cache(1 << 20);
        pack(cache, 42, tile);
        QVERIFY(cache.size() > 0);
        const qsizetype size = cache.size();
        QVERIFY(!cache.read(41));
        QVERIFY(cache.read(42));
        QCOMPARE(unpack(cache), tile);
        // Read, it stays kept as it was.
        QCOMPARE(cache.size(), size);
        QVERIFY(cache.read(42));
        QCOMPARE(unpack(cache), tile);
        QVERIFY(cache.refresh(42));
        QVERIFY(!cache.refresh(41));
    }

    void keptAgainReplaces()
    {
        CWayTileCache cache(1 << 20);
        pack(cache, 7, tileAt(100000000, 200000000, 20));
        const qsizetype large = cache.size();
        const QList<packed_t> small = tileAt(100000000, 200000000, 2);
        pack(cache, 7, small);
        QCOMPARE_LT(cache.size(), large);
        QVERIFY(cache.read(7));
        QCOMPARE(unpack(cache), small);
    }

    void boundedOldestFirst()
    {
        // Room for a few tiles: packing many more keeps the bytes within the
        // capacity and the latest tiles, in full.
        const QList<packed_t> sample = tileAt(480000000, 110000000, 25);
        CWayTileCache probe(1 << 20);
        pack(probe, 0, sample);
        const qsizetype one = probe.size();
        // Tile 0, refreshed after each tile more, outlasts them all.
        CWayTileCache cache(4 * one + one / 2);
        for (qint64 key = 0; key < 100; ++key) {
            pack(cache, key, tileAt(480000000 + qint32(key) * 1500, 110000000, 25));
            QVERIFY(cache.refresh(0));
            QCOMPARE_LE(cache.size(), cache.capacity());
        }
        QCOMPARE(cache.size(), 4 * one);
        for (qint64 key : {0, 97, 98, 99}) {
            QVERIFY2(cache.read(key), qPrintable(QString::number(key)));
            QCOMPARE(unpack(cache), tileAt(480000000 + qint32(key) * 1500, 110000000, 25));
        }
        for (qint64 key = 1; key < 97; ++key)
            QVERIFY2(!cache.read(key), qPrintable(QString::number(key)));
    }

    void tooLargeIsNotKept()
    {
        CWayTileCache cache(256);
        pack(cache, 1, tileAt(0, 0, 1));
        QVERIFY(cache.size() > 0);
        pack(cache, 2, tileAt(0, 0, 40));
        QCOMPARE_LE(cache.size(), cache.capacity());
        QVERIFY(!cache.read(2));
        QVERIFY(cache.read(1));
    }
};

QTEST_APPLESS_MAIN(TestWayTileCache)
#include "tst_waytilecache.moc"
