// Inputs that broke the readers, found by the fuzz targets or met in use,
// and geometry at the edges of the globe that broke the info tool's
// pictures, each kept as the smallest file that showed the fault; and
// hostile files as brv_surfaceinfo meets them: damaged ones, whose failed
// queries must fail the run, blobs with bytes after their last node, texts
// that would act on a terminal.

#include "CSurfaceDb.h"
#include "SurfaceDbFixture.h"
#include "ToolProcess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

namespace {

// The database and side files one row of refusedFiles makes.
struct files_t
{
    QString dir;
    QString database; // what the reader is given
    QString named; // the file a refusal names, beside the database
    int pipeEnds[2] = {-1, -1};

    QString path(const QString& name) const { return dir + QLatin1Char('/') + name; }
};

using filesSetup_f = bool (*)(files_t&);

// A database whose way at 47.5/8.0 is a residential street, with enough tag
// rows that changing them all cannot stay in a small page cache.
QString writeGood(const QString& path)
{
    using namespace SurfaceDbFixture;
    QStringList statements = schema() + meta() + chunkRows(1, 10, 0, {47.5, 8.0, 47.5001, 8.0});
    for (int id = 0; id < 3000; ++id)
        statements += tagRow(id, "residential", id == 0 ? QString() : QStringLiteral("surface %1").arg(id) + QString(60, 's'));
    return write(path, statements);
}

bool copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

// Runs the statements on the database at path in one connection, then
// whileOpen while the connection still has the file open; what was not
// committed is rolled back before it closes.
bool execute(const QString& path, const QStringList& statements, const std::function<bool()>& whileOpen)
{
    const QString name = QStringLiteral("writer-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            done = std::all_of(statements.begin(), statements.end(), [&](const QString& statement) { return query.exec(statement); })
                   && whileOpen();
            // fails harmlessly when no transaction is open
            query.exec(QStringLiteral("ROLLBACK"));
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

// The database at path and its side file (suffix "-journal" or "-wal"),
// copied to copy after the statements ran and before the connection closes:
// what a writer killed at that moment leaves behind.
bool copyMidway(const QString& path, const QStringList& statements, const QString& suffix, const QString& copy)
{
    return execute(path, statements, [&] { return copyFile(path, copy) && copyFile(path + suffix, copy + suffix); });
}

// A writer that stopped inside a transaction too large for its page cache:
// the database half written and the journal that would roll it back. The
// magic at the journal's start is what makes it hot.
bool makeHotJournal(const QString& database)
{
    const QString original = database + ".original";
    if (!writeGood(original).isEmpty())
        return false;
    const QStringList write{"PRAGMA cache_size = 2", "BEGIN", "UPDATE tags SET surface = 'changed ' || surface"};
    if (!copyMidway(original, write, "-journal", database))
        return false;
    QFile journal(database + "-journal");
    return journal.open(QIODevice::ReadOnly) && journal.read(8) == QByteArray::fromHex("d9d505f920a163d7");
}

// A database in WAL mode whose last transaction is still in its log alone.
bool makeWal(const QString& database)
{
    const QString original = database + ".original";
    const QStringList write{"PRAGMA journal_mode = WAL", "PRAGMA wal_autocheckpoint = 0",
                            "UPDATE meta SET value = 'Walland' WHERE key = 'name'"};
    return writeGood(original).isEmpty() && copyMidway(original, write, "-wal", database) && QFileInfo(database + "-wal").size() > 0;
}

// The database intact, beside it a side file of the given bytes.
bool goodWithSideFile(files_t& f, const QString& suffix, const QByteArray& bytes)
{
    f.database = f.path("db.sqlite");
    QFile side(f.database + suffix);
    return writeGood(f.database).isEmpty() && side.open(QIODevice::WriteOnly) && side.write(bytes) == bytes.size();
}

bool mkfifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

QByteArray digest(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// One of the reader's queries, asked where the fixture of failedQueries has
// chunks; answered tells whether it found any.
using lookupCall_f = bool (*)(CSurfaceDb&, bool& answered);

Q_DECLARE_METATYPE(filesSetup_f)
Q_DECLARE_METATYPE(lookupCall_f)

class TestHostileInput : public QObject
{
    Q_OBJECT

private slots:
    void shortNodeBlobs_data();
    void shortNodeBlobs();
    void damagedNodes_data();
    void damagedNodes();
    void foreignTables_data();
    void foreignTables();
    void refusedFiles_data();
    void refusedFiles();
    void failedQueries_data();
    void failedQueries();
    void damagedIndex_data();
    void damagedIndex();
    void picturesAtTheEdges_data();
    void picturesAtTheEdges();
    void infoFailedQuery_data();
    void infoFailedQuery();
    void infoTrailingBytes_data();
    void infoTrailingBytes();
    void infoEchoedText_data();
    void infoEchoedText();
};

void TestHostileInput::shortNodeBlobs_data()
{
    QTest::addColumn<QString>("blob");
    QTest::addColumn<int>("values");
    QTest::newRow("no byte") << "x''" << 0;
    QTest::newRow("1 byte") << "x'01'" << 0;
    QTest::newRow("3 bytes") << "x'010203'" << 0;
    QTest::newRow("4 bytes") << "x'01020304'" << 1;
    QTest::newRow("7 bytes") << "x'01020304050607'" << 1;
}

// A chunk whose nodes blob holds less than one whole value: the query returns
// it without nodes, and neither lookup lets it vote or be nearest.
void TestHostileInput::shortNodeBlobs()
{
    QFETCH(QString, blob);
    QFETCH(int, values);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("short.surface.sqlite");
    QStringList statements = SurfaceDbFixture::schema() + SurfaceDbFixture::meta()
                             + QStringList{SurfaceDbFixture::tagRow(0, "residential", "asphalt")}
                             + SurfaceDbFixture::chunkRows(1, 10, 0, {47.0, 8.0, 47.0001, 8.0001});
    statements.append("UPDATE chunks SET nodes = " + blob + " WHERE id = 1");
    QCOMPARE(SurfaceDbFixture::write(path, statements), QString());

    CSurfaceDb db(path);
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    QList<CSurfaceDb::chunk_t> chunks;
    QVERIFY(db.query(46.9, 47.1, 7.9, 8.1, chunks));
    QCOMPARE(chunks.size(), 1);
    QCOMPARE(chunks[0].tag, 0);
    QCOMPARE(chunks[0].nodes.size(), values);
    QVERIFY(!db.lookupCell(47.0, 8.0));
    QVERIFY(!db.lookupNearest(47.0, 8.0, 100));
}

void TestHostileInput::damagedNodes_data()
{
    QTest::addColumn<QString>("nodes"); // SQL of chunk 2's nodes
    QTest::addColumn<QString>("error"); // empty for sound nodes

    const QString notBlob = "the nodes of chunk 2 are not a blob";
    const QString beyond = "node %1 of chunk 2 lies beyond 90 degrees of latitude or 180 of longitude";
    // 47.5/8.0 and 47.5001/8.0 as blobs, and the edges of the globe.
    const QString sound = "x'c0ec4f1c00b4c404a8f04f1c00b4c404'";
    QTest::newRow("sound") << sound << QString();
    QTest::newRow("at the poles and the 180th meridian") << "x'00e9a43500d2496b00175bca002eb694'" << QString();
    // As the sqlite3 shell leaves them: text || blob is text.
    QTest::newRow("text") << "'' || " + sound << notBlob;
    QTest::newRow("an integer") << "12345" << notBlob;
    QTest::newRow("a real") << "1.5" << notBlob;
    QTest::newRow("NULL") << "NULL" << notBlob;
    QTest::newRow("latitude beyond 90") << "x'c0ec4f1c00b4c40401e9a43500000000'" << beyond.arg(2);
    QTest::newRow("latitude below -90") << "x'ff165bca00000000'" << beyond.arg(1);
    QTest::newRow("longitude beyond 180") << "x'c0ec4f1c01d2496b'" << beyond.arg(1);
    QTest::newRow("longitude below -180") << "x'c0ec4f1cff2db694'" << beyond.arg(1);
}

// A nodes value that is no blob, or a position beyond the globe, is a
// damaged file: every lookup that meets the chunk fails naming it, and
// nothing is cached.
void TestHostileInput::damagedNodes()
{
    QFETCH(QString, nodes);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("nodes.surface.sqlite");
    using namespace SurfaceDbFixture;
    QStringList statements = schema() + meta() + QStringList{tagRow(0, "residential", "asphalt")} + chunkRows(1, 10, 0, {47.5, 8.0, 47.5001, 8.0})
                             + chunkRows(2, 20, 0, {47.5, 8.0001, 47.5001, 8.0001});
    statements.append("UPDATE chunks SET nodes = " + nodes + " WHERE id = 2");
    QCOMPARE(write(path, statements), QString());

    CSurfaceDb::releaseShared({});
    CSurfaceDb db(path);
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    const QString expected = error.isEmpty() ? QString() : "Damaged surface database: " + error;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<CSurfaceLookup::answer_t> answer;
        QCOMPARE(db.cellAnswer(47.5, 8.0, answer), error.isEmpty());
        QCOMPARE(db.errorString(), expected);
        QCOMPARE(bool(answer), error.isEmpty());
        QCOMPARE(db.nearestAnswer(47.5, 8.0, 30, answer), error.isEmpty());
        QCOMPARE(db.errorString(), expected);
        QList<CSurfaceLookup::wayChunk_t> chunks;
        QCOMPARE(db.wayChunks(47, 48, 7, 9, chunks), error.isEmpty());
        QCOMPARE(chunks.size(), error.isEmpty() ? 2 : 0);
    }
}

namespace {

// An endless stream of one row over and over: without the schema check,
// reading it never ends (the time-out of the test ends it).
QString endlessView(const QString& name, const QString& columns, const QString& row)
{
    return QStringLiteral("CREATE VIEW %1 AS WITH RECURSIVE r(%2) AS (SELECT %3 UNION ALL SELECT * FROM r) SELECT * FROM r")
        .arg(name, columns, row);
}

QStringList replaced(const QString& table, const QString& statement)
{
    QStringList statements = SurfaceDbFixture::schema();
    statements.removeIf([&](const QString& s) { return s.contains(QStringLiteral(" TABLE %1 ").arg(table)); });
    statements.prepend(statement);
    if (table != QLatin1String("meta"))
        statements += SurfaceDbFixture::meta();
    return statements;
}

} // namespace

void TestHostileInput::foreignTables_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("error");

    const QList<std::tuple<const char*, QStringList, QString>> files = {
        {"meta an endless view", replaced("meta", endlessView("meta", "key, value", "'schema', '1'")), "meta is not a plain table"},
        {"tags an endless view", replaced("tags", endlessView("tags", "id, highway, surface, tracktype, footway", "0, 'path', 1, 2, 3")),
         "tags is not a plain table"},
        {"chunks an endless view", replaced("chunks", endlessView("chunks", "id, way, tag, nodes", "1, 1, 0, x'00'")),
         "chunks is not a plain table"},
        {"chunk_index an endless view",
         replaced("chunk_index", endlessView("chunk_index", "id, minLat, maxLat, minLon, maxLon", "1, 0, 90, 0, 180")),
         "chunk_index is not an R-tree table"},
        {"chunk_index a plain table", replaced("chunk_index", "CREATE TABLE chunk_index (id, minLat, maxLat, minLon, maxLon)"),
         "chunk_index is not an R-tree table"},
        {"meta a virtual table", replaced("meta", "CREATE VIRTUAL TABLE meta USING rtree(id, key, value)"), "meta is not a plain table"},
        {"name in capitals", replaced("meta", endlessView("META", "key, value", "'schema', '1'")), "meta is not a plain table"},
        // Computed on every read; this one makes a value of 100 MB per row.
        {"tags with a computed column",
         replaced("tags", "CREATE TABLE tags (id INTEGER PRIMARY KEY, highway TEXT AS (printf('%.*c', 100000000, 'x')) VIRTUAL, "
                          "surface TEXT, tracktype TEXT, footway TEXT)")
             + QStringList{"INSERT INTO tags (id) VALUES (0)"},
         "tags has computed columns"},
    };
    for (const auto& [name, statements, error] : files) {
        QTest::addRow("%s, full", name) << statements << int(CSurfaceDb::eModeFull) << error;
        QTest::addRow("%s, meta only", name) << statements << int(CSurfaceDb::eModeMetaOnly) << error;
    }
}

// A file that names its tables right but holds something else under a name
// is refused before a row is read, in either mode: a host that lists its
// databases must not hang on one of them.
void TestHostileInput::foreignTables()
{
    QFETCH(QStringList, statements);
    QFETCH(int, mode);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("hostile.surface.sqlite");
    QCOMPARE(SurfaceDbFixture::write(path, statements), QString());

    CSurfaceDb db(path, CSurfaceDb::mode_e(mode));
    QVERIFY(!db.isValid());
    QCOMPARE(db.errorString(), path + ": Not a surface database: " + error);
    QVERIFY(db.metaData().isEmpty());
}

void TestHostileInput::refusedFiles_data()
{
    QTest::addColumn<filesSetup_f>("setUp");
    // %1 the database, %2 the side file named; empty when the file is read
    QTest::addColumn<QString>("error");

    const auto row = [](const char* name, const char* error, filesSetup_f setUp) { QTest::newRow(name) << setUp << QString(error); };
    const char* directory = "%1: Not a surface database: a directory";
    const char* notRegular = "%1: Not a surface database: not a regular file";
    // SQLite reads a directory as "disk I/O error"; a FIFO without a writer
    // blocks its open for good; a device may act on being opened.
    row("directory", directory, [](files_t& f) {
        f.database = f.path("db.sqlite");
        return QDir().mkpath(f.database + "/keep");
    });
    row("link to a directory", directory, [](files_t& f) {
        f.database = f.path("db.sqlite");
        return QDir().mkpath(f.path("sub")) && QFile::link(f.path("sub"), f.database);
    });
    row("FIFO", notRegular, [](files_t& f) {
        f.database = f.path("db.sqlite");
        return mkfifo(f.database);
    });
    row("link to a FIFO", notRegular, [](files_t& f) {
        f.database = f.path("db.sqlite");
        return mkfifo(f.path("fifo")) && QFile::link(f.path("fifo"), f.database);
    });
    row("device", notRegular, [](files_t& f) {
        f.database = "/dev/null";
        return true;
    });
    row("link to a device", notRegular, [](files_t& f) {
        f.database = f.path("db.sqlite");
        return QFile::link("/dev/zero", f.database);
    });
    row("descriptor link to a pipe", notRegular, [](files_t& f) {
        if (::pipe(f.pipeEnds) != 0)
            return false;
        f.database = QStringLiteral("/proc/self/fd/%1").arg(f.pipeEnds[0]);
        return true;
    });

    const char* journal = "%1: Unfinished surface database: %2 is the journal of a write that did not finish";
    row("hot journal", journal, [](files_t& f) {
        f.database = f.path("db.sqlite");
        f.named = f.database + "-journal";
        return makeHotJournal(f.database);
    });
    // SQLite names the journal after the file a link leads to.
    row("hot journal beside a link's target", journal, [](files_t& f) {
        const QString target = f.path("target.sqlite");
        f.database = f.path("db.sqlite");
        f.named = target + "-journal";
        return makeHotJournal(target) && QFile::link(target, f.database);
    });
    row("write-ahead log", "%1: Unfinished surface database: %2 holds changes that are not in the database yet", [](files_t& f) {
        f.database = f.path("db.sqlite");
        f.named = f.database + "-wal";
        return makeWal(f.database);
    });

    // Side files that SQLite would neither roll back nor merge.
    row("empty journal", "", [](files_t& f) { return goodWithSideFile(f, "-journal", QByteArray()); });
    // as a journal is left in PERSIST mode after a commit
    row("journal with its header zeroed", "", [](files_t& f) {
        QFile hot(f.path("hot.sqlite-journal"));
        if (!makeHotJournal(f.path("hot.sqlite")) || !hot.open(QIODevice::ReadOnly))
            return false;
        QByteArray bytes = hot.readAll();
        bytes.replace(0, 28, QByteArray(28, '\0'));
        return goodWithSideFile(f, "-journal", bytes);
    });
    row("journal a FIFO", "", [](files_t& f) {
        f.database = f.path("db.sqlite");
        return writeGood(f.database).isEmpty() && mkfifo(f.database + "-journal");
    });
    row("empty write-ahead log", "", [](files_t& f) { return goodWithSideFile(f, "-wal", QByteArray()); });
}

// What is no regular file, or no committed one, is refused in either mode
// before SQLite opens it, with a text naming the path, and everything stays as
// it was: a reader never writes, so it cannot roll back or merge either.
void TestHostileInput::refusedFiles()
{
    QFETCH(filesSetup_f, setUp);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    files_t f;
    f.dir = dir.path();
    const auto closePipe = qScopeGuard([&f] {
        for (const int end : f.pipeEnds) {
            if (end >= 0)
                ::close(end);
        }
    });
    QVERIFY(setUp(f));
    const auto entries = [&dir] { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot); };
    const QStringList before = entries();
    const QByteArray databaseDigest = digest(f.database);
    const QByteArray namedDigest = digest(f.named);
    const QString expected = QString(error).replace("%1", f.database).replace("%2", f.named);

    for (const auto mode : {CSurfaceDb::eModeFull, CSurfaceDb::eModeMetaOnly}) {
        CSurfaceDb::releaseShared({});
        CSurfaceDb db(f.database, mode);
        if (expected.isEmpty()) {
            QVERIFY2(db.isValid(), qPrintable(db.errorString()));
            QCOMPARE(db.metaData().value("name"), QStringLiteral("Testland"));
            if (mode == CSurfaceDb::eModeFull)
                QCOMPARE(db.lookupNearest(47.50005, 8.0, 5).value_or(CSurface::info_t()).waytype, CSurface::eWayTypeStreet);
        } else {
            QVERIFY(!db.isValid());
            QCOMPARE(db.errorString(), expected);
            QVERIFY(db.metaData().isEmpty());
        }
    }
    QCOMPARE(entries(), before);
    QCOMPARE(digest(f.database), databaseDigest);
    QCOMPARE(digest(f.named), namedDigest);
}

void TestHostileInput::failedQueries_data()
{
    QTest::addColumn<lookupCall_f>("call");

    QTest::newRow("query") << lookupCall_f([](CSurfaceDb& db, bool& answered) {
        QList<CSurfaceDb::chunk_t> chunks{{}};
        const bool ok = db.query(47.19, 47.21, 7.9, 8.1, chunks);
        answered = !chunks.isEmpty();
        return ok;
    });
    QTest::newRow("way chunks") << lookupCall_f([](CSurfaceDb& db, bool& answered) {
        QList<CSurfaceLookup::wayChunk_t> chunks{{}};
        const bool ok = db.wayChunks(47.19, 47.21, 7.9, 8.1, chunks);
        answered = !chunks.isEmpty();
        return ok;
    });
    QTest::newRow("cell") << lookupCall_f([](CSurfaceDb& db, bool& answered) {
        std::optional<CSurfaceLookup::answer_t> answer = CSurfaceLookup::answer_t();
        const bool ok = db.cellAnswer(47.2, 8.0002, answer);
        answered = answer.has_value();
        return ok;
    });
    QTest::newRow("nearest") << lookupCall_f([](CSurfaceDb& db, bool& answered) {
        std::optional<CSurfaceLookup::answer_t> answer = CSurfaceLookup::answer_t();
        const bool ok = db.nearestAnswer(47.2, 8.0002, 50, answer);
        answered = answer.has_value();
        return ok;
    });
}

// A damaged R-tree leaf fails the chunk query inside SQLite. The reader opens
// (the index is not read then), but every query over the leaf fails with
// SQLite's text, again when asked again: no failure becomes "no data" or is
// cached as an empty cell.
void TestHostileInput::failedQueries()
{
    QFETCH(lookupCall_f, call);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("leaf.surface.sqlite");
    using namespace SurfaceDbFixture;
    // more chunks than the root node holds, so that the tree has leaves below it
    QStringList statements = schema() + meta() + QStringList{tagRow(0, "residential", "asphalt")};
    for (int id = 1; id <= 400; ++id)
        statements += chunkRows(id, id, 0, {47.0 + id * 0.001, 8.0, 47.0 + id * 0.001, 8.0005});
    QCOMPARE(write(path, statements), QString());

    for (const bool damaged : {false, true}) {
        if (damaged)
            QCOMPARE(breakIndexBelowRoot(path), QString());
        CSurfaceDb::releaseShared({});
        CSurfaceDb db(path);
        QVERIFY2(db.isValid(), qPrintable(db.errorString()));
        bool answered = false;
        if (!damaged) {
            QVERIFY(call(db, answered));
            QVERIFY(answered);
            continue;
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            answered = true;
            QVERIFY(!call(db, answered));
            QVERIFY(!answered);
            QVERIFY2(db.errorString().contains("database disk image is malformed"), qPrintable(db.errorString()));
        }
    }
}

namespace {

// A count with a comma between groups of three digits.
QString grouped(qint64 count)
{
    QString digits = QString::number(count);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

// One scalar of the file at path.
qint64 scalar(const QString& path, const QString& sql)
{
    qint64 value = -1;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QSqlQuery q(db);
        if (db.open() && q.exec(sql) && q.next())
            value = q.value(0).toLongLong();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

} // namespace

void TestHostileInput::damagedIndex_data()
{
    QTest::addColumn<QStringList>("damage");
    // in terms of the chunks, the entries of the first leaf, the nodes
    // below the root and the root's entries; empty for a sound file
    QTest::addColumn<QString>("error");

    const QString firstLeaf = "(SELECT min(nodeno) FROM chunk_index_rowid)";
    QTest::newRow("sound") << QStringList() << QString();
    // As the sqlite3 shell does it: every point under the leaf was "no data".
    QTest::newRow("a leaf zeroed") << QStringList{"UPDATE chunk_index_node SET data = zeroblob(length(data)) WHERE nodeno = " + firstLeaf}
                                   << "the chunk index is damaged: {chunks - leaf} entries for {chunks} chunks";
    QTest::newRow("an index row gone") << QStringList{"DELETE FROM chunk_index WHERE id = 600"}
                                       << "the chunk index is damaged: {chunks - 1} entries for {chunks} chunks";
    QTest::newRow("the root zeroed") << QStringList{"UPDATE chunk_index_node SET data = zeroblob(length(data)) WHERE nodeno = 1"}
                                     << "the chunk index is damaged: its inner nodes lead to {below - root} of its {below} lower nodes";
    QTest::newRow("the last chunk gone") << QStringList{"DELETE FROM chunks WHERE id = 1200"}
                                         << "the meta table counts {chunks} chunks, the chunks table holds {chunks - 1}";
    QTest::newRow("a chunk more in meta") << QStringList{"UPDATE meta SET value = '1201' WHERE key = 'chunks'"}
                                          << "the meta table counts {chunks + 1} chunks, the chunks table holds {chunks}";
    QTest::newRow("the first chunk gone") << QStringList{"DELETE FROM chunks WHERE id = 1"} << "the chunk ids do not start at 1";
}

// An index that misses entries would answer "no data" where the chunks
// are: a full open refuses it, naming the counts; a look at meta alone
// opens it.
void TestHostileInput::damagedIndex()
{
    QFETCH(QStringList, damage);
    QFETCH(QString, error);
    // The counts in C's digits, whatever the test's environment says.
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("index.surface.sqlite");
    using namespace SurfaceDbFixture;
    constexpr qint64 kChunks = 1200;
    QStringList statements = schema() + meta() + QStringList{tagRow(0, "residential", "asphalt")};
    for (int id = 1; id <= kChunks; ++id)
        statements += chunkRows(id, id, 0, {47.0 + id * 0.0001, 8.0, 47.0 + id * 0.0001, 8.0005});
    QCOMPARE(write(path, statements), QString());
    const qint64 leaf = scalar(path, "SELECT count(*) FROM chunk_index_rowid WHERE nodeno = (SELECT min(nodeno) FROM chunk_index_rowid)");
    const qint64 below = scalar(path, "SELECT count(*) FROM chunk_index_parent");
    const qint64 root = scalar(path, "SELECT count(*) FROM chunk_index_parent WHERE parentnode = 1");
    // A tree of three levels, so that the root's entries are not all.
    QVERIFY(leaf > 1 && root > 1 && below > root);
    QVERIFY(execute(path, damage, [] { return true; }));

    error.replace("{chunks - leaf}", grouped(kChunks - leaf))
        .replace("{chunks - 1}", grouped(kChunks - 1))
        .replace("{chunks + 1}", grouped(kChunks + 1))
        .replace("{chunks}", grouped(kChunks))
        .replace("{below - root}", grouped(below - root))
        .replace("{below}", grouped(below));
    CSurfaceDb::releaseShared({});
    const CSurfaceDb db(path);
    QCOMPARE(db.errorString(), error.isEmpty() ? QString() : path + ": Damaged surface database: " + error);
    QCOMPARE(db.isValid(), error.isEmpty());
    QVERIFY(CSurfaceDb(path, CSurfaceDb::eModeMetaOnly).isValid());
}

namespace {

using points_t = QList<double>; // latitude, longitude pairs

// A database of one asphalt chunk through the nodes.
QString writeChunk(const QString& path, const points_t& nodes)
{
    const QStringList chunk = SurfaceDbFixture::chunkRows(1, 10, 0, nodes);
    return SurfaceDbFixture::write(path, SurfaceDbFixture::schema() + QStringList{SurfaceDbFixture::tagRow(0, "residential", "asphalt")}
                                             + chunk
                                             + SurfaceDbFixture::meta(SurfaceDbFixture::coverMeta({SurfaceDbFixture::blob(nodes)})));
}

bool writeTrack(const QString& path, const points_t& points)
{
    QByteArray text = "<gpx><trk><name>Edge</name><trkseg>";
    for (qsizetype k = 0; k + 1 < points.size(); k += 2)
        text += QStringLiteral("<trkpt lat=\"%1\" lon=\"%2\"/>").arg(points[k], 0, 'f', 7).arg(points[k + 1], 0, 'f', 7).toUtf8();
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text + "</trkseg></trk></gpx>\n") > 0;
}

// The picture of the chunk's database, with the track over it when there
// is one; a null image when the tool failed.
QImage picture(const QString& dir, const QString& name, const points_t& nodes, const points_t& track)
{
    const QString db = dir + "/" + name + ".surface.sqlite", gpx = dir + "/" + name + ".gpx", png = dir + "/" + name + ".png";
    if (!writeChunk(db, nodes).isEmpty() || (!track.isEmpty() && !writeTrack(gpx, track)))
        return QImage();
    QStringList arguments{db, "--png", png, "--width", "800"};
    if (!track.isEmpty())
        arguments << "--track" << gpx << "--map";
    const ToolProcess::result_t run = ToolProcess::run(QStringLiteral(BRV_SURFACEINFO), arguments);
    if (run.status != 0) {
        qWarning("%s", run.err.constData());
        return QImage();
    }
    return QImage(png);
}

// The same picture but for the rounding of antialiased edges: one step of a
// channel apart where coordinates differ by whole turns.
bool alike(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int k = 0; k < x.width(); ++k) {
            if (std::abs(qRed(p[k]) - qRed(q[k])) > 1 || std::abs(qGreen(p[k]) - qGreen(q[k])) > 1
                || std::abs(qBlue(p[k]) - qBlue(q[k])) > 1)
                return false;
        }
    }
    return true;
}

// Where a position lies in the picture of a database, by its world file.
QPoint pixelOf(const QString& worldFile, double lat, double lon)
{
    QFile file(worldFile);
    const QList<QByteArray> lines = file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>();
    if (lines.size() < 6)
        return QPoint(-1, -1);
    const double width = lines[0].toDouble(), height = -lines[3].toDouble();
    const double left = lines[4].toDouble() - width / 2, top = lines[5].toDouble() + height / 2;
    return QPoint(int(std::floor((lon - left) / width)), int(std::floor((top - lat) / height)));
}

} // namespace

void TestHostileInput::picturesAtTheEdges_data()
{
    QTest::addColumn<points_t>("nodes");
    QTest::addColumn<points_t>("track"); // empty: the database's own picture
    QTest::addColumn<points_t>("twinNodes"); // the same elsewhere, drawn alike; empty: none
    QTest::addColumn<points_t>("twinTrack");

    const points_t acrossTheMeridian{60.0, 179.9995, 60.0, -179.9995};
    QTest::newRow("a chunk across the 180th meridian") << acrossTheMeridian << points_t{} << points_t{} << points_t{};
    QTest::newRow("a chunk across the 180th meridian, a track over it")
        << acrossTheMeridian << points_t{60.0002, 179.999, 60.0003, -179.998} << points_t{60.0, -0.0005, 60.0, 0.0005}
        << points_t{60.0002, -0.001, 60.0003, 0.002};
    // The track 300 m off the chunk: only the map shows the asphalt.
    QTest::newRow("a chunk at the north pole, a track beside it")
        << points_t{89.95, 10.0, 89.99, 10.2} << points_t{89.95, 12.0, 89.99, 12.2} << points_t{} << points_t{};
}

// A chunk across the 180th meridian is drawn the short way at both edges of
// a map of the whole turn, never as a line around the globe, and across the
// middle of a map centred on the meridian the same as across the prime
// meridian; the map of a track near a pole is made and shows the chunks.
void TestHostileInput::picturesAtTheEdges()
{
    QFETCH(points_t, nodes);
    QFETCH(points_t, track);
    QFETCH(points_t, twinNodes);
    QFETCH(points_t, twinTrack);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QImage image = picture(dir.path(), "edge", nodes, track);
    QVERIFY(!image.isNull());
    const QColor asphalt = CSurface::classColor(CSurface::eClassPaved);
    if (track.isEmpty()) {
        const QString world = dir.filePath("edge.pgw");
        const QPoint west = pixelOf(world, nodes[0], -179.9999), east = pixelOf(world, nodes[0], 179.9999);
        QCOMPARE(image.pixelColor(west), asphalt);
        QCOMPARE(image.pixelColor(east), asphalt);
        QCOMPARE(image.pixelColor(pixelOf(world, nodes[0], 0.0)), QColor(Qt::white));
    } else if (!twinNodes.isEmpty()) {
        QVERIFY(alike(image, picture(dir.path(), "twin", twinNodes, twinTrack)));
    } else {
        bool shown = false;
        for (int y = 0; y < image.height() && !shown; ++y) {
            for (int x = 0; x < image.width() && !shown; ++x)
                shown = image.pixelColor(x, y) == asphalt;
        }
        QVERIFY(shown);
    }
}

namespace {

using meta_t = QHash<QString, QString>;

struct info_t
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

info_t runInfo(const QStringList& arguments)
{
    const ToolProcess::result_t r = ToolProcess::run(QStringLiteral(BRV_SURFACEINFO), arguments);
    return {r.status, r.out, r.err};
}

// A small network near 47 N, 8 E: ways of a few chunks, each chunk a few
// nodes, one tag row per way; trailing adds that many bytes (1 to 7, by
// chunk) after the last node of every blob.
QString writeNetwork(const QString& path, bool trailing)
{
    QStringList statements = SurfaceDbFixture::schema();
    statements << SurfaceDbFixture::tagRow(0, "residential", "asphalt") << SurfaceDbFixture::tagRow(1, "track", QString(), "grade3")
               << SurfaceDbFixture::tagRow(2, "path");
    QList<QByteArray> blobs;
    qint64 id = 0;
    for (int way = 0; way < 12; ++way) {
        for (int chunk = 0; chunk < 3; ++chunk) {
            const double lat = 47.0 + way * 0.001, lon = 8.0 + chunk * 0.002;
            const QByteArray nodes = SurfaceDbFixture::blob({lat, lon, lat + 0.0003, lon + 0.001, lat, lon + 0.002});
            blobs << nodes;
            ++id;
            statements << SurfaceDbFixture::blobRows(id, 100 + way, way % 3,
                                                     trailing ? nodes + QByteArray(int(id % 7) + 1, '\x7f') : nodes);
        }
    }
    return SurfaceDbFixture::write(path, statements + SurfaceDbFixture::meta(SurfaceDbFixture::coverMeta(blobs)));
}

// Runs statements on a file written already; the error or an empty string.
QString change(const QString& path, const std::function<QString(QSqlDatabase&)>& work)
{
    const QString name = QUuid::createUuid().toString();
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        error = db.open() ? work(db) : db.lastError().text();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

// The root node of the R-tree claims more cells than it can hold.
QString damageIndex(const QString& path)
{
    return change(path, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT data FROM chunk_index_node WHERE nodeno = 1")) || !q.next())
            return q.lastError().text() + QStringLiteral(" (no root node)");
        QByteArray node = q.value(0).toByteArray();
        node[2] = char(0xff);
        node[3] = char(0xff);
        q.prepare(QStringLiteral("UPDATE chunk_index_node SET data = ? WHERE nodeno = 1"));
        q.addBindValue(node);
        return q.exec() ? QString() : q.lastError().text();
    });
}

// The first page of the chunks table no longer says what kind of page it is.
QString damageChunks(const QString& path)
{
    qint64 offset = -1;
    const QString error = change(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name = 'chunks'"))
            || !q.next())
            return q.lastError().text() + QStringLiteral(" (no chunks table)");
        offset = (q.value(0).toLongLong() - 1) * q.value(1).toLongLong();
        return QString();
    });
    QFile file(path);
    if (!error.isEmpty() || !file.open(QIODevice::ReadWrite) || !file.seek(offset) || file.write("\x00", 1) != 1)
        return error + file.errorString();
    return QString();
}

// A walk across the network, for the profile.
bool writeWalk(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
           && file.write(R"(<?xml version="1.0"?><gpx version="1.1" creator="t" xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>)"
                         R"(<trkpt lat="47.0001" lon="8.0001"/><trkpt lat="47.0101" lon="8.0051"/></trkseg></trk></gpx>)")
                  > 0;
}

QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

void TestHostileInput::infoFailedQuery_data()
{
    QTest::addColumn<QString>("damage"); // "index" or "chunks"
    QTest::addColumn<QStringList>("arguments"); // after the database; OUT, TRACK and a sound SECOND database stand for files
    const QString box = QStringLiteral("47.0,8.0,47.005,8.004");
    QTest::newRow("index, the answers at a point") << "index" << QStringList{"47.0005", "8.001"};
    QTest::newRow("index, the answers as JSON") << "index" << QStringList{"47.0005", "8.001", "--json"};
    QTest::newRow("index, an export of a box") << "index" << QStringList{"--geojson", "OUT", "--bbox", box};
    QTest::newRow("index, an export of a box per way") << "index" << QStringList{"--geojsonseq", "OUT", "--per", "way", "--bbox", box};
    QTest::newRow("index, a picture of a box") << "index" << QStringList{"--png", "OUT.png", "--bbox", box};
    QTest::newRow("index, a profile") << "index" << QStringList{"--track", "TRACK"};
    QTest::newRow("index, a profile to a file") << "index" << QStringList{"--track", "TRACK", "--csv", "OUT"};
    QTest::newRow("chunks, the summary") << "chunks" << QStringList{};
    QTest::newRow("chunks, the summary as JSON") << "chunks" << QStringList{"--json"};
    QTest::newRow("chunks, the export") << "chunks" << QStringList{"--geojson", "OUT"};
    QTest::newRow("chunks, the picture") << "chunks" << QStringList{"--png", "OUT.png"};
    QTest::newRow("chunks, a profile with its map") << "chunks" << QStringList{"--track", "TRACK", "--png", "OUT.png", "--map"};
    // Read as one with a sound file, the damaged one is named all the same.
    QTest::newRow("index, the answers at a point of two files") << "index" << QStringList{"SECOND", "47.0005", "8.001"};
    QTest::newRow("chunks, the export of two files") << "chunks" << QStringList{"SECOND", "--geojson", "OUT"};
    QTest::newRow("chunks, the summary of two files") << "chunks" << QStringList{"SECOND"};
    // Nodes as text, as the sqlite3 shell leaves them after "nodes || x'..'".
    QTest::newRow("nodes, the summary") << "nodes" << QStringList{};
    QTest::newRow("nodes, the summary of two files") << "nodes" << QStringList{"SECOND"};
    QTest::newRow("nodes, the export") << "nodes" << QStringList{"--geojson", "OUT"};
    QTest::newRow("nodes, the picture") << "nodes" << QStringList{"--png", "OUT.png"};
    QTest::newRow("nodes, the answers at a point") << "nodes" << QStringList{"47.0005", "8.001"};
    QTest::newRow("nodes, a profile") << "nodes" << QStringList{"--track", "TRACK"};
}

// A query that SQLite cannot answer is no "no data": every job fails with
// the cause and the database named, and writes nothing.
void TestHostileInput::infoFailedQuery()
{
    QFETCH(QString, damage);
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString db = dir.filePath("damaged.surface.sqlite");
    const QString track = dir.filePath("walk.gpx");
    QCOMPARE(writeNetwork(db, false), QString());
    QVERIFY(writeWalk(track));
    if (damage == "nodes")
        QVERIFY(execute(db, {"UPDATE chunks SET nodes = '' || nodes"}, [] { return true; }));
    else
        QCOMPARE(damage == "index" ? damageIndex(db) : damageChunks(db), QString());
    const QString second = dir.filePath("sound.surface.sqlite");
    QCOMPARE(writeNetwork(second, false), QString());
    const QStringList before = filesIn(dir.path());
    arguments.replaceInStrings(QRegularExpression("^OUT"), dir.filePath("out"));
    arguments.replaceInStrings(QRegularExpression("^SECOND$"), second);
    arguments.replaceInStrings(QRegularExpression("^TRACK$"), track);

    const info_t run = runInfo(QStringList{db} + arguments);
    QCOMPARE(run.status, 1);
    // Both are found at open: a root that claims more entries than there
    // are chunks, and a chunks table whose end cannot be read.
    const QByteArray cause = damage == "index"   ? "Damaged surface database: the chunk index is damaged: 65,535 entries for "
                             : damage == "nodes" ? "Damaged surface database: the nodes of chunk "
                                                 : "Damaged surface database: database disk image is malformed";
    QVERIFY2(run.err.startsWith("error: " + db.toUtf8() + ": " + cause), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(filesIn(dir.path()), before);
}

void TestHostileInput::infoTrailingBytes_data()
{
    QTest::addColumn<QStringList>("arguments"); // OUT stands for a file, TRACK for the walk
    QTest::newRow("export per chunk") << QStringList{"--geojson", "OUT"};
    QTest::newRow("export per way") << QStringList{"--geojson", "OUT", "--per", "way"};
    QTest::newRow("sequence of a box per way") << QStringList{"--geojsonseq", "OUT", "--per", "way", "--bbox", "47.0,8.0,47.005,8.004"};
    QTest::newRow("picture") << QStringList{"--png", "OUT.png", "--width", "300"};
    QTest::newRow("summary") << QStringList{"--json"};
    QTest::newRow("profile with its map") << QStringList{"--track", "TRACK", "--json", "--png", "OUT.png", "--map", "--width", "300"};
}

// Bytes after the last whole node are no node, as the reader has it: every
// output is that of the same file without them, byte for byte, and nothing
// is read beyond a blob (which the sanitizer builds would see).
void TestHostileInput::infoTrailingBytes()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString track = dir.filePath("walk.gpx");
    QVERIFY(writeWalk(track));
    arguments.replaceInStrings(QRegularExpression("^TRACK$"), track);
    QList<QByteArray> outputs;
    for (const bool trailing : {false, true}) {
        const QString db = dir.filePath(trailing ? "trailing.surface.sqlite" : "whole.surface.sqlite");
        QCOMPARE(writeNetwork(db, trailing), QString());
        const QString out = dir.filePath(trailing ? "trailing.out" : "whole.out");
        const QStringList given = QStringList(arguments).replaceInStrings(QRegularExpression("^OUT"), out);
        const info_t run = runInfo(QStringList{db} + given);
        QVERIFY2(run.status == 0, run.err.constData());
        QFile file(given.filter(out).value(0, out));
        outputs << run.out + (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    QVERIFY(outputs[0].size() > 100);
    QVERIFY(outputs[0] == outputs[1]);
}

void TestHostileInput::infoEchoedText_data()
{
    QTest::addColumn<meta_t>("meta"); // values of the database's meta rows
    QTest::addColumn<QByteArray>("track"); // the content of TRACK
    QTest::addColumn<QStringList>("arguments"); // after the database
    QTest::addColumn<QByteArray>("line"); // the line of standard output or error that shows the text
    const QString escape = QStringLiteral("\x1b]0;owned\x07");
    const QByteArray shown = "\\x1b]0;owned\\x07";
    QTest::newRow("region name with a terminal escape, cut")
        << meta_t{{"name", escape + QString(200, 'x')}} << QByteArray() << QStringList{}
        << "region              " + shown + QByteArray(30, 'x') + "..." + QByteArray(37, 'x') + "\n";
    QTest::newRow("source with a line break") << meta_t{{"source", "a.osm.pbf\nerror: fake"}} << QByteArray() << QStringList{}
                                              << QByteArray("source              a.osm.pbf\\nerror: fake\n");
    QTest::newRow("option value with a terminal escape")
        << meta_t{} << QByteArray() << QStringList{"--png", "OUT.png", "--width", "\x1b[2J5"}
        << QByteArray("error: invalid width \\x1b[2J5: give pixels from 64 to 10000\n");
    QTest::newRow("unknown option with a terminal escape")
        << meta_t{} << QByteArray() << QStringList{"--x\x1b[2Jy"} << QByteArray("error: Unknown option 'x\\x1b[2Jy'.\n");
    QTest::newRow("a long option value, cut") << meta_t{} << QByteArray() << QStringList{"--png", "OUT.png", "--by", QString(100, 'b')}
                                              << "error: invalid --by value " + QByteArray(40, 'b') + "..." + QByteArray(37, 'b')
                                                     + ": give class or waytype\n";
    // The track file's own message, whatever it echoes, is one line of the
    // tool's length: 320 characters and the escapes of its controls.
    QTest::newRow("a track's type of a megabyte with controls")
        << meta_t{} << "{\"type\": \"\\u001b[31m\\u0007" + QByteArray(1 << 20, 'T') + "\", \"coordinates\": []}"
        << QStringList{"--track", "TRACK"} << QByteArray();
}

// Text that comes from the file or the command line reaches the terminal
// escaped and cut, so that it can neither act on the terminal nor bury the
// line; the JSON form of the summary keeps it whole.
void TestHostileInput::infoEchoedText()
{
    QFETCH(meta_t, meta);
    QFETCH(QByteArray, track);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, line);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString db = dir.filePath("texts.surface.sqlite");
    QStringList statements = SurfaceDbFixture::schema() + SurfaceDbFixture::meta(meta);
    statements += SurfaceDbFixture::chunkRows(1, 1, 0, {47.0, 8.0, 47.001, 8.001});
    QCOMPARE(SurfaceDbFixture::write(db, statements + QStringList{SurfaceDbFixture::tagRow(0, "path")}), QString());
    const QString trackFile = dir.filePath("track.geojson");
    QFile file(trackFile);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(track) == track.size());
    file.close();
    arguments.replaceInStrings(QRegularExpression("^OUT$"), dir.filePath("out.png"));
    arguments.replaceInStrings(QRegularExpression("^TRACK$"), trackFile);

    const info_t run = runInfo(QStringList{db} + arguments);
    const QByteArray printed = run.out + run.err;
    for (const char control : {'\x1b', '\x07'})
        QVERIFY2(!printed.contains(control), printed.left(400).constData());
    if (line.isEmpty()) {
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.startsWith("error: " + trackFile.toUtf8() + ":"), run.err.left(400).constData());
        QVERIFY2(run.err.contains("\\x1b[31m\\x07TTT") && run.err.contains("TTT...TTT"), run.err.left(400).constData());
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(run.err.size() <= 320 + 2 * 3 + 1, qPrintable(QString::number(run.err.size())));
        return;
    }
    QVERIFY2(printed.contains(line), printed.constData());
    if (meta.isEmpty())
        return;
    const info_t json = runInfo({db, "--json"});
    const QJsonObject summary = QJsonDocument::fromJson(json.out).object();
    for (auto it = meta.cbegin(); it != meta.cend(); ++it)
        QCOMPARE(summary.value(it.key() == "name" ? "region" : it.key()).toString(), it.value());
}

QTEST_GUILESS_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
