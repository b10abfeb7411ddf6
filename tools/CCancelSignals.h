#ifndef CCANCELSIGNALS_H
#define CCANCELSIGNALS_H

#include <atomic>

// How both tools take SIGINT, SIGTERM and SIGHUP: the first asks the run to
// stop at its next check and clean up after itself, a second one ends the
// process at once. A signal ignored when the tool starts stays ignored:
// nohup's hang-up, and the interrupt of a job that a script put in the
// background. SIGXFSZ is ignored, so that past a file-size limit a write
// fails with "File too large", which the run reports and cleans up after,
// instead of the process ending with its temporary files left behind.
class CCancelSignals
{
public:
    // Installs the handlers; the flag they raise, for the run's checks.
    static const std::atomic<bool>* install();
};

#endif // CCANCELSIGNALS_H
