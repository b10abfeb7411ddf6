// brv_surfacedb interrupted the way a user or a system does it: SIGINT,
// SIGTERM or SIGHUP in each phase of a build, or a second build of the same
// target started meanwhile. The first signal cancels the build cleanly, a
// second one ends the process at once; the second build ends at once. Under
// the limits of a process, a file-size limit (whose SIGXFSZ would kill it)
// or too few file descriptors, a build ends with an error line of its own.
// The database the build replaces stays as it was.

#include "PbfWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <sys/resource.h>

namespace {

constexpr int kBlobs = 800;
constexpr int kWaysPerBlob = 1000;
constexpr int kNodesPerWay = 8;

// Many blobs, each a check of the reading passes, and enough ways for a
// dozen checks of the writing, so that a signal always finds checks ahead.
PbfWriter largeExtract()
{
    PbfWriter writer;
    writer.header();
    qint64 node = 0;
    qint64 way = 0;
    for (int b = 0; b < kBlobs; ++b) {
        QList<PbfNode> nodes;
        QList<PbfWay> ways;
        for (int i = 0; i < kWaysPerBlob; ++i) {
            QList<qint64> refs;
            for (int j = 0; j < kNodesPerWay; ++j) {
                ++node;
                nodes.append({node, 470000000 + int(node % 1000) * 100, 80000000 + int(node / 1000) * 100});
                refs.append(node);
            }
            ways.append({++way, refs, {{"highway", "residential"}}});
        }
        writer.block(PbfBlock().denseNodes(nodes).ways(ways));
    }
    return writer;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

struct run_t
{
    bool signaled = false; // the signals were sent before the tool ended
    QProcess::ExitStatus status = QProcess::NormalExit;
    int exitCode = -1;
    QByteArray err;
};

// Runs a build of source to target and sends the signals, one right after
// the other, once the progress display shows mark.
run_t interrupt(const QString& source, const QString& target, const QByteArray& mark, const QList<int>& toSend)
{
    run_t run;
    QProcess tool;
    tool.start(QStringLiteral(BRV_SURFACEDB), {source, target});
    if (!tool.waitForStarted())
        return run;
    while (tool.state() == QProcess::Running) {
        tool.waitForReadyRead(10);
        run.err += tool.readAllStandardError();
        if (!run.signaled && run.err.contains(mark) && tool.state() == QProcess::Running) {
            for (const int signal : toSend)
                ::kill(pid_t(tool.processId()), signal);
            run.signaled = true;
        }
    }
    tool.waitForFinished();
    run.err += tool.readAllStandardError();
    run.status = tool.exitStatus();
    run.exitCode = tool.exitCode();
    return run;
}

// Runs a quiet build of source to target under a soft limit of the process.
run_t limited(const QString& source, const QString& target, int resource, rlim_t limit)
{
    run_t run;
    QProcess tool;
    tool.setChildProcessModifier([resource, limit] {
        struct rlimit limits;
        ::getrlimit(resource, &limits);
        limits.rlim_cur = limit;
        ::setrlimit(resource, &limits);
    });
    tool.start(QStringLiteral(BRV_SURFACEDB), {"-q", source, target});
    tool.waitForFinished(60000);
    run.err = tool.readAllStandardError();
    run.status = tool.exitStatus();
    run.exitCode = tool.exitCode();
    return run;
}

bool writeOldDatabase(const QString& path)
{
    QFile old(path);
    return old.open(QIODevice::WriteOnly) && old.write("old database") > 0;
}

} // namespace

class TestToolSignals : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString source;

private slots:
    void initTestCase();
    void firstSignalCancels_data();
    void firstSignalCancels();
    void secondSignalEnds_data();
    void secondSignalEnds();
    void secondBuildOfATarget();
    void fileSizeLimit_data();
    void fileSizeLimit();
#ifndef BRV_SANITIZED
    void fewDescriptors();
#endif
};

void TestToolSignals::initTestCase()
{
    QVERIFY(dir.isValid());
    source = dir.filePath("large.osm.pbf");
    QVERIFY(largeExtract().save(source));
}

void TestToolSignals::firstSignalCancels_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QByteArray>("mark");

    const QList<std::pair<const char*, int>> kinds = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
    const QList<std::pair<const char*, QByteArray>> phases = {
        {"reading ways", "Reading ways..."}, {"reading node locations", "Reading node locations..."}, {"writing", "Writing database..."}};
    for (const auto& [signalName, signal] : kinds) {
        for (const auto& [phaseName, mark] : phases)
            QTest::addRow("%s while %s", signalName, phaseName) << signal << mark;
    }
}

// The build stops at its next check with the builder's own line and status
// 1; nothing of it is left, the old database stays.
void TestToolSignals::firstSignalCancels()
{
    QFETCH(int, signal);
    QFETCH(QByteArray, mark);
    const QString target = dir.filePath("Region.surface.sqlite");
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old database") > 0);
    old.close();

    const run_t run = interrupt(source, target, mark, {signal});
    QVERIFY2(run.signaled, run.err.constData());
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.endsWith("\nerror: Canceled.\n"), run.err.constData());
    QCOMPARE(fileBytes(target), QByteArray("old database"));
    QVERIFY(!QFile::exists(target + ".part"));
    QVERIFY(!QFile::exists(target + ".old"));
}

void TestToolSignals::secondSignalEnds_data()
{
    QTest::addColumn<QList<int>>("toSend");

    // Two different signals, so that the second cannot merge into the
    // first while that one is still pending.
    QTest::newRow("SIGINT, then SIGTERM") << QList<int>{SIGINT, SIGTERM};
    QTest::newRow("SIGTERM, then SIGHUP") << QList<int>{SIGTERM, SIGHUP};
    QTest::newRow("SIGHUP, then SIGINT") << QList<int>{SIGHUP, SIGINT};
}

// The process ends by the second signal, without waiting for the build to
// reach its check; the old database is still whole.
void TestToolSignals::secondSignalEnds()
{
    QFETCH(QList<int>, toSend);
    const QString target = dir.filePath("Region.surface.sqlite");
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old database") > 0);
    old.close();

    const run_t run = interrupt(source, target, "Reading node locations...", toSend);
    QVERIFY2(run.signaled, run.err.constData());
    QCOMPARE(run.status, QProcess::CrashExit);
    QVERIFY2(!run.err.contains("Canceled."), run.err.constData());
    QCOMPARE(fileBytes(target), QByteArray("old database"));
    QFile::remove(target + ".part");
}

// The reproduction of two builds of one target a moment apart: the second
// ends at once with a clear error, the first writes the database alone.
void TestToolSignals::secondBuildOfATarget()
{
    const QString target = dir.filePath("Region.surface.sqlite");
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old database") > 0);
    old.close();

    QProcess first;
    first.start(QStringLiteral(BRV_SURFACEDB), {source, target});
    QVERIFY(first.waitForStarted());
    QByteArray firstErr;
    while (!firstErr.contains("Reading node locations...") && first.state() == QProcess::Running) {
        first.waitForReadyRead(10);
        firstErr += first.readAllStandardError();
    }
    QVERIFY2(first.state() == QProcess::Running, firstErr.constData());

    QProcess second;
    second.start(QStringLiteral(BRV_SURFACEDB), {"-q", source, target});
    QVERIFY(second.waitForFinished());
    // Ended while the first one still reads: it did not wait for it.
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 1);
    QCOMPARE(second.readAllStandardError(), "error: Another build of " + target.toUtf8() + " is running.\n");

    QVERIFY(first.waitForFinished());
    firstErr += first.readAllStandardError();
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QVERIFY2(first.exitCode() == 0, firstErr.constData());
    QVERIFY(fileBytes(target).startsWith("SQLite format 3"));
    QVERIFY(!QFile::exists(target + ".part"));
    QVERIFY(!QFile::exists(target + ".old"));
}

void TestToolSignals::fileSizeLimit_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("at the first write") << qint64(1);
    QTest::newRow("while the chunk rows are written") << qint64(1000000);
}

// Past the limit the kernel raises SIGXFSZ, which by default kills the
// process with its ".part" file left; the tool ignores it, so the failed
// write ends the build like any other.
void TestToolSignals::fileSizeLimit()
{
    QFETCH(qint64, bytes);
    const QString target = dir.filePath("Region.surface.sqlite");
    QVERIFY(writeOldDatabase(target));

    const run_t run = limited(source, target, RLIMIT_FSIZE, rlim_t(bytes));
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, "error: Failed to write " + target.toUtf8() + ".part: File too large\n");
    QCOMPARE(fileBytes(target), QByteArray("old database"));
    QVERIFY(!QFile::exists(target + ".part"));
}

#ifndef BRV_SANITIZED
// With the descriptor limit raised one at a time from where the tool can
// start, the build fails at each step that needs one more: loading the
// SQLite driver, opening its file, opening the extract; each time with one
// error line naming what failed, never with Qt's warnings or an abort.
void TestToolSignals::fewDescriptors()
{
    const QString small = dir.filePath("small.osm.pbf");
    PbfWriter writer;
    writer.header().block(
        PbfBlock().denseNodes({{1, 470000000, 80000000}, {2, 470001000, 80001000}}).ways({{1, {1, 2}, {{"highway", "track"}}}}));
    QVERIFY(writer.save(small));
    const QString target = dir.filePath("Small.surface.sqlite");
    const QList<QByteArray> steps = {
        "error: Cannot load Qt's SQLite driver QSQLITE: Too many open files\n",
        "error: Failed to write " + target.toUtf8() + ".part: Too many open files\n",
        "error: Failed to read " + small.toUtf8() + ": Too many open files\n",
    };
    QList<QByteArray> seen;
    rlim_t descriptors = 1;
    for (;; ++descriptors) {
        QVERIFY2(descriptors < 64, "no limit let the build succeed");
        QVERIFY(writeOldDatabase(target));
        const run_t run = limited(small, target, RLIMIT_NOFILE, descriptors);
        QCOMPARE(run.status, QProcess::NormalExit);
        if (run.exitCode == 0) {
            break;
        }
        if (run.exitCode == 127 && seen.isEmpty()) {
            continue; // too few for the dynamic loader; main() never ran
        }
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(steps.contains(run.err), run.err.constData());
        if (seen.isEmpty() || seen.last() != run.err) {
            seen.append(run.err);
        }
        QCOMPARE(fileBytes(target), QByteArray("old database"));
        QVERIFY(!QFile::exists(target + ".part"));
    }
    qInfo("the build succeeds with %d descriptors", int(descriptors));
    QCOMPARE(seen, steps);
    QVERIFY(fileBytes(target).startsWith("SQLite format 3"));
}
#endif

QTEST_GUILESS_MAIN(TestToolSignals)
#include "tst_toolsignals.moc"
