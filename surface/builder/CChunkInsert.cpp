/*
 * Prepares the insert once in the constructor and reuses it for each row: exec() binds the four
 * values, steps the statement and resets it. A failed prepare leaves `statement` null and its code
 * in `prepared`, which exec() turns into an error text through failure().
 */
#include "CChunkInsert.h"

#include "CSqliteFileError.h"
#include "SurfaceDbFormat.h"

#include <QCoreApplication>
#include <QSqlDatabase>

#include <sqlite3.h>

#include <new>

CChunkInsert::CChunkInsert(const QSqlDatabase& db)
    : connection(CSqliteFileError::connectionOf(db))
    , path(db.databaseName())
    , prepared(SQLITE_MISUSE)
{
    if (connection) {
        prepared = sqlite3_prepare_v2(connection, SurfaceDbFormat::kInsertChunk, -1, &statement, nullptr);
    }
}

CChunkInsert::~CChunkInsert()
{
    sqlite3_finalize(statement);
}

bool CChunkInsert::exec(qint64 id, qint64 way, int tag, const char* nodes, int bytes, QString& error)
{
    if (!statement) {
        error = failure(prepared, "Unable to execute statement");
        return false;
    }
    sqlite3_bind_int64(statement, 1, id);
    sqlite3_bind_int64(statement, 2, way);
    sqlite3_bind_int(statement, 3, tag);
    // SQLITE_STATIC makes SQLite keep the pointer without a copy, so `nodes` must stay valid and
    // unchanged until the step below is over.
    sqlite3_bind_blob(statement, 4, nodes, bytes, SQLITE_STATIC);
    const int result = sqlite3_step(statement);
    if (result == SQLITE_NOMEM) {
        // The same failure as any other allocation of the build, reported as one.
        sqlite3_reset(statement);
        throw std::bad_alloc();
    }
    const bool done = result == SQLITE_DONE;
    if (!done) {
        error = failure(result, "Unable to fetch row");
    }
    // Without the reset, the binds of the next call would fail with SQLITE_MISUSE.
    sqlite3_reset(statement);
    return done;
}

QString CChunkInsert::failure(int code, const char* driverText) const
{
    if (const std::optional<QString> fileError = CSqliteFileError::of(connection, code, path)) {
        return *fileError;
    }
    // Without a connection the database text is empty, and trimmed() drops the space left in
    // front.
    const QString databaseText = connection ? QString::fromUtf8(sqlite3_errmsg(connection)) : QString();
    return (databaseText + QLatin1Char(' ') + QCoreApplication::translate("QSQLiteResult", driverText)).trimmed();
}
