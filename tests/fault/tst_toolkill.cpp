// Kills brv_surfacedb with SIGKILL at random moments while it rebuilds an
// existing database from the largest real extract: reading ways, reading
// node locations and writing, in turn. Nothing may happen to the database it
// replaces, and the next build must clean up the ".part" file left behind.

#include "CSurfaceDb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kKills = 20;
// Attempts at most: a kill planned too late finds the build already done.
constexpr int kAttempts = 3 * kKills;

// The progress line that opens each phase. The writing phase shows no message
// of its own while it stays at 80 %, so the end of the nodes pass marks it.
const QList<QByteArray> kPhaseMarks = {"Reading ways...", "Reading node locations...", "80%"};
const QStringList kPhaseNames = {"reading ways", "reading node locations", "writing"};

QByteArray sha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

struct run_t
{
    bool killed = false;
    int exitCode = -1;
    // Milliseconds after the start at which each phase mark was first seen, -1 if never.
    QList<qint64> marks = {-1, -1, -1};
    qint64 ended = 0;
    int phaseAtKill = -1;
    QByteArray stderrText;
};

// Runs one build; when phase is 0 to 2, kills it delay ms after that phase's mark.
run_t runTool(const QString& source, const QString& target, int phase, qint64 delay)
{
    run_t run;
    QProcess tool;
    tool.setReadChannel(QProcess::StandardError);
    QElapsedTimer clock;
    if (phase >= 0) {
        // A kill that lands while a sanitizer's leak check runs at exit
        // makes the checker report that it lost a thread; a killed process
        // has nothing to say about leaks, so its check is off.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
        tool.setProcessEnvironment(environment);
    }
    tool.start(QStringLiteral(BRV_SURFACEDB), {source, target});
    if (!tool.waitForStarted())
        return run;
    clock.start();
    while (tool.state() != QProcess::NotRunning) {
        tool.waitForReadyRead(1);
        run.stderrText += tool.readAllStandardError();
        for (int i = 0; i < kPhaseMarks.size(); ++i)
            if (run.marks[i] < 0 && run.stderrText.contains(kPhaseMarks[i]))
                run.marks[i] = clock.elapsed();
        if (phase >= 0 && run.marks[phase] >= 0 && clock.elapsed() >= run.marks[phase] + delay && tool.state() == QProcess::Running) {
            for (int i = kPhaseMarks.size() - 1; i >= 0; --i)
                if (run.marks[i] >= 0) {
                    run.phaseAtKill = i;
                    break;
                }
            tool.kill();
            run.killed = true;
            tool.waitForFinished();
            break;
        }
    }
    tool.waitForFinished();
    run.ended = clock.elapsed();
    run.stderrText += tool.readAllStandardError();
    if (!run.killed)
        run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    return run;
}

// The largest extract the reader supports (the lz4 one it does not).
QString largestExtract()
{
    QFileInfoList extracts = QDir(QStringLiteral(BRV_DATA_DIR)).entryInfoList({"*.osm.pbf"}, QDir::Files, QDir::Size);
    for (const QFileInfo& info : extracts)
        if (!info.fileName().contains(".lz4."))
            return info.absoluteFilePath();
    return {};
}

bool opens(const QString& path, qint64 chunks)
{
    CSurfaceDb db(path);
    return db.isValid() && db.chunkCount() == chunks;
}

} // namespace

class TestToolKill : public QObject
{
    Q_OBJECT

private slots:
    void killedBuildsLeaveTheTarget();
};

void TestToolKill::killedBuildsLeaveTheTarget()
{
    const QString source = largestExtract();
    QVERIFY2(!source.isEmpty(), "no real extract in " BRV_DATA_DIR);
    QVERIFY2(QFileInfo(QStringLiteral(BRV_SURFACEDB)).isExecutable(), "tool not built");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("region.surface.sqlite");
    const QString part = target + ".part";

    // The first build makes the target to protect and shows how long each phase lasts.
    const run_t first = runTool(source, target, -1, 0);
    QVERIFY2(first.exitCode == 0, first.stderrText.constData());
    QVERIFY2(first.marks[0] >= 0 && first.marks[1] >= 0 && first.marks[2] >= 0, first.stderrText.constData());
    const QList<qint64> lengths = {first.marks[1] - first.marks[0], first.marks[2] - first.marks[1], first.ended - first.marks[2]};
    const qint64 chunks = CSurfaceDb(target, CSurfaceDb::eModeMetaOnly).chunkCount();
    QVERIFY(chunks > 0);
    QVERIFY(opens(target, chunks));
    QByteArray hash = sha256(target);

    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("phase lengths %lld, %lld, %lld ms; random seed %u", lengths[0], lengths[1], lengths[2], seed);
    QRandomGenerator random(seed);
    QList<int> killsPerPhase = {0, 0, 0};
    int kills = 0;
    int partsLeft = 0;
    int replacedBeforeKill = 0;
    for (int attempt = 0; kills < kKills && attempt < kAttempts; ++attempt) {
        // The last kill falls while writing, so that it can leave a ".part" behind.
        const int phase = (kills + 1) % 3;
        const qint64 delay = random.bounded(qMax<qint64>(lengths[phase], 1));
        const run_t run = runTool(source, target, phase, delay);
        if (!run.killed) {
            // Finished before the kill: a complete new database, the new one to protect.
            QVERIFY2(run.exitCode == 0, run.stderrText.constData());
            QVERIFY(opens(target, chunks));
            QVERIFY(!QFile::exists(part));
            hash = sha256(target);
            continue;
        }
        ++kills;
        ++killsPerPhase[run.phaseAtKill];
        const QByteArray context =
            QStringLiteral("kill %1 while %2, %3 ms after its start").arg(kills).arg(kPhaseNames[run.phaseAtKill]).arg(delay).toUtf8();
        QVERIFY2(QFile::exists(target), context.constData());
        QVERIFY2(opens(target, chunks), context.constData());
        const QByteArray now = sha256(target);
        if (now != hash) {
            // The kill came after the new database had replaced the old one.
            QVERIFY2(!QFile::exists(part), context.constData());
            ++replacedBeforeKill;
            hash = now;
        }
        partsLeft += QFile::exists(part);
    }
    qInfo("kills while reading ways %d, reading node locations %d, writing %d (%d after the replacement)", killsPerPhase[0],
          killsPerPhase[1], killsPerPhase[2], replacedBeforeKill);
    QCOMPARE(kills, kKills);
    // Only a kill while writing leaves a ".part"; some must have hit after it was created.
    QVERIFY(partsLeft > 0);
    // A build that finished after the last of them has removed it already; make a new one.
    // Later builds may write faster than the first, so the moments are drawn anew each time.
    for (int attempt = 0; !QFile::exists(part) && attempt < kAttempts; ++attempt) {
        runTool(source, target, 2, random.bounded(qMax<qint64>(lengths[2], 1)));
        QVERIFY(opens(target, chunks));
        const QByteArray now = sha256(target);
        if (now != hash) {
            // Finished, or killed after the new database had replaced the old one.
            QVERIFY(!QFile::exists(part));
            hash = now;
        }
    }
    QVERIFY(QFile::exists(part));

    const run_t last = runTool(source, target, -1, 0);
    QVERIFY2(last.exitCode == 0, last.stderrText.constData());
    QVERIFY(!QFile::exists(part));
    QVERIFY(!QFile::exists(target + ".old"));
    QVERIFY(opens(target, chunks));
}

QTEST_GUILESS_MAIN(TestToolKill)
#include "tst_toolkill.moc"
