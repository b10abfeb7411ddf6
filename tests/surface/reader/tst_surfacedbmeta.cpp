/*
 * Checks how CSurfaceDb turns the text values of the meta table into times and counts, and how its
 * static helpers word and compare areas. For the metadata, each row writes a small database with
 * one key changed and opens it in both modes, which must agree except where the chunk count is the
 * changed key. The area tests need no file: boxes go straight into areaText() and overlaps(), with
 * longitude as x and latitude as y.
 */
#include "CSurfaceDb.h"
#include "SurfaceDbFixture.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

// Puts the hemisphere words into another language and the latitudes after
// the longitudes, as a translation may.
class AreaTranslator : public QTranslator
{
public:
    // installTranslator() reports failure for an empty translator, and one that has loaded no file
    // counts as empty unless this says otherwise.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string tells Qt that this translator has no text, so the source text is used. The
        // lookup below gives the same for a source that is not in the table.
        if (qstrcmp(context, "CSurfaceDb") != 0)
            return QString();
        const QHash<QString, QString> texts{
            {"%1 N", "%1 nord"}, {"%1 S", "%1 sud"}, {"%1 E", "%1 est"}, {"%1 W", "%1 ouest"}, {"%1..%2, %3..%4", "%3 – %4 / %1 – %2"},
        };
        return texts.value(QString::fromUtf8(source));
    }
};

} // namespace

class TestSurfaceDbMeta : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void metadata_data();
    void metadata();
    void areaText_data();
    void areaText();
    void areaTextTranslated();
    void overlaps_data();
    void overlaps();

private:
    QTemporaryDir dir;
};

void TestSurfaceDbMeta::metadata_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QDateTime>("osmTimestamp");
    QTest::addColumn<QDateTime>("created");
    QTest::addColumn<qint64>("chunks");

    // The fixture stores osmTimestamp 1700000000, created
    // 2024-05-01T12:00:00Z and chunks 1; each row changes one of them.
    const QDateTime stamp(QDate(2023, 11, 14), QTime(22, 13, 20), Qt::UTC);
    const QDateTime built(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    // The fixture holds no chunk.
    const qint64 one = 0;

    // The changed key here is one that none of the compared getters reports, so this row shows the
    // unchanged values. Rows that leave chunks alone expect the count 0.
    QTest::newRow("as stored") << "name"
                               << "Testland" << stamp << built << one;
    QTest::newRow("timestamp 1") << "osmTimestamp"
                                 << "1" << QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1), Qt::UTC) << built << one;
    QTest::newRow("timestamp 0") << "osmTimestamp"
                                 << "0" << QDateTime() << built << one;
    QTest::newRow("timestamp negative") << "osmTimestamp"
                                        << "-1700000000" << QDateTime() << built << one;
    QTest::newRow("timestamp text") << "osmTimestamp"
                                    << "yesterday" << QDateTime() << built << one;
    QTest::newRow("timestamp fraction") << "osmTimestamp"
                                        << "1700000000.5" << QDateTime() << built << one;
    QTest::newRow("timestamp missing") << "osmTimestamp" << QString() << QDateTime() << built << one;
    // The value lies above 9223372036854775807, the largest a qint64 holds, so it must be refused
    // rather than wrapped or cut to the limit.
    QTest::newRow("timestamp beyond 64 bits") << "osmTimestamp"
                                              << "99999999999999999999" << QDateTime() << built << one;
    // so far in the future that it has no date in milliseconds
    QTest::newRow("timestamp largest") << "osmTimestamp"
                                       << "9223372036854775807" << QDateTime() << built << one;
    // 14:00 at two hours (7200 seconds) east of UTC is the same instant as the stored 12:00Z, so
    // only the offset check in metadata() tells this row from the unchanged one.
    QTest::newRow("created with offset") << "created"
                                         << "2024-05-01T14:00:00+02:00" << stamp
                                         << QDateTime(QDate(2024, 5, 1), QTime(14, 0), Qt::OffsetFromUTC, 7200) << one;
    QTest::newRow("created not ISO") << "created"
                                     << "1 May 2024" << stamp << QDateTime() << one;
    QTest::newRow("created empty") << "created"
                                   << "" << stamp << QDateTime() << one;
    QTest::newRow("created missing") << "created" << QString() << stamp << QDateTime() << one;
    // The text has the ISO form, but February has no day 30. The expected time is invalid, not one
    // moved on into March.
    QTest::newRow("created impossible day") << "created"
                                            << "2024-02-30T12:00:00Z" << stamp << QDateTime() << one;
    QTest::newRow("chunks") << "chunks"
                            << "123456" << stamp << built << qint64(123456);
    // This is 2^53 + 1, which a double cannot hold: a count that passed through one would come out
    // as 9007199254740992.
    QTest::newRow("chunks beyond 53 bits") << "chunks"
                                           << "9007199254740993" << stamp << built << qint64(9007199254740993);
    QTest::newRow("chunks text") << "chunks"
                                 << "many" << stamp << built << qint64(0);
    QTest::newRow("chunks missing") << "chunks" << QString() << stamp << built << qint64(0);
}

void TestSurfaceDbMeta::metadata()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QDateTime, osmTimestamp);
    QFETCH(QDateTime, created);
    QFETCH(qint64, chunks);

    const QString file = dir.filePath("meta.sqlite");
    using namespace SurfaceDbFixture;
    QCOMPARE(write(file, schema() + meta({{key, value}}) + QStringList{tagRow(0, "path")}), QString());

    // Each row writes to the same path, so whatever readers of the previous contents shared has to
    // go before the file is opened again.
    CSurfaceDb::releaseShared({});
    const CSurfaceDb full(file, CSurfaceDb::eModeFull);
    const CSurfaceDb metaOnly(file, CSurfaceDb::eModeMetaOnly);
    // This comes before the branch on the key because a meta-only open must succeed for each row,
    // the unreadable and missing chunk counts included.
    QVERIFY2(metaOnly.isValid(), qPrintable(metaOnly.errorString()));
    // A count of chunks other than the rows is a damaged file to a full
    // open, which reads the rows; meta alone tells only what it says.
    if (key == "chunks") {
        // The full open must fail even for "many" and for the missing count, where the meta-only
        // reader reports 0 and the table has no rows either.
        QVERIFY(!full.isValid());
        QVERIFY2(full.errorString().startsWith(file + ": Damaged surface database: the meta table counts "), qPrintable(full.errorString()));
        QCOMPARE(metaOnly.chunkCount(), chunks);
        return;
    }
    QVERIFY2(full.isValid(), qPrintable(full.errorString()));
    for (const CSurfaceDb* db : {&full, &metaOnly}) {
        // Validity is compared on its own, so that a failure tells a value wrongly refused from
        // one read as the wrong time.
        QCOMPARE(db->osmTimestamp().isValid(), osmTimestamp.isValid());
        QCOMPARE(db->osmTimestamp(), osmTimestamp);
        QCOMPARE(db->created().isValid(), created.isValid());
        QCOMPARE(db->created(), created);
        QCOMPARE(db->chunkCount(), chunks);
    }
    if (osmTimestamp.isValid())
        QCOMPARE(full.osmTimestamp().timeSpec(), Qt::UTC);
    if (created.isValid()) {
        // QDateTime's equality compares instants alone: 14:00+02:00 equals 12:00Z. The kind of
        // time and its offset therefore need checks of their own.
        QCOMPARE(full.created().timeSpec(), created.timeSpec());
        QCOMPARE(full.created().offsetFromUtc(), created.offsetFromUtc());
    }
}

void TestSurfaceDbMeta::areaText_data()
{
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<QString>("text");

    // The boxes are given as west edge, south edge, width and height, while the text names
    // latitudes first. Here 47 + 1.5 gives 48.50 N and 7.25 + 1.85 gives 9.10 E.
    QTest::newRow("north east") << QRectF(7.25, 47, 1.85, 1.5) << "47.00 N..48.50 N, 7.25 E..9.10 E";
    QTest::newRow("south west") << QRectF(-70.7, -33.9, 0.3, 0.5) << "33.90 S..33.40 S, 70.70 W..70.40 W";
    // The letter follows the sign before rounding: -0.004 prints as 0.00 but stays S or W, and
    // 0.004 prints as 0.00 N or E.
    QTest::newRow("across both zeros") << QRectF(-0.004, -0.004, 0.008, 0.008) << "0.00 S..0.00 N, 0.00 W..0.00 E";
    QTest::newRow("zero") << QRectF(0, 0, 0, 0) << "0.00 N..0.00 N, 0.00 E..0.00 E";
    // Negative zero is not less than zero, so it must read as N and E and show no minus sign.
    QTest::newRow("negative zero") << QRectF(-0.0, -0.0, 0, 0) << "0.00 N..0.00 N, 0.00 E..0.00 E";
    QTest::newRow("ending at zero") << QRectF(-1.5, -2.25, 1.5, 2.25) << "2.25 S..0.00 N, 1.50 W..0.00 E";
    // The far edges are -0.006 + 0.002 = -0.004, which round to zero and still keep S and W.
    QTest::newRow("rounding to zero") << QRectF(-0.006, -0.006, 0.002, 0.002) << "0.01 S..0.00 S, 0.01 W..0.00 W";
    QTest::newRow("whole world") << QRectF(-180, -90, 360, 180) << "90.00 S..90.00 N, 180.00 W..180.00 E";
    // The edges 12.344 and 12.346 fall on either side of a rounding step, giving 12.34 and 12.35.
    QTest::newRow("wide digits") << QRectF(-123.456, 12.344, 100, 0.002) << "12.34 N..12.35 N, 123.46 W..23.46 W";
}

void TestSurfaceDbMeta::areaText()
{
    QFETCH(QRectF, box);
    QFETCH(QString, text);
    QCOMPARE(CSurfaceDb::areaText(box), text);
}

void TestSurfaceDbMeta::areaTextTranslated()
{
    AreaTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // The box runs from -70.7 to 7.3 degrees, so both longitude words appear. The translated
    // pattern puts %3 and %4 first, which works only if the values are filled in by number and not
    // by position in the text.
    const QString text = CSurfaceDb::areaText(QRectF(-70.7, 47, 78, 1.5));
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(text, QStringLiteral("70.70 ouest – 7.30 est / 47.00 nord – 48.50 nord"));
}

void TestSurfaceDbMeta::overlaps_data()
{
    QTest::addColumn<QRectF>("a");
    QTest::addColumn<QRectF>("b");
    QTest::addColumn<bool>("overlap");

    const QRectF a(0, 0, 10, 10);
    QTest::newRow("overlapping") << a << QRectF(5, 5, 10, 10) << true;
    QTest::newRow("inside") << a << QRectF(2, 2, 1, 1) << true;
    QTest::newRow("containing") << a << QRectF(-5, -5, 20, 20) << true;
    QTest::newRow("apart") << a << QRectF(20, 20, 1, 1) << false;
    // Two boxes with an extent must share some area; a common edge or corner is not enough.
    QTest::newRow("sharing an edge") << a << QRectF(10, 0, 10, 10) << false;
    QTest::newRow("sharing a corner") << a << QRectF(10, 10, 5, 5) << false;
    // A single road node, or nodes in a straight north-south line, give a box without width.
    // QRectF::intersects() answers false for such a box, so these rows pin down a rule of their
    // own: a point counts even on the edge or corner.
    QTest::newRow("point inside") << a << QRectF(3, 4, 0, 0) << true;
    QTest::newRow("point on the edge") << a << QRectF(10, 4, 0, 0) << true;
    QTest::newRow("point on a corner") << a << QRectF(0, 0, 0, 0) << true;
    QTest::newRow("point outside") << a << QRectF(10.5, 4, 0, 0) << false;
    // A line is expected to count by its centre: this one runs from y -5 to 15, and its centre (5,
    // 5) lies inside a.
    QTest::newRow("line through") << a << QRectF(5, -5, 0, 20) << true;
    // The centre is (10, 5), on the right edge of a, and the edge counts as it does for a point.
    QTest::newRow("line centred on the edge") << a << QRectF(10, 2, 0, 6) << true;
    QTest::newRow("line beside") << a << QRectF(11, 2, 0, 6) << false;
    // on a's edge, but with its centre beyond a's corner
    QTest::newRow("line past the corner") << a << QRectF(10, 9, 0, 6) << false;
}

void TestSurfaceDbMeta::overlaps()
{
    QFETCH(QRectF, a);
    QFETCH(QRectF, b);
    QFETCH(bool, overlap);
    QCOMPARE(CSurfaceDb::overlaps(a, b), overlap);
}

// The guiless main creates the QCoreApplication that installing a translator requires, without
// needing a display.
QTEST_GUILESS_MAIN(TestSurfaceDbMeta)
#include "tst_surfacedbmeta.moc"
