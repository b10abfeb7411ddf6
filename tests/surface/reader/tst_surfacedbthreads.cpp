#include "CSurfaceDb.h"
#include "SurfaceDbFixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

namespace {

class Probe : public CSurfaceDb
{
public:
    using CSurfaceDb::CSurfaceDb;
    std::shared_ptr<shared_t> sharedData() const { return shared; }

    static std::shared_ptr<shared_t> cached(const QString& path)
    {
        cache_t& shelf = cache();
        const QMutexLocker lock(&shelf.mutex);
        return shelf.entries.value(QFileInfo(path).absoluteFilePath()).second;
    }
};

// Enough tag rows that classifying them takes a while, so that readers
// started together really do overlap.
QString writeManyTags(const QString& path, int rows)
{
    using namespace SurfaceDbFixture;
    const QStringList highways{"track", "path", "footway", "residential", "raceway", "primary"};
    const QStringList surfaces{"", "gravel", "asphalt", "mud", "odd"};
    QStringList statements = schema() + meta();
    for (int id = 0; id < rows; ++id)
        statements += tagRow(id, highways[id % highways.size()], surfaces[id % surfaces.size()], QStringLiteral("grade%1").arg(id % 7),
                             id % 4 ? "" : "sidewalk");
    return write(path, statements);
}

} // namespace

class TestSurfaceDbThreads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void concurrentOpensShareOne_data();
    void concurrentOpensShareOne();
    void opensBesideRelease();

private:
    QTemporaryDir dir;
};

void TestSurfaceDbThreads::concurrentOpensShareOne_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("rows");

    QTest::newRow("2 threads") << 2 << 2000;
    QTest::newRow("8 threads") << 8 << 2000;
    QTest::newRow("8 threads, few rows") << 8 << 3;
    QTest::newRow("16 threads") << 16 << 500;
}

void TestSurfaceDbThreads::concurrentOpensShareOne()
{
    QFETCH(int, threads);
    QFETCH(int, rows);

    const QString file = dir.filePath("shared.sqlite");
    QCOMPARE(writeManyTags(file, rows), QString());

    for (int round = 0; round < 10; ++round) {
        CSurfaceDb::releaseShared({});
        std::vector<std::shared_ptr<CSurfaceDb::shared_t>> seen(threads);
        std::vector<QString> errors(threads);
        {
            std::latch start(threads);
            std::vector<std::thread> workers;
            for (int t = 0; t < threads; ++t) {
                workers.emplace_back([&, t] {
                    start.arrive_and_wait();
                    const Probe db(file);
                    seen[t] = db.sharedData();
                    errors[t] = db.errorString();
                });
            }
            for (std::thread& worker : workers)
                worker.join();
        }
        const auto winner = Probe::cached(file);
        QVERIFY(winner);
        QCOMPARE(winner->infoById.size(), rows);
        for (int t = 0; t < threads; ++t) {
            QCOMPARE(errors[t], QString());
            QCOMPARE(seen[t], winner);
        }
        QCOMPARE(CSurfaceDb::sharedCount(), 1);
    }
}

void TestSurfaceDbThreads::opensBesideRelease()
{
    // Readers of several files come and go while another thread keeps
    // releasing and counting: every reader still ends up with its data.
    constexpr int files = 4;
    QStringList paths;
    for (int f = 0; f < files; ++f) {
        paths << dir.filePath(QStringLiteral("file%1.sqlite").arg(f));
        QCOMPARE(writeManyTags(paths.last(), 50 + f), QString());
    }

    std::atomic<bool> done = false;
    std::thread releaser([&] {
        while (!done.load())
            CSurfaceDb::releaseShared({paths.first()});
    });

    constexpr int threads = 6;
    std::vector<int> failures(threads, 0);
    // What each reader of the kept file shared; one object for all of them.
    std::vector<std::vector<std::shared_ptr<CSurfaceDb::shared_t>>> kept(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                const int f = (t + i) % files;
                const Probe db(paths[f]);
                if (!db.isValid() || !db.sharedData() || db.sharedData()->infoById.size() != 50 + f)
                    ++failures[t];
                if (f == 0)
                    kept[t].push_back(db.sharedData());
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    done = true;
    releaser.join();

    for (int t = 0; t < threads; ++t)
        QCOMPARE(failures[t], 0);
    // The releases never dropped the kept file, so no reader of it had to
    // classify it anew.
    const auto keptData = Probe::cached(paths.first());
    QVERIFY(keptData);
    for (int t = 0; t < threads; ++t) {
        QVERIFY(!kept[t].empty());
        for (const auto& data : kept[t])
            QCOMPARE(data, keptData);
    }
    CSurfaceDb::releaseShared({paths.first()});
    QCOMPARE(CSurfaceDb::sharedCount(), 1);
}

QTEST_GUILESS_MAIN(TestSurfaceDbThreads)
#include "tst_surfacedbthreads.moc"
