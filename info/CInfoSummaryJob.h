#ifndef CINFOSUMMARYJOB_H
#define CINFOSUMMARYJOB_H

#include "CInfoJob.h"
#include "CSurfaceSummary.h"
#include "SurfaceInfoOptions.h"

// brv_surfaceinfo DATABASE: what the database holds, as a table or, with
// --json, as one JSON object.
class CInfoSummaryJob : public CInfoJob
{
public:
    explicit CInfoSummaryJob(const SurfaceInfo::options_t& options);

    bool read(CInfoSource& source) override;
    void report(QTextStream& out, QTextStream& err) const override;

private:
    const SurfaceInfo::options_t& options;
    CSurfaceSummary summary;
};

#endif // CINFOSUMMARYJOB_H
