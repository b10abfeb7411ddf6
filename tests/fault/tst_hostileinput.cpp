// Inputs the fuzz targets found to break the readers, each kept as the
// smallest file that showed the fault.

#include "CSurfaceDb.h"
#include "SurfaceDbFixture.h"

#include <QTemporaryDir>
#include <QtTest>

class TestHostileInput : public QObject
{
    Q_OBJECT

private slots:
    void shortNodeBlobs_data();
    void shortNodeBlobs();
    void foreignTables_data();
    void foreignTables();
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

QTEST_GUILESS_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
