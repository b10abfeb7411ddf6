#ifndef CSURFACEINFO_H
#define CSURFACEINFO_H

#include "CInfoOptionTable.h"
#include "SurfaceInfoOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class CInfoJob;
class QTextStream;

// The front end of brv_surfaceinfo: looks into a surface database, or
// several read as one, and tells
// what it holds (a summary table), what the reader answers at a point, or
// draws it as a picture or exports it as GeoJSON, or reports the surface
// along a track. The options come from CInfoOptionTable, and what a run does
// is a list of jobs (CInfoJob) picked from the options given.
class CSurfaceInfo
{
    Q_DECLARE_TR_FUNCTIONS(CSurfaceInfo)

public:
    CSurfaceInfo();
    ~CSurfaceInfo();

    // Fills the options from the command line and picks the jobs; opens no
    // file. A malformed option is an error; help and version are answered by
    // the parser, which ends the process.
    bool parse(const QStringList& arguments);
    // After a failed parse: the line that shows how the arguments go, when
    // they were what was wrong; empty otherwise.
    QString usage() const;
    // The exit status: 0 on success, 1 after an error line. Once the flag
    // (which may be null) reads true, the run stops at its next check, with
    // "Canceled.", and leaves every target as it was.
    int run(const std::atomic<bool>* cancel);

    const SurfaceInfo::options_t& settings() const { return options; }
    QString errorString() const { return error; }

private:
    bool readPositional(const QStringList& positional);
    bool readPoint(const QString& lat, const QString& lon);
    void pickJobs(const CInfoOptionTable::optionSet_t& given);
    bool checkOutputs();
    bool checkNotDatabases(const QStringList& outputs, const QStringList& databases);
    bool runJobs(QTextStream& out, QTextStream& err, const std::atomic<bool>* cancel);

    QCommandLineParser parser;
    SurfaceInfo::options_t options;
    std::vector<std::unique_ptr<CInfoJob>> jobs;
    QString error;
    bool argumentError = false;
};

#endif // CSURFACEINFO_H
