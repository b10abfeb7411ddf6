// Inputs the fuzz targets found to break the readers, each kept as the
// smallest file that showed the fault; and hostile files as brv_surfaceinfo
// meets them: damaged ones, whose failed queries must fail the run, blobs
// with bytes after their last node, texts that would act on a terminal.

#include "CSurfaceDb.h"
#include "SurfaceDbFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

class TestHostileInput : public QObject
{
    Q_OBJECT

private slots:
    void shortNodeBlobs_data();
    void shortNodeBlobs();
    void foreignTables_data();
    void foreignTables();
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
    QTest::newRow("NULL") << "NULL" << 0;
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
    QCOMPARE(db.errorString(), "Not a surface database: " + error);
    QVERIFY(db.metaData().isEmpty());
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
    QProcess tool;
    tool.start(QStringLiteral(BRV_SURFACEINFO), arguments);
    info_t run;
    if (!tool.waitForFinished(60000))
        return run;
    run.status = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.out = tool.readAllStandardOutput();
    run.err = tool.readAllStandardError();
    return run;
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
bool writeTrack(const QString& path)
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
    QTest::addColumn<QStringList>("arguments"); // after the database; OUT and TRACK stand for files
    const QString box = QStringLiteral("47.0,8.0,47.005,8.004");
    QTest::newRow("index, the answers at a point") << "index" << QStringList{"47.0005", "8.001"};
    QTest::newRow("index, the answers as JSON") << "index" << QStringList{"47.0005", "8.001", "--json"};
    QTest::newRow("index, an export of a box") << "index" << QStringList{"--geojson", "OUT", "--bbox", box};
    QTest::newRow("index, an export of a box per way") << "index" << QStringList{"--geojsonseq", "OUT", "--per", "way", "--bbox", box};
    QTest::newRow("index, a picture of a box") << "index" << QStringList{"--png", "OUT", "--bbox", box};
    QTest::newRow("index, a profile") << "index" << QStringList{"--track", "TRACK"};
    QTest::newRow("index, a profile to a file") << "index" << QStringList{"--track", "TRACK", "--csv", "OUT"};
    QTest::newRow("chunks, the summary") << "chunks" << QStringList{};
    QTest::newRow("chunks, the summary as JSON") << "chunks" << QStringList{"--json"};
    QTest::newRow("chunks, the export") << "chunks" << QStringList{"--geojson", "OUT"};
    QTest::newRow("chunks, the picture") << "chunks" << QStringList{"--png", "OUT"};
    QTest::newRow("chunks, a profile with its map") << "chunks" << QStringList{"--track", "TRACK", "--png", "OUT", "--map"};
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
    QVERIFY(writeTrack(track));
    QCOMPARE(damage == "index" ? damageIndex(db) : damageChunks(db), QString());
    const QStringList before = filesIn(dir.path());
    arguments.replaceInStrings(QRegularExpression("^OUT$"), dir.filePath("out"));
    arguments.replaceInStrings(QRegularExpression("^TRACK$"), track);

    const info_t run = runInfo(QStringList{db} + arguments);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.startsWith("error: " + db.toUtf8() + ": database disk image is malformed"), run.err.constData());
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
    QTest::newRow("picture") << QStringList{"--png", "OUT", "--width", "300"};
    QTest::newRow("summary") << QStringList{"--json"};
    QTest::newRow("profile with its map") << QStringList{"--track", "TRACK", "--json", "--png", "OUT", "--map", "--width", "300"};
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
    QVERIFY(writeTrack(track));
    arguments.replaceInStrings(QRegularExpression("^TRACK$"), track);
    QList<QByteArray> outputs;
    for (const bool trailing : {false, true}) {
        const QString db = dir.filePath(trailing ? "trailing.surface.sqlite" : "whole.surface.sqlite");
        QCOMPARE(writeNetwork(db, trailing), QString());
        const QString out = dir.filePath(trailing ? "trailing.out" : "whole.out");
        const info_t run = runInfo(QStringList{db} + QStringList(arguments).replaceInStrings(QRegularExpression("^OUT$"), out));
        QVERIFY2(run.status == 0, run.err.constData());
        QFile file(out);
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
    QTest::newRow("option value with a terminal escape") << meta_t{} << QByteArray() << QStringList{"--png", "OUT", "--width", "\x1b[2J5"}
                                                         << QByteArray("error: invalid width \\x1b[2J5: give pixels from 64 to 10000\n");
    QTest::newRow("unknown option with a terminal escape")
        << meta_t{} << QByteArray() << QStringList{"--x\x1b[2Jy"} << QByteArray("error: Unknown option 'x\\x1b[2Jy'.\n");
    QTest::newRow("a long option value, cut") << meta_t{} << QByteArray() << QStringList{"--png", "OUT", "--by", QString(100, 'b')}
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
