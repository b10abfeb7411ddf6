#ifndef CTRACKBATCHPROGRESS_H
#define CTRACKBATCHPROGRESS_H

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <cstdio>

// The progress line of a batch on standard error, redrawn in place a few
// times a second: tracks done of all, failed, tracks per second and the time
// left at that pace. Only a terminal gets it, which a person watches; a file
// or a pipe that gathers the errors would only fill with redraws.
class CTrackBatchProgress
{
    Q_DECLARE_TR_FUNCTIONS(CTrackBatchProgress)

public:
    // Draws nothing when quiet or when stream is no terminal.
    CTrackBatchProgress(std::FILE* stream, bool quiet);

    void start(qsizetype total);
    // Redraws the line when the last time lies far enough back, and at the
    // last track.
    void show(qsizetype done, qsizetype failed);
    // Ends the line, so that what follows starts on one of its own.
    void finish();

    // The line itself, for the tests of its figures; seconds since the start.
    static QString text(qsizetype done, qsizetype failed, qsizetype total, double seconds);

private:
    std::FILE* stream;
    bool enabled;
    qsizetype total = 0;
    QElapsedTimer clock;
    qint64 lastDrawn = -1; // ms since the start
    bool drawn = false;
};

#endif // CTRACKBATCHPROGRESS_H
