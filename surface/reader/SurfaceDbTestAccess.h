#ifndef SURFACEDBTESTACCESS_H
#define SURFACEDBTESTACCESS_H

#include "CSurfaceDb.h"
#include "CSurfaceDbSet.h"
#include "SurfaceDbShared.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <memory>

// The state of readers and sets that hosts do not see, for the tests and the
// benches: the friend of both classes, read-only but for the few faults a
// test plants. Not installed.
class CSurfaceDbTestAccess
{
public:
    static std::shared_ptr<CSurfaceDb::shared_t> shared(const CSurfaceDb& db) { return db.shared; }
    static std::shared_ptr<CSurfaceDbSet::shared_t> shared(const CSurfaceDbSet& set) { return set.shared; }
    // What the process keeps for the file at path, whatever its build.
    static std::shared_ptr<CSurfaceDb::shared_t> cached(const QString& path)
    {
        return CSurfaceDb::cachedShared(QFileInfo(path).absoluteFilePath());
    }
    static QString connectionName(const CSurfaceDb& db) { return db.connection; }
    static bool chunkQueryPrepared(const CSurfaceDb& db) { return !db.chunkQuery.lastQuery().isEmpty(); }
    // Takes the reader's statement away, so that its next query fails.
    static void cutSql(CSurfaceDb& db)
    {
        db.chunkQuery = QSqlQuery();
        db.blockQuery = QSqlQuery();
    }
};

#endif // SURFACEDBTESTACCESS_H
