#ifndef CINFOCHECKJOB_H
#define CINFOCHECKJOB_H

#include "CInfoJob.h"
#include "SurfaceInfoOptions.h"

#include <QCoreApplication>
#include <QStringList>

// brv_surfaceinfo --check DATABASE...: reads every page of every database
// given (a folder: its databases) with SQLite's own checks of the file and
// of the R-tree, after the reader's open, which refuses what is not a
// surface database and a chunk index that misses entries. A sound file is
// one line "FILE: ok"; a damaged one fails the run with the file and the
// first problems found, so that a script sees it in the exit status.
class CInfoCheckJob : public CInfoJob
{
    Q_DECLARE_TR_FUNCTIONS(CInfoCheckJob)

public:
    explicit CInfoCheckJob(const SurfaceInfo::options_t& options);

    bool read(CInfoSource& source) override;
    void report(QTextStream& out, QTextStream& err) const override;

private:
    const SurfaceInfo::options_t& options;
    QStringList checked;
};

#endif // CINFOCHECKJOB_H
