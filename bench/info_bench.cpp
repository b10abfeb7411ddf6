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
//
// A copy of DATABASE with one node of its first chunk moved 54 degrees south
// (the picture's area still the sound one, from the metadata) is drawn as
// well: its lines run far outside the picture, which must cost about nothing.
//
// So is the database's area moved a quarter turn east or west, where it has
// no chunks: a picture of the same size with nothing on the map, what
// starting the tool and writing the PNG cost alone. What the picture costs
// above that is the drawing of the rows, set against reading them.

#include "SurfaceDbFormat.h"
#include "ToolRun.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <QtEndian>

#include <cstdio>
#include <vector>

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

// The box of the chunk index, as --bbox takes it (south, west, north, east),
// moved in longitude by a quarter turn toward the middle of the globe.
QString emptyBox(const QString& path)
{
    QString box;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("box"));
        db.setDatabaseName(SurfaceDbFormat::immutableUri(QFileInfo(path).absoluteFilePath()));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT min(minlat), min(minlon), max(maxlat), max(maxlon) FROM chunk_index")) && query.next()) {
                const double shift = query.value(1).toDouble() > 0.0 ? -90.0 : 90.0;
                box = QStringLiteral("%1,%2,%3,%4")
                          .arg(query.value(0).toDouble(), 0, 'f', 7)
                          .arg(query.value(1).toDouble() + shift, 0, 'f', 7)
                          .arg(query.value(2).toDouble(), 0, 'f', 7)
                          .arg(query.value(3).toDouble() + shift, 0, 'f', 7);
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("box"));
    return box;
}

// The copy's first chunk gets its second node moved 54 degrees south.
bool writeDamagedCopy(const QString& path, const QString& copy)
{
    if (!QFile::copy(path, copy) || !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner))
        return false;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
        db.setDatabaseName(copy);
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.exec(QStringLiteral("SELECT nodes FROM chunks WHERE id = 1")) && query.next();
            QByteArray nodes = ok ? query.value(0).toByteArray() : QByteArray();
            ok = ok && nodes.size() >= 16;
            if (ok) {
                qToLittleEndian<qint32>(qFromLittleEndian<qint32>(nodes.constData() + 8) - 540000000, nodes.data() + 8);
                query.prepare(QStringLiteral("UPDATE chunks SET nodes = ? WHERE id = 1"));
                query.addBindValue(nodes);
                ok = query.exec();
            }
            if (!ok)
                std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("damage"));
    return ok;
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
    const QString damaged = dir.filePath(QStringLiteral("damaged.surface.sqlite"));
    if (!writeDamagedCopy(database, damaged))
        return 1;
    const QString empty = emptyBox(database);
    if (empty.isEmpty()) {
        std::fprintf(stderr, "cannot read the box of the chunk index\n");
        return 1;
    }
    double bestRead = 1e9, bestPng = 1e9, bestDamaged = 1e9, bestEmpty = 1e9;
    long peakKb = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        readAllChunks(database, read);
        bestRead = qMin(bestRead, timer.nsecsElapsed() / 1e9);

        const toolRun_t png = runTool({QStringLiteral(BRV_SURFACEINFO), database, QStringLiteral("--png"),
                                       dir.filePath(QStringLiteral("bench.png")), QStringLiteral("--width"), width});
        if (png.status != 0) {
            std::fprintf(stderr, "brv_surfaceinfo failed with status %d\n", png.status);
            return 1;
        }
        bestPng = qMin(bestPng, png.seconds);
        peakKb = qMax(peakKb, png.peakKb);

        const toolRun_t damagedPng = runTool({QStringLiteral(BRV_SURFACEINFO), damaged, QStringLiteral("--png"),
                                              dir.filePath(QStringLiteral("damaged.png")), QStringLiteral("--width"), width});
        if (damagedPng.status != 0) {
            std::fprintf(stderr, "brv_surfaceinfo failed on the damaged copy\n");
            return 1;
        }
        bestDamaged = qMin(bestDamaged, damagedPng.seconds);

        const toolRun_t emptyPng = runTool({QStringLiteral(BRV_SURFACEINFO), database, QStringLiteral("--png"),
                                            dir.filePath(QStringLiteral("empty.png")), QStringLiteral("--width"), width,
                                            QStringLiteral("--bbox"), empty});
        if (emptyPng.status != 0) {
            std::fprintf(stderr, "brv_surfaceinfo failed on the empty area\n");
            return 1;
        }
        bestEmpty = qMin(bestEmpty, emptyPng.seconds);
    }

    std::printf("chunk rows:            %lld (%lld blob bytes)\n", read.rows, read.bytes);
    std::printf("read all rows (SQL):   %.3f s\n", bestRead);
    std::printf("--png --width %s:    %.3f s, peak %.1f MB\n", qPrintable(width), bestPng, peakKb / 1024.0);
    std::printf("ratio png / read:      %.2f (target at most 2)\n", bestPng / bestRead);
    std::printf("empty area --png:      %.3f s (the tool's start and the PNG's writing)\n", bestEmpty);
    std::printf("ratio (png - empty) / read: %.2f (the drawing of the rows against reading them)\n", (bestPng - bestEmpty) / bestRead);
    std::printf("peak memory:           %.1f MB (target below 256)\n", peakKb / 1024.0);
    std::printf("damaged copy --png:    %.3f s, ratio to sound %.2f (target about 1)\n", bestDamaged, bestDamaged / bestPng);
    return 0;
}
