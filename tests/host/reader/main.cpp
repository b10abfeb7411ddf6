// A host of the installed library: writes a one-way database with plain SQL,
// opens it, reads its metadata and looks a point up, then installs the
// reader's German catalogue from the installed translations folder. Exit
// status 0 when every answer is the expected one.
#include <CSurface.h>
#include <CSurfaceDb.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTranslator>

#include <cstdio>

namespace {

// Checks an installed library from the outside: a short-lived SQL connection writes a database
// with a single chunk to the path in the first argument, then main opens that path with CSurfaceDb
// and compares one lookup and one translated name with fixed values. The writer closes its
// connection before the reader starts, so the two share just the file. A wrong argument count or a
// failed write ends with status 2, a later failure with 1.
bool writeDatabase(const QString& path)
{
    // The CREATE TABLE statements have no IF NOT EXISTS, so a file left by an earlier run would
    // make the first of them fail.
    QFile::remove(path);
    bool ok = true;
    {
        // db and query must be gone before removeDatabase, which otherwise warns that the
        // connection is still in use; the inner block ends their lives in time.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "host-writer");
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        const char* statements[] = {
            "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT)",
            "CREATE TABLE tags (id INTEGER PRIMARY KEY, highway TEXT, surface TEXT, tracktype TEXT, footway TEXT)",
            "CREATE TABLE chunks (id INTEGER PRIMARY KEY, way INTEGER, tag INTEGER, nodes BLOB)",
            "CREATE VIRTUAL TABLE chunk_index USING rtree(id, minLat, maxLat, minLon, maxLon)",
            "INSERT INTO meta VALUES ('schema', '1'), ('created', '2024-05-01T12:00:00Z'), ('chunks', '1'),"
            " ('minLat', '47.0000000'), ('maxLat', '47.0001000'), ('minLon', '8.0000000'), ('maxLon', '8.0000000')",
            "INSERT INTO tags VALUES (0, 'track', NULL, 'grade2', NULL)",
            // 47.0, 8.0 to 47.0001, 8.0 in E7, little-endian
            "INSERT INTO chunks VALUES (1, 42, 0, x'80a1031c00b4c40468a5031c00b4c404')",
            "INSERT INTO chunk_index VALUES (1, 47.0, 47.0001, 8.0, 8.0)",
        };
        for (const char* statement : statements)
            ok = ok && query.exec(statement);
    }
    QSqlDatabase::removeDatabase("host-writer");
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3 || !writeDatabase(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: surface_reader_host NEW-DATABASE-FILE TRANSLATIONS-FOLDER\n");
        return 2;
    }

    CSurfaceDb db(QString::fromLocal8Bit(argv[1]));
    if (!db.isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.errorString()));
        return 1;
    }
    std::printf("%s, %lld chunks\n", qPrintable(CSurfaceDb::areaText(db.boundingBox())), db.chunkCount());

    // 47.00005 lies halfway between the chunk's nodes at 47.0 and 47.0001, on the line itself.
    const auto info = db.lookupCell(47.00005, 8.0);
    if (!info)
        return 1;
    std::printf("%s, %s, %s\n", qPrintable(CSurface::labelName(info->label)), qPrintable(CSurface::className(info->surfaceClass)),
                qPrintable(CSurface::wayTypeName(info->waytype)));
    const bool expected = info->label == CSurface::eLabelSemiPaved && info->waytype == CSurface::eWayTypeTrack
                          && CSurface::classColor(info->surfaceClass) == QColor(249, 168, 37);

    QTranslator german;
    if (!german.load(QLocale(QLocale::German), QStringLiteral("brv_surface"), QStringLiteral("_"), QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "no German catalogue in %s\n", argv[2]);
        return 1;
    }
    app.installTranslator(&german);
    // Asked after installTranslator, since the German word can come only from an installed
    // catalogue.
    const QString paved = CSurface::className(CSurface::eClassPaved);
    std::printf("%s\n", qPrintable(paved));
    return expected && paved == QStringLiteral("befestigt") ? 0 : 1;
}
