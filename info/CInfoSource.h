#ifndef CINFOSOURCE_H
#define CINFOSOURCE_H

#include "CSurfaceDbTables.h"

#include <QString>

#include <memory>

// The database a run looks into, opened when a job first asks for it and
// then shared by all jobs of the run.
class CInfoSource
{
public:
    explicit CInfoSource(const QString& path);

    // Null when the file cannot be read as a surface database, with
    // errorString() naming it.
    CSurfaceDbTables* database();
    QString errorString() const { return error; }

private:
    QString path;
    std::unique_ptr<CSurfaceDbTables> db;
    QString error;
};

#endif // CINFOSOURCE_H
