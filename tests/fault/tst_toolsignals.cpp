// brv_surfacedb interrupted the way a user or a system does it: SIGINT,
// SIGTERM or SIGHUP in each phase of a build, or a second build of the same
// target started meanwhile. The first signal cancels the build cleanly, a
// second one ends the process at once; the second build ends at once. Under
// the limits of a process, a file-size limit (whose SIGXFSZ would kill it)
// or too few file descriptors, a build ends with an error line of its own.
// The database the build replaces stays as it was.
//
// brv_surfaceinfo the same way in each of its long runs, and under what a
// system does to a run: a file-size limit, a full disk, a target that is a
// busy mount point, too few file descriptors. Each ends in one error line
// of its own, and every output it would replace stays as it was.
//
// Every output of a successful run is written or removed: a track's chart
// takes the world file of an earlier picture of its name with it. A run
// removes what an earlier run killed by a second signal left beside its
// targets, and nothing of a run still alive.
//
// Either tool started with a signal ignored, under nohup or in a script's
// background, keeps ignoring it.

#include "PbfWriter.h"
#include "SkipUnlessCi.h"
#include "ToolProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <sys/mount.h>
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
// the other, once the progress display shows mark; ignored is a signal the
// build starts with ignored, as nohup starts it.
run_t interrupt(const QString& source, const QString& target, const QByteArray& mark, const QList<int>& toSend, int ignored = 0)
{
    run_t run;
    QProcess tool;
    if (ignored)
        tool.setChildProcessModifier([ignored] { ::signal(ignored, SIG_IGN); });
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

// Runs a tool under a soft limit of the process, or a soft and hard one as
// ulimit sets it; a negative resource for none.
run_t limitedRun(const QString& program, const QStringList& arguments, int resource, rlim_t limit, bool hard)
{
    ToolProcess::setup_t setup;
    setup.timeoutMs = 120000;
    setup.inChild = [resource, limit, hard] {
        if (resource < 0)
            return;
        struct rlimit limits;
        ::getrlimit(resource, &limits);
        limits.rlim_cur = limit;
        if (hard)
            limits.rlim_max = limit;
        ::setrlimit(resource, &limits);
    };
    const ToolProcess::result_t r = ToolProcess::run(program, arguments, setup);
    run_t run;
    run.status = r.status < 0 ? QProcess::CrashExit : QProcess::NormalExit;
    run.exitCode = r.status;
    run.err = r.err;
    return run;
}

// Runs a quiet build of source to target under a soft limit of the process.
run_t limited(const QString& source, const QString& target, int resource, rlim_t limit)
{
    return limitedRun(QStringLiteral(BRV_SURFACEDB), {"-q", source, target}, resource, limit, false);
}

bool writeOldDatabase(const QString& path)
{
    QFile old(path);
    return old.open(QIODevice::WriteOnly) && old.write("old database") > 0;
}

// The outputs of brv_surfaceinfo in a directory of their own, each holding
// what an earlier run left.
const QStringList kOutputs = {"OUT.png", "OUT.pgw", "OUT.geojson", "OUT.csv", "OUT.gpx"};

QByteArray earlier(const QString& name)
{
    return "an earlier " + name.toUtf8();
}

bool writeEarlier(const QString& dir)
{
    for (const QString& name : kOutputs) {
        QFile file(QDir(dir).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(earlier(name)) <= 0)
            return false;
    }
    return true;
}

// Names that the run did not leave, and outputs that it changed.
QString changesIn(const QString& dir)
{
    QString changes;
    const QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        if (!kOutputs.contains(name))
            changes += QStringLiteral(" left %1").arg(name);
    }
    for (const QString& name : kOutputs) {
        if (fileBytes(QDir(dir).filePath(name)) != earlier(name))
            changes += QStringLiteral(" changed %1").arg(name);
    }
    return changes;
}

QStringList outputArguments(QStringList arguments, const QString& dir, const QString& track)
{
    for (QString& argument : arguments) {
        if (argument.startsWith("OUT."))
            argument = QDir(dir).filePath(argument);
        else if (argument == "TRACK")
            argument = track;
    }
    return arguments;
}

// Whether the process holds the file open: it has begun to read it.
bool holdsOpen(qint64 pid, const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == canonical)
            return true;
    }
    return false;
}

// Runs brv_surfaceinfo and sends the signals, one right after the other,
// once it has opened the database; ignored is a signal the run starts with
// ignored, as nohup starts it.
run_t interruptInfo(const QStringList& arguments, const QString& database, const QList<int>& toSend, int ignored = 0)
{
    run_t run;
    QProcess tool;
    if (ignored)
        tool.setChildProcessModifier([ignored] { ::signal(ignored, SIG_IGN); });
    tool.start(QStringLiteral(BRV_SURFACEINFO), arguments);
    if (!tool.waitForStarted())
        return run;
    while (tool.state() == QProcess::Running && !run.signaled) {
        if (holdsOpen(tool.processId(), database)) {
            for (const int signal : toSend)
                ::kill(pid_t(tool.processId()), signal);
            run.signaled = true;
        }
        tool.waitForFinished(1);
    }
    tool.waitForFinished(120000);
    run.err = tool.readAllStandardError();
    run.status = tool.exitStatus();
    run.exitCode = tool.exitCode();
    return run;
}

run_t limitedInfo(const QStringList& arguments, int resource, rlim_t limit, bool hard)
{
    return limitedRun(QStringLiteral(BRV_SURFACEINFO), arguments, resource, limit, hard);
}

// A mount that is undone when the case ends, passed or not.
class CMount
{
public:
    bool bind(const QString& source, const QString& target)
    {
        return done(::mount(QFile::encodeName(source).constData(), QFile::encodeName(target).constData(), nullptr, MS_BIND, nullptr),
                    target);
    }
    bool tmpfs(const QString& target, const char* options)
    {
        return done(::mount("tmpfs", QFile::encodeName(target).constData(), "tmpfs", 0, options), target);
    }
    ~CMount()
    {
        if (!point.isEmpty())
            ::umount2(QFile::encodeName(point).constData(), MNT_DETACH);
    }

private:
    bool done(int result, const QString& target)
    {
        if (result == 0)
            point = target;
        return result == 0;
    }

    QString point;
};

} // namespace

class TestToolSignals : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString source;
    QString database; // built from source
    QString track; // across it
    QString andorra; // a real extract's database, small enough to be written fast
    QString andorraTrack;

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
    void infoFirstSignalCancels_data();
    void infoFirstSignalCancels();
    void infoSecondSignalEnds_data();
    void infoSecondSignalEnds();
    void ignoredSignal_data();
    void ignoredSignal();
    void infoSystemFault_data();
    void infoSystemFault();
    void infoSoftDescriptorLimit();
    void infoOutputsOfAnEarlierRun_data();
    void infoOutputsOfAnEarlierRun();
};

void TestToolSignals::initTestCase()
{
    QVERIFY(dir.isValid());
    source = dir.filePath("large.osm.pbf");
    QVERIFY(largeExtract().save(source));
    database = dir.filePath("Large.surface.sqlite");
    andorra = dir.filePath("Andorra.surface.sqlite");
    for (const auto& [extract, built] :
         {std::pair(source, database), std::pair(QStringLiteral(BRV_DATA_DIR "/andorra.osm.pbf"), andorra)}) {
        QProcess builder;
        builder.start(QStringLiteral(BRV_SURFACEDB), {"-q", extract, built});
        QVERIFY(builder.waitForFinished(300000));
        QVERIFY2(builder.exitCode() == 0, builder.readAllStandardError().constData());
    }
    andorraTrack = dir.filePath("andorra.gpx");
    QFile walk(andorraTrack);
    QVERIFY(walk.open(QIODevice::WriteOnly));
    walk.write(R"(<?xml version="1.0"?><gpx version="1.1" creator="t" xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>)"
               R"(<trkpt lat="42.5063" lon="1.5218"/><trkpt lat="42.5100" lon="1.5300"/></trkseg></trk></gpx>)");
    // Back and forth across the nodes, at a step that makes a profile of
    // some ten thousand samples.
    track = dir.filePath("across.gpx");
    QFile gpx(track);
    QVERIFY(gpx.open(QIODevice::WriteOnly));
    gpx.write(R"(<?xml version="1.0"?><gpx version="1.1" creator="t" xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>)");
    for (int i = 0; i < 10; ++i)
        gpx.write(QStringLiteral(R"(<trkpt lat="%1" lon="%2"/>)").arg(47.0 + 0.001 * (i % 2) * 9).arg(8.0 + 0.006 * i).toUtf8());
    gpx.write("</trkseg></trk></gpx>");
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

namespace {

const QList<std::pair<const char*, QStringList>>& infoRuns()
{
    static const QList<std::pair<const char*, QStringList>> runs = {
        {"the export per chunk", {"--geojson", "OUT.geojson"}},
        {"the export per way", {"--geojsonseq", "OUT.geojson", "--per", "way"}},
        {"the picture", {"--png", "OUT.png"}},
        {"the picture and the export", {"--png", "OUT.png", "--geojson", "OUT.geojson"}},
        {"the profile", {"--track", "TRACK", "--step", "1", "--csv", "OUT.csv"}},
        {"the profile with its map", {"--track", "TRACK", "--png", "OUT.png", "--map", "--csv", "OUT.csv"}},
        {"the profile's lines", {"--track", "TRACK", "--step", "1", "--geojson", "OUT.geojson", "--gpx", "OUT.gpx"}},
    };
    return runs;
}

} // namespace

void TestToolSignals::infoFirstSignalCancels_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QStringList>("arguments");
    const QList<std::pair<const char*, int>> kinds = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
    for (const auto& [signalName, signal] : kinds) {
        for (const auto& [runName, arguments] : infoRuns())
            QTest::addRow("%s during %s", signalName, runName) << signal << arguments;
    }
}

// The run stops at its next check with "Canceled." and status 1; its
// temporary files are gone, the outputs of the earlier run are untouched.
void TestToolSignals::infoFirstSignalCancels()
{
    QFETCH(int, signal);
    QFETCH(QStringList, arguments);
    QTemporaryDir work;
    QVERIFY(work.isValid() && writeEarlier(work.path()));

    const run_t run = interruptInfo(QStringList{database} + outputArguments(arguments, work.path(), track), database, {signal});
    QVERIFY2(run.signaled, run.err.constData());
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QByteArray("error: Canceled.\n"));
    QCOMPARE(changesIn(work.path()), QString());
}

void TestToolSignals::infoSecondSignalEnds_data()
{
    QTest::addColumn<QList<int>>("toSend");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("SIGINT, then SIGTERM") << QList<int>{SIGINT, SIGTERM} << infoRuns()[1].second;
    QTest::newRow("SIGTERM, then SIGHUP") << QList<int>{SIGTERM, SIGHUP} << infoRuns()[3].second;
    QTest::newRow("SIGHUP, then SIGINT") << QList<int>{SIGHUP, SIGINT} << infoRuns()[5].second;
}

// The second signal ends the process at once; the outputs are untouched.
void TestToolSignals::infoSecondSignalEnds()
{
    QFETCH(QList<int>, toSend);
    QFETCH(QStringList, arguments);
    QTemporaryDir work;
    QVERIFY(work.isValid() && writeEarlier(work.path()));

    const run_t run = interruptInfo(QStringList{database} + outputArguments(arguments, work.path(), track), database, toSend);
    QVERIFY2(run.signaled, run.err.constData());
    QCOMPARE(run.status, QProcess::CrashExit);
    QVERIFY2(!run.err.contains("Canceled."), run.err.constData());
    for (const QString& name : kOutputs)
        QCOMPARE(fileBytes(work.filePath(name)), earlier(name));

    // The next run of the same outputs removes what the killed one left.
    const run_t next = limitedInfo(QStringList{andorra} + outputArguments(arguments, work.path(), andorraTrack), -1, 0, false);
    QVERIFY2(next.exitCode == 0, next.err.constData());
    QVERIFY2(!changesIn(work.path()).contains(" left "), qPrintable(changesIn(work.path())));
}

void TestToolSignals::ignoredSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("info"); // brv_surfaceinfo, else brv_surfacedb
    QTest::newRow("brv_surfacedb, SIGHUP under nohup") << SIGHUP << false;
    QTest::newRow("brv_surfacedb, SIGINT of a job in a script's background") << SIGINT << false;
    QTest::newRow("brv_surfaceinfo, SIGHUP under nohup") << SIGHUP << true;
    QTest::newRow("brv_surfaceinfo, SIGINT of a job in a script's background") << SIGINT << true;
}

// A signal that the run was started to ignore neither cancels it nor ends
// it: the run writes its output as if none had come.
void TestToolSignals::ignoredSignal()
{
    QFETCH(int, signal);
    QFETCH(bool, info);
    QTemporaryDir work;
    QVERIFY(work.isValid() && writeEarlier(work.path()));
    const QString out = work.filePath(info ? "OUT.geojson" : "Region.surface.sqlite");
    const run_t run = info ? interruptInfo({database, "--geojson", out}, database, {signal}, signal)
                           : interrupt(source, out, "Reading node locations...", {signal}, signal);
    QVERIFY2(run.signaled, run.err.constData());
    QCOMPARE(run.status, QProcess::NormalExit);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(fileBytes(out).startsWith(info ? "{\"type\":\"FeatureCollection\"" : "SQLite format 3"));
}

void TestToolSignals::infoSystemFault_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("fault"); // "fsize N", "nofile N" (soft and hard), "tmpfs", "busy NAME"
    QTest::addColumn<QString>("error"); // OUT. names stand for the files
    const QStringList picture{"--png", "OUT.png"};
    const QStringList both{"--png", "OUT.png", "--geojson", "OUT.geojson"};
    QTest::newRow("file-size limit, export") << QStringList{"--geojson", "OUT.geojson"} << "fsize 4096"
                                             << "Failed to write OUT.geojson: File too large";
    QTest::newRow("file-size limit, picture") << picture << "fsize 4096"
                                              << "Failed to write OUT.png: File too large";
    QTest::newRow("file-size limit, profile") << QStringList{"--track", "TRACK", "--step", "1", "--csv", "OUT.csv"} << "fsize 4096"
                                              << "Failed to write OUT.csv: File too large";
    QTest::newRow("full disk, export") << QStringList{"--geojson", "OUT.geojson"} << "tmpfs"
                                       << "Failed to write OUT.geojson: No space left on device";
    QTest::newRow("full disk, picture") << picture << "tmpfs"
                                        << "Failed to write OUT.png: No space left on device";
    // The renames go in the order of the outputs: the picture, its world
    // file, the export. One that fails puts back what went before it.
    QTest::newRow("the export a busy mount point") << both << "busy OUT.geojson"
                                                   << "Failed to write OUT.geojson: Device or resource busy";
    QTest::newRow("the world file a busy mount point") << both << "busy OUT.pgw"
                                                       << "Failed to write OUT.pgw: Device or resource busy";
    // A chart removes the world file of an earlier picture in the same step.
    QTest::newRow("the chart's world file a busy mount point")
        << QStringList{"--track", "TRACK", "--png", "OUT.png", "--csv", "OUT.csv"} << "busy OUT.pgw"
        << "Failed to write OUT.pgw: Device or resource busy";
    for (const int descriptors : {8, 10, 12})
        QTest::addRow("%d descriptors", descriptors)
            << both << QStringLiteral("nofile %1").arg(descriptors)
            << QStringLiteral("too few file descriptors: %1 may be open, a run needs 24 (ulimit -n)").arg(descriptors);
}

// A fault of the system ends the run with its cause and the file it struck
// named, never with an abort or Qt's warnings; the outputs stay as they were.
// Every output of a run on the small database is larger than the limits.
void TestToolSignals::infoSystemFault()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, fault);
    QFETCH(QString, error);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString kind = fault.section(' ', 0, 0), value = fault.section(' ', 1);
    CMount mount;
    if (kind == "tmpfs" && !mount.tmpfs(work.path(), "size=64k"))
        BRV_SKIP_UNLESS_CI("mounting a tmpfs needs root");
    QVERIFY(writeEarlier(work.path()));
    const QString other = dir.filePath("mounted");
    if (kind == "busy") {
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier(value)) > 0);
        file.close();
        if (!mount.bind(other, work.filePath(value)))
            BRV_SKIP_UNLESS_CI("a bind mount needs root");
    }
    const QStringList all = QStringList{andorra} + outputArguments(arguments, work.path(), andorraTrack);
    run_t run;
    if (kind == "fsize")
        run = limitedInfo(all, RLIMIT_FSIZE, value.toULongLong(), false);
    else if (kind == "nofile")
        run = limitedInfo(all, RLIMIT_NOFILE, value.toULongLong(), true);
    else
        run = limitedInfo(all, -1, 0, false);
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    error.replace(QRegularExpression("\\bOUT\\."), work.filePath("OUT."));
    QCOMPARE(QString::fromUtf8(run.err), "error: " + error + "\n");
    QCOMPARE(changesIn(work.path()), QString());
}

// With the soft limit alone too low, the run raises it to what it needs.
void TestToolSignals::infoSoftDescriptorLimit()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString out = work.filePath("OUT.png");
    const run_t run = limitedInfo({database, "--png", out}, RLIMIT_NOFILE, 8, false);
    QCOMPARE(run.status, QProcess::NormalExit);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(fileBytes(out).startsWith("\x89PNG"));
}

void TestToolSignals::infoOutputsOfAnEarlierRun_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("planted"); // beside the outputs; DEAD and LIVE stand for process ids
    QTest::addColumn<QStringList>("left"); // the names in the folder after the run
    const QStringList chart{"--track", "TRACK", "--png", "OUT.png"};
    const QStringList outputs{"OUT.csv", "OUT.geojson", "OUT.gpx", "OUT.png"};
    QTest::newRow("a chart removes the world file") << chart << QStringList() << outputs;
    QTest::newRow("a chart with its map removes it too") << chart + QStringList{"--map"} << QStringList() << outputs;
    QTest::newRow("a picture writes its own") << QStringList{"--png", "OUT.png"} << QStringList() << kOutputs;
    QTest::newRow("a killed run's file goes") << chart << QStringList{"OUT.png.brv-part-DEAD-0a1b2c"} << outputs;
    QTest::newRow("a live run's file stays") << chart << QStringList{"OUT.png.brv-part-LIVE-0a1b2c"}
                                             << outputs + QStringList{"OUT.png.brv-part-LIVE-0a1b2c"};
    QTest::newRow("another target's file stays")
        << chart << QStringList{"OUT.gpx.brv-part-DEAD-0a1b2c"} << outputs + QStringList{"OUT.gpx.brv-part-DEAD-0a1b2c"};
    QTest::newRow("a file of another name stays") << chart << QStringList{"OUT.png.brv-part-x-0a1b2c", "OUT.png.DEAD"}
                                                  << outputs + QStringList{"OUT.png.DEAD", "OUT.png.brv-part-x-0a1b2c"};
}

void TestToolSignals::infoOutputsOfAnEarlierRun()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, planted);
    QFETCH(QStringList, left);
    QTemporaryDir work;
    QVERIFY(work.isValid() && writeEarlier(work.path()));
    // A process that has ended: its id stays free for a while.
    QProcess ended;
    ended.start(QStringLiteral("true"));
    QVERIFY(ended.waitForStarted());
    const QString dead = QString::number(ended.processId());
    QVERIFY(ended.waitForFinished());
    const QString live = QString::number(QCoreApplication::applicationPid());
    const auto named = [&](QString name) { return name.replace("DEAD", dead).replace("LIVE", live); };
    for (const QString& name : planted) {
        QFile file(work.filePath(named(name)));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("planted") > 0);
    }

    const run_t run = limitedInfo(QStringList{andorra} + outputArguments(arguments, work.path(), andorraTrack), -1, 0, false);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QStringList expected;
    for (const QString& name : left)
        expected << named(name);
    expected.sort();
    QCOMPARE(QDir(work.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), expected);
    if (expected.contains("OUT.pgw"))
        QVERIFY(fileBytes(work.filePath("OUT.pgw")) != earlier("OUT.pgw"));
}

QTEST_GUILESS_MAIN(TestToolSignals)
#include "tst_toolsignals.moc"
