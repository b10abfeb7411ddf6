// A whole build of a large extract, phase by phase, against two yardsticks
// measured in the same run: two passes that only frame and inflate the same
// file (what any reader of it must pay), and GDAL writing the highway lines
// of it into a GeoPackage with its R-tree (what a user would otherwise run).
// Beside them, what SQLite alone costs for the same output: the chunk rows
// and the R-tree, each written from memory into an empty file.
//
// usage: build_bench EXTRACT [WORK_DIR]
//
// Make EXTRACT with tile_extract (Andorra tiled 64 times is the
// reference); it is never committed. WORK_DIR (default: the system's
// temporary directory) receives the database and the GeoPackage.

#include "CPbfReader.h"
#include "CRtreePacker.h"
#include "CSurfaceDbBuilder.h"
#include "SurfaceDbFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTextStream>
#include <QtEndian>

#include <sqlite3.h>

#include <cstdio>

namespace {

QTextStream out(stdout);

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// Peak resident memory in bytes since the last reset.
qint64 peakRss()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
        }
    }
    return -1;
}

void resetPeakRss()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

// The node references of the ways the build keeps: the unit of its memory bound.
qint64 keptNodeRefs(const QString& path)
{
    CPbfReader reader(path);
    qint64 refs = 0;
    const auto onWay = [&](const CPbfReader::way_t& way, const QList<QByteArray>& strings) {
        for (quint32 key : way.keys) {
            if (strings.at(key) == "highway") {
                refs += way.refs.size() >= 2 ? way.refs.size() : 0;
                return;
            }
        }
    };
    return reader.open() && reader.readData(CPbfReader::eReadWays, {}, onWay, {}) ? refs : -1;
}

// Two passes of framing and inflating every blob, nothing decoded.
double inflateTwice(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    qint64 bytes = 0;
    for (int pass = 0; pass < 2; ++pass) {
        CPbfReader reader(path);
        QByteArray type;
        QByteArray data;
        if (!reader.open()) {
            return -1;
        }
        while (reader.nextBlob(type, data)) {
            bytes += data.size();
        }
        if (!reader.error.isEmpty()) {
            return -1;
        }
    }
    return bytes > 0 ? seconds(timer) : -1;
}

double runOgr2ogr(const QString& extract, const QString& gpkg)
{
    const QString ogr2ogr = QStandardPaths::findExecutable(QStringLiteral("ogr2ogr"));
    if (ogr2ogr.isEmpty()) {
        return -1;
    }
    QFile::remove(gpkg);
    QProcess p;
    QElapsedTimer timer;
    timer.start();
    p.start(ogr2ogr, {"-f", "GPKG", gpkg, extract, "lines", "-where", "highway IS NOT NULL"});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        out << "ogr2ogr failed: " << p.readAllStandardError() << Qt::endl;
        return -1;
    }
    return seconds(timer);
}

struct box_t
{
    qint64 id;
    double minLat, maxLat, minLon, maxLon;
};

struct chunkRow_t
{
    qint64 id;
    qint64 way;
    int tag;
    QByteArray nodes;
};

// The chunk rows of a built database, in id order.
QList<chunkRow_t> chunkRows(const QString& path)
{
    QList<chunkRow_t> rows;
    const QString name = QStringLiteral("bench-rows");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QSqlQuery q(db);
        if (db.open() && q.exec(SurfaceDbFormat::allChunks("c.id, c.way, c.tag, c.nodes"))) {
            while (q.next()) {
                rows.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toInt(), q.value(3).toByteArray()});
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// The box of every chunk, as the build computed it from the chunk's nodes.
QList<box_t> chunkBoxes(const QList<chunkRow_t>& rows)
{
    QList<box_t> boxes;
    boxes.reserve(rows.size());
    for (const chunkRow_t& row : rows) {
        qint32 box[4] = {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
        for (qsizetype i = 0; i + 8 <= row.nodes.size(); i += 8) {
            const qint32 lat = qFromLittleEndian<qint32>(row.nodes.constData() + i);
            const qint32 lon = qFromLittleEndian<qint32>(row.nodes.constData() + i + 4);
            box[0] = std::min(box[0], lat);
            box[1] = std::max(box[1], lat);
            box[2] = std::min(box[2], lon);
            box[3] = std::max(box[3], lon);
        }
        boxes.append({row.id, box[0] / 1e7, box[1] / 1e7, box[2] / 1e7, box[3] / 1e7});
    }
    return boxes;
}

// The R-tree phase of the build on its own: the boxes into an empty
// chunk_index inside one transaction, packed as the build writes them or,
// for comparison, one insert per chunk through the virtual table.
double writeRtree(const QList<box_t>& boxes, const QString& path, bool packed)
{
    QFile::remove(path);
    double elapsed = -1;
    const QString name = QStringLiteral("bench-rtree");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QSqlQuery q(db);
        QString error;
        if (db.open() && q.exec(QStringLiteral("PRAGMA journal_mode = OFF")) && q.exec(QStringLiteral("PRAGMA synchronous = OFF"))
            && q.exec(QStringLiteral("PRAGMA page_size = 4096")) && q.exec(QString::fromLatin1(SurfaceDbFormat::kCreateIndex))
            && db.transaction()) {
            QElapsedTimer timer;
            timer.start();
            bool written = true;
            if (packed) {
                CRtreePacker packer;
                for (const box_t& b : boxes) {
                    packer.add(b.id, b.minLat, b.maxLat, b.minLon, b.maxLon);
                }
                written = packer.write(db, QString::fromLatin1(SurfaceDbFormat::kIndexTable), error);
            } else {
                QSqlQuery insert(db);
                written = insert.prepare(QString::fromLatin1(SurfaceDbFormat::kInsertIndex));
                for (qsizetype i = 0; written && i < boxes.size(); ++i) {
                    const box_t& b = boxes[i];
                    insert.bindValue(0, b.id);
                    insert.bindValue(1, b.minLat);
                    insert.bindValue(2, b.maxLat);
                    insert.bindValue(3, b.minLon);
                    insert.bindValue(4, b.maxLon);
                    written = insert.exec();
                }
                error = insert.lastError().text();
            }
            if (written && db.commit()) {
                elapsed = seconds(timer);
            } else {
                out << "R-tree write failed: " << error << db.lastError().text() << Qt::endl;
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return elapsed;
}

// SQLite's own share of the writing: the same chunk rows, already in memory,
// into an empty chunks table with the build's PRAGMAs, its statement and one
// row per execution, inside one transaction, without the final sync.
double writeChunkRows(const QList<chunkRow_t>& rows, const QString& path)
{
    QFile::remove(path);
    double elapsed = -1;
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA page_size = 4096", nullptr, nullptr, nullptr)
               == SQLITE_OK
        && sqlite3_exec(db, SurfaceDbFormat::kCreateChunks, nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, SurfaceDbFormat::kInsertChunk, -1, &insert, nullptr) == SQLITE_OK) {
        QElapsedTimer timer;
        timer.start();
        bool written = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (qsizetype i = 0; written && i < rows.size(); ++i) {
            const chunkRow_t& row = rows[i];
            sqlite3_bind_int64(insert, 1, row.id);
            sqlite3_bind_int64(insert, 2, row.way);
            sqlite3_bind_int(insert, 3, row.tag);
            sqlite3_bind_blob(insert, 4, row.nodes.constData(), int(row.nodes.size()), SQLITE_STATIC);
            written = sqlite3_step(insert) == SQLITE_DONE;
            sqlite3_reset(insert);
        }
        if (written && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
            elapsed = seconds(timer);
        } else {
            out << "chunk rows failed: " << sqlite3_errmsg(db) << Qt::endl;
        }
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return elapsed;
}

void printRatio(const char* what, double value, double target)
{
    out << "  " << what << ": " << QString::number(value, 'f', 2) << " (target <= " << target << ") " << (value <= target ? "ok" : "MISSED")
        << Qt::endl;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: build_bench EXTRACT [WORK_DIR]\n";
        return 2;
    }
    const QString extract = args.at(1);
    const QDir work(args.size() > 2 ? args.at(2) : QDir::tempPath());
    const QString target = work.filePath(QStringLiteral("build_bench.surface.sqlite"));
    const qint64 size = QFileInfo(extract).size();

    // ---- set-up, not timed
    const qint64 refs = keptNodeRefs(extract);
    if (refs < 0) {
        QTextStream(stderr) << "cannot read " << extract << "\n";
        return 1;
    }

    // ---- the build, phase by phase through its progress messages
    resetPeakRss();
    QHash<QString, qint64> phaseStart;
    QElapsedTimer timer;
    CSurfaceDbBuilder::options_t options;
    options.source = extract;
    options.target = target;
    options.name = QStringLiteral("Bench");
    CSurfaceDbBuilder builder(options);
    timer.start();
    const bool built = builder.build(
        [&](double, const QString& message) {
            if (!phaseStart.contains(message)) {
                phaseStart.insert(message, timer.nsecsElapsed());
            }
        },
        nullptr);
    const double build = seconds(timer);
    const qint64 peak = peakRss();
    if (!built) {
        QTextStream(stderr) << "build failed: " << builder.error << "\n";
        return 1;
    }
    const auto phase = [&](const char* from, const char* to) {
        return double(phaseStart.value(QLatin1String(to)) - phaseStart.value(QLatin1String(from))) / 1e9;
    };

    // ---- yardsticks
    const double inflate = inflateTwice(extract);
    const double ogr = runOgr2ogr(extract, work.filePath(QStringLiteral("build_bench.gpkg")));
    const QList<chunkRow_t> chunks = chunkRows(target);
    const QList<box_t> boxes = chunkBoxes(chunks);
    const double rtree = writeRtree(boxes, work.filePath(QStringLiteral("build_bench.rtree.sqlite")), true);
    const double rtreeInserts = writeRtree(boxes, work.filePath(QStringLiteral("build_bench.rtree.sqlite")), false);
    const double rows = writeChunkRows(chunks, work.filePath(QStringLiteral("build_bench.rows.sqlite")));

    out << "extract: " << extract << " (" << size << " bytes)" << Qt::endl;
    out << "counts: " << builder.waysWritten << " ways, " << builder.nodesWritten << " nodes, " << builder.chunksWritten << " chunks, "
        << builder.tagsWritten << " tag rows, " << refs << " kept node references" << Qt::endl;
    out << "build: " << QString::number(build, 'f', 3) << " s" << Qt::endl;
    out << "  ways pass:  " << QString::number(phase("Reading ways...", "Reading node locations..."), 'f', 3) << " s" << Qt::endl;
    out << "  nodes pass: " << QString::number(phase("Reading node locations...", "Writing database..."), 'f', 3) << " s" << Qt::endl;
    out << "  writing:    " << QString::number(phase("Writing database...", "Done."), 'f', 3) << " s" << Qt::endl;
    out << "  R-tree of " << boxes.size() << " boxes, written alone: " << QString::number(rtree, 'f', 3) << " s packed, "
        << QString::number(rtreeInserts, 'f', 3) << " s one insert per chunk" << Qt::endl;
    out << "  chunk rows alone, from memory through the same statement: " << QString::number(rows, 'f', 3) << " s" << Qt::endl;
    out << "two passes of framing and inflating: " << QString::number(inflate, 'f', 3) << " s" << Qt::endl;
    if (ogr >= 0) {
        out << "ogr2ogr -f GPKG (highway lines): " << QString::number(ogr, 'f', 3) << " s" << Qt::endl;
    } else {
        out << "ogr2ogr: not run" << Qt::endl;
    }
    // The memory a build may take: a fixed base for the program, SQLite's
    // cache and one block of the extract, and a share per kept reference.
    constexpr double kBaseBytes = 128.0 * 1024 * 1024;
    constexpr double kBytesPerRef = 12.0;
    const double bound = kBytesPerRef * double(refs) + kBaseBytes;
    const double perRef = double(peak) / double(std::max<qint64>(refs, 1));
    const double aboveBase = std::max(double(peak) - kBaseBytes, 0.0) / double(std::max<qint64>(refs, 1));
    out << "peak memory: " << QString::number(peak / 1048576.0, 'f', 1) << " MB, " << QString::number(perRef, 'f', 2)
        << " bytes per kept reference, " << QString::number(aboveBase, 'f', 2) << " above 128 MB (bound "
        << QString::number(bound / 1048576.0, 'f', 1) << " MB = " << kBytesPerRef << " bytes x " << refs << " refs + 128 MB) "
        << (peak <= bound ? "ok" : "MISSED") << Qt::endl;
    out << "time per kept reference: " << QString::number(build * 1e9 / double(std::max<qint64>(refs, 1)), 'f', 1) << " ns" << Qt::endl;
    out << "ratios:" << Qt::endl;
    printRatio("build / two inflating passes", build / inflate, 3.0);
    out << "    inflating twice + chunk rows alone + R-tree alone, before any decoding: "
        << QString::number((inflate + rows + rtree) / inflate, 'f', 2) << Qt::endl;
    printRatio("R-tree packed / one insert per chunk", rtree / rtreeInserts, 0.1);
    if (ogr > 0) {
        printRatio("build / ogr2ogr", build / ogr, 0.33);
    }
    return 0;
}
