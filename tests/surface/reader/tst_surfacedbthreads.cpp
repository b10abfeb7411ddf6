#include "CSurfaceDb.h"
#include "SurfaceDbTestAccess.h"
#include "SurfaceDbFixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

class Probe : public CSurfaceDb
{
public:
    using CSurfaceDb::CSurfaceDb;
    std::shared_ptr<shared_t> sharedData() const { return CSurfaceDbTestAccess::shared(*this); }
    static std::shared_ptr<shared_t> cached(const QString& path) { return CSurfaceDbTestAccess::cached(path); }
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
    void opensBesideReplacements_data();
    void opensBesideReplacements();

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

void TestSurfaceDbThreads::opensBesideReplacements_data()
{
    QTest::addColumn<bool>("oneTime");

    QTest::newRow("own modification times") << false;
    QTest::newRow("one modification time") << true;
}

// One thread keeps renaming one of two builds over a database, as a rebuild
// does, while four others keep opening it. The builds have the same size and
// "created" value, and tell their answers apart: a reader must always answer
// from the build whose meta it read, which it would not if the tags of one
// build were ever cached under the other's stamp, for example after the file
// was replaced between SQLite's open and the stamp.
void TestSurfaceDbThreads::opensBesideReplacements()
{
    QFETCH(bool, oneTime);

    QTemporaryDir own;
    QVERIFY(own.isValid());
    using namespace SurfaceDbFixture;
    const QHash<QString, CSurface::waytype_e> waytypes{{"Alpha", CSurface::eWayTypePath}, {"Bravo", CSurface::eWayTypeSteps}};
    const QDateTime time(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    // A pool of files, each of one build, renamed into place by a link of
    // its own: every inode always holds the same build, so that reused
    // inode numbers cannot make a stamp match another build.
    QStringList pool;
    qint64 size = -1;
    for (int copy = 0; copy < 8; ++copy) {
        const QString name = copy % 2 ? "Bravo" : "Alpha";
        pool << own.filePath(QStringLiteral("build%1.sqlite").arg(copy));
        QCOMPARE(write(pool.last(), schema() + meta({{"name", name}}) + QStringList{tagRow(0, copy % 2 ? "steps" : "path")}
                                        + chunkRows(1, 10, 0, {47.5, 8.0, 47.5001, 8.0})),
                 QString());
        if (oneTime) {
            QFile file(pool.last());
            QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime));
        }
        QVERIFY(size < 0 || QFileInfo(pool.last()).size() == size);
        size = QFileInfo(pool.last()).size();
    }
    const QString file = own.filePath("replaced.sqlite");
    const QByteArray target = QFile::encodeName(file);
    const QByteArray part = target + ".part";
    QVERIFY(::link(QFile::encodeName(pool.first()).constData(), target.constData()) == 0);

    // One replacement for every two opens that end, so that replacements
    // fall into opens at the same rate whatever they cost (a sanitizer's
    // take many times longer).
    std::atomic<bool> done = false;
    std::atomic<int> opens = 0;
    std::atomic<int> replaced = 0;
    std::atomic<int> failedReplacements = 0;
    std::thread replacer([&] {
        for (int i = 1; !done.load(); ++i) {
            while (opens.load() < 2 * i && !done.load())
                std::this_thread::sleep_for(std::chrono::microseconds(10));
            const QByteArray build = QFile::encodeName(pool.at(i % pool.size()));
            if (::link(build.constData(), part.constData()) != 0 || ::rename(part.constData(), target.constData()) != 0)
                ++failedReplacements;
            ++replaced;
        }
    });

    const QString changing = file + QStringLiteral(": the file kept changing while it was opened");
    constexpr int openers = 4;
    std::vector<int> answered(openers, 0);
    std::vector<int> gaveUp(openers, 0);
    std::vector<QStringList> wrong(openers);
    std::vector<std::thread> workers;
    for (int t = 0; t < openers; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                CSurfaceDb db(file);
                ++opens;
                if (!db.isValid()) {
                    if (db.errorString() == changing)
                        ++gaveUp[t];
                    else
                        wrong[t] << db.errorString();
                    continue;
                }
                const QString name = db.metaData().value("name");
                const auto answer = db.lookupNearest(47.50005, 8.0, 5);
                if (answer && answer->waytype == waytypes.value(name, CSurface::eWayTypeOther))
                    ++answered[t];
                else
                    wrong[t] << name;
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    done = true;
    replacer.join();

    QCOMPARE(failedReplacements.load(), 0);
    QVERIFY2(replaced.load() > 500, qPrintable(QString::number(replaced.load())));
    for (int t = 0; t < openers; ++t) {
        QCOMPARE(wrong[t], QStringList());
        // A file that changes under every attempt defeats an open; most
        // opens must have come through, or little was tested.
        QVERIFY2(answered[t] > 100, qPrintable(QStringLiteral("%1 answered, %2 gave up").arg(answered[t]).arg(gaveUp[t])));
    }
}

QTEST_GUILESS_MAIN(TestSurfaceDbThreads)
#include "tst_surfacedbthreads.moc"
