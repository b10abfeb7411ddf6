// brv_surfaceinfo --png against the plain read of every chunk row.
//
//   info_bench DATABASE [WIDTH [RUNS]]
//
// DATABASE is a surface database built beforehand (for example by
// brv_surfacedb from a tiled extract); nothing is built here. Each figure is
// the best of RUNS runs after one warm-up read that brings the file into the
// page cache. The picture is drawn by the tool as its own process, so its time
// includes the process start; its peak memory is that process's peak resident
// set.

#include "SurfaceDbFormat.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <vector>

extern char** environ;

namespace {

struct read_t
{
    qint64 rows = 0;
    qint64 bytes = 0;
};

// Every chunk row in one forward-only query, each blob taken out of the row.
bool readAllChunks(const QString& path, read_t& result)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(SurfaceDbFormat::immutableUri(QFileInfo(path).absoluteFilePath()));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        if (db.open()) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            ok = query.exec(SurfaceDbFormat::allChunks("c.id, c.way, c.tag, c.nodes"));
            result = {};
            while (ok && query.next()) {
                result.rows += query.value(0).toLongLong() > 0;
                result.bytes += query.value(3).toByteArray().size();
            }
            if (!ok)
                std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return ok;
}

// Runs the tool and returns its exit status; seconds and peak resident
// kilobytes of that one child come from wait4.
int runTool(const QStringList& arguments, double& seconds, long& peakKb)
{
    std::vector<QByteArray> storage;
    for (const QString& a : arguments)
        storage.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    QElapsedTimer timer;
    timer.start();
    // The tool's report lines would only clutter the figures.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return -1;
    seconds = timer.nsecsElapsed() / 1e9;
    peakKb = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 4) {
        std::fprintf(stderr, "usage: info_bench DATABASE [WIDTH [RUNS]]\n");
        return 2;
    }
    const QString database = args[1];
    const QString width = args.value(2, QStringLiteral("2000"));
    const int runs = qMax(1, args.value(3, QStringLiteral("3")).toInt());
    QTemporaryDir dir;

    read_t read;
    if (!readAllChunks(database, read))
        return 1;
    double bestRead = 1e9, bestPng = 1e9;
    long peakKb = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        readAllChunks(database, read);
        bestRead = qMin(bestRead, timer.nsecsElapsed() / 1e9);

        double seconds = 0;
        long kb = 0;
        const int status = runTool({QStringLiteral(BRV_SURFACEINFO), database, QStringLiteral("--png"),
                                    dir.filePath(QStringLiteral("bench.png")), QStringLiteral("--width"), width},
                                   seconds, kb);
        if (status != 0) {
            std::fprintf(stderr, "brv_surfaceinfo failed with status %d\n", status);
            return 1;
        }
        bestPng = qMin(bestPng, seconds);
        peakKb = qMax(peakKb, kb);
    }

    std::printf("chunk rows:            %lld (%lld blob bytes)\n", read.rows, read.bytes);
    std::printf("read all rows (SQL):   %.3f s\n", bestRead);
    std::printf("--png --width %s:    %.3f s, peak %.1f MB\n", qPrintable(width), bestPng, peakKb / 1024.0);
    std::printf("ratio png / read:      %.2f (target at most 2)\n", bestPng / bestRead);
    std::printf("peak memory:           %.1f MB (target below 256)\n", peakKb / 1024.0);
    return 0;
}
