#ifndef CCHUNKINSERT_H
#define CCHUNKINSERT_H

#include <QString>
#include <QtGlobal>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

// The chunks insert, the one statement that runs for every chunk, straight on
// the connection's SQLite handle: through QSqlQuery every bound value costs a
// placeholder name built as text and a hash lookup, which made the chunk rows
// a third of a build. Binds the blob in place and reports a failure with the
// same text as the Qt driver, or as a failure of the file where it is one.
class CChunkInsert
{
public:
    explicit CChunkInsert(const QSqlDatabase& db);
    ~CChunkInsert();
    CChunkInsert(const CChunkInsert&) = delete;
    CChunkInsert& operator=(const CChunkInsert&) = delete;

    // Inserts one row; `nodes` is read during the call only. SQLite running
    // out of memory throws std::bad_alloc, as any other allocation of the
    // build does.
    bool exec(qint64 id, qint64 way, int tag, const char* nodes, int bytes, QString& error);

private:
    QString failure(int code, const char* driverText) const;

    sqlite3* const connection;
    const QString path; // of the database, for the messages
    sqlite3_stmt* statement = nullptr;
    int prepared; // SQLite's result of preparing `statement`
};

#endif // CCHUNKINSERT_H
