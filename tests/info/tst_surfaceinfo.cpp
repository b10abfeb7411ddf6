// brv_surfaceinfo as a process: arguments in; exit status, standard output,
// standard error and the files it writes out. The answers are checked against
// the reader library and against sums and pixels worked out here.

#include "CSurface.h"
#include "CSurfaceDb.h"
#include "CTrackFile.h"
#include "SkipUnlessCi.h"
#include "SurfaceDbFixture.h"
#include "SurfaceDbFormat.h"
#include "ToolProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cmath>
#include <optional>

namespace {

using SurfaceDbFormat::eNodeLat;
using SurfaceDbFormat::eNodeLon;
using SurfaceDbFormat::nodeValue;

// What one run of a program left behind. The status starts at -1, which no test expects, so a
// result that was never filled in cannot pass for a success or for a reported error.
struct run_t
{
    int status = -1;
    QString out;
    QString err;
};

// No session at all: the tool picks the offscreen platform and keeps Qt's
// remarks about the missing session off standard error.
run_t runTool(const QString& program, const QStringList& arguments)
{
    const ToolProcess::result_t r = ToolProcess::run(program, arguments, ToolProcess::withoutSession());
    return {r.status, r.outText(), r.errText()};
}

run_t info(const QStringList& arguments)
{
    return runTool(QStringLiteral(BRV_SURFACEINFO), arguments);
}

// The fixture: a few ways near 47 N, 8 E, one per kind of answer, laid out so
// that none crosses another and the top-left corner (the legend) and the
// bottom edge (scale bar, attribution) of the test picture stay empty.
struct way_t
{
    // Several entries may carry the same id: a way is stored in one or more chunks, and the
    // fixture needs both cases.
    qint64 id;
    int tag;
    QList<QPair<double, double>> nodes; // latitude, longitude
};

// The four tag values that are classified together, as one row of the tags table. A nullptr stands
// for a tag the way does not have, and the GeoJSON tests expect null for it.
struct tag_t
{
    int id;
    const char* highway;
    const char* surface;
    const char* tracktype;
    const char* footway;
};

// The ids are referred to by number in fixtureChunks(). Id 9 is used there but missing here on
// purpose, so that one chunk has no tag row and must come out as "no data". Id 5 is the opposite
// case, a row without a chunk, which the summary still has to count among its tag combinations.
const QList<tag_t>& fixtureTags()
{
    static const QList<tag_t> tags{
        {0, "residential", "asphalt", nullptr, nullptr}, {1, "track", nullptr, "grade3", nullptr},
        {2, "path", nullptr, nullptr, nullptr},          {3, "track", nullptr, nullptr, nullptr},
        {4, "cycleway", "compacted", nullptr, nullptr},  {5, "service", nullptr, nullptr, nullptr}, // no chunk uses it
    };
    return tags;
}

// Chunk ids follow the list, from 1.
const QList<way_t>& fixtureChunks()
{
    // Other tests rest on the order and the contents of this list. There are 11 chunks of 8 ways;
    // 10 chunks and 7 ways have a line, as way 700 has one node. The chunk ids 1, 3 and 7 of the
    // property test, the 7 features of the per-way test and the area in the warning texts all have
    // to follow a change made here.
    static const QList<way_t> chunks{
        {100, 0, {{47.001, 8.000}, {47.001, 8.001}, {47.001, 8.002}, {47.001, 8.003}, {47.001, 8.004}}},
        {100, 0, {{47.001, 8.004}, {47.001, 8.006}}},
        {200, 1, {{47.000, 8.010}, {47.002, 8.010}, {47.004, 8.010}}},
        {300, 2, {{47.004, 8.005}, {47.005, 8.007}}},
        {400, 3, {{47.003, 8.000}, {47.003, 8.003}}},
        {500, 4, {{47.000, 8.015}, {47.002, 8.015}}},
        {600, 9, {{47.0055, 8.012}, {47.0055, 8.014}}}, // tag without a row
        {700, 0, {{47.002, 8.013}}}, // one node: no segment
        // Two chunks of one run and, after a node missing from the extract,
        // a run of its own.
        {800, 0, {{47.006, 8.000}, {47.006, 8.001}, {47.006, 8.002}}},
        {800, 0, {{47.006, 8.002}, {47.006, 8.003}}},
        {800, 0, {{47.006, 8.005}, {47.006, 8.006}}},
    };
    return chunks;
}

// Flattens the nodes to latitude, longitude, latitude and so on, the order in which writeFixture()
// hands them to the fixture helpers. A way of five nodes gives ten numbers.
QList<double> degreesOf(const way_t& way)
{
    QList<double> degrees;
    for (const auto& [lat, lon] : way.nodes)
        degrees << lat << lon;
    return degrees;
}

// Writes the fixture in the format's tables with plain SQL.
QString writeFixture(const QString& path)
{
    QStringList statements = SurfaceDbFixture::schema();
    for (const tag_t& tag : fixtureTags()) {
        // QString::fromUtf8() turns a nullptr into a null string, so a missing tag stays distinct
        // from an empty text up to this call.
        statements << SurfaceDbFixture::tagRow(tag.id, QString::fromUtf8(tag.highway), QString::fromUtf8(tag.surface),
                                               QString::fromUtf8(tag.tracktype), QString::fromUtf8(tag.footway));
    }
    QList<QByteArray> blobs;
    qint64 id = 0;
    for (const way_t& way : fixtureChunks()) {
        // The id is raised before it is used, so the first chunk gets 1. The blob of the same
        // nodes is collected beside the rows, and the meta entries that describe the cover are
        // worked out from these blobs, so rows and meta tell of the same nodes.
        statements += SurfaceDbFixture::chunkRows(++id, way.id, way.tag, degreesOf(way));
        blobs << SurfaceDbFixture::blob(degreesOf(way));
    }
    QHash<QString, QString> meta = SurfaceDbFixture::coverMeta(blobs);
    // Added to the derived entries, and replacing one of the same key. The summary test reads them
    // back from the database and compares them with the tool's lines, so the texts appear here
    // once.
    meta.insert({{QStringLiteral("name"), QStringLiteral("Fixture")},
                 {QStringLiteral("source"), QStringLiteral("fixture.osm.pbf")},
                 {QStringLiteral("osmTimestamp"), QStringLiteral("1700000000")},
                 {QStringLiteral("created"), QStringLiteral("2026-12-22T10:00:00Z")}});
    // The result is an error text. An empty one means success, which is what initTestCase()
    // compares with.
    return SurfaceDbFixture::write(path, statements + SurfaceDbFixture::meta(meta));
}

// What the test knows of a database, read with its own SQL.
struct contents_t
{
    QHash<QString, QString> meta;
    qint64 tagRows = 0;
    qint64 chunkRows = 0;
    QHash<int, CSurface::info_t> infoByTag;
    // length in metres by class and by way type; key -1 for a tag without a row
    QHash<int, double> classLength, wayTypeLength;
    double totalLength = 0.0;
};

// The haversine distance on the sphere of 6371 km, written out here so that
// the sums do not rest on the code under test.
double haversine(double lat1, double lon1, double lat2, double lon2)
{
    // The angles must be in radians. Along the fixture's street, 0.001 degrees of longitude at
    // 47.001 N is 111.19 m times the cosine of the latitude, about 0.682, which gives 75.8 m; the
    // same step in latitude is the full 111.19 m.
    const double rad = M_PI / 180.0;
    const double dLat = (lat2 - lat1) * rad, dLon = (lon2 - lon1) * rad;
    const double a = std::pow(std::sin(dLat / 2), 2) + std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::pow(std::sin(dLon / 2), 2);
    return 2 * 6371000.0 * std::asin(std::sqrt(a));
}

// The fixture with its chunks table replaced by a view that repeats one row
// without end: read through, it never finishes.
QString makeEndless(const QString& path)
{
    // The connection name holds the path, so that connections to different files do not replace
    // each other in Qt's global list.
    const QString name = QStringLiteral("endless-") + path;
    QString error;
    {
        // The handle and the query live in a block of their own. They must be gone before
        // removeDatabase(), which otherwise warns that the connection is still in use and leaves
        // its queries unusable.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QSqlQuery q(db);
        // The table has to go first, because a view cannot take the name of an existing table.
        // UNION ALL is what makes the view endless: a plain UNION drops rows it has already
        // produced, and the one repeated row would end it after the first round.
        if (!db.open() || !q.exec(QStringLiteral("DROP TABLE chunks"))
            || !q.exec(QStringLiteral("CREATE VIEW chunks AS WITH RECURSIVE r(id, way, tag, nodes) AS "
                                      "(SELECT 1, 1, 0, x'80a4041c40a7c404' UNION ALL SELECT * FROM r) SELECT * FROM r")))
            error = q.lastError().text() + db.lastError().text();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

// Reads the whole database into memory with queries of its own. A file that does not open leaves
// the counts at 0 and a failed count gives -1, so the summary test checks that there are chunks
// before it compares the rest. The classes come from CSurface::classify(), while the lengths are
// summed here from the stored nodes.
contents_t readContents(const QString& path)
{
    contents_t c;
    const QString name = QStringLiteral("contents-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Opened for reading, so that looking at a database can neither change it nor create one
        // that is missing.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT key, value FROM meta"));
            while (q.next())
                c.meta.insert(q.value(0).toString(), q.value(1).toString());
            q.exec(QStringLiteral("SELECT count(*) FROM tags"));
            c.tagRows = q.next() ? q.value(0).toLongLong() : -1;
            q.exec(QStringLiteral("SELECT count(*) FROM chunks"));
            c.chunkRows = q.next() ? q.value(0).toLongLong() : -1;
            q.exec(QStringLiteral("SELECT id, highway, surface, tracktype, footway FROM tags"));
            while (q.next()) {
                c.infoByTag.insert(q.value(0).toInt(), CSurface::classify({q.value(1).toString(), q.value(2).toString(),
                                                                           q.value(3).toString(), q.value(4).toString()}));
            }
            q.exec(QStringLiteral("SELECT tag, nodes FROM chunks"));
            while (q.next()) {
                const int tag = q.value(0).toInt();
                const QByteArray blob = q.value(1).toByteArray();
                double length = 0;
                // A node takes 8 bytes of the blob, and each segment joins a node with the one
                // before it, so the loop starts at 1. A blob of one node, such as way 700's, runs
                // through no segment and adds a length of 0.
                for (qsizetype k = 1; k < blob.size() / 8; ++k) {
                    // The blob stores whole numbers of 1e-7 degrees: 470010000 is 47.001 degrees.
                    length += haversine(nodeValue(blob, k - 1, eNodeLat) / 1e7, nodeValue(blob, k - 1, eNodeLon) / 1e7,
                                        nodeValue(blob, k, eNodeLat) / 1e7, nodeValue(blob, k, eNodeLon) / 1e7);
                }
                const auto info = c.infoByTag.constFind(tag);
                // The same length goes into three sums: by class, by way type and in total. Each
                // table of the summary can then be checked against the one total. operator[]
                // starts a new key at 0.
                c.classLength[info == c.infoByTag.cend() ? -1 : int(info->surfaceClass)] += length;
                c.wayTypeLength[info == c.infoByTag.cend() ? -1 : int(info->waytype)] += length;
                c.totalLength += length;
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return c;
}

// The rows "name  km  share" of one length table in the summary.
struct lengthRow_t
{
    // A row that could not be parsed is entered with -1 for both numbers, which no real length or
    // share equals.
    double km = 0.0;
    double share = 0.0;
};

QHash<QString, lengthRow_t> lengthTable(const QStringList& lines, const QString& heading)
{
    // The name is matched as short as possible up to two or more blanks, so a name with single
    // blanks in it, such as "forest/field track", stays whole. Three decimals are required for the
    // length and one for the share, which makes the pattern a check of the format as well.
    static const QRegularExpression rowPattern(QStringLiteral("^(.+?)\\s{2,}(\\d+\\.\\d{3})\\s+(\\d+\\.\\d) %$"));
    QHash<QString, lengthRow_t> rows;
    // indexOf() wants the expression to match a whole line, so a line that merely contains the
    // heading is not taken. Without the heading the result is empty, and the caller's check for
    // the total row fails.
    qsizetype i = lines.indexOf(QRegularExpression(heading + QStringLiteral("\\s{2,}.*")));
    if (i < 0)
        return rows;
    for (++i; i < lines.size() && !lines[i].isEmpty(); ++i) {
        const QRegularExpressionMatch m = rowPattern.match(lines[i]);
        if (m.hasMatch())
            rows.insert(m.captured(1), {m.captured(2).toDouble(), m.captured(3).toDouble()});
        else
            rows.insert(lines[i], {-1.0, -1.0});
    }
    return rows;
}

QString summaryValue(const QStringList& lines, const QString& key)
{
    for (const QString& line : lines) {
        // The two blanks after the key are part of the match, so a key that is only the start of a
        // longer one is not taken for it.
        if (line.startsWith(key + QStringLiteral("  ")))
            return line.mid(key.size()).trimmed();
    }
    // No real value looks like this, so a missing line shows up in the failed comparison as what
    // it is.
    return QStringLiteral("<missing>");
}

// The form is "#RRGGBB" in capitals, seven characters, as the tool prints it in its answers and
// legend. The legend parsing relies on that length when it cuts off the first seven characters.
QString colourName(const QColor& colour)
{
    return colour.name(QColor::HexRgb).toUpper();
}

// Looks at the pixel and its eight neighbours, because rounding a position to a pixel may land one
// beside the line. The colour itself must match exactly, so a blended edge pixel does not count.
// Neighbours outside the image are left out.
bool colourNear(const QImage& image, const QPoint& p, const QColor& colour)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (image.rect().contains(q) && image.pixelColor(q) == colour)
                return true;
        }
    }
    return false;
}

// The rectangle must lie inside the image, as the pixels are read without a check. QRect::bottom()
// and right() are the last row and column that belong to the rectangle, hence the "<=" in both
// loops.
bool holdsColour(const QImage& image, const QRect& rect, const QColor& colour)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

// The six lines of an ESRI world file without rotation.
struct worldFile_t
{
    double pixelWidth = 0.0;
    double pixelHeight = 0.0; // positive; the file holds it negated
    double left = 0.0; // edges of the upper left pixel, not its centre
    double top = 0.0;

    // Rows count downwards while latitudes grow upwards, so the latitude is subtracted from the
    // top edge. floor() picks the pixel that contains the place. With the left edge at 7.999 and
    // 0.018 degrees over 800 pixels, longitude 8.0025 is at 155.6 and lies in column 155.
    QPoint pixelOf(double lat, double lon) const
    {
        return QPoint(int(std::floor((lon - left) / pixelWidth)), int(std::floor((top - lat) / pixelHeight)));
    }
};

std::optional<worldFile_t> readWorldFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Six lines that each end in a line feed split into seven parts, the last one empty. A missing
    // final line feed or an extra line is therefore refused.
    if (lines.size() != 7 || !lines[6].isEmpty())
        return std::nullopt;
    double v[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        v[i] = lines[i].toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    // The second and third lines are the rotation terms and must be 0; the pixel height must be
    // negative, as rows run south. The sizes are tested in the negated form so that a value that
    // is not a number, for which each comparison is false, is refused too.
    if (v[1] != 0.0 || v[2] != 0.0 || !(v[0] > 0.0) || !(v[3] < 0.0))
        return std::nullopt;
    // A world file names the centre of the upper left pixel, and half a pixel leads from there to
    // its edges. The height v[3] is negative, so subtracting its half moves the top edge up. A
    // centre at 8.1 with pixels 0.2 wide gives the left edge 8.0.
    return worldFile_t{v[0], -v[3], v[4] - v[0] / 2, v[5] - v[3] / 2};
}

QStringList filesIn(const QString& dir)
{
    // Hidden files are included, so that a temporary file left behind by the tool shows up. The
    // sorting by name lets two lists be compared directly. Without QDir::System, FIFOs are not
    // listed, and directories are not either.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// Runs the tool once or more per test and compares exit status, output and files with answers
// obtained another way: from the reader library, from SQL, or from the picture's pixels.
// initTestCase() makes the two databases first. Tests that need a damaged or altered database work
// on a copy, because the fixture is shared by the tests that follow.
class tst_SurfaceInfo : public QObject
{
    Q_OBJECT

private:
    // Outputs of several tests lie here side by side under names of their own. The directory and
    // its contents go when this object is destroyed.
    QTemporaryDir dir;
    QString fixture;
    QString real; // empty when the builder is not part of this build

    // A name other than "fixture" stands for the real database. An empty result means that it was
    // not built, and callers have to check that before they run the tool.
    QString dbFor(const QString& which) { return which == QLatin1String("fixture") ? fixture : real; }

private slots:
    // Qt Test calls this before the other tests and runs none of them if it fails, so they can
    // rely on the fixture being there.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        fixture = dir.filePath(QStringLiteral("Fixture.surface.sqlite"));
        QCOMPARE(writeFixture(fixture), QString());

        const QString extract = QStringLiteral(BRV_DATA_DIR "/andorra.osm.pbf");
        const QString builder = QStringLiteral(BRV_SURFACEDB);
        // Without a builder, the function ends here with "real" still empty. The rows for Andorra
        // then take the skip branch while those of the fixture run.
        if (builder.isEmpty())
            return;
        QVERIFY2(QFileInfo::exists(extract), qPrintable(extract));
        const QString target = dir.filePath(QStringLiteral("Andorra.surface.sqlite"));
        const run_t built = runTool(builder, {QStringLiteral("-q"), extract, target});
        QVERIFY2(built.status == 0, qPrintable(built.err));
        // Set only after the builder has succeeded, so a path in "real" always names a finished
        // database.
        real = target;
    }

    void summary_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("fixture") << "fixture";
        QTest::newRow("andorra") << "andorra";
    }

    // Counts equal what meta and the tables hold; the lengths equal a sum
    // over the stored segments worked out here, and the shares add up.
    void summary()
    {
        QFETCH(QString, which);
        const QString db = dbFor(which);
        if (db.isEmpty())
            BRV_SKIP_UNLESS_CI("the builder is not part of this build");
        const contents_t c = readContents(db);
        // Guards the comparisons below: with an unreadable database the expected values would be
        // empty or 0, and an equally empty answer would seem right.
        QVERIFY(c.chunkRows > 0);

        const run_t r = info({db});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
        const QStringList lines = r.out.split(QLatin1Char('\n'));
        QCOMPARE(summaryValue(lines, QStringLiteral("region")), c.meta.value(QStringLiteral("name")));
        QCOMPARE(summaryValue(lines, QStringLiteral("source")), c.meta.value(QStringLiteral("source")));
        QCOMPARE(summaryValue(lines, QStringLiteral("chunks")), c.meta.value(QStringLiteral("chunks")));
        // The printed number is compared with the meta entry above and with the counted rows here,
        // so a meta entry that disagrees with the table cannot go unnoticed.
        QCOMPARE(summaryValue(lines, QStringLiteral("chunks")), QString::number(c.chunkRows));
        QCOMPARE(summaryValue(lines, QStringLiteral("ways")), c.meta.value(QStringLiteral("ways")));
        QCOMPARE(summaryValue(lines, QStringLiteral("tag combinations")), QString::number(c.tagRows));
        // The meta table holds seconds since 1970, while the summary prints ISO text in UTC.
        const QDateTime timestamp = QDateTime::fromSecsSinceEpoch(c.meta.value(QStringLiteral("osmTimestamp")).toLongLong(), Qt::UTC);
        QCOMPARE(summaryValue(lines, QStringLiteral("OSM timestamp")), timestamp.toString(Qt::ISODate));
        QCOMPARE(summaryValue(lines, QStringLiteral("built")), c.meta.value(QStringLiteral("created")));
        QVERIFY(summaryValue(lines, QStringLiteral("area")).contains(QStringLiteral(" N..")));

        // One table of the summary: its heading, the lengths worked out here, whether its rows are
        // classes or way types, and how many values the enumeration has. The two tables can then
        // share the checks below.
        struct table_t
        {
            QString heading;
            const QHash<int, double>* lengths;
            bool byClass;
            int values;
        };
        for (const table_t& table : {table_t{QStringLiteral("surface class"), &c.classLength, true, 4},
                                     table_t{QStringLiteral("way type"), &c.wayTypeLength, false, 8}}) {
            const QHash<QString, lengthRow_t> rows = lengthTable(lines, table.heading);
            QVERIFY2(rows.contains(QStringLiteral("total")), qPrintable(r.out));
            QCOMPARE(rows.value(QStringLiteral("total")).share, 100.0);
            // A length printed with three decimals may be off by 0.0005 km through rounding. The
            // limit leaves another 0.001 km for the difference between two ways of summing.
            QVERIFY(std::abs(rows.value(QStringLiteral("total")).km - c.totalLength / 1000) < 0.0015);
            double shares = 0.0;
            // -1 stands for chunks without a tag row. The values from 0 on must have a row even
            // when their length is 0, whereas "no data" may appear only if it has a length, which
            // the branch below checks.
            for (int v = -1; v < table.values; ++v) {
                const QString name = v < 0           ? QStringLiteral("no data")
                                     : table.byClass ? CSurface::className(CSurface::class_e(v))
                                                     : CSurface::wayTypeName(CSurface::waytype_e(v));
                const double metres = table.lengths->value(v);
                if (v < 0 && metres == 0.0) {
                    QVERIFY(!rows.contains(name));
                    continue;
                }
                QVERIFY2(rows.contains(name), qPrintable(table.heading + QStringLiteral(": ") + name));
                const lengthRow_t row = rows.value(name);
                QVERIFY2(std::abs(row.km - metres / 1000) < 0.0015, qPrintable(name));
                // The share is printed with one decimal, which accounts for 0.05; the rest is
                // slack for the sums.
                QVERIFY2(std::abs(row.share - 100 * metres / c.totalLength) < 0.051, qPrintable(name));
                shares += row.share;
            }
            // Each printed share is rounded to 0.1.
            QVERIFY2(std::abs(shares - 100.0) <= 0.05 * (table.values + 1), qPrintable(QString::number(shares)));
            // The values, the total and perhaps "no data" make up the table, which catches rows
            // that none of the checks above asked for. The fixture has a chunk without a tag row,
            // so it gives 6 rows for the classes and 10 for the way types.
            QCOMPARE(rows.size(), table.values + 1 + (table.lengths->value(-1) > 0 ? 1 : 0));
        }
    }

    // The JSON summary holds the table's figures, unrounded.
    void summaryJson()
    {
        QFETCH(QString, which);
        const QString db = dbFor(which);
        if (db.isEmpty())
            BRV_SKIP_UNLESS_CI("no real extract or builder at hand");
        const run_t table = info({db});
        // The same database is asked twice, once for each form, and the text answer serves as the
        // expectation. That the text is right is the concern of summary().
        const run_t json = info({db, QStringLiteral("--json")});
        QCOMPARE(json.status, 0);
        QCOMPARE(json.err, QString());
        // The whole object stands on a single line, so that a script can read it line by line.
        QCOMPARE(json.out.count(QLatin1Char('\n')), 1);
        const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
        const QStringList lines = table.out.split(QLatin1Char('\n'));
        QCOMPARE(o.value("region").toString(), summaryValue(lines, QStringLiteral("region")));
        QCOMPARE(o.value("source").toString(), summaryValue(lines, QStringLiteral("source")));
        QCOMPARE(o.value("osmTimestamp").toString(), summaryValue(lines, QStringLiteral("OSM timestamp")));
        QCOMPARE(o.value("built").toString(), summaryValue(lines, QStringLiteral("built")));
        QCOMPARE(QString::number(o.value("chunks").toInteger()), summaryValue(lines, QStringLiteral("chunks")));
        QCOMPARE(QString::number(o.value("ways").toInteger()), summaryValue(lines, QStringLiteral("ways")));
        QCOMPARE(QString::number(o.value("tagCombinations").toInteger()), summaryValue(lines, QStringLiteral("tag combinations")));
        const QJsonObject area = o.value("area").toObject();
        const contents_t c = readContents(db);
        // The text shows the area rounded, so the corners are compared with the meta entries
        // instead.
        for (const char* key : {"minLat", "minLon", "maxLat", "maxLon"})
            QVERIFY2(std::abs(area.value(QLatin1String(key)).toDouble() - c.meta.value(QLatin1String(key)).toDouble()) < 1e-9, key);
        for (const auto& [heading, key] : {std::pair{"surface class", "surfaceClasses"}, std::pair{"way type", "wayTypes"}}) {
            const QHash<QString, lengthRow_t> rows = lengthTable(lines, QLatin1String(heading));
            const QJsonArray entries = o.value(QLatin1String(key)).toArray();
            QCOMPARE(entries.size() + 1, rows.size()); // the table adds its total
            for (const QJsonValue& value : entries) {
                const QJsonObject entry = value.toObject();
                const QString name = entry.value("name").toString();
                QVERIFY2(rows.contains(name), qPrintable(name));
                // The JSON value is not rounded and the table's is, to 0.001 km, so they may
                // differ by half of that. The tiny addition covers a value that lies exactly on
                // the rounding limit. The shares below follow the same reasoning with 0.1 percent.
                QVERIFY2(std::abs(entry.value("km").toDouble() - rows.value(name).km) <= 0.0005 + 1e-9, qPrintable(name));
                QVERIFY2(std::abs(entry.value("share").toDouble() - rows.value(name).share) <= 0.05 + 1e-9, qPrintable(name));
            }
            QVERIFY(std::abs(o.value("km").toDouble() - rows.value(QStringLiteral("total")).km) <= 0.0005 + 1e-9);
        }
    }

    // Takes the rows of the summary test, so both forms are checked on the same databases.
    void summaryJson_data() { summary_data(); }

    void point_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        // A radius of 0 leaves the option out of the command line. The test then expects the tool
        // to search within 25 m.
        QTest::addColumn<double>("radius"); // 0: the default
        QTest::newRow("on the street") << "fixture" << 47.001 << 8.0025 << 0.0;
        QTest::newRow("on the track") << "fixture" << 47.0015 << 8.010 << 0.0;
        QTest::newRow("track without grade") << "fixture" << 47.003 << 8.0015 << 0.0;
        QTest::newRow("on the cycleway") << "fixture" << 47.001 << 8.015 << 0.0;
        QTest::newRow("tag without a row") << "fixture" << 47.0055 << 8.013 << 0.0;
        // At 47 N, 0.0002 degrees of longitude is about 15.2 m: inside the default radius, outside
        // one of 10 m. The 0.0008 degrees of the row after next are about 60.7 m, which a radius
        // of 100 m reaches.
        QTest::newRow("15 m off the track") << "fixture" << 47.0015 << 8.0102 << 0.0;
        QTest::newRow("15 m off, radius 10") << "fixture" << 47.0015 << 8.0102 << 10.0;
        QTest::newRow("60 m off, radius 100") << "fixture" << 47.0015 << 8.0108 << 100.0;
        QTest::newRow("nothing near") << "fixture" << 47.0065 << 8.0085 << 0.0;
        QTest::newRow("far away, south-west") << "fixture" << -33.9 << -70.6 << 0.0;
        QTest::newRow("andorra la vella") << "andorra" << 42.5075 << 1.5218 << 0.0;
        QTest::newRow("andorra, radius 200") << "andorra" << 42.5075 << 1.5218 << 200.0;
        QTest::newRow("andorra, outside") << "andorra" << 42.3 << 1.2 << 0.0;
    }

    // The tool answers what the reader library answers, in text and in JSON.
    void point()
    {
        QFETCH(QString, which);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, radius);
        const QString db = dbFor(which);
        if (db.isEmpty())
            BRV_SKIP_UNLESS_CI("the builder is not part of this build");

        CSurfaceDb reader(db);
        QVERIFY2(reader.isValid(), qPrintable(reader.errorString()));
        // The order is that of the tool's output, the cell first and the nearest way second; the
        // loop below indexes both with the same number. The radius concerns the second lookup
        // alone.
        const std::optional<CSurface::info_t> expected[2] = {reader.lookupCell(lat, lon),
                                                             reader.lookupNearest(lat, lon, radius > 0 ? radius : 25.0)};

        // Ten significant digits hold the coordinates of the rows in full, so the tool parses the
        // same numbers that the reader library was asked with.
        QStringList arguments{db, QString::number(lat, 'g', 10), QString::number(lon, 'g', 10)};
        if (radius > 0)
            arguments << QStringLiteral("--radius") << QString::number(radius);

        const run_t json = info(arguments + QStringList{QStringLiteral("--json")});
        QCOMPARE(json.status, 0);
        // In JSON there is one object per line for each lookup. The text form has a heading line
        // as well, hence three lines there and the index i + 1 below.
        const QStringList objects = json.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(objects.size(), 2);
        const run_t text = info(arguments);
        QCOMPARE(text.status, 0);
        const QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);

        const char* lookups[2] = {"cell", "nearest"};
        for (int i = 0; i < 2; ++i) {
            const QJsonObject o = QJsonDocument::fromJson(objects[i].toUtf8()).object();
            QCOMPARE(o.value(QStringLiteral("lookup")).toString(), QString::fromLatin1(lookups[i]));
            QCOMPARE(o.value(QStringLiteral("lat")).toDouble(), lat);
            QCOMPARE(o.value(QStringLiteral("lon")).toDouble(), lon);
            QCOMPARE(o.value(QStringLiteral("found")).toBool(), expected[i].has_value());
            // Columns of the text table are two or more blanks apart.
            const QStringList columns = lines[i + 1].split(QRegularExpression(QStringLiteral("\\s{2,}")));
            // Without an answer the JSON object leaves the label out, and the text says "no data"
            // in its second column. There are no names to compare then, so the loop goes on with
            // the next lookup.
            if (!expected[i]) {
                QVERIFY(!o.contains(QStringLiteral("label")));
                QCOMPARE(columns.value(1), QStringLiteral("no data"));
                continue;
            }
            const QStringList names{CSurface::labelName(expected[i]->label), CSurface::className(expected[i]->surfaceClass),
                                    CSurface::wayTypeName(expected[i]->waytype),
                                    colourName(CSurface::classColor(expected[i]->surfaceClass))};
            QCOMPARE(o.value(QStringLiteral("label")).toString(), names[0]);
            QCOMPARE(o.value(QStringLiteral("class")).toString(), names[1]);
            QCOMPARE(o.value(QStringLiteral("waytype")).toString(), names[2]);
            QCOMPARE(o.value(QStringLiteral("color")).toString(), names[3]);
            // The first column is left out of the comparison; the others must be these four names
            // in this order and nothing more.
            QCOMPARE(columns.mid(1), names);
        }
        QCOMPARE(QJsonDocument::fromJson(objects[1].toUtf8()).object().value(QStringLiteral("radius")).toDouble(),
                 radius > 0 ? radius : 25.0);
    }

    void png_data()
    {
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("bbox");
        // The pairs are checked for pure white, so they have to keep clear of the ways by more
        // than the width of a drawn line.
        QTest::addColumn<QList<double>>("background"); // latitude, longitude pairs away from every way
        const QString whole = QStringLiteral("46.999,7.999,47.007,8.017");
        // Cuts the ways of the east and north: read through the index.
        const QString part = QStringLiteral("46.9995,7.9995,47.0045,8.0125");
        QTest::newRow("by class") << "class" << whole << QList<double>{47.0065, 8.0085, 47.002, 8.007, 47.0045, 8.013};
        QTest::newRow("by way type") << "waytype" << whole << QList<double>{47.0065, 8.0085, 47.002, 8.007};
        QTest::newRow("by class, part") << "class" << part << QList<double>{47.002, 8.007, 47.0035, 8.012};
        QTest::newRow("by way type, part") << "waytype" << part << QList<double>{47.002, 8.007};
        // 0.0002 degrees high: about 12 pixels without the minimum.
        QTest::newRow("flat") << "class"
                              << "47.0009,7.999,47.0011,8.017" << QList<double>{47.0025, 8.007};
    }

    // Placed by its world file, every chunk in the area has its colour at its
    // pixel and away from them lies the background; the map keeps the ground
    // proportions, at least a quarter of its width high; the title sits above
    // it and the legend below, listing exactly the colours drawn.
    void png()
    {
        QFETCH(QString, by);
        QFETCH(QString, bbox);
        QFETCH(QList<double>, background);
        const bool byClass = by == QLatin1String("class");
        const QStringList edges = bbox.split(QLatin1Char(','));
        // Longitude is x and latitude is y, and y grows northwards here. QRectF::top() is
        // therefore the southern edge and bottom() the northern one, the reverse of what the names
        // suggest. The computations below depend on this.
        const QRectF asked(edges[1].toDouble(), edges[0].toDouble(), edges[3].toDouble() - edges[1].toDouble(),
                           edges[2].toDouble() - edges[0].toDouble()); // x = longitude
        // The name of the data row is part of the file name, so the rows do not overwrite each
        // other's pictures.
        const QString out = dir.filePath(QStringLiteral("map-") + QTest::currentDataTag() + QStringLiteral(".png"));
        const run_t r = info({fixture, QStringLiteral("--png"), out, QStringLiteral("--by"), by, QStringLiteral("--width"),
                              QStringLiteral("800"), QStringLiteral("--bbox"), bbox});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QImage image(out);
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), 800);

        // A flat area is shown taller about its middle, at the same scale.
        const double ground = asked.width() * std::cos(asked.center().y() * M_PI / 180);
        // A degree of longitude shrinks with the cosine of the latitude, so the width is scaled by
        // it before the height in pixels follows. For the whole fixture, 0.018 by 0.008 degrees at
        // about 47 N, 800 pixels of width give 521 rows.
        const qint64 natural = std::lround(800 * asked.height() / ground);
        // A quarter of the 800 pixels is the least height. The degrees shown grow by the same
        // factor as the rows, so the scale stays. The background point of the flat row, 47.0025 N,
        // lies inside the map only because of this growth.
        const qint64 mapHeight = qMax<qint64>(natural, 200);
        const double shownHeight = asked.height() * mapHeight / natural;
        const QRectF area(asked.left(), asked.center().y() - shownHeight / 2, asked.width(), shownHeight);

        const std::optional<worldFile_t> world = readWorldFile(dir.filePath(QStringLiteral("map-") + QTest::currentDataTag() + ".pgw"));
        QVERIFY(world);
        QVERIFY(std::abs(world->pixelWidth - area.width() / 800) < 1e-12);
        QVERIFY(std::abs(world->pixelHeight - area.height() / mapHeight) < 1e-12);
        // The world file places the whole picture, title band included. The distance from the
        // picture's top edge to the northern edge of the map, divided by the height of a pixel, is
        // the number of rows above the map.
        const int mapTop = int(std::lround((world->top - area.bottom()) / world->pixelHeight)); // an edge between rows
        const int mapBottom = mapTop + int(mapHeight);
        QVERIFY2(mapTop > 10 && mapBottom + 10 < image.height(), qPrintable(QStringLiteral("%1..%2").arg(mapTop).arg(mapBottom)));
        // The probe lies half a pixel inside the south-eastern corner. On the corner itself,
        // rounding could tip it into the next row or column.
        QCOMPARE(world->pixelOf(area.top() + world->pixelHeight / 2, area.right() - world->pixelWidth / 2), QPoint(799, mapBottom - 1));

        // The legend names the colour of a chunk whose tag has no row: it
        // is none of a class or a way type.
        QColor noData;
        for (const QString& line : r.err.split(QLatin1Char('\n'))) {
            // A legend line is a colour, two blanks and a name; the first seven characters after
            // trimming are the "#RRGGBB". If no chunk without a tag row was drawn, the colour
            // stays invalid and the loop below does not run.
            if (line.endsWith(QStringLiteral("  no data")))
                noData = QColor(line.trimmed().left(7));
        }
        for (int k = 0; noData.isValid() && k < 8; ++k) {
            QVERIFY(noData != CSurface::classColor(CSurface::class_e(k)));
            QVERIFY(noData != CSurface::wayTypeColor(CSurface::waytype_e(k)));
        }

        const contents_t c = readContents(fixture);
        QSet<QString> drawn;
        qsizetype inArea = 0;
        for (const way_t& chunk : fixtureChunks()) {
            if (chunk.nodes.size() < 2)
                continue;
            QRectF box;
            // The tiny size is needed: a way that runs due east has a box without height, and
            // QRectF::intersects() is false for an empty rectangle. QRectF also ignores a null
            // rectangle when it unites two, so bare points would be lost.
            for (const auto& [lat, lon] : chunk.nodes)
                box |= QRectF(lon, lat, 1e-9, 1e-9);
            if (!box.intersects(area))
                continue;
            // Counted for the tool's report line. Chunks of one node were passed over above, as
            // nothing can be drawn of them.
            ++inArea;
            const auto info = c.infoByTag.constFind(chunk.tag);
            const QColor colour = info == c.infoByTag.cend() ? noData
                                  : byClass                  ? CSurface::classColor(info->surfaceClass)
                                                             : CSurface::wayTypeColor(info->waytype);
            const QString name = info == c.infoByTag.cend() ? QStringLiteral("no data")
                                 : byClass                  ? CSurface::className(info->surfaceClass)
                                                            : CSurface::wayTypeName(info->waytype);
            // Built in the form of a legend line, so the two sets can be compared directly.
            // Several chunks of one colour and name make a single entry, just as the legend lists
            // it once.
            drawn.insert(colourName(colour) + QStringLiteral("  ") + name);
            const double lat = (chunk.nodes[0].first + chunk.nodes[1].first) / 2;
            const double lon = (chunk.nodes[0].second + chunk.nodes[1].second) / 2;
            const QPoint pixel = world->pixelOf(lat, lon);
            // The middle of a chunk's first segment may lie outside a partial map or on its
            // border, where the line is cut. With the part box, the middle of way 300 at 47.0045 N
            // is on the northern edge itself. A margin of two pixels leaves such places out, while
            // the chunk still counts as drawn.
            if (QRect(2, mapTop + 2, 796, int(mapHeight) - 4).contains(pixel))
                QVERIFY2(colourNear(image, pixel, colour), qPrintable(QStringLiteral("way %1").arg(chunk.id)));
        }
        for (qsizetype i = 0; i + 1 < background.size(); i += 2)
            QCOMPARE(image.pixelColor(world->pixelOf(background[i], background[i + 1])), QColor(Qt::white));

        QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        // The first line of standard error reports the picture; takeFirst() removes it, so the
        // lines that remain are the legend.
        QCOMPARE(lines.takeFirst(), QStringLiteral("%1: 800 x %2 pixels, %3 chunks").arg(out).arg(image.height()).arg(inArea));
        QSet<QString> legend;
        for (const QString& line : lines)
            legend.insert(line.trimmed());
        // Equality of the sets works in both directions: a colour drawn without an entry fails,
        // and so does an entry for something that lies outside the area.
        QCOMPARE(legend, drawn);

        // Each colour of the legend has its swatch below the map, and the
        // band above it holds the title's ink.
        for (const QString& entry : std::as_const(legend))
            QVERIFY2(holdsColour(image, QRect(0, mapBottom, 800, image.height() - mapBottom), QColor(entry.left(7))), qPrintable(entry));
        QVERIFY(holdsColour(image, QRect(0, 0, 800, mapTop), QColor(33, 33, 33)));

        // GDAL reads the world file: the picture spans the area (and the
        // bands beside it) in longitude and latitude.
        QProcess gdal;
        gdal.start(QStringLiteral("gdalinfo"), {QStringLiteral("-json"), out});
        // waitForStarted() is false when the program cannot be run, which tells a missing gdalinfo
        // from one that fails on the picture.
        if (!gdal.waitForStarted())
            BRV_SKIP_UNLESS_CI("gdalinfo (gdal-bin) is not installed");
        QVERIFY(gdal.waitForFinished(60000));
        const QJsonObject corners = QJsonDocument::fromJson(gdal.readAllStandardOutput()).object().value("cornerCoordinates").toObject();
        const QJsonArray upperLeft = corners.value("upperLeft").toArray(), lowerRight = corners.value("lowerRight").toArray();
        QVERIFY2(upperLeft.size() == 2 && lowerRight.size() == 2, "no georeference");
        // gdalinfo rounds the corners to 1e-7 degrees; a pixel is 2e-5 wide.
        QVERIFY(std::abs(upperLeft[0].toDouble() - area.left()) < 1e-6);
        QVERIFY(std::abs(lowerRight[0].toDouble() - area.right()) < 1e-6);
        // The picture reaches beyond the map by the title band above and the legend band below.
        // Their rows times the height of a pixel give the latitudes that GDAL must find at the
        // corners.
        QVERIFY(std::abs(upperLeft[1].toDouble() - (area.bottom() + mapTop * world->pixelHeight)) < 1e-6);
        QVERIFY(std::abs(lowerRight[1].toDouble() - (area.top() - (image.height() - mapBottom) * world->pixelHeight)) < 1e-6);
    }

    // The whole real database at the default size: every chunk drawn once.
    void pngOfRealDatabase()
    {
        if (real.isEmpty())
            BRV_SKIP_UNLESS_CI("the builder is not part of this build");
        const QString out = dir.filePath(QStringLiteral("andorra.png"));
        const run_t r = info({real, QStringLiteral("--png"), out});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QImage image(out);
        QCOMPARE(image.width(), 2000);
        const contents_t c = readContents(real);
        // No box and no width are given, so the picture is expected to be 2000 pixels wide and to
        // count as many chunks as the table has rows.
        QVERIFY2(r.err.startsWith(QStringLiteral("%1: 2000 x %2 pixels, %3 chunks\n").arg(out).arg(image.height()).arg(c.chunkRows)),
                 qPrintable(r.err));
    }

    void geojson_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("bbox"); // empty: the whole database
        QTest::newRow("fixture") << "fixture" << QString();
        QTest::newRow("fixture, box") << "fixture"
                                      << "47.0005,8.0005,47.0035,8.0105";
        QTest::newRow("andorra") << "andorra" << QString();
    }

    // GDAL reads the export: feature count, geometry type and fields; the
    // coordinates are longitude first and equal the stored nodes.
    void geojson()
    {
        QFETCH(QString, which);
        QFETCH(QString, bbox);
        const QString db = dbFor(which);
        if (db.isEmpty())
            BRV_SKIP_UNLESS_CI("the builder is not part of this build");
        const QString out = dir.filePath(which + QStringLiteral(".geojson"));
        QStringList arguments{db, QStringLiteral("--geojson"), out};
        if (!bbox.isEmpty())
            arguments << QStringLiteral("--bbox") << bbox;
        const run_t r = info(arguments);
        QVERIFY2(r.status == 0, qPrintable(r.err));

        // The chunks of two nodes or more whose exact box meets the area.
        QList<double> box{-90, -180, 90, 180};
        if (!bbox.isEmpty()) {
            box.clear();
            for (const QString& v : bbox.split(QLatin1Char(',')))
                box.append(v.toDouble());
        }
        QHash<qint64, QList<QPair<qint32, qint32>>> expected; // chunk id -> (lon, lat)
        QHash<qint64, qint64> wayOf;
        {
            QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("geojson"));
            sql.setDatabaseName(db);
            QVERIFY(sql.open());
            QSqlQuery q(sql);
            QVERIFY(q.exec(QStringLiteral("SELECT id, way, nodes FROM chunks")));
            while (q.next()) {
                const QByteArray blob = q.value(2).toByteArray();
                QList<QPair<qint32, qint32>> nodes;
                // a and b become the lowest and highest latitude, cc and d the lowest and highest
                // longitude. Each starts at the opposite limit, so the first node replaces all
                // four.
                double a = 90, b = -90, cc = 180, d = -180;
                for (qsizetype k = 0; k < blob.size() / 8; ++k) {
                    const qint32 lat = nodeValue(blob, k, eNodeLat);
                    const qint32 lon = nodeValue(blob, k, eNodeLon);
                    nodes.append({lon, lat});
                    a = qMin(a, lat / 1e7), b = qMax(b, lat / 1e7), cc = qMin(cc, lon / 1e7), d = qMax(d, lon / 1e7);
                }
                // The comparisons include the edges, so a chunk that just touches the box belongs
                // to it. Of the fixture, the box row takes chunks 1, 2, 3 and 5; chunk 4 begins at
                // 47.004 N, north of the box's edge at 47.0035.
                if (nodes.size() >= 2 && b >= box[0] && a <= box[2] && d >= box[1] && cc <= box[3]) {
                    expected.insert(q.value(0).toLongLong(), nodes);
                    wayOf.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
                }
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("geojson"));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(r.err, QStringLiteral("%1: %2 features\n").arg(out).arg(expected.size()));

        QProcess ogr;
        // -ro opens the file for reading, -al lists its layers and -so limits the answer to a
        // summary without the features.
        ogr.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-so"), out});
        if (!ogr.waitForStarted())
            BRV_SKIP_UNLESS_CI("ogrinfo (gdal-bin) is not installed");
        QVERIFY(ogr.waitForFinished(60000));
        const QString summary = QString::fromUtf8(ogr.readAllStandardOutput());
        QCOMPARE(ogr.exitCode(), 0);
        QVERIFY2(summary.contains(QStringLiteral("Geometry: Line String")), qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("Feature Count: %1\n").arg(expected.size())), qPrintable(summary));
        // GDAL types the way id as Integer when every id fits 32 bits.
        for (const char* field : {"way: Integer", "highway: String", "surface: String", "tracktype: String", "footway: String",
                                  "label: String", "class: String", "waytype: String", "color: String"}) {
            // The line feed before the name anchors the field at the start of a line. The end is
            // left open, so "way: Integer" also accepts the type Integer64, which GDAL picks for
            // larger ids.
            QVERIFY2(summary.contains(QStringLiteral("\n") + QLatin1String(field)), qPrintable(QLatin1String(field) + summary));
        }

        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject collection = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(collection.value(QStringLiteral("type")).toString(), QStringLiteral("FeatureCollection"));
        const QJsonArray features = collection.value(QStringLiteral("features")).toArray();
        QCOMPARE(features.size(), expected.size());
        for (const QJsonValue& value : features) {
            const QJsonObject feature = value.toObject();
            const qint64 id = feature.value(QStringLiteral("id")).toInteger();
            // The features are looked up by chunk id, so their order in the file does not matter.
            QVERIFY2(expected.contains(id), qPrintable(QString::number(id)));
            QCOMPARE(feature.value(QStringLiteral("properties")).toObject().value(QStringLiteral("way")).toInteger(), wayOf.value(id));
            const QJsonArray coordinates =
                feature.value(QStringLiteral("geometry")).toObject().value(QStringLiteral("coordinates")).toArray();
            const QList<QPair<qint32, qint32>>& nodes = expected.value(id);
            QCOMPARE(coordinates.size(), nodes.size());
            for (qsizetype k = 0; k < nodes.size(); ++k) {
                const QJsonArray position = coordinates[k].toArray();
                // Multiplying by 1e7 and rounding must give back the stored whole number: 8.001
                // becomes 80010000. This allows for the decimal notation, but not for a lost
                // digit. Index 0 is the longitude, as GeoJSON demands.
                QCOMPARE(std::lround(position[0].toDouble() * 1e7), long(nodes[k].first));
                QCOMPARE(std::lround(position[1].toDouble() * 1e7), long(nodes[k].second));
            }
        }
    }

    // Properties of one known feature of the fixture, null where no tag is.
    void geojsonProperties_data()
    {
        QTest::addColumn<qint64>("chunk");
        QTest::addColumn<QString>("properties");
        // The chunk numbers are positions in fixtureChunks(), counted from 1. The expected text is
        // parsed before it is compared, so neither the order of the keys nor blanks matter, but a
        // missing key or an extra one does.
        QTest::newRow("street") << qint64(1)
                                << R"({"way":100,"highway":"residential","surface":"asphalt","tracktype":null,"footway":null,)"
                                   R"("label":"asphalt","class":"paved","waytype":"street","color":"#546E7A"})";
        QTest::newRow("graded track") << qint64(3)
                                      << R"({"way":200,"highway":"track","surface":null,"tracktype":"grade3","footway":null,)"
                                         R"("label":"unpaved","class":"unpaved","waytype":"forest/field track","color":"#795548"})";
        QTest::newRow("tag without a row") << qint64(7)
                                           << R"({"way":600,"highway":null,"surface":null,"tracktype":null,"footway":null,)"
                                              R"("label":null,"class":null,"waytype":null,"color":null})";
    }

    void geojsonProperties()
    {
        QFETCH(qint64, chunk);
        QFETCH(QString, properties);
        const QString out = dir.filePath(QStringLiteral("properties.geojson"));
        const run_t r = info({fixture, QStringLiteral("--geojson"), out});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray features = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("features")).toArray();
        for (const QJsonValue& value : features) {
            const QJsonObject feature = value.toObject();
            if (feature.value(QStringLiteral("id")).toInteger() == chunk) {
                QCOMPARE(feature.value(QStringLiteral("properties")).toObject(), QJsonDocument::fromJson(properties.toUtf8()).object());
                // Returns at the feature looked for. Reaching the end of the loop means that the
                // chunk was not exported, and that is a failure.
                return;
            }
        }
        QFAIL("no feature of that chunk");
    }

    // A node of the first street chunk moved 54 degrees south, the area
    // still the sound one: the street runs straight down out of the map.
    void pngOfDamagedDatabase()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString db = work.filePath(QStringLiteral("Damaged.surface.sqlite"));
        QVERIFY(QFile::copy(fixture, db));
        // QFile::copy() carries over the permissions of the original, so the right to write is set
        // before the copy is opened and changed.
        QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner));
        {
            QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
            sql.setDatabaseName(db);
            QVERIFY(sql.open());
            QSqlQuery q(sql);
            q.prepare(QStringLiteral("UPDATE chunks SET nodes = ? WHERE id = 1"));
            // The fifth node drops from 47.001 to 6.999 degrees south; the number of nodes stays
            // five. The update touches the nodes alone, so the meta entries still describe the
            // sound database and the picture keeps its usual area.
            q.addBindValue(SurfaceDbFixture::blob({47.001, 8.000, 47.001, 8.001, 47.001, 8.002, 47.001, 8.003, 47.001 - 54.0, 8.004}));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("damage"));
        const QString out = work.filePath(QStringLiteral("damaged.png"));
        const run_t r = info({db, QStringLiteral("--png"), out, QStringLiteral("--width"), QStringLiteral("800")});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QImage image(out);
        const std::optional<worldFile_t> world = readWorldFile(work.filePath(QStringLiteral("damaged.pgw")));
        QVERIFY(!image.isNull() && world);
        const QColor paved = CSurface::classColor(CSurface::eClassPaved);
        // The sound part, the fall just below the street, and where the line
        // leaves the map at its lower edge (the legend band lies below).
        QVERIFY(colourNear(image, world->pixelOf(47.001, 8.0015), paved));
        // The fall spreads 0.001 degrees of longitude over 54 degrees of latitude. Within the map
        // the line therefore stays at 8.003 to well under a pixel, and both probes can use that
        // longitude.
        QVERIFY(colourNear(image, world->pixelOf(47.0005, 8.003), paved));
        const double bottom = readContents(db).meta.value(QStringLiteral("minLat")).toDouble();
        QVERIFY(colourNear(image, world->pixelOf(bottom - 0.0001, 8.003), paved));
        // The next chunk starts at the moved node's old place and is sound.
        QVERIFY(colourNear(image, world->pixelOf(47.001, 8.005), paved));
        // Half way between the falling line and the start of the next chunk the ground must still
        // be white, so the long line has neither spread nor been filled.
        QCOMPARE(image.pixelColor(world->pixelOf(47.0005, 8.0035)), QColor(Qt::white));
    }

    void outputNotAFile_data()
    {
        QTest::addColumn<QStringList>("arguments"); // OUT, SEQ and LINK name files in a fresh directory
        QTest::addColumn<QString>("node"); // made before the run: "fifo NAME", "dir NAME" or "link NAME"
        // Opening a FIFO for writing blocks until something reads from it. The tool therefore has
        // to look at the kind of node before it opens an output, and these rows would not finish
        // if it opened one first.
        QTest::newRow("picture is a FIFO") << QStringList{"--png", "OUT.png"} << "fifo OUT.png";
        QTest::newRow("world file is a FIFO") << QStringList{"--png", "OUT.png"} << "fifo OUT.pgw";
        QTest::newRow("picture is a directory") << QStringList{"--png", "OUT.png"} << "dir OUT.png";
        QTest::newRow("picture is a device like /dev/null") << QStringList{"--png", "OUT.png"} << "device OUT.png";
        QTest::newRow("GeoJSON is a FIFO") << QStringList{"--geojson", "OUT.geojson"} << "fifo OUT.geojson";
        QTest::newRow("sequence through a link to a FIFO") << QStringList{"--geojsonseq", "LINK"} << "link LINK";
        // The picture could be written and the second output cannot. The listing compared at the
        // end of the test shows that the first was not written either.
        QTest::newRow("picture sound, GeoJSON a FIFO") << QStringList{"--png", "OUT.png", "--geojson", "OUT.geojson"} << "fifo OUT.geojson";
    }

    // A node that is not a regular file is refused before anything is
    // written, and stays what it was.
    void outputNotAFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, node);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString kind = node.section(QLatin1Char(' '), 0, 0), name = work.filePath(node.section(QLatin1Char(' '), 1));
        // For a link, the FIFO is made under a name of its own and the link points to it. In the
        // other cases the node itself bears the output's name.
        const QString fifo = kind == QLatin1String("link") ? work.filePath(QStringLiteral("fifo")) : name;
        if (kind == QLatin1String("dir")) {
            QVERIFY(QDir().mkdir(name));
        } else if (kind == QLatin1String("device")) {
            // The numbers of /dev/null; only root may make such a node.
            if (::mknod(QFile::encodeName(name).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                BRV_SKIP_UNLESS_CI("making a device node needs root");
        } else
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(fifo, name));
        // QDir::System is needed for FIFOs, devices and broken links to be listed at all. The list
        // is taken after the node is made and before the run, so that a new file or a vanished
        // node shows.
        const QStringList before = QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

        for (QString& argument : arguments) {
            if (!argument.startsWith(QLatin1String("--")))
                argument = work.filePath(argument);
        }
        const run_t r = info(QStringList{fixture} + arguments);
        QCOMPARE(r.status, 1);
        // The message names the path that was given, which for a link is the link and not the FIFO
        // behind it.
        QCOMPARE(r.err, QStringLiteral("error: %1 is not a regular file; it is left as it is\n").arg(name));
        QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
        const QFileInfo after(name);
        QCOMPARE(after.isDir(), kind == QLatin1String("dir"));
        QCOMPARE(after.isSymLink(), kind == QLatin1String("link"));
        if (kind != QLatin1String("dir"))
            QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile() && !QFileInfo(fifo).isDir());
    }

    // A link to a regular file stays a link; the file it names is replaced.
    // The world file lies beside the name given, where GDAL looks for it.
    void outputThroughLink()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        // The link and its target lie in different directories, so it can be told which of the two
        // decides where a file goes.
        const QString target = work.filePath(QStringLiteral("maps/map.png")), link = work.filePath(QStringLiteral("map.png"));
        QVERIFY(QDir().mkdir(work.filePath(QStringLiteral("maps"))));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("an earlier picture") > 0);
        old.close();
        QVERIFY(QFile::link(target, link));
        const run_t r = info({fixture, QStringLiteral("--png"), link});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(QFileInfo(link).isSymLink());
        // The old content was plain text, so a picture that loads shows that the target was
        // replaced. The listing below then shows that neither the world file nor a temporary file
        // was left beside it.
        QVERIFY(!QImage(target).isNull());
        QVERIFY(readWorldFile(work.filePath(QStringLiteral("map.pgw"))));
        QCOMPARE(filesIn(work.filePath(QStringLiteral("maps"))), QStringList{QStringLiteral("map.png")});
    }

    void outputsTogether_data()
    {
        QTest::addColumn<QStringList>("arguments"); // file names in a fresh directory
        QTest::addColumn<QString>("message");
        QTest::newRow("GeoJSON's directory missing")
            << QStringList{"--png", "map.png", "--geojson", "missing/ways.geojson"} << "Failed to write ";
        QTest::newRow("picture's directory missing")
            << QStringList{"--png", "missing/map.png", "--geojson", "ways.geojson"} << "Failed to write ";
        // Twenty degrees of latitude over half a degree of longitude at 50 N would need about 622
        // 000 rows at this width. The picture is refused for that, and the GeoJSON, which could be
        // written, must not appear either.
        QTest::newRow("picture too high") << QStringList{"--png",   "map.png", "--geojson", "ways.geojson",
                                                         "--width", "10000",   "--bbox",    "40,8,60,8.5"}
                                          << "a side may have at most 10000";
    }

    // When one output fails, none is written and earlier files stay as
    // they were: the picture, its world file and the GeoJSON alike.
    void outputsTogether()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        for (const char* name : {"map.png", "map.pgw", "ways.geojson"}) {
            QFile old(work.filePath(QLatin1String(name)));
            // Each file holds its own name, so the check at the end notices an output that was
            // replaced, emptied or written into another's place.
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write(name) > 0);
        }
        const QStringList before = filesIn(work.path());
        for (QString& argument : arguments) {
            // A file name is told from the other arguments by its dot. The box "40,8,60,8.5" has a
            // dot too, and its commas keep it out.
            if (argument.contains(QLatin1Char('.')) && !argument.contains(QLatin1Char(',')))
                argument = work.filePath(argument);
        }
        const run_t r = info(QStringList{fixture} + arguments);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith(QStringLiteral("error: ")) && r.err.contains(message), qPrintable(r.err));
        QCOMPARE(filesIn(work.path()), before);
        for (const char* name : {"map.png", "map.pgw", "ways.geojson"}) {
            QFile old(work.filePath(QLatin1String(name)));
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray(name));
        }
    }

    void geojsonPerWay_data()
    {
        QTest::addColumn<QString>("option"); // --geojson or --geojsonseq
        QTest::addColumn<QString>("bbox");
        QTest::addColumn<qint64>("way");
        QTest::addColumn<QString>("geometry"); // the fixture's nodes, longitude first
        QTest::addColumn<int>("features");
        // Both options get the same rows and the same geometries, as the two formats differ in how
        // the features are wrapped and not in the features.
        for (const char* option : {"--geojson", "--geojsonseq"}) {
            const QString o = QLatin1String(option);
            // Way 100 is stored as two chunks that both hold the node at 8.004. Joined, the line
            // has this node once and six positions in all. Seven features come from the eight
            // ways, because way 700 has a single node.
            QTest::addRow("%s, two chunks joined", option)
                << o << QString() << qint64(100)
                << R"({"type":"MultiLineString","coordinates":[[[8,47.001],[8.001,47.001],[8.002,47.001],[8.003,47.001],[8.004,47.001],[8.006,47.001]]]})"
                << 7;
            QTest::addRow("%s, one chunk", option)
                << o << QString() << qint64(200) << R"({"type":"MultiLineString","coordinates":[[[8.01,47],[8.01,47.002],[8.01,47.004]]]})"
                << 7;
            // The third chunk of way 800 begins at 8.005 while the second ends at 8.003. The two
            // share no node, so the way becomes two lines instead of one that would bridge the
            // gap.
            QTest::addRow("%s, a gap", option)
                << o << QString() << qint64(800)
                << R"({"type":"MultiLineString","coordinates":[[[8,47.006],[8.001,47.006],[8.002,47.006],[8.003,47.006]],[[8.005,47.006],[8.006,47.006]]]})"
                << 7;
            // The box ends at 8.0015 and the chunk at 8.002, yet the expected line keeps its last
            // node: chunks are taken whole and not cut at the box. The way's other chunks lie
            // outside and are left out.
            QTest::addRow("%s, part in a box", option)
                << o << QStringLiteral("47.0055,7.9995,47.0065,8.0015") << qint64(800)
                << R"({"type":"MultiLineString","coordinates":[[[8,47.006],[8.001,47.006],[8.002,47.006]]]})" << 1;
        }
    }

    // One feature per way with a line: its chunks joined where they share a
    // node, apart where the way has a gap; a MultiLineString either way, so
    // that GDAL finds one geometry type in the file.
    void geojsonPerWay()
    {
        QFETCH(QString, option);
        QFETCH(QString, bbox);
        QFETCH(qint64, way);
        QFETCH(QString, geometry);
        QFETCH(int, features);
        const bool sequence = option == QLatin1String("--geojsonseq");
        const QString out = dir.filePath(QStringLiteral("ways") + (sequence ? QStringLiteral(".geojsons") : QStringLiteral(".geojson")));
        QStringList arguments{fixture, option, out, QStringLiteral("--per"), QStringLiteral("way")};
        if (!bbox.isEmpty())
            arguments << QStringLiteral("--bbox") << bbox;
        const run_t r = info(arguments);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.err, QStringLiteral("%1: %2 features\n").arg(out).arg(features));

        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QList<QJsonObject> objects;
        if (sequence) {
            // Each record: RS, one JSON text, LF.
            QVERIFY(text.startsWith('\x1e') && text.endsWith('\n'));
            // The text begins with the separator, so the split gives an empty first part, which
            // mid(1) drops.
            for (const QByteArray& record : text.split('\x1e').mid(1)) {
                QVERIFY2(record.endsWith('\n') && record.count('\n') == 1, record.constData());
                objects.append(QJsonDocument::fromJson(record).object());
            }
        } else {
            const QJsonObject collection = QJsonDocument::fromJson(text).object();
            QCOMPARE(collection.value(QStringLiteral("type")).toString(), QStringLiteral("FeatureCollection"));
            for (const QJsonValue& value : collection.value(QStringLiteral("features")).toArray())
                objects.append(value.toObject());
        }
        QCOMPARE(objects.size(), features);
        QSet<qint64> ids;
        const QJsonObject* found = nullptr;
        // Going through the list as const keeps it from detaching, and it is not changed
        // afterwards. The pointer kept in "found" therefore stays valid until it is compared
        // below.
        for (const QJsonObject& feature : std::as_const(objects)) {
            QCOMPARE(feature.value(QStringLiteral("type")).toString(), QStringLiteral("Feature"));
            const qint64 id = feature.value(QStringLiteral("id")).toInteger();
            QCOMPARE(feature.value(QStringLiteral("properties")).toObject().value(QStringLiteral("way")).toInteger(), id);
            ids.insert(id);
            if (id == way)
                found = &feature;
        }
        // As many different ids as features: no way was written twice.
        QCOMPARE(ids.size(), features);
        QVERIFY(found);
        QCOMPARE(found->value(QStringLiteral("geometry")).toObject(), QJsonDocument::fromJson(geometry.toUtf8()).object());

        QProcess ogr;
        ogr.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-so"), out});
        if (!ogr.waitForStarted())
            BRV_SKIP_UNLESS_CI("ogrinfo (gdal-bin) is not installed");
        QVERIFY(ogr.waitForFinished(60000));
        const QString summary = QString::fromUtf8(ogr.readAllStandardOutput());
        QCOMPARE(ogr.exitCode(), 0);
        QVERIFY2(summary.contains(sequence ? QStringLiteral("using driver `GeoJSONSeq'") : QStringLiteral("using driver `GeoJSON'")),
                 qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("Feature Count: %1\n").arg(features)), qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("\nGeometry: Multi Line String\n")), qPrintable(summary));
    }

    void geojsonPerWayWhole_data() { summary_data(); }

    // Joined or not, the ways hold every stored segment once: as many
    // segments as the chunks have, one feature per way id, each with its
    // way's chunk positions in order.
    void geojsonPerWayWhole()
    {
        QFETCH(QString, which);
        const QString db = dbFor(which);
        if (db.isEmpty())
            BRV_SKIP_UNLESS_CI("no real extract or builder at hand");
        const QString out = dir.filePath(which + QStringLiteral("-ways.geojson"));
        const run_t r = info({db, QStringLiteral("--geojson"), out, QStringLiteral("--per"), QStringLiteral("way")});
        QVERIFY2(r.status == 0, qPrintable(r.err));

        QHash<qint64, qint64> segmentsOfWay;
        {
            QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ways"));
            sql.setDatabaseName(db);
            QVERIFY(sql.open());
            QSqlQuery q(sql);
            // 16 bytes are two nodes, the least that form a segment. A chunk of n nodes has n - 1
            // segments, and a way's chunks add up. A node shared by two chunks does not disturb
            // the sum, since segments are counted and not nodes.
            QVERIFY(q.exec(QStringLiteral("SELECT way, length(nodes) / 8 FROM chunks WHERE length(nodes) >= 16")));
            while (q.next())
                segmentsOfWay[q.value(0).toLongLong()] += q.value(1).toLongLong() - 1;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("ways"));

        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray features = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("features")).toArray();
        QCOMPARE(features.size(), segmentsOfWay.size());
        QHash<qint64, qint64> written;
        for (const QJsonValue& value : features) {
            const QJsonObject feature = value.toObject();
            const QJsonObject geometry = feature.value(QStringLiteral("geometry")).toObject();
            const QJsonArray coordinates = geometry.value(QStringLiteral("coordinates")).toArray();
            QCOMPARE(geometry.value(QStringLiteral("type")).toString(), QStringLiteral("MultiLineString"));
            // A reference to the way's own counter, created at 0 on first use. For way 800 its
            // lines of four and two positions give 3 + 1 segments, the same as 2 + 1 + 1 from its
            // three chunks.
            qint64& segments = written[feature.value(QStringLiteral("id")).toInteger()];
            for (const QJsonValue& line : coordinates) {
                QVERIFY(line.toArray().size() >= 2);
                segments += line.toArray().size() - 1;
            }
        }
        QCOMPARE(written, segmentsOfWay);

        // One layer of one type for GDAL, ways with gaps and without alike.
        QProcess ogr;
        ogr.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-so"), out});
        if (!ogr.waitForStarted())
            BRV_SKIP_UNLESS_CI("ogrinfo (gdal-bin) is not installed");
        QVERIFY(ogr.waitForFinished(60000));
        const QString summary = QString::fromUtf8(ogr.readAllStandardOutput());
        QCOMPARE(ogr.exitCode(), 0);
        QVERIFY2(summary.contains(QStringLiteral("\nGeometry: Multi Line String\n")), qPrintable(summary));
    }

    // The style QGIS loads for the GeoJSON gives each class the colour of
    // the picture, and features without a class the colour of "no data".
    void layerStyle()
    {
        QFile file(QStringLiteral(BRV_LAYER_STYLE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString attribute;
        // The style is read in two steps: a category maps a value to a symbol's name, and the
        // symbol of that name carries the colour. The colour is collected from both notations in
        // the file, the Option elements and the prop elements, which must agree.
        QHash<QString, QString> symbolOfValue, colourOfSymbol, symbolColourProp;
        QString symbol;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == QLatin1String("renderer-v2"))
                attribute = a.value("attr").toString();
            else if (xml.name() == QLatin1String("category"))
                symbolOfValue.insert(a.value("value").toString(), a.value("symbol").toString());
            else if (xml.name() == QLatin1String("symbol"))
                symbol = a.value("name").toString();
            else if (xml.name() == QLatin1String("Option") && a.value("name") == QLatin1String("line_color"))
                colourOfSymbol.insert(symbol, a.value("value").toString());
            else if (xml.name() == QLatin1String("prop") && a.value("k") == QLatin1String("line_color"))
                symbolColourProp.insert(symbol, a.value("v").toString());
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(attribute, QStringLiteral("class"));
        // QGIS versions differ in which of the two notations they read, so a colour changed in
        // just one of them would give different pictures.
        QCOMPARE(colourOfSymbol, symbolColourProp);

        // The colour of "no data" as the picture's legend tells it.
        const run_t r = info({fixture, QStringLiteral("--png"), dir.filePath(QStringLiteral("style.png"))});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QColor noData;
        for (const QString& line : r.err.split(QLatin1Char('\n'))) {
            if (line.endsWith(QStringLiteral("  no data")))
                noData = QColor(line.trimmed().left(7));
        }
        QVERIFY2(noData.isValid(), qPrintable(r.err));

        // The notation of the style file: red, green, blue and an opacity of 255. "#546E7A"
        // becomes "84,110,122,255".
        const auto rgba = [](const QColor& c) { return QStringLiteral("%1,%2,%3,255").arg(c.red()).arg(c.green()).arg(c.blue()); };
        QHash<QString, QString> expected{{QString(), rgba(noData)}};
        for (int k = 0; k < 4; ++k)
            expected.insert(CSurface::className(CSurface::class_e(k)), rgba(CSurface::classColor(CSurface::class_e(k))));
        QHash<QString, QString> styled;
        // A category that names a symbol without a colour gives an empty text here, which the
        // comparison reports.
        for (auto it = symbolOfValue.cbegin(); it != symbolOfValue.cend(); ++it)
            styled.insert(it.key(), colourOfSymbol.value(it.value()));
        QCOMPARE(styled, expected);
    }

    void warnings_data()
    {
        QTest::addColumn<QStringList>("arguments"); // DB stands for the fixture, OUT for an output
        QTest::addColumn<QStringList>("warnings"); // AREA stands for the fixture's area text

        const QString outside = QStringLiteral(" lies outside the database's area AREA");
        QTest::newRow("summary") << QStringList{"DB"} << QStringList{};
        QTest::newRow("point inside, no data") << QStringList{"DB", "47.002", "8.007"} << QStringList{};
        QTest::newRow("point far away") << QStringList{"DB", "-33.9", "-70.6", "--json"} << QStringList{"the point -33.9, -70.6" + outside};
        // 20 m north of the northernmost way: within the radius its answer
        // may come from the nearest way, beyond it from none.
        QTest::newRow("point beside, within the radius") << QStringList{"DB", "47.00618", "8.003"} << QStringList{};
        // The area to as many places as show the point outside it: three
        // would round the point onto the northern edge.
        QTest::newRow("point beside, beyond the radius")
            << QStringList{"DB", "47.00618", "8.003", "--radius", "10"}
            << QStringList{"the point 47.00618, 8.003 lies outside the database's area 47.0000 N..47.0060 N, 8.0000 E..8.0150 E"};
        QTest::newRow("box meeting the area") << QStringList{"DB", "--geojson", "OUT", "--bbox", "47.0005,8.0005,47.0035,8.0105"}
                                              << QStringList{};
        // The south-western corner of this box is the north-eastern corner of the area. One common
        // point is enough to count as meeting, so no warning is due.
        QTest::newRow("box on the area's edge")
            << QStringList{"DB", "--geojson", "OUT", "--bbox", "47.006,8.015,47.1,8.1"} << QStringList{};
        // 40 m north of the area: at two or three places it would seem to
        // touch the northern edge.
        QTest::newRow("box just beside") << QStringList{"DB", "--geojson", "OUT", "--bbox", "47.0064,8,47.0094,8.01"}
                                         << QStringList{"the box 47.0064 N..47.0094 N, 8.0000 E..8.0100 E lies outside the database's "
                                                        "area 47.0000 N..47.0060 N, 8.0000 E..8.0150 E"};
        QTest::newRow("box elsewhere") << QStringList{"DB", "--geojson", "OUT", "--bbox", "40,8,41,9"}
                                       << QStringList{"the box 40.00 N..41.00 N, 8.00 E..9.00 E" + outside};
        // The first and second number of each pair are exchanged in the suggestion, which may be
        // given only if the exchanged box would meet the area. Here 8.001,47.001 turns into
        // 47.001,8.001, inside the fixture.
        QTest::newRow("box longitude first") << QStringList{"DB", "--geojson", "OUT", "--bbox", "8.001,47.001,8.01,47.005"}
                                             << QStringList{"the box 8.00 N..8.01 N, 47.00 E..47.01 E" + outside
                                                            + "; latitude comes first: --bbox 47.001,8.001,47.005,8.01 would meet it"};
        // Swapped, it would meet the area, but reach beyond the pole: no
        // box a user could give.
        QTest::newRow("box elsewhere, swapped off the globe") << QStringList{"DB", "--geojsonseq", "OUT", "--bbox", "8,40,8.1,100"}
                                                              << QStringList{"the box 8.00 N..8.10 N, 40.00 E..100.00 E" + outside};
        // Two outputs share the one box, and the warning is still given once.
        QTest::newRow("picture and export of one box") << QStringList{"DB", "--png", "OUT.png", "--geojson", "OUT", "--bbox", "40,8,41,9"}
                                                       << QStringList{"the box 40.00 N..41.00 N, 8.00 E..9.00 E" + outside};
    }

    // A point or a box outside the database's area gets one warning line
    // each on standard error, before the run's other lines; the run
    // succeeds and writes what it writes without the warning.
    void warnings()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, warnings);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        for (QString& argument : arguments) {
            if (argument == QLatin1String("DB"))
                argument = fixture;
            else if (argument.startsWith(QLatin1String("OUT")))
                argument = work.filePath(argument);
        }
        CSurfaceDb reader(fixture);
        QVERIFY(reader.isValid());
        const QString area = CSurfaceDb::areaText(reader.boundingBox());
        QStringList expected;
        // The text of the area comes from the reader library, so most rows do not repeat it. Rows
        // that expect more decimals spell the area out; they hold no AREA and pass through
        // unchanged.
        for (const QString& warning : std::as_const(warnings))
            expected.append(QStringLiteral("warning: ") + QString(warning).replace(QLatin1String("AREA"), area));

        const run_t r = info(arguments);
        QCOMPARE(r.status, 0);
        const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The warnings must be the first lines. The loop below makes sure that no further one
        // follows among the report lines.
        QCOMPARE(lines.mid(0, expected.size()), expected);
        for (const QString& line : lines.mid(expected.size()))
            QVERIFY2(!line.startsWith(QLatin1String("warning: ")), qPrintable(line));
        for (const QString& argument : std::as_const(arguments)) {
            if (argument.startsWith(work.path()))
                QVERIFY2(QFileInfo::exists(argument), qPrintable(argument));
        }
        // A run either answers on standard output or writes files. The two conditions must differ,
        // so an export that also prints, or a summary that leaves a file, fails.
        QCOMPARE(r.out.isEmpty(), !filesIn(work.path()).isEmpty());
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("arguments"); // DB stands for the fixture, OUT for an output file
        QTest::addColumn<QString>("message");
        // The system's cause, which SQLite's "unable to open database file" hides.
        QTest::newRow("missing database") << QStringList{"missing.sqlite"} << "missing.sqlite: No such file or directory";
        QTest::newRow("missing database, png") << QStringList{"missing.sqlite", "--png", "OUT.png"}
                                               << "missing.sqlite: No such file or directory";
        QTest::newRow("missing database, track")
            << QStringList{"missing.sqlite", "--track", "OUT"} << "missing.sqlite: No such file or directory";
        QTest::newRow("a directory as database") << QStringList{"DIRDB", "47", "8"} << "dir.surface.sqlite: ";
        // Refused by the reader, not waited on for a writer.
        QTest::newRow("a FIFO as database") << QStringList{"FIFODB", "--geojson", "OUT"} << "fifo.surface.sqlite: ";
        QTest::newRow("not a database") << QStringList{"NOTDB"} << "Not a surface database: ";
        QTest::newRow("not a database, geojson") << QStringList{"NOTDB", "--geojson", "OUT"} << "Not a surface database: ";
        QTest::newRow("not a database, point") << QStringList{"NOTDB", "47", "8"} << "Not a surface database: ";
        const QString endless = QStringLiteral("Not a surface database: chunks is not a plain table");
        // The view behind this name yields rows without end, so the check for a plain table must
        // come before a query that reads the chunks through. The following rows repeat it for the
        // other ways into the database.
        QTest::newRow("endless chunks") << QStringList{"ENDLESS"} << endless;
        QTest::newRow("endless chunks, png") << QStringList{"ENDLESS", "--png", "OUT.png"} << endless;
        QTest::newRow("endless chunks, geojson") << QStringList{"ENDLESS", "--geojson", "OUT"} << endless;
        QTest::newRow("endless chunks, point") << QStringList{"ENDLESS", "47", "8"} << endless;
        // The arguments go south, west, north, east. 47.1 is given as the southern edge and 47 as
        // the northern, and the message has to name the two numbers at fault.
        QTest::newRow("bbox min lat above max") << QStringList{"DB", "--png", "OUT.png", "--bbox", "47.1,8,47,8.1"}
                                                << "its south edge 47.1 does not lie south of its north edge 47;";
        QTest::newRow("bbox min lon above max") << QStringList{"DB", "--geojson", "OUT", "--bbox", "47,8.2,47.1,8.1"}
                                                << "its west edge 8.2 does not lie west of its east edge 8.1;";
        QTest::newRow("bbox of no height") << QStringList{"DB", "--geojson", "OUT", "--bbox", "47,8,47,8.1"}
                                           << "its south edge 47 does not lie south of its north edge 47;";
        QTest::newRow("picture not named .png")
            << QStringList{"DB", "--png", "OUT.jpg"} << "OUT.jpg: the picture is a PNG, give a name that ends in .png";
        QTest::newRow("picture without a suffix") << QStringList{"DB", "--png", "OUT"} << "give a name that ends in .png";
        QTest::newRow("bbox outside the world")
            << QStringList{"DB", "--png", "OUT.png", "--bbox", "47,8,95,9"} << "latitudes lie from -90 to 90";
        QTest::newRow("bbox past 180") << QStringList{"DB", "--geojson", "OUT", "--bbox", "47,179,48,181"} << "longitudes from -180 to 180";
        QTest::newRow("bbox of three numbers") << QStringList{"DB", "--png", "OUT.png", "--bbox", "47,8,48"}
                                               << "give minlat,minlon,maxlat,maxlon";
        QTest::newRow("bbox not a number") << QStringList{"DB", "--png", "OUT.png", "--bbox", "47,8,nan,9"}
                                           << "give minlat,minlon,maxlat,maxlon";
        QTest::newRow("width 0") << QStringList{"DB", "--png", "OUT.png", "--width", "0"} << "invalid width 0";
        // One below the least width of 64.
        QTest::newRow("width 63") << QStringList{"DB", "--png", "OUT.png", "--width", "63"} << "invalid width 63";
        QTest::newRow("width 100000") << QStringList{"DB", "--png", "OUT.png", "--width", "100000"} << "invalid width 100000";
        QTest::newRow("too high a picture") << QStringList{"DB", "--png", "OUT.png", "--width", "10000", "--bbox", "40,8,60,8.5"}
                                            << "a side may have at most 10000";
        QTest::newRow("unknown colouring") << QStringList{"DB", "--png", "OUT.png", "--by", "surface"} << "invalid --by value surface";
        QTest::newRow("latitude 91") << QStringList{"DB", "91", "8"} << "invalid latitude 91";
        QTest::newRow("longitude text") << QStringList{"DB", "47", "east"} << "invalid longitude east";
        QTest::newRow("radius 0") << QStringList{"DB", "47", "8", "--radius", "0"} << "invalid radius 0";
        QTest::newRow("radius without point") << QStringList{"DB", "--radius", "5"} << "needs a latitude and a longitude";
        QTest::newRow("width without png") << QStringList{"DB", "--geojson", "OUT", "--width", "500"} << "need --png";
        QTest::newRow("output is the database") << QStringList{"DB", "--geojson", "DB"} << "is the database itself";
        // The world file's name follows from the picture's, OUT.png giving OUT.pgw. The clash is
        // with a name the user never typed for the picture, so it has to be found after the names
        // are derived.
        QTest::newRow("world file is the GeoJSON")
            << QStringList{"DB", "--png", "OUT.png", "--geojson", "OUT.pgw"} << "would be written twice";
        QTest::newRow("per without GeoJSON") << QStringList{"DB", "--png", "OUT.png", "--per", "way"}
                                             << "--per needs --geojson or --geojsonseq";
        QTest::newRow("per node") << QStringList{"DB", "--geojson", "OUT", "--per", "node"} << "invalid --per value node";
        QTest::newRow("both GeoJSON forms") << QStringList{"DB", "--geojson", "OUT", "--geojsonseq", "OUT.pgw"} << "not both";
        QTest::newRow("sequence without a name") << QStringList{"DB", "--geojsonseq", ""} << "need a file name";
        QTest::newRow("json with a picture") << QStringList{"DB", "--png", "OUT.png", "--json"} << "not with --png or --geojson";
    }

    // A clear error line, status 1, and no file left behind.
    void badInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        // Rows such as "output is the database" pass the database as an output. They work on a
        // copy, so a tool that did write would not spoil the fixture for the tests after this one.
        const QString db = work.filePath(QStringLiteral("Fixture.surface.sqlite"));
        QVERIFY(QFile::copy(fixture, db));
        const QString notDb = work.filePath(QStringLiteral("text.surface.sqlite"));
        QFile text(notDb);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("this is not a database\n");
        text.close();
        const QString endless = work.filePath(QStringLiteral("endless.surface.sqlite"));
        QVERIFY(QFile::copy(fixture, endless));
        QCOMPARE(makeEndless(endless), QString());
        QVERIFY(QDir(work.path()).mkdir(QStringLiteral("dir.surface.sqlite")));
        const QString fifo = work.filePath(QStringLiteral("fifo.surface.sqlite"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Taken after the inputs are made, so the list holds them and the comparison below shows
        // what the run itself added.
        const QStringList before = filesIn(work.path());

        for (QString& argument : arguments) {
            // Exact names are tried first and "OUT." with its dot later, so the suffix that a row
            // asks for is kept. An argument that matches nothing, such as an option or a number,
            // stays as it is.
            if (argument == QLatin1String("DB"))
                argument = db;
            else if (argument == QLatin1String("NOTDB"))
                argument = notDb;
            else if (argument == QLatin1String("ENDLESS"))
                argument = endless;
            else if (argument == QLatin1String("DIRDB"))
                argument = work.filePath(QStringLiteral("dir.surface.sqlite"));
            else if (argument == QLatin1String("FIFODB"))
                argument = fifo;
            else if (argument == QLatin1String("OUT"))
                argument = work.filePath(QStringLiteral("out"));
            else if (argument.startsWith(QLatin1String("OUT.")))
                argument = work.filePath(argument);
            else if (argument == QLatin1String("missing.sqlite"))
                argument = work.filePath(argument);
        }
        const run_t r = info(arguments);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith(QStringLiteral("error: ")), qPrintable(r.err));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // One line feed means one message: no usage text follows and no remark of a library slips
        // in.
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        QCOMPARE(r.out, QString());
        QCOMPARE(filesIn(work.path()), before);

        // An output file from an earlier run stays as it was.
        QFile old(work.filePath(QStringLiteral("out")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier picture");
        old.close();
        QCOMPARE(info(arguments).status, 1);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("an earlier picture"));
        QCOMPARE(filesIn(work.path()).size(), before.size() + 1);
    }

    // The refusals of option combinations, word for word, and which of two
    // faults is told: the rules are tried in one order. DB stands for the
    // fixture, TRACK for a track file (never read: every refusal comes
    // first), DIR1 and DIR2 for directories; in a message they stand for the
    // path given.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString geojsonPair = QStringLiteral("give --geojson or --geojsonseq, not both");
        const QString perNeeds = QStringLiteral("--per needs --geojson or --geojsonseq");
        const QString trackNeeded = QStringLiteral("--step, --csv and --map need --track");
        const QString notWithTrack = QStringLiteral("--per, --by and --bbox do not go with --track");
        const QString trackFileName = QStringLiteral("--track and --csv need a file name");
        const QString radiusNeeds = QStringLiteral("--radius needs a latitude and a longitude");
        const QString json = QStringLiteral("--json prints the summary or the answers at a point, not with --png or --geojson");
        const QString outputsAtPoint = QStringLiteral("--png and --geojson take no latitude and longitude");
        const QString pngNeeded = QStringLiteral("--by and --width need --png");
        const QString outputFileName = QStringLiteral("--png and --geojson need a file name");
        const QString badStep = QStringLiteral("invalid step -1: give metres from 0.1 on");
        // The row names with "before" hold two faults in one command line and expect the message
        // of the rule that is tried first. Reordering the tool's checks changes which message a
        // user sees, and these rows fail then.
        QTest::newRow("geojson and geojsonseq") << QStringList{"DB", "--geojson", "a", "--geojsonseq", "b"} << geojsonPair;
        QTest::newRow("the pair before a bad per")
            << QStringList{"DB", "--per", "bad", "--geojson", "a", "--geojsonseq", "b"} << geojsonPair;
        QTest::newRow("a bad per before its need") << QStringList{"DB", "--per", "bad"} << "invalid --per value bad: give chunk or way";
        QTest::newRow("per alone") << QStringList{"DB", "--per", "way"} << perNeeds;
        // The missing GeoJSON is told first, although --per does not go with a track either. The
        // next row adds the GeoJSON and so gets past the first rule to the second.
        QTest::newRow("per with a track") << QStringList{"DB", "--track", "TRACK", "--per", "way"} << perNeeds;
        QTest::newRow("per and geojson with a track")
            << QStringList{"DB", "--per", "way", "--track", "TRACK", "--geojson", "a"} << notWithTrack;
        QTest::newRow("step alone") << QStringList{"DB", "--step", "5"} << trackNeeded;
        QTest::newRow("csv alone") << QStringList{"DB", "--csv", "c"} << trackNeeded;
        QTest::newRow("map with a picture") << QStringList{"DB", "--map", "--png", "a.png"} << trackNeeded;
        // These texts are made here because the rows that use them start here; the ones at the top
        // of the function serve rows in several groups.
        const QString lookupNeeds = QStringLiteral("--lookup, --travel and --gps-accuracy need --track");
        const QString matchedOnly = QStringLiteral("--travel and --gps-accuracy go with the matched lookup only");
        QTest::newRow("lookup alone") << QStringList{"DB", "--lookup", "cell"} << lookupNeeds;
        QTest::newRow("travel at a point") << QStringList{"DB", "47", "9", "--travel", "foot"} << lookupNeeds;
        QTest::newRow("gps accuracy alone") << QStringList{"DB", "--gps-accuracy", "5"} << lookupNeeds;
        QTest::newRow("a bad lookup") << QStringList{"DB", "--track", "TRACK", "--lookup", "map"}
                                      << "invalid --lookup value map: give matched, cell or nearest";
        QTest::newRow("a lookup in capitals") << QStringList{"DB", "--track", "TRACK", "--lookup", "Cell"}
                                              << "invalid --lookup value Cell: give matched, cell or nearest";
        QTest::newRow("a bad travel") << QStringList{"DB", "--track", "TRACK", "--travel", "walk"}
                                      << "invalid --travel value walk: give any, car, bike or foot";
        QTest::newRow("gps accuracy 0") << QStringList{"DB", "--track", "TRACK", "--gps-accuracy", "0"}
                                        << "invalid GPS accuracy 0: give metres from 0.5 to 500";
        QTest::newRow("gps accuracy not a number")
            << QStringList{"DB", "--track", "TRACK", "--gps-accuracy", "nan"} << "invalid GPS accuracy nan: give metres from 0.5 to 500";
        // The step is judged before the lookup, though the lookup is written first. The order of
        // the rules decides and not the order on the command line.
        QTest::newRow("a bad step before a bad lookup")
            << QStringList{"DB", "--track", "TRACK", "--lookup", "x", "--step", "-1"} << badStep;
        QTest::newRow("travel with the cell lookup")
            << QStringList{"DB", "--track", "TRACK", "--lookup", "cell", "--travel", "foot"} << matchedOnly;
        QTest::newRow("gps accuracy with the nearest lookup")
            << QStringList{"DB", "--track", "TRACK", "--lookup", "nearest", "--gps-accuracy", "3"} << matchedOnly;
        // A value that is wrong in itself is told before the combination it stands in: "x" would
        // be refused with the matched lookup too.
        QTest::newRow("a bad travel before the lookup it does not go with")
            << QStringList{"DB", "--track", "TRACK", "--lookup", "cell", "--travel", "x"}
            << "invalid --travel value x: give any, car, bike or foot";
        QTest::newRow("track at a point") << QStringList{"DB", "47", "9", "--track", "TRACK", "--step", "5"}
                                          << "--track takes no latitude and longitude";
        QTest::newRow("gpx alone") << QStringList{"DB", "--gpx", "g.gpx"} << "--gpx needs --track";
        QTest::newRow("gpx at a point, no track") << QStringList{"DB", "47", "9", "--gpx", "g.gpx"} << "--gpx needs --track";
        QTest::newRow("gpx without a name") << QStringList{"DB", "--track", "TRACK", "--gpx", ""} << "--gpx needs a file name";
        // An output must not replace an input. The track is compared like the database is, and the
        // rows below go through the outputs that could name one of the two.
        QTest::newRow("gpx is the track") << QStringList{"DB", "--track", "TRACK", "--gpx", "TRACK"} << "TRACK is the track itself";
        QTest::newRow("lines are the track") << QStringList{"DB", "--track", "TRACK", "--geojsonseq", "TRACK"}
                                             << "TRACK is the track itself";
        QTest::newRow("gpx is the database") << QStringList{"DB", "--track", "TRACK", "--gpx", "DB"} << "DB is the database itself";
        QTest::newRow("gpx and lines one file")
            << QStringList{"DB", "--track", "TRACK", "--geojson", "a", "--gpx", "a"} << "a would be written twice";
        QTest::newRow("lines of a track, both forms")
            << QStringList{"DB", "--track", "TRACK", "--geojson", "a", "--geojsonseq", "b"} << geojsonPair;
        QTest::newRow("lines of a track, no name") << QStringList{"DB", "--track", "TRACK", "--geojson", ""} << outputFileName;
        QTest::newRow("by with a track") << QStringList{"DB", "--track", "TRACK", "--png", "t.png", "--by", "x"} << notWithTrack;
        QTest::newRow("bbox with a track") << QStringList{"DB", "--track", "TRACK", "--bbox", "1,2,3,4"} << notWithTrack;
        QTest::newRow("track without a name") << QStringList{"DB", "--track", ""} << trackFileName;
        QTest::newRow("csv without a name") << QStringList{"DB", "--track", "TRACK", "--csv", ""} << trackFileName;
        QTest::newRow("map without png") << QStringList{"DB", "--track", "TRACK", "--map"} << "--map needs --png";
        // With the step put right, the empty picture name would be the next fault to be told.
        QTest::newRow("a bad step before a png without a name")
            << QStringList{"DB", "--track", "TRACK", "--step", "-1", "--png", ""} << badStep;
        QTest::newRow("a bad step before a width without png")
            << QStringList{"DB", "--track", "TRACK", "--step", "-1", "--width", "5"} << badStep;
        // The collision of names is found before the width is judged, and also before the rule
        // that a picture ends in .png: the track's path ends in .gpx.
        QTest::newRow("the track before a bad width")
            << QStringList{"DB", "--track", "TRACK", "--png", "TRACK", "--width", "5"} << "TRACK is the track itself";
        QTest::newRow("radius alone") << QStringList{"DB", "-r", "5"} << radiusNeeds;
        QTest::newRow("radius before json with a picture") << QStringList{"DB", "-r", "5", "--json", "--png", "a.png"} << radiusNeeds;
        QTest::newRow("radius before a bad by") << QStringList{"DB", "-r", "5", "--by", "x"} << radiusNeeds;
        QTest::newRow("json with a sequence") << QStringList{"DB", "--json", "--geojsonseq", "a"} << json;
        QTest::newRow("png at a point") << QStringList{"DB", "47", "9", "--png", "a.png"} << outputsAtPoint;
        QTest::newRow("geojson at a point") << QStringList{"DB", "47", "9", "--geojson", "a"} << outputsAtPoint;
        QTest::newRow("by alone") << QStringList{"DB", "--by", "class"} << pngNeeded;
        QTest::newRow("width with a track, no png") << QStringList{"DB", "--track", "TRACK", "--width", "5"} << pngNeeded;
        QTest::newRow("bbox at a point") << QStringList{"DB", "--bbox", "1,2", "47", "9"} << "--bbox needs --png or --geojson";
        QTest::newRow("png without a name") << QStringList{"DB", "--png", ""} << outputFileName;
        QTest::newRow("geojsonseq without a name") << QStringList{"DB", "--geojsonseq", ""} << outputFileName;
        QTest::newRow("radius written with its value")
            << QStringList{"DB", "--radius=-5", "47", "9"} << "invalid radius -5: give metres above 0, at most 2000";
        QTest::newRow("width above the limit") << QStringList{"DB", "--png", "a.png", "--width", "10001"}
                                               << "invalid width 10001: give pixels from 64 to 10000";
        QTest::newRow("box beyond the poles") << QStringList{"DB", "--png", "a.png", "--bbox", "91,2,92,4"}
                                              << "invalid box 91,2,92,4: latitudes lie from -90 to 90, longitudes from -180 to 180";
        QTest::newRow("csv is the database") << QStringList{"DB", "--track", "TRACK", "--csv", "DB"} << "DB is the database itself";
        QTest::newRow("geojson is the world file")
            << QStringList{"DB", "--png", "a.png", "--geojson", "a.pgw"} << "a.pgw would be written twice";
        QTest::newRow("png and csv one file") << QStringList{"DB", "--track", "TRACK", "--png", "a.png", "--csv", "a.png"}
                                              << "a.png would be written twice";
        // Values out of their range, one past each limit.
        QTest::newRow("radius past 2 km") << QStringList{"DB", "47", "9", "--radius", "2000.5"}
                                          << "invalid radius 2000.5: give metres above 0, at most 2000";
        QTest::newRow("matching radius past 2 km")
            << QStringList{"DB", "--track", "TRACK", "--radius", "1e9"} << "invalid radius 1e9: give metres above 0, at most 2000";
        QTest::newRow("gps accuracy below half a metre")
            << QStringList{"DB", "--track", "TRACK", "--gps-accuracy", "0.49"} << "invalid GPS accuracy 0.49: give metres from 0.5 to 500";
        QTest::newRow("gps accuracy of no size") << QStringList{"DB", "--track", "TRACK", "--gps-accuracy", "1e-300"}
                                                 << "invalid GPS accuracy 1e-300: give metres from 0.5 to 500";
        QTest::newRow("gps accuracy past 500 m") << QStringList{"DB", "--track", "TRACK", "--gps-accuracy", "500.01"}
                                                 << "invalid GPS accuracy 500.01: give metres from 0.5 to 500";
        QTest::newRow("step below 10 cm") << QStringList{"DB", "--track", "TRACK", "--step", "0.099"}
                                          << "invalid step 0.099: give metres from 0.1 on";
        QTest::newRow("picture of another type")
            << QStringList{"DB", "--png", "a.jpg"} << "invalid --png file a.jpg: the picture is a PNG, give a name that ends in .png";
        // The name contains ".png", but it does not end with it.
        QTest::newRow("picture of a track, of another type")
            << QStringList{"DB", "--track", "TRACK", "--png", "a.png.tmp"}
            << "invalid --png file a.png.tmp: the picture is a PNG, give a name that ends in .png";
        // Every output is made before one is written; the last that cannot
        // be made is told.
        QTest::newRow("picture and export not files")
            << QStringList{"DB", "--png", "DIR1", "--geojson", "DIR2"} << "DIR2 is not a regular file; it is left as it is";
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        // TRACK is a path without a file behind it. A refusal that came only after reading the
        // track would give another message, and the exact comparison below would fail.
        const QHash<QString, QString> paths{{QStringLiteral("DB"), fixture},
                                            {QStringLiteral("TRACK"), work.filePath(QStringLiteral("track.gpx"))},
                                            {QStringLiteral("DIR1"), work.filePath(QStringLiteral("dir1.png"))},
                                            {QStringLiteral("DIR2"), work.filePath(QStringLiteral("dir2"))}};
        QVERIFY(QDir(work.path()).mkdir(QStringLiteral("dir1.png")) && QDir(work.path()).mkdir(QStringLiteral("dir2")));
        // The second argument of value() is what comes back for an unknown key, so options and
        // ordinary names stay as they are.
        for (QString& argument : arguments)
            argument = paths.value(argument, argument);
        // Only the first word of a message is looked up. A placeholder further back would stay in
        // the expected text as it is written.
        const QString placeholder = message.section(QLatin1Char(' '), 0, 0);
        if (paths.contains(placeholder))
            message.replace(0, placeholder.size(), paths.value(placeholder));

        // Other names are relative, as a user gives them, in a directory of
        // their own should one be written after all.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        const run_t r = info(arguments);
        // The directory is set back before the checks, because a failing QCOMPARE leaves the
        // function at once and the following tests would run in a directory about to be removed.
        QVERIFY(QDir::setCurrent(previous));
        QCOMPARE(r.status, 1);
        // The whole of standard error is compared, so a second message or a usage line would fail
        // as well.
        QCOMPARE(r.err, QStringLiteral("error: ") + message + QLatin1Char('\n'));
        QCOMPARE(r.out, QString());
    }

    // A tag row whose id is no integer is no row to the reader; the summary
    // and the export say the same of the chunks that name it.
    void tagIdNotAnInteger()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString db = work.filePath(QStringLiteral("ids.surface.sqlite"));
        QVERIFY(QFile::copy(fixture, db));
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        {
            QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ids"));
            sql.setDatabaseName(db);
            QVERIFY(sql.open());
            QSqlQuery q(sql);
            // Tag 0 goes; a row of no type takes its place, and SQLite's
            // integer keys allow no NULL, so the table is one without a key.
            QVERIFY2(q.exec(QStringLiteral("CREATE TABLE t2(id, highway TEXT, surface TEXT, tracktype TEXT, footway TEXT)")),
                     qPrintable(q.lastError().text()));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO t2 SELECT * FROM tags WHERE id != 0")));
            // Read as numbers without a look at their type, both NULL and '0x' come out as 0 in
            // SQLite. A reader that did so would give the chunks of tag 0 the class of one of
            // these rows instead of none.
            QVERIFY(q.exec(QStringLiteral("INSERT INTO t2 VALUES (NULL, 'primary', 'gravel', NULL, NULL), ('0x', 'primary', 'gravel', "
                                          "NULL, NULL)")));
            QVERIFY(q.exec(QStringLiteral("DROP TABLE tags")) && q.exec(QStringLiteral("ALTER TABLE t2 RENAME TO tags")));
            // Makes sure that chunks do refer to the tag that was taken away; otherwise the checks
            // below would have nothing to show.
            QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM chunks WHERE tag = 0")) && q.next());
            QVERIFY(q.value(0).toInt() > 0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("ids"));

        // The fixture has a tag without a row already; the chunks of tag 0
        // add to its length.
        const auto noDataKm = [](const QString& path) {
            const run_t summary = info({path, QStringLiteral("--json")});
            const QJsonObject object = QJsonDocument::fromJson(summary.out.toUtf8()).object();
            for (const QJsonValue& row : object.value(QStringLiteral("surfaceClasses")).toArray()) {
                if (row.toObject().value(QStringLiteral("name")).toString() == QLatin1String("no data"))
                    return row.toObject().value(QStringLiteral("km")).toDouble();
            }
            return -1.0;
        };
        QVERIFY(noDataKm(fixture) > 0.0);
        QVERIFY2(noDataKm(db) > noDataKm(fixture), qPrintable(QString::number(noDataKm(db))));

        const QString out = work.filePath(QStringLiteral("out.geojson"));
        QCOMPARE(info({db, QStringLiteral("--geojsonseq"), out}).status, 0);
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        int ofTagZero = 0;
        for (const QByteArray& record : file.readAll().split('\x1e')) {
            const QJsonObject properties = QJsonDocument::fromJson(record).object().value(QStringLiteral("properties")).toObject();
            // The split leaves an empty part before the first separator. It parses to an empty
            // object whose way is 0, so it is passed over here along with the other ways.
            if (properties.value(QStringLiteral("way")).toInteger() != 100)
                continue;
            ++ofTagZero;
            // isNull() is false for a key that is missing, so the properties must be present and
            // hold null.
            QVERIFY(properties.value(QStringLiteral("highway")).isNull());
            QVERIFY(properties.value(QStringLiteral("class")).isNull());
        }
        QVERIFY(ofTagZero > 0);
    }

    // An output in a directory that does not exist: a clear error, nothing
    // written.
    void unwritableOutput()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString out = work.filePath(QStringLiteral("missing-dir/map.png"));
        const run_t r = info({fixture, QStringLiteral("--png"), out});
        QCOMPARE(r.status, 1);
        // The message must begin with the path given, so the user learns which of several outputs
        // failed.
        QVERIFY2(r.err.startsWith(QStringLiteral("error: Failed to write ") + out), qPrintable(r.err));
        QVERIFY(filesIn(work.path()).isEmpty());
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        // Patterns are searched for anywhere in the output, so a row that wants the whole text
        // sets ^ and $ itself. "^$" asks for no output.
        QTest::addColumn<QString>("out"); // a pattern
        QTest::addColumn<QString>("err");
        QTest::newRow("version") << QStringList{"--version"} << 0 << "^brv_surfaceinfo 1\\.23\\.0\\n$"
                                 << "^$";
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--png <file>"
                              << "^$";
        // The help wraps its lines where they are long.
        QStringList words = QString("report the surface along a track (" + CTrackFile::formatNames().join(", ") + ")").split(' ');
        for (QString& word : words)
            word = QRegularExpression::escape(word);
        QTest::newRow("help names the track formats") << QStringList{"--help"} << 0 << words.join("\\s+") << "^$";
        // An argument error: what is wrong, then how the arguments go, on
        // standard error alone.
        const QString usage = QRegularExpression::escape(
            "\nusage: brv_surfaceinfo [options] database [database ...] [lat lon]; --help lists the options\n");
        QTest::newRow("no argument") << QStringList{} << 1 << "^$"
                                     << "^error: no surface database given" + usage + "$";
        QTest::newRow("a point without a database") << QStringList{"47", "8"} << 1 << "^$"
                                                    << "^error: no surface database given" + usage + "$";
        QTest::newRow("a lone coordinate") << QStringList{"DB", "42.5"} << 1 << "^$"
                                           << "^error: a lone coordinate 42\\.5: give a latitude and a longitude" + usage + "$";
        // "-8" must be read as a number and not as an option, and it counts as the lone coordinate
        // after the databases.
        QTest::newRow("a lone coordinate after two databases")
            << QStringList{"DB", "DB", "-8"} << 1 << "^$"
            << "^error: a lone coordinate -8: give a latitude and a longitude" + usage + "$";
        QTest::newRow("three numbers") << QStringList{"DB", "47", "8", "9"} << 1 << "^$"
                                       << "^error: 47 8 9 after the databases: give a latitude and a longitude, or nothing" + usage + "$";
        // The databases end at the first number, so a path after the point is an error. The path
        // differs from run to run, hence \S+ in its place.
        QTest::newRow("a database after the point")
            << QStringList{"DB", "47", "8", "DB"} << 1 << "^$"
            << "^error: 47 8 \\S+ after the databases: give a latitude and a longitude, or nothing" + usage + "$";
        // A number is a coordinate, whatever file has its name; an invalid
        // one is told as such, without the usage line.
        QTest::newRow("a latitude out of range") << QStringList{"DB", "DB", "91", "8"} << 1 << "^$"
                                                 << "^error: invalid latitude 91: give degrees from -90 to 90\\n$";
        QTest::newRow("unknown option") << QStringList{"DB", "--colour"} << 1 << "^$"
                                        << "colour";
        // A southern latitude and a western longitude are no options.
        QTest::newRow("negative coordinates") << QStringList{"DB", "-33.9", "-70.6", "--json"} << 0
                                              << "^\\{.*\"lat\":-33\\.9,.*\"lon\":-70\\.6"
                                              << "^warning: the point -33\\.9, -70\\.6 lies outside the database's area [^\\n]*\\n$";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // The anchors limit the replacement to arguments that are exactly "DB".
        arguments.replaceInStrings(QRegularExpression(QStringLiteral("^DB$")), fixture);
        const run_t r = info(arguments);
        QCOMPARE(r.status, status);
        QVERIFY2(QRegularExpression(out).match(r.out).hasMatch(), qPrintable(r.out));
        QVERIFY2(QRegularExpression(err).match(r.err).hasMatch(), qPrintable(r.err));
    }
};

// The tool runs as a process of its own, and QImage and QColor need no window system here, so the
// test makes do with a QCoreApplication.
QTEST_GUILESS_MAIN(tst_SurfaceInfo)
#include "tst_surfaceinfo.moc"
