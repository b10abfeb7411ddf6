#ifndef CSURFACETRACKRUN_H
#define CSURFACETRACKRUN_H

#include "CSurfaceInfo.h"

#include <QString>

class COutputFiles;
class QTextStream;

// brv_surfaceinfo --track: reads the track, computes its profile on the
// database and prints the report; --csv and --png files are made in memory
// first and then replaced together, so that an error in reading, computing,
// drawing or writing leaves every target as it was.
class CSurfaceTrackRun
{
public:
    explicit CSurfaceTrackRun(const CSurfaceInfo::options_t& options);

    bool run(QTextStream& out, QTextStream& err);
    QString errorString() const { return error; }

private:
    bool write(COutputFiles& outputs, const QString& path, const QByteArray& data);

    const CSurfaceInfo::options_t& options;
    QString error;
};

#endif // CSURFACETRACKRUN_H
