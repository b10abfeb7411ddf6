/*
 * Reads the summary of a database in one step and prints it in another, so that a failed read
 * leaves only an error text and report() works from collected values alone.
 */
#include "CInfoSummaryJob.h"

#include "CInfoSource.h"
#include "CSurfaceInfo.h"

CInfoSummaryJob::CInfoSummaryJob(const SurfaceInfo::options_t& options)
    : options(options)
{}

bool CInfoSummaryJob::read(CInfoSource& source)
{
    CSurfaceDbTables* db = source.database();
    if (!db) {
        error = source.errorString();
        return false;
    }
    if (!summary.collect(*db)) {
        error = source.readFailure(summary.errorString());
        return false;
    }
    return true;
}

void CInfoSummaryJob::report(QTextStream& out, QTextStream& err) const
{
    Q_UNUSED(err);
    if (options.json)
        summary.printJson(out);
    else
        summary.print(out);
}
