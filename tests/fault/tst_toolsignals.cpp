// brv_surfacedb interrupted the way a user or a system does it: SIGINT,
// SIGTERM or SIGHUP in each phase of a build, or a second build of the same
// target started meanwhile. The first signal cancels the build cleanly, a
// second one ends the process at once; the second build ends at once. The
// database the build replaces stays as it was.

#include "PbfWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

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

QTEST_GUILESS_MAIN(TestToolSignals)
#include "tst_toolsignals.moc"
