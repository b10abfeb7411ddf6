// Builds small extracts written by PbfWriter and reads the resulting
// databases back with plain SQL: selection, tag sharing, runs and chunks,
// clipping, meta data, progress, cancellation, the files left on failure and
// the naming and replacement helpers.

#include "CDurableFile.h"
#include "CSurfaceDbBuilder.h"
#include "PbfWriter.h"
#include "SkipUnlessCi.h"
#include "SurfaceDbFormat.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using coordinates_t = QList<QPair<int, int>>; // latitude, longitude in E7

// One row of the chunks table with its blob already decoded. The tag field is the id of a row in
// the tags table, so a test follows it into content_t::tags to learn the values of a way.
struct chunkRow_t
{
    qint64 id = 0;
    qint64 way = 0;
    int tag = 0;
    coordinates_t nodes;
};

// A copy of what a test needs from a finished database. It holds plain values, so it stays usable
// after readDatabase has closed its connection, and a later build cannot change it.
struct content_t
{
    QList<QStringList> tags; // id, then the four values; "<null>" for NULL
    QList<chunkRow_t> chunks;
    // A list and not a map, because meta() compares the order of the keys as well as their values.
    QList<QPair<QString, QString>> meta;

    // Returns the first value stored under the key. An absent key gives a text of its own and not
    // an empty string, since a name may be stored empty: with an empty fallback, a build that
    // forgot the name row would still pass the case of meta() that has no name.
    QString metaValue(const QString& key) const
    {
        for (const auto& [k, v] : meta) {
            if (k == key) {
                return v;
            }
        }
        return QStringLiteral("<missing>");
    }
};

// A node whose coordinates follow from its id, so that a chunk's blob tells
// which nodes it holds.
PbfNode node(qint64 id)
{
    // Node 1 lies at latitude 1007 and longitude -2003, node 2 at 2007 and -4003. The two values
    // differ in sign, so swapped columns are noticed. The products must fit an int, which holds
    // for ids up to about one million; nodeIdSpread uses far larger ids and therefore gives out
    // locations of its own.
    return {id, int(id * 1000 + 7), int(-id * 2000 - 3)};
}

QPair<int, int> location(qint64 id)
{
    const PbfNode n = node(id);
    return {n.lat, n.lon};
}

// The expected content of a chunk that holds these nodes. Order and repeated ids are kept, as a
// closed way needs its first node again at the end.
coordinates_t locations(const QList<qint64>& ids)
{
    coordinates_t result;
    for (qint64 id : ids) {
        result.append(location(id));
    }
    return result;
}

// Keeps the order of the ids, which nodeOrder relies on to hand the builder unsorted nodes. It
// does not drop repeated ids either: callers that want each node once must see to that first, as
// buildWays does.
QList<PbfNode> nodesFor(const QList<qint64>& ids)
{
    QList<PbfNode> result;
    for (qint64 id : ids) {
        result.append(node(id));
    }
    return result;
}

// The second argument is a count and not the last id: range(3, 18) runs from 3 to 20.
QList<qint64> range(qint64 first, qint64 count)
{
    QList<qint64> ids;
    for (qint64 i = 0; i < count; ++i) {
        ids.append(first + i);
    }
    return ids;
}

// With the default value, ways made here carry equal tags and so share one row of the tags table.
// Tests that count tag rows pass a different value for the ways they want to tell apart.
PbfWay highway(qint64 id, const QList<qint64>& refs, const QByteArray& value = "residential")
{
    return {id, refs, {{"highway", value}}};
}

// The division rounds down, so bytes at the end that do not fill a node are dropped silently. The
// reading goes through SurfaceDbFormat, the same helper header the tests take the node size from;
// blobAndIndexBytes pins the raw bytes independently of it.
coordinates_t decodeBlob(const QByteArray& blob)
{
    coordinates_t result;
    for (qsizetype k = 0; k < blob.size() / SurfaceDbFormat::kNodeBytes; ++k) {
        result.append({SurfaceDbFormat::nodeValue(blob, k, SurfaceDbFormat::eNodeLat),
                       SurfaceDbFormat::nodeValue(blob, k, SurfaceDbFormat::eNodeLon)});
    }
    return result;
}

// Loads tags, chunks and meta through a connection of its own. A database that cannot be opened
// gives a warning and empty lists, so the caller fails at its next comparison and not here.
// Callers should therefore check the number of chunks before they index into them.
content_t readDatabase(const QString& path)
{
    content_t content;
    // Connection names are global to the process, and adding a second connection under a name in
    // use would replace the first one. A random name cannot collide with that of a builder or of
    // another read.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Without this option SQLite would create a missing file on opening, and a build that
        // wrote nothing would leave an empty database behind as if it had.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            qWarning() << db.lastError().text();
        }
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT id, highway, surface, tracktype, footway FROM tags ORDER BY id"));
        while (q.next()) {
            QStringList row{q.value(0).toString()};
            for (int c = 1; c < 5; ++c) {
                // NULL and the empty string both turn into an empty QString, so the difference has
                // to be recorded here. The rows of tags() that mix absent and empty values depend
                // on it.
                row.append(q.value(c).isNull() ? QStringLiteral("<null>") : q.value(c).toString());
            }
            content.tags.append(row);
        }
        // Chunk ids are given in writing order, so this order shows in which sequence the ways
        // were written.
        q.exec(QStringLiteral("SELECT id, way, tag, nodes FROM chunks ORDER BY id"));
        while (q.next()) {
            content.chunks.append(
                {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toInt(), decodeBlob(q.value(3).toByteArray())});
        }
        // The rowid follows the order of insertion, which makes the key order in meta() that of
        // the writing.
        q.exec(QStringLiteral("SELECT key, value FROM meta ORDER BY rowid"));
        while (q.next()) {
            content.meta.append({q.value(0).toString(), q.value(1).toString()});
        }
    }
    // The connection may be removed only when no QSqlDatabase or QSqlQuery object uses it any
    // more. The inner block above ends their lives first; without it Qt warns that the connection
    // is still in use.
    QSqlDatabase::removeDatabase(name);
    return content;
}

// What a path stands for without opening it: the kind of node, its device
// numbers and, for a link, where it points.
QString nodeAt(const QString& path)
{
    // The link itself is examined and not what it points to, so a test can tell a link from the
    // file that replaced it. Anything that cannot be examined, above all a path with nothing at
    // it, is reported as a dash.
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return QStringLiteral("-");
    }
    const QString link = S_ISLNK(info.st_mode) ? QFile::symLinkTarget(path) : QString();
    // The kind is printed in octal without the permission bits: a regular file starts with 100000,
    // a directory with 40000. Two regular files look alike here, so tests that care about their
    // content compare fileBytes as well.
    return QStringLiteral("%1 %2 %3").arg(info.st_mode & S_IFMT, 0, 8).arg(info.st_rdev).arg(link);
}

// The fallback text keeps a missing or unreadable file apart from an empty one. Opening waits on a
// FIFO without a writer, so callers use nodeAt where something other than a plain file may stand.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

// The macro specializes a template of Qt at global scope, which is not possible inside the unnamed
// namespace. That is why the namespace is closed here and opened again below.
Q_DECLARE_METATYPE(PbfNode)

namespace {

// What a failing build starts from: by default a good extract at the
// source and an old database at the target; a set-up changes what its case
// needs and returns false when it cannot.
struct failure_t
{
    // The first three members are filled by position in failures(), which leaves the others at
    // their defaults. A new member belongs after them, with a default of its own.
    QString dir;
    CSurfaceDbBuilder::options_t o;
    // Holds a complete good extract by the time the set-up runs. A case that needs other content
    // assigns a fresh PbfWriter first, as appending would leave the good road in the file.
    PbfWriter extract;
    // Cleared for cases where the source is absent or is not a plain file. Saving the extract
    // there would create the missing file or write into a FIFO or device.
    bool saveSource = true;
    // When set, the test also proves that the old content outlives the failure. When cleared, it
    // compares the kind of node at the target before and after.
    bool writeOldTarget = true;
    // Made from the source to the target once the source is written.
    bool (*link)(const QString& source, const QString& target) = nullptr;
    QString skip{}; // why the case cannot be made here
    // A value of -1 means that no pipe was opened, and the clean-up closes only ends that are zero
    // or more.
    int pipeEnds[2] = {-1, -1}; // closed after the case
    QString mountPoint{}; // unmounted after the case

    QString path(const QString& name) const { return dir + QLatin1Char('/') + name; }
    // Returns true in every case, so that a set-up can join it with system calls by && and report
    // the outcome of the whole chain.
    bool noSource(const QString& source)
    {
        o.source = source;
        saveSource = false;
        return true;
    }
    // A target with no old database at it.
    bool newTarget(const QString& target)
    {
        // Called with the path the target already has, this changes nothing but the flag: the case
        // then puts a node of its own at that path.
        o.target = target;
        writeOldTarget = false;
        return true;
    }
};

using failureSetup_f = bool (*)(failure_t&);

} // namespace

// A test data column can carry only types known to the meta type system. With this declaration
// each row holds a function pointer, to which a lambda without captures converts.
Q_DECLARE_METATYPE(failureSetup_f)

class TestSurfaceDbBuilder : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Both paths are set once in initTestCase and stay the same for the whole run. Only what lies
    // at them changes, as cleanup empties the folder after each row.
    QString source;
    QString target;

    // Writes the extract and builds it into `target` with the given options.
    bool build(const PbfWriter& extract, CSurfaceDbBuilder& builder)
    {
        // Writes to the path in the builder's own options and not to the member of this class, so
        // a test that changed the source still gets its extract in the right place.
        if (!extract.save(builder.options.source)) {
            qWarning() << "cannot write" << builder.options.source;
            return false;
        }
        return builder.build({}, nullptr);
    }

    // The defaults cut ways into chunks of 16 segments and pass a null rectangle, which selects
    // the whole extract.
    CSurfaceDbBuilder::options_t options(int chunkSize = 16, const QRectF& area = QRectF())
    {
        CSurfaceDbBuilder::options_t o;
        o.source = source;
        o.target = target;
        o.name = QStringLiteral("Testland");
        o.area = area;
        o.chunkSize = chunkSize;
        return o;
    }

    // Builds `ways` over the nodes they reference (all of them known).
    content_t buildWays(const QList<PbfWay>& ways, int chunkSize = 16, const QRectF& area = QRectF())
    {
        // Collects the referenced nodes so that no way has a gap. For ways 1-2-3 and 3-4 the list
        // is 1, 2, 3, 3, 4 before the duplicates go and 1, 2, 3, 4 afterwards.
        QList<qint64> ids;
        for (const PbfWay& way : ways) {
            ids += way.refs;
        }
        // std::unique removes only neighbours that are equal, so the ids have to be sorted first.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        CSurfaceDbBuilder builder(options(chunkSize, area));
        if (!build(PbfWriter().header().denseNodes(nodesFor(ids)).ways(ways), builder)) {
            // The helper returns a value and cannot use the QtTest macros that leave a void
            // function. It prints the cause and hands back an empty result, which the caller's
            // checks then reject.
            qWarning() << builder.error;
            return {};
        }
        return readDatabase(target);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        source = dir.filePath(QStringLiteral("test.osm.pbf"));
        target = dir.filePath(QStringLiteral("Testland.surface.sqlite"));
    }

    // Runs after every data row and not just after every test function. The folder is removed and
    // made again under the same path, so no old database, .part or .old file reaches the next row.
    // A test that mounts something in it must unmount before it returns.
    void cleanup()
    {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
    }

    // ---- chunks ---------------------------------------------------------

    void chunking_data()
    {
        QTest::addColumn<int>("nodes");
        QTest::addColumn<int>("chunkSize");
        // The chunk size counts segments and not nodes: a full chunk of size 16 holds 17 nodes,
        // and its last node is repeated as the first of the next chunk. The line is thus drawn
        // without a gap between chunks.
        QTest::addColumn<QList<int>>("firstNodes"); // index of each chunk's first node
        QTest::addColumn<QList<int>>("sizes");

        QTest::newRow("2 nodes") << 2 << 16 << QList<int>{0} << QList<int>{2};
        QTest::newRow("17 nodes, one full chunk") << 17 << 16 << QList<int>{0} << QList<int>{17};
        // 18 nodes make 17 segments. The first chunk takes nodes 0 to 16, the second the one
        // segment left, from node 16 to node 17.
        QTest::newRow("18 nodes") << 18 << 16 << QList<int>{0, 16} << QList<int>{17, 2};
        // 33 nodes make 32 segments, exactly two full chunks. A third chunk holding nothing but
        // the last node would be wrong.
        QTest::newRow("33 nodes") << 33 << 16 << QList<int>{0, 16} << QList<int>{17, 17};
        QTest::newRow("34 nodes") << 34 << 16 << QList<int>{0, 16, 32} << QList<int>{17, 17, 2};
        QTest::newRow("chunk size 1") << 4 << 1 << QList<int>{0, 1, 2} << QList<int>{2, 2, 2};
        // 8 nodes make 7 segments, split 3, 3 and 1, which is 4, 4 and 2 nodes.
        QTest::newRow("chunk size 3") << 8 << 3 << QList<int>{0, 3, 6} << QList<int>{4, 4, 2};
        QTest::newRow("chunk size beyond the way") << 5 << 100 << QList<int>{0} << QList<int>{5};
    }

    void chunking()
    {
        QFETCH(int, nodes);
        QFETCH(int, chunkSize);
        QFETCH(QList<int>, firstNodes);
        QFETCH(QList<int>, sizes);

        const QList<qint64> refs = range(1, nodes);
        const content_t db = buildWays({highway(77, refs)}, chunkSize);
        QCOMPARE(db.chunks.size(), firstNodes.size());
        for (qsizetype c = 0; c < db.chunks.size(); ++c) {
            const chunkRow_t& chunk = db.chunks.at(c);
            // Chunk ids count from 1 without gaps in the order of writing.
            QCOMPARE(chunk.id, c + 1);
            QCOMPARE(chunk.way, 77);
            QCOMPARE(chunk.nodes, locations(refs.mid(firstNodes.at(c), sizes.at(c))));
        }
        QCOMPARE(db.metaValue("chunks"), QString::number(firstNodes.size()));
    }

    void runsSplitAtUnknownNodes_data()
    {
        QTest::addColumn<QList<qint64>>("refs");
        QTest::addColumn<QList<qint64>>("missing");
        // The expected runs: stretches of consecutive known nodes that have at least two members.
        // A single known node has no segment to draw and yields no run.
        QTest::addColumn<QList<QList<qint64>>>("runs");

        const QList<qint64> six = range(1, 6);
        QTest::newRow("all known") << six << QList<qint64>{} << QList<QList<qint64>>{six};
        QTest::newRow("third missing") << six << QList<qint64>{3} << QList<QList<qint64>>{{1, 2}, {4, 5, 6}};
        QTest::newRow("first missing") << six << QList<qint64>{1} << QList<QList<qint64>>{{2, 3, 4, 5, 6}};
        // Node 1 is known but stands alone before the gap, so it is lost together with node 2.
        QTest::newRow("second missing drops the first") << six << QList<qint64>{2} << QList<QList<qint64>>{{3, 4, 5, 6}};
        QTest::newRow("last missing") << six << QList<qint64>{6} << QList<QList<qint64>>{{1, 2, 3, 4, 5}};
        // With 2 and 4 missing, nodes 1 and 3 are each alone. Only 5 and 6 still form a run.
        QTest::newRow("single nodes between gaps") << six << QList<qint64>{2, 4} << QList<QList<qint64>>{{5, 6}};
        QTest::newRow("all missing") << six << six << QList<QList<qint64>>{};
        // The first node comes back as the last. Both references have to survive, or the loop
        // would be written open.
        QTest::newRow("closed way") << QList<qint64>{1, 2, 3, 1} << QList<qint64>{} << QList<QList<qint64>>{{1, 2, 3, 1}};
        // Node 1 is dropped as a single node, and nodes 3 to 20 remain, a run of 18. It takes two
        // chunks: 3 to 19, then 19 to 20. Chunk borders are therefore counted from the start of
        // the run and not of the way.
        QTest::newRow("long run after a gap") << range(1, 20) << QList<qint64>{2} << QList<QList<qint64>>{range(3, 18)};
    }

    // Way 10 loses its unknown nodes; way 20 always stays, so the build succeeds.
    void runsSplitAtUnknownNodes()
    {
        QFETCH(QList<qint64>, refs);
        QFETCH(QList<qint64>, missing);
        QFETCH(QList<QList<qint64>>, runs);

        // Nodes 100 and 101 belong to way 20 and lie outside the refs used in the table, so no row
        // can take them away. Without a way that gets written, the row with all nodes missing
        // would end in an error and leave no database to look at.
        QList<qint64> known{100, 101};
        for (qint64 id : refs) {
            if (!missing.contains(id) && !known.contains(id)) {
                known.append(id);
            }
        }
        std::sort(known.begin(), known.end());
        CSurfaceDbBuilder builder(options());
        QVERIFY2(
            build(PbfWriter().header().denseNodes(nodesFor(known)).ways({highway(10, refs, "track"), highway(20, {100, 101})}), builder),
            qPrintable(builder.error));
        const content_t db = readDatabase(target);

        QList<coordinates_t> expected;
        // Starts with the two nodes of way 20. A node that two chunks share is counted once, so a
        // run of 18 nodes adds 18 though its chunks hold 19. A closed way counts its repeated node
        // twice.
        qint64 nodesInRuns = 2;
        for (const QList<qint64>& run : runs) {
            // a run of more than 17 nodes continues in a chunk that starts with its 17th node
            for (qsizetype start = 0; start < run.size() - 1; start += 16) {
                // The loop stops before the last node of the run. With 17 nodes only start 0 is
                // taken, since 16 is not below 16; with 18 nodes start 16 follows and gives the
                // last two nodes.
                expected.append(locations(run.mid(start, 17)));
            }
            nodesInRuns += run.size();
        }
        expected.append(locations({100, 101}));
        QList<coordinates_t> actual;
        for (const chunkRow_t& chunk : db.chunks) {
            actual.append(chunk.nodes);
        }
        QCOMPARE(actual, expected);
        // A way counts as written only if at least one run of it was. Way 10 drops out of the
        // count when none of its nodes can be joined, way 20 always stays in.
        QCOMPARE(builder.waysWritten, runs.isEmpty() ? 1 : 2);
        QCOMPARE(builder.nodesWritten, nodesInRuns);
        QCOMPARE(builder.chunksWritten, expected.size());
        // the tag row of way 10 exists whether or not the way got a chunk
        QCOMPARE(builder.tagsWritten, 2);
        QCOMPARE(db.tags.size(), 2);
        QCOMPARE(db.metaValue("ways"), QString::number(builder.waysWritten));
    }

    // Ways are written by ascending signed id, whatever their order in the extract, and equal ids
    // keep the order they had there.
    void wayOrder_data()
    {
        QTest::addColumn<QList<qint64>>("fileOrder");
        QTest::addColumn<QList<int>>("writtenOrder"); // positions in the file

        QTest::newRow("ascending") << QList<qint64>{1, 2, 3} << QList<int>{0, 1, 2};
        QTest::newRow("descending") << QList<qint64>{3, 2, 1} << QList<int>{2, 1, 0};
        // The ids 30, 10, 30, 20 stand at positions 0 to 3. Sorted, 10 comes from position 1, 20
        // from 3, then the two 30s from 0 and 2 in file order. An unstable sort could swap those
        // two.
        QTest::newRow("duplicate ids keep file order") << QList<qint64>{30, 10, 30, 20} << QList<int>{1, 3, 0, 2};
        QTest::newRow("negative ids") << QList<qint64>{5, -7, 0} << QList<int>{1, 2, 0};
    }

    void wayOrder()
    {
        QFETCH(QList<qint64>, fileOrder);
        QFETCH(QList<int>, writtenOrder);

        // Way at file position i runs over nodes 10i+1 and 10i+2.
        QList<PbfWay> ways;
        // The nodes are derived from the position and not from the id, so two ways with the same
        // id can still be told apart. The way at position 2, for example, has nodes 21 and 22.
        for (qsizetype i = 0; i < fileOrder.size(); ++i) {
            ways.append(highway(fileOrder.at(i), {10 * i + 1, 10 * i + 2}));
        }
        const content_t db = buildWays(ways);
        QCOMPARE(db.chunks.size(), writtenOrder.size());
        for (qsizetype c = 0; c < writtenOrder.size(); ++c) {
            const qint64 position = writtenOrder.at(c);
            QCOMPARE(db.chunks.at(c).way, fileOrder.at(position));
            QCOMPARE(db.chunks.at(c).nodes, locations({10 * position + 1, 10 * position + 2}));
        }
        // Ways with the same id are neither merged nor dropped: the row with id 30 twice expects a
        // count of 4.
        QCOMPARE(db.metaValue("ways"), QString::number(fileOrder.size()));
    }

    void nodeOrder_data()
    {
        QTest::addColumn<QList<PbfNode>>("nodes");
        QTest::addColumn<coordinates_t>("expected");

        // The node order in the extract must not matter: the chunk follows the refs of the way,
        // which all rows of this table share.
        const QList<qint64> ids{3, 9, 12, 40, 41};
        QList<PbfNode> descending = nodesFor(ids);
        std::reverse(descending.begin(), descending.end());
        QTest::newRow("ascending") << nodesFor(ids) << locations(ids);
        QTest::newRow("descending") << descending << locations(ids);
        QTest::newRow("shuffled") << nodesFor({12, 3, 41, 9, 40}) << locations(ids);
        // Nodes that no way refers to lie before, between and after the needed ones. They must be
        // skipped without shifting the locations of the others.
        QTest::newRow("unneeded nodes between") << nodesFor({1, 2, 3, 5, 9, 10, 12, 13, 40, 41, 50}) << locations(ids);
        QList<PbfNode> moved = nodesFor(ids);
        // Node 12 is now in the extract twice, the second time after node 41. It breaks the
        // ascending order too, so the row covers sorting and duplicates together: the location 5,
        // 6 must win over the one read earlier.
        moved.append({12, 5, 6});
        QTest::newRow("a later node with the same id wins")
            << moved << coordinates_t{location(3), location(9), {5, 6}, location(40), location(41)};
    }

    void nodeOrder()
    {
        QFETCH(QList<PbfNode>, nodes);
        QFETCH(coordinates_t, expected);

        CSurfaceDbBuilder builder(options());
        QVERIFY2(build(PbfWriter().header().nodes(nodes).ways({highway(1, {3, 9, 12, 40, 41})}), builder), qPrintable(builder.error));
        const content_t db = readDatabase(target);
        QCOMPARE(db.chunks.size(), 1);
        QCOMPARE(db.chunks.at(0).nodes, expected);
    }

    // The node ids are sorted and looked up by their bits, with a shortcut
    // for ids close together: every spread and sign must find every node.
    void nodeIdSpread_data()
    {
        QTest::addColumn<QList<qint64>>("ids");

        QTest::newRow("dense") << range(1, 16);
        QTest::newRow("negative") << QList<qint64>{-5, -3, -2, 7, 1, -5};
        // The ids lie on both sides of 64 and 128, where one word of 64 ends and the next begins:
        // 63 and 64, 127 and 128. Id 64 is referenced twice, and both places must get the same
        // location.
        QTest::newRow("close, on both sides of words of 64") << QList<qint64>{130, 3, 64, 63, 199, 0, 65, 128, 127, 191, 64};
        QTest::newRow("far apart") << QList<qint64>{1, 1000000000000, 17, 4000000000, 99999999999, 1};
        // The distance between the smallest and the largest id does not fit a qint64, so a lookup
        // that subtracts ids as signed numbers would overflow here.
        QTest::newRow("both ends of the range")
            << QList<qint64>{std::numeric_limits<qint64>::min(), -1, 0, std::numeric_limits<qint64>::max(), 12345678901234};
    }

    void nodeIdSpread()
    {
        QFETCH(QList<qint64>, ids);

        // Each distinct id gets a location of its own; a repeated ref repeats it.
        QHash<qint64, QPair<int, int>> at;
        QList<PbfNode> nodes;
        coordinates_t expected;
        for (qint64 id : ids) {
            if (!at.contains(id)) {
                // The number of ids seen before this one, read before the insertion. The first id
                // gets 1 and -2, the second 1001 and -2002, so locations stay small and distinct
                // even for ids at the ends of the 64-bit range.
                const int i = int(at.size());
                at.insert(id, {i * 1000 + 1, -i * 2000 - 2});
                nodes.append({id, at[id].first, at[id].second});
            }
            expected.append(at[id]);
        }
        // The nodes come in the opposite order of their first use, so a lookup that worked only
        // because file order and ref order agree would fail.
        std::reverse(nodes.begin(), nodes.end());

        CSurfaceDbBuilder builder(options());
        QVERIFY2(build(PbfWriter().header().nodes(nodes).ways({highway(1, ids)}), builder), qPrintable(builder.error));
        const content_t db = readDatabase(target);
        QCOMPARE(db.chunks.size(), 1);
        QCOMPARE(db.chunks.at(0).nodes, expected);
        // Counts references and not distinct nodes: the row of negative ids expects 6, though -5
        // occurs in it twice.
        QCOMPARE(builder.nodesWritten, qint64(ids.size()));
    }

    // ---- tags -----------------------------------------------------------

    void tags_data()
    {
        using tags_t = QList<QPair<QByteArray, QByteArray>>;
        QTest::addColumn<QList<tags_t>>("wayTags");
        QTest::addColumn<QList<QStringList>>("rows");
        // Separate from the rows, because it shows which way points to which tag id. A dropped way
        // is marked -1 and must have neither a tag row nor a chunk.
        QTest::addColumn<QList<int>>("wayTagIds"); // tag id of each way in file order, -1 if dropped

        const QString null = QStringLiteral("<null>");
        // Ids are given at the first appearance of a combination, starting at 0. The third way has
        // the tags of the first in another order and must still get id 0.
        QTest::newRow("equal tags share an id")
            << QList<tags_t>{{{"highway", "track"}, {"tracktype", "grade2"}},
                             {{"highway", "path"}},
                             {{"tracktype", "grade2"}, {"highway", "track"}}}
            << QList<QStringList>{{"0", "track", null, "grade2", null}, {"1", "path", null, null, null}} << QList<int>{0, 1, 0};
        // For sharing, an absent value and an empty one count as equal. The row keeps the form of
        // the way that came first: NULL here, the empty string in the next case. Which one is
        // stored thus depends on the order in the extract.
        QTest::newRow("absent first, then empty") << QList<tags_t>{{{"highway", "service"}}, {{"highway", "service"}, {"surface", ""}}}
                                                  << QList<QStringList>{{"0", "service", null, null, null}} << QList<int>{0, 0};
        QTest::newRow("empty first, then absent") << QList<tags_t>{{{"highway", "service"}, {"surface", ""}}, {{"highway", "service"}}}
                                                  << QList<QStringList>{{"0", "service", "", null, null}} << QList<int>{0, 0};
        QTest::newRow("values differ in case") << QList<tags_t>{{{"highway", "footway"}, {"surface", "Gravel"}},
                                                                {{"highway", "footway"}, {"surface", "gravel"}}}
                                               << QList<QStringList>{{"0", "footway", "Gravel", null, null},
                                                                     {"1", "footway", "gravel", null, null}}
                                               << QList<int>{0, 1};
        // Keys are matched exactly, so the capitalized Surface is a foreign key like name and must
        // not overwrite the real one. The values come out in column order, whatever their order in
        // the way.
        QTest::newRow("all four tags, others ignored")
            << QList<tags_t>{{{"name", "Main"},
                              {"footway", "sidewalk"},
                              {"highway", "footway"},
                              {"surface", "paving_stones"},
                              {"tracktype", "grade1"},
                              {"Surface", "x"}}}
            << QList<QStringList>{{"0", "footway", "paving_stones", "grade1", "sidewalk"}} << QList<int>{0};
        // What decides is the presence of the highway key, not its value. A test for an empty
        // string in place of an absent key would lose this way.
        QTest::newRow("empty highway value is kept")
            << QList<tags_t>{{{"highway", ""}}} << QList<QStringList>{{"0", "", null, null, null}} << QList<int>{0};
        QTest::newRow("a later duplicate key wins") << QList<tags_t>{{{"highway", "primary"}, {"surface", "sand"}, {"surface", "asphalt"}}}
                                                    << QList<QStringList>{{"0", "primary", "asphalt", null, null}} << QList<int>{0};
        // Neither a surface alone nor a Highway key in another case makes a road. The ways dropped
        // must not use up an id: the third way still gets 0.
        QTest::newRow("no highway, not kept") << QList<tags_t>{{{"surface", "asphalt"}},
                                                               {{"Highway", "primary"}},
                                                               {{"highway", "cycleway"}}}
                                              << QList<QStringList>{{"0", "cycleway", null, null, null}} << QList<int>{-1, -1, 0};
        QTest::newRow("UTF-8 values") << QList<tags_t>{{{"highway", "track"}, {"surface", "gr\xc3\xa4s"}}}
                                      << QList<QStringList>{{"0", "track", QStringLiteral("gr\u00e4s"), null, null}} << QList<int>{0};
    }

    void tags()
    {
        using tags_t = QList<QPair<QByteArray, QByteArray>>;
        QFETCH(QList<tags_t>, wayTags);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QList<int>, wayTagIds);

        // Ways get descending ids, so the writing order differs from the
        // file order in which tag ids are given.
        QList<PbfWay> ways;
        // With three ways the ids are 100, 99 and 98, so the last way of the file is written
        // first. Each way has two nodes of its own, for instance 3 and 4 at position 1, and so
        // yields exactly one chunk.
        for (qsizetype i = 0; i < wayTags.size(); ++i) {
            ways.append({100 - i, {2 * i + 1, 2 * i + 2}, wayTags.at(i)});
        }
        const content_t db = buildWays(ways);
        QCOMPARE(db.tags, rows);
        QList<int> expected;
        // Walks backwards because the chunks are stored by ascending way id, the reverse of the
        // file order. Dropped ways have no chunk and are left out.
        for (qsizetype i = wayTags.size() - 1; i >= 0; --i) {
            if (wayTagIds.at(i) >= 0) {
                expected.append(wayTagIds.at(i));
            }
        }
        QList<int> actual;
        for (const chunkRow_t& chunk : db.chunks) {
            actual.append(chunk.tag);
        }
        QCOMPARE(actual, expected);
    }

    // A way with a single reference is turned away before its tags are recorded, so no row for
    // steps appears. This differs from a way whose nodes are merely unknown: that one keeps its
    // tag row, as runsSplitAtUnknownNodes expects.
    void singleNodeWayIsNotKept()
    {
        CSurfaceDbBuilder builder(options());
        QVERIFY(build(PbfWriter().header().denseNodes(nodesFor({1, 2, 3})).ways({{5, {1}, {{"highway", "steps"}}}, highway(6, {2, 3})}),
                      builder));
        const content_t db = readDatabase(target);
        QCOMPARE(builder.tagsWritten, 1);
        QCOMPARE(db.tags.size(), 1);
        QCOMPARE(db.tags.at(0).at(1), QStringLiteral("residential"));
        QCOMPARE(db.chunks.size(), 1);
        QCOMPARE(db.chunks.at(0).way, 6);
    }

    // ---- clipping ---------------------------------------------------------

    void area_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<QList<qint64>>("writtenWays");

        // Way 1 runs over nodes 1-3, way 2 over nodes 20-22, way 3 over 40-41;
        // node n lies at latitude n*1e-4 + 7e-7, longitude -n*2e-4 - 3e-7.
        const auto box = [](double south, double north, double west, double east) {
            // In the rectangle x is the longitude and y the latitude, both in degrees. South goes
            // in as the top and north as the bottom, which keeps the height positive; the other
            // way round the rectangle would count as invalid.
            return QRectF(QPointF(west, south), QPointF(east, north));
        };
        QTest::newRow("no area") << QRectF() << QList<qint64>{1, 2, 3};
        // West equals east, so the rectangle has no extent. It is taken as no restriction, and all
        // three ways are written.
        QTest::newRow("zero width is no area") << box(0, 1, -0.0002, -0.0002) << QList<qint64>{1, 2, 3};
        // Only node 1, at 0.0001007 and -0.0002003, lies in the box; node 2 at 0.0002007 is
        // already north of it. One node inside is enough to select the way, and all its nodes are
        // written.
        QTest::newRow("one node of way 1 inside") << box(0.00005, 0.00015, -0.00025, -0.00015) << QList<qint64>{1};
        // The southern edge is exactly the latitude of node 20, 0.0020007. The edge counts as
        // inside; nodes 21 and 22 lie west of the box and could not select the way in its place.
        QTest::newRow("node exactly on the edge") << box(0.0020007, 0.003, -0.0041, -0.0039) << QList<qint64>{2};
        QTest::newRow("nothing inside: no roads") << box(1, 2, 1, 2) << QList<qint64>{};
        QTest::newRow("around ways 2 and 3") << box(0.0019, 0.0042, -0.0083, -0.0039) << QList<qint64>{2, 3};
    }

    void area()
    {
        QFETCH(QRectF, area);
        QFETCH(QList<qint64>, writtenWays);

        CSurfaceDbBuilder builder(options(16, area));
        const bool built = build(PbfWriter()
                                     .header()
                                     .denseNodes(nodesFor({1, 2, 3, 20, 21, 22, 40, 41}))
                                     .ways({highway(1, {1, 2, 3}), highway(2, {20, 21, 22}), highway(3, {40, 41})}),
                                 builder);
        // An area without roads is an error and not an empty database. The message is the same as
        // for an extract that holds no roads at all.
        if (writtenWays.isEmpty()) {
            QVERIFY(!built);
            QCOMPARE(builder.error, QStringLiteral("No roads or paths found in test.osm.pbf."));
            return;
        }
        QVERIFY2(built, qPrintable(builder.error));
        const content_t db = readDatabase(target);
        QList<qint64> ways;
        QList<qint64> nodeIds;
        for (const chunkRow_t& chunk : db.chunks) {
            ways.append(chunk.way);
        }
        QCOMPARE(ways, writtenWays);
        // whole runs are written, so the meta box reaches beyond the area
        const QMap<qint64, QList<qint64>> wayNodes{{1, {1, 2, 3}}, {2, {20, 21, 22}}, {3, {40, 41}}};
        // Each way is short enough for a single chunk, so the position of the way in the list is
        // also that of its chunk.
        for (qint64 way : writtenWays) {
            QCOMPARE(db.chunks.at(ways.indexOf(way)).nodes, locations(wayNodes.value(way)));
            nodeIds += wayNodes.value(way);
        }
        // Latitude grows with the node id and the ways are listed in ascending order, so the first
        // id gives the southern bound and the last the northern one.
        QCOMPARE(db.metaValue("minLat"), QString::number(location(nodeIds.first()).first / 1e7, 'f', 7));
        QCOMPARE(db.metaValue("maxLat"), QString::number(location(nodeIds.last()).first / 1e7, 'f', 7));
        QCOMPARE(builder.nodesWritten, nodeIds.size());
    }

    // ---- meta ---------------------------------------------------------------

    void meta_data()
    {
        QTest::addColumn<QList<PbfNode>>("nodes");
        QTest::addColumn<qint64>("timestamp");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("box"); // minLat, maxLat, minLon, maxLon

        // Latitude rises from the first node to the second while longitude falls. A box built by
        // taking one node for the minimum and the other for the maximum would fail.
        QTest::newRow("Brussels") << QList<PbfNode>{{1, 508503000, 43517000}, {2, 508504000, 43516000}} << qint64(1700000000)
                                  << QStringLiteral("Belgium") << QStringList{"50.8503000", "50.8504000", "4.3516000", "4.3517000"};
        // Values between -1 and 0 degrees have a whole part of zero, where the sign is easily lost
        // if whole part and fraction are formatted separately: -5000000 must give -0.5000000 and
        // -1 must give -0.0000001. An extract without a timestamp is recorded as 0, an empty name
        // as an empty value.
        QTest::newRow("negative half degree, no timestamp") << QList<PbfNode>{{1, -5000000, -1234567}, {2, -1, 1}} << qint64(0) << QString()
                                                            << QStringList{"-0.5000000", "-0.0000001", "-0.1234567", "0.0000001"};
        // The extreme coordinates in E7 still fit a 32-bit int: 180 degrees are 1800000000, below
        // the limit of 2147483647.
        QTest::newRow("the corners of the world")
            << QList<PbfNode>{{1, -900000000, -1800000000}, {2, 900000000, 1800000000}} << qint64(1) << QStringLiteral("W\u00f6rld")
            << QStringList{"-90.0000000", "90.0000000", "-180.0000000", "180.0000000"};
    }

    void meta()
    {
        QFETCH(QList<PbfNode>, nodes);
        QFETCH(qint64, timestamp);
        QFETCH(QString, name);
        QFETCH(QStringList, box);

        PbfHeader header;
        header.replicationTimestamp = timestamp;
        CSurfaceDbBuilder::options_t o = options();
        o.name = name;
        CSurfaceDbBuilder builder(o);
        QVERIFY2(build(PbfWriter().header(header).denseNodes(nodes).ways({highway(9, {1, 2})}), builder), qPrintable(builder.error));
        const content_t db = readDatabase(target);

        QStringList keys;
        for (const auto& row : db.meta) {
            keys.append(row.first);
        }
        QCOMPARE(keys, (QStringList{"schema", "name", "source", "osmTimestamp", "created", "minLat", "maxLat", "minLon", "maxLon", "ways",
                                    "chunks"}));
        QCOMPARE(db.metaValue("schema"), QStringLiteral("1"));
        QCOMPARE(db.metaValue("name"), name);
        // Only the file name goes into the database, without the folder it was read from.
        QCOMPARE(db.metaValue("source"), QStringLiteral("test.osm.pbf"));
        QCOMPARE(db.metaValue("osmTimestamp"), QString::number(timestamp));
        const QDateTime created = QDateTime::fromString(db.metaValue("created"), Qt::ISODate);
        QVERIFY(
            QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$")).match(db.metaValue("created")).hasMatch());
        // Compares in UTC with a margin of a minute, as some time passes between the build and
        // this line. A local time written with the letter Z would be off by the zone's offset and
        // fail wherever that is not zero.
        QVERIFY(qAbs(created.secsTo(QDateTime::currentDateTimeUtc())) < 60);
        QCOMPARE((QStringList{db.metaValue("minLat"), db.metaValue("maxLat"), db.metaValue("minLon"), db.metaValue("maxLon")}), box);
        QCOMPARE(db.metaValue("ways"), QStringLiteral("1"));
        QCOMPARE(db.metaValue("chunks"), QStringLiteral("1"));
        QCOMPARE(db.chunks.at(0).nodes, (coordinates_t{{nodes.at(0).lat, nodes.at(0).lon}, {nodes.at(1).lat, nodes.at(1).lon}}));
    }

    // The blob layout, byte for byte, with the R-tree box beside it.
    void blobAndIndexBytes()
    {
        // The second node sits on the northern and the western limit of the world, so the index
        // bounds there can be checked for equality.
        CSurfaceDbBuilder builder(options());
        QVERIFY(build(PbfWriter().header().denseNodes({{1, 508503000, 43517000}, {2, 900000000, -1800000000}}).ways({highway(4, {1, 2})}),
                      builder));
        const QString name = QStringLiteral("bytes");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(target);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT nodes FROM chunks")) && q.next());
            // The raw bytes are compared and not the output of decodeBlob. A change in the order,
            // width or byte order of the values would alter writing and reading alike and pass the
            // other tests, yet make existing databases unreadable.
            QCOMPARE(q.value(0).toByteArray().toHex(), QByteArray("d8234f1e4804980200e9a435002eb694"));
            QVERIFY(q.exec(QStringLiteral("SELECT id, minLat, maxLat, minLon, maxLon FROM chunk_index")) && q.next());
            QCOMPARE(q.value(0).toLongLong(), 1);
            // float bounds, rounded outward around the exact box
            QVERIFY(q.value(1).toDouble() <= 50.8503 && q.value(1).toDouble() > 50.8502);
            // 90 and -180 can be held exactly in a float, so rounding must leave them alone.
            // 50.8503 and 4.3517 cannot, and are therefore tested against a narrow range.
            QCOMPARE(q.value(2).toDouble(), 90.0);
            QCOMPARE(q.value(3).toDouble(), -180.0);
            QVERIFY(q.value(4).toDouble() >= 4.3517 && q.value(4).toDouble() < 4.3518);
            // SQLite's own check of the R-tree tables, which answers ok if their structure is
            // consistent.
            QVERIFY(q.exec(QStringLiteral("SELECT rtreecheck('chunk_index')")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        }
        QSqlDatabase::removeDatabase(name);
    }

    // ---- progress and cancellation ---------------------------------------

    void progress()
    {
        // Two data blobs of ways, then one of nodes: the reading fractions
        // follow the file offsets where the blobs end.
        PbfWriter extract;
        // The sizes taken after each step are the file offsets at which the blobs end. They stay
        // valid because later content is only appended.
        extract.header();
        extract.ways({highway(1, {1, 2})});
        const qint64 firstWays = extract.bytes().size();
        extract.ways({highway(2, {2, 3})});
        const qint64 secondWays = extract.bytes().size();
        extract.denseNodes(nodesFor({1, 2, 3}));
        const double size = extract.bytes().size();

        QList<QPair<double, QString>> calls;
        CSurfaceDbBuilder builder(options());
        QVERIFY(extract.save(source));
        QVERIFY(builder.build([&](double fraction, const QString& message) { calls.append({fraction, message}); }, nullptr));

        const QString ways = QStringLiteral("Reading ways...");
        const QString nodes = QStringLiteral("Reading node locations...");
        const QString writing = QStringLiteral("Writing database...");
        // Reading ways covers 0 to 0.4, reading nodes 0.4 to 0.8, and the rest is writing. Each
        // pass goes over the whole file and reports once at its start and once per data blob; the
        // header blob brings no report of its own. The last blob ends at the file size, which
        // closes the first pass at 0.4 and the second at 0.8.
        const QList<QPair<double, QString>> expected{{0.0, ways},
                                                     {0.4 * firstWays / size, ways},
                                                     {0.4 * secondWays / size, ways},
                                                     {0.4 * size / size, ways},
                                                     {0.4, nodes},
                                                     {0.4 + 0.4 * firstWays / size, nodes},
                                                     {0.4 + 0.4 * secondWays / size, nodes},
                                                     {0.4 + 0.4 * size / size, nodes},
                                                     {0.8, writing},
                                                     {0.8, writing},
                                                     {1.0, QStringLiteral("Done.")}};
        // The lists are compared with ==, without tolerance for the doubles. The expressions above
        // must therefore give bit for bit the values the builder computes; regrouping the factors
        // on either side may break the test.
        QCOMPARE(calls, expected);
    }

    void cancel_data()
    {
        QTest::addColumn<QString>("raiseAt"); // message of the progress call that raises the flag; empty: before the build
        QTest::addColumn<bool>("withProgress");

        QTest::newRow("before the build") << QString() << true;
        QTest::newRow("before the build, no progress callable") << QString() << false;
        QTest::newRow("reading ways") << QStringLiteral("Reading ways...") << true;
        QTest::newRow("reading nodes") << QStringLiteral("Reading node locations...") << true;
        QTest::newRow("writing") << QStringLiteral("Writing database...") << true;
    }

    void cancel()
    {
        QFETCH(QString, raiseAt);
        QFETCH(bool, withProgress);

        // Plain text is enough as the old database, since the test only needs to recognize its
        // bytes after the canceled build.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old database") > 0);
        old.close();

        // With no message given the flag is up from the start. The comparison in the callback then
        // never matches, as no report has an empty text.
        std::atomic<bool> flag = raiseAt.isEmpty();
        QStringList messages;
        const CSurfaceDbBuilder::progress_f progress = [&](double, const QString& message) {
            messages.append(message);
            if (message == raiseAt) {
                flag = true;
            }
        };
        CSurfaceDbBuilder builder(options());
        QVERIFY(PbfWriter().header().denseNodes(nodesFor({1, 2})).ways({highway(1, {1, 2})}).save(source));
        QVERIFY(!builder.build(withProgress ? progress : CSurfaceDbBuilder::progress_f(), &flag));
        QCOMPARE(builder.error, QStringLiteral("Canceled."));
        QCOMPARE(fileBytes(target), QByteArray("old database"));
        QVERIFY(!QFile::exists(target + ".part"));
        QVERIFY(!messages.contains(QStringLiteral("Done.")));
        if (!raiseAt.isEmpty()) {
            // the phase after the one that was canceled never starts
            const QStringList phases{"Reading ways...", "Reading node locations...", "Writing database...", "Done."};
            // For a cancel while reading ways, the index is 0 and the message that must not appear
            // is the one at 1, for reading node locations. The last phase a row names is writing,
            // so the index stays within the list.
            QVERIFY(!messages.contains(phases.at(phases.indexOf(raiseAt) + 1)));
        }
    }

    // The writing loop looks at the flag every 16384 ways; the counters keep
    // what was written before it stopped.
    void cancelDuringWritingTakesEffectAtTheNextCheck()
    {
        // One way more than the interval: the loop checks before way 0 and before way 16384, and
        // exactly one way is left when the second check stops it.
        QList<PbfWay> ways;
        for (qint64 i = 0; i < 16385; ++i) {
            ways.append(highway(i + 1, {1, 2}));
        }
        std::atomic<bool> flag = false;
        int writingReports = 0;
        CSurfaceDbBuilder builder(options());
        QVERIFY(PbfWriter().header().denseNodes(nodesFor({1, 2})).ways(ways).save(source));
        // The second report of the phase comes from the loop's check before way 0.
        const bool built = builder.build(
            [&](double, const QString& message) {
                if (message == QStringLiteral("Writing database...") && ++writingReports == 2) {
                    flag = true;
                }
            },
            &flag);
        QVERIFY(!built);
        QCOMPARE(builder.error, QStringLiteral("Canceled."));
        // The flag goes up during the report made at way 0, after that check has already looked at
        // it. Ways 0 to 16383 are therefore written before it is seen, each with one chunk.
        QCOMPARE(builder.waysWritten, 16384);
        QCOMPARE(builder.chunksWritten, 16384);
        QVERIFY(!QFile::exists(target));
        QVERIFY(!QFile::exists(target + ".part"));
    }

    // ---- failures ----------------------------------------------------------

    void failures_data()
    {
        QTest::addColumn<failureSetup_f>("setUp");
        QTest::addColumn<QString>("error"); // exact, or a regular expression when it starts with ^

        // Error texts may contain %1 for the target, %2 for the source and %3 for the target's
        // folder. They are filled in by failures() only after the set-up ran, because many set-ups
        // change these paths.
        const auto row = [](const char* name, const char* error, failureSetup_f setUp) { QTest::newRow(name) << setUp << QString(error); };
        row("missing source", "Failed to read %2: No such file or directory",
            [](failure_t& f) { return f.noSource(f.path("absent.osm.pbf")); });
        row("source is a directory", "The source %2 is not a regular file.", [](failure_t& f) { return f.noSource(f.dir); });
        // Opened for reading, a FIFO without a writer would block the build for good.
        row("source is a FIFO", "The source %2 is not a regular file.",
            [](failure_t& f) { return f.noSource(f.o.source) && ::mkfifo(QFile::encodeName(f.o.source).constData(), 0600) == 0; });
        row("source is a device", "The source %2 is not a regular file.", [](failure_t& f) { return f.noSource("/dev/zero"); });
        row("target is empty", "No target file given.", [](failure_t& f) { return f.newTarget(QString()); });
        // The good extract is thrown away first. The offset and the detail of the message depend
        // on the parser, so the row asks only for their form.
        row("not a PBF file", "^Broken PBF file at offset \\d+: .+", [](failure_t& f) {
            f.extract = PbfWriter();
            f.extract.append("<?xml version='1.0'?><osm/>");
            return true;
        });
        row("no highway ways", "No roads or paths found in test.osm.pbf.", [](failure_t& f) {
            f.extract = PbfWriter();
            f.extract.header().denseNodes(nodesFor({1, 2})).ways({{1, {1, 2}, {{"surface", "asphalt"}}}});
            return true;
        });
        // The road is there, but its nodes 1 and 2 are not in the extract, which holds 3 and 4.
        // Without a single chunk the build ends like one without roads.
        row("no node locations", "No roads or paths found in test.osm.pbf.", [](failure_t& f) {
            f.extract = PbfWriter();
            f.extract.header().denseNodes(nodesFor({3, 4})).ways({highway(1, {1, 2})});
            return true;
        });
        row("target directory missing", "Cannot write into the folder %3 of the target: No such file or directory",
            [](failure_t& f) { return f.newTarget(f.path("absent/x.surface.sqlite")); });
        row("target directory read-only", "^Cannot write into the folder .+/ro of the target: .+", [](failure_t& f) {
            if (!f.newTarget(f.path("ro/x.surface.sqlite")) || !QDir().mkpath(f.path("ro"))) {
                return false;
            }
            // Root writes into any folder of a writable file system.
            if (::geteuid() != 0) {
                // Reading and entering stay allowed and only writing is taken away. The folder can
                // still be deleted by cleanup because it is empty and its parent is writable.
                return QFile::setPermissions(f.path("ro"), QFile::ReadOwner | QFile::ExeOwner);
            }
            if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "ro,size=16k", "tmpfs", f.path("ro")}) == 0) {
                // Recorded only after the mount succeeded, so that the clean-up does not unmount
                // something that was never mounted.
                f.mountPoint = f.path("ro");
            } else {
                f.skip = "cannot mount a read-only file system here";
            }
            return true;
        });
        // not even root may create files here
        row("target directory not writable", "^.+", [](failure_t& f) { return f.newTarget("/proc/brv-test.surface.sqlite"); });
        // Found only when the old target was to move aside, after both passes, once.
        row("backup is a directory", "The backup %1.old of the target is a directory.",
            [](failure_t& f) { return QDir().mkpath(f.o.target + ".old/keep"); });
        // Deleted on the way, once.
        row("backup is a FIFO", "The backup %1.old of the target is not a regular file.",
            [](failure_t& f) { return ::mkfifo(QFile::encodeName(f.o.target + ".old").constData(), 0600) == 0; });
        // The folder has content, so a rename could not put a file in its place and a plain delete
        // would fail as well. The builder has to recognize it by its kind.
        row("target is a directory", "The target %1 is a directory.",
            [](failure_t& f) { return f.newTarget(f.path("db")) && QDir().mkpath(f.o.target + "/keep"); });
        row("target is a link to a directory", "The target %1 is a directory.", [](failure_t& f) {
            return QDir().mkpath(f.path("db/keep")) && f.newTarget(f.o.target) && QFile::link(f.path("db"), f.o.target);
        });
        row("target is a FIFO", "The target %1 is not a regular file.",
            [](failure_t& f) { return f.newTarget(f.o.target) && ::mkfifo(QFile::encodeName(f.o.target).constData(), 0600) == 0; });
        row("target is a device", "The target %1 is not a regular file.", [](failure_t& f) {
            if (::mknod(QFile::encodeName(f.o.target).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
                f.skip = "cannot make a device node here";
            }
            return f.newTarget(f.o.target);
        });
        // If the check failed, the rename would replace the link, never the device.
        row("target is a link to a device", "The target %1 is not a regular file.",
            [](failure_t& f) { return f.newTarget(f.o.target) && QFile::link("/dev/null", f.o.target); });
        // The descriptor link shows no ordinary path as its target. What it stands for is known
        // only by following it, here to the writing end of a pipe.
        row("target is a descriptor link to a pipe", "The target %1 is not a regular file.",
            [](failure_t& f) { return ::pipe(f.pipeEnds) == 0 && f.newTarget(QStringLiteral("/proc/self/fd/%1").arg(f.pipeEnds[1])); });
        row("target is the source", "The target %1 would overwrite the source extract %2.",
            [](failure_t& f) { return f.newTarget(f.o.source); });
        // The folder sub has to exist, since the system resolves each part of the path before it
        // goes up again. The two spellings differ as text, so comparing strings would miss that
        // they name one file.
        row("target is the source, other spelling", "The target %1 would overwrite the source extract %2.",
            [](failure_t& f) { return f.newTarget(f.dir + "/./sub/../test.osm.pbf") && QDir().mkpath(f.path("sub")); });
        row("target is a link to the source", "The target %1 would overwrite the source extract %2.", [](failure_t& f) {
            f.link = [](const QString& source, const QString& target) { return QFile::link(source, target); };
            return f.newTarget(f.o.target);
        });
        row("target is a hard link to the source", "The target %1 would overwrite the source extract %2.", [](failure_t& f) {
            // A hard link can be made only to a file that exists, so the step is stored here and
            // carried out after the extract has been saved. The two names are equal in rank and
            // neither is a link to follow: only the identity of the file shows that they are one.
            f.link = [](const QString& source, const QString& target) {
                return ::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
            };
            return f.newTarget(f.o.target);
        });
        // The source is named test.osm.part, exactly the name the build would use for its
        // temporary file. Clearing away a stale .part would delete the extract. The next row does
        // the same with the name of the backup.
        row("temporary file is the source", "The target %1 would overwrite the source extract %2.", [](failure_t& f) {
            f.o.target = f.path("test.osm");
            f.o.source = f.o.target + ".part";
            return true;
        });
        row("backup is the source", "The target %1 would overwrite the source extract %2.", [](failure_t& f) {
            f.o.target = f.path("test.osm");
            f.o.source = f.o.target + ".old";
            return true;
        });
    }

    void failures()
    {
        QFETCH(failureSetup_f, setUp);
        QFETCH(QString, error);

        failure_t f{dir.path(), options(), PbfWriter()};
        // Runs on every way out of the function, including a failed check or a skip, both of which
        // return early. It also runs before cleanup, which could not remove a folder that is still
        // a mount point.
        const auto cleanUp = qScopeGuard([&f] {
            for (const int end : f.pipeEnds) {
                if (end >= 0) {
                    ::close(end);
                }
            }
            if (!f.mountPoint.isEmpty()) {
                QProcess::execute("umount", {f.mountPoint});
            }
        });
        // Prepared before the set-up, so that a case has to touch the extract only if it needs a
        // different one.
        f.extract.header().denseNodes(nodesFor({1, 2})).ways({highway(1, {1, 2})});
        QVERIFY(setUp(f));
        if (!f.skip.isEmpty()) {
            BRV_SKIP_UNLESS_CI(qPrintable(f.skip));
        }
        error.replace("%1", f.o.target).replace("%2", f.o.source).replace("%3", QFileInfo(f.o.target).absolutePath());
        // This must come before the link is made, which in some cases refers to the saved source.
        if (f.saveSource) {
            QVERIFY(f.extract.save(f.o.source));
        }
        if (f.link) {
            QVERIFY(f.link(f.o.source, f.o.target));
        }
        // Neither node is opened unless it is a plain file: a FIFO would block.
        const QString sourceNode = nodeAt(f.o.source);
        const QByteArray sourceBytes = f.saveSource ? fileBytes(f.o.source) : QByteArray();
        // Taken before the old database is written, and used only by cases that do without one.
        // The others compare content.
        const QString targetNode = nodeAt(f.o.target);
        const QByteArray oldTarget("old database");
        if (f.writeOldTarget) {
            // The file object ends with this block, which closes the file and flushes its bytes
            // before the build starts.
            QFile old(f.o.target);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write(oldTarget) > 0);
        }

        CSurfaceDbBuilder builder(f.o);
        QVERIFY(!builder.build({}, nullptr));
        if (error.startsWith('^')) {
            QVERIFY2(QRegularExpression(error).match(builder.error).hasMatch(), qPrintable(builder.error));
        } else {
            QCOMPARE(builder.error, error);
        }
        QCOMPARE(nodeAt(f.o.source), sourceNode);
        if (f.saveSource) {
            QCOMPARE(fileBytes(f.o.source), sourceBytes);
        }
        if (f.writeOldTarget) {
            QCOMPARE(fileBytes(f.o.target), oldTarget);
        } else {
            QCOMPARE(nodeAt(f.o.target), targetNode);
        }
        // In the case where the source itself carries the .part name, the file must of course
        // still be there. In the others nothing temporary may be left.
        QVERIFY(!QFileInfo::exists(f.o.target + ".part") || f.o.source == f.o.target + ".part");
    }

    // Paths in messages are shown cut to 80 characters, with what would act on
    // a terminal escaped, wherever in the build the message comes from.
    void echoedPaths_data()
    {
        QTest::addColumn<QString>("sourceName"); // in the test's folder
        QTest::addColumn<bool>("withSource"); // an extract of no roads there
        QTest::addColumn<QString>("targetName");
        QTest::addColumn<QString>("error"); // %1 the test's folder

        // The name holds a line break and an escape sequence. The message must show them as
        // visible characters, a backslash followed by n and by x1b, so that a terminal neither
        // breaks the line nor changes its state.
        QTest::newRow("controls in a missing folder") << "test.osm.pbf" << true << "new\nline\x1b[0m/x.sqlite"
                                                      << "Cannot write into the folder %1/new\\nline\\x1b[0m of the target: "
                                                         "No such file or directory";
        // The file name alone has 108 characters, more than the 80 that are shown, whatever the
        // length of the test folder's path. The marker is replaced below by the beginning and the
        // end of the real path.
        QTest::newRow("a long missing source") << QString(100, 'y') + ".osm.pbf" << false << "x.sqlite"
                                               << "Failed to read <cut>: No such file or directory";
        // after both passes
        QTest::newRow("a tab in the source's name") << "a\tb.osm.pbf" << true << "x.sqlite"
                                                    << "No roads or paths found in a\\tb.osm.pbf.";
    }

    void echoedPaths()
    {
        QFETCH(QString, sourceName);
        QFETCH(bool, withSource);
        QFETCH(QString, targetName);
        QFETCH(QString, error);

        CSurfaceDbBuilder::options_t o = options();
        o.source = dir.filePath(sourceName);
        o.target = dir.filePath(targetName);
        if (withSource) {
            // The extract can be read but has no highway key, so a build whose target folder
            // exists goes through both passes and fails with the message about missing roads.
            QVERIFY(PbfWriter().header().denseNodes(nodesFor({1, 2})).ways({{1, {1, 2}, {{"surface", "asphalt"}}}}).save(o.source));
        }
        // The first 40 and the last 37 characters.
        error.replace("<cut>", o.source.left(40) + "..." + o.source.right(37)).replace("%1", dir.path());

        CSurfaceDbBuilder builder(o);
        QVERIFY(!builder.build({}, nullptr));
        QCOMPARE(builder.error, error);
    }

    // A file system that fills up, or a file-size limit reached, while the
    // database is written: the failure names the file and the system's
    // cause, and nothing is left behind. A full file system needs the right to
    // mount a small tmpfs (root).
    void diskFull_data()
    {
        QTest::addColumn<int>("ways");
        QTest::addColumn<qint64>("fileSizeLimit"); // bytes; 0: a full tmpfs instead
        QTest::addColumn<QString>("error");

        // small enough for SQLite's page cache: the pages go to disk at the commit
        QTest::newRow("full at the commit") << 6000 << qint64(0) << "Failed to write %1: No space left on device";
        // megabytes of chunks: the cache spills while the chunk rows are inserted
        QTest::newRow("full during the chunk rows") << 40000 << qint64(0) << "Failed to write %1: No space left on device";
        // As under ulimit -f in a process that ignores SIGXFSZ, as the tool does.
        QTest::newRow("file-size limit at the commit") << 6000 << qint64(64 * 1024) << "Failed to write %1: File too large";
        QTest::newRow("file-size limit during the chunk rows") << 40000 << qint64(64 * 1024) << "Failed to write %1: File too large";
    }

    void diskFull()
    {
        QFETCH(int, ways);
        QFETCH(qint64, fileSizeLimit);
        QFETCH(QString, error);

        QList<PbfWay> list;
        for (int i = 0; i < ways; ++i) {
            // 17 nodes make one full chunk per way, 136 bytes of coordinates. 6000 ways come to
            // about 0.8 MB and 40000 to about 5.4 MB, so both exceed the tmpfs of 256 KB and the
            // limit of 64 KB.
            list.append(highway(i + 1, range(1, 17)));
        }
        // The source is written outside the small file system and before the size limit is set, so
        // that neither can hit the extract itself.
        QVERIFY(PbfWriter().header().denseNodes(nodesFor(range(1, 17))).ways(list).save(source));
        CSurfaceDbBuilder::options_t o = options();
        const QString mountPoint = dir.filePath("small");
        if (fileSizeLimit == 0) {
            QVERIFY(QDir().mkpath(mountPoint));
            if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=256k", "tmpfs", mountPoint}) != 0) {
                BRV_SKIP_UNLESS_CI("cannot mount a tmpfs here");
            }
            o.target = mountPoint + "/Testland.surface.sqlite";
        }
        // Created after the mount, so a test skipped because mounting failed does not try to
        // unmount. Its early place in the function lets it cover all the checks that follow.
        const auto unmount = qScopeGuard([&] {
            if (fileSizeLimit == 0) {
                QProcess::execute("umount", {mountPoint});
            }
        });
        QFile old(o.target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old database") > 0);
        old.close();

        struct rlimit limits;
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limits), 0);
        // Writing beyond the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored, the write fails with an error that the builder can report.
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction before;
        if (fileSizeLimit > 0) {
            QCOMPARE(::sigaction(SIGXFSZ, &ignore, &before), 0);
            // Only the soft limit is lowered. The hard one stays, so an ordinary user can raise
            // the soft limit back to its old value after the build.
            struct rlimit limited = limits;
            limited.rlim_cur = rlim_t(fileSizeLimit);
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        }
        CSurfaceDbBuilder builder(o);
        const bool built = builder.build({}, nullptr);
        // The limit applies to the whole process. It is lifted before the first check, because a
        // failing check returns at once and would leave later tests and the log under a limit of
        // 64 KB.
        if (fileSizeLimit > 0) {
            ::setrlimit(RLIMIT_FSIZE, &limits);
            ::sigaction(SIGXFSZ, &before, nullptr);
        }
        QVERIFY(!built);
        // The file named is the .part file, as the target itself is not touched until the writing
        // has succeeded.
        QCOMPARE(builder.error, QString(error).replace("%1", o.target + ".part"));
        QCOMPARE(fileBytes(o.target), QByteArray("old database"));
        QVERIFY(!QFile::exists(o.target + ".part"));
    }

    // What stands at the target's names can change while a build runs. It
    // is looked at again just before the rename: nothing but a regular file
    // or nothing is replaced, and a lost folder is named as such.
    void targetChangedDuringTheBuild_data()
    {
        QTest::addColumn<QString>("at"); // the message at which the change is made
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("error"); // %1 the target, %2 its folder

        // The changes are made from inside a progress report, thus at a fixed point of the build
        // and without a second thread.
        QTest::newRow("target becomes a directory") << "Writing database..."
                                                    << "directory"
                                                    << "The target %1 is a directory.";
        QTest::newRow("target becomes a device") << "Writing database..."
                                                 << "device"
                                                 << "The target %1 is not a regular file.";
        QTest::newRow("target becomes a FIFO") << "Reading node locations..."
                                               << "FIFO"
                                               << "The target %1 is not a regular file.";
        QTest::newRow("backup becomes a directory") << "Writing database..."
                                                    << "backup directory"
                                                    << "The backup %1.old of the target is a directory.";
        QTest::newRow("folder removed while reading") << "Reading node locations..."
                                                      << "folder removed"
                                                      << "The folder %2 of the target is missing: it was removed during the build.";
        // SQLite goes on writing into the file it holds, a file without a name now.
        QTest::newRow("folder removed while writing") << "Writing database..."
                                                      << "folder removed"
                                                      << "The folder %2 of the target is missing: it was removed during the build.";
        QTest::newRow("part file removed") << "Writing database..."
                                           << "part removed"
                                           << "%1.part was removed or replaced during the build.";
    }

    void targetChangedDuringTheBuild()
    {
        QFETCH(QString, at);
        QFETCH(QString, change);
        QFETCH(QString, error);

        const QString folder = dir.filePath("sub");
        CSurfaceDbBuilder::options_t o = options();
        o.target = folder + "/Testland.surface.sqlite";
        QVERIFY(QDir().mkpath(folder));
        QFile old(o.target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old database") > 0);
        old.close();
        QVERIFY(PbfWriter().header().denseNodes(nodesFor({1, 2})).ways({highway(1, {1, 2})}).save(source));

        const QByteArray path = QFile::encodeName(o.target);
        QString skip;
        // Also serves as the mark that the change has been made: nodeAt never returns an empty
        // text, as a path with nothing at it gives a dash.
        QString targetAfterChange;
        QString backupAfterChange;
        const auto onProgress = [&](double, const QString& message) {
            // Messages repeat within a phase, and the change must happen just once. A second round
            // would, for instance, try to remove a target that is already a directory.
            if (message != at || !targetAfterChange.isEmpty()) {
                return;
            }
            if (change == "directory") {
                // A failing check in here leaves only the callback and not the test. The text
                // below then stays empty, and the test stops at its check that the change was
                // made.
                QVERIFY(QFile::remove(o.target) && QDir().mkpath(o.target + "/keep"));
            } else if (change == "device") {
                QVERIFY(QFile::remove(o.target));
                if (::mknod(path.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
                    // Skipping from inside the callback would merely return to the builder. The
                    // reason is kept, the build runs to its end, and the test is skipped
                    // afterwards.
                    skip = "cannot make a device node here";
                }
            } else if (change == "FIFO") {
                QVERIFY(QFile::remove(o.target) && ::mkfifo(path.constData(), 0600) == 0);
            } else if (change == "backup directory") {
                QVERIFY(QDir().mkpath(o.target + ".old/keep"));
            } else if (change == "folder removed") {
                QVERIFY(QDir(folder).removeRecursively());
            } else {
                QVERIFY(QFile::remove(o.target + ".part"));
            }
            // Recorded after the change, so the comparison at the end shows that the build left
            // alone what it found there.
            targetAfterChange = nodeAt(o.target);
            backupAfterChange = nodeAt(o.target + ".old");
        };

        CSurfaceDbBuilder builder(o);
        const bool built = builder.build(onProgress, nullptr);
        if (!skip.isEmpty()) {
            BRV_SKIP_UNLESS_CI(qPrintable(skip));
        }
        QVERIFY(!targetAfterChange.isEmpty());
        QVERIFY(!built);
        QCOMPARE(builder.error, QString(error).replace("%1", o.target).replace("%2", folder));
        QCOMPARE(nodeAt(o.target), targetAfterChange);
        // In these two cases the old database itself was not touched by the change, so its content
        // must have survived, or have been put back, when the build failed.
        if (change == "part removed" || change == "backup directory") {
            QCOMPARE(fileBytes(o.target), QByteArray("old database"));
        }
        QCOMPARE(nodeAt(o.target + ".old"), backupAfterChange);
        QCOMPARE(nodeAt(o.target + ".part"), QStringLiteral("-"));
    }

    // A rebuild leaves the database as open to others as it was, and to its
    // owner; only root can give the new file another user's name.
    void rebuildKeepsAccess_data()
    {
        // The permission bits of the old database, written in octal. The new file is created by
        // the build and would otherwise get the defaults of the process.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("owner"); // -1: the process's own
        QTest::addColumn<bool>("throughLink"); // the target a link to the old database

        QTest::newRow("private") << 0600 << -1 << false;
        QTest::newRow("group may read") << 0640 << -1 << false;
        // A target without write permission can still be replaced, since a rename needs rights on
        // the folder and not on the file. The new file must then be read-only as well.
        QTest::newRow("read-only for all") << 0444 << -1 << false;
        QTest::newRow("private, of another user") << 0600 << 12345 << false;
        QTest::newRow("through a link, of another user") << 0640 << 12345 << true;
    }

    void rebuildKeepsAccess()
    {
        QFETCH(int, mode);
        QFETCH(int, owner);
        QFETCH(bool, throughLink);

        if (owner >= 0 && ::geteuid() != 0) {
            BRV_SKIP_UNLESS_CI("only root can give a file to another user");
        }
        // In the link case the old database lies under another name and the target only points to
        // it. Mode and owner are expected to come from the file behind the link.
        const QString database = throughLink ? dir.filePath("linked.sqlite") : target;
        QFile old(database);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old database") > 0);
        old.close();
        const QByteArray path = QFile::encodeName(database);
        // The group differs from the user, so that each is seen to be kept.
        QVERIFY(owner < 0 || ::chown(path.constData(), uid_t(owner), gid_t(owner + 1)) == 0);
        // Set last, because a file with mode 0444 could not be opened for writing above, except by
        // root.
        QCOMPARE(::chmod(path.constData(), mode_t(mode)), 0);
        QVERIFY(!throughLink || QFile::link(database, target));
        struct stat before;
        QCOMPARE(::stat(path.constData(), &before), 0);

        const content_t db = buildWays({highway(1, {1, 2})});
        QCOMPARE(db.chunks.size(), 1);
        struct stat after;
        // Looks at the target without following links, so the next check proves that a regular
        // file has taken the place of the link.
        QCOMPARE(::lstat(QFile::encodeName(target).constData(), &after), 0);
        QVERIFY(S_ISREG(after.st_mode));
        QCOMPARE(after.st_mode & 07777, mode_t(mode));
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
    }

    void stalePartFileIsReplaced()
    {
        // The content is no SQLite file. If the build opened it in place of starting afresh,
        // SQLite would refuse it.
        QFile stale(target + ".part");
        QVERIFY(stale.open(QIODevice::WriteOnly) && stale.write("not a database") > 0);
        stale.close();
        const content_t db = buildWays({highway(1, {1, 2})});
        QCOMPARE(db.chunks.size(), 1);
        QVERIFY(!QFile::exists(target + ".part"));
    }

    // A .part that no running build holds is what a dead build left, and
    // goes; what it stands for is never written through.
    void stalePartFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a file") << "link to a file";
        QTest::newRow("dangling link") << "dangling link";
        QTest::newRow("FIFO") << "FIFO";
        // The .part and the other file are one and the same here, and nothing about the name gives
        // it away. Emptying the .part and writing into it would destroy the other file; only
        // removing the name leaves it whole.
        QTest::newRow("hard link of another file") << "hard link of another file";
    }

    void stalePartFiles()
    {
        QFETCH(QString, kind);
        const QString part = target + ".part";
        const QString other = dir.filePath("other");
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("someone else's file") > 0);
        file.close();
        if (kind == "link to a file") {
            QVERIFY(QFile::link(other, part));
        } else if (kind == "dangling link") {
            QVERIFY(QFile::link(dir.filePath("absent"), part));
        } else if (kind == "FIFO") {
            // Nobody writes to this FIFO, so a build that opened it for reading in the usual way
            // would wait forever.
            QCOMPARE(::mkfifo(QFile::encodeName(part).constData(), 0600), 0);
        } else {
            QCOMPARE(::link(QFile::encodeName(other).constData(), QFile::encodeName(part).constData()), 0);
        }

        const content_t db = buildWays({highway(1, {1, 2})});
        QCOMPARE(db.chunks.size(), 1);
        QCOMPARE(nodeAt(part), QStringLiteral("-"));
        QCOMPARE(fileBytes(other), QByteArray("someone else's file"));
    }

    // A link as target is replaced by the database, as any file is; what it
    // points to stays as it was.
    void linkAsTargetIsReplaced_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("link to a file") << false;
        QTest::newRow("dangling link") << true;
    }

    void linkAsTargetIsReplaced()
    {
        QFETCH(bool, dangling);
        const QString linked = dir.filePath("linked");
        if (!dangling) {
            QFile file(linked);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("linked file") > 0);
        }
        QVERIFY(QFile::link(linked, target));

        const content_t db = buildWays({highway(1, {1, 2})});
        QCOMPARE(db.chunks.size(), 1);
        QVERIFY(!QFileInfo(target).isSymLink());
        // For the dangling link the file behind it must still be absent. Had the database been
        // written through the link, it would now exist under that name.
        QCOMPARE(fileBytes(linked), dangling ? QByteArray("<unreadable>") : QByteArray("linked file"));
    }

    // While a build runs, a second build of the same target ends at once and
    // leaves the first one's file alone; the first one finishes as if alone.
    void secondBuildOfATarget_data()
    {
        QTest::addColumn<QString>("at"); // the first build's message at which the second one starts
        QTest::addColumn<bool>("sameTarget");
        QTest::addColumn<QString>("error"); // of the second build

        // Filled in with the target later on. An empty text in the last row means that the second
        // build is expected to succeed.
        const QString running = QStringLiteral("Another build of %1 is running.");
        QTest::newRow("while reading ways") << "Reading ways..." << true << running;
        QTest::newRow("while reading node locations") << "Reading node locations..." << true << running;
        QTest::newRow("while writing") << "Writing database..." << true << running;
        QTest::newRow("of another target") << "Writing database..." << false << "";
    }

    void secondBuildOfATarget()
    {
        QFETCH(QString, at);
        QFETCH(bool, sameTarget);
        QFETCH(QString, error);

        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old database") > 0);
        old.close();
        const QString part = target + ".part";
        // The two extracts differ in their way, 5 here and 9 in the second one, so the finished
        // database shows which build wrote it.
        QVERIFY(PbfWriter().header().denseNodes(nodesFor({1, 2, 3})).ways({highway(5, {1, 2, 3})}).save(source));
        CSurfaceDbBuilder::options_t secondOptions = options();
        secondOptions.source = dir.filePath("second.osm.pbf");
        if (!sameTarget) {
            secondOptions.target = dir.filePath("Other.surface.sqlite");
        }
        QVERIFY(PbfWriter().header().denseNodes(nodesFor({1, 2})).ways({highway(9, {1, 2})}).save(secondOptions.source));

        CSurfaceDbBuilder second(secondOptions);
        bool secondBuilt = false;
        QString partBefore;
        QByteArray partBytesBefore;
        QString partAfter;
        QByteArray partBytesAfter;
        int reports = 0;
        CSurfaceDbBuilder first(options());
        // The writing phase reports twice before its first chunk; by the
        // second report the tables are in the file.
        const bool firstBuilt = first.build(
            [&](double, const QString& message) {
                // The counter moves only on matching messages, as the first condition decides
                // before the second is evaluated. For the writing phase the second report
                // triggers, for the reading phases the first. Later reports raise the counter
                // further and never match again, so the second build runs once.
                if (message != at || ++reports != (at == "Writing database..." ? 2 : 1)) {
                    return;
                }
                partBefore = nodeAt(part);
                partBytesBefore = fileBytes(part);
                // The second build runs to its end inside a callback of the first, in the same
                // thread and process. A lock that only keeps processes apart would let it through.
                secondBuilt = second.build({}, nullptr);
                partAfter = nodeAt(part);
                partBytesAfter = fileBytes(part);
            },
            nullptr);

        QVERIFY2(firstBuilt, qPrintable(first.error));
        QCOMPARE(secondBuilt, error.isEmpty());
        QCOMPARE(second.error, QString(error).replace("%1", target));
        // Guards the comparisons that follow: without it they would also pass if no .part had
        // existed at either moment.
        QVERIFY(partBefore != "-");
        QCOMPARE(partAfter, partBefore);
        QCOMPARE(partBytesAfter, partBytesBefore);
        const content_t db = readDatabase(target);
        QCOMPARE(db.chunks.size(), 1);
        QCOMPARE(db.chunks.at(0).way, 5);
        QVERIFY(!QFile::exists(part));
    }

    // A lock held on the .part by any other process is a running build.
    void partLockedElsewhere()
    {
        const QString part = target + ".part";
        QFile held(part);
        QVERIFY(held.open(QIODevice::WriteOnly) && held.write("another build's file") > 0);
        // Puts the buffered text into the file, so that the comparison after the build sees what
        // was there before it.
        held.flush();
        // The lock lasts as long as this file stays open, which is until the end of the test. The
        // request does not wait, so an unexpected holder makes the test fail at once and not hang.
        QCOMPARE(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);

        CSurfaceDbBuilder builder(options());
        QVERIFY(PbfWriter().header().denseNodes(nodesFor({1, 2})).ways({highway(1, {1, 2})}).save(source));
        QVERIFY(!builder.build({}, nullptr));
        QCOMPARE(builder.error, QStringLiteral("Another build of %1 is running.").arg(target));
        QCOMPARE(fileBytes(part), QByteArray("another build's file"));
        QVERIFY(!QFile::exists(target));
    }

    // The extract changed while it was read: the database would match
    // neither version, so none is written.
    void sourceChanged_data()
    {
        QTest::addColumn<QString>("at"); // the message at which the source changes
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("built");

        QTest::newRow("touched during the ways pass") << "Reading ways..."
                                                      << "touch" << false;
        // The reader meets a broken file, but the change is what the user must hear of.
        QTest::newRow("cut short during the ways pass") << "Reading ways..."
                                                        << "cut" << false;
        QTest::newRow("rewritten in place during the nodes pass") << "Reading node locations..."
                                                                  << "rewrite" << false;
        QTest::newRow("replaced during the nodes pass") << "Reading node locations..."
                                                        << "replace" << false;
        QTest::newRow("removed during the nodes pass") << "Reading node locations..."
                                                       << "remove" << false;
        // Read no more: what happens to it now changes nothing in the database.
        QTest::newRow("touched after the reading") << "Writing database..."
                                                   << "touch" << true;
    }

    void sourceChanged()
    {
        QFETCH(QString, at);
        QFETCH(QString, change);
        QFETCH(bool, built);

        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old database") > 0);
        old.close();
        // Larger than the reader's buffer, so that the reading meets a cut.
        PbfWriter extract(PbfCompression::eNone);
        extract.header().denseNodes(nodesFor({1, 2}));
        // Each blob holds one way with a highway value of 1000 bytes and is stored uncompressed,
        // which makes the file larger than 64000 bytes. The letter changes from way to way only to
        // vary the content.
        constexpr int kBlobs = 64;
        for (int b = 0; b < kBlobs; ++b) {
            extract.ways({highway(b + 1, {1, 2}, QByteArray(1000, 'a' + b % 26))});
        }
        QVERIFY(extract.save(source));
        // A complete, valid extract. After the rewrite or the replacement nothing is broken in the
        // file, so the builder cannot rely on a parse error to notice the change.
        const PbfWriter other = PbfWriter().header().denseNodes(nodesFor({1, 2, 3})).ways({highway(2, {1, 2, 3})});
        bool changed = false;
        const auto onProgress = [&](double, const QString& message) {
            if (message != at || changed) {
                return;
            }
            changed = true;
            if (change == "touch") {
                QFile file(source);
                // Ten seconds are more than the resolution of common file time stamps, so the
                // change is visible even if the extract was saved a moment ago. Size and content
                // stay as they were.
                const QDateTime later = QFileInfo(source).lastModified().addSecs(10);
                QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(later, QFileDevice::FileModificationTime));
            } else if (change == "cut") {
                QVERIFY(QFile::resize(source, QFileInfo(source).size() / 2));
            } else if (change == "rewrite") {
                QFile file(source);
                // Emptied and filled again under the same file identity, in contrast to the rename
                // in the next case, which puts a different file at the path.
                QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Truncate) && file.write(other.bytes()) == other.bytes().size());
            } else if (change == "replace") {
                QVERIFY(other.save(source + ".new"));
                QCOMPARE(::rename(QFile::encodeName(source + ".new").constData(), QFile::encodeName(source).constData()), 0);
            } else {
                QVERIFY(QFile::remove(source));
            }
        };

        CSurfaceDbBuilder builder(options());
        QCOMPARE(builder.build(onProgress, nullptr), built);
        QVERIFY(changed);
        if (built) {
            // Each way fits a single chunk, so the complete database has as many chunks as the
            // extract has blobs of ways.
            QCOMPARE(readDatabase(target).chunks.size(), kBlobs);
        } else {
            QCOMPARE(builder.error, QStringLiteral("The source %1 changed during the build.").arg(source));
            QCOMPARE(fileBytes(target), QByteArray("old database"));
        }
        QVERIFY(!QFile::exists(target + ".part"));
    }

    void builderRunsAgainAfterAFailure()
    {
        CSurfaceDbBuilder builder(options());
        // Way 2 refers to node 9, which is not in the extract. Node 2 is then alone, so just one
        // of the two ways is written, while both share one tag row.
        QVERIFY(PbfWriter().header().denseNodes(nodesFor({1, 2, 3})).ways({highway(1, {1, 2, 3}), highway(2, {2, 9})}).save(source));
        std::atomic<bool> canceled = false;
        QVERIFY(builder.build(
            [&](double, const QString& message) {
                // The flag goes up with the very last report, when the database is already in
                // place. This build must still succeed, and the flag is left up for the next one.
                if (message == QStringLiteral("Done.")) {
                    canceled = true;
                }
            },
            &canceled));
        QCOMPARE(builder.waysWritten, 1);
        QVERIFY(!builder.build({}, &canceled));
        QCOMPARE(builder.error, QStringLiteral("Canceled."));
        // The counters start again from zero with each build. Otherwise a canceled one would show
        // the numbers of its predecessor.
        QCOMPARE(builder.waysWritten, 0);
        QCOMPARE(builder.tagsWritten, 0);
        canceled = false;
        QVERIFY(builder.build({}, &canceled));
        // The text of the canceled build must not remain once a later one has succeeded.
        QVERIFY(builder.error.isEmpty());
        QCOMPARE(builder.waysWritten, 1);
        QCOMPARE(builder.nodesWritten, 3);
        QCOMPARE(builder.chunksWritten, 1);
        QCOMPARE(builder.tagsWritten, 1);
    }

    // Each build writes through a connection of its own, gone afterwards.
    void connectionNames()
    {
        QStringList seen;
        const CSurfaceDbBuilder::progress_f progress = [&](double, const QString& message) {
            if (message == QStringLiteral("Writing database...")) {
                // The message comes twice per build, so each name is collected twice. After the
                // duplicates are gone, one name per build must be left.
                seen += QSqlDatabase::connectionNames();
            }
        };
        CSurfaceDbBuilder builder(options());
        QVERIFY(PbfWriter().header().denseNodes(nodesFor({1, 2})).ways({highway(1, {1, 2})}).save(source));
        QVERIFY(builder.build(progress, nullptr));
        QVERIFY(builder.build(progress, nullptr));
        seen.removeDuplicates();
        QCOMPARE(seen.size(), 2);
        const QRegularExpression pattern(QStringLiteral("^surface-build-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
        for (const QString& name : seen) {
            QVERIFY2(pattern.match(name).hasMatch(), qPrintable(name));
        }
        // No connection of any kind may remain, which also holds earlier tests to removing theirs.
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    }

    // ---- naming ------------------------------------------------------------

    void nameForSource_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("previousSource");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");

        QTest::newRow("latest") << "/data/belgium-latest.osm.pbf"
                                << ""
                                << ""
                                << "Belgium";
        QTest::newRow("plain") << "europe.osm.pbf"
                               << ""
                               << ""
                               << "Europe";
        // The name is what stands before the first dot. Here that is nothing, so no name can be
        // derived.
        QTest::newRow("dot file") << "/data/.osm.pbf"
                                  << ""
                                  << ""
                                  << "";
        QTest::newRow("no dot") << "/data/alps"
                                << ""
                                << ""
                                << "Alps";
        // Only an ending in -latest is cut off; the same word inside the name stays.
        QTest::newRow("latest inside") << "/x/a-latest-b-latest.osm.pbf"
                                       << ""
                                       << ""
                                       << "A-b";
        QTest::newRow("LATEST stays") << "/x/nord-LATEST.osm.pbf"
                                      << ""
                                      << ""
                                      << "Nord-LATEST";
        // The name ends at the first dot, so the part with -latest is gone already and there is
        // nothing to strip from nord.
        QTest::newRow("latest after the dot stays") << "/x/nord.x-latest.pbf"
                                                    << ""
                                                    << ""
                                                    << "Nord";
        QTest::newRow("non-ASCII first letter") << "\u00e9cosse.osm.pbf"
                                                << ""
                                                << ""
                                                << "\u00c9cosse";
        QTest::newRow("digit first") << "/x/2013-latest.osm.pbf"
                                     << ""
                                     << ""
                                     << "2013";
        // A name entered by the user for the same source is returned exactly as it was, blanks
        // included. Trimming is left to fileName.
        QTest::newRow("same source keeps the padded name") << "/x/a.osm.pbf"
                                                           << "/x/a.osm.pbf"
                                                           << "  My Region "
                                                           << "  My Region ";
        // The two sources are compared as absolute paths, so a relative spelling is recognized as
        // the same file.
        QTest::newRow("same source, relative spelling") << "a.osm.pbf" << QDir::currentPath() + "/a.osm.pbf"
                                                        << "Mine"
                                                        << "Mine";
        QTest::newRow("other source ignores the name") << "/x/a.osm.pbf"
                                                       << "/x/b.osm.pbf"
                                                       << "Mine"
                                                       << "A";
        // A name of nothing but blanks does not count as one, even if the source is the same, and
        // the name is derived from the file again.
        QTest::newRow("blank name is derived") << "/x/a.osm.pbf"
                                               << "/x/a.osm.pbf"
                                               << "  "
                                               << "A";
        QTest::newRow("case matters") << "/x/a.osm.pbf"
                                      << "/x/A.osm.pbf"
                                      << "Mine"
                                      << "A";
    }

    void nameForSource()
    {
        QFETCH(QString, source);
        QFETCH(QString, previousSource);
        QFETCH(QString, name);
        QFETCH(QString, result);
        QCOMPARE(CSurfaceDbBuilder::nameForSource(source, previousSource, name), result);
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");

        // A blank name yields an empty result and not a bare ending, so the caller can tell that
        // no file can be named.
        QTest::newRow("blank") << "  \t "
                               << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("plain") << "Belgium"
                               << "Belgium.surface.sqlite";
        QTest::newRow("trimmed") << "  Belgium\n"
                                 << "Belgium.surface.sqlite";
        // The run of blank, slash and blank becomes a single underscore, and so do the two blanks
        // before Holland.
        QTest::newRow("blanks and slashes") << "North / South  Holland"
                                            << "North_South_Holland.surface.sqlite";
        QTest::newRow("punctuation runs") << "a!?b:c"
                                          << "a_b_c.surface.sqlite";
        QTest::newRow("dash, dot and underscore stay") << "Baden-W.\u00fc_rtt"
                                                       << "Baden-W.\u00fc_rtt.surface.sqlite";
        QTest::newRow("non-ASCII letters stay") << "\u0141\u00f3d\u017a \u6771\u4eac"
                                                << "\u0141\u00f3d\u017a_\u6771\u4eac.surface.sqlite";
        // The letter u followed by a combining diaeresis is joined into one character. Without
        // that, two names that look alike could lead to two different files.
        QTest::newRow("composed form") << "Mu\u0308nchen"
                                       << "M\u00fcnchen.surface.sqlite";
    }

    void fileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, result);
        QCOMPARE(CSurfaceDbBuilder::fileName(name), result);
    }

    // ---- replacement -------------------------------------------------------

    void replaceFile_data()
    {
        QTest::addColumn<bool>("withTmp");
        QTest::addColumn<bool>("withTarget");
        QTest::addColumn<bool>("withBackup");
        QTest::addColumn<bool>("backupIsDirectory");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("targetAfter"); // content; "-" absent
        QTest::addColumn<QString>("backupAfter");
        QTest::addColumn<QString>("tmpAfter");

        QTest::newRow("no target") << true << false << false << false << true << ""
                                   << "new"
                                   << "-"
                                   << "-";
        // With no target to move aside, the backup name is not needed, and whatever lies there is
        // left alone.
        QTest::newRow("no target, stale backup stays") << true << false << true << false << true << ""
                                                       << "new"
                                                       << "stale"
                                                       << "-";
        QTest::newRow("target replaced") << true << true << false << false << true << ""
                                         << "new"
                                         << "-"
                                         << "-";
        // The old target takes the place of the stale backup and is itself deleted once the new
        // file is in position, so no .old remains.
        QTest::newRow("target replaced, stale backup deleted") << true << true << true << false << true << ""
                                                               << "new"
                                                               << "-"
                                                               << "-";
        // A folder with content cannot be replaced by a rename, so the old target stays where it
        // is. The new file is kept as well and is not lost with the failure.
        QTest::newRow("old target cannot move aside") << true << true << true << true << false << "Failed to replace %1. Is it in use?"
                                                      << "old"
                                                      << "dir"
                                                      << "new";
        QTest::newRow("no tmp, no target") << false << false << false << false << false << "Failed to write %1: No such file or directory"
                                           << "-"
                                           << "-"
                                           << "-";
        // The old target has already been moved aside when the missing file is noticed, and it has
        // to be moved back. The result is the old content with no backup left over.
        QTest::newRow("no tmp, old target restored")
            << false << true << false << false << false << "Failed to write %1: No such file or directory"
            << "old"
            << "-"
            << "-";
    }

    void replaceFile()
    {
        QFETCH(bool, withTmp);
        QFETCH(bool, withTarget);
        QFETCH(bool, withBackup);
        QFETCH(bool, backupIsDirectory);
        QFETCH(bool, replaced);
        QFETCH(QString, error);
        QFETCH(QString, targetAfter);
        QFETCH(QString, backupAfter);
        QFETCH(QString, tmpAfter);

        const QString tmp = target + ".part";
        const QString backup = target + ".old";
        const auto write = [](const QString& path, const QByteArray& content) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
        };
        // The three outcomes are plain texts that fit the columns of the table. Existence is asked
        // first, since an absent path would otherwise be reported as unreadable.
        const auto state = [](const QString& path) {
            const QFileInfo info(path);
            return !info.exists() ? QStringLiteral("-") : info.isDir() ? QStringLiteral("dir") : QString::fromUtf8(fileBytes(path));
        };
        QVERIFY(!withTmp || write(tmp, "new"));
        QVERIFY(!withTarget || write(target, "old"));
        QVERIFY(!withBackup || (backupIsDirectory ? QDir().mkpath(backup + "/keep") : write(backup, "stale")));

        // Text from before the call must survive a success and be overwritten by a failure. An
        // empty start value could not show the first of these.
        QString message = QStringLiteral("earlier text");
        QCOMPARE(CDurableFile::replace(tmp, target, message), replaced);
        QCOMPARE(message, replaced ? QStringLiteral("earlier text") : QString(error).replace("%1", target));
        QCOMPARE(state(target), targetAfter);
        QCOMPARE(state(backup), backupAfter);
        QCOMPARE(state(tmp), tmpAfter);
    }
};

// Creates a QCoreApplication and no graphical one, so the tests run without a display.
QTEST_GUILESS_MAIN(TestSurfaceDbBuilder)
#include "tst_surfacedbbuilder.moc"
