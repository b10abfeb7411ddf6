#ifndef CINFOBATCHJOB_H
#define CINFOBATCHJOB_H

#include "CInfoJob.h"
#include "CTrackBatch.h"
#include "SurfaceInfoOptions.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class CTrackBatchOutput;
class QIODevice;

// brv_surfaceinfo DATABASE --tracks PATH ...: the surface along every track
// of the files and folders given (CTrackBatchFiles), one row each, profiled
// on --jobs threads (CTrackBatch). A track that cannot be read gets a row
// with its error and the batch goes on; the run's status is 1 then. The
// files (--csv, --geojson or --geojsonseq) are written as the rows come and
// put in place with the run's other outputs, so that a canceled batch leaves
// none of them; the table or the JSON object goes to standard output once
// they are, with a warning on standard error for each track that lies
// outside the databases' area. Each output is a row of the job's tables.
class CInfoBatchJob : public CInfoJob
{
    Q_DECLARE_TR_FUNCTIONS(CInfoBatchJob)

public:
    explicit CInfoBatchJob(const SurfaceInfo::options_t& options);
    ~CInfoBatchJob() override;

    QStringList outputs() const override;
    // Opens the databases and lists the track files.
    bool read(CInfoSource& source) override;
    bool create(COutputFiles& outputs) override;
    // Runs the batch.
    bool write() override;
    void report(QTextStream& out, QTextStream& err) const override;
    bool succeeded() const override { return totals.failed == 0; }

private:
    bool take(CTrackBatch::row_t& row);

    const SurfaceInfo::options_t& options;
    const std::atomic<bool>* cancel = nullptr;
    int databaseFiles = 0;
    int threads = 0; // those the batch ran on
    QStringList files;
    std::vector<std::unique_ptr<CTrackBatchOutput>> fileOutputs;
    std::vector<QString> fileTargets; // of fileOutputs, for their errors
    std::vector<QIODevice*> devices;
    QList<CTrackBatch::row_t> rows; // without their lines
    CTrackBatch::totals_t totals;
};

#endif // CINFOBATCHJOB_H
