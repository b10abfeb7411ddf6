#ifndef CINFOJOB_H
#define CINFOJOB_H

#include <QString>
#include <QStringList>

class CInfoSource;
class COutputFiles;
class QTextStream;

// One thing brv_surfaceinfo does in a run: a summary, the answers at a
// point, a picture, an export, a report along a track. The run takes its
// jobs through the steps together: every job reads, then every job makes its
// files, then every job writes, and only when the files are all in place
// does each report. So an error anywhere leaves every target as it was, and
// nothing is said of files that were not made.
class CInfoJob
{
public:
    virtual ~CInfoJob() = default;

    // The files the job makes, in the order it makes them, so that none is
    // named twice or names the database.
    virtual QStringList outputs() const { return {}; }
    // Reads what the job shows and works out what can be before any file is
    // made; false with errorString().
    virtual bool read(CInfoSource& source) = 0;
    // Makes the job's files in outputs; a failure is told by the outputs'
    // error.
    virtual bool create(COutputFiles& outputs)
    {
        Q_UNUSED(outputs);
        return true;
    }
    // Fills the files made; false with errorString().
    virtual bool write() { return true; }
    // Once every file of the run is in place.
    virtual void report(QTextStream& out, QTextStream& err) const = 0;
    // False for a job that went on past a failure of part of its work and
    // wrote the rest; its report says what failed, and the run's exit
    // status is 1.
    virtual bool succeeded() const { return true; }

    QString errorString() const { return error; }

protected:
    QString error;
};

#endif // CINFOJOB_H
