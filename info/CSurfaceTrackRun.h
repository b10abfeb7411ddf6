#ifndef CSURFACETRACKRUN_H
#define CSURFACETRACKRUN_H

#include "CSurfaceInfo.h"

#include <QString>

class QTextStream;

// brv_surfaceinfo --track: reads the track, computes its profile on the
// database and prints the report; --csv and --png files are made in memory
// first and then each written under a temporary name and renamed into
// place, so that an error in reading, computing or drawing writes nothing.
class CSurfaceTrackRun
{
public:
    explicit CSurfaceTrackRun(const CSurfaceInfo::options_t& options);

    bool run(QTextStream& out, QTextStream& err);
    QString errorString() const { return error; }

private:
    bool writeFile(const QString& path, const QByteArray& data);

    const CSurfaceInfo::options_t& options;
    QString error;
};

#endif // CSURFACETRACKRUN_H
