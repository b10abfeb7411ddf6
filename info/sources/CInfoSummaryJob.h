#ifndef CINFOSUMMARYJOB_H
#define CINFOSUMMARYJOB_H

#include "CInfoJob.h"
#include "CSurfaceSummary.h"
#include "SurfaceInfoOptions.h"

#include <QList>

#include <optional>

// brv_surfaceinfo DATABASE: what the database holds, as a table or, with
// --json, as one JSON object. Of several databases: a table for each, then
// the totals of the set, counting each way once, from the file that answers
// for it; with --json one object of both.
class CInfoSummaryJob : public CInfoJob
{
public:
    explicit CInfoSummaryJob(const SurfaceInfo::options_t& options);

    bool read(CInfoSource& source) override;
    void report(QTextStream& out, QTextStream& err) const override;

private:
    bool readSet(CInfoSource& source);

    const SurfaceInfo::options_t& options;
    QList<CSurfaceSummary> summaries;
    std::optional<CSurfaceSummary> total;
};

#endif // CINFOSUMMARYJOB_H
