/*
 * Tests how a reader opens, refuses and shares surface database files that the tests write
 * themselves into a temporary folder. A typical case builds SQL statements with SurfaceDbFixture,
 * writes them to a file, opens it through CSurfaceDb or Probe, and compares validity, error text,
 * meta values, box and shared data. An open goes through stages: meta table, schema number,
 * bounding box, tags, then the chunk queries, and the expected results show how much survives when
 * a stage fails. The classifications live in a process-wide cache keyed by file, which outlives
 * its readers, so init() empties it before each test row. The later tests change, release or
 * damage files and check that neither stale nor partial data is served.
 */
#include "CSurfaceDb.h"
#include "SurfaceDbTestAccess.h"
#include "SurfaceDbFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A reader with its state that hosts do not see, for the tests.
class Probe : public CSurfaceDb
{
public:
    using CSurfaceDb::CSurfaceDb;
    // Null for a reader that made no classification, such as a meta-only one. Tests compare these
    // pointers rather than the content, because two separate but equal classifications would
    // otherwise look like a shared one.
    std::shared_ptr<shared_t> sharedData() const { return CSurfaceDbTestAccess::shared(*this); }
    QString connectionName() const { return CSurfaceDbTestAccess::connectionName(*this); }
    bool chunkQueryPrepared() const { return CSurfaceDbTestAccess::chunkQueryPrepared(*this); }
    // Asks the cache for a path without opening a reader, so a test can tell what is cached from
    // what an open would have added.
    static std::shared_ptr<shared_t> cached(const QString& path) { return CSurfaceDbTestAccess::cached(path); }
};

// "key=value" sets a meta value, a bare "key" removes the row.
QHash<QString, QString> metaOverrides(const QStringList& entries)
{
    // Goes to the fixture's meta(), which starts from a complete set of values, so a test row
    // names only what differs.
    QHash<QString, QString> overrides;
    for (const QString& entry : entries) {
        const qsizetype split = entry.indexOf(QLatin1Char('='));
        // Splits at the first "=", so a value may itself hold one. A bare "schema" has no split:
        // left(-1) returns the whole entry and the value is a null string. "schema=" gives an
        // empty string that is not null, which keeps "row absent" and "row empty" apart.
        overrides.insert(entry.left(split), split < 0 ? QString() : entry.mid(split + 1));
    }
    return overrides;
}

// Takes a list of SQL statements by value and drops the ones that create or fill the given table;
// the caller's list stays as it was.
QStringList withoutTable(QStringList statements, const QString& table)
{
    statements.removeIf([&](const QString& statement) {
        // A plain text match that relies on a space after the table name. The space also keeps a
        // name from matching a longer one that begins with it, and the first pattern catches
        // CREATE VIRTUAL TABLE as well.
        return statement.contains(QStringLiteral(" TABLE %1 ").arg(table)) || statement.contains(QStringLiteral("INTO %1 ").arg(table));
    });
    return statements;
}

// A digest of the whole content, to show that opening a file changed no byte. A file that can't be
// read gives an empty array, which never equals a real 32-byte digest.
QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Sets the modification time to a chosen value, so that a test can rule the time out as the sign
// of a change. On the systems with stat used here this also moves the change time forward, which
// the in-place case relies on.
bool setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    // ReadWrite leaves the content alone; WriteOnly by itself would truncate the file.
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

bool sameTime(const struct timespec& a, const struct timespec& b)
{
    // Both parts count: two writes within the same second differ in the nanoseconds alone.
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Goes to the system directly for the inode and the change time in nanoseconds, which
// rebuiltFileGetsNewShared() needs to tell a replaced file from a rewritten one.
struct stat statOf(const QString& path)
{
    struct stat info = {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

// Moves a freshly written file over the target the way the builder does, so
// that a reader which has the old file open keeps reading the old one.
bool replaceWith(const QString& fresh, const QString& target)
{
    // rename() replaces an existing target in one step, while QFile::rename() refuses if the
    // target exists. The old inode lives on until its last open descriptor is closed. Both names
    // must be on the same file system, hence the ".part" file beside the target.
    return std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) == 0;
}

// The box of the fixture's default meta values as x = minLon, y = minLat, width and height:
// longitude 7.25 to 9.1 gives 1.85, latitude 47.0 to 48.5 gives 1.5.
const QRectF fixtureBox(7.25, 47.0, 1.85, 1.5);

} // namespace

// Qt Test runs the private slots as test functions, each once per row of its _data() slot. The
// rows share one temporary folder, so files left by an earlier row or test are still there when
// the next one starts.
class TestSurfaceDb : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void wrongFiles_data();
    void wrongFiles();

    void opensPaths_data();
    void opensPaths();
    void missingFileStaysMissing_data();
    void missingFileStaysMissing();
    void rejects_data();
    void rejects();
    void modes_data();
    void modes();
    void boundingBox_data();
    void boundingBox();
    void connectionLifetime_data();
    void connectionLifetime();
    void neverWrites_data();
    void neverWrites();
    void equalClassificationsShareAnEntry();

    void readersOfOneFileShare();
    void rebuiltFileGetsNewShared_data();
    void rebuiltFileGetsNewShared();
    void releaseShared_data();
    void releaseShared();
    void releasedFileIsClassifiedAgain();

    void oddMetaValues_data();
    void oddMetaValues();
    void oddTagRows();
    void damagedFiles_data();
    void damagedFiles();
    void damagedMidway_data();
    void damagedMidway();

private:
    // Created with the test object and removed with it, not per test.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

void TestSurfaceDb::init()
{
    QVERIFY(dir.isValid());
    // An empty keep list drops every cache entry. Entries stay after their readers are gone, so
    // without this the sharedCount() checks would also count files of earlier rows.
    CSurfaceDb::releaseShared({});
}

void TestSurfaceDb::wrongFiles_data()
{
    // Chooses what is put at the path and also becomes part of the file name, so the rows don't
    // collide in the shared folder.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause"); // after "FILE: "

    // The first five causes are the system's own error texts, for a missing file, a link loop and
    // a denied permission. The rows from the directory on expect the reader's own wording instead.
    QTest::newRow("missing") << "missing" << "No such file or directory";
    QTest::newRow("a broken link") << "broken link" << "No such file or directory";
    QTest::newRow("a link loop") << "loop" << "Too many levels of symbolic links";
    QTest::newRow("in a missing folder") << "missing folder" << "No such file or directory";
    QTest::newRow("not readable") << "unreadable" << "Permission denied";
    QTest::newRow("a directory") << "directory" << "Not a surface database: a directory";
    QTest::newRow("a FIFO") << "fifo" << "Not a surface database: not a regular file";
    QTest::newRow("empty") << "empty" << "Not a surface database: the file is empty";
    QTest::newRow("text") << "text" << "Not a surface database: the file is no SQLite database";
    QTest::newRow("an OSM extract") << "extract"
                                    << "Not a surface database: this is an OpenStreetMap extract; brv_surfacedb builds a surface database "
                                       "of it";
    QTest::newRow("an SQLite file of something else") << "other sqlite" << "Not a surface database: the file has no table meta";
}

// Every kind of file that is no surface database is refused with its name
// and the cause, as the system or the file's content tells it; nothing is
// created.
void TestSurfaceDb::wrongFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    // replace() changes kind itself, not a copy. From here on it has dashes, which is why the
    // branches below test for "broken-link" and not for "broken link" as in the data rows.
    const QString file = path("wrong-" + kind.replace(' ', '-') + ".sqlite");
    if (kind == "broken-link") {
        QVERIFY(QFile::link(path("nowhere"), file));
    } else if (kind == "loop") {
        // A link that points to itself: following it never arrives at a file, and the system gives
        // up with the loop error.
        QVERIFY(QFile::link(file, file));
    } else if (kind == "missing-folder") {
        // the name alone, beneath a folder that is not there
    } else if (kind == "unreadable") {
        // Permission bits don't stop root, so the open would succeed and the row could not show
        // anything.
        if (::geteuid() == 0)
            QSKIP("root reads any file");
        QCOMPARE(SurfaceDbFixture::writeDefault(file, {SurfaceDbFixture::tagRow(0, "path")}), QString());
        // Leaves the write bit alone, on a file that is otherwise a complete database, so the
        // permission is the sole reason for the refusal.
        QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
    } else if (kind == "directory") {
        QVERIFY(QDir().mkpath(file));
    } else if (kind == "fifo") {
        // Opening a FIFO for reading normally blocks until someone writes to it. The reader
        // therefore has to look at the file type before it opens the file, or this row would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else if (kind == "extract") {
        QVERIFY(QFile::copy(QDir(BRV_DATA_DIR).filePath("monaco-latest.osm.pbf"), file));
    } else if (kind == "other-sqlite") {
        // A sound SQLite file, so the refusal has to come from the absent meta table and not from
        // the file format.
        QCOMPARE(SurfaceDbFixture::write(file, {"CREATE TABLE notes (text TEXT)"}), QString());
    } else if (kind != "missing") {
        // Serves "empty" and "text": the file is created in both cases and gets content in the
        // second. For "missing" nothing is created.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        if (kind == "text")
            out.write("a text, no database\n");
    }
    // The folder part doesn't exist here; the other kinds use the path prepared above.
    const QString given = kind == "missing-folder" ? path("no-folder/db.sqlite") : file;
    const QFileInfo before(given);

    // Both modes have to give the same text, since the file is judged before the mode makes a
    // difference.
    for (const CSurfaceDb::mode_e mode : {CSurfaceDb::eModeFull, CSurfaceDb::eModeMetaOnly}) {
        const CSurfaceDb db(given, mode);
        QVERIFY(!db.isValid());
        // The path appears as it was given: a broken link is reported under the link's name, not
        // its target's.
        QCOMPARE(db.errorString(), given + ": " + cause);
    }
    QCOMPARE(QFileInfo::exists(given), before.exists());
}

void TestSurfaceDb::opensPaths_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("relative");

    // Each of these would name another (missing) file if it reached SQLite
    // unencoded: "#" starts a fragment, "?" the query, "%20" a space.
    const QList<QPair<const char*, const char*>> names{
        {"plain", "plain.surface.sqlite"}, {"space", "with space.sqlite"},     {"hash", "a#b.sqlite"},
        {"question mark", "a?b.sqlite"},   {"percent escape", "a%20b.sqlite"}, {"bare percent", "100%.sqlite"},
        {"colon", "a:b.sqlite"},           {"non-ascii", "Zürich ß.sqlite"},   {"directory with specials", "dir #1?/x%y.sqlite"},
    };
    // Each name is opened by its full path and by a path relative to the working directory, since
    // the two reach SQLite through different text.
    for (const auto& [row, name] : names) {
        QTest::addRow("%s absolute", row) << QString::fromUtf8(name) << false;
        QTest::addRow("%s relative", row) << QString::fromUtf8(name) << true;
    }
}

void TestSurfaceDb::opensPaths()
{
    QFETCH(QString, fileName);
    QFETCH(bool, relative);

    const QString absolute = path(fileName);
    // One of the names contains a slash, so its folder has to exist before the fixture can write
    // there.
    QVERIFY(QDir().mkpath(QFileInfo(absolute).absolutePath()));
    QCOMPARE(SurfaceDbFixture::writeDefault(absolute, {SurfaceDbFixture::tagRow(0, "track", "", "grade2")}), QString());

    const QString previous = QDir::currentPath();
    // Makes the relative names resolve inside the temporary folder. The previous directory is
    // restored below because it belongs to the whole process and later tests run in it too.
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString given = relative ? fileName : absolute;
    for (const auto mode : {CSurfaceDb::eModeFull, CSurfaceDb::eModeMetaOnly}) {
        const CSurfaceDb db(given, mode);
        QVERIFY2(db.isValid(), qPrintable(db.errorString()));
        QCOMPARE(db.errorString(), QString());
        // The reader reports the path as the caller wrote it and does not turn a relative one into
        // an absolute one.
        QCOMPARE(db.filePath(), given);
        QCOMPARE(db.metaData().value("name"), QStringLiteral("Testland"));
    }
    QVERIFY(QDir::setCurrent(previous));
    // Two readers were opened but the meta-only one adds no entry, so a single one remains, from
    // the full open.
    QCOMPARE(CSurfaceDb::sharedCount(), 1);
}

void TestSurfaceDb::missingFileStaysMissing_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("mode");

    QTest::newRow("full") << "missing.sqlite" << int(CSurfaceDb::eModeFull);
    QTest::newRow("meta only") << "missing.sqlite" << int(CSurfaceDb::eModeMetaOnly);
    QTest::newRow("missing directory") << "nowhere/missing.sqlite" << int(CSurfaceDb::eModeFull);
    // A name with characters that have a meaning in a URI. If it were passed on unencoded, SQLite
    // would look for a file of another name, and could create that one.
    QTest::newRow("encoded name") << "a#b%20c.sqlite" << int(CSurfaceDb::eModeFull);
}

void TestSurfaceDb::missingFileStaysMissing()
{
    QFETCH(QString, fileName);
    QFETCH(int, mode);

    // SQLite's default is to create a missing database on open. The listing also catches a file
    // made under a cut name, for example "a" for "a#b%20c.sqlite", which the check of the exact
    // name further down would not see.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const CSurfaceDb db(path(fileName), CSurfaceDb::mode_e(mode));
    QVERIFY(!db.isValid());
    QVERIFY(!db.errorString().isEmpty());
    // That wording is for files that were there and turned out to be something else. A missing
    // file has to be reported as missing.
    QVERIFY(!db.errorString().startsWith("Not a surface database"));
    QVERIFY(db.metaData().isEmpty());
    QCOMPARE(db.boundingBox(), QRectF());
    QVERIFY(!QFileInfo::exists(path(fileName)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QCOMPARE(CSurfaceDb::sharedCount(), 0);
}

// The three keeps columns say how far the open got. A wrong schema number keeps the meta values
// but no box; a missing tags table keeps meta and box; missing chunk tables keep the shared
// classification too, because it is made before the chunk queries are prepared.
void TestSurfaceDb::rejects_data()
{
    QTest::addColumn<bool>("raw");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("keepsMeta");
    QTest::addColumn<bool>("keepsBox");
    QTest::addColumn<bool>("keepsShared");

    using namespace SurfaceDbFixture;
    const QStringList tags{tagRow(0, "residential", "asphalt")};
    const QStringList full = schema() + meta() + tags;
    // A complete file with single meta values changed or removed, so that a row fails for one
    // reason only.
    auto withMeta = [&](const QStringList& entries) { return schema() + meta(metaOverrides(entries)) + tags; };
    const int F = CSurfaceDb::eModeFull;
    const int M = CSurfaceDb::eModeMetaOnly;

    // 23 bytes repeated 200 times make 4600, well beyond the 100 bytes of an SQLite header, so the
    // file is refused for its content and not for being short.
    QTest::newRow("text file") << true << QByteArray("no database, only text\n").repeated(200) << QStringList() << F << false
                               << "^Not a surface database: .+" << false << false << false;
    QTest::newRow("empty file") << true << QByteArray() << QStringList() << M << false << "^Not a surface database: the file is empty$" << false
                                << false << false;
    // Even a meta-only open needs this table, so the mode doesn't soften the refusal.
    QTest::newRow("no meta table") << false << QByteArray() << withoutTable(full, "meta") << M << false << "^Not a surface database: .*meta"
                                   << false << false << false;
    QTest::newRow("schema 2") << false << QByteArray() << withMeta({"schema=2"}) << F << false << "^Unsupported surface database version 2$"
                              << true << false << false;
    // The schema number is checked in both modes: the meaning of the other meta values depends on
    // it.
    QTest::newRow("schema 2 meta only") << false << QByteArray() << withMeta({"schema=2"}) << M << false
                                        << "^Unsupported surface database version 2$" << true << false << false;
    QTest::newRow("schema 0") << false << QByteArray() << withMeta({"schema=0"}) << F << false << "^Unsupported surface database version 0$"
                              << true << false << false;
    // An absent number and an empty one give the same message, which then ends in the blank after
    // "version". The pattern is anchored with "$" to show that nothing follows.
    QTest::newRow("no schema") << false << QByteArray() << withMeta({"schema"}) << F << false << "^Unsupported surface database version $"
                               << true << false << false;
    QTest::newRow("empty schema") << false << QByteArray() << withMeta({"schema="}) << F << false
                                  << "^Unsupported surface database version $" << true << false << false;
    QTest::newRow("schema as words") << false << QByteArray() << withMeta({"schema=one"}) << F << false
                                     << "^Unsupported surface database version one$" << true << false << false;
    // The number has to match as text for a whole number; 1.0 is not accepted as 1.
    QTest::newRow("schema as fraction") << false << QByteArray() << withMeta({"schema=1.0"}) << F << false
                                        << "^Unsupported surface database version 1\\.0$" << true << false << false;
    // 2^32 + 1 would read as 1 if cut to 32 bits.
    QTest::newRow("schema beyond 32 bits") << false << QByteArray() << withMeta({"schema=4294967297"}) << F << false
                                           << "^Unsupported surface database version 4294967297$" << true << false << false;
    QTest::newRow("no tags table") << false << QByteArray() << withoutTable(full, "tags") << F << false << "no such table: tags" << true
                                   << true << false;
    // The same file as in the row before, now accepted: a meta-only open doesn't touch the tags
    // and so can't notice that they are absent.
    QTest::newRow("no tags table meta only") << false << QByteArray() << withoutTable(full, "tags") << M << true << "^$" << true << true
                                             << false;
    // The shared entry stays in the cache although the reader is invalid, because the
    // classification itself succeeded.
    QTest::newRow("no chunks table") << false << QByteArray() << withoutTable(full, "chunks") << F << false << "no such table: .*chunks"
                                     << true << true << true;
    QTest::newRow("no chunk index") << false << QByteArray() << withoutTable(full, "chunk_index") << F << false
                                    << "no such table: .*chunk_index" << true << true << true;
    QTest::newRow("no chunk tables meta only") << false << QByteArray() << withoutTable(withoutTable(full, "chunks"), "chunk_index") << M
                                               << true << "^$" << true << true << false;
    QTest::newRow("complete") << false << QByteArray() << full << F << true << "^$" << true << true << true;
}

void TestSurfaceDb::rejects()
{
    QFETCH(bool, raw);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, statements);
    QFETCH(int, mode);
    QFETCH(bool, valid);
    QFETCH(QString, error);
    QFETCH(bool, keepsMeta);
    QFETCH(bool, keepsBox);
    QFETCH(bool, keepsShared);

    const QString file = path("rejects.sqlite");
    if (raw) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(bytes), bytes.size());
    } else {
        QCOMPARE(SurfaceDbFixture::write(file, statements), QString());
    }
    // Taken before the reader exists and compared at the end, so that a refused file is shown to
    // be as untouched as an accepted one.
    const QByteArray digest = fileDigest(file);

    const Probe db(file, CSurfaceDb::mode_e(mode));
    QCOMPARE(db.isValid(), valid);
    // Every refusal names the file first.
    const QString named = file + ": ";
    QVERIFY2(valid || db.errorString().startsWith(named), qPrintable(db.errorString()));
    // Cuts the file name off so that patterns beginning with "^" apply to the cause. A valid
    // reader has an empty error and nothing to cut.
    const QString cause = valid ? db.errorString() : db.errorString().mid(named.size());
    QVERIFY2(QRegularExpression(error).match(cause).hasMatch(), qPrintable(db.errorString()));
    QCOMPARE(db.metaData().value("name"), keepsMeta ? QStringLiteral("Testland") : QString());
    QCOMPARE(db.boundingBox(), keepsBox ? fixtureBox : QRectF());
    QCOMPARE(bool(db.sharedData()), keepsShared);
    // The cache and the reader have to agree: an entry is counted exactly when the reader holds
    // shared data.
    QCOMPARE(CSurfaceDb::sharedCount(), keepsShared ? 1 : 0);
    QCOMPARE(fileDigest(file), digest);
}

void TestSurfaceDb::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("full");

    QTest::newRow("full") << int(CSurfaceDb::eModeFull) << true;
    QTest::newRow("meta only") << int(CSurfaceDb::eModeMetaOnly) << false;
    // Only the one value asks for less; anything else is a full open.
    QTest::newRow("2") << 2 << true;
    // These numbers are no enumerators. They are cast to the mode to show that the reader compares
    // with the meta-only value and treats the rest as full.
    QTest::newRow("-1") << -1 << true;
}

void TestSurfaceDb::modes()
{
    QFETCH(int, mode);
    QFETCH(bool, full);

    const QString file = path("modes.sqlite");
    QCOMPARE(SurfaceDbFixture::writeDefault(file, {SurfaceDbFixture::tagRow(0, "path")}), QString());

    const Probe db(file, CSurfaceDb::mode_e(mode));
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    // The number of rows that the fixture's meta() writes. It has to be adapted when a key is
    // added there.
    QCOMPARE(db.metaData().size(), 11);
    QCOMPARE(db.boundingBox(), fixtureBox);
    QCOMPARE(bool(db.sharedData()), full);
    // A meta-only reader prepares no chunk query, which is why it can open a file without chunk
    // tables.
    QCOMPARE(db.chunkQueryPrepared(), full);
    QCOMPARE(CSurfaceDb::sharedCount(), full ? 1 : 0);
    // A path without a surface tag is assumed unpaved. The value shows that the tags were really
    // read and classified, not just that a shared object exists.
    if (full)
        QCOMPARE(db.sharedData()->infoById.value(0).label, CSurface::eLabelUnpavedAssumed);
}

void TestSurfaceDb::boundingBox_data()
{
    QTest::addColumn<QStringList>("meta");
    QTest::addColumn<QRectF>("box");

    QTest::newRow("stored") << QStringList() << fixtureBox;
    QTest::newRow("southern and western") << QStringList{"minLat=-33.9000000", "maxLat=-33.4000000", "minLon=-70.7000000",
                                                         "maxLon=-70.4000000"}
                                          << QRectF(-70.7, -33.9, 0.3, 0.5);
    // Equal bounds are a valid box of no width and no height, not an absent one.
    QTest::newRow("a point") << QStringList{"minLat=1.5", "maxLat=1.5", "minLon=2.5", "maxLon=2.5"} << QRectF(2.5, 1.5, 0, 0);
    // A bound that is missing or no finite number counts as 0, and the rest is computed as usual:
    // without minLat the box starts at latitude 0 and is 48.5 - 0 high.
    QTest::newRow("missing minLat") << QStringList{"minLat"} << QRectF(7.25, 0, 1.85, 48.5);
    // maxLon becomes 0, so the width is 0 - 7.25 = -7.25. The box is passed on like this and not
    // normalized.
    QTest::newRow("text maxLon") << QStringList{"maxLon=east"} << QRectF(7.25, 47, -7.25, 1.5);
    QTest::newRow("not a number") << QStringList{"minLon=nan"} << QRectF(0, 47, 9.1, 1.5);
    QTest::newRow("infinite") << QStringList{"maxLat=inf"} << QRectF(7.25, 47, 1.85, -47);
    // Too large for a double, so it is handled like the infinite value: height 0 - 47 = -47.
    QTest::newRow("beyond double") << QStringList{"maxLat=1e400"} << QRectF(7.25, 47, 1.85, -47);
    QTest::newRow("all missing") << QStringList{"minLat", "maxLat", "minLon", "maxLon"} << QRectF();
}

void TestSurfaceDb::boundingBox()
{
    QFETCH(QStringList, meta);
    QFETCH(QRectF, box);

    const QString file = path("box.sqlite");
    using namespace SurfaceDbFixture;
    // The fetched variable meta hides the fixture's function of the same name, hence the full
    // qualification. No tag rows are written because a meta-only open doesn't read them.
    QCOMPARE(write(file, schema() + SurfaceDbFixture::meta(metaOverrides(meta))), QString());
    const CSurfaceDb db(file, CSurfaceDb::eModeMetaOnly);
    QVERIFY(db.isValid());
    const QRectF got = db.boundingBox();
    // Compared one by one so that a failure names the side that is off. QCOMPARE of doubles allows
    // for rounding, as in 9.1 - 7.25.
    QCOMPARE(got.x(), box.x());
    QCOMPARE(got.y(), box.y());
    QCOMPARE(got.width(), box.width());
    QCOMPARE(got.height(), box.height());
}

void TestSurfaceDb::connectionLifetime_data()
{
    // Besides good files the kinds cover opens that fail at different stages, since a connection
    // has to be removed after a failure too.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("mode");

    QTest::newRow("full") << "good" << int(CSurfaceDb::eModeFull);
    QTest::newRow("meta only") << "good" << int(CSurfaceDb::eModeMetaOnly);
    QTest::newRow("missing file") << "missing" << int(CSurfaceDb::eModeFull);
    QTest::newRow("text file") << "text" << int(CSurfaceDb::eModeFull);
    QTest::newRow("no tags") << "no tags" << int(CSurfaceDb::eModeFull);
}

void TestSurfaceDb::connectionLifetime()
{
    QFETCH(QString, kind);
    QFETCH(int, mode);

    const QString file = path("lifetime.sqlite");
    // The rows share this name, and the "missing" row would otherwise find the database of the row
    // before it.
    QFile::remove(file);
    using namespace SurfaceDbFixture;
    if (kind == u"good") {
        QCOMPARE(writeDefault(file, {tagRow(0, "path")}), QString());
    } else if (kind == u"no tags") {
        QCOMPARE(write(file, withoutTable(schema() + meta(), "tags")), QString());
    } else if (kind == u"text") {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(5000, 'x'));
    }

    const QStringList before = QSqlDatabase::connectionNames();
    // Declared outside the block because the name is needed after the reader is gone.
    QString first;
    {
        const Probe db(file, CSurfaceDb::mode_e(mode));
        // A second reader of the same file at the same time. Qt keeps connections in a registry by
        // name, and adding a name again replaces the older connection, so each reader needs a name
        // of its own.
        const Probe other(file, CSurfaceDb::mode_e(mode));
        first = db.connectionName();
        QVERIFY(QRegularExpression("^surface-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$").match(first).hasMatch());
        QVERIFY(db.connectionName() != other.connectionName());
        // Holds in the failing rows as well: the connection is registered even if the file can't
        // be opened, and it is the destructor that takes it away.
        QVERIFY(QSqlDatabase::contains(first));
        QVERIFY(QSqlDatabase::contains(other.connectionName()));
    }
    QVERIFY(!QSqlDatabase::contains(first));
    // Compares the whole registry, so that a connection left under some other name would show as
    // well.
    QCOMPARE(QSqlDatabase::connectionNames(), before);
}

void TestSurfaceDb::neverWrites_data()
{
    QTest::addColumn<QString>("journalMode");

    QTest::newRow("rollback journal") << "DELETE";
    // A reader that is not immutable would create the -shm file of a WAL
    // database even when it opens it read-only.
    QTest::newRow("write-ahead log") << "WAL";
}

void TestSurfaceDb::neverWrites()
{
    QFETCH(QString, journalMode);

    // A folder of its own, so that the listings below hold this database and whatever a reader
    // might add, and nothing from other tests.
    QTemporaryDir own;
    QVERIFY(own.isValid());
    const QString file = own.filePath("readonly.sqlite");
    using namespace SurfaceDbFixture;
    QCOMPARE(
        write(file, schema() + meta() + QStringList{tagRow(0, "track", "", "grade3")} + chunkRows(1, 10, 0, {47.5, 8.0, 47.5001, 8.0001})),
        QString());
    {
        // The inner block ends the life of the query and the database handle before
        // removeDatabase(). Qt warns and leaves the connection in an unusable state if handles are
        // still around at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "journal");
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec("PRAGMA journal_mode = " + journalMode));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString().toUpper(), journalMode);
    }
    QSqlDatabase::removeDatabase("journal");

    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QByteArray digest = fileDigest(file);
    const QDateTime modified = QFileInfo(file).lastModified();
    const QStringList entries = QDir(own.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Closing the last connection of a WAL database folds the log back and deletes its side files.
    // This makes sure that the readers start from the database file alone.
    QCOMPARE(entries, QStringList{"readonly.sqlite"});

    {
        const CSurfaceDb full(file, CSurfaceDb::eModeFull);
        const CSurfaceDb metaOnly(file, CSurfaceDb::eModeMetaOnly);
        QVERIFY2(full.isValid(), qPrintable(full.errorString()));
        QVERIFY(metaOnly.isValid());
        // no journal, lock or shared-memory file beside the database
        QCOMPARE(QDir(own.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
    }
    QCOMPARE(fileDigest(file), digest);
    // The digest can't show a rewrite with the same bytes; the modification time would.
    QCOMPARE(QFileInfo(file).lastModified(), modified);
    QCOMPARE(QDir(own.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// indexById maps a tag id to a position in infos, infoById maps it straight to the classification.
// Tag rows share a position when both their classification and, for way type other, their highway
// value agree.
void TestSurfaceDb::equalClassificationsShareAnEntry()
{
    const QString file = path("infos.sqlite");
    using namespace SurfaceDbFixture;
    QCOMPARE(writeDefault(file,
                          {
                              tagRow(0, "residential", "asphalt"), tagRow(1, "residential", "chipseal"), // same as 0
                              tagRow(2, "raceway"), // way type other
                              tagRow(3, "construction"), // equal value, other highway
                              tagRow(4, "raceway", ""), // empty surface is none: same as 2
                              tagRow(5, "track", "", "grade2"), tagRow(9, "path"), // ids need not be dense
                              tagRow(7, "service", "asphalt"), // another way type than 0
                          }),
             QString());

    const Probe db(file);
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    const auto shared = db.sharedData();
    QVERIFY(shared);

    // Eight ids on six positions: 0 and 1 share one, 2 and 4 share another. Positions follow the
    // ids and not the order of writing: 7 is written after 9 but comes before it.
    const QHash<int, int> positions{{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 1}, {5, 3}, {7, 4}, {9, 5}};
    QCOMPARE(shared->indexById, positions);
    QCOMPARE(shared->infos.size(), 6);
    // Raceway and construction are classified alike and still have an entry each, because their
    // highway values differ.
    QCOMPARE(shared->infos[1], shared->infos[2]);
    QCOMPARE(shared->infoById.size(), positions.size());
    for (auto it = positions.cbegin(); it != positions.cend(); ++it)
        QCOMPARE(shared->infos[it.value()], shared->infoById.value(it.key()));
    const CSurface::info_t semiPavedTrack{CSurface::eLabelSemiPaved, CSurface::eClassSemiPaved, CSurface::eWayTypeTrack};
    QCOMPARE(shared->infoById.value(5), semiPavedTrack);
    const CSurface::info_t otherWay{CSurface::eLabelPavedAssumed, CSurface::eClassPaved, CSurface::eWayTypeOther};
    QCOMPARE(shared->infoById.value(3), otherWay);
    // Opening a file looks up no cell, so the cell cache starts empty.
    QVERIFY(shared->cells.isEmpty());
}

void TestSurfaceDb::readersOfOneFileShare()
{
    const QString file = path("share.sqlite");
    QCOMPARE(SurfaceDbFixture::writeDefault(file, {SurfaceDbFixture::tagRow(0, "path")}), QString());
    {
        const Probe first(file);
        const Probe second(file);
        // A meta-only reader of the same file gets no shared data, even though the cache already
        // has some that it could have taken.
        const Probe metaOnly(file, CSurfaceDb::eModeMetaOnly);
        QVERIFY(first.isValid() && second.isValid() && metaOnly.isValid());
        QVERIFY(first.sharedData());
        // Compares the pointers, so both readers hold the same object and not just equal ones.
        QCOMPARE(first.sharedData(), second.sharedData());
        QCOMPARE(Probe::cached(file), first.sharedData());
        QVERIFY(!metaOnly.sharedData());
        QCOMPARE(CSurfaceDb::sharedCount(), 1);
    }
    // The three readers are gone, yet the entry stays: the cache holds a reference of its own.
    // That spares the next open the classification, and it means that memory is freed through
    // releaseShared() and not by closing readers.
    QCOMPARE(CSurfaceDb::sharedCount(), 1);
    const Probe later(file);
    QCOMPARE(later.sharedData(), Probe::cached(file));
}

void TestSurfaceDb::rebuiltFileGetsNewShared_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("newShared");
    QTest::addColumn<bool>("newContent");

    QTest::newRow("unchanged") << "none" << false << false;
    QTest::newRow("new created value") << "created" << true << true;
    QTest::newRow("other size") << "size" << true << true;
    // The content is the same here, so a new modification time alone is enough to have the file
    // classified again.
    QTest::newRow("other modification time") << "time" << true << false;
    // Only the file's identity tells these from the old one: another inode,
    // or, written in place, another change time.
    QTest::newRow("same size, created and time") << "same" << true << true;
    QTest::newRow("same size, created and time, in place") << "in place" << true << true;
}

void TestSurfaceDb::rebuiltFileGetsNewShared()
{
    QFETCH(QString, change);
    QFETCH(bool, newShared);
    QFETCH(bool, newContent);

    using namespace SurfaceDbFixture;
    const QString file = path("rebuilt.sqlite");
    const QStringList oldRows = QStringList{tagRow(0, "track", "", "grade2")} + chunkRows(1, 10, 0, {47.5, 8.0, 47.5001, 8.0});
    QCOMPARE(write(file, schema() + meta() + oldRows), QString());
    // A fixed time in whole seconds, so that the old and the new file can be given exactly the
    // same one, whatever the precision of the file system.
    const QDateTime time(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    QVERIFY(setModified(file, time));
    const struct stat oldInfo = statOf(file);

    // In an optional, so that the in-place case can close this reader early while the other cases
    // keep it open to the end.
    std::optional<Probe> old(std::in_place, file);
    QVERIFY(old->isValid());
    // This reference keeps the old data alive even after its reader is closed. It also makes the
    // later comparison of pointers sound, since a new object can't take the address of one that
    // still exists.
    const auto oldShared = old->sharedData();

    // New content changes the classification and moves the way, so that the
    // old reader shows whether it kept its own data and its own file.
    const QString fresh = path("rebuilt.sqlite.part");
    QStringList statements = schema();
    statements += meta(change == u"created" ? QHash<QString, QString>{{"created", "2024-05-02T12:00:00Z"}} : QHash<QString, QString>());
    statements += newContent ? QStringList{tagRow(0, "path")} + chunkRows(1, 10, 0, {47.6, 8.0, 47.6001, 8.0}) : oldRows;
    if (change == u"size") {
        // 399 more tag rows to make the file larger. The way still refers to tag 0, so its answer
        // isn't affected.
        for (int id = 1; id < 400; ++id)
            statements += tagRow(id, "residential", QStringLiteral("filler %1").arg(id));
    }
    if (change == u"in place") {
        // A reader must not have a file open that changes under it.
        old.reset();
        QCOMPARE(write(fresh, statements), QString());
        QFile in(fresh);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        // Opening the existing file with Truncate keeps its inode, unlike the rename in the other
        // cases. The new database is built in a separate file first and copied over as bytes.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(bytes), bytes.size());
        out.close();
        QVERIFY(setModified(file, time));
        // Within one tick of a coarse clock the change time would stay as it
        // was; a real rewrite takes longer than that.
        while (sameTime(statOf(file).st_ctim, oldInfo.st_ctim)) {
            QThread::msleep(5);
            QVERIFY(setModified(file, time));
        }
        // Confirms that the file was really rewritten in place; with another inode this row would
        // repeat the one before it.
        QCOMPARE(statOf(file).st_ino, oldInfo.st_ino);
    } else if (change != u"none") {
        QCOMPARE(write(fresh, statements), QString());
        // Apart from the "time" row the new file gets the old modification time, so the time can't
        // give the change away.
        QVERIFY(setModified(fresh, change == u"time" ? time.addSecs(10) : time));
        QVERIFY(replaceWith(fresh, file));
    }
    const struct stat newInfo = statOf(file);
    // Checks the setup and not the reader: size and modification time may differ only in the rows
    // that are about them. Otherwise a row could pass for the wrong reason.
    QCOMPARE(newInfo.st_size != oldInfo.st_size, change == u"size");
    QCOMPARE(!sameTime(newInfo.st_mtim, oldInfo.st_mtim), change == u"time");

    Probe rebuilt(file);
    QVERIFY(rebuilt.isValid());
    QCOMPARE(rebuilt.sharedData() != oldShared, newShared);
    // The new data takes the place of the old under the same path. A rebuilt file doesn't leave
    // its former entry behind in the cache.
    QCOMPARE(CSurfaceDb::sharedCount(), 1);
    QCOMPARE(Probe::cached(file), rebuilt.sharedData());
    QCOMPARE(oldShared->infoById.value(0).label, CSurface::eLabelSemiPaved);
    QCOMPARE(rebuilt.sharedData()->infoById.value(0).label, newContent ? CSurface::eLabelUnpavedAssumed : CSurface::eLabelSemiPaved);

    // answers: the old reader from the old file, the new one from the new
    if (old) {
        QCOMPARE(old->sharedData(), oldShared);
        // The middle of the old way, which runs from latitude 47.5 to 47.5001. The new content
        // moves the way a tenth of a degree north, about 11 km, so one reader can't get the
        // other's answer.
        const auto oldAnswer = old->lookupNearest(47.50005, 8.0, 5);
        QVERIFY(oldAnswer);
        QCOMPARE(oldAnswer->label, CSurface::eLabelSemiPaved);
        // The reader opened before the replacement finds nothing at the new place, as it still
        // reads the file it opened.
        QVERIFY(!old->lookupNearest(47.60005, 8.0, 5));
    }
    const auto newAnswer = rebuilt.lookupNearest(newContent ? 47.60005 : 47.50005, 8.0, 5);
    QVERIFY(newAnswer);
    QCOMPARE(newAnswer->label, newContent ? CSurface::eLabelUnpavedAssumed : CSurface::eLabelSemiPaved);
    // Asks for the cell at the old way's start: it has an answer only if the content stayed the
    // same.
    QCOMPARE(rebuilt.lookupCell(47.5, 8.0).has_value(), !newContent);
}

void TestSurfaceDb::releaseShared_data()
{
    // An entry beginning with "@" is turned into an absolute path by the test; the others are
    // passed on as written.
    QTest::addColumn<QStringList>("keep");
    QTest::addColumn<QStringList>("kept");

    // paths relative to the test directory, which is the working directory
    QTest::newRow("empty list") << QStringList() << QStringList();
    QTest::newRow("relative path") << QStringList{"a.sqlite"} << QStringList{"a.sqlite"};
    QTest::newRow("absolute path") << QStringList{"@a.sqlite"} << QStringList{"a.sqlite"};
    // No folder "sub" is created by the tests, so the path has to be simplified as text and can't
    // be resolved by walking through it.
    QTest::newRow("dot segments") << QStringList{"./sub/../b.sqlite"} << QStringList{"b.sqlite"};
    QTest::newRow("both") << QStringList{"b.sqlite", "@a.sqlite"} << QStringList{"a.sqlite", "b.sqlite"};
    QTest::newRow("an unknown file") << QStringList{"c.sqlite"} << QStringList();
    // The whole path decides: a file of the same name in another folder keeps nothing.
    QTest::newRow("name without directory elsewhere") << QStringList{"sub/a.sqlite"} << QStringList();
}

void TestSurfaceDb::releaseShared()
{
    QFETCH(QStringList, keep);
    QFETCH(QStringList, kept);

    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    using namespace SurfaceDbFixture;
    const QStringList way = chunkRows(1, 10, 0, {47.5, 8.0, 47.5001, 8.0});
    // The two files differ in the highway value alone, so the way type in an answer tells which
    // file it came from.
    QCOMPARE(write(path("a.sqlite"), schema() + meta() + QStringList{tagRow(0, "path")} + way), QString());
    QCOMPARE(write(path("b.sqlite"), schema() + meta() + QStringList{tagRow(0, "steps")} + way), QString());
    {
        // One reader is opened by a relative path and the other by an absolute one, so the keep
        // list has to match entries however the file was named at the open.
        Probe a("a.sqlite");
        Probe b(path("b.sqlite"));
        QCOMPARE(CSurfaceDb::sharedCount(), 2);
        const auto aShared = a.sharedData();

        for (QString& entry : keep) {
            if (entry.startsWith(QLatin1Char('@')))
                entry = path(entry.mid(1));
        }
        CSurfaceDb::releaseShared(keep);
        QCOMPARE(CSurfaceDb::sharedCount(), kept.size());
        for (const QString& name : {QStringLiteral("a.sqlite"), QStringLiteral("b.sqlite")})
            QCOMPARE(bool(Probe::cached(name)), kept.contains(name));

        // open readers keep what they use
        QCOMPARE(a.sharedData(), aShared);
        QCOMPARE(a.sharedData()->infoById.value(0).waytype, CSurface::eWayTypePath);
        QCOMPARE(b.sharedData()->infoById.value(0).waytype, CSurface::eWayTypeSteps);
        // A lookup after the release: the reader has its own reference to the shared data, so
        // dropping the cache entry doesn't pull it away.
        const auto answer = a.lookupCell(47.5, 8.0);
        QVERIFY(answer);
        QCOMPARE(answer->waytype, CSurface::eWayTypePath);
        QCOMPARE(b.lookupNearest(47.50005, 8.0, 5).value_or(CSurface::info_t()).waytype, CSurface::eWayTypeSteps);
    }
    QVERIFY(QDir::setCurrent(previous));
}

void TestSurfaceDb::releasedFileIsClassifiedAgain()
{
    const QString file = path("again.sqlite");
    QCOMPARE(SurfaceDbFixture::writeDefault(file, {SurfaceDbFixture::tagRow(0, "path")}), QString());
    const Probe first(file);
    // Empties the cache while the first reader still holds its data. The next open has to classify
    // again instead of finding that data through the other reader.
    CSurfaceDb::releaseShared({});
    QCOMPARE(CSurfaceDb::sharedCount(), 0);
    const Probe second(file);
    QVERIFY(second.isValid());
    QCOMPARE(CSurfaceDb::sharedCount(), 1);
    // Both readers are alive, so different pointers mean two separate objects; the line after it
    // shows that their content is equal.
    QVERIFY(second.sharedData() != first.sharedData());
    QCOMPARE(second.sharedData()->infos, first.sharedData()->infos);
}

void TestSurfaceDb::oddMetaValues_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("chunks");
    QTest::addColumn<QString>("name");

    // Values as SQL literals; the table is declared without types, as a
    // file made by someone else might be.
    auto rows = [](const QString& schema, const QString& chunks, const QString& name = "'Testland'") {
        return QStringList{"('schema', " + schema + ")", "('chunks', " + chunks + ")", "('name', " + name + ")"};
    };
    QTest::newRow("plain") << rows("'1'", "'12'") << true << qint64(12) << "Testland";
    QTest::newRow("schema as integer") << rows("1", "12") << true << qint64(12) << "Testland";
    QTest::newRow("schema as blob") << rows("x'31'", "x'3132'") << true << qint64(12) << "Testland";
    QTest::newRow("schema as binary blob") << rows("x'ff00'", "12") << false << qint64(12) << "Testland";
    QTest::newRow("schema NULL") << rows("NULL", "12") << false << qint64(12) << "Testland";
    QTest::newRow("name NULL") << rows("1", "12", "NULL") << true << qint64(12) << "";
    QTest::newRow("name as number") << rows("1", "12", "7.5") << true << qint64(12) << "7.5";
    QTest::newRow("largest count") << rows("1", "9223372036854775807") << true << std::numeric_limits<qint64>::max() << "Testland";
    // A count that doesn't fit, is negative, is no whole number or is NULL reads as 0 and doesn't
    // make the file invalid in this mode.
    QTest::newRow("count beyond 64 bits") << rows("1", "'99999999999999999999'") << true << qint64(0) << "Testland";
    QTest::newRow("count as real") << rows("1", "1e300") << true << qint64(0) << "Testland";
    QTest::newRow("negative count") << rows("1", "-5") << true << qint64(0) << "Testland";
    QTest::newRow("count NULL") << rows("1", "NULL") << true << qint64(0) << "Testland";
    // The table has no unique key, so a key can occur twice. The later row replaces the earlier:
    // first '2', then '1' gives a supported schema, and the next row has the opposite order.
    QTest::newRow("later schema row wins") << (QStringList{"('schema', '2')"} + rows("'1'", "'3'")) << true << qint64(3) << "Testland";
    QTest::newRow("later bad schema wins") << (rows("'1'", "'3'") + QStringList{"('schema', '2')"}) << false << qint64(3) << "Testland";
    QTest::newRow("NULL key") << (rows("1", "3") + QStringList{"(NULL, 'x')"}) << true << qint64(3) << "Testland";
    // 1 << 20 is 1048576 characters, which has to come back whole.
    QTest::newRow("huge name") << rows("1", "3", "'" + QString(1 << 20, 'n') + "'") << true << qint64(3) << QString(1 << 20, 'n');
}

void TestSurfaceDb::oddMetaValues()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, valid);
    QFETCH(qint64, chunks);
    QFETCH(QString, name);

    const QString file = path("oddmeta.sqlite");
    using namespace SurfaceDbFixture;
    QStringList statements = withoutTable(schema(), "meta");
    // Columns declared without a type keep a value as it was written. With a text column SQLite
    // would turn the number 12 into text, and the integer rows would test nothing.
    statements.prepend("CREATE TABLE meta (key, value)");
    for (const QString& row : rows)
        statements += "INSERT INTO meta (key, value) VALUES " + row;
    statements += tagRow(0, "path");
    QCOMPARE(write(file, statements), QString());

    // Without chunks: a full open would refuse every count but 0.
    const CSurfaceDb db(file, CSurfaceDb::eModeMetaOnly);
    QCOMPARE(db.isValid(), valid);
    QCOMPARE(db.errorString().isEmpty(), valid);
    QCOMPARE(db.chunkCount(), chunks);
    QCOMPARE(db.metaData().value("name"), name);
    // No row gives a time or a bound, so both come back as defaults and the file counts as valid
    // nevertheless.
    QCOMPARE(db.osmTimestamp(), QDateTime());
    QCOMPARE(db.boundingBox(), QRectF());
}

void TestSurfaceDb::oddTagRows()
{
    const QString file = path("oddtags.sqlite");
    using namespace SurfaceDbFixture;
    QStringList statements = withoutTable(schema(), "tags");
    // Without types and without a primary key, the id column accepts text, blobs, fractions, NULL
    // and numbers beyond 32 bits, which the usual table would refuse or convert.
    statements += "CREATE TABLE tags (id, highway, surface, tracktype, footway)";
    statements += meta();
    const QStringList rows{
        "(0, 'track', NULL, 'grade2', NULL)",
        // none of these is a tag id; each would replace tag 0 if read as 0
        "(NULL, 'path', 'asphalt', NULL, NULL)",
        "('abc', 'path', 'asphalt', NULL, NULL)",
        "(x'00', 'path', 'asphalt', NULL, NULL)",
        "(0.5, 'path', 'asphalt', NULL, NULL)",
        "(4294967296, 'path', 'asphalt', NULL, NULL)",
        "(-4294967296, 'path', 'asphalt', NULL, NULL)",
        "(2147483648, 'path', 'asphalt', NULL, NULL)",
        "(9223372036854775807, 'path', 'asphalt', NULL, NULL)",
        "(1e300, 'path', 'asphalt', NULL, NULL)",
        // ids that are numbers in another form
        "('3', 'steps', NULL, NULL, NULL)",
        "(2.0, 'cycleway', NULL, NULL, NULL)",
        "(2147483647, 'service', NULL, NULL, NULL)",
        "(-2147483648, 'service', 'gravel', NULL, NULL)",
        // odd types of the values
        "(5, 42, NULL, NULL, NULL)",
        "(6, x'747261636b', NULL, x'677261646531', NULL)",
        "(7, NULL, NULL, NULL, NULL)",
        "(8, 'footway', 12, NULL, x'ff')",
    };
    for (const QString& row : rows)
        statements += "INSERT INTO tags (id, highway, surface, tracktype, footway) VALUES " + row;
    QCOMPARE(write(file, statements), QString());

    const Probe db(file);
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    const auto shared = db.sharedData();
    using S = CSurface;
    // What must be left of the rows: ids that are whole numbers within 32 bits, including '3' as
    // text and 2.0 as a real. Tag 0 keeps its own classification as a track, so no odd id was read
    // as 0.
    const QHash<int, S::info_t> expected{
        {0, {S::eLabelSemiPaved, S::eClassSemiPaved, S::eWayTypeTrack}},
        {3, {S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeSteps}},
        {2, {S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeCycleway}},
        {2147483647, {S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeRoad}},
        {-2147483648, {S::eLabelGravel, S::eClassSemiPaved, S::eWayTypeRoad}},
        {5, {S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeOther}},
        {6, {S::eLabelPaved, S::eClassPaved, S::eWayTypeTrack}},
        {7, {S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeOther}},
        {8, {S::eLabelUnpavedAssumed, S::eClassUnpaved, S::eWayTypePath}},
    };
    QCOMPARE(shared->infoById, expected);
    // indexById must not hold an id that infoById dropped, since a chunk would then lead to a
    // classification that isn't there.
    QCOMPARE(QSet<int>(shared->indexById.keyBegin(), shared->indexById.keyEnd()), QSet<int>(expected.keyBegin(), expected.keyEnd()));
    for (auto it = shared->indexById.cbegin(); it != shared->indexById.cend(); ++it)
        QCOMPARE(shared->infos.value(it.value()), expected.value(it.key()));
    // "42" and "" are different highway values of way type other
    QVERIFY(shared->indexById.value(5) != shared->indexById.value(7));
}

void TestSurfaceDb::damagedFiles_data()
{
    // The distance between one damaged copy and the next, not between several defects in one file.
    // The strides are odd, so from page to page the damage falls on different places within the
    // page.
    QTest::addColumn<int>("stride");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<bool>("truncate");

    QTest::newRow("0xff every 61 bytes") << 61 << QByteArray(8, '\xff') << false;
    QTest::newRow("zeros every 67 bytes") << 67 << QByteArray(8, '\0') << false;
    QTest::newRow("0x7f every 97 bytes") << 97 << QByteArray(3, '\x7f') << false;
    QTest::newRow("cut every 509 bytes") << 509 << QByteArray() << true;
}

void TestSurfaceDb::damagedFiles()
{
    QFETCH(int, stride);
    QFETCH(QByteArray, pattern);
    QFETCH(bool, truncate);

    using namespace SurfaceDbFixture;
    const QString good = path("good.sqlite");
    // a name long enough for overflow pages, so that damage can strike the
    // meta table in the middle of reading it
    QStringList statements = schema() + meta({{"name", QString(9000, 'n')}});
    // Mixes highways, surfaces and grades, so that the tags differ and fill some space in the file
    // for the damage to hit.
    for (int id = 0; id < 60; ++id)
        statements += tagRow(id, id % 2 ? "track" : "residential", id % 3 ? "gravel" : "", QStringLiteral("grade%1").arg(id % 6));
    for (int id = 1; id <= 40; ++id)
        statements += chunkRows(id, 100 + id, id % 60, {47.0 + id * 1e-3, 8.0, 47.0 + id * 1e-3, 8.001, 47.001, 8.002});
    QCOMPARE(write(good, statements), QString());
    QFile in(good);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray original = in.readAll();
    in.close();

    const QString damaged = path("damaged.sqlite");
    int opened = 0;
    // Each pass starts from the intact bytes and damages one place, at this offset. With truncate
    // the first pass leaves a file of 0 bytes.
    for (qsizetype offset = 0; offset < original.size(); offset += stride) {
        QByteArray bytes = truncate ? original.left(offset) : original;
        if (!truncate)
            bytes.replace(offset, std::min(pattern.size(), bytes.size() - offset), pattern);
        {
            // The inner block closes the file, which writes out its buffer, before a reader opens
            // it.
            QFile out(damaged);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
        }
        // Forces a fresh classification for each damaged copy. The copies share a name and mostly
        // a size, and an entry of the previous one must not stand in for reading this one.
        CSurfaceDb::releaseShared({});
        for (const auto mode : {CSurfaceDb::eModeMetaOnly, CSurfaceDb::eModeFull}) {
            const Probe db(damaged, mode);
            // Either a reader that works or a reason why not.
            QVERIFY2(db.isValid() != !db.errorString().isEmpty(), qPrintable(QString::number(offset)));
            // a meta table that could not be read whole is not half kept
            if (db.errorString().startsWith("Not a surface database: "))
                QVERIFY(db.metaData().isEmpty());
            if (!db.isValid())
                continue;
            ++opened;
            // The results are ignored. These calls turn possibly damaged meta values into times,
            // numbers and text, and have to return whatever those values are.
            db.osmTimestamp();
            db.created();
            db.chunkCount();
            CSurfaceDb::areaText(db.boundingBox());
            if (const auto shared = db.sharedData()) {
                QCOMPARE(shared->indexById.size(), shared->infoById.size());
                // Lookups go from a tag id through these positions into infos, so a position
                // outside the list would be read out of bounds later.
                for (const int position : shared->indexById)
                    QVERIFY(position >= 0 && position < shared->infos.size());
            }
        }
    }
    // the damage must have left some files readable, or nothing was tested
    QVERIFY(opened > 0);
}

void TestSurfaceDb::damagedMidway_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("error");

    // Damage in meta means that the file can't be told to be a surface database, and the message
    // has to say so. For tags any message will do.
    QTest::newRow("meta") << "meta"
                          << ": Not a surface database: .+";
    QTest::newRow("tags") << "tags"
                          << ".+";
}

// A table that breaks off after some rows were read must fail as a whole,
// not leave a reader with part of its rows.
void TestSurfaceDb::damagedMidway()
{
    QFETCH(QString, table);
    QFETCH(QString, error);

    using namespace SurfaceDbFixture;
    const QString file = path("midway.sqlite");
    QStringList statements = schema() + meta();
    for (int row = 0; row < 300; ++row) {
        // The number is padded to three digits, so a marker can be found in the bytes without
        // matching another row's. At 91 characters each, 300 rows need more than six pages of 4096
        // bytes.
        const QString text = QStringLiteral("marker-%1-").arg(row, 3, 10, QLatin1Char('0')) + QString(80, 'x');
        statements += table == u"meta" ? QStringLiteral("INSERT INTO meta (key, value) VALUES ('filler%1', '%2')").arg(row).arg(text)
                                       : tagRow(row, "residential", text);
    }
    QCOMPARE(write(file, statements), QString());

    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    in.close();
    // The page of a row far into the table gets an impossible page type.
    constexpr qsizetype pageSize = 4096;
    const qsizetype at = bytes.indexOf("marker-250-");
    // Rules out the first two pages, so the damage spares the file header and the schema, and the
    // open gets as far as reading the table.
    QVERIFY(at > 2 * pageSize);
    // Row 10 has to be on an earlier page than row 250. Only then does reading deliver good rows
    // before it meets the damage.
    QVERIFY(bytes.indexOf("marker-010-") / pageSize < at / pageSize);
    // The integer division rounds down to the start of the page: a marker at 20000 is on page 4,
    // which begins at 16384. The first byte there is the type of the b-tree page, and 0x7f is none
    // that SQLite knows.
    bytes[at / pageSize * pageSize] = '\x7f';
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();

    const Probe db(file);
    QVERIFY(!db.isValid());
    QVERIFY2(QRegularExpression(error).match(db.errorString()).hasMatch(), qPrintable(db.errorString()));
    // The tags read before the damage must not end up in shared data, where other readers of the
    // file would take them for the whole table.
    QVERIFY(!db.sharedData());
    QCOMPARE(CSurfaceDb::sharedCount(), 0);
    // A break in meta leaves no meta values. A break in tags comes after meta was read in full, so
    // those values stay available to the caller.
    if (table == u"meta")
        QVERIFY(db.metaData().isEmpty());
    else
        QCOMPARE(db.metaData().value("name"), QStringLiteral("Testland"));
}

// Runs the tests with a QCoreApplication, which Qt SQL needs to load its SQLite driver, and
// without a display.
QTEST_GUILESS_MAIN(TestSurfaceDb)
#include "tst_surfacedb.moc"
