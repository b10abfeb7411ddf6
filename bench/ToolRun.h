#ifndef TOOLRUN_H
#define TOOLRUN_H

#include <QStringList>

// A tool run by a benchmark as a process of its own, its output sent away so
// that it does not clutter the figures. The figures are those of that one
// child, from wait4: the time on the clock, which includes the process
// start, the processor time (user and system), which other work on the
// machine changes less, and the peak resident size.
struct toolRun_t
{
    int status = -1; // the exit status; -1 when it could not start or did not exit
    double seconds = 0.0;
    double processorSeconds = 0.0;
    long peakKb = 0;
};

// arguments[0] is the tool's path.
toolRun_t runTool(const QStringList& arguments);

#endif // TOOLRUN_H
