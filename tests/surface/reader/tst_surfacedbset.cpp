// Several databases read as one: opening files and folders, the totals, the
// rules that make a set answer as the database of all its extracts (which
// chunks count, how votes group, which comes first), the cells a set caches,
// failing queries, and halves of real extracts against the whole.

#include "CSurfaceDb.h"
#include "CSurfaceDbSet.h"
#include "SurfaceDbTestAccess.h"
#include "CSurfaceProfile.h"
#include "LookupFixture.h"
#include "SkipUnlessCi.h"
#include "SurfaceDbFixture.h"
#include "ToolProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <cmath>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace LookupFixture;

namespace {

// The classifications of the rule fixtures. Kinds 2 and 3 classify alike
// (way type "other" with different highway values) and vote apart.
const QList<tag_t>& kinds()
{
    static const QList<tag_t> list = {
        {0, "residential", "asphalt", {}, {}}, {0, "path", "dirt", {}, {}},    {0, "bogus1", "asphalt", {}, {}},
        {0, "bogus2", "asphalt", {}, {}},      {0, "track", "gravel", {}, {}},
    };
    return list;
}
// A kind without a row in tags.
constexpr int kNoRow = -1;
constexpr int kNoRowTag = 99;

// The tag id of a kind in file number f: each file numbers the kinds
// differently, so that one id stands for other kinds in other files.
int tagOf(int kind, int f)
{
    return kind == kNoRow ? kNoRowTag : int((kind + f) % kinds().size());
}

QList<tag_t> tagsOfFile(int f)
{
    QList<tag_t> tags;
    for (int kind = 0; kind < kinds().size(); ++kind) {
        tag_t tag = kinds()[kind];
        tag.id = tagOf(kind, f);
        tags.append(tag);
    }
    return tags;
}

// A chunk of a rule fixture: `segments` segments of 12 m back and forth
// along the parallel `north` metres north of the plane's origin, centred
// `east` metres east of it (0 segments: one node, 6 m west of the centre).
// In a cell each such segment casts two votes.
struct piece_t
{
    qint64 way = 0;
    int kind = 0;
    int segments = 1;
    double north = 0;
    double east = 0;
};
using pieces_t = QList<piece_t>;

QByteArray nodesOf(const plane_t& plane, const piece_t& piece)
{
    QList<point_t> nodes;
    for (int i = 0; i <= piece.segments; ++i) {
        point_t p = plane.at(piece.north, piece.east + (i % 2 ? 6 : -6));
        p.lon = std::remainder(p.lon, 360.0);
        nodes.append(p);
    }
    return blob(nodes);
}

// Writes file number f of pieces, chunks numbered by way and then in the
// order given, as the builder numbers them; meta replaces meta values.
QString writePieces(const QString& path, const plane_t& plane, pieces_t pieces, int f, const QHash<QString, QString>& meta = {})
{
    std::stable_sort(pieces.begin(), pieces.end(), [](const piece_t& a, const piece_t& b) { return a.way < b.way; });
    QList<chunk_t> chunks;
    for (const piece_t& piece : pieces)
        chunks.append({chunks.size() + 1, tagOf(piece.kind, f), nodesOf(plane, piece), piece.way});
    return LookupFixture::write(path, tagsOfFile(f), chunks, meta);
}

// An answer with its way, for comparisons.
QString describe(const std::optional<CSurfaceLookup::answer_t>& answer)
{
    if (!answer)
        return "none";
    return LookupFixture::describe(answer->info) + QString(" way %1").arg(answer->way);
}

QString expected(int kind, qint64 way)
{
    if (kind == kNoRow)
        return "none";
    return LookupFixture::describe(infoOf(kinds()[kind])) + QString(" way %1").arg(way);
}

// The set's view of its cells, and a way to plant an answer in them.
class CSetProbe : public CSurfaceDbSet
{
public:
    using CSurfaceDbSet::CSurfaceDbSet;

    const shared_t* sharedData() const { return CSurfaceDbTestAccess::shared(*this).get(); }

    std::optional<std::optional<answer_t>> cachedCell(double lat, double lon)
    {
        qint64 cx = 0;
        qint64 cy = 0;
        CSurfaceDb::cell(lat, lon, cx, cy);
        const auto shared = CSurfaceDbTestAccess::shared(*this);
        const QMutexLocker lock(&shared->cellMutex);
        const auto hit = shared->cells.constFind({cx, cy});
        if (hit == shared->cells.constEnd())
            return std::nullopt;
        return *hit;
    }

    void plant(double lat, double lon, const answer_t& answer)
    {
        qint64 cx = 0;
        qint64 cy = 0;
        CSurfaceDb::cell(lat, lon, cx, cy);
        const auto shared = CSurfaceDbTestAccess::shared(*this);
        const QMutexLocker lock(&shared->cellMutex);
        shared->cells.insert({cx, cy}, answer);
    }
};

// A reader's view of its file's cells.
class CDbProbe : public CSurfaceDb
{
public:
    using CSurfaceDb::CSurfaceDb;

    bool cached(double lat, double lon)
    {
        qint64 cx = 0;
        qint64 cy = 0;
        cell(lat, lon, cx, cy);
        const auto shared = CSurfaceDbTestAccess::shared(*this);
        const QMutexLocker lock(&shared->cellMutex);
        return shared->cells.contains({cx, cy});
    }
};

QString runProcess(const QString& program, const QStringList& arguments)
{
    const ToolProcess::result_t r = ToolProcess::run(program, arguments);
    return r.status == 0 ? QString() : program + ": " + QString::fromLocal8Bit(r.err);
}

// The rectangle two boxes share, as a QRectF in degrees.
QRectF common(const QRectF& a, const QRectF& b)
{
    const double west = std::max(a.left(), b.left());
    const double east = std::min(a.right(), b.right());
    const double south = std::max(a.top(), b.top());
    const double north = std::min(a.bottom(), b.bottom());
    return QRectF(west, south, east - west, north - south);
}

bool meets(const QRectF& box, const point_t& p, double margin)
{
    return p.lat >= box.top() - margin && p.lat <= box.bottom() + margin && p.lon >= box.left() - margin && p.lon <= box.right() + margin;
}

QString describe(const CSurfaceProfile::sample_t& sample)
{
    return QString("%1 m at %2, %3: lookup %4, %5")
        .arg(sample.distance, 0, 'f', 3)
        .arg(sample.position.lat, 0, 'f', 7)
        .arg(sample.position.lon, 0, 'f', 7)
        .arg(int(sample.lookup))
        .arg(sample.lookup == CSurfaceProfile::eLookupNone ? QString("-") : LookupFixture::describe(sample.info));
}

} // namespace

Q_DECLARE_METATYPE(pieces_t)
using meta_t = QHash<QString, QString>;
Q_DECLARE_METATYPE(meta_t)

class TestSurfaceDbSet : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    int files = 0;

    // Two files of pieces on the plane, a new pair of paths each time, the
    // first one's name first: of one date, it answers for the ways both hold.
    QStringList writePair(const plane_t& plane, const pieces_t& a, const pieces_t& b)
    {
        ++files;
        const QStringList paths = {dir.filePath(QString("pair-%1-a.surface.sqlite").arg(files)),
                                   dir.filePath(QString("pair-%1-b.surface.sqlite").arg(files))};
        for (int f = 0; f < 2; ++f) {
            const QString error = writePieces(paths[f], plane, f == 0 ? a : b, f);
            if (!error.isEmpty()) {
                qWarning("%s", qPrintable(error));
                return {};
            }
        }
        return paths;
    }

private slots:
    void initTestCase();
    void open_data();
    void open();
    void totals_data();
    void totals();
    void metaOnlyFolder();
    void folderEntries_data();
    void folderEntries();
    void cellRules_data();
    void cellRules();
    void nearestRules_data();
    void nearestRules();
    void versions_data();
    void versions();
    void wayChunksOnce();
    void cachedCells();
    void failingQuery_data();
    void failingQuery();
    void halves_data();
    void halves();
};

void TestSurfaceDbSet::initTestCase()
{
    QVERIFY(dir.isValid());
    // The folders of the opening cases. b is written before a, so that the
    // order of a folder cannot come from the order of writing.
    const QDir root(dir.path());
    for (const char* folder : {"set", "set/sub", "other", "empty", "plain", "broken"})
        QVERIFY(root.mkpath(folder));
    const plane_t plane{{47, 8}};
    const struct
    {
        const char* path;
        double north;
    } databases[] = {
        {"set/b.surface.sqlite", 100}, {"set/a.surface.sqlite", 0},       {"set/c.sqlite", 200},
        {"set/A.SURFACE.SQLITE", 300}, {"set/sub/d.surface.sqlite", 400}, {"other/x.surface.sqlite", 500},
    };
    for (const auto& db : databases) {
        const QString error = writePieces(root.filePath(db.path), plane, {{1, 0, 1, db.north, 0}}, 0);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    for (const auto& [path, text] : {std::pair{"plain/notes.txt", "notes"}, std::pair{"broken/bad.surface.sqlite", "not a database"}}) {
        QFile file(root.filePath(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
}

void TestSurfaceDbSet::open_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("opened"); // relative to the test's folder
    QTest::addColumn<QString>("failing"); // the path the error begins with

    const QStringList ab = {"set/a.surface.sqlite", "set/b.surface.sqlite"};
    QTest::newRow("files in the order given") << QStringList{"set/b.surface.sqlite", "set/a.surface.sqlite"}
                                              << QStringList{"set/b.surface.sqlite", "set/a.surface.sqlite"} << QString();
    // Not c.sqlite, not the upper-case name, not the subfolder's file.
    QTest::newRow("folder: its databases in name order") << QStringList{"set"} << ab << QString();
    QTest::newRow("folder with a slash") << QStringList{"set/"} << ab << QString();
    QTest::newRow("a file and its folder: once")
        << QStringList{"set/b.surface.sqlite", "set"} << QStringList{"set/b.surface.sqlite", "set/a.surface.sqlite"} << QString();
    QTest::newRow("a file twice: once") << QStringList{"set/a.surface.sqlite", "set/../set/a.surface.sqlite"}
                                        << QStringList{"set/a.surface.sqlite"} << QString();
    QTest::newRow("folder and a file elsewhere")
        << QStringList{"set", "other/x.surface.sqlite"} << QStringList{ab[0], ab[1], "other/x.surface.sqlite"} << QString();
    QTest::newRow("a file of another name") << QStringList{"set/c.sqlite"} << QStringList{"set/c.sqlite"} << QString();
    QTest::newRow("empty folder") << QStringList{"set", "empty"} << QStringList() << QString("empty");
    QTest::newRow("folder without databases") << QStringList{"plain"} << QStringList() << QString("plain");
    QTest::newRow("missing file") << QStringList{"set/a.surface.sqlite", "set/missing.surface.sqlite"} << QStringList()
                                  << QString("set/missing.surface.sqlite");
    QTest::newRow("not a database") << QStringList{"set", "broken/bad.surface.sqlite"} << QStringList()
                                    << QString("broken/bad.surface.sqlite");
    QTest::newRow("not a database in a folder") << QStringList{"broken"} << QStringList() << QString("broken/bad.surface.sqlite");
    QTest::newRow("no path") << QStringList() << QStringList() << QString();
}

void TestSurfaceDbSet::open()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, opened);
    QFETCH(QString, failing);

    const QDir root(dir.path());
    QStringList given;
    for (const QString& path : paths)
        given.append(root.filePath(path));
    CSurfaceDbSet set(given);

    QStringList got;
    for (int i = 0; i < set.count(); ++i)
        got.append(root.relativeFilePath(QDir::cleanPath(set.database(i).filePath())));
    QCOMPARE(got, opened);
    QCOMPARE(set.isValid(), !opened.isEmpty());

    // Through an opener: each file is made by it once, in the set's order,
    // in the set's mode, and the set reads it through what it made.
    QStringList made;
    QList<const CSurfaceDb*> readers;
    bool otherMode = false;
    CSurfaceDbSet through(given, CSurfaceDb::eModeMetaOnly, [&](const QString& file, CSurfaceDb::mode_e mode) {
        made.append(root.relativeFilePath(QDir::cleanPath(file)));
        otherMode = otherMode || mode != CSurfaceDb::eModeMetaOnly;
        auto db = std::make_unique<CSurfaceDb>(file, mode);
        readers.append(db.get());
        return db;
    });
    QVERIFY(!otherMode);
    QCOMPARE(through.isValid(), set.isValid());
    QCOMPARE(through.errorString(), set.errorString());
    if (through.isValid()) {
        QCOMPARE(made, opened);
        for (int i = 0; i < through.count(); ++i)
            QCOMPARE(&through.database(i), readers[i]);
    }

    if (set.isValid()) {
        QVERIFY2(set.errorString().isEmpty(), qPrintable(set.errorString()));
        return;
    }
    QVERIFY(!set.errorString().isEmpty());
    if (!failing.isEmpty())
        QVERIFY2(set.errorString().startsWith(root.filePath(failing) + ": "), qPrintable(set.errorString()));
    // Nothing of the files opened before the failing one answers.
    QVERIFY(!set.lookupCell(47, 8));
    QList<CSurfaceLookup::wayChunk_t> chunks;
    QVERIFY(!set.wayChunks(46, 48, 7, 9, chunks));
}

void TestSurfaceDbSet::totals_data()
{
    QTest::addColumn<pieces_t>("a");
    QTest::addColumn<pieces_t>("b");
    QTest::addColumn<QRectF>("box"); // in metres on the plane: x = east, y = north

    // A piece spans 12 m from east - 6 to east + 6 on its parallel.
    QTest::newRow("two boxes") << pieces_t{{1, 0, 1, 0, 0}, {2, 1, 1, 100, 50}} << pieces_t{{3, 0, 1, -40, 200}}
                               << QRectF(-6, -40, 212, 140);
    // A box of no area (a chunk of one node) must still widen the whole.
    QTest::newRow("a box of a single point") << pieces_t{{1, 0, 1, 0, 0}} << pieces_t{{3, 0, 0, 300, 0}} << QRectF(-6, 0, 12, 300);
}

void TestSurfaceDbSet::totals()
{
    QFETCH(pieces_t, a);
    QFETCH(pieces_t, b);
    QFETCH(QRectF, box);

    const plane_t plane{{47, 8}};
    const QStringList paths = writePair(plane, a, b);
    QVERIFY(!paths.isEmpty());
    const CSurfaceDbSet set(paths);
    QVERIFY2(set.isValid(), qPrintable(set.errorString()));
    QCOMPARE(set.count(), 2);
    QCOMPARE(set.chunkCount(), a.size() + b.size());
    // The fixture stores a way a chunk.
    QCOMPARE(set.wayCount(), a.size() + b.size());
    for (int i = 0; i < 2; ++i) {
        const CSurfaceDb db(paths[i]);
        QCOMPARE(set.database(i).boundingBox(), db.boundingBox());
        QCOMPARE(set.database(i).metaData(), db.metaData());
    }
    const point_t sw = plane.at(box.top(), box.left());
    const point_t ne = plane.at(box.bottom(), box.right());
    const QRectF got = set.boundingBox();
    QVERIFY2(std::abs(got.left() - sw.lon) < 1e-7 && std::abs(got.top() - sw.lat) < 1e-7 && std::abs(got.right() - ne.lon) < 1e-7
                 && std::abs(got.bottom() - ne.lat) < 1e-7,
             qPrintable(CSurfaceDb::areaText(got)));
}

void TestSurfaceDbSet::metaOnlyFolder()
{
    // 300 copies of one database in a folder.
    const QString folder = dir.filePath("many");
    QVERIFY(QDir().mkpath(folder));
    const QString first = QDir(folder).filePath("000.surface.sqlite");
    const plane_t plane{{47, 8}};
    QVERIFY(writePieces(first, plane, {{1, 0, 1, 0, 0}, {2, 1, 1, 30, 0}}, 0).isEmpty());
    for (int i = 1; i < 300; ++i)
        QVERIFY(QFile::copy(first, QDir(folder).filePath(QString("%1.surface.sqlite").arg(i, 3, 10, QChar('0')))));

    CSurfaceDb::releaseShared({});
    CSurfaceDbSet::releaseShared({});
    {
        CSurfaceDbSet list({folder}, CSurfaceDb::eModeMetaOnly);
        QVERIFY2(list.isValid(), qPrintable(list.errorString()));
        QCOMPARE(list.count(), 300);
        QCOMPARE(list.chunkCount(), 600);
        // No tag of any file was classified, and the set keeps no cells.
        QCOMPARE(CSurfaceDb::sharedCount(), 0);
        QCOMPARE(CSurfaceDbSet::sharedCount(), 0);
        const point_t node = plane.at(0, 6);
        QVERIFY(!list.lookupCell(node.lat, node.lon));
        QVERIFY(!list.lookupNearest(node.lat, node.lon, 10));
        QVERIFY(list.errorString().isEmpty());
        QList<CSurfaceLookup::wayChunk_t> chunks;
        QVERIFY(!list.wayChunks(node.lat - 1, node.lat + 1, node.lon - 1, node.lon + 1, chunks));
        QVERIFY2(list.errorString().startsWith(QDir(folder).filePath("000.surface.sqlite: ")), qPrintable(list.errorString()));
    }
    // Under a soft limit of descriptors below the folder's need the set
    // raises it, as far as the hard limit lets it.
    struct rlimit saved;
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < 1000)
        QSKIP("the hard limit of descriptors is below the need of 300 files");
    struct rlimit low = saved;
    low.rlim_cur = 100;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
    {
        CSurfaceDbSet raised({folder}, CSurfaceDb::eModeMetaOnly);
        struct rlimit now;
        ::getrlimit(RLIMIT_NOFILE, &now);
        ::setrlimit(RLIMIT_NOFILE, &saved);
        QVERIFY2(raised.isValid(), qPrintable(raised.errorString()));
        QCOMPARE(raised.count(), 300);
        QVERIFY2(now.rlim_cur > 600 && now.rlim_cur < 1000, qPrintable(QString::number(now.rlim_cur)));
    }
    // The same folder opened fully does classify every file, and answers.
    CSurfaceDbSet full({folder});
    QVERIFY2(full.isValid(), qPrintable(full.errorString()));
    QCOMPARE(CSurfaceDb::sharedCount(), 300);
    const point_t node = plane.at(0, 6);
    QCOMPARE(describe(full.lookupCell(node.lat, node.lon)), describe(infoOf(kinds()[0])));
}

void TestSurfaceDbSet::folderEntries_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause"); // after "ENTRY: "

    QTest::newRow("a broken link") << "broken link" << "No such file or directory";
    QTest::newRow("a link loop") << "loop" << "Too many levels of symbolic links";
    QTest::newRow("a FIFO") << "fifo" << "Not a surface database: not a regular file";
    QTest::newRow("a folder") << "folder" << "Not a surface database: a directory";
    QTest::newRow("a junk file") << "junk" << "Not a surface database: the file is no SQLite database";
}

// An entry of a folder named as a database is one, and so an error when it
// cannot be read as one, whatever kind of entry it is.
void TestSurfaceDbSet::folderEntries()
{
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    const QString folder = dir.filePath("entries-" + QString(kind).replace(' ', '-'));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writePieces(QDir(folder).filePath("a.surface.sqlite"), {{47, 8}}, {{1, 0, 1, 0, 0}}, 0).isEmpty());
    const QString entry = QDir(folder).filePath("b.surface.sqlite");
    if (kind == "broken link")
        QVERIFY(QFile::link(QDir(folder).filePath("gone"), entry));
    else if (kind == "loop")
        QVERIFY(QFile::link(entry, entry));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(entry).constData(), 0600), 0);
    else if (kind == "folder")
        QVERIFY(QDir().mkpath(entry));
    else
    {
        QFile junk(entry);
        QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("junk\n") == 5);
    }

    for (const CSurfaceDb::mode_e mode : {CSurfaceDb::eModeFull, CSurfaceDb::eModeMetaOnly}) {
        const CSurfaceDbSet set({folder}, mode);
        QVERIFY(!set.isValid());
        QCOMPARE(set.errorString(), entry + ": " + cause);
    }
}

void TestSurfaceDbSet::cellRules_data()
{
    QTest::addColumn<pieces_t>("a");
    QTest::addColumn<pieces_t>("b");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("way");

    // All pieces lie in one cell; a piece of n segments casts 2n votes.
    const piece_t x{1, 0, 2, -6};
    const piece_t y{2, 1, 3, 4};
    QTest::newRow("a way in both files counts once") << pieces_t{x} << pieces_t{x, y} << 1 << qint64(2);
    QTest::newRow("equal chunks of a way in one file both count") << pieces_t{x, x} << pieces_t{x, x, y} << 0 << qint64(1);
    QTest::newRow("the answering file's chunks of a way, not the most") << pieces_t{x} << pieces_t{x, x, y} << 1 << qint64(2);
    QTest::newRow("a file holding fewer copies adds none") << pieces_t{x, x} << pieces_t{x, {2, 1, 5, 4}} << 1 << qint64(2);
    QTest::newRow("equal classifications vote together across files")
        << pieces_t{{1, 0, 2, -6}, {2, 1, 3, 0}} << pieces_t{{3, 0, 2, 6}} << 0 << qint64(1);
    QTest::newRow("unknown way types of other highway values vote apart")
        << pieces_t{{1, 2, 2, -6}} << pieces_t{{2, 1, 3, 0}, {3, 3, 2, 6}} << 1 << qint64(2);
    QTest::newRow("unknown way types of one highway value vote together")
        << pieces_t{{1, 2, 2, -6}} << pieces_t{{2, 1, 3, 0}, {3, 2, 2, 6}} << 2 << qint64(1);
    QTest::newRow("the lower way id votes first") << pieces_t{{20, 0, 2, -6}} << pieces_t{{10, 1, 2, 6}} << 1 << qint64(10);
    QTest::newRow("the lower way id votes first, files swapped") << pieces_t{{10, 1, 2, 6}} << pieces_t{{20, 0, 2, -6}} << 1 << qint64(10);
    QTest::newRow("the way of the winner's first vote")
        << pieces_t{{30, 0, 1, -6}} << pieces_t{{5, 0, 1, 6}, {6, 1, 1, 0}} << 0 << qint64(5);
    QTest::newRow("a tag without a row casts no vote") << pieces_t{{1, kNoRow, 3, 0}} << pieces_t{{2, 0, 2, 6}} << 0 << qint64(2);
    QTest::newRow("nothing votes") << pieces_t{{1, kNoRow, 3, 0}} << pieces_t{{2, kNoRow, 2, 6}} << kNoRow << qint64(0);
}

void TestSurfaceDbSet::cellRules()
{
    QFETCH(pieces_t, a);
    QFETCH(pieces_t, b);
    QFETCH(int, kind);
    QFETCH(qint64, way);

    // The centre of a cell, so that metres around it stay in that cell.
    const plane_t plane{{260573.0 / 5500, 29896.0 / 3500}};
    const QStringList paths = writePair(plane, a, b);
    QVERIFY(!paths.isEmpty());
    CSurfaceDbSet set(paths);
    QVERIFY2(set.isValid(), qPrintable(set.errorString()));
    std::optional<CSurfaceLookup::answer_t> answer;
    QVERIFY2(set.cellAnswer(plane.origin.lat, plane.origin.lon, answer), qPrintable(set.errorString()));
    QCOMPARE(describe(answer), expected(kind, way));
    // A second time from the set's cells.
    QVERIFY(set.cellAnswer(plane.origin.lat, plane.origin.lon, answer));
    QCOMPARE(describe(answer), expected(kind, way));
}

void TestSurfaceDbSet::nearestRules_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<pieces_t>("a");
    QTest::addColumn<pieces_t>("b");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("way");

    // On the equator distances north and south mirror exactly.
    QTest::newRow("equal distances: the lower way id")
        << 0.0 << 0.0 << pieces_t{{20, 0, 1, 5}} << pieces_t{{10, 1, 1, -5}} << 10.0 << 1 << qint64(10);
    QTest::newRow("equal distances: the lower way id, files swapped")
        << 0.0 << 0.0 << pieces_t{{10, 1, 1, -5}} << pieces_t{{20, 0, 1, 5}} << 10.0 << 1 << qint64(10);
    QTest::newRow("the nearer way in the second file")
        << 0.0 << 0.0 << pieces_t{{10, 0, 1, 8}} << pieces_t{{20, 1, 1, -3}} << 10.0 << 1 << qint64(20);
    QTest::newRow("a way in both files") << 0.0 << 0.0 << pieces_t{{10, 0, 1, 5}} << pieces_t{{10, 0, 1, 5}, {20, 1, 1, -5}} << 10.0 << 0
                                         << qint64(10);
    QTest::newRow("the nearest has no row: no answer")
        << 0.0 << 0.0 << pieces_t{{10, kNoRow, 1, 3}} << pieces_t{{20, 0, 1, -5}} << 10.0 << kNoRow << qint64(0);
    QTest::newRow("beyond the radius") << 0.0 << 0.0 << pieces_t{{10, 0, 1, 5}} << pieces_t{{20, 1, 1, -5}} << 4.0 << kNoRow << qint64(0);
    // The second file lies only across the 180th meridian from the point:
    // 16.7 m east of it against 38.9 m west in the first.
    QTest::newRow("across the 180th meridian") << 0.0 << 179.99995 << pieces_t{{10, 0, 1, 0, -38.9}} << pieces_t{{20, 1, 1, 0, 16.7 + 6}}
                                               << 50.0 << 1 << qint64(20);
}

void TestSurfaceDbSet::nearestRules()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(pieces_t, a);
    QFETCH(pieces_t, b);
    QFETCH(double, radius);
    QFETCH(int, kind);
    QFETCH(qint64, way);

    const plane_t plane{{lat, lon}};
    const QStringList paths = writePair(plane, a, b);
    QVERIFY(!paths.isEmpty());
    CSurfaceDbSet set(paths);
    QVERIFY2(set.isValid(), qPrintable(set.errorString()));
    std::optional<CSurfaceLookup::answer_t> answer;
    QVERIFY2(set.nearestAnswer(lat, lon, radius, answer), qPrintable(set.errorString()));
    QCOMPARE(describe(answer), expected(kind, way));
}

void TestSurfaceDbSet::versions_data()
{
    QTest::addColumn<meta_t>("metaA");
    QTest::addColumn<pieces_t>("a");
    QTest::addColumn<meta_t>("metaB");
    QTest::addColumn<pieces_t>("b");
    QTest::addColumn<int>("kind"); // of the answer at the point, for way 1
    QTest::addColumn<QString>("answering"); // the file whose way 1 counts

    // Way 1 in two versions at the point: asphalt on two segments, gravel
    // on three others.
    const piece_t asphalt{1, 0, 2, 0, -6};
    const piece_t gravel{1, 4, 3, 0, 4};
    const auto meta = [](const char* osmTimestamp, const char* created) {
        return meta_t{{"osmTimestamp", osmTimestamp}, {"created", created}};
    };
    const meta_t older = meta("1700000000", "2026-01-01T00:00:00Z");
    const meta_t newer = meta("1800000000", "2026-01-01T00:00:00Z");
    QTest::newRow("the newer OSM timestamp") << older << pieces_t{asphalt} << newer << pieces_t{gravel} << 4 << "b";
    QTest::newRow("one timestamp: the newer build") << meta("1700000000", "2026-03-01T00:00:00Z") << pieces_t{gravel} << older
                                                    << pieces_t{asphalt} << 4 << "a";
    QTest::newRow("the timestamp before the build")
        << meta("1800000000", "2026-01-01T00:00:00Z") << pieces_t{asphalt} << meta("1700000000", "2026-06-01T00:00:00Z")
        << pieces_t{gravel} << 0 << "a";
    QTest::newRow("no timestamp is the oldest") << meta("0", "2026-06-01T00:00:00Z") << pieces_t{asphalt} << older << pieces_t{gravel}
                                                << 4 << "b";
    QTest::newRow("all alike: the first file name") << older << pieces_t{asphalt} << older << pieces_t{gravel} << 0 << "a";
    // The newer file holds way 1 300 m away, and way 2 on the other side,
    // so that its box holds the point: the older version there is gone.
    QTest::newRow("a newer version elsewhere hides the older")
        << newer << pieces_t{{1, 4, 1, 0, 300}, {2, 1, 1, 0, -300}} << older << pieces_t{asphalt} << kNoRow << "a";
}

// Per way one file answers, decided by the files' data: the same answers
// and chunks whichever order the files come in.
void TestSurfaceDbSet::versions()
{
    QFETCH(meta_t, metaA);
    QFETCH(pieces_t, a);
    QFETCH(meta_t, metaB);
    QFETCH(pieces_t, b);
    QFETCH(int, kind);
    QFETCH(QString, answering);

    const plane_t plane{{260573.0 / 5500, 29896.0 / 3500}};
    ++files;
    const QString pathA = dir.filePath(QString("versions-%1-a.surface.sqlite").arg(files));
    const QString pathB = dir.filePath(QString("versions-%1-b.surface.sqlite").arg(files));
    QCOMPARE(writePieces(pathA, plane, a, 0, metaA), QString());
    QCOMPARE(writePieces(pathB, plane, b, 1, metaB), QString());

    QStringList seen;
    for (const QStringList& paths : {QStringList{pathA, pathB}, QStringList{pathB, pathA}}) {
        CSurfaceDbSet::releaseShared({});
        CSurfaceDbSet set(paths);
        QVERIFY2(set.isValid(), qPrintable(set.errorString()));
        std::optional<CSurfaceLookup::answer_t> cell;
        std::optional<CSurfaceLookup::answer_t> nearest;
        QVERIFY2(set.cellAnswer(plane.origin.lat, plane.origin.lon, cell), qPrintable(set.errorString()));
        QVERIFY2(set.nearestAnswer(plane.origin.lat, plane.origin.lon, 20, nearest), qPrintable(set.errorString()));
        QCOMPARE(describe(cell), expected(kind, 1));
        QCOMPARE(describe(nearest), expected(kind, 1));
        QList<CSurfaceLookup::wayChunk_t> chunks;
        const point_t sw = plane.at(-100, -400);
        const point_t ne = plane.at(100, 400);
        QVERIFY2(set.wayChunks(sw.lat, ne.lat, sw.lon, ne.lon, chunks), qPrintable(set.errorString()));
        QString got;
        for (const auto& chunk : chunks)
            got += QString("way %1 from %2: %3 nodes; ")
                       .arg(chunk.way)
                       .arg(QFileInfo(set.database(chunk.source).filePath()).fileName())
                       .arg(chunk.nodes.size() / 2);
        seen.append(got);
    }
    QCOMPARE(seen[1], seen[0]);
    // One version of way 1 only, the answering file's.
    QCOMPARE(seen[0].count("way 1 from"), 1);
    const QString answeringWay = QString("way 1 from versions-%1-%2.surface.sqlite").arg(files).arg(answering);
    QVERIFY2(seen[0].contains(answeringWay), qPrintable(seen[0]));
}

void TestSurfaceDbSet::wayChunksOnce()
{
    // Way 5 in both files, once twice in each; way 7 only in the second,
    // way 3 only in the first.
    const plane_t plane{{47, 8}};
    const piece_t five{5, 0, 2, 0, 0};
    const QStringList paths = writePair(plane, {{3, 1, 1, 20}, five, five}, {five, five, {7, 2, 1, -20}});
    QVERIFY(!paths.isEmpty());
    CSurfaceDbSet set(paths);
    QVERIFY2(set.isValid(), qPrintable(set.errorString()));
    QList<CSurfaceLookup::wayChunk_t> chunks;
    QVERIFY2(set.wayChunks(46, 48, 7, 9, chunks), qPrintable(set.errorString()));

    QStringList got;
    for (const auto& chunk : chunks)
        got.append(QString("way %1 from %2 chunk %3: %4 %5 %6 nodes")
                       .arg(chunk.way)
                       .arg(chunk.source)
                       .arg(chunk.order)
                       .arg(LookupFixture::describe(chunk.info), chunk.highway)
                       .arg(chunk.nodes.size() / 2));
    // The second file's chunks are numbered 1, 2 (way 5) and 3 (way 7).
    const QStringList want = {
        "way 3 from 0 chunk 1: " + LookupFixture::describe(infoOf(kinds()[1])) + " path 2 nodes",
        "way 5 from 0 chunk 2: " + LookupFixture::describe(infoOf(kinds()[0])) + " residential 3 nodes",
        "way 5 from 0 chunk 3: " + LookupFixture::describe(infoOf(kinds()[0])) + " residential 3 nodes",
        "way 7 from 1 chunk 3: " + LookupFixture::describe(infoOf(kinds()[2])) + " bogus1 2 nodes",
    };
    QCOMPARE(got, want);
}

void TestSurfaceDbSet::cachedCells()
{
    // The first file holds the west, the second the east; way 1 crosses the
    // middle, where the boxes overlap, and is in both.
    const plane_t plane{{47, 8}};
    const pieces_t west{{1, 0, 2, 0, 0}, {2, 1, 1, 0, -300}};
    const pieces_t east{{1, 0, 2, 0, 0}, {3, 1, 1, 0, 300}};
    const QStringList paths = writePair(plane, west, east);
    QVERIFY(!paths.isEmpty());
    const point_t inWest = plane.at(0, -300);
    const point_t inBoth = plane.at(0, 0);

    CSurfaceDbSet::releaseShared({});
    CSetProbe first(paths);
    QVERIFY2(first.isValid(), qPrintable(first.errorString()));
    QCOMPARE(describe(first.lookupCell(inWest.lat, inWest.lon)), describe(infoOf(kinds()[1])));
    QCOMPARE(describe(first.lookupCell(inBoth.lat, inBoth.lon)), describe(infoOf(kinds()[0])));
    // A cell of one file is that file's own; a cell of both the set's.
    CDbProbe westDb(paths[0]);
    QVERIFY(westDb.cached(inWest.lat, inWest.lon));
    QVERIFY(!westDb.cached(inBoth.lat, inBoth.lon));
    QVERIFY(!first.cachedCell(inWest.lat, inWest.lon));
    QVERIFY(first.cachedCell(inBoth.lat, inBoth.lon));

    // A second set of the same files answers from the same cells: an answer
    // planted there is what it gives.
    CSetProbe second(paths);
    QCOMPARE(second.sharedData(), first.sharedData());
    const CSurfaceLookup::answer_t planted{infoOf(kinds()[4]), 77};
    second.plant(inBoth.lat, inBoth.lon, planted);
    std::optional<CSurfaceLookup::answer_t> answer;
    QVERIFY(second.cellAnswer(inBoth.lat, inBoth.lon, answer));
    QCOMPARE(describe(answer), describe(std::optional(planted)));

    // A rebuilt file starts the cells afresh: the new set answers from the
    // new file, the older ones still share their cells.
    QVERIFY(writePieces(paths[1], plane, {{1, 0, 2, 0, 0}, {3, 1, 1, 0, 300}, {4, 2, 3, 0, 0}}, 1).isEmpty());
    CSetProbe rebuilt(paths);
    QVERIFY(rebuilt.sharedData() != first.sharedData());
    QVERIFY(rebuilt.cellAnswer(inBoth.lat, inBoth.lon, answer));
    QCOMPARE(describe(answer), describe(CSurfaceLookup::answer_t{infoOf(kinds()[2]), 4}));
    QVERIFY(first.cellAnswer(inBoth.lat, inBoth.lon, answer));
    QCOMPARE(describe(answer), describe(std::optional(planted)));

    // Releasing keeps the cells of sets whose files are all kept.
    CSurfaceDbSet::releaseShared(paths);
    QCOMPARE(CSurfaceDbSet::sharedCount(), 1);
    CSurfaceDbSet::releaseShared({paths[0]});
    QCOMPARE(CSurfaceDbSet::sharedCount(), 0);
    CSetProbe later(paths);
    QVERIFY(later.sharedData() != rebuilt.sharedData());
    QVERIFY(!later.cachedCell(inBoth.lat, inBoth.lon));
}

void TestSurfaceDbSet::failingQuery_data()
{
    QTest::addColumn<QString>("lookup");
    QTest::addColumn<double>("east"); // metres, of the point

    QTest::newRow("cell in both files") << "cell" << 0.0;
    QTest::newRow("cell in the broken file only") << "cell" << 400.0;
    QTest::newRow("nearest in both files") << "nearest" << 0.0;
    QTest::newRow("nearest in the broken file only") << "nearest" << 400.0;
    QTest::newRow("chunks of both files") << "chunks" << 0.0;
}

void TestSurfaceDbSet::failingQuery()
{
    QFETCH(QString, lookup);
    QFETCH(double, east);

    // The second file has enough chunks for an index of several levels.
    const plane_t plane{{47, 8}};
    pieces_t many;
    for (int i = 0; i < 150; ++i)
        many.append({100 + i, 1, 1, 40.0 * (i % 10), 40.0 * (i / 10)});
    const QStringList paths = writePair(plane, {{1, 0, 1, 0, 0}, {2, 0, 1, 0, -200}}, many);
    QVERIFY(!paths.isEmpty());
    const QString broken = SurfaceDbFixture::breakIndexBelowRoot(paths[1]);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));

    CSurfaceDbSet set(paths);
    QVERIFY2(set.isValid(), qPrintable(set.errorString()));
    // The first file alone still answers.
    const point_t west = plane.at(0, -200);
    QVERIFY(set.lookupCell(west.lat, west.lon));

    const point_t p = plane.at(0, east);
    std::optional<CSurfaceLookup::answer_t> answer;
    QList<CSurfaceLookup::wayChunk_t> chunks;
    bool ok = true;
    if (lookup == "cell")
        ok = set.cellAnswer(p.lat, p.lon, answer);
    else if (lookup == "nearest")
        ok = set.nearestAnswer(p.lat, p.lon, 30, answer);
    else
        ok = set.wayChunks(p.lat - 0.01, p.lat + 0.01, p.lon - 0.01, p.lon + 0.01, chunks);
    QVERIFY(!ok);
    QVERIFY(!answer);
    QVERIFY(chunks.isEmpty());
    QVERIFY2(set.errorString().startsWith(paths[1] + ": "), qPrintable(set.errorString()));
    QVERIFY2(set.errorString().contains("malformed"), qPrintable(set.errorString()));
    // Nothing was cached: the cell fails again.
    if (lookup == "cell")
        QVERIFY(!set.cellAnswer(p.lat, p.lon, answer));
}

void TestSurfaceDbSet::halves_data()
{
    QTest::addColumn<QString>("extract");
    QTest::addColumn<bool>("westEast"); // else south and north
    QTest::addColumn<double>("overlap"); // degrees on each side of the seam

    QTest::newRow("andorra, west and east") << "andorra.osm.pbf" << true << 0.01;
    QTest::newRow("liechtenstein, south and north") << "liechtenstein-2013-08-03.osm.pbf" << false << 0.005;
    QTest::newRow("liechtenstein, west and east") << "liechtenstein-2013-08-03.osm.pbf" << true << 0.002;
}

void TestSurfaceDbSet::halves()
{
    QFETCH(QString, extract);
    QFETCH(bool, westEast);
    QFETCH(double, overlap);

#ifndef BRV_SURFACEDB_TOOL
    BRV_SKIP_UNLESS_CI("the tool is not part of this build");
#else
    const QString osmium = QStandardPaths::findExecutable("osmium");
    if (osmium.isEmpty())
        BRV_SKIP_UNLESS_CI("osmium is not installed");
    const QString tool = BRV_SURFACEDB_TOOL;
    const QString source = QDir(BRV_DATA_DIR).filePath(extract);
    QVERIFY2(QFileInfo::exists(source), qPrintable(source));

    const QString stem = dir.filePath(QString("halves-%1").arg(++files));
    const QString whole = stem + "-whole.surface.sqlite";
    QString error = runProcess(tool, {"-q", source, whole});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QRectF area;
    {
        const CSurfaceDb db(whole, CSurfaceDb::eModeMetaOnly);
        QVERIFY2(db.isValid(), qPrintable(db.errorString()));
        area = db.boundingBox();
    }

    // Two halves that overlap around the seam through the middle, cut so
    // that every way in a half is whole in it.
    const double seam = westEast ? area.center().x() : area.center().y();
    QStringList halves;
    for (int h = 0; h < 2; ++h) {
        QRectF cut = area.adjusted(-0.1, -0.1, 0.1, 0.1);
        if (westEast)
            h == 0 ? cut.setRight(seam + overlap) : cut.setLeft(seam - overlap);
        else
            h == 0 ? cut.setBottom(seam + overlap) : cut.setTop(seam - overlap);
        const QString pbf = stem + QString("-%1.osm.pbf").arg(h);
        const QString bounds = QString("%1,%2,%3,%4")
                                   .arg(cut.left(), 0, 'f', 7)
                                   .arg(cut.top(), 0, 'f', 7)
                                   .arg(cut.right(), 0, 'f', 7)
                                   .arg(cut.bottom(), 0, 'f', 7);
        error = runProcess(osmium, {"extract", "-s", "complete_ways", "-b", bounds, source, "-o", pbf, "-O"});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        halves.append(stem + QString("-%1.surface.sqlite").arg(h));
        error = runProcess(tool, {"-q", pbf, halves.last()});
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    CSurfaceDb db(whole);
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    CSurfaceDbSet set(halves);
    QVERIFY2(set.isValid(), qPrintable(set.errorString()));
    // Every way is in a half; the ones across the seam in both.
    QVERIFY(set.wayCount() > db.wayCount());
    QCOMPARE(set.boundingBox(), area);

    // Where both halves have data, and 300 m beyond.
    const QRectF both = common(set.database(0).boundingBox(), set.database(1).boundingBox());
    QVERIFY(both.width() > 0 && both.height() > 0);
    const double metresLon = kMetresPerDegree * std::cos(area.center().y() * M_PI / 180);
    const double margin = 300 / metresLon;
    const QRectF band = westEast ? QRectF(both.left() - margin, area.top(), both.width() + 2 * margin, area.height())
                                 : QRectF(area.left(), both.top() - margin, area.width(), both.height() + 2 * margin);
    QList<CSurfaceLookup::wayChunk_t> chunks;
    QVERIFY2(db.wayChunks(band.top(), band.bottom(), band.left(), band.right(), chunks), qPrintable(db.errorString()));

    // The sample: strips along the seam, where the cuts overlap, and along
    // the edges of the band where both have data, beyond which one half
    // answers alone. In each, every node of a chunk, a point beside it, the
    // middle of each segment and a grid of 80 m; then nodes from anywhere.
    const double edges[][2] = {
        {seam - overlap - 200 / metresLon, seam + overlap + 200 / metresLon},
        {(westEast ? both.left() : both.top()) - 150 / metresLon, (westEast ? both.left() : both.top()) + 150 / metresLon},
        {(westEast ? both.right() : both.bottom()) - 150 / metresLon, (westEast ? both.right() : both.bottom()) + 150 / metresLon}};
    const auto inStrips = [&](const point_t& p) {
        const double at = westEast ? p.lon : p.lat;
        return std::any_of(std::begin(edges), std::end(edges), [at](const double* e) { return at >= e[0] && at <= e[1]; });
    };
    QRandomGenerator random(20261224);
    QList<point_t> points;
    for (const auto& chunk : std::as_const(chunks)) {
        for (qsizetype k = 0; k + 1 < chunk.nodes.size(); k += 2) {
            const point_t node{chunk.nodes[k] / 1e7, chunk.nodes[k + 1] / 1e7};
            if (!inStrips(node))
                continue;
            points.append(node);
            points.append(plane_t{node}.at(random.generateDouble() * 40 - 20, random.generateDouble() * 40 - 20));
            if (k + 3 < chunk.nodes.size())
                points.append({(node.lat + chunk.nodes[k + 2] / 1e7) / 2, (node.lon + chunk.nodes[k + 3] / 1e7) / 2});
        }
    }
    for (double lat = area.top(); lat <= area.bottom(); lat += 80 / kMetresPerDegree) {
        for (double lon = area.left(); lon <= area.right(); lon += 80 / metresLon) {
            if (inStrips({lat, lon}))
                points.append({lat, lon});
        }
    }
    QList<CSurfaceLookup::wayChunk_t> all;
    QVERIFY(db.wayChunks(area.top(), area.bottom(), area.left(), area.right(), all));
    for (int i = 0; i < 500; ++i) {
        const auto& chunk = all[random.bounded(int(all.size()))];
        const int k = random.bounded(int(chunk.nodes.size() / 2));
        points.append({chunk.nodes[2 * k] / 1e7, chunk.nodes[2 * k + 1] / 1e7});
    }

    int inBoth = 0;
    int answered = 0;
    const double radii[] = {5, 25, 100};
    for (const point_t& p : std::as_const(points)) {
        const QString where = QString("%1, %2").arg(p.lat, 0, 'f', 7).arg(p.lon, 0, 'f', 7);
        std::optional<CSurfaceLookup::answer_t> want;
        std::optional<CSurfaceLookup::answer_t> got;
        QVERIFY2(db.cellAnswer(p.lat, p.lon, want), qPrintable(db.errorString()));
        QVERIFY2(set.cellAnswer(p.lat, p.lon, got), qPrintable(set.errorString()));
        if (describe(got) != describe(want))
            QFAIL(qPrintable(QString("cell at %1: the set answers %2, the whole %3").arg(where, describe(got), describe(want))));
        answered += want.has_value();
        inBoth += meets(set.database(0).boundingBox(), p, 1e-4) && meets(set.database(1).boundingBox(), p, 1e-4);
        for (const double radius : radii) {
            QVERIFY2(db.nearestAnswer(p.lat, p.lon, radius, want), qPrintable(db.errorString()));
            QVERIFY2(set.nearestAnswer(p.lat, p.lon, radius, got), qPrintable(set.errorString()));
            if (describe(got) != describe(want))
                QFAIL(qPrintable(
                    QString("nearest %1 m at %2: the set answers %3, the whole %4").arg(radius).arg(where, describe(got), describe(want))));
        }
    }
    // The sample is dense where both halves answer.
    QVERIFY2(inBoth > 2000 && answered > 2000,
             qPrintable(QString("%1 points, %2 in both halves, %3 answered").arg(points.size()).arg(inBoth).arg(answered)));

    // The chunks along the seam, as the whole holds them.
    QList<CSurfaceLookup::wayChunk_t> fromSet;
    QVERIFY2(set.wayChunks(band.top(), band.bottom(), band.left(), band.right(), fromSet), qPrintable(set.errorString()));
    QCOMPARE(fromSet.size(), chunks.size());
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        const auto& a = fromSet[i];
        const auto& b = chunks[i];
        QVERIFY2(a.way == b.way && a.nodes == b.nodes && a.info == b.info && a.highway == b.highway,
                 qPrintable(QString("chunk %1: way %2 in the set, %3 in the whole").arg(i).arg(a.way).arg(b.way)));
    }

    // Tracks across the seam: three straight lines, and the way that
    // reaches farthest to both sides of it, as a track follows a road.
    QList<CSurfaceProfile::polyline_t> tracks;
    for (const double f : {0.25, 0.5, 0.75}) {
        if (westEast) {
            const double lat = area.top() + f * area.height();
            tracks.append({{lat, band.left() - 0.01}, {lat, band.right() + 0.01}});
        } else {
            const double lon = area.left() + f * area.width();
            tracks.append({{band.top() - 0.01, lon}, {band.bottom() + 0.01, lon}});
        }
    }
    qint64 crossing = 0;
    double reach = 0;
    QHash<qint64, QPair<double, double>> spans;
    for (const auto& chunk : std::as_const(chunks)) {
        for (qsizetype k = 0; k + 1 < chunk.nodes.size(); k += 2) {
            const double at = (westEast ? chunk.nodes[k + 1] : chunk.nodes[k]) / 1e7 - seam;
            const auto known = spans.find(chunk.way);
            if (known == spans.end())
                spans.insert(chunk.way, {at, at});
            else
                *known = {std::min(known->first, at), std::max(known->second, at)};
        }
    }
    for (auto span = spans.cbegin(); span != spans.cend(); ++span) {
        if (std::min(-span->first, span->second) > reach) {
            reach = std::min(-span->first, span->second);
            crossing = span.key();
        }
    }
    QVERIFY(crossing != 0);
    CSurfaceProfile::polyline_t road;
    for (const auto& chunk : std::as_const(all)) {
        if (chunk.way != crossing)
            continue;
        for (qsizetype k = 0; k + 1 < chunk.nodes.size(); k += 2)
            road.append({chunk.nodes[k] / 1e7, chunk.nodes[k + 1] / 1e7});
    }
    tracks.append(road);

    for (const double step : {10.0, 3.0}) {
        CSurfaceProfile fromWhole;
        CSurfaceProfile fromHalves;
        CSurfaceProfile::options_t options;
        options.step = step;
        options.radius = 25;
        QVERIFY2(fromWhole.compute(db, tracks, options), qPrintable(fromWhole.errorString()));
        QVERIFY2(fromHalves.compute(set, tracks, options), qPrintable(fromHalves.errorString()));
        QCOMPARE(fromHalves.samples().size(), fromWhole.samples().size());
        for (qsizetype i = 0; i < fromWhole.samples().size(); ++i) {
            const QString want = describe(fromWhole.samples()[i]);
            const QString got = describe(fromHalves.samples()[i]);
            if (got != want)
                QFAIL(qPrintable(QString("step %1, sample %2: the set gives %3, the whole %4").arg(step).arg(i).arg(got, want)));
        }
        QCOMPARE(fromHalves.classLengths(), fromWhole.classLengths());
        QCOMPARE(fromHalves.labelLengths(), fromWhole.labelLengths());
        QCOMPARE(fromHalves.noDataLength(), fromWhole.noDataLength());
        QVERIFY(fromWhole.noDataLength() < fromWhole.length());
    }
#endif
}

QTEST_GUILESS_MAIN(TestSurfaceDbSet)
#include "tst_surfacedbset.moc"
