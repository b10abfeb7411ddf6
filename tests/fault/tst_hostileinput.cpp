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

QTEST_GUILESS_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
