#ifndef CINFOSOURCE_H
#define CINFOSOURCE_H

#include "CSurfaceDbTables.h"

#include <QString>

#include <atomic>
#include <memory>

// The database a run looks into, opened when a job first asks for it and
// then shared by all jobs of the run, with the run's cancel flag.
class CInfoSource
{
public:
    // The flag may be null.
    CInfoSource(const QString& path, const std::atomic<bool>* cancel);

    // Null when the file cannot be read as a surface database, with
    // errorString() naming it.
    CSurfaceDbTables* database();
    QString errorString() const { return error; }
    // The message of a read of the database that failed for cause.
    QString readFailure(const QString& cause) const;
    const std::atomic<bool>* cancelFlag() const { return cancel; }

private:
    bool probe();

    QString path;
    const std::atomic<bool>* cancel;
    std::unique_ptr<CSurfaceDbTables> db;
    QString error;
};

#endif // CINFOSOURCE_H
